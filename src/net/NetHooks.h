// What the session needs of the layers built beside it, bound by the start-up. A hook left
// empty is skipped (a player id of 0 means every player).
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
};

extern NetHooks g_netHooks;
