/*
 * Maps each GameScreen id to its screen object and puts the screens' global state back to its
 * starting values. ShowScreen looks the id up through ScreenOf and hands the result to the
 * application to switch to. ConstructGameScreens empties the screens before it builds any again,
 * so nothing is carried over from an earlier run, and ConstructNetScreens does the same for the
 * network screens' shared variables.
 */
#include "screens/GameScreens.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "screens/InterPanel.h"
#include "screens/mail/ResearchReports.h"
#include "shell/Application.h"
#include "sim/company/CompanyLook.h"

namespace {

// Empty and not entered, as at program start: a run ended without its screens leaving keeps
// none of their widgets, which may no longer exist.
void Forget(Screen& s) {
    // The pointers are only dropped: the widgets are neither read nor deleted, since they may be
    // gone already.
    for (Widget*& w : s.widgets) w = nullptr;
    s.widgetCount = 0;
    s.focus = nullptr;
    s.hovered = nullptr;
    s.open = 0;
}

struct ScreenRow {
    GameScreen id;
    Screen* screen;
};

// A row for every GameScreen, in its order.
constexpr ScreenRow kScreens[] = {
    {GameScreen::Video, &g_videoScreen},
    {GameScreen::Loading, &g_loadingScreen},
    {GameScreen::Desk, &g_virtualDeskScreen},
    {GameScreen::Office, &g_officeScreen},
    {GameScreen::Finance, &g_finaScreen},
    {GameScreen::Marketing, &g_marktScreen},
    {GameScreen::Design, &g_prodScreen},
    {GameScreen::Map, &g_mapScreen},
    {GameScreen::Inbox, &g_inboxScreen},
    {GameScreen::Reader, &g_messgScreen},
    {GameScreen::Network, &g_gNetworkScreen},
    {GameScreen::Site, &g_siteScreen},
    {GameScreen::MainMenu, &g_mainMenuScreen},
    {GameScreen::Options, &g_menuConfigScreen},
    {GameScreen::Credits, &g_creditsScreen},
    {GameScreen::GameOver, &g_gameOverScreen},
    {GameScreen::NetworkSetup, &g_rezoSetupScreen},
    {GameScreen::Hosting, &g_rezoSessionScreen},
    {GameScreen::SessionList, &g_rezoSessionListScreen},
    {GameScreen::ProductLine, &g_selecProdScreen},
    {GameScreen::Region, &g_rezoZoneScreen},
    {GameScreen::Lobby, &g_rezoPlayersScreen},
    {GameScreen::NetworkError, &g_rezoErrorScreen},
};

// ScreenOf uses the id as an index, so row i must hold id i. Were the Desk and Office rows
// swapped, row 2 would hold id 3 and the build would stop.
constexpr bool EachRowInItsPlace() {
    for (size_t i = 0; i < std::size(kScreens); ++i)
        if (static_cast<size_t>(kScreens[i].id) != i) return false;
    return true;
}
// Needed beside the order check, which would pass a table that lacks its last rows.
static_assert(std::size(kScreens) == kGameScreenCount,
              "every GameScreen needs its row in kScreens, and no row may be left over");
static_assert(EachRowInItsPlace(), "kScreens lists the screens in the order of GameScreen");

}  // namespace

Screen* ScreenOf(GameScreen id) {
    const auto i = static_cast<size_t>(id);
    // One unsigned comparison covers both ends, as a negative value would turn into a very large
    // one.
    if (i < std::size(kScreens)) return kScreens[i].screen;
    std::fprintf(stderr, "larkmoor: no screen has the id %zu (the screens are 0 to %d)\n", i,
                 kGameScreenCount - 1);
    return nullptr;
}

bool ShowScreen(GameScreen id, bool dropPending) {
    Screen* next = ScreenOf(id);
    // An unknown id leaves the current screen as it is; ScreenOf has already printed the reason.
    if (!next) return false;
    g_app.SwitchScreen(next, dropPending);
    return true;
}

void ConstructGameScreens() {
    for (const ScreenRow& row : kScreens) Forget(*row.screen);
    // These screens and the two panel lists have no GameScreen id, so the loop over kScreens does
    // not reach them.
    for (DistribScreen& s : g_distribScreens) Forget(s);
    Forget(g_interPanel.openList);
    Forget(g_interPanel.closedList);
    // Nor the pictures they load on entering and free on leaving, which were of that run's data.
    for (SpriteWidget* w : {&g_gNetworkScreen.animation, &g_siteScreen.animation,
                            &g_siteScreen.companyAnimation, &g_siteScreen.logo})
        w->Unload();
    g_continentsImage.Unload();
    g_continentsBank.Unload();
    g_marktScreen.pictoImage.Unload();
    g_marktScreen.picto.Unload();
    // Building comes after the Forget calls, which would otherwise wipe out widgets added here.
    ConstructDistribScreens();
    g_interPanel.Construct();
    g_officeScreen.Construct();
    // sizeof covers the whole table only while these are arrays; for a pointer it would give the
    // pointer's size.
    std::memset(g_deskHelpLines, 0, sizeof g_deskHelpLines);
    std::memset(g_taskNames, 0, sizeof g_taskNames);
    g_deskHelpIndex = 0;
    g_gameOver = 0;
    std::memset(g_researchCaptions, 0, sizeof g_researchCaptions);
    std::memset(g_researchReports, 0, sizeof g_researchReports);
    g_inboxScreen.keepScroll = 0;
    g_inboxFirstRow = 0;
    g_inboxFilledCount = 0;
    g_inboxFilledChanges = 0;
    g_inboxSavedScroll = 0;
    // A pointer kept from the earlier run could refer to mail that no longer exists.
    g_currentMail = nullptr;
    g_messgReturnScreen = nullptr;
    g_gameOverScreen.reason = 0;
    g_creditsPage = 0;
    g_gNetworkPage = 0;
    g_gNetworkTab = 0;
    g_gNetworkScreen.rowCount = 0;
    g_siteScreen.viewedCompany = 0;
    g_finaScreen.chartMonths = 0;
    g_finaScreen.ResetChartCounts();
    g_finaScreen.loanAccepted = false;
    // The text and its digit count are emptied together so that they agree.
    g_finaScreen.amountField.digits[0] = '\0';
    g_finaScreen.amountField.digitCount = 0;
    g_marktRegion = 0;
    g_marktCompany = -1;
    g_marktShownCompany = -1;
    g_marktSplit = 0;
}

void ConstructNetScreens() {
    // Hooks set earlier are replaced by the defaults, so any that are wanted must be installed
    // after this call.
    g_netScreenHooks = NetScreenHooks{};
    g_isHost = 0;
    g_gameRunning = 0;
    g_connectionCount = 0;
    g_selectedConnection = 0;
    g_joinChosen = 0;
    g_sessionRowCount = 0;
    // With no rows listed, -1 selects none, where 0 would be the index of a first row.
    g_selectedSession = -1;
    g_selecLine = 0;
    g_selecRegion = 0;
    g_zoneRegion = 0;
    g_lobbyRowCount = 0;
    ResetCompanyLooks();
}
