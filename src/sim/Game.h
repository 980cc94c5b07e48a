// The one game object: the calendar of the running game and the clock that drives it.
#pragma once

#include "shell/Types.h"

extern const i32 g_dayIntervalMs[4];

class Game {
public:
    void Construct();
    void Reset();
    i32 GetDayInterval() const;
    void DayTick();

    i32 clockRunning = 0;
    i32 speedIndex = 1;
    i32 monthsElapsed = 0;
    i32 dayOfMonth = 0;
    i32 month = 0;
    i32 year = 2001;
    i32 productLine = 0;
    i32 productReady = 0;
    i32 productLaunched = 0;
    i32 productionRunning = 1;
    i32 startingRegion = 0;
};

extern Game g_game;
