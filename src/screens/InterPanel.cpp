/*
 * Slides, draws and feeds the side panel from one state and one pixel offset. SlideIn and SlideOut
 * start a slide and note its time; Draw lays out edges, buttons and labels with the present
 * offset, then moves it on and ends the slide. CopyPictureParts, CoveredArea and DrawWidgets read
 * the same state to choose the picture's part, the area it hides and the widget list. Both lists
 * hold the same button and label objects, so placing one serves both. The mail store is read under
 * g_netLock.
 */
#include "screens/InterPanel.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "media/SoundChannels.h"
#include "office/OfficeArt.h"
#include "screens/LabelText.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "sim/mail/Mail.h"
#include "ui/Blitters.h"
#include "ui/ButtonBank.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"
#include "ui/TextFormats.h"
#include "ui/NameText.h"

constinit InterPanel g_interPanel;

namespace {

constexpr const char* kPicture = "z_inter.tga";
constexpr i32 kInfoFont = 8;  // "T_Info00"
constexpr i32 kPdaFont = 5;   // "T_pda00"
// The picture holds the panel in its first 502 rows, 416 wide, and the mail bar in the 32 rows
// below, 380 wide. Its full use therefore needs at least 416 x 534 pixels.
constexpr i32 kPanelLeft = 384;
constexpr i32 kPanelWidth = 416;
constexpr i32 kBarWidth = 380;
constexpr i32 kBarRows = 32;
constexpr ClipRegion kWholeScreen{0, 0, 799, 599};

// The size of the button bank's frame 0, which every panel button shares.
void ButtonSize(i32& w, i32& h) {
    // Without a frame 0 the buttons get no size, rather than a read through a null pointer.
    const SpriteFrame* f = g_buttonBank.Frame(0);
    w = f ? f->width : 0;
    h = f ? f->height : 0;
}

bool Lists(const Screen& screen, const Widget* widget) {
    for (u16 i = 0; i < screen.widgetCount; ++i)
        if (screen.widgets[i] == widget) return true;
    return false;
}

// A null screen is passed over, so AddWidgetToAll also works while the panel has no owner.
void AddOnce(Screen* screen, Widget* widget) {
    if (screen && !Lists(*screen, widget)) screen->AddWidget(widget);
}

}  // namespace

int FormatThousands(f32 value, char* out, int outSize) {
    const double thousands = static_cast<double>(value) * 0.001;
    long long whole = 0;
    // The limits are tested before the cast, which is undefined for a value outside the target's
    // range. NaN fails both comparisons and keeps the 0. For example 1234567 becomes 1234.567 and
    // prints as 1234 behind four blanks, and -999 prints as 0.
    if (thousands >= 2147483647.0) whole = 2147483647LL;
    else if (thousands <= -2147483648.0) whole = -2147483648LL;
    else if (!std::isnan(thousands)) whole = static_cast<long long>(thousands);
    return std::snprintf(out, static_cast<size_t>(outSize), "%8lld", whole);
}

// Shared by Construct and Reset. Clearing the picture's loaded flag is what makes LoadPicture read
// it again. The widget lists, the owner and the art binding are left as they are.
void InterPanel::SetStartValues() {
    SetLabelText(mailLine, " ");
    markerRows[0] = 0;
    g_panelImage.loaded = 0;
    slideOffset = 0;
    state = kClosed;
    openFlag = 0;
    openList.mouseEnabled = 0;
    for (int i = 0; i < kButtonCount; ++i) buttons[i].left = static_cast<u16>(416 + 44 * i);
    enabled = 1;
}

void InterPanel::Construct() {
    mailZone.left = 57;
    mailZone.top = 567;
    mailZone.right = 320;
    mailZone.bottom = 588;
    mailZone.SetCommand(kMailCommand, 0, 0, 0);
    SetStartValues();
}

void InterPanel::Reset() { SetStartValues(); }

// The label and dial places set here are provisional: Draw moves them through PlaceAtY to the row
// of the current state.
void InterPanel::Init() {
    monthLabel.SetFont(kInfoFont);
    monthLabel.SetOrigin(670, 2);
    monthLabel.wrap = 0;
    const i32 m = g_game.month;
    if (m >= 0 && m < kMonthCount) {
        // Zeroed first because only three bytes are copied over it; the zero after them ends the
        // string.
        char name[kMonthNameSize] = {};
        std::memcpy(name, g_monthNames[m], 3);
        SetLabelText(monthLabel, name);
    }
    yearLabel.SetFont(kInfoFont);
    yearLabel.SetOrigin(722, 102);
    yearLabel.wrap = 0;

    cashLabel.SetFont(kPdaFont);
    cashLabel.SetOrigin(682, 18);
    cashLabel.wrap = 0;
    expenseLabel.SetFont(kPdaFont);
    expenseLabel.SetOrigin(682, 32);
    expenseLabel.shown = kShown;

    art = &ArtBank(kArtInter000);
    dayDial.anim.bank = art;
    dayDial.anim.mode = kAnimStopped;
    // The dial does not run as an animation: it is stopped without a sequence, and DrawBackground
    // picks its frame from the day.
    dayDial.anim.sequence = nullptr;
    dayDial.anim.frame = kFrameFirstDial;
    dayDial.drawX = 682;
    dayDial.drawY = 18;
    dayDial.shown = kShown;
    dayDial.loaded = art ? 1 : 0;
}

// Changes the state at once, without a slide. kFixed leaves the open list's mouse flag as it was,
// and openFlag, the offset and the application's mouse screen are not touched for any value.
void InterPanel::SetState(u16 value) {
    state = value;
    if (value == kOpen) openList.mouseEnabled = 1;
    else if (value == kSlidingIn || value == kClosed || value == kSlidingOut)
        openList.mouseEnabled = 0;
}

void InterPanel::SetButton(int n, u16 frame, u16 command) {
    if (n < 0 || n >= kButtonCount) return;
    Button& b = buttons[n];
    b.firstFrame = frame;
    b.SetCommand(command, 0, 0, 0);
    i32 w, h;
    ButtonSize(w, h);
    // Measured from the button's present corner. PlaceAtY sets the corner and the size again when
    // Draw lays out the panel.
    b.right = static_cast<u16>(b.left + w);
    b.bottom = static_cast<u16>(b.top + h);
}

void InterPanel::SetButtonCount(int n) {
    if (n > kMaxShownButtons) return;
    // All six are hidden first so that a screen with fewer buttons does not inherit those of the
    // one before. A count of zero or less stops there.
    for (Button& b : buttons) b.shown = kHidden;
    for (int i = 0; i < n; ++i) {
        buttons[i].shown = kShown;
        buttons[i].state = kStateNormal;
    }
}

void InterPanel::AttachTo(Screen* screen) {
    if (!screen) return;
    // Only shown buttons are added, which is why SetButtonCount has to run before this.
    for (Button& b : buttons)
        if (b.shown) screen->AddWidget(&b);
    // PlaceAtY moves the buttons with the panel but not this zone, which stays over the mail bar
    // in every state.
    mailZone.left = 57;
    mailZone.top = 567;
    mailZone.right = 320;
    mailZone.bottom = 588;
    mailZone.SetCommand(kMailCommand, 0, 0, 0);
    screen->AddWidget(&mailZone);
}

void InterPanel::RemoveButtonsFrom(Screen* screen) {
    for (Button& b : buttons) {
        b.shown = kHidden;
        if (screen) screen->RemoveWidget(&b);
    }
}

void InterPanel::ClearLists() {
    openList.RemoveAllWidgets();
    closedList.RemoveAllWidgets();
    // BuildLists blanks the mail line. Forgetting the shown id makes DrawWidgets see a change and
    // write the subject again; with the old id kept the line would stay blank until another mail
    // came.
    shownMailId = 0;
}

void InterPanel::AddWidgetToAll(Widget* widget) {
    AddOnce(&openList, widget);
    AddOnce(&closedList, widget);
    AddOnce(owner, widget);
}

// Appends without the check that AddWidgetToAll makes, so the lists should be emptied by
// ClearLists first.
void InterPanel::BuildLists() {
    for (Button& b : buttons) {
        if (!b.shown) continue;
        openList.AddWidget(&b);
        closedList.AddWidget(&b);
    }
    for (Widget* w : {static_cast<Widget*>(&monthLabel), static_cast<Widget*>(&yearLabel),
                      static_cast<Widget*>(&cashLabel), static_cast<Widget*>(&expenseLabel),
                      static_cast<Widget*>(&dayDial), static_cast<Widget*>(&mailLine)})
        openList.AddWidget(w);
    for (Widget* w : {static_cast<Widget*>(&monthLabel), static_cast<Widget*>(&yearLabel),
                      static_cast<Widget*>(&cashLabel), static_cast<Widget*>(&expenseLabel),
                      static_cast<Widget*>(&mailLine), static_cast<Widget*>(&dayDial)})
        closedList.AddWidget(w);
    SetLabelText(mailLine, " ");
    // The rectangle is 315 - 63 = 252 pixels wide, the width to which SetLabelTextWithin later
    // cuts a long subject.
    PlaceLabel(mailLine, kInfoFont, 63, 570, 315, 590);
}

// Called during a closing slide, it starts again from the 32-row strip and not from the height
// reached. The mouse stays off the form until the slide ends.
void InterPanel::SlideIn() {
    if (state == kOpen || state == kSlidingIn) return;
    state = kSlidingIn;
    slideStart = static_cast<u16>(g_app.now);
    slideOffset = 0;
    openList.mouseEnabled = 0;
    g_mouseCursor.shape = MouseCursor::kShapeWait;
}

void InterPanel::SlideOut() {
    if (state == kClosed || state == kSlidingOut) return;
    state = kSlidingOut;
    slideStart = static_cast<u16>(g_app.now);
    // Starts at 502, not at the 470 where opening ended, because the closing slide shows exactly
    // as many rows as its offset. The first frame thus still has the whole panel, at 600 - 502 =
    // 98.
    slideOffset = kPanelRows;
    openList.mouseEnabled = 0;
    g_mouseCursor.shape = MouseCursor::kShapeWait;
}

bool InterPanel::HandleEvent(const UiEvent* event) {
    if (!enabled || !event || event->id != kMailCommand) return false;
    if (event->kind == kEventRightButton) {
        PlayNewsVoice(kMailVoice);
        // Reported as not consumed, so the screen still handles the right click itself.
        return false;
    }
    if (event->kind != kEventPressed) return false;
    // The day step and the receive thread write the store under the lock, held until the
    // reader has copied the record.
    std::lock_guard<std::recursive_mutex> hold(g_netLock);
    if (MailRecord* mail = g_mailStore.FindById(g_currentMailId)) ShowReader(mail, owner);
    return true;
}

void InterPanel::LoadPicture() {
    // Tried every frame until it reads, but a missing or bad picture is reported once.
    if (!g_panelImage.loaded && ReadPicture(g_panelImage, kPicture, pictureReported_)) {
        g_panelImage.loaded = 1;
        ++pictureReads;
    }
}

void InterPanel::DrawBackground(bool partsDrawn) {
    i32 day = g_game.dayOfMonth;
    // Held to the month so that the frame stays in the dial's range: day 0 gives frame 5, while a
    // day equal to kDaysPerMonth would give 5 + 7 = 12, one past the last dial frame.
    day = day < 0 ? 0 : (day >= kDaysPerMonth ? kDaysPerMonth - 1 : day);
    dayDial.anim.frame = static_cast<u8>(kFrameFirstDial + 7 * day / kDaysPerMonth);

    g_clipRect = kWholeScreen;
    // Needed when the caller has drawn the parts itself: CopyPictureParts, which also reads the
    // picture, is then not called from here.
    LoadPicture();
    if (!partsDrawn) CopyPictureParts(g_display.backBuffer);
}

bool InterPanel::CopyPictureParts(Surface& target) {
    LoadPicture();
    if (!g_panelImage.loaded || !g_panelImage.surface) return false;

    Display& d = g_display;
    Surface& pda = *g_panelImage.surface;
    const i32 o = slideOffset;
    i32 rows = -1, toY = 0;
    // Rows are taken from the picture's top, and toY + rows is 600 in each case, so the panel
    // rises from the bottom edge. Opening at offset 100 shows 132 rows at 468; at 470 it shows 502
    // rows at 98, the same as kOpen. Closing ends likewise at 32 rows at 568. kFixed keeps -1 and
    // gets no panel part.
    switch (state) {
    case kSlidingIn: rows = o + kBarRows, toY = 568 - o; break;
    case kOpen: rows = kPanelRows, toY = 98; break;
    case kSlidingOut: rows = o, toY = 600 - o; break;
    case kClosed: rows = kBarRows, toY = 568; break;
    default: break;
    }
    if (rows >= 0) {
        d.blitRect = Rect{0, 0, kPanelWidth, rows};
        d.blitX = kPanelLeft;
        d.blitY = toY;
        d.BlitFast(pda, target);
    }
    // The mail bar comes from the rows under the panel and goes to the bottom left in every state,
    // kFixed included.
    d.blitRect = Rect{0, kPanelRows, kBarWidth, kPanelRows + kBarRows};
    d.blitX = 0;
    d.blitY = 568;
    d.BlitFast(pda, target);
    return true;
}

bool InterPanel::PartsStay() const {
    Rect covered;
    return (state == kOpen || state == kClosed) && CoveredArea(covered);
}

bool InterPanel::CoveredArea(Rect& out) const {
    const SurfaceImage& picture = g_panelImage;
    // A picture smaller than the parts cut from it could leave gaps, so it counts as covering
    // nothing and the background is then copied whole. The mail bar is not part of the reported
    // area.
    if (!picture.loaded || !picture.surface || picture.width < kPanelWidth ||
        picture.height < kPanelRows + kBarRows)
        return false;
    if (state == kOpen) {
        out = Rect{kPanelLeft, 98, Display::kWidth, Display::kHeight};
        return true;
    }
    if (state == kClosed) {
        out = Rect{kPanelLeft, 568, Display::kWidth, Display::kHeight};
        return true;
    }
    return false;
}

Rect InterPanel::CopyBackgroundAround(Surface& background, Surface& target) const {
    Rect panel{};
    if (!CoveredArea(panel)) {
        BlitWhole(background, target);
        return Rect{};
    }
    Display& d = g_display;
    // Two rectangles are enough because the panel reaches the right and bottom edges: the full
    // width above it and the strip to its left. With the panel open these are rows 0 to 98, and
    // columns 0 to 384 below them.
    for (const Rect& r : {Rect{0, 0, Display::kWidth, panel.top},
                          Rect{0, panel.top, panel.left, Display::kHeight}}) {
        d.blitRect = r;
        d.blitX = r.left;
        d.blitY = r.top;
        d.BlitFast(background, target);
    }
    return panel;
}

void InterPanel::DrawArt(u32 frame, i32 x, i32 y, RunStyle style) {
    // Draws nothing until Init has bound the art and its image is loaded.
    if (!art || !art->loaded || !art->image) return;
    const SpriteFrame* f = art->Frame(frame);
    if (!f) return;
    DrawRuns(g_display.backBuffer, *art->image, *f, x, y, style, false);
}

void InterPanel::DrawEdge(u32 frame, i32 x, i32 y, i32 clipLeft, i32 clipTop, i32 clipRight,
                          i32 clipBottom) {
    // The lower clips reach far below the screen: they are cut to the back buffer.
    g_clipRect =
        ClipToSurface(ClipRegion{clipLeft, clipTop, clipRight, clipBottom}, g_display.backBuffer);
    DrawArt(frame, x, y, RunStyle::Shadowed);
}

void InterPanel::Draw() {
    const Game& game = g_game;
    g_clipRect = kWholeScreen;
    char text[32];
    if (game.month >= 0 && game.month < kMonthCount) {
        char name[kMonthNameSize] = {};
        std::memcpy(name, g_monthNames[game.month], 3);
        SetLabelText(monthLabel, name);
    }
    const i32 monthWidth = monthLabel.length ? TextWidthOf(monthLabel) : 0;
    // Worked out before the switch below, since PlaceAtY uses it. A name 40 pixels wide puts the
    // year at 650 + 40 + 5 = 695.
    yearLeft = monthWidth ? static_cast<u16>(kMonthLeft + monthWidth + kYearGap) : kYearLeft;
    std::snprintf(text, sizeof text, "%i", static_cast<int>(game.year));
    SetLabelText(yearLabel, text);
    const i32 own = g_ownSlot.companyCopy;
    // Without a valid company slot both figures show as 0.
    const Company* company = IsSlot(own) ? &g_companies[own] : nullptr;
    FormatThousands(company ? company->cash : 0.0f, text, sizeof text);
    SetLabelText(cashLabel, text);
    FormatThousands(company ? company->expenseEstimate : 0.0f, text, sizeof text);
    SetLabelText(expenseLabel, text);

    // This is the offset DrawBackground copied the picture with, so edges and buttons match it. It
    // is advanced only after they are placed; moving it earlier would shift them against the
    // picture.
    const i32 o = slideOffset;
    switch (state) {
    case kSlidingIn:
        DrawEdge(kFrameTopEdge, 384, 520 - o, 384, 520 - o, 798, 600 - o);
        DrawEdge(kFrameSideEdge, 346, 525 - o, 346, 525 - o, 376, 1069 - o);
        PlaceAtY(555 - o);
        break;
    case kOpen:
        DrawEdge(kFrameTopEdge, 384, 48, 0, 0, 799, 599);
        DrawEdge(kFrameSideEdge, 346, 56, 346, 55, 798, 599);
        PlaceAtY(85);
        break;
    case kSlidingOut:
        DrawEdge(kFrameTopEdge, 384, 550 - o, 384, 550 - o, 798, 600 - o);
        DrawEdge(kFrameSideEdge, 346, 557 - o, 346, 557 - o, 376, 1101 - o);
        PlaceAtY(587 - o);
        break;
    case kClosed:
        DrawEdge(kFrameTopEdge, 384, 518, 0, 0, 799, 599);
        DrawEdge(kFrameSideEdge, 346, 525, 346, 525, 798, 1069);
        PlaceAtY(555);
        break;
    case kFixed: PlaceAtY(85); break;
    default: break;
    }
    // DrawEdge leaves its own narrow clip behind; the overlay, the markers and later drawing need
    // the whole screen.
    g_clipRect = kWholeScreen;

    // The slide moves 2 pixels a millisecond, counted on the low 16 bits of the frame time.
    const u16 elapsed = static_cast<u16>(static_cast<u16>(g_app.now) - slideStart);
    // The 16-bit subtraction stays right when the clock's low half wraps: a start of 65500 and a
    // present value of 100 give 136 ms, an offset of 272.
    if (state == kSlidingIn) {
        slideOffset = static_cast<u16>(2 * elapsed);
        // At 235 ms the offset is exactly 470 and the slide goes on; at 236 ms it is 472, is held
        // at 470 and the panel is open. The mouse goes to the open list only now.
        if (slideOffset > kOpenOffset) {
            state = kOpen;
            openFlag = 1;
            g_app.mouseScreen = &openList;
            openList.mouseEnabled = 1;
            slideOffset = kOpenOffset;
            g_mouseCursor.shape = MouseCursor::kShapeArrow;
        }
    } else if (state == kSlidingOut) {
        slideOffset = static_cast<u16>(500 - static_cast<u16>(2 * elapsed));
        // Past 250 ms the subtraction goes below zero and wraps: 251 ms gives 65534. Taking that
        // as 0 lets a late frame end the slide instead of placing the panel far away.
        if (slideOffset > 500) slideOffset = 0;
        if (slideOffset < kClosedOffset) {
            state = kClosed;
            openFlag = 0;
            g_app.mouseScreen = owner;
            openList.mouseEnabled = 0;
            slideOffset = kClosedOffset;
            g_mouseCursor.shape = MouseCursor::kShapeArrow;
        }
    }

    DrawArt(kFrameBarOverlay, 40, 555, RunStyle::Opaque);
    if (state == kFixed) return;
    for (int i = 0; i < kMarkerCount; ++i)
        if (markerRows[i] > 0)
            DrawArt(i < 2 ? kFrameMarker : kFrameLastMarker, 0, markerRows[i], RunStyle::Keyed);
}

// The row is a reference from which each widget has its own distance: with 85, the open panel's,
// buttons and dial stand at 84, month and year at 82, cash at 98 and the expense estimate at 115.
void InterPanel::PlaceAtY(i32 y) {
    i32 w, h;
    ButtonSize(w, h);
    for (Button& b : buttons) {
        b.top = static_cast<u16>(y - 1);
        // A hidden button still gets its top, but its right and bottom are left alone.
        if (!b.shown) continue;
        b.right = static_cast<u16>(b.left + w + 1);
        b.bottom = static_cast<u16>(b.top + h + 1);
    }
    monthLabel.SetOrigin(kMonthLeft, static_cast<u16>(y - 3));
    yearLabel.SetOrigin(yearLeft, static_cast<u16>(y - 3));
    cashLabel.SetOrigin(662, static_cast<u16>(y + 13));
    expenseLabel.SetOrigin(662, static_cast<u16>(y + 30));
    dayDial.drawX = state == kFixed ? kFixedDialLeft : kDialLeft;
    dayDial.drawY = static_cast<u16>(y - 1);
}

void InterPanel::DrawWidgets(Surface* target) {
    {
        // The inner block releases the lock before the widgets are drawn; the subject has been
        // copied into the label by then.
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        if (g_currentMailId != shownMailId) {
            // Noted even when no such mail is found: the line then keeps its text, and the search
            // is not repeated until the id changes or ClearLists runs.
            shownMailId = g_currentMailId;
            if (const MailRecord* mail = g_mailStore.FindById(shownMailId)) {
                char subject[MailRecord::kSubjectSize];
                UnpaddedText(mail->subject, sizeof mail->subject - 1, subject, sizeof subject);
                SetLabelTextWithin(mailLine, subject);
            }
        }
    }
    closedList.target = target;
    if (openFlag) openList.target = target;
    // During a slide the closed list is drawn, so a form's widgets appear only once the panel is
    // fully up. kFixed uses the closed list too.
    if (openFlag && state == kOpen) openList.DrawWidgets();
    else closedList.DrawWidgets();
}
