/*
 * Turns a button's state into the frame drawn and mouse calls into posted events. A press only
 * marks the button down; the post comes on release, or during the hold for an auto-repeat button.
 * Repeat timing is shared by all buttons, and a release clears it so that the next hold begins
 * afresh. The toggle button replaces this with a flip on each press.
 */
#include "ui/Button.h"

#include "shell/Application.h"
#include "shell/Screen.h"
#include "ui/ButtonBank.h"

// With firstFrame 8, disabled draws 8, normal 9, highlighted 10, and down or inert 11.
u32 Button::FrameToDraw() const {
    if (shown == kShownInert) return firstFrame + 3u;
    if (state == kStateDisabled) return firstFrame;
    u32 frame = firstFrame + 1u;
    if (state == kStateHighlight) frame += 1;
    if (state & kStateDown) frame += 2;
    return frame;
}

void Button::Draw(Screen* screen) {
    if (!shown || !screen) return;
    SpriteBank::DrawFrame(&g_buttonBank, FrameToDraw(), screen->target, screen->originX + left,
                          screen->originY + top);
}

void Button::SetPosition(u16 x, u16 y) {
    const SpriteFrame* frame = g_buttonBank.Frame(firstFrame);
    const u16 w = frame ? frame->width : 0, h = frame ? frame->height : 0;
    left = x;
    top = y;
    right = static_cast<u16>(x + w);
    bottom = static_cast<u16>(y + h);
}

void Button::ResetRepeat() {
    repeating_ = false;
    repeatStamp_ = 0;
    repeatDelay_ = kFirstRepeatDelay;
}

void Button::OnMousePress() {
    if (Active()) state = kStateDown;
}

void Button::OnMouseRelease() {
    if (!Active()) return;
    state = kStateNormal;
    event.kind = kEventReleased;
    // An auto-repeat button has posted while held; its release adds nothing.
    if (!autoRepeat) Post();
    ResetRepeat();
    // Clears the repeat mark after any post, so the next hold starts with data 0.
    event.data = 0;
}

void Button::OnMouseHeld() {
    if (!Active()) return;
    state = kStateDown;
    if (!autoRepeat) return;
    // A first post at 1000 is followed by another once the clock passes 1400, then by one whenever
    // more than 80 ms have gone by.
    const u32 now = g_app.now;
    // The first post comes at once, whatever the clock reads.
    if (repeating_ && now - repeatStamp_ <= repeatDelay_) return;
    if (repeating_) {
        repeatDelay_ = kRepeatDelay;
        event.data = kRepeatData;
    }
    Post();
    repeating_ = true;
    repeatStamp_ = now;
}

void Button::OnMouseOver() {
    if (Active()) state = kStateHighlight;
}

void Button::OnMouseLeave() {
    if (Active() && state != kStateDisabled) state = kStateNormal;
}

void ToggleButton::OnMousePress() {
    // A state with neither of the two bits set is left alone and posts nothing.
    if (state & kStateNormal) {
        state = kStateDown;
        event.kind = kEventHeld;
        event.data = 1;
        Post();
    } else if (state & kStateDown) {
        state = kStateNormal;
        event.kind = kEventHeld;
        event.data = 0;
        Post();
    }
}
