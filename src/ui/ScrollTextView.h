// A tall page of child widgets (mostly text labels) drawn into the display's panel surface,
// of which a window is copied onto the back buffer; the owner scrolls it.
#pragma once

#include "shell/Screen.h"
#include "ui/Widget.h"

class ScrollTextView : public Widget {
public:
    // The page's colour on 15-bit and on 16-bit surfaces.
    static constexpr u16 kPageColour15 = 0x04A8;
    static constexpr u16 kPageColour16 = 0x0948;

    constexpr ScrollTextView() = default;

    // Redraws the page when dirty (or the display asks for it), then copies the window. The
    // owning screen creates the panel surface first; without it nothing is drawn.
    void Draw(Screen* screen) override;

    void ScrollDown(u16 step);
    void ScrollUp(u16 step);

    // The children, in panel co-ordinates.
    Screen inner;
    u16 scrollOffset = 0;
    u16 viewLeft = 0;
    u16 viewTop = 0;
    u16 viewRight = 0;
    u16 viewBottom = 0;
    u16 dirty = 1;  // the owner sets it after changing the children
};
