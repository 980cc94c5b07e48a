// The marketing screen: for one world region at a time, the companies present there as icons on
// a chart, across by their product's total marketing budget in the region, up by its price. The
// player reads any company's figures and, for the own company, changes the region's budget,
// the split of that budget between its two parts (in the side panel) and the price: the only
// fields of the product records this screen writes.
#pragma once

#include "shell/Screen.h"
#include "shell/Types.h"
#include "shell/UiEventIds.h"
#include "ui/Button.h"
#include "ui/Jauge.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

extern i32 g_marktRegion;        // the region shown, 0..4
extern i32 g_marktCompany;       // the selected company slot; -1 before the first Enter
extern i32 g_marktShownCompany;  // the selection the controls were last set for; -1: decide again
extern i32 g_marktSplit;         // the first budget's share in percent while the panel is open

// Whether the slot's company is on the chart of g_marktRegion: always the own company; another
// one while active, present there and with a budget or a price there.
bool IsCompanyShownInRegion(i32 slot);

class MarktScreen final : public Screen {
public:
    static constexpr i32 kChartLeft = 295;
    static constexpr i32 kChartWidth = 456;
    static constexpr i32 kChartBottom = 434;
    static constexpr i32 kChartHeight = 384;
    static constexpr i32 kSplitLines = 6;
    static constexpr i32 kLineSize = 256;

    // Commands.
    static constexpr u16 kBack = kBackButtonCommand;
    static constexpr u16 kSplitTab = 301;
    static constexpr u16 kHelp = kHelpButtonCommand;
    static constexpr u16 kPrevious = 120;
    static constexpr u16 kNext = 121;
    static constexpr u16 kFirstRegion = 400;
    static constexpr u16 kFirstZone = 1000;  // + slot
    static constexpr u16 kBudgetUp = 1100;
    static constexpr u16 kBudgetDown = 1101;
    static constexpr u16 kPriceUp = 1102;
    static constexpr u16 kPriceDown = 1103;
    static constexpr u16 kFirstGauge = 1500;
    static constexpr u16 kSecondGauge = 1501;
    static constexpr u16 kConfirm = 2000;
    static constexpr u16 kCancel = 2001;

    constexpr MarktScreen() = default;

    void HandleEvent(const UiEvent* event) override;
    // The six lines of "markt.src".
    void LoadTexts() override;
    void Enter() override;
    void Leave() override;
    void Draw() override;

    // The lowest and highest total budget (the two budgets summed) and price of the region over
    // the shown companies: 0 and 0 with none; a single value v spreads to v/2 .. 3v/2.
    static void GetBudgetRange(f32& lowest, f32& highest, i32 region);
    static void GetThirdValueRange(f32& lowest, f32& highest, i32 region);
    // Where a total and a price stand on the chart, each term held inside it.
    static i32 ChartX(f32 total, f32 lowest, f32 highest);
    static i32 ChartY(f32 price, f32 lowest, f32 highest);

    Button back;
    Button help;
    Button regions[5];
    Button previous, next;
    Button priceUp, priceDown, budgetUp, budgetDown;
    HotZone zones[8];  // slot s is zones[s - 1]
    TextLabel priceTitle, budgetTitle, priceCaption, budgetCaption;
    TextLabel priceAmount, budgetAmount, productName, companyName;
    TextLabel lowestTotal, highestTotal, lowestPrice, highestPrice, priceMark, totalMark;
    // The side panel's split form.
    TextLabel panelTitle, firstCaption, secondCaption, panelNote;
    JaugeStepper firstGauge, secondGauge;
    Button confirm, cancel;

    SpriteBank picto;
    SpriteImage pictoImage;

    u8 redrawCountdown = 0;

private:
    void LoadBackground();
    void DrawCompanies(Surface& screen, f32 bmin, f32 bmax, f32 pmin, f32 pmax);
    void PressRegion(i32 region);
    void SetControlsFor(i32 slot);

    bool backgroundReported_ = false;
};

extern MarktScreen g_marktScreen;
