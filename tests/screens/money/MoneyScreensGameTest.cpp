// The finance and marketing screens in a running game of four players twenty months on, through
// the real desk, mouse and keyboard: what they show, the loan taken through the form, the
// sounds of the commands, a rival's icon clicked and a lost session.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screens/ScreenFixture.h"
#include "media/EffectSounds.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "sim/company/Company.h"
#include "sim/company/CompanyLook.h"
#include "sim/core/Game.h"
#include "sim/finance/FinanceMarket.h"
#include "sim/product/Product.h"
#include "wholegame/HeadlessGame.h"

namespace {

bool PlayedEffect(const plat::NullAudio& audio, int channel, const char* file) {
    const int slot = EffectSlotOf(file);
    for (const auto& p : audio.plays)
        if (p.voice == channel && slot >= 0 && p.bytes == g_effectSounds[slot].Size()) return true;
    return false;
}

class MoneyScreensGame : public ::testing::Test {
protected:
    // One game for the whole suite: twenty months take a while to play.
    static void SetUpTestSuite() {
        ForceDirectoryWritable(WritableAnswer::Yes);
        copy_ = std::make_unique<screenfix::DataCopy>();
        h_ = std::make_unique<harness::GameHarness>();
        copy_->DistinctVoices();
        copy_->Use();
        ASSERT_TRUE(h_->Launch());
        h_->StartGame(0, 4);
        ResetCompanyLooks();  // as the set-up screens deal them: looks 0..7 in slot order
        // The host plays as a player would: a product launched, staff hired, two loans.
        headless::GameOptions options;
        options.players = 4;
        while (g_game.monthsElapsed < 20) ASSERT_TRUE(headless::PlayDay(options));
        // The calendar stands still from here, so every picture is the same.
        g_game.clockRunning = 0;
        for (i32 slot = 0; slot < kSlotCount; ++slot) {
            companies_[slot] = g_companies[slot];
            products_[slot] = g_products[slot];
        }
        finance_ = g_financeMarket;
    }
    static void TearDownTestSuite() {
        h_.reset();
        copy_.reset();
        ForceDirectoryWritable(WritableAnswer::System);
    }
    // Each test starts from the game as it was played, whatever the others did.
    void SetUp() override {
        for (i32 slot = 0; slot < kSlotCount; ++slot) {
            g_companies[slot] = companies_[slot];
            g_products[slot] = products_[slot];
        }
        g_financeMarket = finance_;
        if (h().CurrentScreen() != &g_virtualDeskScreen)
            g_app.SwitchScreen(&g_virtualDeskScreen, true);
        h().RunFrames(2);
    }

    static harness::GameHarness& h() { return *h_; }
    static void Settle() { h().RunFrames(20, 20); }

    static inline std::unique_ptr<screenfix::DataCopy> copy_;
    static inline std::unique_ptr<harness::GameHarness> h_;
    static inline Company companies_[kSlotCount];
    static inline Product products_[kSlotCount];
    static inline FinanceMarket finance_;
};

TEST_F(MoneyScreensGame, FinanceChartsAndALoanTakenThroughItsForm) {
    h().Click(300, 260);  // the desk's ledger
    h().RunFrames(2);
    ASSERT_EQ(h().CurrentScreen(), &g_finaScreen);
    h().MoveMouse(360, 285);
    h().RunFrames(3);
    EXPECT_EQ(g_finaScreen.pointCount, 13);
    EXPECT_TRUE(h().MatchesGolden("screens/finance_charts_after_20_months"));

    // A windfall gives the company room to borrow again: its own two loans took all it had.
    Company& own = g_companies[g_ownSlot.companyCopy];
    own.cash += 2.0f * own.debt + 1000000.0f;
    // The loan tab opens the form with its sound.
    h().audio.plays.clear();
    h().Click(436, 572);
    h().RunFrames(2);
    EXPECT_TRUE(PlayedEffect(h().audio, 1, "2.wav"));
    Settle();
    ASSERT_EQ(g_interPanel.state, InterPanel::kOpen);
    // Half of what the bank lends, in whole thousands.
    const std::int64_t amount = static_cast<std::int64_t>(g_financeMarket.creditLimit / 2000.0f) *
                                1000;
    ASSERT_GE(amount, 10000);
    h().Click(480, 403);
    h().Type(std::string(16, '\b') + std::to_string(amount) + "\r");
    h().RunFrames(3);
    const FinaScreen& s = g_finaScreen;
    ASSERT_EQ(s.confirm.shown, kShown) << (s.message.text ? s.message.text : "");
    h().MoveMouse(360, 285);
    h().RunFrames(2);
    EXPECT_TRUE(h().MatchesGolden("screens/finance_loan_form_amount_validated"));

    const f32 cash = own.cash;
    const i32 loans = own.loanCount;
    h().audio.plays.clear();
    h().Click(712, 546);
    h().RunFrames(2);
    EXPECT_TRUE(PlayedEffect(h().audio, 1, "1.wav"));
    EXPECT_EQ(own.loanCount, loans + 1);
    EXPECT_EQ(own.cash, cash + static_cast<f32>(amount));
    Settle();
    EXPECT_EQ(g_interPanel.state, InterPanel::kClosed);

    // The investors' tab with its sound, then cancel.
    h().audio.plays.clear();
    h().Click(480, 572);
    h().RunFrames(2);
    EXPECT_TRUE(PlayedEffect(h().audio, 1, "2.wav"));
    Settle();
    h().audio.plays.clear();
    h().Click(750, 548);
    h().RunFrames(2);
    EXPECT_TRUE(PlayedEffect(h().audio, 1, "4.wav"));
    Settle();
    EXPECT_EQ(g_interPanel.state, InterPanel::kClosed);

    // A right click on the stock-market tab speaks; the back button leaves.
    h().audio.plays.clear();
    h().RightClick(524, 572);
    h().RunFrames(2);
    EXPECT_EQ(screenfix::VoicesPlayed(h().audio), std::vector<int>{23});
    h().Click(20, 580);
    h().RunFrames(2);
    EXPECT_EQ(h().CurrentScreen(), &g_virtualDeskScreen);
}

TEST_F(MoneyScreensGame, MarketingShowsFourCompaniesAndLetsOnlyTheOwnOneChange) {
    // All four players in region 0, each with budgets and prices of its own.
    const f32 budgets[4][3] = {{60000, 20000, 180},
                               {150000, 50000, 240},
                               {30000, 10000, 120},
                               {90000, 90000, 300}};
    for (i32 slot = 1; slot <= 4; ++slot) {
        g_companies[slot].regionPresent[0] = 1;
        Product& p = g_products[slot];
        p.marketingBudgetA[0] = budgets[slot - 1][0];
        p.marketingBudgetB[0] = budgets[slot - 1][1];
        p.price[0] = budgets[slot - 1][2];
    }
    h().Click(40, 260);  // the desk's poster
    h().RunFrames(2);
    ASSERT_EQ(h().CurrentScreen(), &g_marktScreen);
    h().MoveMouse(200, 520);
    h().RunFrames(3);
    EXPECT_TRUE(h().MatchesGolden("screens/marketing_region0_four_companies"));

    h().Click(436, 572);  // the split tab
    Settle();
    ASSERT_EQ(g_interPanel.state, InterPanel::kOpen);
    h().MoveMouse(200, 520);
    h().RunFrames(2);
    EXPECT_TRUE(h().MatchesGolden("screens/marketing_split_panel_open"));
    h().Click(750, 548);
    Settle();

    // A click on a rival's icon selects it and disables the arrows.
    const i32 rival = g_ownSlot.companyCopy == 2 ? 3 : 2;
    const HotZone& zone = g_marktScreen.zones[rival - 1];
    ASSERT_LE(zone.left, zone.right);
    h().Click((zone.left + zone.right) / 2, (zone.top + zone.bottom) / 2);
    h().RunFrames(2);
    EXPECT_EQ(g_marktCompany, rival);
    EXPECT_EQ(g_marktScreen.budgetUp.state, kStateDisabled);
    EXPECT_EQ(g_marktScreen.priceDown.state, kStateDisabled);
    const f32 price = g_products[rival].price[0];
    h().Hold(168, 307, 5);  // price up, disabled
    h().RunFrames(2);
    EXPECT_EQ(g_products[rival].price[0], price);
}

}  // namespace
