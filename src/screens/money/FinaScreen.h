// The finance screen: the own company's last thirteen months in four line charts (revenue and
// result, cash, units sold, market index and share value) and three forms in the side panel
// that raise money: a bank loan, a sale to investors and the stock market. The money operations
// are the finance market's; the screen collects the amounts, previews them and calls them.
// The charts are rebuilt on the first frame drawn in a month other than that of the last build.
#pragma once

#include <cstdint>

#include "shell/Screen.h"
#include "shell/Types.h"
#include "shell/UiEventIds.h"
#include "ui/Button.h"
#include "ui/Jauge.h"
#include "ui/SpriteWidget.h"
#include "ui/TextInputField.h"
#include "ui/TextLabel.h"

// A chart's vertical range: its ends in whole units and the pixels a unit takes. The ends are
// 64-bit, so cash in the billions charts as well as small figures.
struct FinaRange {
    std::int64_t top = 0;
    std::int64_t bottom = 0;
    double scale = 0.0;
};

// The range a series from lo to hi is drawn in: a margin of 2 units for a spread up to 4, else a
// tenth of the spread, each end truncated toward zero; an end that truncation left short of its
// figure goes one unit further, so every point lies inside the chart.
FinaRange MakeFinaRange(f32 lo, f32 hi);
// The pixel row of a value in a chart whose bottom row is `bottomRow`.
i32 FinaPointY(const FinaRange& range, i32 bottomRow, f32 value);

// The texts of every form: adviser lines and notes, captions, the refusal of a loan.
struct FinaFormTexts {
    TextLabel title;
    TextLabel lines[3];
    TextLabel note;
};

class FinaScreen final : public Screen {
public:
    static constexpr i32 kPoints = 13;
    static constexpr i32 kChartHeight = 187;
    static constexpr i32 kTitleCount = 6;
    static constexpr i32 kTitleSize = 256;
    static constexpr i32 kRefusalSize = 52;
    static constexpr i32 kChartLabelCount = 21;
    static constexpr i32 kShareLabelCount = 3;
    // The month step stops once 2006 is reached, so the last month ever recorded is 58: a
    // build at 60 months shows the charts as at 59.
    static constexpr i32 kLastChartedMonths = 59;

    enum Series { kRevenue, kResult, kCash, kUnits, kIndex, kShare, kSeriesCount };
    enum Range { kRangeA, kRangeB, kRangeC, kRangeIndex, kRangeShare, kRangeCount };
    enum Form { kLoanForm, kInvestorsForm, kStockForm, kFormCount };

    // Commands.
    static constexpr u16 kBack = kBackButtonCommand;
    static constexpr u16 kLoanTab = 301;
    static constexpr u16 kHelp = kHelpButtonCommand;
    static constexpr u16 kLoanAmount = 1000;
    static constexpr u16 kLoanConfirm = 1001;
    static constexpr u16 kInvestorsConfirm = 1100;
    static constexpr u16 kInvestorsStep = 1101;
    static constexpr u16 kStockConfirm = 1200;
    static constexpr u16 kStockStep = 1201;
    static constexpr u16 kCancel = 2003;

    constexpr FinaScreen() = default;

    void HandleEvent(const UiEvent* event) override;
    // Reads the 36 lines of "financetitles.src", then builds the two colour ramps.
    void LoadTexts() override;
    void Enter() override;
    void Leave() override;
    void Draw() override;

    // The points and labels of the four charts from the history of the months elapsed.
    void BuildCharts();
    // A new game's launch: no points, so the first frame drawn rebuilds from nothing.
    void ResetChartCounts();

    // The chart labels in their order: chart A's last revenue, last result, top, bottom, first
    // date and last date, then B's, C's and D's last value, top, bottom and dates.
    TextLabel* ChartLabel(i32 index);

    // Chart state, kept between visits.
    i32 chartMonths = 0;  // months elapsed at the last build
    i32 pointCount = 0;
    i32 sharePointCount = 0;  // only points a build filled from share values
    f32 values[kSeriesCount][kPoints] = {};
    i32 pointX[kSeriesCount][kPoints] = {};
    i32 pointY[kSeriesCount][kPoints] = {};
    bool seriesDrawn[kSeriesCount] = {};  // false for a series holding a value that is not finite
    FinaRange ranges[kRangeCount] = {};
    u16 greenRamp[256] = {};
    u16 redRamp[256] = {};

    char titles[kTitleCount][kTitleSize] = {};
    char refusal[kRefusalSize] = {};

    u8 redrawCountdown = 0;
    u16 cursorX = 0, cursorY = 0, previousX = 0, previousY = 0;

    Button back;
    Button help;
    TextLabel titleLabels[kTitleCount];
    // Per chart: A (last revenue, last result, top, bottom, first date, last date); B, C, D
    // (last value, top, bottom, first date, last date).
    TextLabel chartA[6];
    TextLabel chartB[5];
    TextLabel chartC[5];
    TextLabel chartD[5];
    TextLabel shareTop, shareBottom, shareLast;

    // Shared by the three forms.
    Button confirm;
    Button cancel;
    SpriteWidget portrait;
    FinaFormTexts formTexts[kFormCount];

    // Loan form.
    TextLabel amountCaption, limitCaption, rateCaption, debtCaption, instalmentsCaption;
    NumericInputField amountField{16};
    SpriteWidget fieldPicture;
    TextLabel creditLimit, rate, debt, instalments, message;
    // Investors form; the line after its captions is read but shown by no form.
    TextLabel investorsPercentCaption, offerCaption, investorsHoldingCaption,
        investorsAmountCaption, spareLine;
    JaugeStepper investorsStepper;
    JaugeWidget investorsHolding;
    TextLabel offer, investorsAmount;
    // Stock-market form.
    TextLabel stockCaption, stockPercentCaption, stockHoldingCaption, proceedsCaption;
    JaugeStepper stockStepper;
    JaugeWidget stockHolding;
    TextLabel proceeds;

    // The last loan amount a test accepted, and its quote; only that loan can be confirmed.
    bool loanAccepted = false;
    std::int64_t acceptedAmount = 0;
    f32 acceptedRate = 0.0f;

private:
    void LoadBackground();
    void SetUpFormWidgets();
    void AddShareLabels();
    void HideChartLabels();

    void OpenForm(Form form);
    void CloseForm();
    void TestLoanAmount();
    void TakeTheLoan();
    void SellToInvestors();
    void StepInvestors(const UiEvent& event);
    void SellOnStockMarket();
    void StepStock(const UiEvent& event);

    bool backgroundReported_ = false;
};

extern FinaScreen g_finaScreen;

// The digits of a field as a whole number, saturating far above any amount the screen accepts;
// 0 for no digits.
std::int64_t DigitsValue(const char* digits);
