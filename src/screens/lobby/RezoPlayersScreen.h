// The lobby, where every player waits and sees the session's players until the host launches
// the game; and the network error screen, where every failure of these screens ends.
#pragma once

#include "net/NetProtocol.h"
#include "screens/lobby/RezoScreen.h"
#include "shell/UiEventIds.h"
#include "ui/Button.h"
#include "ui/TextLabel.h"

class RezoPlayersScreen final : public RezoScreen {
public:
    static constexpr i32 kRows = 8;
    static constexpr u16 kLaunch = 1300;
    static constexpr u16 kQuit = 1301;
    static constexpr u16 kLaunched = kGameLaunchedEvent;

    constexpr RezoPlayersScreen() : RezoScreen("z_rezo_3") {}

    void HandleEvent(const UiEvent* event) override;
    void LoadTexts() override;
    void Enter() override;
    // A launch that failed (a player or the host left, or the time ran out) ends here.
    void Update() override;
    // The common draw, then the rows again whenever the receive thread saw a player come or go.
    void Draw() override;

    // The rows from a listing of the session's players: every listed player is a row, at most
    // eight; the launch enabled from two rows on.
    void ShowPlayers(const NetLobbyPlayers& players);
    // Lists the players (holding the network lock) into the rows; nothing changes when no list
    // can be had.
    void RefreshPlayers();

    TextLabel heading, loading;
    TextLabel rows[kRows];
    Button launch, quit;
    // The ids of the players the rows show, in their order.
    NetLobbyPlayers listed;

private:
    void Launch();
};

class RezoErrorScreen final : public RezoScreen {
public:
    static constexpr u16 kOk = 1300;

    constexpr RezoErrorScreen() : RezoScreen("z_rezo_3") {}

    void HandleEvent(const UiEvent* event) override;
    void LoadTexts() override;
    // Also marks the run as failed: it ends with exit code 1 from here on, however it ends.
    void Enter() override;
    void RequestRedraw() override {}

    TextLabel heading, message;
    Button ok;
};

extern RezoPlayersScreen g_rezoPlayersScreen;
extern RezoErrorScreen g_rezoErrorScreen;

extern i32 g_lobbyRowCount;  // the rows the last listing filled
