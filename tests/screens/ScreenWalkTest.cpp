// The screens a new player reads, walked through the harness the way a player reaches them, each
// picture kept as a golden: the set-up's chosen way in, the desk at rest, the competitors' tab of
// a region and the competitor list on the host with the joiners' names, the finance charts of a
// company whose figures stand still and of figures from -10 whose every point stays inside its
// chart, the stock market's form with its full gauge, the marketing of a consoles game, a web
// site of a company whose name has blanks, a joiner's mail in the inbox and the reader, and the
// main menu once the game has ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "harness/Harness.h"
#include "screens/MailFixture.h"
#include "screens/GameScreens.h"
#include "screens/ScreenRegistry.h"
#include "screens/lobby/NetScreens.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "sim/company/Company.h"
#include "sim/company/CompanyLook.h"
#include "sim/core/Game.h"
#include "sim/market/Market.h"
#include "ui/TitleBanks.h"

namespace {

class ScreenWalk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.Launch()); }
    void TearDown() override {
        g_gameOver = 0;
        g_isHost = 0;
    }

    // A game of three on the line, the clock stopped so every picture is the same.
    void Start(int line) {
        h.StartGame(line, 3);
        ResetCompanyLooks();
        g_game.clockRunning = 0;
        h.RunFrames(2);
    }
    void Show(GameScreen id) {
        ShowScreen(id, true);
        Settle();
    }
    void Send(u16 id, u32 extra = 0) {
        UiEvent e{id, 0, kEventReleased, 0, extra};
        h.CurrentScreen()->HandleEvent(&e);
        Settle();
    }
    // The own company's first thirteen months as `fill` sets them, the market index of each
    // month by `index`, and the finance screen shown `months` months into the game.
    template <typename Fill, typename Index>
    void ShowCharts(i32 months, Fill&& fill, Index&& index) {
        const i32 own = g_ownSlot.companyCopy;
        for (i32 m = 0; m < 13; ++m) {
            Company& c = g_companyHistory[CompanyHistoryIndex(m, own)];
            c.slot = own;
            fill(c, m);
            g_market.Series(MarketDefinition::kIndexHistoryBlock, 0, m) = index(m);
        }
        g_game.monthsElapsed = months;
        const GameDate d = MonthIndexToDate(months);
        g_game.month = d.month;
        g_game.year = d.year;
        g_finaScreen.chartMonths = 0;
        Show(GameScreen::Finance);
    }
    // The pointer off every widget, and time for panels to slide and pictures to be read.
    void Settle() {
        h.MoveMouse(790, 300);
        for (int i = 0; i < 30; ++i) h.RunFrames(1, 20);
    }

    harness::GameHarness h;
};

TEST_F(ScreenWalk, TheSetUpShowsWhichWayInIsChosen) {
    h.Click(268, 524);  // join
    Settle();
    EXPECT_EQ(g_joinChosen, 1);
    EXPECT_TRUE(h.MatchesGolden("screens/walk_setup_join_chosen"));
}

TEST_F(ScreenWalk, TheDeskAtRest) {
    Start(0);
    Settle();
    EXPECT_TRUE(h.MatchesGolden("screens/walk_desk"));
}

TEST_F(ScreenWalk, TheCompetitorsTabOfARegionIsNamed) {
    Start(1);
    Show(GameScreen::Network);
    Send(GNetworkScreen::kTabCommand, 1);  // North America
    EXPECT_EQ(g_gNetworkTab, 1);
    EXPECT_TRUE(h.MatchesGolden("screens/walk_network_north_america"));
}

TEST_F(ScreenWalk, FinanceChartsOfFiguresThatStandStill) {
    Start(0);
    const i32 own = g_ownSlot.companyCopy;
    ShowCharts(
        6,
        [](Company& c, i32) {
            c.monthRevenue = 0.0f;
            c.monthResult = -20000.0f;
            c.cash = 5000000.0f;
            c.unitsSold = 0.0f;
        },
        [](i32) { return 12000.0f; });
    EXPECT_TRUE(h.MatchesGolden("screens/walk_finance_flat"));
    // The stock market's form of a company that may list: it holds all of itself, a full gauge.
    g_companies[own].monthRevenue = 9.0e6f;
    g_companies[own].holdingPercent = 100.0f;
    Send(static_cast<u16>(FinaScreen::kLoanTab + 2));
    EXPECT_TRUE(h.MatchesGolden("screens/walk_finance_stock_form"));
}

// Figures whose ends a margin truncated toward zero falls short of: the ranges take a unit more,
// and every point stands inside its chart.
TEST_F(ScreenWalk, FinanceChartsOfFiguresFromMinusTenKeepEveryPointInside) {
    Start(0);
    ShowCharts(
        13,
        [](Company& c, i32 m) {
            const f32 t = static_cast<f32>(m) / 12.0f;
            c.monthRevenue = -10.1f + 5.1f * t;  // -10.1 .. -5.0
            c.monthResult = -10.1f + 2.0f * t;
            c.cash = 10.3f + 5.0f * t;  // 10.3 .. 15.3
            c.unitsSold = 4.0f + 5.0f * t;
        },
        [](i32 m) { return -10.1f + 5.1f * static_cast<f32>(m) / 12.0f; });
    const FinaScreen& s = g_finaScreen;
    EXPECT_EQ(s.ranges[FinaScreen::kRangeA].bottom, -11);
    EXPECT_EQ(s.ranges[FinaScreen::kRangeB].top, 16);
    const i32 tops[] = {54, 54, 308, 308}, bottoms[] = {241, 241, 495, 495};
    for (i32 series = 0; series < FinaScreen::kShare; ++series) {
        const i32 chart = series <= FinaScreen::kResult ? 0 : series - 1;
        for (i32 i = 0; i < s.pointCount; ++i) {
            EXPECT_GE(s.pointY[series][i], tops[chart]) << series << " " << i;
            EXPECT_LE(s.pointY[series][i], bottoms[chart]) << series << " " << i;
        }
    }
    EXPECT_TRUE(h.MatchesGolden("screens/walk_finance_from_minus_ten"));
}

TEST_F(ScreenWalk, MarketingOfAConsolesGameShowsCompaniesNotPhones) {
    Start(1);
    Show(GameScreen::Marketing);
    EXPECT_TRUE(h.MatchesGolden("screens/walk_marketing_consoles"));
}

TEST_F(ScreenWalk, AWebAddressHoldsNoBlank) {
    Start(0);
    std::memset(g_companies[2].name, 0, Company::kNameSize);
    std::memcpy(g_companies[2].name, "Bog Works", 9);
    ShowSite(2, true);
    Settle();
    EXPECT_TRUE(h.MatchesGolden("screens/walk_site_address"));
}

// Names as the launch leaves them on the host: its own as typed, each joiner's right-aligned in
// 14 characters, as their machines sent them.
void NameAsTheLaunchCarries(i32 slot, const char* name) {
    std::snprintf(g_companies[slot].name, Company::kNameSize, "%14s", name);
}

TEST_F(ScreenWalk, TheCompetitorListOnTheHostNamesEveryCompanyFromItsFirstLetter) {
    Start(1);
    std::memset(g_companies[1].name, 0, Company::kNameSize);
    std::memcpy(g_companies[1].name, "Moor One", 8);
    NameAsTheLaunchCarries(2, "Moor Two");
    NameAsTheLaunchCarries(3, "Fen Three");
    Show(GameScreen::Network);
    EXPECT_TRUE(h.MatchesGolden("screens/walk_network_names_on_the_host"));
}

// A joiner's mail as it arrives: its subject names the sender's company as that machine keeps
// it, padded, and so does its sender.
TEST_F(ScreenWalk, AJoinersMailReadsItsCompanyWithoutPadding) {
    Start(0);
    mailfix::ClearMail();
    char subject[40], sender[MailRecord::kSenderSize];
    std::snprintf(subject, sizeof subject, "mail from %14s", "Moor Two");
    std::snprintf(sender, sizeof sender, "%14s", "Moor Two");
    ASSERT_NE(mailfix::Deliver({900, kMailEmail, 0, g_game.month, g_game.year, subject, sender, "0",
                                "Shall we talk about prices?"}),
              nullptr);
    Show(GameScreen::Inbox);
    EXPECT_TRUE(h.MatchesGolden("screens/walk_inbox_joiners_mail"));
    h.Click(300, 193);  // its row
    Settle();
    ASSERT_EQ(h.CurrentScreen(), ScreenOf(GameScreen::Reader));
    EXPECT_TRUE(h.MatchesGolden("screens/walk_reader_joiners_mail"));
}

TEST_F(ScreenWalk, TheMainMenuOnceTheGameHasEnded) {
    Start(0);
    g_isHost = 1;  // the host's menu, whose options answer
    g_gameOver = 1;
    Show(GameScreen::MainMenu);
    EXPECT_EQ(g_mainMenuScreen.texts[1].shown, kShown);
    EXPECT_EQ(g_mainMenuScreen.texts[1].state, kStateDisabled);
    // The way back to the desk drawn dimmed, and unlit under the pointer.
    h.MoveMouse(540, 262);
    h.RunFrames(5, 20);
    EXPECT_EQ(g_mainMenuScreen.texts[1].font, GetTitleBank(1));
    EXPECT_TRUE(h.MatchesGolden("screens/walk_main_menu_game_over"));
}

}  // namespace
