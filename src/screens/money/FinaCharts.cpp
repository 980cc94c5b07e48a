// The finance screen's charts: thirteen months of the own company's history as points and the
// labels of their values, ranges and dates, built once a month.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "screens/money/FinaScreen.h"
#include "screens/LabelText.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/market/Market.h"
#include "ui/MoneyText.h"

namespace {

constexpr i32 kStep = 20;  // pixels between two months
// A last value's label: its rows, and how far inside the chart's top and bottom rows it stays.
constexpr i32 kLabelRows = 15, kLabelInset = 4;

struct ChartPlace {
    i32 left, top, bottom;
};
// Charts A, B, C and the two ranges of chart D.
constexpr ChartPlace kPlaces[FinaScreen::kRangeCount] = {
    {85, 54, 241}, {445, 54, 241}, {445, 308, 495}, {85, 308, 495}, {85, 308, 495}};
// The range each series is drawn in.
constexpr FinaScreen::Range kRangeOf[FinaScreen::kSeriesCount] = {
    FinaScreen::kRangeA, FinaScreen::kRangeA,     FinaScreen::kRangeB,
    FinaScreen::kRangeC, FinaScreen::kRangeIndex, FinaScreen::kRangeShare};
// Money (0) or a plain number (2).
constexpr u32 kStyleOf[FinaScreen::kRangeCount] = {0, 0, 2, 2, 0};
// The chart each range is drawn on: D holds both the market index and the share value.
constexpr i32 kCharts = 4;
constexpr i32 kChartOf[FinaScreen::kRangeCount] = {0, 1, 2, 3, 3};
// Chart C counts units sold: whole numbers.
constexpr bool kCounts[FinaScreen::kRangeCount] = {false, false, true, false, false};

constexpr i32 kValueFont = 21;
constexpr i32 kSecondValueFont = 23;
constexpr i32 kRangeFont = 21;
constexpr i32 kShareRangeFont = 23;
constexpr i32 kDateFont = 21;

f32 NotANumber() { return std::nanf(""); }

void Show(TextLabel& label, bool shown) { label.shown = shown ? kShown : kHidden; }

// A value in the chart's style, right-aligned in `width` characters; a count without decimals.
void SetChartAmount(TextLabel& label, double value, u32 width, i32 range) {
    if (!kCounts[range]) {
        SetLabelAmount(label, value, width, kStyleOf[range]);
        return;
    }
    char digits[kF32TextSize], text[kF32TextSize];
    const int n = std::snprintf(digits, sizeof digits, "%.2f", std::trunc(value));
    if (n <= 0 || n >= static_cast<int>(sizeof digits)) return;
    // The decimal separator and the two decimals go; the padding was counted with them.
    const u32 len =
        FormatAmount(digits, static_cast<u32>(n), width + 3, kStyleOf[range], text, sizeof text);
    if (len > 3) label.SetText(text, len - 3);
}

}  // namespace

FinaRange MakeFinaRange(f32 lo, f32 hi) {
    // The spread in the figures' own precision: -3.7 .. 0.3 spreads exactly 4.
    const f32 d = hi - lo;
    const double l = lo, h = hi;
    double top = h + 2.0, bottom = l - 2.0;
    if (d > 4.0) {
        const double margin = static_cast<double>(d) * 0.1;
        top = h + margin;
        bottom = l - margin;
    }
    FinaRange r;
    r.top = TruncToI64(top);
    r.bottom = TruncToI64(bottom);
    // Truncated toward zero, a margin under one unit can fall short of its end's figure (10.3
    // with a margin of 0.5 tops out at 10): one unit more keeps that point inside the chart.
    if (static_cast<double>(r.top) < h) ++r.top;
    if (static_cast<double>(r.bottom) > l) --r.bottom;
    const std::int64_t span = r.top - r.bottom;
    r.scale = span > 0 ? FinaScreen::kChartHeight / static_cast<double>(span) : 0.0;
    return r;
}

i32 FinaPointY(const FinaRange& range, i32 bottomRow, f32 value) {
    // Inside the range the term is 0..187; held near the chart for ranges cut at their ends.
    double term =
        std::trunc((static_cast<double>(value) - static_cast<double>(range.bottom)) * range.scale);
    term = std::clamp(term, -10000.0, 10000.0);
    return bottomRow - static_cast<i32>(term);
}

TextLabel* FinaScreen::ChartLabel(i32 index) {
    if (index < 0 || index >= kChartLabelCount) return nullptr;
    if (index < 6) return &chartA[index];
    index -= 6;
    TextLabel* charts[3] = {chartB, chartC, chartD};
    return &charts[index / 5][index % 5];
}

void FinaScreen::HideChartLabels() {
    for (i32 i = 0; i < kChartLabelCount; ++i) ChartLabel(i)->shown = kHidden;
    for (TextLabel* l : {&shareTop, &shareBottom, &shareLast}) l->shown = kHidden;
}

void FinaScreen::ResetChartCounts() {
    pointCount = 0;
    sharePointCount = 0;
}

void FinaScreen::BuildCharts() {
    const i32 elapsed = g_game.GetMonthCount();
    chartMonths = elapsed;
    const i32 own = g_ownSlot.companyCopy;
    if (elapsed < 1 || !IsCompanySlot(own)) {
        HideChartLabels();
        return;
    }
    const i32 n = std::min(elapsed, kLastChartedMonths);
    const i32 k = std::min(n, kPoints);
    const bool listed = g_companies[own].listed != 0;
    pointCount = k;
    // Share points only from share values: none in the month of a first listing.
    sharePointCount = listed ? k : 0;

    const i32 first = n - k;
    for (i32 i = 0; i < k; ++i) {
        const i32 m = first + i;
        const i32 record = CompanyHistoryIndex(m, own);
        const bool inHistory = record >= 0 && record < kCompanyHistoryRecords;
        const Company* h = inHistory ? &g_companyHistory[record] : nullptr;
        values[kRevenue][i] = h ? h->monthRevenue : NotANumber();
        values[kResult][i] = h ? h->monthResult : NotANumber();
        values[kCash][i] = h ? h->cash : NotANumber();
        values[kUnits][i] = h ? std::trunc(h->unitsSold) : NotANumber();
        values[kIndex][i] = m >= 0 && m < MarketDefinition::kMonths
                                ? g_market.Series(MarketDefinition::kIndexHistoryBlock, 0, m)
                                : NotANumber();
        if (listed) values[kShare][i] = h ? h->shareValue : NotANumber();
    }

    // Extremes per series; a series with a value that is not finite is neither drawn nor labelled.
    f32 lo[kSeriesCount], hi[kSeriesCount];
    for (i32 s = 0; s < kSeriesCount; ++s) {
        const i32 count = s == kShare ? sharePointCount : k;
        seriesDrawn[s] = count > 0;
        lo[s] = hi[s] = count > 0 ? values[s][0] : 0.0f;
        for (i32 i = 0; i < count; ++i) {
            const f32 v = values[s][i];
            if (!std::isfinite(v)) seriesDrawn[s] = false;
            lo[s] = std::min(lo[s], v);
            hi[s] = std::max(hi[s], v);
        }
    }
    bool rangeDrawn[kRangeCount] = {};
    f32 rangeLo[kRangeCount] = {}, rangeHi[kRangeCount] = {};
    for (i32 s = 0; s < kSeriesCount; ++s) {
        if (!seriesDrawn[s]) continue;
        const Range r = kRangeOf[s];
        rangeLo[r] = rangeDrawn[r] ? std::min(rangeLo[r], lo[s]) : lo[s];
        rangeHi[r] = rangeDrawn[r] ? std::max(rangeHi[r], hi[s]) : hi[s];
        rangeDrawn[r] = true;
    }
    for (i32 r = 0; r < kRangeCount; ++r)
        ranges[r] = rangeDrawn[r] ? MakeFinaRange(rangeLo[r], rangeHi[r]) : FinaRange{};

    for (i32 s = 0; s < kSeriesCount; ++s) {
        if (!seriesDrawn[s]) continue;
        const ChartPlace& place = kPlaces[kRangeOf[s]];
        const i32 count = s == kShare ? sharePointCount : k;
        for (i32 i = 0; i < count; ++i) {
            pointX[s][i] = place.left + kStep * i;
            pointY[s][i] = FinaPointY(ranges[kRangeOf[s]], place.bottom, values[s][i]);
        }
    }

    // Labels: every chart label shown, then those of series and ranges not drawn hidden.
    for (i32 i = 0; i < kChartLabelCount; ++i) ChartLabel(i)->shown = kShown;
    const GameDate firstDate = MonthIndexToDate(n - k + 1);
    // The last point is dated by the current month; past the last month charted, as at it.
    const GameDate lastDate = elapsed == n ? GameDate{g_game.month, g_game.year}
                                           : MonthIndexToDate(n);

    struct LastValue {
        Series series;
        TextLabel* label;
        i32 font;
    };
    const LastValue lasts[] = {{kRevenue, &chartA[0], kValueFont},
                               {kResult, &chartA[1], kSecondValueFont},
                               {kCash, &chartB[0], kValueFont},
                               {kUnits, &chartC[0], kValueFont},
                               {kIndex, &chartD[0], kValueFont},
                               {kShare, &shareLast, kSecondValueFont}};
    // The rows a chart's first last-value label took, for its second to keep clear of.
    i32 takenTop[kCharts] = {-1, -1, -1, -1};
    for (const LastValue& v : lasts) {
        TextLabel& l = *v.label;
        const i32 count = v.series == kShare ? sharePointCount : k;
        const bool drawn = seriesDrawn[v.series] && count > 0;
        Show(l, drawn);
        if (!drawn) continue;
        const i32 x = pointX[v.series][count - 1], y = pointY[v.series][count - 1];
        // Beside the point, but inside the chart's rows: clear of the titles above it, the dates
        // below it and the range labels of the chart beside it at its top and bottom rows.
        const ChartPlace& place = kPlaces[kRangeOf[v.series]];
        const i32 firstTop = place.top + kLabelInset,
                  lastTop = place.bottom - kLabelInset - kLabelRows;
        i32 top = std::clamp(y - 5, firstTop, lastTop);
        // The chart's other line's label is not covered: this one goes below it, or above.
        i32& taken = takenTop[kChartOf[kRangeOf[v.series]]];
        if (taken >= 0 && std::abs(top - taken) < kLabelRows) {
            top = taken + kLabelRows <= lastTop ? taken + kLabelRows : taken - kLabelRows;
            top = std::max(top, firstTop);
        }
        if (taken < 0) taken = top;
        PlaceLabel(l, v.font, static_cast<u16>(x + 3), static_cast<u16>(top),
                   static_cast<u16>(x + 50), static_cast<u16>(top + kLabelRows));
        SetChartAmount(l, values[v.series][count - 1], 0, kRangeOf[v.series]);
    }

    struct RangeLabels {
        Range range;
        TextLabel* top;
        TextLabel* bottom;
        i32 font, from, to;  // rows about the range's pixel row
    };
    const RangeLabels rangeLabels[] = {{kRangeA, &chartA[2], &chartA[3], kRangeFont, -2, 3},
                                       {kRangeB, &chartB[1], &chartB[2], kRangeFont, -2, 3},
                                       {kRangeC, &chartC[1], &chartC[2], kRangeFont, -2, 3},
                                       {kRangeIndex, &chartD[1], &chartD[2], kRangeFont, -7, -1},
                                       {kRangeShare, &shareTop, &shareBottom, kShareRangeFont, 2,
                                        7}};
    for (const RangeLabels& r : rangeLabels) {
        const ChartPlace& place = kPlaces[r.range];
        const bool drawn = rangeDrawn[r.range];
        Show(*r.top, drawn);
        Show(*r.bottom, drawn);
        if (!drawn) continue;
        const u16 left = static_cast<u16>(place.left - 84),
                  right = static_cast<u16>(place.left - 10);
        PlaceLabel(*r.top, r.font, left, static_cast<u16>(place.top + r.from), right,
                   static_cast<u16>(place.top + r.to));
        PlaceLabel(*r.bottom, r.font, left, static_cast<u16>(place.bottom + r.from), right,
                   static_cast<u16>(place.bottom + r.to));
        SetChartAmount(*r.top, static_cast<double>(ranges[r.range].top), 16, r.range);
        SetChartAmount(*r.bottom, static_cast<double>(ranges[r.range].bottom), 16, r.range);
    }

    struct Dates {
        TextLabel* first;
        TextLabel* last;
        Series series;  // the chart's first series, under whose last point the last date stands
        i32 left, top, bottom;
    };
    const Dates dates[] = {{&chartA[4], &chartA[5], kRevenue, 85, 249, 256},
                           {&chartB[3], &chartB[4], kCash, 445, 249, 256},
                           {&chartC[3], &chartC[4], kUnits, 445, 503, 510},
                           {&chartD[3], &chartD[4], kIndex, 85, 510, 520}};
    for (const Dates& d : dates) {
        PlaceLabel(*d.first, kDateFont, static_cast<u16>(d.left - 55), static_cast<u16>(d.top),
                   static_cast<u16>(d.left), static_cast<u16>(d.bottom));
        d.first->SetDate(1, firstDate.month, firstDate.year);
        // One point has one date. The last date ends under the last point, so it keeps clear of
        // the next chart's first date, and starts after this chart's first.
        const bool dated = k >= 2;
        Show(*d.last, dated);
        if (!dated) continue;
        PlaceLabel(*d.last, kDateFont, 0, static_cast<u16>(d.top), 0, static_cast<u16>(d.bottom));
        d.last->SetDate(1, lastDate.month, lastDate.year);
        const i32 end = kPlaces[kRangeOf[d.series]].left + kStep * (k - 1);
        const i32 wide = TextWidthOf(*d.last);
        const i32 x = std::max(d.left - 55 + TextWidthOf(*d.first) + 6, end - wide);
        d.last->left = static_cast<u16>(x);
        d.last->right = static_cast<u16>(x + wide);
    }

    if (listed) AddShareLabels();
}
