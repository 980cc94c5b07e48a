// The staff pool: the 300 walking figures of the four premises, and the meeting point of the
// simulation and the office. Every frame, whatever the screen, Update reads the person flags the
// day step leaves on the availability board (a person goes on a break, comes back from it, has
// left the company), moves the figures accordingly and lets the others behave.
//
// Update holds g_netLock for its whole pass: the network launch resets the pool and rebuilds
// premises on the receive thread, and the quit mail goes into the mail store.
#pragma once

#include "office/Character.h"
#include "shell/Types.h"

inline constexpr int kPoolCharacters = 300;

class CharacterPool {
public:
    CharacterPool();
    CharacterPool(const CharacterPool&) = delete;
    CharacterPool& operator=(const CharacterPool&) = delete;

    // Every figure inactive and reset (a new game, after the premises are laid out again).
    void ResetAll();
    // The first inactive figure, reset and made active; null when all 300 are out.
    Character* Allocate();
    // 1 when at least one figure is active.
    u32 AnyActive() const;
    // The active figure whose workplace is the desk's seat (sitting there or on its way), or
    // null.
    Character* HolderOf(const OfficeItem* desk, u32 seat);
    // After a premises was rebuilt, the chairs the seated figures sit on leave their cells again.
    void RemoveAllOverlays();
    // One frame: in pool order, the first figure whose person has left leaves (and nothing after
    // it moves this frame); figures of the open space only behave; a seated figure flagged for a
    // break is sent to a standing spot, one walking between spots flagged back goes back to its
    // workplace; every other figure behaves.
    void Update();

    Character characters[kPoolCharacters];

private:
    // Out of the map and the company, its workplace freed, the quit mail filed.
    void Leave(Character& c);
    void SendToSpot(Character& c);
    void SendBack(Character& c);
};

extern CharacterPool g_characterPool;
