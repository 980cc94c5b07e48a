/*
 * Runs the game's main loop: platform events are handled one at a time until none is waiting,
 * then, while the window is active, one frame updates, draws and presents the screen layers.
 * Construct sets the starting state, Launch brings up the display and devices, and Run follows
 * only if Launch returned true. Other parts of the game are reached through optional callbacks in
 * g_shellHooks, which must be set before the step that calls them. Leaving takes two calls:
 * ShutDown releases what was acquired, and RequestExit makes the loop return.
 */
#include "shell/Application.h"

#include <cstdio>

#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/Hooks.h"
#include "shell/Screen.h"
#include "shell/WindowTimers.h"

Application g_app;
ShellHooks g_shellHooks;

namespace {
u32 Now() { return plat::Current().Ticks(); }
}  // namespace

void Application::Construct() {
    active = 0;
    windowed = 0;
    for (Screen*& s : layers) s = nullptr;
    mouseScreen = nullptr;
    typedCount = 0;
    now = animClock = 0;
    lastPresent = Now();
    frameTime = 0;
    dayClock = 0;
    shutDown = false;
    exitRequested = false;
    exitCode = 0;
    failed = false;
}

bool Application::Launch() {
    // The display layer stands where the old DirectX check did: without it there is no game.
    switch (plat::Current().StartVideo()) {
    case plat::VideoStart::Started: break;
    // This path does not call RequestExit, so exitCode stays at the 0 set by Construct.
    case plat::VideoStart::Failed:
        plat::Current().ShowMessageBox("Wrong  DirectX Version", "Please, Install DirectX 6.1");
        return false;
    case plat::VideoStart::NoDisplay:
        // Said already; nothing could be shown, so the start failed.
        RequestExit(kExitNoDisplay);
        return false;
    }
    InitGame();
    // InitGame returns nothing; a display that could not be created shows up here through
    // exitRequested.
    return !exitRequested;
}

void Application::InitGame() {
    const ShellHooks& h = g_shellHooks;
    if (h.initCdAudio) h.initCdAudio();
    if (!g_display.CreateDirectDraw()) {
        RequestExit(0);
        return;
    }
    g_display.CreateSurfaces();
    g_display.backBuffer.ReadFormat();
    g_display.backBuf.ReadFormat();
    if (h.initInput) h.initInput();
    if (h.initCursor) h.initCursor();
    if (h.initSound) h.initSound();
    if (h.loadEffectSounds) h.loadEffectSounds();
    if (h.showFirstScreen) h.showFirstScreen();
}

int Application::Run() {
    plat::Platform& platform = plat::Current();
    for (;;) {
        plat::Event event;
        if (platform.PollEvent(event)) {
            if (HandleWindowEvent(event)) return exitCode;
            // Going round again empties the event queue before a frame starts, and before a
            // requested exit is noticed.
            continue;
        }
        if (exitRequested) return exitCode;
        if (active) {
            Update();
            Draw();
            Present();
        } else {
            // Nothing to draw: sleep until the desktop or a timer wants us.
            platform.WaitEvent(100);
        }
    }
}

void Application::Update() {
    const ShellHooks& h = g_shellHooks;
    const u32 previous = now;
    // Read before now moves on, this is the last frame's working time: started at 1000 and
    // presented at 1016, it gives 16.
    frameTime = lastPresent - now;
    now = animClock = Now();

    g_eventQueue.Dispatch();
    g_eventQueue.Swap();
    // A handler shut the game down: its surfaces and devices are gone.
    if (exitRequested) return;

    if (h.threadNotices) h.threadNotices();
    if (h.characterPoolUpdate) h.characterPoolUpdate();

    const u32 elapsed = dayClock + (now - previous);
    if (h.clockRunning && h.clockRunning()) {
        const u32 interval = h.dayInterval ? static_cast<u32>(h.dayInterval()) : 0;
        if (interval && elapsed >= interval) {
            if (h.dayTick) h.dayTick();
            const u32 after = h.dayInterval ? static_cast<u32>(h.dayInterval()) : interval;
            // The remainder carries over, and the interval is read again because dayTick may
            // change it. With 1050 elapsed and an interval of 1000, 50 is kept; if the tick raised
            // the interval to 2000, the count restarts at 0. At most one tick runs per frame.
            dayClock = elapsed >= after ? elapsed - after : 0;
        } else {
            dayClock = elapsed;
        }
    }

    for (Screen* s : layers)
        if (s) s->Update();

    if (h.inputPoll) h.inputPoll();
    if (mouseScreen && h.handleMouse) h.handleMouse(mouseScreen);
}

void Application::Draw() {
    // Checked again because a screen's Update or a hook may have ended the game after the check in
    // Update.
    if (!active || exitRequested) return;
    for (Screen* s : layers)
        if (s) s->Draw();
}

void Application::Present() {
    if (exitRequested) return;
    for (Screen* s : layers)
        if (s) s->BeforePresent();
    g_display.Present();
    // Typed characters last until the frame is presented, so every layer can read them in its
    // Update and Draw.
    typedCount = 0;
    lastPresent = Now();
    g_display.ClearRedrawRequest();
}

void Application::SetLayer(u8 slot, Screen* screen) {
    if (slot >= kLayerCount) return;
    if (layers[slot]) layers[slot]->Leave();
    // Restarting the clock here keeps the old screen's Leave out of the next frame's time.
    now = Now();
    layers[slot] = screen;
    if (screen) screen->Enter();
    mouseScreen = layers[0];
}

// Must follow a change of layers, since SetLayer leaves the links and the event handler as they
// were. An empty slot ends the chain: with slot 1 empty, layer 0 links to null even if slot 2 is
// filled.
void Application::SyncLayers() {
    for (int i = 0; i < kLayerCount; ++i)
        if (layers[i]) layers[i]->nextLayer = i + 1 < kLayerCount ? layers[i + 1] : nullptr;
    g_eventQueue.handler = layers[0];
}

void Application::SwitchScreen(Screen* next, bool dropPending) {
    // Dropped before the old screen leaves, so events queued by its Leave or by the new screen's
    // Enter come after the drop.
    if (dropPending) g_eventQueue.DropPending();
    SetLayer(0, next);
    SyncLayers();
}

void Application::PushChar(u8 code) {
    // A full queue (a very long frame) drops what comes after.
    if (typedCount >= kTypedCapacity) return;
    typedChars[typedCount++] = code;
}

void Application::OnActivate() {
    plat::SetThreadPriority(plat::ThreadPriority::TimeCritical);
    if (g_shellHooks.inputAcquire) g_shellHooks.inputAcquire();
}

void Application::OnDeactivate() {
    if (g_shellHooks.inputUnacquire) g_shellHooks.inputUnacquire();
    plat::SetThreadPriority(plat::ThreadPriority::Lowest);
}

void Application::ShutDown() {
    if (shutDown) return;
    // Set before any hook or Leave runs, so a nested call returns at once. The layer pointers stay
    // set afterwards, which is why the frame steps test exitRequested.
    shutDown = true;
    const ShellHooks& h = g_shellHooks;
    if (h.stopNetwork) h.stopNetwork();
    for (Screen* s : layers)
        if (s) s->Leave();
    if (h.gameReset) h.gameReset();
    g_display.ReleaseSurfaces();
    if (h.inputUnacquire) h.inputUnacquire();
    if (h.inputRelease) h.inputRelease();
    if (h.cdStop) h.cdStop();
}

void Application::RequestExit(int code) {
    exitRequested = true;
    // A nonzero code is kept even after a failure; only 0 becomes 1.
    exitCode = failed && code == 0 ? 1 : code;
}

bool Application::HandleWindowEvent(const plat::Event& event) {
    plat::Platform& platform = plat::Current();
    switch (event.type) {
    case plat::EventType::Quit:
        ShutDown();
        // ShutDown does nothing if it ran earlier, but this stop still happens.
        if (g_shellHooks.cdStop) g_shellHooks.cdStop();
        exitCode = failed ? 1 : 0;
        return true;
    case plat::EventType::Moved: g_display.UpdateWindowRects(); break;
    case plat::EventType::Minimise:
        active = 0;
        OnDeactivate();
        break;
    case plat::EventType::Restore:
        active = 1;
        OnActivate();
        break;
    // Presents the display directly, without a frame, so it also works while the window is
    // inactive.
    case plat::EventType::Expose: g_display.Present(); break;
    case plat::EventType::Activate:
        platform.SetCursorVisible(false);
        active = 1;
        OnActivate();
        break;
    case plat::EventType::Deactivate:
        platform.SetCursorVisible(false);
        active = 0;
        OnDeactivate();
        break;
    case plat::EventType::Char: PushChar(static_cast<u8>(event.value)); break;
    case plat::EventType::ToggleFullscreen:
        platform.SetCursorVisible(false);
        if (active) {
            windowed = !windowed;
            g_display.ReleaseSurfaces();
            g_display.CreateSurfaces();
        }
        break;
    case plat::EventType::Timer:
        RunWindowTimer(event.value);
        if (g_shellHooks.timer) g_shellHooks.timer(event.value);
        break;
    }
    return false;
}
