/*
 * Runs the platform interface on scripted state instead of a real display, clock and devices.
 * PollEvent hands out due timers first, then a pending quit request, then the scripted events in
 * order. WaitEvent never sleeps but moves the clock forward, so a loop of polling and waiting
 * reaches its timers at once. The input setters change the state that the Read methods return.
 */
#include "platform/NullPlatform.h"

#include <cstring>

namespace plat {

bool NullPlatform::OpenWindow(const char*, int width, int height, bool fullscreen) {
    windowOpen = true;
    fullscreen_ = fullscreen;
    logicalWidth = width;
    logicalHeight = height;
    // A window shown for the first time is the active one.
    PushEvent(EventType::Activate);
    return true;
}

bool NullPlatform::SetFullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
    return true;
}

bool NullPlatform::SetLogicalSize(int width, int height) {
    // A refused size leaves the previous logical size in force.
    for (const auto& refused : refusedSizes)
        if (refused.first == width && refused.second == height) return false;
    logicalWidth = width;
    logicalHeight = height;
    return true;
}

void NullPlatform::Present(const u16* pixels, int width, int height, int pitch) {
    // Counted even when there is no picture to copy; the last frame then stays as it was.
    ++presentCount;
    if (!pixels || width <= 0 || height <= 0) return;
    frameWidth = width;
    frameHeight = height;
    lastFrame.resize(static_cast<size_t>(width) * height);
    // Rows are packed: at width 800 and a pitch of 1664 bytes, 1600 bytes of each row are kept and
    // the padding is dropped.
    for (int y = 0; y < height; ++y)
        std::memcpy(&lastFrame[static_cast<size_t>(y) * width],
                    reinterpret_cast<const u8*>(pixels) + static_cast<size_t>(y) * pitch,
                    static_cast<size_t>(width) * sizeof(u16));
}

bool NullPlatform::PollEvent(Event& out) {
    // Timers cannot starve the queue: a fired one is due again at least 1 ms later, and polling
    // does not move the clock.
    if (TakeDueTimer(out)) return true;
    if (QuitRequested()) {
        ClearQuitRequest();
        out = Event{EventType::Quit, 0};
        return true;
    }
    if (events.empty()) return false;
    out = events.front();
    events.pop_front();
    return true;
}

void NullPlatform::WaitEvent(u32 timeoutMs) {
    // Nothing real to wait for: time jumps to the next timer, or by the timeout.
    if (!events.empty()) return;
    // With a timeout of 50 and a timer due in 20, the clock moves by 20 and the next PollEvent
    // returns that timer.
    clock += UntilNextTimer(timeoutMs);
}

void NullPlatform::ReadKeyboard(u8 (&keys)[kKeyCount]) { std::memcpy(keys, keys_, sizeof keys); }

MouseState NullPlatform::ReadMouse() {
    MouseState m = mouse_;
    // Motion is handed out once; position and buttons persist.
    mouse_.dx = mouse_.dy = 0;
    return m;
}

void NullPlatform::MoveMouse(int x, int y) {
    // Like the real pointer, it cannot leave the picture.
    x = x < 0 ? 0 : (x > logicalWidth ? logicalWidth : x);
    y = y < 0 ? 0 : (y > logicalHeight ? logicalHeight : y);
    // Motion is taken after clamping and before the position changes: from 790 towards 900 on a
    // width of 800, dx grows by 10.
    mouse_.dx += x - mouse_.x;
    mouse_.dy += y - mouse_.y;
    mouse_.x = x;
    mouse_.y = y;
}

void NullPlatform::SetKey(int code, bool down) {
    const u8 c = static_cast<u8>(code);
    keys_[c] = down ? 0x80 : 0;
    keyEvents_.Push(KeyEvent{c, down});
}

void NullPlatform::SetButtons(bool left, bool right) {
    mouse_.left = left;
    mouse_.right = right;
}

void NullPlatform::ShowMessageBox(const char* title, const char* text) {
    messageBoxes.push_back(std::string(title) + ": " + text);
}

}  // namespace plat
