// The finance screen's charts: the ranges, the months a build reads and how it dates them, the
// labels it shows, the reads that must stay in their tables and the lines Draw makes of it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "screens/ScreenFixture.h"
#include "screens/GameScreens.h"
#include "net/ProtocolState.h"
#include "screens/LabelText.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/InputDevices.h"
#include "shell/Primitives.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/market/Market.h"

namespace {

struct RangeCase {
    f32 lo, hi;
    std::int64_t top, bottom;
};

TEST(FinaRange, EndsAndScaleFollowTheSpread) {
    const RangeCase cases[] = {
        {10.5f, 10.5f, 12, 8},     // no spread: margins of 2, truncated
        {0.0f, 100.0f, 110, -10},  // a tenth of the spread
        {-3.7f, 0.3f, 2, -5},      // a spread of exactly 4 still takes the margins of 2
        {-3.7f, -1.0f, 1, -5},
        {0.0f, 0.0f, 2, -2},
        {3.0e9f, 3.2e9f, 3220000000LL, 2980000000LL},  // past the i32 range
        // Truncated toward zero, a margin under a unit falls short of its end: one unit more.
        {0.0f, 4.0001f, 5, 0},     // 4.40001 truncated is 4, below 4.0001
        {-10.1f, -5.0f, -4, -11},  // -10.61 truncated is -10, above -10.1
        {10.3f, 15.3f, 16, 9},     // 15.8 truncated is 15, below 15.3; 9.8 is 9
        {-0.3f, 4.5f, 5, -1},      // -0.78 truncated is 0, above -0.3
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        const FinaRange r = MakeFinaRange(c.lo, c.hi);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.bottom, c.bottom);
        EXPECT_DOUBLE_EQ(r.scale, 187.0 / static_cast<double>(c.top - c.bottom));
        // Every figure between the ends lies on the chart's rows.
        for (const f32 v : {c.lo, c.hi}) {
            const i32 y = FinaPointY(r, 241, v);
            EXPECT_TRUE(y >= 241 - 187 && y <= 241) << v << " at row " << y;
        }
    }
    // 10.5 in 8..12: 2.5 x 46.75 = 116.875 pixels above the bottom, truncated.
    EXPECT_EQ(FinaPointY(MakeFinaRange(10.5f, 10.5f), 241, 10.5f), 241 - 116);
    // The ends of a range stand on its rows.
    const FinaRange wide = MakeFinaRange(3.0e9f, 3.2e9f);
    EXPECT_EQ(FinaPointY(wide, 495, 2.98e9f), 495);
    EXPECT_EQ(FinaPointY(wide, 495, 3.22e9f), 495 - 187);
    // Far beyond what f32 money holds, the ends stay defined.
    const FinaRange huge = MakeFinaRange(-3.0e38f, 3.0e38f);
    EXPECT_GT(huge.top, 0);
    EXPECT_LT(huge.bottom, 0);
    EXPECT_GT(huge.scale, 0.0);
}

// A game whose history record of month m for the own slot holds figures that name m.
class ChartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        g_finaScreen.chartMonths = 0;
        g_finaScreen.ResetChartCounts();
    }

    static void FillHistory(i32 own) {
        for (i32 m = 0; m < 60; ++m) {
            const i32 record = CompanyHistoryIndex(m, own);
            if (record >= kCompanyHistoryRecords) continue;
            Company& c = g_companyHistory[record];
            c.slot = own;
            c.monthRevenue = 1000.0f + m;
            c.monthResult = -50.0f - m;
            c.cash = 3.0e9f + 1024000.0f * m;  // whole multiples of 256: exact in f32
            c.unitsSold = 10.75f + m;
            c.shareValue = 2.5f * m;
        }
        for (i32 m = 0; m < MarketDefinition::kMonths; ++m)
            g_market.Series(MarketDefinition::kIndexHistoryBlock, 0, m) = 9000.0f + m;
    }

    static void SetMonths(i32 n) {
        g_game.monthsElapsed = n;
        const GameDate d = MonthIndexToDate(n);
        g_game.month = d.month;
        g_game.year = d.year;
    }

    static std::string Text(const TextLabel& l) {
        return l.text ? std::string(l.text, l.length) : "";
    }
    static int Wide(const TextLabel& l) { return TextWidthOf(l); }
    static std::string Amount(double value, u32 width, u32 style) {
        TextLabel l;
        SetLabelAmount(l, value, width, style);
        return Text(l);
    }
    static std::string DateText(i32 monthIndex) {
        TextLabel l;
        const GameDate d = MonthIndexToDate(monthIndex);
        l.SetDate(1, d.month, d.year);
        return Text(l);
    }

    harness::GameHarness h;
};

struct BuildCase {
    i32 months;
    i32 points;
    i32 firstMonth;      // the month of the first point
    i32 firstDateMonth;  // the month index the first date names
    i32 lastDateMonth;   // and the last date
};

TEST_F(ChartsTest, ABuildReadsTheLastMonthsAndDatesThem) {
    const BuildCase cases[] = {
        {1, 1, 0, 1, 1},      {13, 13, 0, 1, 13},   {20, 13, 7, 8, 20},
        {59, 13, 46, 47, 59}, {60, 13, 46, 47, 59},  // 59 was never recorded: as at 59
    };
    for (i32 own : {1, 8}) {
        ASSERT_TRUE(g_ownSlot.Set(own));
        FillHistory(own);
        g_companies[own].listed = 1;
        for (const BuildCase& c : cases) {
            SCOPED_TRACE("own slot " + std::to_string(own) + ", months " +
                         std::to_string(c.months));
            SetMonths(c.months);
            FinaScreen& s = g_finaScreen;
            s.BuildCharts();
            EXPECT_EQ(s.chartMonths, c.months);
            ASSERT_EQ(s.pointCount, c.points);
            EXPECT_EQ(s.sharePointCount, c.points);
            for (i32 i = 0; i < c.points; ++i) {
                const i32 m = c.firstMonth + i;
                EXPECT_EQ(s.values[FinaScreen::kRevenue][i], 1000.0f + m);
                EXPECT_EQ(s.values[FinaScreen::kResult][i], -50.0f - m);
                EXPECT_EQ(s.values[FinaScreen::kCash][i], 3.0e9f + 1024000.0f * m);
                EXPECT_EQ(s.values[FinaScreen::kUnits][i], 10.0f + m);
                EXPECT_EQ(s.values[FinaScreen::kIndex][i], 9000.0f + m);
                EXPECT_EQ(s.values[FinaScreen::kShare][i], 2.5f * m);
                EXPECT_EQ(s.pointX[FinaScreen::kCash][i], 445 + 20 * i);
            }
            for (const TextLabel* first : {&s.chartA[4], &s.chartB[3], &s.chartC[3], &s.chartD[3]})
                EXPECT_EQ(Text(*first), DateText(c.firstDateMonth));
            // One point has one date: a last date would print over the first.
            const TextLabel* lasts[] = {&s.chartA[5], &s.chartB[4], &s.chartC[4], &s.chartD[4]};
            const TextLabel* firsts[] = {&s.chartA[4], &s.chartB[3], &s.chartC[3], &s.chartD[3]};
            for (int chart = 0; chart < 4; ++chart) {
                const TextLabel& last = *lasts[chart];
                EXPECT_EQ(last.shown, c.points > 1 ? kShown : kHidden);
                if (c.points < 2) continue;
                EXPECT_EQ(Text(last), DateText(c.lastDateMonth));
                // Clear of its chart's first date, and chart A's and chart D's short of the first
                // dates of the charts on their right.
                EXPECT_GT(last.left, firsts[chart]->left + Wide(*firsts[chart]));
                EXPECT_LE(last.left + Wide(last), Display::kWidth);
                const TextLabel* right = chart == 0   ? &s.chartB[3]
                                         : chart == 3 ? &s.chartC[3]
                                                      : nullptr;
                if (right) {
                    EXPECT_LT(last.left + Wide(last), right->left);
                }
            }
            for (i32 i = 0; i < FinaScreen::kChartLabelCount; ++i) {
                const TextLabel* l = s.ChartLabel(i);
                if (std::find(std::begin(lasts), std::end(lasts), l) != std::end(lasts)) continue;
                EXPECT_EQ(l->shown, kShown) << i;
            }
            for (const TextLabel* l : {&s.shareTop, &s.shareBottom, &s.shareLast})
                EXPECT_EQ(l->shown, kShown);
        }
        // With no month elapsed every label is hidden and the points stay.
        SetMonths(0);
        g_finaScreen.BuildCharts();
        EXPECT_EQ(g_finaScreen.pointCount, 13);
        for (i32 i = 0; i < FinaScreen::kChartLabelCount; ++i)
            EXPECT_EQ(g_finaScreen.ChartLabel(i)->shown, kHidden) << i;
        g_companies[own].listed = 0;
    }
}

TEST_F(ChartsTest, LabelsShowTheLastValuesAndTheRanges) {
    ASSERT_TRUE(g_ownSlot.Set(3));
    FillHistory(3);
    SetMonths(20);
    FinaScreen& s = g_finaScreen;
    s.BuildCharts();
    // Cash 3,007,168,000 .. 3,019,456,000: a spread of 12,288,000, margins of 1,228,800.
    EXPECT_EQ(s.ranges[FinaScreen::kRangeB].top, 3020684800LL);
    EXPECT_EQ(s.ranges[FinaScreen::kRangeB].bottom, 3005939200LL);
    EXPECT_EQ(Text(s.chartB[1]), Amount(3020684800.0, 16, 0));
    EXPECT_EQ(Text(s.chartB[2]), Amount(3005939200.0, 16, 0));
    // Units 17.75 .. 29.75 are charted truncated, 17 .. 29: the range 15 .. 30, whole numbers
    // right-aligned in 16 characters.
    EXPECT_EQ(Text(s.chartC[0]), "29");
    EXPECT_EQ(Text(s.chartC[1]), "              30");
    EXPECT_EQ(Text(s.chartC[2]), "              15");
    // Chart A spans revenue and result: -69 .. 1019.
    EXPECT_EQ(s.ranges[FinaScreen::kRangeA].bottom, -177);
    EXPECT_EQ(s.ranges[FinaScreen::kRangeA].top, 1127);
    // The last revenue stands beside its point, inside the chart's rows.
    EXPECT_EQ(s.chartA[0].left, 85 + 20 * 12 + 3);
    EXPECT_EQ(s.chartA[0].top, std::max(58, s.pointY[FinaScreen::kRevenue][12] - 5));
    // Not listed: no share points, and the share labels never join the screen.
    EXPECT_EQ(s.sharePointCount, 0);
}

TEST_F(ChartsTest, ASeriesWithAValueThatIsNotFiniteIsNeitherDrawnNorLabelled) {
    ASSERT_TRUE(g_ownSlot.Set(2));
    FillHistory(2);
    g_companyHistory[CompanyHistoryIndex(10, 2)].cash = std::numeric_limits<f32>::infinity();
    g_companyHistory[CompanyHistoryIndex(11, 2)].monthResult = std::nanf("");
    SetMonths(14);
    FinaScreen& s = g_finaScreen;
    s.BuildCharts();
    EXPECT_FALSE(s.seriesDrawn[FinaScreen::kCash]);
    EXPECT_FALSE(s.seriesDrawn[FinaScreen::kResult]);
    EXPECT_TRUE(s.seriesDrawn[FinaScreen::kRevenue]);
    // Chart B has no range left; chart A keeps the revenue's.
    EXPECT_EQ(s.chartB[0].shown, kHidden);
    EXPECT_EQ(s.chartB[1].shown, kHidden);
    EXPECT_EQ(s.chartB[2].shown, kHidden);
    EXPECT_EQ(s.chartA[1].shown, kHidden);
    EXPECT_EQ(s.chartA[2].shown, kShown);
    EXPECT_EQ(s.ranges[FinaScreen::kRangeA].top, 1014);  // 1001..1013 alone
    EXPECT_EQ(s.chartB[3].shown, kShown);                // the dates stay
}

TEST_F(ChartsTest, ShareLabelsJoinTheScreenOnceAndOnEveryVisitWithSharePoints) {
    ASSERT_TRUE(g_ownSlot.Set(1));
    FillHistory(1);
    SetMonths(5);
    g_app.SwitchScreen(&g_finaScreen, true);
    h.RunFrames(2);
    const u16 unlisted = g_finaScreen.widgetCount;
    // Listed in this month: the share line waits for the next build.
    g_companies[1].listed = 1;
    h.RunFrames(2);
    EXPECT_EQ(g_finaScreen.sharePointCount, 0);
    // Sixty monthly builds while listed, the last ones past the end of the calendar.
    for (i32 n = 6; n < 66; ++n) {
        SetMonths(n);
        h.RunFrames(1, 0);
    }
    EXPECT_EQ(g_finaScreen.sharePointCount, 13);
    EXPECT_EQ(g_finaScreen.widgetCount, unlisted + 3);
    // A later visit in the same month has them from its Enter.
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
    g_app.SwitchScreen(&g_finaScreen, true);
    h.RunFrames(1);
    EXPECT_EQ(g_finaScreen.widgetCount, unlisted + 3);
    g_companies[1].listed = 0;
}

// The pixels a label draws, edges included: it is drawn alone over a colour no font uses.
struct Ink {
    int left = 800, top = 600, right = -1, bottom = -1;
    bool Meets(const Ink& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

Ink InkOf(TextLabel& l) {
    constexpr u16 kNothing = 0xF81F;
    Surface& back = g_display.backBuffer;
    Screen alone;
    alone.target = &back;
    const SpriteFrame* line = l.font->Frame(0);
    const int x0 = std::max(0, l.left - 4), y0 = std::max(0, l.top - 4);
    const int x1 = std::min(799, l.left + TextWidthOf(l) + 4);
    const int y1 = std::min(599, l.top + (line ? line->height : 16) + 4);
    ColourFillRect(back, Rect{x0, y0, x1 + 1, y1 + 1}, kNothing);
    l.Draw(&alone);
    Ink ink;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (back.Row(y)[x] != kNothing) {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// The charts' labels keep clear of the titles that name the lines and of one another, and stay
// inside the screen, for figures that stand still, that are all zero, and that rise.
TEST_F(ChartsTest, LabelsStayClearOfTheTitlesAndOfEachOther) {
    ASSERT_TRUE(g_ownSlot.Set(1));
    g_companies[1].listed = 1;
    g_app.SwitchScreen(&g_finaScreen, true);
    h.RunFrames(1);
    FinaScreen& s = g_finaScreen;
    enum Figures { kFlat, kEmpty, kRising };
    for (const Figures figures : {kFlat, kEmpty, kRising}) {
        FillHistory(1);
        if (figures != kRising)
            for (i32 m = 0; m < 30; ++m) {
                Company& c = g_companyHistory[CompanyHistoryIndex(m, 1)];
                const bool flat = figures == kFlat;
                c.monthRevenue = flat ? 250000.0f : 0.0f;
                c.monthResult = flat ? -30000.0f : 0.0f;
                c.cash = flat ? 5.0e6f : 0.0f;
                c.unitsSold = flat ? 4000.0f : 0.0f;
                c.shareValue = flat ? 12.5f : 0.0f;
                g_market.Series(MarketDefinition::kIndexHistoryBlock, 0, m) = flat ? 9000.0f : 0.0f;
            }
        for (const i32 months : {1, 2, 7, 13, 20}) {
            SCOPED_TRACE(std::to_string(figures) + " figures, " + std::to_string(months) +
                         " months");
            SetMonths(months);
            s.BuildCharts();
            std::vector<TextLabel*> labels;
            for (TextLabel& t : s.titleLabels) labels.push_back(&t);
            for (i32 i = 0; i < FinaScreen::kChartLabelCount; ++i)
                labels.push_back(s.ChartLabel(i));
            for (TextLabel* l : {&s.shareTop, &s.shareBottom, &s.shareLast}) labels.push_back(l);
            std::vector<std::pair<Ink, std::string>> shown;
            for (TextLabel* l : labels)
                if (l->shown && l->font && l->length) shown.push_back({InkOf(*l), Text(*l)});
            for (size_t i = 0; i < shown.size(); ++i) {
                const Ink& a = shown[i].first;
                EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right < 800 && a.bottom < 600)
                    << shown[i].second;
                for (size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(a.Meets(shown[j].first))
                        << shown[i].second << " over " << shown[j].second;
            }
        }
    }
    g_companies[1].listed = 0;
}

TEST_F(ChartsTest, DrawJoinsThePointsAsTheLinePrimitiveDoes) {
    ASSERT_TRUE(g_ownSlot.Set(4));
    FillHistory(4);
    // Zigzags so that the lines cross at many angles.
    for (i32 m = 0; m < 20; ++m) {
        Company& c = g_companyHistory[CompanyHistoryIndex(m, 4)];
        c.monthRevenue = (m % 3) * 400.0f + m * 10.0f;
        c.monthResult = ((m + 1) % 4) * 250.0f - 300.0f;
    }
    SetMonths(20);
    g_app.SwitchScreen(&g_finaScreen, true);
    h.MoveMouse(360, 280);  // between the charts
    h.RunFrames(3);
    const FinaScreen& s = g_finaScreen;
    ASSERT_EQ(s.pointCount, 13);

    Surface expected;
    ASSERT_TRUE(expected.Create(Display::kWidth, Display::kHeight));
    expected.ReadFormat();
    BlitWhole(g_display.backBuf, expected);
    expected.Lock();
    for (FinaScreen::Series series : {FinaScreen::kRevenue, FinaScreen::kResult}) {
        const u16(&ramp)[256] = series == FinaScreen::kResult ? s.redRamp : s.greenRamp;
        for (i32 i = 0; i + 1 < s.pointCount; ++i)
            DrawGradientLine(expected, s.pointX[series][i], s.pointY[series][i],
                             s.pointX[series][i + 1], s.pointY[series][i + 1], ramp);
    }
    // Chart A's inside holds nothing but its two lines.
    int differing = 0, lit = 0;
    for (int y = 54; y <= 241; ++y)
        for (int x = 85; x <= 325; ++x) {
            const u16 got = screenfix::Pixel(x, y);
            if (got != expected.Row(y)[x]) ++differing;
            if (got != g_display.backBuf.Row(y)[x]) ++lit;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, 200);
}

TEST_F(ChartsTest, TheHostsLaunchSetUpEmptiesTheChartsAndTheFirstFrameBuildsAgain) {
    ASSERT_TRUE(g_ownSlot.Set(1));
    FillHistory(1);
    SetMonths(20);
    g_finaScreen.BuildCharts();
    ASSERT_EQ(g_finaScreen.pointCount, 13);
    g_companies[1].listed = 1;
    g_finaScreen.BuildCharts();
    ASSERT_EQ(g_finaScreen.sharePointCount, 13);

    NetHostSetup();
    EXPECT_EQ(g_finaScreen.pointCount, 0);
    EXPECT_EQ(g_finaScreen.sharePointCount, 0);
    EXPECT_EQ(g_finaScreen.chartMonths, 20);
    // The new game's first frame: no month elapsed, so the labels hide and no line is drawn.
    g_app.SwitchScreen(&g_finaScreen, true);
    h.MoveMouse(360, 280);
    h.RunFrames(2);
    EXPECT_EQ(g_finaScreen.chartMonths, 0);
    for (i32 i = 0; i < FinaScreen::kChartLabelCount; ++i)
        EXPECT_EQ(g_finaScreen.ChartLabel(i)->shown, kHidden);
    int lit = 0;
    for (int y = 54; y <= 241; ++y)
        for (int x = 85; x <= 325; ++x)
            lit += screenfix::Pixel(x, y) != g_display.backBuf.Row(y)[x];
    EXPECT_EQ(lit, 0);
}

}  // namespace
