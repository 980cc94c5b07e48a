// The one application object: the window's state, the three screen layers, the typed
// characters and the frame clocks, and the message loop that runs the frames.
#pragma once

#include "platform/Platform.h"
#include "shell/Types.h"

class Screen;

class Application {
public:
    static constexpr int kLayerCount = 3;
    static constexpr int kTypedCapacity = 256;
    // The exit code of a start with no display to open the window on.
    static constexpr int kExitNoDisplay = 1;

    // Sets the start-up state: full screen, inactive, no layers, lastPresent = now.
    void Construct();

    // Launch: the display check, the window and the game's devices; false when the program must
    // end before the loop, with exitCode: 0, or kExitNoDisplay when no display was found.
    bool Launch();
    void InitGame();
    // Runs the message loop; returns the exit code.
    int Run();

    void Update();
    void Draw();
    void Present();

    void SetLayer(u8 slot, Screen* screen);
    void SyncLayers();
    void SwitchScreen(Screen* next, bool dropPending);
    void PushChar(u8 code);

    void OnActivate();
    void OnDeactivate();
    // The network thread stopped, every layer's screen left, the game reset, the surfaces and
    // devices released. It runs once: a quit command and the window's close after it do not
    // repeat it.
    void ShutDown();

    // What the window procedure does with one platform event; true when the loop must end.
    bool HandleWindowEvent(const plat::Event& event);
    // Ends the loop after the current frame with this code (1 once a failure was shown); the
    // caller has run ShutDown, so the frame draws and presents nothing more.
    void RequestExit(int code);
    // A failure was shown to the player: from now on the program ends with code 1, however it
    // ends (the window closed, a signal), so a failure never reports success.
    void NoteFailure() { failed = true; }

    u8 active = 0;
    u8 windowed = 0;
    Screen* layers[kLayerCount] = {};
    Screen* mouseScreen = nullptr;
    u8 typedChars[kTypedCapacity] = {};
    u16 typedCount = 0;
    u32 now = 0;
    u32 animClock = 0;
    u32 lastPresent = 0;
    u32 frameTime = 0;
    u32 dayClock = 0;

    bool shutDown = false;
    bool exitRequested = false;
    int exitCode = 0;
    bool failed = false;
};

extern Application g_app;
