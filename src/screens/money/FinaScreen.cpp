/*
 * Draws the finance charts and turns clicks in the side panel into loans, sales to investors and
 * stock-market sales. LoadTexts fills the titles and captions that Enter then places, so it has to
 * run before the first visit. Draw paints lines from the points the last BuildCharts left, and
 * asks for a new build once the month count has changed. HandleEvent offers an event to the side
 * panel first, then to the help and lost-session answers, and then matches it with a form command.
 */
#include "screens/money/FinaScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "screens/ButtonPlace.h"
#include "screens/InterPanel.h"
#include "screens/LabelText.h"
#include "screens/ScreenCommands.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/InputDevices.h"
#include "shell/Primitives.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/finance/FinanceMarket.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"

constinit FinaScreen g_finaScreen;

namespace {

constexpr const char* kBackground = "z_Fina.tga";
constexpr const char* kTextFile = "financetitles.src";
// Six titles followed by thirty form lines; the table in LoadTexts is sized from this, so a line
// added to the file needs an entry there too.
constexpr i32 kTextLines = 36;
constexpr i32 kLineSize = 256;  // 255 characters and a terminator
constexpr i32 kHelpVoice = 20;

struct TitlePlace {
    u16 left, top, right, bottom;
    i32 font;
};
constexpr TitlePlace kTitlePlaces[FinaScreen::kTitleCount] = {
    {85, 14, 324, 34, 20},    {85, 34, 324, 54, 22},   {445, 34, 684, 54, 20},
    {445, 288, 684, 308, 20}, {85, 268, 324, 288, 20}, {85, 288, 324, 308, 22}};

// A picture of the forms, drawn at (x, y) on its first frame, still.
void ShowStill(SpriteWidget& sprite, const char* name, u16 x, u16 y) {
    sprite.Load(name, kDataRoot);
    sprite.drawX = x;
    sprite.drawY = y;
    sprite.anim.mode = kAnimStopped;
    sprite.anim.frame = 0;
    sprite.shown = kShown;
}

// Compares addresses over the whole widget list, so a second request for the same label in one
// visit changes nothing.
void AddOnce(Screen& screen, Widget& widget) {
    for (u16 i = 0; i < screen.widgetCount; ++i)
        if (screen.widgets[i] == &widget) return;
    screen.AddWidget(&widget);
}

}  // namespace

// Characters other than digits are skipped, not refused: "1 250" gives 1250 and "-5" gives 5. A
// null pointer gives 0.
std::int64_t DigitsValue(const char* digits) {
    // Past a hundred billion the amount is refused whatever it is, so the value stops growing.
    constexpr std::int64_t kCeiling = 100000000000LL;
    std::int64_t value = 0;
    for (const char* c = digits; c && *c; ++c) {
        if (*c < '0' || *c > '9') continue;
        value = value * 10 + (*c - '0');
        // Tested after each digit, so the value entering a multiplication is at most 100000000000
        // and the product stays far inside 64 bits however long the text is.
        if (value > kCeiling) return kCeiling + 1;
    }
    return value;
}

void FinaScreen::LoadTexts() {
    Screen::LoadTexts();
    // The line each label of the forms takes, in the file's order from line 7; 14 is the
    // refusal text.
    // clang-format off
    TextLabel* const lines[kTextLines - kTitleCount] = {
        &formTexts[kLoanForm].title, &formTexts[kLoanForm].lines[0], &formTexts[kLoanForm].lines[1],
        &formTexts[kLoanForm].lines[2], &amountCaption, &limitCaption, &rateCaption, nullptr,
        &debtCaption, &instalmentsCaption, &formTexts[kInvestorsForm].title,
        &formTexts[kInvestorsForm].lines[0], &formTexts[kInvestorsForm].lines[1],
        &formTexts[kInvestorsForm].lines[2], &investorsPercentCaption, &investorsHoldingCaption,
        &investorsAmountCaption, &offerCaption, &spareLine, &formTexts[kStockForm].title,
        &formTexts[kStockForm].lines[0], &formTexts[kStockForm].lines[1], &formTexts[kStockForm].lines[2],
        &stockCaption, &stockPercentCaption, &stockHoldingCaption, &proceedsCaption,
        &formTexts[kStockForm].note, &formTexts[kLoanForm].note, &formTexts[kInvestorsForm].note};
    // Emptied before the file is opened, so a missing or short file leaves blanks rather than
    // texts from an earlier load.
    for (char(&t)[kTitleSize] : titles) t[0] = '\0';
    refusal[0] = '\0';
    for (TextLabel* l : lines)
        if (l) l->Clear();

    std::FILE* f = OpenDataFile(kTextFile, "r", kDataRoot);
    if (f) {
        char line[kLineSize];
        for (i32 i = 0; i < kTextLines; ++i) {
            const int n = ReadLine(f, line, sizeof line);
            // A blank line also reads as zero characters, so the loop ends only if the end of the
            // file was reached too; a blank line inside the file keeps its place in the numbering.
            if (n == 0 && std::feof(f)) break;
            if (i < kTitleCount) {
                std::memcpy(titles[i], line, static_cast<size_t>(n) + 1);
            } else if (TextLabel* l = lines[i - kTitleCount]) {
                // Index 6, the seventh line, is entry 0 of the table. The one null entry is
                // reached at index 13 and falls through to the refusal below.
                SetLabelText(*l, line);
            } else {
                // The refusal buffer is shorter than a line, so the text is cut to 51 characters
                // to leave room for the terminator.
                const size_t kept = std::min<size_t>(static_cast<size_t>(n), kRefusalSize - 1);
                std::memcpy(refusal, line, kept);
                refusal[kept] = '\0';
            }
        }
        std::fclose(f);
    }
    // clang-format on

    const Surface& back = g_display.backBuffer;
    BuildGradient(back, 0, 86, 38, 0, 255, 0, greenRamp);
    BuildGradient(back, 151, 14, 17, 255, 0, 0, redRamp);
}

void FinaScreen::LoadBackground() {
    LoadScreenPicture(kBackground, backgroundReported_, PictureMiss::BlackEachFrame);
    redrawCountdown = kRedrawFrames;
}

void FinaScreen::AddShareLabels() {
    for (TextLabel* l : {&shareTop, &shareBottom, &shareLast}) AddOnce(*this, *l);
}

// Fills the screen's widget list, which Leave empties again, then prepares the form widgets and
// the side panel. The form widgets only get their places and texts here; they do not enter the
// panel's lists yet.
void FinaScreen::Enter() {
    Screen::Enter();
    InterPanel& panel = g_interPanel;
    panel.SetState(InterPanel::kClosed);
    panel.markerRows[0] = panel.markerRows[1] = 577;
    g_clipRect = ClipRegion{0, 0, Display::kWidth, Display::kHeight};
    g_mouseCursor.shape = MouseCursor::kShapeArrow;

    LoadBackground();

    PlaceBackButton(back);
    PlaceHelpButton(help);
    AddWidget(&back);
    AddWidget(&help);

    for (i32 i = 0; i < kTitleCount; ++i) {
        const TitlePlace& p = kTitlePlaces[i];
        PlaceLabel(titleLabels[i], p.font, p.left, p.top, p.right, p.bottom);
        SetLabelText(titleLabels[i], titles[i]);
        titleLabels[i].shown = kShown;
        AddWidget(&titleLabels[i]);
    }
    for (i32 i = 0; i < kChartLabelCount; ++i) AddWidget(ChartLabel(i));
    // The share line is drawn from the last build's points; its labels go with it.
    if (sharePointCount > 0) AddShareLabels();

    SetUpFormWidgets();

    const i32 own = g_ownSlot.companyCopy;
    FinanceMarket& market = g_financeMarket;
    // Computed before the label below reads it, so the limit shown is that of this visit and not
    // of the last one.
    market.ComputeCreditLimit(own, g_companyHistory, g_companies);
    market.NormaliseRatings();
    SetLabelAmount(creditLimit, market.creditLimit, 0, 0);

    investorsStepper.SetOrigin(437, 412);
    investorsStepper.SetCommand(kInvestorsStep);
    stockStepper.SetOrigin(437, 437);
    stockStepper.SetCommand(kStockStep);
    for (JaugeStepper* s : {&investorsStepper, &stockStepper}) s->SetShown(kShown);
    investorsHolding.left = 437, investorsHolding.top = 467, investorsHolding.right = 630,
    investorsHolding.bottom = 493;
    stockHolding.left = 437, stockHolding.top = 492, stockHolding.right = 630,
    stockHolding.bottom = 518;
    for (JaugeWidget* g : {&investorsHolding, &stockHolding}) g->SetShown(kShown);

    // Commands 301 to 303 follow the order of the Form values. HandleEvent subtracts kLoanTab to
    // get the form back, so the two orders must agree.
    panel.SetButton(0, 108, kLoanTab);
    panel.SetButton(1, 112, kLoanTab + 1);
    panel.SetButton(2, 116, kLoanTab + 2);
    panel.SetButtonCount(kFormCount);
    panel.AttachTo(this);
    panel.SetOwnerScreen(this);
    panel.markerRows[2] = 460;
    panel.ClearLists();
    panel.AddWidgetToAll(&back);
    panel.BuildLists();
}

// The forms share one area of the panel: the loan's amount caption and the investors' percent
// caption both start at 430, 383. Widgets of different forms would print over each other if shown
// together.
void FinaScreen::SetUpFormWidgets() {
    ShowStill(portrait, "tetes", 414, 183);

    // The confirmation's command is the form's.
    confirm.firstFrame = 308;
    confirm.SetPosition(698, 532);
    PlaceButton(cancel, 312, 736, 532, kCancel);
    ShowButtons({&confirm});

    constexpr i32 kLine = 24, kCaption = 25, kTitle = 26;
    for (FinaFormTexts& t : formTexts) {
        PlaceLabel(t.title, kTitle, 422, 152, 600, 167);
        PlaceLabel(t.lines[0], kLine, 581, 193, 781, 208);
        PlaceLabel(t.lines[1], kLine, 581, 218, 781, 233);
        PlaceLabel(t.lines[2], kLine, 581, 243, 781, 258);
        PlaceLabel(t.note, kLine, 581, 283, 771, 358, 1);
        for (TextLabel* l : {&t.title, &t.lines[0], &t.lines[1], &t.lines[2], &t.note})
            l->shown = kShown;
    }

    struct Place {
        TextLabel* label;
        i32 font;
        u16 left, top, right, bottom;
    };
    const Place places[] = {
        {&amountCaption, kCaption, 430, 383, 630, 398},
        {&limitCaption, kCaption, 600, 398, 750, 413},
        {&creditLimit, kLine, 615, 413, 785, 428},
        {&rateCaption, kCaption, 430, 423, 630, 438},
        {&rate, kLine, 445, 438, 630, 453},
        {&debtCaption, kCaption, 430, 463, 630, 478},
        {&debt, kLine, 445, 478, 630, 493},
        {&instalmentsCaption, kCaption, 430, 503, 630, 518},
        {&instalments, kLine, 445, 518, 630, 533},
        {&message, 0, 500, 543, 700, 558},
        {&investorsPercentCaption, kCaption, 430, 383, 630, 398},
        {&offerCaption, kCaption, 625, 405, 675, 420},
        {&offer, kLine, 640, 420, 765, 435},
        {&investorsHoldingCaption, kCaption, 430, 438, 630, 453},
        {&investorsAmountCaption, kCaption, 430, 493, 630, 508},
        {&investorsAmount, kLine, 445, 508, 630, 523},
        {&stockCaption, kLine, 430, 383, 630, 398},
        {&stockPercentCaption, kCaption, 430, 408, 630, 423},
        {&stockHoldingCaption, kCaption, 430, 463, 630, 478},
        {&proceedsCaption, kCaption, 430, 518, 630, 533},
        {&proceeds, kLine, 445, 533, 630, 548},
    };
    for (const Place& p : places) {
        PlaceLabel(*p.label, p.font, p.left, p.top, p.right, p.bottom);
        p.label->shown = kShown;
    }

    // The field is its box, the picture's 108 by 22 pixels under the caption.
    PlaceLabel(amountField, kLine, 444, 397, 547, 418);
    amountField.mode = kInputDigits;
    amountField.shown = kShown;
    amountField.SetCommand(kLoanAmount, 0, 0, 0);
    // This label has no line in the text file; the space overwrites whatever an earlier visit left
    // in it.
    SetLabelText(message, " ");

    // The box starts at column 440 and is 108 wide, so its last column is 547, the field's right
    // edge; the text starts four pixels in.
    ShowStill(fieldPicture, "widget05", 440, 397);
}

// Paints from back to front: background, chart lines, widgets, side panel, cursor. Another order
// would put lines over labels or the cursor under the panel.
void FinaScreen::Draw() {
    Display& d = g_display;
    Surface& screen = d.backBuffer;
    target = &screen;
    if (!g_backgroundLoaded) LoadBackground();
    // What the side panel's picture covers this frame is not copied first: it is drawn over.
    g_interPanel.CopyBackgroundAround(d.backBuf, screen);
    // Stops at zero, because the counter is an unsigned byte and would wrap to 255.
    if (redrawCountdown > 0) --redrawCountdown;
    // Saved before the end of the frame overwrites cursorX and cursorY with the new corner.
    previousX = cursorX;
    previousY = cursorY;

    screen.Lock();
    // Revenue, result, cash, market index, units sold; the share value while listed.
    constexpr Series kOrder[] = {kRevenue, kResult, kCash, kIndex, kUnits};
    for (Series s : kOrder) {
        if (!seriesDrawn[s]) continue;
        const u16(&ramp)[256] = s == kResult ? redRamp : greenRamp;
        // Thirteen points make twelve segments; with no point or a single one the loop does not
        // run.
        for (i32 i = 0; i + 1 < pointCount; ++i)
            DrawGradientLine(screen, pointX[s][i], pointY[s][i], pointX[s][i + 1], pointY[s][i + 1],
                             ramp);
    }
    const i32 own = g_ownSlot.companyCopy;
    // The slot is checked before it indexes the companies.
    if (IsCompanySlot(own) && g_companies[own].listed && seriesDrawn[kShare])
        for (i32 i = 0; i + 1 < sharePointCount; ++i)
            DrawGradientLine(screen, pointX[kShare][i], pointY[kShare][i], pointX[kShare][i + 1],
                             pointY[kShare][i + 1], redRamp);

    // Labels are painted before the month check below, so the lines and labels of one frame come
    // from the same build. The check is for a different count, not a higher one, so a count that
    // went down also brings a rebuild.
    DrawWidgets();
    // The new points show from the next frame.
    if (g_game.GetMonthCount() != chartMonths) BuildCharts();
    screen.Unlock();

    InterPanel& panel = g_interPanel;
    panel.DrawBackground();
    panel.Draw();
    panel.DrawWidgets(&screen);
    g_mouseCursor.Draw(g_input.mouseX, g_input.mouseY, target);
    // The corner is held at 0 before the cast: a mouse at 3 with a hot spot at 8 gives -5, which
    // would become 65531 in 16 bits.
    cursorX = static_cast<u16>(std::max<i32>(0, g_input.mouseX - g_mouseCursor.lastHotX));
    cursorY = static_cast<u16>(std::max<i32>(0, g_input.mouseY - g_mouseCursor.lastHotY));
}

void FinaScreen::HandleEvent(const UiEvent* event) {
    if (!event || g_interPanel.HandleEvent(event)) return;
    if (AnswerHelpOrLostSession(*event, kHelpVoice)) return;
    const bool right = event->kind == kEventRightButton;
    switch (event->id) {
    case kBack: AnswerBack(*event); return;
    case kLoanTab:
    case kLoanTab + 1:
    case kLoanTab + 2:
        // A right click on a tab plays voice 21, 22 or 23 and leaves the form closed; other events
        // open the form.
        if (right) PlayNewsVoice(21 + (event->id - kLoanTab));
        else OpenForm(static_cast<Form>(event->id - kLoanTab));
        return;
    case kLoanAmount:
        // Editing the amount again withdraws the offer until the new amount is tested.
        if (event->kind == kEventPressed) confirm.shown = kHidden;
        else if (event->kind == kEventValidated) TestLoanAmount();
        return;
    // One confirm button serves the three forms, and the command it carries when clicked decides
    // which operation runs.
    case kLoanConfirm: TakeTheLoan(); return;
    case kInvestorsConfirm: SellToInvestors(); return;
    case kInvestorsStep: StepInvestors(*event); return;
    case kStockConfirm: SellOnStockMarket(); return;
    case kStockStep: StepStock(*event); return;
    case kCancel:
        PlayEffectSound(kEffectChannel, kEffectCancel);
        CloseForm();
        return;
    default: return;
    }
}

void FinaScreen::Leave() {
    ClearOpen();
    StopSoundChannelsButTheClick();
    // Pairs with the load in SetUpFormWidgets, which runs again on the next visit.
    portrait.Unload();
    RemoveAllWidgets();
    // The panel is a global that other screens use too, so the tabs Enter attached must not stay
    // on it.
    g_interPanel.RemoveButtonsFrom(this);
}
