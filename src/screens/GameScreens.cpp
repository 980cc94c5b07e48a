#include "screens/GameScreens.h"

#include <cstring>

#include "screens/InterPanel.h"
#include "screens/mail/ResearchReports.h"
#include "shell/Application.h"
#include "sim/company/CompanyLook.h"

namespace {

// Empty, as at program start: a run ended without its screens leaving keeps none of their
// widgets, which may no longer exist.
void Forget(Screen& s) {
    for (Widget*& w : s.widgets) w = nullptr;
    s.widgetCount = 0;
    s.focus = nullptr;
    s.hovered = nullptr;
}

// In the order of GameScreen.
// clang-format off
Screen* const kScreens[kGameScreenCount] = {
    &g_videoScreen,      &g_loadingScreen,      &g_virtualDeskScreen,     &g_officeScreen,
    &g_finaScreen,       &g_marktScreen,        &g_prodScreen,            &g_mapScreen,
    &g_inboxScreen,      &g_messgScreen,        &g_gNetworkScreen,        &g_siteScreen,
    &g_mainMenuScreen,   &g_menuConfigScreen,   &g_creditsScreen,         &g_gameOverScreen,
    &g_rezoSetupScreen,  &g_rezoSessionScreen,  &g_rezoSessionListScreen, &g_selecProdScreen,
    &g_rezoZoneScreen,   &g_rezoPlayersScreen,  &g_rezoErrorScreen,
};
// clang-format on

}  // namespace

Screen& ScreenOf(GameScreen id) {
    const int i = static_cast<int>(id);
    return *kScreens[i >= 0 && i < kGameScreenCount ? i : static_cast<int>(GameScreen::Desk)];
}

void ShowScreen(GameScreen id, bool dropPending) { g_app.SwitchScreen(&ScreenOf(id), dropPending); }

void ConstructGameScreens() {
    for (Screen* s :
         {static_cast<Screen*>(&g_virtualDeskScreen), static_cast<Screen*>(&g_loadingScreen),
          static_cast<Screen*>(&g_finaScreen), static_cast<Screen*>(&g_mapScreen),
          static_cast<Screen*>(&g_prodScreen), static_cast<Screen*>(&g_officeScreen),
          static_cast<Screen*>(&g_inboxScreen), static_cast<Screen*>(&g_mainMenuScreen),
          static_cast<Screen*>(&g_marktScreen), static_cast<Screen*>(&g_messgScreen),
          static_cast<Screen*>(&g_gameOverScreen), static_cast<Screen*>(&g_menuConfigScreen),
          static_cast<Screen*>(&g_creditsScreen), static_cast<Screen*>(&g_gNetworkScreen),
          static_cast<Screen*>(&g_siteScreen), &g_interPanel.openList, &g_interPanel.closedList})
        Forget(*s);
    for (DistribScreen& s : g_distribScreens) Forget(s);
    // Nor the pictures they load on entering and free on leaving, which were of that run's data.
    for (SpriteWidget* w : {&g_gNetworkScreen.animation, &g_siteScreen.animation,
                            &g_siteScreen.companyAnimation, &g_siteScreen.logo})
        w->Unload();
    g_continentsImage.Unload();
    g_continentsBank.Unload();
    g_marktScreen.pictoImage.Unload();
    g_marktScreen.picto.Unload();
    ConstructDistribScreens();
    g_interPanel.Construct();
    g_officeScreen.Construct();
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
    g_finaScreen.amountField.digits[0] = '\0';
    g_finaScreen.amountField.digitCount = 0;
    g_marktRegion = 0;
    g_marktCompany = -1;
    g_marktShownCompany = -1;
    g_marktSplit = 0;
}

void ConstructNetScreens() {
    for (Screen* s :
         {static_cast<Screen*>(&g_rezoSetupScreen), static_cast<Screen*>(&g_rezoSessionScreen),
          static_cast<Screen*>(&g_rezoSessionListScreen), static_cast<Screen*>(&g_selecProdScreen),
          static_cast<Screen*>(&g_rezoZoneScreen), static_cast<Screen*>(&g_rezoPlayersScreen),
          static_cast<Screen*>(&g_rezoErrorScreen)}) {
        Forget(*s);
        s->open = 0;
    }
    g_netScreenHooks = NetScreenHooks{};
    g_isHost = 0;
    g_gameRunning = 0;
    g_connectionCount = 0;
    g_selectedConnection = 0;
    g_joinChosen = 0;
    g_sessionRowCount = 0;
    g_selectedSession = -1;
    g_selecLine = 0;
    g_selecRegion = 0;
    g_zoneRegion = 0;
    g_lobbyRowCount = 0;
    ResetCompanyLooks();
}
