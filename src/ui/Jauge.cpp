/*
 * Draws a gauge in layers and keeps its label and arrows in step with it. Draw turns the value
 * into visible fill columns, DrawFill reports how many columns are missing on the right, and that
 * count places the marker. The label and arrows are separate entries in the screen's widget list,
 * so attaching, showing and hiding have to be passed on to them.
 */
#include "ui/Jauge.h"

#include <algorithm>
#include <cstdio>

#include "shell/Screen.h"
#include "ui/Blitters.h"
#include "ui/ClipRegion.h"
#include "ui/JaugeBank.h"

namespace {

// The fill: opaque, only its first `visible` columns, clipped by g_clipRect. Returns the cut
// on its right (its hidden columns included), which places the marker at the end of what
// shows; a fill wholly outside the region leaves the marker at the value.
i32 DrawFill(Surface& surface, const SpriteFrame& f, i32 x, i32 y, i32 visible) {
    const i32 hidden = std::max<i32>(0, f.width - visible);
    if (!surface.Bits()) return hidden;
    // Clip writes its cut amounts into the region it is called on, so a local copy is used and
    // g_clipRect stays as the screen set it.
    ClipRegion region = ClipToSurface(g_clipRect, surface);
    const int result = region.Clip(x, y, x + visible, y + f.height);
    if (result == kClipOutside) return hidden;
    RunCut cut = CutsOf(region);
    cut.right = static_cast<u16>(cut.right + hidden);
    if (visible <= 0) return cut.right;
    if (cut.left + cut.right >= f.width || cut.top + cut.bottom >= f.height) return cut.right;
    u16* dest = surface.Row(std::max(y, region.top)) + std::max(x, region.left);
    BlitRunsClipped(f, dest, surface.BitsPitch(), g_jaugeImage, cut);
    return cut.right;
}

}  // namespace

void JaugeWidget::Draw(Screen* screen) {
    if (!shown || !screen || !screen->target || !g_jaugeBank.loaded) return;
    Surface* target = screen->target;
    const u32 b = static_cast<u32>(style) * 4;
    // The background of each style is placed by the hot spot of frame 0, not by its own.
    const SpriteFrame* first = g_jaugeBank.Frame(0);
    const SpriteFrame* back = g_jaugeBank.Frame(b);
    const SpriteFrame* fill = g_jaugeBank.Frame(b + 1);
    const SpriteFrame* marker = g_jaugeBank.Frame(b + 2);
    const SpriteFrame* end = g_jaugeBank.Frame(b + 3);
    // All pieces are looked up before the first is drawn, so a missing frame gives no gauge rather
    // than half of one.
    if (!first || !back || !fill || !marker || !end) return;
    const i32 x = screen->originX + left, y = screen->originY + top;
    SpriteBank::DrawFrame(&g_jaugeBank, b, target, x - first->hotX, y - first->hotY);

    // A value outside 0..100 shows an empty or a full bar.
    const i32 visible = std::clamp<i32>(value, 0, std::min<i32>(kFillWidth, fill->width));
    const i32 x1 = x + back->width - fill->hotX - back->hotX;
    const i32 rightCut = DrawFill(*target, *fill, x1, y - fill->hotY, visible);
    // With a fill 100 columns wide and a value of 30, 70 columns are hidden and the marker's hot
    // spot lands at x1 + 30. If the clip region takes 10 more columns off the right, the cut is 80
    // and the marker moves back to x1 + 20.
    SpriteBank::DrawFrame(&g_jaugeBank, b + 2, target, x1 + kFillWidth - marker->hotX - rightCut,
                          y - marker->hotY);
    if (end->mode == kSpriteOpaque || end->mode == kSpriteKeyed)
        SpriteBank::DrawFrame(&g_jaugeBank, b + 3, target, x + back->width - end->hotX - 2,
                              y + back->height - end->hotY - back->hotY);
}

void JaugeWidget::Attach(Screen* screen) {
    owner = screen;
    if (screen) screen->AddWidget(&label);
    label.SetFont(kLabelFont);
    label.wrap = 0;
    // A nonzero value keeps the origin that SetValue gave the label.
    if (value == 0)
        label.SetOrigin(static_cast<u16>(left + 13), static_cast<u16>(top - kLabelRise));
}

void JaugeWidget::SetShown(u8 v) {
    shown = v;
    label.SetShown(v);
}

void JaugeWidget::SetValue(i32 v, u32 noPercent) {
    value = v;
    char text[16];
    const int n = std::snprintf(text, sizeof text, noPercent ? "%i" : "%i%%", static_cast<int>(v));
    if (n > 0) label.SetText(text, static_cast<u32>(n));
    const i32 shift = v >= 0 && v <= 100 ? v : 0;
    // With left at 200, a value of 40 puts the label at 253. The origin is worked out from left
    // and top now, so a gauge moved later needs another SetValue.
    label.SetOrigin(static_cast<u16>(left + shift + 13), static_cast<u16>(top - kLabelRise));
}

void JaugeStepper::Attach(Screen* screen) {
    JaugeWidget::Attach(screen);
    rightArrow.autoRepeat = 1;
    leftArrow.autoRepeat = 1;
    rightArrow.SetPosition(static_cast<u16>(left + 145), static_cast<u16>(top + 4));
    leftArrow.SetPosition(static_cast<u16>(left + 120), static_cast<u16>(top + 4));
    if (!screen) return;
    screen->AddWidget(&rightArrow);
    screen->AddWidget(&leftArrow);
}

void JaugeStepper::SetShown(u8 v) {
    JaugeWidget::SetShown(v);
    rightArrow.SetShown(v);
    leftArrow.SetShown(v);
}

void JaugeStepper::SetCommand(u16 id) {
    rightArrow.SetCommand(id, 0, 0, 0);
    // Set after SetCommand, so the mark that tells the two arrows apart stands whatever that call
    // does to the event.
    rightArrow.event.extra = 1;
    leftArrow.SetCommand(id, 0, 0, 0);
    leftArrow.event.extra = 2;
}

void JaugeStepper::EnableButtons() {
    rightArrow.state = kStateNormal;
    leftArrow.state = kStateNormal;
}

void JaugeStepper::DisableButtons() {
    // Assigned, not or-ed in: Screen::HandleMouse compares the state with kStateDisabled for
    // equality, and a leftover highlight bit would make that test fail.
    rightArrow.state = kStateDisabled;
    leftArrow.state = kStateDisabled;
}
