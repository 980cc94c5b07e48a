// The game's view of the machine: one window, its events, the clock, the presenter and the input
// state. Two implementations: SDL2 for the real game, and a null one for tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/NetLinks.h"

namespace plat {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

enum class EventType : u8 {
    Activate,          // the window became the active one
    Deactivate,        // the window lost the focus
    Minimise,          // the window was minimised or hidden
    Restore,           // the window came back from minimised
    Expose,            // the window needs its picture again
    Moved,             // the window moved on the desktop
    Char,              // a typed character, as a Windows-1252 byte in `value`
    ToggleFullscreen,  // Alt+Enter
    Timer,             // a window timer fired; its id is in `value`
    Quit,              // window closed, SIGTERM or SIGINT
};

struct Event {
    EventType type;
    u32 value;
};

// Game key codes follow the DirectInput scan-code numbering, which the input layer indexes.
constexpr int kKeyCount = 256;

struct KeyEvent {
    u8 code;  // game key code
    bool down;
};

struct MouseState {
    int dx = 0, dy = 0;  // motion since the last read, in logical pixels
    int x = 0, y = 0;    // absolute position in logical pixels
    bool left = false, right = false, middle = false;
};

// What starting the display layer gave.
enum class VideoStart : u8 {
    Started,
    Failed,     // the layer cannot start (the error is on stderr)
    NoDisplay,  // no display was found to open a window on, and none was asked for (said)
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual VideoStart StartVideo() = 0;
    virtual bool OpenWindow(const char* title, int width, int height, bool fullscreen) = 0;
    virtual void CloseWindow() = 0;
    virtual bool SetFullscreen(bool fullscreen) = 0;
    virtual bool IsFullscreen() const = 0;
    // The size the presented picture is scaled from (800x600, or the video screen's smaller one);
    // false when the display cannot show that size.
    virtual bool SetLogicalSize(int width, int height) = 0;
    // Shows an RGB565 picture; pitch in bytes.
    virtual void Present(const u16* pixels, int width, int height, int pitch) = 0;

    // Events: PollEvent never blocks; WaitEvent sleeps until an event or a timer is due.
    virtual bool PollEvent(Event& out) = 0;
    virtual void WaitEvent(u32 timeoutMs) = 0;

    // Millisecond clock; compare and subtract as unsigned 32-bit values.
    virtual u32 Ticks() = 0;

    // Window timers, fired as Timer events by the pump on the main thread.
    void SetTimer(u32 id, u32 periodMs);
    void KillTimer(u32 id);

    // Input state, read once a frame by the input devices.
    virtual void ReadKeyboard(u8 (&keys)[kKeyCount]) = 0;
    virtual MouseState ReadMouse() = 0;
    // Key presses and releases since the last read (repeats are not events), oldest first, at
    // most `max`; the rest stay queued.
    virtual int ReadKeyEvents(KeyEvent* out, int max) = 0;
    virtual void FlushKeyEvents() = 0;
    virtual void SetCursorVisible(bool visible) = 0;

    virtual void ShowMessageBox(const char* title, const char* text) = 0;

    // The links network sessions run on: ENet, or the in-process network of the tests.
    virtual NetLinksFactory Network() const = 0;

protected:
    // Key events waiting to be read; the oldest are lost when it is full.
    struct KeyQueue {
        static constexpr int kCapacity = 64;
        KeyEvent events[kCapacity] = {};
        int head = 0, count = 0;
        void Push(KeyEvent e);
        int Take(KeyEvent* out, int max);
    };

    // Moves due timers into Timer events; returns true and fills `out` when one fired.
    bool TakeDueTimer(Event& out);
    // Milliseconds until the next timer is due, capped by `limit`.
    u32 UntilNextTimer(u32 limit);

private:
    struct TimerSlot {
        u32 id = 0;
        u32 period = 0;
        u32 due = 0;
        bool used = false;
    };
    static constexpr int kMaxTimers = 8;
    TimerSlot timers_[kMaxTimers];
};

// The platform the game runs on; set once by main (or by a test) before anything uses it.
Platform& Current();
void SetCurrent(Platform* platform);

// Quit requests from signals reach the pump through this flag.
void InstallSignalHandlers();
bool QuitRequested();
void ClearQuitRequest();

// Thread priorities have no meaning here; kept so callers read as the game describes them.
enum class ThreadPriority { Lowest, Normal, TimeCritical };
inline void SetThreadPriority(ThreadPriority) {}

}  // namespace plat
