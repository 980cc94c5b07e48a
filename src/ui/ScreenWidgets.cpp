// The widget list of a screen and the mouse dispatch that notifies its widgets.
#include <cstdio>

#include "shell/InputDevices.h"
#include "shell/Screen.h"
#include "ui/Widget.h"

namespace {

void ReportFull() {
    std::fprintf(stderr, "larkmoor: a screen holds at most %d widgets; one more was refused\n",
                 Screen::kMaxWidgets);
}

}  // namespace

bool Screen::AddWidget(Widget* widget) {
    if (!widget) return false;
    if (widgetCount >= kMaxWidgets) {
        ReportFull();
        return false;
    }
    widgets[widgetCount++] = widget;
    widget->Attach(this);
    return true;
}

bool Screen::InsertWidget(Widget* widget) {
    if (!widget) return false;
    if (widgetCount >= kMaxWidgets) {
        ReportFull();
        return false;
    }
    for (u16 i = widgetCount; i > 0; --i) widgets[i] = widgets[i - 1];
    widgets[0] = widget;
    ++widgetCount;
    widget->Attach(this);
    return true;
}

void Screen::RemoveWidget(Widget* widget) {
    for (u16 i = widgetCount; i > 0; --i) {
        if (widgets[i - 1] != widget) continue;
        if (widget) widget->Detach();
        for (u16 j = i; j < widgetCount; ++j) widgets[j - 1] = widgets[j];
        widgets[--widgetCount] = nullptr;
        return;
    }
}

void Screen::RemoveAllWidgets() {
    for (u16 i = 0; i < widgetCount; ++i) widgets[i]->Detach();
    for (u16 i = 0; i < widgetCount; ++i) widgets[i] = nullptr;
    widgetCount = 0;
}

void Screen::DrawWidgets() {
    for (u16 i = 0; i < widgetCount; ++i) widgets[i]->Draw(this);
}

void Screen::HandleMouse() {
    if (!mouseEnabled) return;
    const InputDevices& in = g_input;
    // The focused field reads the typed characters only when a key went down this poll.
    if (in.keysDown && focus) focus->OnKeys();

    const i32 x = in.mouseX + originX;
    const i32 y = in.mouseY + originY;
    bool hit = false;
    // A notification may change the list, so its length is read at every step.
    for (u16 i = 0; i < widgetCount; ++i) {
        Widget* w = widgets[i];
        // A hidden widget (another page's, a form's not shown) is not there for the mouse.
        if (w->shown == kHidden || !w->HitTest(x, y)) continue;
        hit = true;
        if (hovered && hovered != w) hovered->OnMouseLeave();
        if (w->state == kStateDisabled) {
            hovered = w;
            continue;
        }
        if (in.leftPressed) {
            w->OnMousePress();
        } else if (in.leftReleased) {
            w->OnMouseRelease();
            if (focus && focus != w) {
                focus->OnFocusLost();
                focus = w;
            }
        } else if (in.leftHeld) {
            w->OnMouseHeld();
        } else if (in.rightHeld) {
            w->PostClick();
        } else if (hovered == w) {
            w->OnMouseOver();
        } else {
            w->OnMouseEnter();
        }
        w->state |= kStateHighlight;
        hovered = w;
    }
    if (!hit && hovered) {
        hovered->OnMouseLeave();
        hovered = nullptr;
    }
}
