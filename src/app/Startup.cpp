#include "app/Startup.h"

#include "app/BlankScreen.h"
#include "net/NetHooks.h"
#include "net/NetSession.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/Hooks.h"
#include "sim/Game.h"

namespace startup {

namespace {

struct GlobalStep {
    const char* name;
    void (*construct)();
    void (*destroy)();
};

// The game's construction order; destruction runs the table backwards.
const GlobalStep kGlobals[] = {
    {"application", [] { g_app.Construct(); }, nullptr},
    {"network session", [] { g_netSession.Construct(); }, [] { g_netSession.Destroy(); }},
    {"display", nullptr, [] { g_display.Destroy(); }},
    {"event queue", [] { g_eventQueue.Reset(); }, nullptr},
    {"game", [] { g_game.Construct(); }, nullptr},
};

int g_constructed = 0;

}  // namespace

void ConstructGlobals() {
    for (const GlobalStep& step : kGlobals) {
        if (step.construct) step.construct();
        ++g_constructed;
    }
}

void DestroyGlobals() {
    while (g_constructed > 0) {
        const GlobalStep& step = kGlobals[--g_constructed];
        if (step.destroy) step.destroy();
    }
}

void BindHooks() {
    ShellHooks& h = g_shellHooks;
    h = ShellHooks{};
    h.clockRunning = [] { return g_game.clockRunning != 0; };
    h.dayInterval = [] { return g_game.GetDayInterval(); };
    h.dayTick = [] { g_game.DayTick(); };
    h.gameReset = [] { g_game.Reset(); };
    h.showFirstScreen = [] { g_app.SwitchScreen(&g_blankScreen, false); };

    NetHooks& n = g_netHooks;
    n = NetHooks{};
    // Until the company records land, every slot's player id is 0, which sends to all players.
    n.companyPlayerId = [](i32) -> u32 { return 0; };
}

}  // namespace startup
