/*
 * Keeps a tall page of children ready in the panel surface and copies a window of it to the back
 * buffer on each draw, so scrolling costs a copy and not a redraw. The scroll methods change only
 * scrollOffset, which the next Draw turns into the source rectangle.
 */
#include "ui/ScrollTextView.h"

#include "shell/Display.h"
#include "ui/ClipRegion.h"

void ScrollTextView::Draw(Screen* screen) {
    (void)screen;
    Display& d = g_display;
    if (d.redrawRequest) dirty = 1;
    if (!d.panel.Exists()) return;
    Surface& back = d.backBuffer;
    const bool locked = back.lockedOnce != 0;
    if (dirty) {
        // A back buffer found locked is unlocked around the fill and the copy and locked again
        // after each, so the caller gets it back as it was.
        if (locked) back.Unlock();
        ColourFill(d.panel, d.panel.mode == 15 ? kPageColour15 : kPageColour16);
        if (locked) back.LockOnce();
        // The children may fill the whole page, which is taller than the screen's region.
        const ClipRegion saved = g_clipRect;
        g_clipRect = ClipRegion{0, 0, d.panel.BitsWidth(), d.panel.BitsHeight()};
        inner.target = &d.panel;
        inner.DrawWidgets();
        g_clipRect = saved;
    }
    d.blitRect = Rect{0, scrollOffset, viewRight - viewLeft, viewBottom - viewTop + scrollOffset};
    d.blitX = viewLeft;
    d.blitY = viewTop;
    if (locked) back.Unlock();
    d.BlitFast(d.panel, back);
    if (locked) back.LockOnce();
    dirty = 0;
}

void ScrollTextView::ScrollDown(u16 step) {
    const i32 page = Display::kPanelHeight;
    const i32 h = static_cast<i32>(viewBottom) - viewTop;
    // Worked in i32 so the sum cannot wrap in 16 bits. The furthest offset is page - h, or 0 when
    // the window is as tall as the page.
    const i32 next = static_cast<i32>(scrollOffset) + step;
    if (next + h < page) scrollOffset = static_cast<u16>(next);
    else scrollOffset = static_cast<u16>(page - h > 0 ? page - h : 0);
}

void ScrollTextView::ScrollUp(u16 step) {
    // Signed, so an offset of 5 less a step of 8 is -3 and stops at 0 rather than wrapping.
    const i32 next = static_cast<i32>(scrollOffset) - step;
    scrollOffset = static_cast<u16>(next > 0 ? next : 0);
}
