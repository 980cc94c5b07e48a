#include "wholegame/HeadlessGame.h"

#include <cstdio>

#include "app/Startup.h"
#include "office/Building.h"
#include "office/CharacterPool.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "office/Premises.h"
#include "sim/company/Company.h"
#include "sim/core/NewGame.h"
#include "sim/core/Random.h"
#include "sim/core/SimHooks.h"
#include "sim/core/Tables.h"
#include "sim/finance/FinanceMarket.h"
#include "sim/mail/Mail.h"
#include "sim/product/Product.h"
#include "sim/staff/HiringMarket.h"
#include "sim/staff/Person.h"
#include "sim/staff/PersonWork.h"
#include "sim/staff/WorkplaceOps.h"
#include "viewer3d/ComponentTexts.h"

namespace headless {

namespace {

constexpr f32 kLaunchCash = 5000000.0f;
constexpr i32 kHostSlot = 1;
constexpr i32 kAllRegionsPresence = 4;

u32 g_fixedTime = 0;
u32 FixedTime() { return g_fixedTime; }

// Names travel right-justified in 14 characters, so every machine holds them that way.
void SetName(char (&field)[Company::kNameSize], const char* text, i32 slot) {
    std::snprintf(field, sizeof field, "%10s %3d", text, slot);
}

// Each player starts in a region of its own choice; here one after the other.
i32 StartingRegion(i32 slot) { return (slot - 1) % 4; }

i32 PlayerCount(const GameOptions& options) {
    return options.players < 1
               ? 1
               : (options.players > kLastCompanySlot ? kLastCompanySlot : options.players);
}

// The first listed candidate of the host with the specialty, or 0.
i32 FindCandidate(i32 specialty) {
    for (i32 row = 0; row < HiringMarket::kListedRows; ++row) {
        const i32 p = g_hiringMarket.candidates[HiringMarket::CandidateIndex(row, kHostSlot)];
        if (IsPersonIndex(p) && g_persons[p].company == 0 && g_persons[p].specialty == specialty)
            return p;
    }
    return 0;
}

// The figure the office's hire gives the person: standing at the first free spot of the open
// space's premises, waiting there (no random draw, so the simulation's sequence stays the one
// the script always gave). Without a free spot or a figure the person still works; the desk's
// end-of-game check only asks whether anyone is at work.
void GiveFigure(i32 person) {
    if (!g_premisesMaps || !g_buildings) return;
    Building& b = g_buildings[kOpenSpacePremises];
    BuildingSpot* spot = nullptr;
    for (BuildingSpot& s : b.spots)
        if (s.free) {
            spot = &s;
            break;
        }
    if (!spot) return;
    Character* c = g_characterPool.Allocate();
    if (!c) return;
    c->person = static_cast<u16>(person);
    c->map = &g_premisesMaps[kOpenSpacePremises];
    c->SetLook(static_cast<u8>(person % 8));
    static constexpr u8 kCorner[2][2] = {{0, 3}, {1, 2}};  // [x odd][y odd]
    const u32 x = spot->walkSubCellX, y = spot->walkSubCellY;
    c->PlaceAt(static_cast<u8>(x / 2), static_cast<u8>(y / 2), kCorner[x % 2][y % 2]);
    spot->Reserve(0, c);
    c->workplace = spot;
    c->seat = static_cast<u32>(spot - b.spots);
    c->PushOrder(kOrderWait, spot->pose, 0);
    c->EnterCell();
}

// The office's hire: the person's current department as the code, then a seat and a figure.
void HireInto(i32 specialty, i32 department, bool withWorkplace) {
    const i32 p = FindCandidate(specialty);
    if (p == 0) return;
    g_hiringMarket.Hire(g_persons, kHostSlot, p, g_persons[p].department, g_products, g_companies);
    i32 workplace = kNoWorkplace;
    if (withWorkplace) {
        const i32 w = AddWorkplace(kHostSlot, 0, g_companies, g_workplaces);
        if (w != kNoWorkplaceTaken) workplace = w;
    }
    AssignPerson(g_persons, p, department, workplace, 0, g_game.startingRegion, g_workplaces,
                 g_companies);
    GiveFigure(p);
}

// The finance screen's loan: half of what the bank would lend, at the rate it quotes.
void TakeHalfTheCreditLimit() {
    FinanceMarket& f = g_financeMarket;
    f.ComputeCreditLimit(kHostSlot, g_companyHistory, g_companies);
    const f32 amount = f.creditLimit * 0.5f;
    if (!(amount > 0.0f)) return;
    f.QuoteLoanRate(amount, kHostSlot, g_companies);
    f.TakeLoan(g_companies, kHostSlot, amount, 0);
}

void PlayHost() {
    const Game& g = g_game;
    if (g.dayOfMonth != 0) return;
    if (g.monthsElapsed == 0) {
        if (g.productReady) g_game.LaunchOwnProduct();
        HireInto(kSpecProduction, kDeptProduction, true);
        HireInto(kSpecMarketing, kDeptMarketingA, false);
        HireInto(kSpecDistribution, kDeptDistributionA, false);
        HireInto(kSpecFinance, kDeptFinance, false);
    }
    if (g.monthsElapsed == 2 || g.monthsElapsed == 14) TakeHalfTheCreditLimit();
}

}  // namespace

Session::Session(const char* iniPath, plat::NetLinksFactory network) {
    if (network) platform_.network = network;
    plat::SetCurrent(&platform_);
    plat::SetCurrentAudio(&audio_);
    // Before the globals: the directories and the cursor art are read as they are constructed.
    startup::SetSettingsPath(iniPath);
    startup::ConstructGlobals();
    startup::BindHooks();
}

Session::~Session() {
    startup::DestroyGlobals();
    SetRandomTimeSource(nullptr);
    plat::SetCurrentAudio(nullptr);
    plat::SetCurrent(nullptr);
}

void SkipPreviewArt() {
    g_simHooks.loadProductTypeData = [](i32 line) { LoadComponentTexts(line, g_productTexts); };
    g_simHooks.showPreviewSlots = nullptr;
    // Nor the cafe counter's art a new game's office loads: the office keeps its level alone.
    g_officeScreenHooks.loadCafeGraphics = nullptr;
}

void FixRandomTime(u32 seconds) {
    g_fixedTime = seconds;
    SetRandomTimeSource(seconds ? &FixedTime : nullptr);
}

void StartGame(const GameOptions& options) {
    const i32 n = PlayerCount(options);
    g_game.productLine = options.productLine;
    g_game.startingRegion = StartingRegion(kHostSlot);

    // The host's set-up on the launch command.
    g_mailStore.Clear();
    g_mailInbox.Clear();
    g_game.Reset();
    g_products[kHostSlot].company = kHostSlot;
    g_game.productReady = 0;
    g_game.productLaunched = 0;
    Company& host = g_companies[kHostSlot];
    host.regionPresent[kAllRegionsPresence] = 1;
    host.playerId = kHostSlot;
    host.slot = kHostSlot;
    SetName(g_products[kHostSlot].name, "Product", kHostSlot);
    g_ownSlot.Set(kHostSlot);
    SetName(host.name, "Company", kHostSlot);
    host.regionPresent[g_game.startingRegion] = 1;
    ResetScreensForNewGame();

    // The lobby launch, then each joining player's slot and details.
    for (i32 s = kFirstCompanySlot; s <= n; ++s) g_companies[s].active = 1;
    for (i32 s = n + 1; s <= kLastCompanySlot; ++s) g_companies[s].computer = 1;
    for (i32 s = 2; s <= n; ++s) {
        Company& c = g_companies[s];
        c.slot = s;
        c.playerId = static_cast<u32>(s);
        SetName(c.name, "Company", s);
        SetName(g_products[s].name, "Product", s);
        c.regionPresent[StartingRegion(s)] = 1;
        c.regionPresent[kAllRegionsPresence] = 1;
    }

    // The game launch.
    for (i32 s = kFirstCompanySlot; s <= n; ++s) g_companies[s].cash = kLaunchCash;
    g_game.NewNetworkGame();
    g_game.StartClock();
    TakeNetworkCopies();
}

bool PlayDay(const GameOptions& options) {
    if (g_game.year >= kEndYear) return false;
    if (options.playHost) PlayHost();
    g_game.DayTick();
    return true;
}

}  // namespace headless
