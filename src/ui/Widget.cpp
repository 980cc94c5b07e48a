/*
 * Widgets answer mouse and keyboard calls by changing their state and posting their one stored
 * event. The base class mostly does nothing or sets single state bits, while a hot zone replaces
 * the whole state and posts an event for each mouse call. SetCommand fills the event beforehand; a
 * handler then changes only its kind, so id, param and data go out as they were set.
 */
#include "ui/Widget.h"

#include "shell/EventQueue.h"

void Widget::Draw(Screen* screen) { (void)screen; }
void Widget::Enable() { state = kStateNormal; }
void Widget::Detach() {}
void Widget::OnMouseOver() { state |= kStateHighlight; }
void Widget::OnMouseEnter() { state |= kStateEntered; }

void Widget::OnMouseLeave() {
    // A state that is exactly disabled is left alone; otherwise only the highlight bit goes.
    if (state != kStateDisabled) state &= static_cast<u8>(~kStateHighlight);
}

void Widget::OnFocusLost() {}
void Widget::OnMouseHeld() {}
void Widget::OnMousePress() {}
void Widget::OnMouseRelease() {}
void Widget::Attach(Screen* screen) { owner = screen; }
void Widget::OnKeys() {}
void Widget::SetShown(u8 value) { shown = value; }

void Widget::SetCommand(u16 id, u16 param, u32 kind, u32 data) {
    event.id = id;
    event.param = param;
    event.kind = kind;
    event.data = data;
}

void Widget::SetOrigin(u16 x, u16 y) {
    left = x;
    top = y;
}

void Widget::PostClick() {
    event.kind = kEventRightButton;
    Post();
}

void Widget::Post() const { g_eventQueue.Post(event); }

void HotZone::Place(u16 zoneLeft, u16 zoneTop, u16 zoneRight, u16 zoneBottom, u16 command,
                    u32 data) {
    left = zoneLeft;
    top = zoneTop;
    right = zoneRight;
    bottom = zoneBottom;
    // The kind can start at 0 because PostKind sets it before each post.
    SetCommand(command, 0, 0, data);
    shown = kShown;
    state = kStateNormal;
}

void HotZone::PostKind(u32 kind) {
    event.kind = kind;
    Post();
}

void HotZone::OnMousePress() {
    state = kStateDown;
    PostKind(kEventPressed);
}

void HotZone::OnMouseRelease() {
    // A hidden zone neither changes state nor posts here.
    if (!shown) return;
    state = kStateNormal;
    PostKind(kEventReleased);
}

void HotZone::OnMouseHeld() {
    if (shown) PostKind(kEventHeld);
}

void HotZone::OnMouseOver() {
    state = kStateHighlight;
    PostKind(kEventOver);
}

void HotZone::OnMouseEnter() {
    state = kStateHighlight;
    PostKind(kEventEntered);
}

void HotZone::OnMouseLeave() {
    state = kStateLeft;
    PostKind(kEventLeft);
}
