// The finance screen's forms: which loan amounts the test accepts and what the form then shows,
// that only an accepted loan is booked, the two percentage steppers, the sale to investors and
// the listing, and the texts of a short or missing file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "screens/ScreenFixture.h"
#include "media/EffectSounds.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "screens/LabelText.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/finance/FinanceMarket.h"

namespace {

// The slot of the company under test, used to index both the companies and the market's arrays per
// slot. It must not be 0, because SetUp writes 0 as the slot of each history record so that none
// of them counts as this company's.
constexpr i32 kOwn = 2;

std::string Text(const TextLabel& l) { return l.text ? std::string(l.text, l.length) : ""; }
// Expected amounts go through the same SetLabelAmount as the form's own, so comparing with them
// proves which amount a label shows, not how money is formatted. The style has to match the
// label's: the checks below pass 2 for the rate, 1 for the stock proceeds and 0 elsewhere.
std::string Money(double value, u32 style = 0) {
    TextLabel l;
    SetLabelAmount(l, value, 0, style);
    return Text(l);
}

// A play is recognised by its voice and its byte count, so two effects of equal size on one voice
// would look the same. The slot is tested before it indexes the table, and a negative one matches
// nothing. Tests clear the recorded plays first, so that only sounds from the step they look at
// can match.
bool PlayedEffect(const plat::NullAudio& audio, int voice, const char* file) {
    const int slot = EffectSlotOf(file);
    for (const auto& p : audio.plays)
        if (p.voice == voice && slot >= 0 && p.bytes == g_effectSounds[slot].Size()) return true;
    return false;
}

// Each test starts from a freshly launched game with the finance screen shown and one company
// whose figures give round limits. Most tests hand events straight to the screen through Send and
// read the labels at once. Those that depend on the panel, the mouse or the event queue run frames
// as well.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        ASSERT_TRUE(g_ownSlot.Set(kOwn));
        // No history: the credit base is the current result alone.
        for (Company& c : g_companyHistory) c.slot = 0;
        g_financeMarket.Reset();
        Company& c = g_companies[kOwn];
        c.Reset();
        c.slot = kOwn;
        c.active = 1;
        c.cash = 500000.0f;
        c.monthResult = 100000.0f;  // credit base 100,000: the limit is 600,000
        g_app.SwitchScreen(&g_finaScreen, true);
        h.RunFrames(2);
    }
    void TearDown() override { g_app.SwitchScreen(nullptr, true); }

    // Calls the handler directly and bypasses the event queue, so the effect can be checked on the
    // next line without running a frame. The order in which queued events arrive is therefore not
    // covered by tests that use this alone.
    static void Send(u16 id, u32 kind = kEventReleased, u32 data = 0, u32 extra = 0) {
        UiEvent e;
        e.id = id;
        e.kind = kind;
        e.data = data;
        e.extra = extra;
        g_finaScreen.HandleEvent(&e);
    }
    // The digits as the field holds them after a validation, then the test it posts.
    static void TestAmount(const char* digits) {
        // The digits must fit the field: snprintf would cut a longer string while digitCount still
        // counted all of it. The longest used here has 14 digits, which is what the field holds.
        NumericInputField& f = g_finaScreen.amountField;
        std::snprintf(f.digits, sizeof f.digits, "%s", digits);
        f.digitCount = static_cast<u8>(std::strlen(digits));
        Send(FinaScreen::kLoanAmount, kEventValidated);
    }
    // The panel slides in and has the mouse.
    void OpenAndSettle(u16 tab) {
        Send(tab);
        // Twenty frames of 20 ms give the slide 400 ms. The state is asserted because later
        // checks, such as the panel sliding out after a confirm, only mean something if it was
        // fully open before.
        h.RunFrames(20, 20);
        ASSERT_EQ(g_interPanel.state, InterPanel::kOpen);
    }

    // Declared before the harness, so it is destroyed after it: the copied data outlives the game
    // that may be using it.
    screenfix::DataCopy copy;
    harness::GameHarness h;
};

// One amount put to the test. The loan count is set before the form opens and the limit after it;
// the rate is a percentage and is read only for accepted amounts.
struct LoanCase {
    const char* what;
    const char* digits;
    f32 limit;  // < 0: as the form computed it
    i32 loans;
    bool accepted;
    f32 rate;
};

TEST_F(FormsTest, TheAmountTestAcceptsOnlyWhatTheBankLends) {
    const LoanCase cases[] = {
        {"below the least loan", "9999", -1, 0, false, 0},
        {"the least loan", "10000", -1, 0, true, 10},
        {"the credit limit", "600000", -1, 0, true, 15},
        {"one over the limit", "600001", -1, 0, false, 0},
        {"a refused quote", "1000000", 10000000, 0, false, 0},  // ratio 5
        {"the 49th loan", "20000", -1, 48, true, 10},
        {"a 50th loan", "20000", -1, 49, false, 0},
        {"an empty field", "", -1, 0, false, 0},
        {"fourteen digits", "99999999999999", 3.0e13f, 0, false, 0},
    };
    FinaScreen& s = g_finaScreen;
    for (const LoanCase& c : cases) {
        SCOPED_TRACE(c.what);
        g_companies[kOwn].loanCount = c.loans;
        Send(FinaScreen::kLoanTab);
        EXPECT_EQ(Text(s.creditLimit), Money(600000.0));
        EXPECT_EQ(Text(s.debt), Money(0.0));
        EXPECT_EQ(s.rate.shown, kHidden);
        // Set after the tab is opened, because opening works the limit out afresh: the case that
        // follows the 10,000,000 override expects 600,000 again.
        if (c.limit >= 0) g_financeMarket.creditLimit = c.limit;
        TestAmount(c.digits);
        EXPECT_EQ(s.confirm.shown, c.accepted ? kShown : kHidden);
        EXPECT_EQ(s.rate.shown, c.accepted ? kShown : kHidden);
        EXPECT_EQ(Text(s.message), c.accepted ? " " : std::string(s.refusal));
        if (!c.accepted) continue;
        const double amount = std::atof(c.digits);
        EXPECT_EQ(Text(s.rate), Money(c.rate, 2));
        // Interest is added once to the whole amount, and an instalment is a twenty-fourth of the
        // total. For 10,000 at 10 % the debt is 11,000 and the instalment about 458.33; for
        // 600,000 at 15 % they are 690,000 and 28,750.
        const f32 total = static_cast<f32>(amount) * (1.0f + c.rate * 0.01f);
        EXPECT_EQ(Text(s.debt), Money(total));
        EXPECT_EQ(Text(s.instalments), Money(total * 0.041666668f));
    }
    g_companies[kOwn].loanCount = 0;
}

TEST_F(FormsTest, TenBillionIsTheLargestAmountComparedWhole) {
    // No credit base: every amount gets the middle rate, so only the amount decides.
    g_companies[kOwn].monthResult = 0.0f;
    Send(FinaScreen::kLoanTab);
    // Twice the largest amount, so that the credit limit cannot be what refuses the second one.
    g_financeMarket.creditLimit = 2.0e10f;
    TestAmount("10000000000");
    EXPECT_EQ(g_finaScreen.confirm.shown, kShown);
    // As an f32 this is ten billion too; compared whole it is one more.
    TestAmount("10000000001");
    EXPECT_EQ(g_finaScreen.confirm.shown, kHidden);
}

TEST_F(FormsTest, ARefusalKeepsTheAcceptedProjectionAndBooksNothing) {
    FinaScreen& s = g_finaScreen;
    Send(FinaScreen::kLoanTab);
    TestAmount("200000");
    const std::string debt = Text(s.debt), instalments = Text(s.instalments);
    TestAmount("9000");
    EXPECT_EQ(Text(s.debt), debt);
    EXPECT_EQ(Text(s.instalments), instalments);
    // The confirm of a refused amount books nothing, even for the digits accepted before.
    TestAmount("200000");
    TestAmount("9000000");
    // Puts the accepted digits back without another validation. The field now looks right, so only
    // the result of the last test, a refusal, can stop the booking.
    std::snprintf(s.amountField.digits, sizeof s.amountField.digits, "200000");
    Send(FinaScreen::kLoanConfirm);
    EXPECT_EQ(g_companies[kOwn].loanCount, 0);
    EXPECT_EQ(g_companies[kOwn].cash, 500000.0f);
}

TEST_F(FormsTest, AConfirmBooksTheLoanAsPreviewedAndClosesTheForm) {
    FinaScreen& s = g_finaScreen;
    Company& c = g_companies[kOwn];
    // The totals agree with the single entry: 30,000 owed and 30,000 / 24 = 1,250 a month. With a
    // count of 1 the entry stands at index 1, not 0.
    c.debt = 30000.0f;  // one earlier loan still running
    c.monthlyInstalments = 1250.0f;
    c.loanCount = 1;
    c.loans[1] = Loan{30000.0f, 1250.0f};
    OpenAndSettle(FinaScreen::kLoanTab);
    TestAmount("120000");
    // Copied before the confirm, since these are the previewed texts that the booked figures are
    // compared with.
    const std::string debt = Text(s.debt), instalments = Text(s.instalments);
    h.audio.plays.clear();
    Send(FinaScreen::kLoanConfirm);
    EXPECT_EQ(c.loanCount, 2);
    // Cash grows by the amount borrowed alone, 500,000 + 120,000; the interest shows up only in
    // the debt.
    EXPECT_EQ(c.cash, 620000.0f);
    EXPECT_EQ(Money(c.debt), debt);
    EXPECT_EQ(Money(c.monthlyInstalments), instalments);
    EXPECT_TRUE(PlayedEffect(h.audio, 1, "1.wav"));
    EXPECT_EQ(g_interPanel.state, InterPanel::kSlidingOut);
    for (i32 i = 0; i < 3; ++i) {
        EXPECT_EQ(g_interPanel.buttons[i].shown, kShown);
        EXPECT_EQ(g_interPanel.buttons[i].state, kStateNormal);
    }
    // The next opening forgets the accepted amount.
    h.RunFrames(20, 20);
    Send(FinaScreen::kLoanTab);
    Send(FinaScreen::kLoanConfirm);
    EXPECT_EQ(c.loanCount, 2);
}

TEST_F(FormsTest, DigitsEditedAfterTheTestBookNothing) {
    FinaScreen& s = g_finaScreen;
    OpenAndSettle(FinaScreen::kLoanTab);
    TestAmount("10000");
    ASSERT_EQ(s.confirm.shown, kShown);
    // A release on confirm posts before the focus loss validates the edited field.
    NumericInputField& f = s.amountField;
    f.BeginEdit();
    for (char ch : std::string("5555555555555")) f.OnChar(static_cast<u8>(ch));
    // Posted ahead of Validate so that the confirm is handled first, while the last result is
    // still the accepted 10,000 but the field already holds other digits. Booking must be refused
    // because the two differ, not because a later test hid the button.
    g_eventQueue.PostFields(FinaScreen::kLoanConfirm, 0, kEventReleased, 0, 0);
    f.Validate();
    h.audio.plays.clear();
    h.RunFrames(3, 0);
    EXPECT_EQ(g_companies[kOwn].loanCount, 0);
    EXPECT_FALSE(PlayedEffect(h.audio, 1, "1.wav"));
    EXPECT_EQ(g_interPanel.state, InterPanel::kOpen);
    EXPECT_EQ(s.confirm.shown, kHidden);  // the test that followed refused
    EXPECT_EQ(Text(s.message), std::string(s.refusal));
}

TEST_F(FormsTest, TypedDigitsAreCheckedBeforeConfirmOffersThem) {
    FinaScreen& s = g_finaScreen;
    OpenAndSettle(FinaScreen::kLoanTab);
    // The field, emptied and typed into, Enter: an accepted amount offers the confirm.
    h.Click(480, 403);
    // Sixteen backspaces are more than the 14 digits the field can hold, so it is empty whatever
    // it showed before. The carriage return ends the edit and sets off the test.
    h.Type(std::string(16, '\b') + "10000\r");
    h.RunFrames(3);
    ASSERT_EQ(s.confirm.shown, kShown);
    // More digits than the field holds are refused by the field; a press hides the confirm.
    h.Click(480, 403);
    h.RunFrames(2);
    EXPECT_EQ(s.confirm.shown, kHidden);
    // The field still holds 10000, so only nine of these seventeen digits fit. The result,
    // 10,000,999,999,999, is far above the limit of 600,000.
    h.Type("99999999999999999");
    h.Click(650, 405);  // the credit limit's caption: the focus loss tests the new digits
    h.RunFrames(3);
    EXPECT_STREQ(s.amountField.GetValue(), "10000999999999");  // 14 digits fit
    EXPECT_EQ(s.confirm.shown, kHidden);
    EXPECT_EQ(g_companies[kOwn].loanCount, 0);
    EXPECT_EQ(Text(s.message), std::string(s.refusal));
}

TEST_F(FormsTest, ATakeLoanThatFailsKeepsTheFormOpen) {
    FinaScreen& s = g_finaScreen;
    OpenAndSettle(FinaScreen::kLoanTab);
    TestAmount("50000");
    // Between the test and the confirm the company took its 49th loan elsewhere.
    g_companies[kOwn].loanCount = 49;
    h.audio.plays.clear();
    // The digits still match the accepted amount, so the confirm gets as far as booking, which
    // fails because this would be a 50th loan. The form must then act as on a refusal: no sound,
    // no cash, and the panel stays open.
    Send(FinaScreen::kLoanConfirm);
    EXPECT_EQ(g_companies[kOwn].cash, 500000.0f);
    EXPECT_FALSE(PlayedEffect(h.audio, 1, "1.wav"));
    EXPECT_EQ(g_interPanel.state, InterPanel::kOpen);
    EXPECT_EQ(s.confirm.shown, kHidden);
    EXPECT_EQ(Text(s.message), std::string(s.refusal));
}

struct StepperCase {
    const char* what;
    bool stock;
    f32 holding;
    i32 offered;             // investors: the percentage on offer
    std::vector<int> steps;  // +-1, +-4 a repeat
    i32 stepper, gauge;
};

TEST_F(FormsTest, SteppersStopAtWhatIsOfferedAndAtOnePercentHeld) {
    // The first case asks for 1 + 8 x 4 = 33 and stops at the 30 on offer, leaving 70. In the
    // investors' cases the sale never takes the holding below 50; the stock form goes on until 1
    // is left, so 30 repeats, 120 in all, stop at 99.
    const StepperCase cases[] = {
        {"investors, 30 % on offer", false, 100, 30, {1, 4, 4, 4, 4, 4, 4, 4, 4}, 30, 70},
        {"investors, back below 0", false, 100, 30, {1, 4, -4, -1}, 0, 100},
        {"investors, holding 70 is offered 20", false, 70, 20, {4, 4, 4, 4, 4, 4}, 20, 50},
        {"investors, holding 50 is offered nothing", false, 50, 0, {1}, 0, 50},
        {"stock, 99 of 100", true, 100, 0, std::vector<int>(30, 4), 99, 1},
        {"stock, one up and down", true, 100, 0, {4, 4, 1, -1}, 8, 92},
        {"stock, 49 of 50", true, 50, 0, std::vector<int>(13, 4), 49, 1},
    };
    FinaScreen& s = g_finaScreen;
    for (const StepperCase& c : cases) {
        SCOPED_TRACE(c.what);
        Company& company = g_companies[kOwn];
        company.holdingPercent = c.holding;
        company.listed = 1;
        company.monthRevenue = 1000000.0f;
        g_financeMarket.sharePrice[kOwn] = 3.0f;
        // 302 opens the investors' form and 303 the stock form. The holding, revenue and share
        // price are set beforehand so that the opening works from them.
        Send(c.stock ? 303 : 302);
        const u16 id = c.stock ? FinaScreen::kStockStep : FinaScreen::kInvestorsStep;
        // A stepper event carries its direction in extra, 1 for up and 2 for down, and its size in
        // data: 0 moves by one, 100 by four as a repeat does.
        for (int step : c.steps)
            Send(id, 0, step == 4 || step == -4 ? 100u : 0u, step > 0 ? 1u : 2u);
        JaugeStepper& stepper = c.stock ? s.stockStepper : s.investorsStepper;
        JaugeWidget& gauge = c.stock ? s.stockHolding : s.investorsHolding;
        EXPECT_EQ(stepper.value, c.stepper);
        EXPECT_EQ(gauge.value, c.gauge);
        EXPECT_EQ(Text(gauge.label), std::to_string(c.gauge) + "%");
        EXPECT_EQ(s.confirm.shown, c.stepper > 0 ? kShown : kHidden);
        const FinanceMarket& m = g_financeMarket;
        if (c.stock) {
            EXPECT_EQ(s.proceeds.shown, c.stepper > 0 ? kShown : kHidden);
            if (c.stepper > 0) {
                EXPECT_EQ(Text(s.proceeds), Money(c.stepper * 3.0f * 20.0f, 1));
            }
        } else {
            EXPECT_EQ(Text(s.offer), std::to_string(c.offered) + " %");
            // The offer's value stands for its whole fraction, so it is scaled to the percentage
            // chosen: 10 out of an offer of 30 % is a third of the value. With nothing chosen the
            // label holds a blank and no division is made.
            const std::string amount =
                c.stepper > 0
                    ? Money(m.offerValue[kOwn] / m.offerFraction[kOwn] * c.stepper * 0.01f)
                    : " ";
            EXPECT_EQ(Text(s.investorsAmount), amount);
        }
    }
}

TEST_F(FormsTest, OnlyAListedOrLargeCompanyIsOfferedTheStockMarket) {
    FinaScreen& s = g_finaScreen;
    Company& c = g_companies[kOwn];
    // The revenue must exceed 8,000,000, not just reach it. An f32 holds 8,000,001 exactly, so the
    // edge is tested to a single unit. A listed company qualifies even with no revenue.
    for (const auto& [revenue, listed, eligible] :
         {std::tuple{8000000.0f, 0, false}, std::tuple{8000001.0f, 0, true},
          std::tuple{0.0f, 1, true}}) {
        SCOPED_TRACE(std::to_string(revenue) + (listed ? " listed" : ""));
        c.monthRevenue = revenue;
        c.listed = listed;
        Send(303);
        const u8 shown = eligible ? kShown : kHidden;
        EXPECT_EQ(s.stockStepper.shown, shown);
        EXPECT_EQ(s.stockStepper.rightArrow.shown, shown);
        EXPECT_EQ(s.stockHolding.shown, shown);
        for (const TextLabel* l :
             {&s.stockCaption, &s.stockPercentCaption, &s.stockHoldingCaption, &s.proceedsCaption})
            EXPECT_EQ(l->shown, shown);
        // The note depends on the listing alone: an unlisted company sees it whether or not it is
        // large enough.
        EXPECT_EQ(s.formTexts[FinaScreen::kStockForm].note.shown, listed ? kHidden : kShown);
        EXPECT_EQ(s.proceeds.shown, kHidden);
    }
}

TEST_F(FormsTest, AHeldArrowStepsOnceThenByFourAfter400AndEvery80Ms) {
    OpenAndSettle(302);  // holding 100: up to 30 on offer
    JaugeStepper& stepper = g_finaScreen.investorsStepper;
    const int x = stepper.rightArrow.left + 5, y = stepper.rightArrow.top + 5;
    h.MoveMouse(x, y);
    h.RunFrames(1, 10);
    h.platform.SetButtons(true, false);
    // Each post reaches the screen two frames later.
    const struct {
        int frames;
        i32 value;
    } marks[] = {{4, 1}, {40, 1}, {1, 5}, {8, 5}, {1, 9}, {9, 13}};
    // The counts add up to frames 4, 44, 45, 53, 54 and 63, at 10 ms each. After 40 more frames
    // the value is still 1 and the next frame brings the first repeat; 80 ms after that it is
    // still 5, and one frame later it is 9.
    for (const auto& m : marks) {
        h.RunFrames(m.frames, 10);
        EXPECT_EQ(stepper.value, m.value) << "at " << h.platform.clock;
    }
    h.platform.SetButtons(false, false);
    h.RunFrames(4, 10);
    EXPECT_EQ(stepper.value, 13);  // the release posts nothing
}

TEST_F(FormsTest, TheSaleAndTheListingChangeHoldingAndCash) {
    FinaScreen& s = g_finaScreen;
    Company& c = g_companies[kOwn];
    c.monthRevenue = 9000000.0f;
    g_companies[3].monthRevenue = 18000000.0f;
    // Investors: 10 % of the offer of 30 % at its value.
    Send(302);
    for (int i = 0; i < 10; ++i) Send(FinaScreen::kInvestorsStep, 0, 0, 1);
    const FinanceMarket& m = g_financeMarket;
    // Read before the confirm and worked out in f32, because the cash is compared for exact
    // equality. The fraction times 100 is the 30 % on offer, so this is a third of its value.
    const f32 price = m.offerValue[kOwn] * 10.0f / (m.offerFraction[kOwn] * 100.0f);
    // With a price of zero the cash check below would pass even if nothing had been paid.
    ASSERT_GT(price, 0.0f);
    Send(FinaScreen::kInvestorsConfirm);
    EXPECT_EQ(c.holdingPercent, 90.0f);
    EXPECT_EQ(c.cash, 500000.0f + price);
    h.RunFrames(20, 20);

    // The first listing of 20 % at a share price of 50: proceeds 20,000,000 less a fee of 1,500,000.
    g_financeMarket.sharePrice[kOwn] = 50.0f;
    g_game.monthsElapsed = 7;
    const f32 before = c.cash;
    Send(303);
    for (int i = 0; i < 5; ++i) Send(FinaScreen::kStockStep, 0, 100, 1);
    // The label counts in thousands: 20 % x 50 x 20 = 20,000 stands for the 20,000,000 that the
    // sale brings before the fee.
    EXPECT_EQ(Text(s.proceeds), Money(20.0f * 50.0f * 20.0f, 1));
    Send(FinaScreen::kStockConfirm);
    EXPECT_EQ(c.listed, 1);
    EXPECT_EQ(c.holdingPercent, 70.0f);
    EXPECT_EQ(c.cash, before + 18500000.0f);
    EXPECT_EQ(g_financeMarket.listingMonth[kOwn], 7);
    h.RunFrames(20, 20);

    // Listed: a further 10 % without a fee.
    Send(303);
    for (int i = 0; i < 10; ++i) Send(FinaScreen::kStockStep, 0, 0, 1);
    Send(FinaScreen::kStockConfirm);
    EXPECT_EQ(c.holdingPercent, 60.0f);
    EXPECT_EQ(c.cash, before + 18500000.0f + 10000000.0f);
}

TEST_F(FormsTest, AShortOrLongTextFileFillsWhatItHas) {
    FinaScreen& s = g_finaScreen;
    const std::string longLine(300, 'x');
    std::string file;
    // The seventh line becomes the loan form's title and the fourteenth the refusal. Both are 300
    // characters long, to show that each is cut to its own length, 255 and 51, and that the lines
    // after them still land in their places.
    for (int i = 1; i <= 13; ++i) file += (i == 7 ? longLine : "line " + std::to_string(i)) + "\n";
    file += longLine + "\n";  // the refusal text
    file += "line 15\n";
    copy.Write("financetitles.src", file);
    copy.Use();
    s.LoadTexts();
    EXPECT_STREQ(s.titles[0], "line 1");
    EXPECT_EQ(Text(s.formTexts[FinaScreen::kLoanForm].title), longLine.substr(0, 255));
    EXPECT_EQ(std::string(s.refusal), longLine.substr(0, 51));
    EXPECT_EQ(Text(s.debtCaption), "line 15");
    EXPECT_EQ(Text(s.instalmentsCaption), "");
    EXPECT_EQ(Text(s.formTexts[FinaScreen::kInvestorsForm].note), "");

    copy.Remove("financetitles.src");
    testing::internal::CaptureStderr();
    // Loading without the file must name it on stderr and also empty the texts read just before,
    // rather than leave them standing.
    s.LoadTexts();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("financetitles.src"), std::string::npos);
    EXPECT_STREQ(s.titles[0], "");
    EXPECT_STREQ(s.refusal, "");
    EXPECT_EQ(Text(s.debtCaption), "");
}

TEST_F(FormsTest, MissingArtIsLeftOutAndTheBackgroundTriedEveryFrame) {
    for (const char* set : {"tetes", "widget05"})
        for (const char* ext : {".gfx", ".bnk", ".dsc"}) copy.Remove(std::string(set) + ext);
    copy.Remove("z_Fina.tga");
    copy.Use();
    testing::internal::CaptureStderr();
    // SetUp has already shown this screen with its art, so it is left and entered again for the
    // removed files to matter.
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
    g_app.SwitchScreen(&g_finaScreen, true);
    h.RunFrames(5);
    Send(FinaScreen::kLoanTab);
    h.RunFrames(20, 20);
    const std::string err = testing::internal::GetCapturedStderr();
    // Counts how often the picture is named over the 25 frames run so far: it is looked for in
    // each, but reported only once.
    size_t reports = 0;
    for (size_t at = err.find("z_Fina"); at != std::string::npos; at = err.find("z_Fina", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << err;
    EXPECT_EQ(g_finaScreen.portrait.loaded, 0);
    EXPECT_EQ(g_finaScreen.fieldPicture.loaded, 0);
    EXPECT_EQ(screenfix::Pixel(200, 150), 0);  // black, not the desk's picture
    EXPECT_EQ(g_interPanel.state, InterPanel::kOpen);
    // The picture comes back while the screen stays up. A single frame, without entering the
    // screen again, must be enough to load and show it.
    std::filesystem::create_symlink(LARKMOOR_SAMPLE_DIR "/data/z_Fina.tga",
                                    copy.Data() + "/z_Fina.tga");
    h.RunFrames(1);
    EXPECT_EQ(g_backgroundLoaded, 1);
    EXPECT_NE(screenfix::Pixel(200, 150), 0);
}

}  // namespace
