// Fixtures of the widget tests: the input state of one poll set by hand, the events widgets
// posted, and a widget that logs every notification it gets.
#pragma once

#include <string>
#include <vector>

#include "shell/EventQueue.h"
#include "shell/InputDevices.h"
#include "shell/Screen.h"
#include "ui/Button.h"
#include "ui/Widget.h"

namespace fixture {

// What one poll of the input devices found.
struct Poll {
    i32 x = 0, y = 0;
    u8 pressed = 0, released = 0, held = 0, right = 0, keys = 0;
};

inline void SetPoll(const Poll& p) {
    g_input.mouseX = p.x;
    g_input.mouseY = p.y;
    g_input.leftPressed = p.pressed;
    g_input.leftReleased = p.released;
    g_input.leftHeld = p.held;
    g_input.rightHeld = p.right;
    g_input.keysDown = p.keys;
}

// Receives what the queue delivers.
class EventLog : public Screen {
public:
    void HandleEvent(const UiEvent* e) override { events.push_back(*e); }
    std::vector<UiEvent> events;
};

// The events posted since the last call, in order (ids above 100 only, as delivered).
inline std::vector<UiEvent> TakePosted() {
    EventLog log;
    Screen* before = g_eventQueue.handler;
    g_eventQueue.Swap();
    g_eventQueue.handler = &log;
    g_eventQueue.Dispatch();
    g_eventQueue.handler = before;
    return log.events;
}

inline std::vector<u32> Kinds(const std::vector<UiEvent>& events) {
    std::vector<u32> kinds;
    for (const UiEvent& e : events) kinds.push_back(e.kind);
    return kinds;
}

// Clean input, queue and button repeat for each test.
inline void ResetWidgetWorld() {
    g_input.Construct();
    g_eventQueue.Reset();
    Button::ResetRepeat();
}

class LoggingWidget : public Widget {
public:
    LoggingWidget(std::string name, std::vector<std::string>* log, u16 l, u16 t, u16 r, u16 b)
        : name_(std::move(name)), log_(log) {
        left = l, top = t, right = r, bottom = b;
        shown = kShown;
    }
    void Draw(Screen*) override { Log("draw"); }
    void Detach() override { Log("detach"); }
    void Attach(Screen* s) override {
        Widget::Attach(s);
        Log("attach");
    }
    void OnMouseOver() override { Log("over"), Widget::OnMouseOver(); }
    void OnMouseEnter() override { Log("enter"), Widget::OnMouseEnter(); }
    void OnMouseLeave() override { Log("leave"), Widget::OnMouseLeave(); }
    void OnFocusLost() override { Log("focusLost"); }
    void OnMouseHeld() override { Log("held"); }
    void OnMousePress() override { Log("press"); }
    void OnMouseRelease() override { Log("release"); }
    void OnKeys() override { Log("keys"); }

private:
    void Log(const char* what) {
        if (log_) log_->push_back(name_ + "." + what);
    }
    std::string name_;
    std::vector<std::string>* log_;
};

}  // namespace fixture
