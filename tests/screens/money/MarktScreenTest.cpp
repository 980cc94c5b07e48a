// The marketing screen: which companies a region shows and where, the ranges of its axes, the
// budget, price and split commands and that they change only the own product, the selection's
// ways from company to company, and its art and texts when they are short or missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "screens/ScreenFixture.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/company/CompanyLook.h"
#include "sim/core/Game.h"
#include "sim/product/Product.h"

namespace {

// The slot the player holds in the MarktTest cases. It lies between other slots, so walks from
// company to company can reach it from both sides and wrap past it.
constexpr i32 kOwn = 3;

// One company's row for MarktTest::Set. The chart places a company by a + b across and by price
// upwards; a and b on their own matter only for the split.
struct Figures {
    i32 slot;
    // A rival needs both flags, and a budget or price above 0, to be shown. The own company is
    // shown even with present false and all figures 0.
    bool active, present;
    f32 a, b, price;
};

// Reads exactly length characters, so a label text without a terminator is compared correctly; a
// label with no text reads as "".
std::string Text(const TextLabel& l) { return l.text ? std::string(l.text, l.length) : ""; }

// Runs each test on its own launched game with empty companies and products and the marketing
// screen entered. Tests fill in figures with Set, then either run frames, so that the screen works
// out labels and icon zones, or call Send, which acts at once without a frame.
class MarktTest : public ::testing::Test {
protected:
    // The own slot is set and the figures are cleared before the switch, because entering the
    // screen selects the own company and must find this state.
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        ASSERT_TRUE(g_ownSlot.Set(kOwn));
        ResetCompanyLooks();
        for (i32 s = 0; s < kSlotCount; ++s) {
            g_companies[s].Reset();
            g_products[s].Reset();
        }
        g_app.SwitchScreen(&g_marktScreen, true);
    }
    // Leaves the screen while the harness is still alive, and deals the looks again because they
    // are globals that a test may have changed.
    void TearDown() override {
        g_app.SwitchScreen(nullptr, true);
        ResetCompanyLooks();
    }

    // Writes only the slots listed and only the given region; everything else keeps its earlier
    // values. A test that wants a company gone has to pass it again with active false.
    static void Set(const std::vector<Figures>& figures, i32 region = 0) {
        for (const Figures& f : figures) {
            Company& c = g_companies[f.slot];
            c.active = f.active ? 1 : 0;
            c.regionPresent[region] = f.present ? 1 : 0;
            Product& p = g_products[f.slot];
            p.marketingBudgetA[region] = f.a;
            p.marketingBudgetB[region] = f.b;
            p.price[region] = f.price;
        }
    }
    // Hands the event straight to the screen, past the queue, so its effect can be checked on the
    // next line. In these tests data 100 stands for the repeat of a held button, which takes a
    // larger step than data 0.
    static void Send(u16 id, u32 kind = kEventReleased, u32 data = 0, u32 extra = 0) {
        UiEvent e;
        e.id = id;
        e.kind = kind;
        e.data = data;
        e.extra = extra;
        g_marktScreen.HandleEvent(&e);
    }
    // Where the icon of a slot stands: its hot zone less the frame's hot spot; (-1, -1) without.
    static std::pair<int, int> IconPoint(i32 slot) {
        // Zones are indexed from 0 and slots from 1, so slot must be at least 1 here.
        const HotZone& z = g_marktScreen.zones[slot - 1];
        const SpriteFrame* f = g_marktScreen.picto.Frame(static_cast<u32>(CompanyLookOf(slot)));
        // left > right marks an empty zone. The frame is tested too, since a look without a
        // picture has no hot spot to add.
        if (z.left > z.right || !f) return {-1, -1};
        return {z.left + f->hotX, z.top + f->hotY};
    }

    harness::GameHarness h;
};

// One set of figures with the axis ranges and icon points it must give: bmin to bmax for the
// budget totals, pmin to pmax for the prices.
struct ShownCase {
    const char* what;
    std::vector<Figures> figures;
    f32 bmin, bmax, pmin, pmax;
    std::vector<std::pair<i32, std::pair<int, int>>>
        points;  // slot -> icon point, (-1, -1) not shown
};

// The chart runs from x 295 to 751 and from y 434 up to 50, so 456 by 384 pixels. Alone, the own
// company gets a range from half to one and a half times its figures: a total of 1000 gives 500 to
// 1500 and puts it in the middle, 295 + 228 = 523 and 434 - 192 = 242. In the last case a total of
// 100 out of 500 gives 456 / 5 = 91.2, cut to 91, and price 20 between 10 and 50 gives 384 / 4 =
// 96.
TEST_F(MarktTest, TheShownCompaniesSetTheRangesAndTheirIconsStandOnTheChart) {
    // clang-format off
    const ShownCase cases[] = {
        {"the own company alone", {{kOwn, true, true, 600, 400, 100}}, 500, 1500, 50, 150,
         {{kOwn, {523, 242}}}},
        {"the own company alone with nothing set", {{kOwn, true, false, 0, 0, 0}}, 0, 0, 0, 0,
         {{kOwn, {295, 434}}}},
        {"two companies at the chart's corners",
         {{kOwn, true, true, 1000, 1000, 100}, {5, true, true, 3000, 3000, 300}},
         2000, 6000, 100, 300,
         {{kOwn, {295, 434}}, {5, {751, 50}}}},
        {"rivals absent, inactive or with nothing there",
         {{kOwn, true, true, 1500, 500, 120},
          {1, true, false, 9000, 0, 10},
          {2, false, true, 9000, 0, 10},
          {4, true, true, 0, 0, 0},
          {6, true, true, 0, 0, 80}},
         0, 2000, 80, 120,
         {{kOwn, {751, 50}}, {1, {-1, -1}}, {2, {-1, -1}}, {4, {-1, -1}}, {6, {295, 434}}}},
        {"a quarter of the way", {{kOwn, true, true, 100, 0, 10}, {7, true, true, 500, 0, 50}, {8, true, true, 0, 0, 20}},
         0, 500, 10, 50,
         {{kOwn, {295 + 91, 434}}, {7, {751, 50}}, {8, {295, 434 - 96}}}},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.what);
        Set(c.figures);
        // The zones that IconPoint reads follow the new figures only once a frame has run.
        h.RunFrames(1);
        f32 bmin, bmax, pmin, pmax;
        MarktScreen::GetBudgetRange(bmin, bmax, 0);
        MarktScreen::GetThirdValueRange(pmin, pmax, 0);
        EXPECT_EQ(bmin, c.bmin);
        EXPECT_EQ(bmax, c.bmax);
        EXPECT_EQ(pmin, c.pmin);
        EXPECT_EQ(pmax, c.pmax);
        for (const auto& [slot, point] : c.points) EXPECT_EQ(IconPoint(slot), point) << "slot " << slot;
        // Set leaves unlisted slots alone, so the rivals are switched off here or they would
        // stretch the next case's ranges. The own slot is left out because every case sets it.
        Set({{1, false, false, 0, 0, 0}, {2, false, false, 0, 0, 0}, {4, false, false, 0, 0, 0},
             {5, false, false, 0, 0, 0}, {6, false, false, 0, 0, 0}, {7, false, false, 0, 0, 0},
             {8, false, false, 0, 0, 0}});
    }
    // clang-format on
    EXPECT_FALSE(IsCompanyShownInRegion(-1));
    // Slots on either side of the valid ones must give false rather than index outside the company
    // array.
    EXPECT_FALSE(IsCompanyShownInRegion(9));
    EXPECT_TRUE(IsCompanyShownInRegion(kOwn));
}

TEST_F(MarktTest, TheRangeLabelsAndTheSelectionsFigures) {
    // The own company has the lowest total, 30000 + 12000 = 42000, and the highest price; company
    // 5 has the opposite ends. Each of the four range labels therefore has a known source.
    Set({{kOwn, true, true, 30000, 12000, 149.75f}, {5, true, true, 90000, 0, 99.5f}});
    std::snprintf(g_products[kOwn].name, Product::kNameSize, "%s", "Pocket One");
    std::memcpy(g_companies[kOwn].name, "Sixteen bytes!!!", 16);  // no terminator in the field
    h.RunFrames(1);
    MarktScreen& s = g_marktScreen;
    // Totals are printed in thousands, 42000 as 42.00, while prices are printed as they are.
    EXPECT_EQ(Text(s.lowestTotal), "42.00");
    // The leading spaces fill the text to a fixed width, so numbers of different length end at the
    // same column: 90.00 gets one space more than 149.75.
    EXPECT_EQ(Text(s.highestTotal), "               90.00");
    EXPECT_EQ(Text(s.lowestPrice), "               99.50");
    EXPECT_EQ(Text(s.highestPrice), "              149.75");
    EXPECT_EQ(Text(s.productName), "Pocket One");
    EXPECT_EQ(Text(s.companyName), "Sixteen bytes!!!");
    EXPECT_EQ(Text(s.priceMark), "              149.75");
    EXPECT_EQ(Text(s.totalMark), "42.00");
    // The marks sit 2 pixels off the chart point they belong to: the left edge 295 gives 293, and
    // the top edge 50 gives 48.
    EXPECT_EQ(s.totalMark.left, 295 - 2);
    EXPECT_EQ(s.priceMark.top, 432 - 384);
    // The selection stands at the lowest total and the highest price: those ends of the axes give
    // way to its marks rather than print under them; the other two stay.
    EXPECT_EQ(s.lowestTotal.shown, kHidden);
    EXPECT_EQ(s.highestPrice.shown, kHidden);
    EXPECT_EQ(s.highestTotal.shown, kShown);
    EXPECT_EQ(s.lowestPrice.shown, kShown);
    // Company 5 selected, at the other ends: the first two come back.
    g_marktCompany = 5;
    h.RunFrames(2);
    EXPECT_EQ(s.lowestTotal.shown, kShown);
    EXPECT_EQ(s.highestPrice.shown, kShown);
    EXPECT_EQ(s.highestTotal.shown, kHidden);
    EXPECT_EQ(s.lowestPrice.shown, kHidden);
}

// The two budgets before a command, the event's data, and the two budgets expected after it.
struct BudgetCase {
    u16 command;
    f32 a, b;
    u32 data;
    f32 a2, b2;
};

// A single step moves the total by 1000 and a repeat by 60000, and the new total is shared in the
// old proportion. From 300 and 100 the total goes from 400 to 1400, and three quarters of that is
// 1050. A total that would fall below 0 becomes 0, with both budgets 0.
TEST_F(MarktTest, BudgetAndPriceStepsKeepTheSplitAndStopAtNothing) {
    const BudgetCase cases[] = {
        {1100, 0, 0, 0, 500, 500},  // no budget yet: an even split
        {1100, 300, 100, 0, 1050, 350},
        {1100, 300, 100, 100, 45300, 15100},  // a repeat adds 60,000
        {1101, 250, 250, 0, 0, 0},            // 500 down from 500: nothing left
        {1101, 3000, 1000, 0, 2250, 750},
        {1101, 0, 500, 0, 0, 0},  // the second budget would fall below 0
        {1101, 30000, 90000, 100, 15000, 45000},
    };
    Product& p = g_products[kOwn];
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " from " + std::to_string(c.a) + ", " +
                     std::to_string(c.b));
        // Writing the product directly is enough, as SetUp has left the own company selected and
        // Send needs no frame.
        p.marketingBudgetA[0] = c.a;
        p.marketingBudgetB[0] = c.b;
        Send(c.command, kEventReleased, c.data);
        EXPECT_FLOAT_EQ(p.marketingBudgetA[0], c.a2);
        EXPECT_FLOAT_EQ(p.marketingBudgetB[0], c.b2);
    }
    p.price[0] = 5;
    Send(MarktScreen::kPriceUp);
    EXPECT_EQ(p.price[0], 6);
    // A repeat moves the price by 10, a single step by 1. The two repeats down go from 16 to 6 and
    // then stop at 0 instead of reaching -4.
    Send(MarktScreen::kPriceUp, kEventReleased, 100);
    EXPECT_EQ(p.price[0], 16);
    Send(MarktScreen::kPriceDown, kEventReleased, 100);
    Send(MarktScreen::kPriceDown, kEventReleased, 100);
    EXPECT_EQ(p.price[0], 0);
    // Only region 0's figures moved.
    for (i32 r = 1; r < kRegionCount; ++r)
        EXPECT_EQ(p.marketingBudgetA[r] + p.marketingBudgetB[r] + p.price[r], 0);
}

TEST_F(MarktTest, PreviousAndNextGoRoundTheShownCompanies) {
    Set({{2, true, true, 1, 0, 0},
         {kOwn, true, true, 1, 0, 0},
         {5, true, true, 1, 0, 0},
         {8, true, true, 0, 0, 1}});
    // Shown are 2, 3, 5 and 8, the last by its price alone. The start need not be shown itself:
    // from 4 the next is 5 and the previous 3, and from -1 or 1 the previous wraps round to 8.
    const struct {
        i32 from, next, previous;
    } cases[] = {{-1, 2, 8}, {2, 3, 8}, {3, 5, 2}, {5, 8, 3}, {8, 2, 5}, {4, 5, 3}, {1, 2, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        g_marktCompany = c.from;
        Send(MarktScreen::kNext);
        EXPECT_EQ(g_marktCompany, c.next);
        g_marktCompany = c.from;
        Send(MarktScreen::kPrevious);
        EXPECT_EQ(g_marktCompany, c.previous);
    }
    // No other company shown: nothing changes.
    Set({{2, false, true, 1, 0, 0}, {5, false, true, 1, 0, 0}, {8, false, true, 0, 0, 1}});
    // The own company is always shown, so the walk comes back to it and ends there.
    g_marktCompany = kOwn;
    Send(MarktScreen::kNext);
    Send(MarktScreen::kPrevious);
    EXPECT_EQ(g_marktCompany, kOwn);
}

TEST_F(MarktTest, ARivalSelectedCanBeReadButNotChanged) {
    Set({{kOwn, true, true, 4000, 1000, 90}, {6, true, true, 1000, 3000, 70}});
    h.RunFrames(2);
    MarktScreen& s = g_marktScreen;
    EXPECT_EQ(s.budgetUp.state, kStateNormal);
    EXPECT_EQ(s.firstGauge.rightArrow.state, kStateNormal);

    // The press on the rival's icon and an arrow's event in the same frame: the arrow finds the
    // rival selected, before any Draw has disabled it.
    g_eventQueue.PostFields(MarktScreen::kFirstZone + 6, 0, kEventPressed, 0, 0);
    // The data of 100 asks for the large step, so a budget changed by mistake would be off by
    // 60000 and show up in the totals below.
    g_eventQueue.PostFields(MarktScreen::kBudgetUp, 0, 0, 100, 0);
    g_eventQueue.PostFields(MarktScreen::kPriceDown, 0, 0, 0, 0);
    h.RunFrames(3, 0);
    EXPECT_EQ(g_marktCompany, 6);
    for (i32 slot : {kOwn, 6}) {
        const Product& p = g_products[slot];
        // The totals as set: 4000 + 1000 for the own company and 1000 + 3000 for the rival.
        EXPECT_EQ(p.marketingBudgetA[0] + p.marketingBudgetB[0], slot == kOwn ? 5000 : 4000);
        EXPECT_EQ(p.price[0], slot == kOwn ? 90 : 70);
    }
    for (const Button* b : {&s.priceUp, &s.priceDown, &s.budgetUp, &s.budgetDown})
        EXPECT_EQ(b->state, kStateDisabled);
    for (const JaugeStepper* g : {&s.firstGauge, &s.secondGauge}) {
        EXPECT_EQ(g->rightArrow.state, kStateDisabled);
        EXPECT_EQ(g->leftArrow.state, kStateDisabled);
    }
    // The panel shows the rival's split; its confirm changes nothing.
    Send(MarktScreen::kSplitTab);
    // The split is the first budget's share in percent: 1000 of 4000 is 25. The second gauge shows
    // the rest up to 100.
    EXPECT_EQ(g_marktSplit, 25);
    EXPECT_EQ(s.firstGauge.value, 25);
    EXPECT_EQ(s.secondGauge.value, 75);
    Send(MarktScreen::kConfirm);
    EXPECT_EQ(g_products[6].marketingBudgetA[0], 1000);
    EXPECT_EQ(g_products[kOwn].marketingBudgetA[0], 4000);
}

TEST_F(MarktTest, TheSplitStaysWithin0And100AndConfirmSharesTheTotal) {
    Set({{kOwn, true, true, 4000, 1000, 90}});
    h.RunFrames(1);
    Send(MarktScreen::kSplitTab);
    EXPECT_EQ(g_marktSplit, 80);
    // From 80, ten repeats upwards would pass 100, so this checks the upper stop.
    for (int i = 0; i < 10; ++i) Send(MarktScreen::kFirstGauge, 0, 100, 1);
    EXPECT_EQ(g_marktSplit, 100);
    EXPECT_EQ(g_marktShownCompany, -1);        // the controls are decided again
    Send(MarktScreen::kSecondGauge, 0, 0, 1);  // the second share up by one
    EXPECT_EQ(g_marktSplit, 99);
    // Raising the second share lowers g_marktSplit, which holds the first; thirty repeats run it
    // into the lower stop at 0.
    for (int i = 0; i < 30; ++i) Send(MarktScreen::kSecondGauge, 0, 100, 1);
    EXPECT_EQ(g_marktSplit, 0);
    EXPECT_EQ(g_marktScreen.secondGauge.value, 100);
    Send(MarktScreen::kFirstGauge, 0, 100, 1);
    // The last argument gives the direction, 1 for up and 2 for down. A repeat moves the gauge by
    // 4 and a single step by 1, so 0 + 4 - 1 leaves 3.
    Send(MarktScreen::kFirstGauge, 0, 0, 2);
    EXPECT_EQ(g_marktSplit, 3);
    Send(MarktScreen::kConfirm);
    // Confirm keeps the total of 5000 and only shares it anew: 3 percent is 150, the rest 4850.
    EXPECT_FLOAT_EQ(g_products[kOwn].marketingBudgetA[0], 150);
    EXPECT_FLOAT_EQ(g_products[kOwn].marketingBudgetB[0], 4850);
    // A panel opened on no budget starts even.
    g_products[kOwn].marketingBudgetA[0] = g_products[kOwn].marketingBudgetB[0] = 0;
    Send(MarktScreen::kSplitTab);
    EXPECT_EQ(g_marktSplit, 50);
}

TEST_F(MarktTest, ARegionSwitchSelectsTheNextCompanyShownThere) {
    Set({{kOwn, true, true, 100, 0, 10}, {5, true, true, 900, 0, 90}}, 0);
    Set({{7, true, true, 300, 0, 30}}, 2);
    h.RunFrames(1);
    g_marktCompany = 5;
    h.RunFrames(1);
    // Command 402 selects region 2. The region and its tabs are checked straight after the event,
    // the selected company only after a frame.
    Send(402);
    EXPECT_EQ(g_marktRegion, 2);
    EXPECT_EQ(g_marktScreen.regions[2].shown, kShownInert);
    EXPECT_EQ(g_marktScreen.regions[0].shown, kShown);
    h.RunFrames(1);
    EXPECT_EQ(g_marktCompany, 7);  // from 5 upwards: 6, then 7
    // The second budget there is already 0, so clearing these two takes company 7 off the chart
    // while it is selected.
    g_products[7].price[2] = g_products[7].marketingBudgetA[2] = 0;
    h.RunFrames(1);
    EXPECT_EQ(g_marktCompany, kOwn);  // round from 8 to 1, 2 and the own 3
    // Every Enter starts at region 0 with the own company.
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
    g_app.SwitchScreen(&g_marktScreen, true);
    EXPECT_EQ(g_marktRegion, 0);
    EXPECT_EQ(g_marktCompany, kOwn);
}

TEST_F(MarktTest, ALookOutOfRangeOrMissingArtDrawsNoIconAndTakesNoClick) {
    Set({{kOwn, true, true, 100, 0, 10}, {4, true, true, 900, 0, 90}});
    // The look array is indexed from 0, so slot 4 is entry 3. The own company keeps a valid look
    // and shows that only the one icon drops out.
    g_companyLook[4 - 1] = 12;
    h.RunFrames(1);
    EXPECT_EQ(IconPoint(4), std::make_pair(-1, -1));
    EXPECT_NE(IconPoint(kOwn), std::make_pair(-1, -1));
}

// Does not launch in a SetUp, because each test must change the data copy before the game reads
// it. copy is declared before h, so it is destroyed after the game that uses it.
class MarktArtTest : public ::testing::Test {
protected:
    screenfix::DataCopy copy;
    harness::GameHarness h;
};

TEST_F(MarktArtTest, MissingArtAndShortTextsLeaveTheirPartsOut) {
    // One line of text where the screen expects several: labels built from the first line are
    // filled, those from later lines stay empty.
    copy.Write("markt.src", "Price only\n");
    for (const char* ext : {".gfx", ".bnk", ".dsc"}) copy.Remove(std::string("Picto00") + ext);
    copy.Remove("z_markt.tga");
    copy.Use();
    ASSERT_TRUE(h.Launch());
    MarktScreen& s = g_marktScreen;
    EXPECT_EQ(Text(s.priceTitle), "Price only");
    EXPECT_EQ(Text(s.priceCaption), "Price only:");
    EXPECT_EQ(Text(s.budgetTitle), "");
    EXPECT_EQ(Text(s.panelNote), "");

    // Slot 1 owns zones[0]. As the own company is shown whatever its figures, an empty zone there
    // can only come from the missing icon art.
    ASSERT_TRUE(g_ownSlot.Set(1));
    // Capturing starts before the switch, so a report made on entering the screen is counted along
    // with those of the five frames.
    testing::internal::CaptureStderr();
    g_app.SwitchScreen(&g_marktScreen, true);
    h.RunFrames(5);
    const std::string err = testing::internal::GetCapturedStderr();
    // Tried every frame, reported once.
    size_t count = 0;
    for (size_t at = err.find("z_markt"); at != std::string::npos; at = err.find("z_markt", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << err;
    EXPECT_EQ(g_backgroundLoaded, 0);
    EXPECT_EQ(screenfix::Pixel(600, 300), 0);
    EXPECT_EQ(s.zones[0].left, 1);  // no icon, no zone
    EXPECT_EQ(s.zones[0].right, 0);
    // The picture comes back: the next frame shows it.
    std::filesystem::remove(copy.Data() + "/z_markt.tga");
    // create_symlink throws if the path already exists, which is why anything at that path is
    // removed first.
    std::filesystem::create_symlink(LARKMOOR_SAMPLE_DIR "/data/z_markt.tga",
                                    copy.Data() + "/z_markt.tga");
    h.RunFrames(1);
    EXPECT_EQ(g_backgroundLoaded, 1);
}

}  // namespace
