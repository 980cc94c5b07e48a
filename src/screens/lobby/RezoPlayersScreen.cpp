/*
 * Runs the lobby: it lists the session's players, lets the host launch and follows the launch to
 * its end. Enter fills the rows and Draw renews them when the network layer has a new list. A
 * launch sends its command under the network lock and lowers the thread's priority. Its outcome
 * then arrives in one of two ways, a kLaunched event that switches to the bound screen or a failed
 * state that Update polls for, and both raise the priority again.
 */
#include "screens/lobby/RezoPlayersScreen.h"

#include <cstring>
#include <mutex>

#include "platform/Platform.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "sim/core/NetLock.h"
#include "ui/MouseCursor.h"

constinit RezoPlayersScreen g_rezoPlayersScreen;
constinit i32 g_lobbyRowCount = 0;

namespace {

constexpr i32 kHeadingFont = 25, kRowFont = 24;

}  // namespace

void RezoPlayersScreen::LoadTexts() {
    RezoScreen::LoadTexts();
    ShowText(heading, "List of players");
    ShowText(loading, "Loading...");
}

void RezoPlayersScreen::Enter() {
    EnterBackground();
    PlaceLabel(heading, kHeadingFont, 252, 146);
    AddWidget(&heading);
    // RefreshPlayers changes nothing when no list can be had, so the count and the rows are
    // emptied beforehand.
    g_lobbyRowCount = 0;
    for (i32 i = 0; i < kRows; ++i) {
        PlaceLabel(rows[i], kRowFont, 262, static_cast<u16>(170 + 20 * i));
        rows[i].Clear();
    }
    PlaceButton(launch, 372, 711, 521, kLaunch);
    PlaceButton(quit, 380, 661, 521, kQuit);
    RefreshPlayers();
    for (TextLabel& row : rows) AddWidget(&row);
    if (g_isHost) AddWidget(&launch);
    PlaceLabel(loading, kRowFont, 310, 450);
    loading.shown = kHidden;
    AddWidget(&loading);
    AddWidget(&quit);
}

void RezoPlayersScreen::ShowPlayers(const NetLobbyPlayers& players) {
    listed = players;
    g_lobbyRowCount = players.count < kRows ? players.count : kRows;
    for (i32 i = 0; i < kRows; ++i) {
        if (i < g_lobbyRowCount) ShowText(rows[i], players.names[i]);
        else rows[i].Clear();
    }
    // Runs with every new list, so the button goes off when the second player leaves and comes
    // back when another joins.
    launch.state = g_lobbyRowCount >= 2 ? kStateNormal : kStateDisabled;
}

void RezoPlayersScreen::RefreshPlayers() {
    NetLobbyPlayers players;
    if (NetListLobbyPlayers(players)) ShowPlayers(players);
}

void RezoPlayersScreen::Update() {
    if (NetLaunchStatus() == NetLaunchState::Failed) {
        // Undoes the Lowest priority that Launch set while waiting.
        plat::SetThreadPriority(plat::ThreadPriority::TimeCritical);
        ShowScreen(GameScreen::NetworkError, false);
    }
}

void RezoPlayersScreen::Draw() {
    RezoScreen::Draw();
    // The receive thread holds the lock through a launch's set-up: the rows wait for it.
    NetLobbyPlayers players;
    if (NetRefreshLobbyPlayers(players)) ShowPlayers(players);
    // A joining machine's launch shows the label from the receive thread.
    if (NetLoadingShown() && !loading.shown) loading.shown = kShown;
}

void RezoPlayersScreen::Launch() {
    PlayMenuClick();
    ShowWaitCursor();
    bool launched = false;
    {
        // Whoever joined or left since the rows were drawn is counted as the session holds
        // them now; the command closes the session to later joins.
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        NetLobbyPlayers players;
        if (NetListLobbyPlayers(players)) ShowPlayers(players);
        // Has to follow ShowPlayers, which would enable the button again. HandleEvent checks this
        // state, so a second click does not launch twice.
        launch.state = kStateDisabled;
        // If no fresh list could be had, the ids of the last listing are sent.
        if (g_lobbyRowCount >= 2) launched = NetLaunchCommand(listed.ids, g_lobbyRowCount);
    }
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
    if (!launched) {
        // The button stays disabled here until a listing shows two players again.
        if (g_lobbyRowCount < 2) return;  // a player left meanwhile: the lobby waits on
        ShowScreen(GameScreen::NetworkError, false);
        return;
    }
    plat::SetThreadPriority(plat::ThreadPriority::Lowest);
    loading.shown = kShown;
}

void RezoPlayersScreen::HandleEvent(const UiEvent* event) {
    if (g_app.exitRequested) return;
    switch (event->id) {
    case kLaunch:
        if (g_isHost && launch.state != kStateDisabled) Launch();
        break;
    case kLaunched:
        plat::SetThreadPriority(plat::ThreadPriority::TimeCritical);
        // Drops input queued during the launch, so that it does not reach the next screen.
        g_eventQueue.DropPending();
        if (g_netScreenHooks.launchedScreen)
            g_app.SwitchScreen(g_netScreenHooks.launchedScreen, false);
        break;
    case kQuit: QuitGame(); break;
    default: break;
    }
}
