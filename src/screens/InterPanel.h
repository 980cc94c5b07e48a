// The side panel of the six management screens. Closed it is a strip along the bottom: a tab at
// the bottom right with up to five buttons, the month, the year, the cash and the expense
// estimate in thousands and a dial of the day, and at the bottom left a bar with the latest
// mail's subject, which opens that mail in the reader. A screen that needs a form puts its
// widgets into the open list and slides the panel up over x 384..800; while it is fully open
// the open list has the mouse instead of the screen.
//
// A screen uses it in this order. In Enter: SetState, SetButton for each of its buttons,
// SetButtonCount, AttachTo(screen), SetOwnerScreen(screen), ClearLists, BuildLists, and the
// marker rows if it shows them. Every event goes to HandleEvent first; the screen drops it when
// that returns true. In Draw, after its own background and before its own widgets:
// DrawBackground, Draw, DrawWidgets(target). To open a form: ClearLists, AddWidget for each form
// widget, BuildLists, SlideIn; to close it, SlideOut.
#pragma once

#include "shell/Rect.h"
#include "shell/Screen.h"
#include "shell/Types.h"
#include "ui/Blitters.h"
#include "ui/Button.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteWidget.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

class InterPanel {
public:
    static constexpr int kButtonCount = 6;
    static constexpr int kMaxShownButtons = 5;
    static constexpr int kMarkerCount = 3;
    static constexpr u16 kMailCommand = 8003;
    static constexpr i32 kMailVoice = 42;

    enum State : u16 {
        kOpen = 1,
        kSlidingIn = 2,
        kClosed = 3,
        kSlidingOut = 4,
        kFixed = 7,  // the product design screen's own layout
    };

    // Offsets of the slide, in pixels: the open panel's height and where each slide ends.
    static constexpr u16 kPanelRows = 502;
    static constexpr u16 kOpenOffset = 470;
    static constexpr u16 kClosedOffset = 32;
    // The date's and the dial's places along a row: the month, the year a blank after it (where
    // the month has no name yet, at kYearLeft), and the dial, at the right of the readout of the
    // figures on the panel, or on the left of the product design screen's box, whose right
    // holds the figures' units as the panel's readout does.
    static constexpr u16 kMonthLeft = 650, kYearLeft = 680, kYearGap = 5;
    static constexpr u16 kDialLeft = 752, kFixedDialLeft = 594;

    // The frames of the "inter000" set.
    enum ArtFrame : u32 {
        kFrameBarOverlay = 0,
        kFrameTopEdge = 1,
        kFrameSideEdge = 2,
        kFrameMarker = 3,
        kFrameLastMarker = 4,
        kFrameFirstDial = 5,  // to 11
    };

    // The start-up values: widgets built, the mail line " ", closed, offset 0, the open list's
    // mouse off, buttons at x 416 + 44 i, enabled, the panel picture not read.
    void Construct();
    // Once, from the loading screen: fonts and places of the labels, the day dial's art.
    void Init();
    // A new game: the start-up values again; the picture is read again at the next draw.
    void Reset();

    // 1 also switches the open list's mouse on; 2, 3 and 4 switch it off.
    void SetState(u16 value);
    // Button n's first art frame and command; its size is that of the button bank's frame 0.
    void SetButton(int n, u16 frame, u16 command);
    // n up to 5: every button hidden, then 0..n-1 shown and normal. A larger n does nothing.
    void SetButtonCount(int n);
    // Adds every shown button and the mail zone to the screen's list.
    void AttachTo(Screen* screen);
    // Hides the six buttons and takes them out of the screen's list.
    void RemoveButtonsFrom(Screen* screen);
    // The screen that uses the panel now; the reader returns to it.
    void SetOwnerScreen(Screen* screen) { owner = screen; }
    // Empties both lists; the mail line is filled again at the next draw.
    void ClearLists();
    void AddWidget(Widget* widget) { openList.AddWidget(widget); }
    // Into the open list, the closed list and the owner screen, each only where it is not yet.
    void AddWidgetToAll(Widget* widget);
    // The shown buttons into both lists, then the labels, the dial and the mail line; widgets
    // added before come first in the open list.
    void BuildLists();
    // Starts opening (nothing while opening or open) or closing (nothing while closing or
    // closed); the wait cursor shows until the slide ends.
    void SlideIn();
    void SlideOut();

    // Only the mail zone's events, while enabled: a press opens the latest mail in the reader
    // and is consumed (also when there is no such mail); a right click plays its voice and is
    // not consumed.
    bool HandleEvent(const UiEvent* event);
    // The panel picture's part for the state and the mail bar, into the back buffer; with
    // `partsDrawn` the caller has put them there already (CopyPictureParts).
    void DrawBackground(bool partsDrawn = false);
    // The picture's parts DrawBackground copies for the state, into the target; the picture is
    // read first when it is not yet. False when there is none.
    bool CopyPictureParts(Surface& target);
    // Whether the parts' places stay from frame to frame (open or closed) with a whole picture.
    bool PartsStay() const;
    // Goes up whenever the picture is read again.
    u32 pictureReads = 0;
    // The rectangle, reaching the screen's right and bottom edges, that DrawBackground covers
    // wholly with the picture's panel part this frame; false while it slides or has no whole
    // picture. A screen need not draw under it first.
    bool CoveredArea(Rect& out) const;
    // The whole background copied to the target, but for that rectangle when there is one
    // (which it returns, else an empty one).
    Rect CopyBackgroundAround(Surface& background, Surface& target) const;
    // The texts, the edges and the slide's progress, the bar overlay and the markers.
    void Draw();
    // The mail line brought up to date, then the list of the state.
    void DrawWidgets(Surface* target);
    // The buttons, labels and dial to a row.
    void PlaceAtY(i32 y);

    u16 state = kClosed;
    u16 openFlag = 0;
    u16 slideStart = 0;  // low 16 bits of the frame time when the slide began
    u16 slideOffset = 0;
    Button buttons[kButtonCount];
    TextLabel monthLabel;
    TextLabel yearLabel;
    TextLabel cashLabel;
    TextLabel expenseLabel;
    TextLabel mailLine;
    HotZone mailZone;
    Screen openList;
    Screen closedList;
    Screen* owner = nullptr;
    i32 markerRows[kMarkerCount] = {};  // 0: not drawn
    u32 shownMailId = 0;
    SpriteWidget dayDial;
    u32 enabled = 1;
    // Where the year stands: just past the month's name, so no month runs into it.
    u16 yearLeft = kYearLeft;

    // The "inter000" set of the interface art; bound by Init.
    SpriteBank* art = nullptr;

private:
    void SetStartValues();
    // The panel picture, read when it is not yet; a bad one is reported once.
    void LoadPicture();
    void DrawEdge(u32 frame, i32 x, i32 y, i32 clipLeft, i32 clipTop, i32 clipRight,
                  i32 clipBottom);
    void DrawArt(u32 frame, i32 x, i32 y, RunStyle style);

    bool pictureReported_ = false;
};

extern InterPanel g_interPanel;

// A money figure as the panel shows it: "%8i" of the value in thousands, truncated toward zero
// and held inside the i32 range (a value beyond it shows the nearer end; NaN shows 0).
int FormatThousands(f32 value, char* out, int outSize);
