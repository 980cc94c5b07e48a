// The menu screens' frames against one copy of the whole screen: the main menu after its
// countdown (only the cursor's boxes restored) and the options, which copy their background
// every frame.
#include <benchmark/benchmark.h>

#include "media/VideoStream.h"
#include "screens/lobby/NetScreens.h"
#include "platform/Platform.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/InputDevices.h"
#include "ScreenFrames.h"
#include "wholegame/HeadlessGame.h"

namespace {

void PumpEvents() {
    plat::Event e;
    while (plat::Current().PollEvent(e)) g_app.HandleWindowEvent(e);
}

// The game launched on the null platform, past the logo and the loading.
struct Launched {
    Launched() : session(LARKMOOR_SAMPLE_DIR "/larkmoor.ini", nullptr) {
        ok = g_app.Launch();
        PumpEvents();
        g_videoStream.Stop();
        g_app.Update();
        g_app.Draw();
        ok = ok && g_app.layers[0] == &g_rezoSetupScreen;
        g_isHost = 1;
        g_input.mouseX = 400;
        g_input.mouseY = 300;
    }
    headless::Session session;
    bool ok = false;
};

void BM_MenuCopyWholeScreen(benchmark::State& state) {
    Launched game;
    benchframes::TimeCopies(state);
}
BENCHMARK(BM_MenuCopyWholeScreen)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrame(benchmark::State& state) {
    Launched game;
    if (!game.ok) return state.SkipWithError("no set-up screen");
    g_app.SwitchScreen(&g_mainMenuScreen, true);
    benchframes::DrawSteadyFrames(state, g_mainMenuScreen);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_OptionsFrame(benchmark::State& state) {
    Launched game;
    if (!game.ok) return state.SkipWithError("no set-up screen");
    g_app.SwitchScreen(&g_menuConfigScreen, true);
    benchframes::DrawSteadyFrames(state, g_menuConfigScreen);
}
BENCHMARK(BM_OptionsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
