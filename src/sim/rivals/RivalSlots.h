// The slots the rival model works on: 2..8 whatever sits in them, but never this machine's own
// company. On the host that is slot 1 already; on a joining machine its own slot is left to its
// player, while the shadows it holds of the other companies are driven as on every machine.
#pragma once

#include "sim/core/Game.h"
#include "sim/core/SimTypes.h"

inline bool RivalModelDrives(i32 slot) {
    return slot >= kFirstRivalSlot && slot <= kLastCompanySlot && slot != g_ownSlot.company;
}
