// The platform of the tests: a clock that moves only when told, scripted events and input,
// and a presenter that keeps the last picture.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace plat {

class NullPlatform final : public Platform {
public:
    VideoStart StartVideo() override {
        return videoAvailable ? VideoStart::Started : VideoStart::Failed;
    }
    bool OpenWindow(const char*, int width, int height, bool fullscreen) override;
    void CloseWindow() override { windowOpen = false; }
    bool SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return fullscreen_; }
    bool SetLogicalSize(int width, int height) override;
    void Present(const u16* pixels, int width, int height, int pitch) override;

    bool PollEvent(Event& out) override;
    void WaitEvent(u32 timeoutMs) override;
    u32 Ticks() override { return clock; }

    void ReadKeyboard(u8 (&keys)[kKeyCount]) override;
    MouseState ReadMouse() override;
    int ReadKeyEvents(KeyEvent* out, int max) override { return keyEvents_.Take(out, max); }
    void FlushKeyEvents() override { keyEvents_ = KeyQueue{}; }
    void SetCursorVisible(bool visible) override { cursorVisible = visible; }
    void ShowMessageBox(const char* title, const char* text) override;
    NetLinksFactory Network() const override { return network; }

    // Scripting.
    void PushEvent(EventType type, u32 value = 0) { events.push_back(Event{type, value}); }
    void Advance(u32 ms) { clock += ms; }
    void MoveMouse(int x, int y);
    int MouseX() const { return mouse_.x; }
    int MouseY() const { return mouse_.y; }
    void SetButtons(bool left, bool right);
    // A key going down or up, as the keyboard reports it.
    void SetKey(int code, bool down);

    // The in-process network unless a test or tool picks another (ENet over UDP).
    NetLinksFactory network = &NewLoopLinks;
    bool videoAvailable = true;
    bool windowOpen = false;
    bool cursorVisible = true;
    u32 clock = 1000;
    std::deque<Event> events;
    int logicalWidth = 0, logicalHeight = 0;
    // Sizes SetLogicalSize refuses, as a display without such a mode would.
    std::vector<std::pair<int, int>> refusedSizes;
    int presentCount = 0;
    int frameWidth = 0, frameHeight = 0;
    std::vector<u16> lastFrame;  // the last picture presented, row by row
    std::vector<std::string> messageBoxes;

private:
    bool fullscreen_ = false;
    u8 keys_[kKeyCount] = {};
    MouseState mouse_;
    KeyQueue keyEvents_;
};

}  // namespace plat
