// The one lock of the simulation and the network session. Whoever writes the simulation's tables
// or the mail store while the receive thread may run holds it, and so does every reader of what
// the receive thread writes during a game (the companies' active flags, the mail store, the
// inbox and the current mail, the player list and count). The event queue's own lock may be
// taken while this one is held, never the other way round.
#pragma once

#include <mutex>

extern std::recursive_mutex g_netLock;

// What the day step holds for the whole day: g_netLock, unless a test puts a double in its place.
class DayStepLock {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;

protected:
    ~DayStepLock() = default;
};

DayStepLock& CurrentDayStepLock();
// nullptr puts g_netLock back.
void SetDayStepLock(DayStepLock* lock);
