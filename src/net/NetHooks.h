// What the session and the protocol need of the layers built beside them, bound by the start-up.
// A hook left empty is skipped (a player id of 0 means every player), except where it says.
#pragma once

#include "shell/Types.h"

struct NetHooks {
    // The player id held in the company record of slot 1..8.
    u32 (*companyPlayerId)(i32 slot) = nullptr;
    // Starts the receive thread; run by NetSession::CreatePlayer.
    void (*startReceiveThread)() = nullptr;
    // Ends the receive thread and waits for it; run by NetSession::Destroy after the wait is
    // stopped, before the transport goes.
    void (*stopReceiveThread)() = nullptr;

    // The protocol's clock in milliseconds, for its time-outs; unbound: a steady clock.
    u32 (*ticks)() = nullptr;
    // The launch, on the receive thread inside g_netLock: the desk sprite banks of the product
    // line (no window calls there).
    void (*loadDeskBanks)(i32 productLine) = nullptr;
    // The host's launch command: the finance screen's two chart point counts back to 0.
    void (*resetFinanceCharts)() = nullptr;
    // The new game's set-up of a launch, inside g_netLock; unbound: Game::NewNetworkGame.
    void (*newNetworkGame)() = nullptr;
    // Told on the receive thread, inside g_netLock, once UI event 753 is posted (the session was
    // lost, or this machine became its host): for tools that follow a game.
    void (*sessionEnded)() = nullptr;
};

extern NetHooks g_netHooks;
