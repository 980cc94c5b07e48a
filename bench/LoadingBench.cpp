// The loading screen's Enter on the sample data, from a fresh start each time: the frame in which
// the stopped logo ends and the loading screen reads the art, every screen's texts, the shared
// text files and the sound settings, then hands over to the network set-up.
#include <benchmark/benchmark.h>

#include "media/VideoStream.h"
#include "screens/lobby/RezoSetupScreen.h"
#include "platform/Platform.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "wholegame/HeadlessGame.h"

namespace {

void PumpEvents() {
    plat::Event e;
    while (plat::Current().PollEvent(e)) g_app.HandleWindowEvent(e);
}

void BM_LoadingScreenEnter(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            headless::Session session(LARKMOOR_SAMPLE_DIR "/larkmoor.ini");
            if (!g_app.Launch()) {
                state.SkipWithError("no launch");
                break;
            }
            PumpEvents();
            g_videoStream.Stop();
            state.ResumeTiming();
            g_app.Update();
            g_app.Draw();
            state.PauseTiming();
            if (g_app.layers[0] != &g_rezoSetupScreen) state.SkipWithError("loading did not end");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadingScreenEnter)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
