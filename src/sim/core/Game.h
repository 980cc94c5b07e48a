// The one game object: the calendar of the running game, the clock that drives it, the game
// speed and a few flags of the player's own product. It owns no tables; its day and month steps
// run the model over them.
#pragma once

#include "shell/Types.h"

constexpr i32 kDaysPerMonth = 22;
constexpr i32 kMonthsPerYear = 12;
constexpr i32 kStartYear = 2001;
constexpr i32 kEndYear = 2006;  // the calendar stops when it reaches this year
constexpr i32 kSpeedCount = 4;

// Real-time length of one game day by speed index, in milliseconds.
extern const i32 g_dayIntervalMs[kSpeedCount];

struct GameDate {
    i32 month;
    i32 year;
};
// Months since January 2001 to month and year.
constexpr GameDate MonthIndexToDate(i32 monthIndex) {
    return GameDate{monthIndex % kMonthsPerYear, kStartYear + monthIndex / kMonthsPerYear};
}

class Game {
public:
    // Clock stopped, speed 1, production running, then Reset.
    void Construct();
    // A new game's calendar and every simulation table's reset. Speed, product line, product
    // launched, production running and starting region keep their values.
    void Reset();

    i32 GetDayInterval() const;
    // Refuses an index outside 0..3.
    bool SetSpeedIndex(i32 index);
    i32 GetMonthCount() const { return monthsElapsed; }

    // Starts the clock of a new game: every company present in region 4, every product's retailer
    // share 25 in every region.
    // The launch runs this on the network thread; the flag is written atomically, since the frame
    // loop reads it without the lock (ClockRunningNow).
    void StartClock();
    void ResumeClock() { clockRunning = 1; }
    // The clock flag as another thread may have set it.
    bool ClockRunningNow() const;

    // Fills the freshly reset tables and the emptied mail store for a new game of the product
    // line: the market, the scenario book, the catalogue and the preview content, every
    // company's starting design, the initial report, the labour pool, the event days, the
    // candidates and the prepared mails. Runs on every machine of the game, each drawing its own
    // numbers. A missing file leaves its part empty, with a line on stderr.
    void SetupNetworkGame();
    // The set-up, then the starting design in the preview, the region items of the own company's
    // regions and the inbox screen reset. Called with the network lock held.
    void NewNetworkGame();

    // Puts the player's product on the market: the old stock is sold off, the design released,
    // the open space back at work and the test desks idle.
    void LaunchOwnProduct();

    // One game day, under the network lock; the main thread is the only caller.
    void DayTick();
    // One game month; run by DayTick at each change of month.
    void MonthStep();

    i32 clockRunning = 0;
    i32 speedIndex = 1;
    i32 monthsElapsed = 0;
    i32 dayOfMonth = 0;
    i32 month = 0;
    i32 year = kStartYear;
    i32 productLine = 0;  // 0 telephones, 1 game consoles, 2 set-top boxes
    i32 productReady = 0;
    i32 productLaunched = 0;
    i32 productionRunning = 1;
    i32 startingRegion = 0;
};

extern Game g_game;
extern Game g_gameSnapshot;  // taken at the network launch

// The player's own company slot 1..8, kept in two words that are always written together.
struct OwnSlot {
    // Refuses a slot outside 1..8 and leaves both words alone then.
    bool Set(i32 slot);

    i32 company = 1;
    i32 companyCopy = 1;  // the same slot, read by the day step's mails and by several screens
};

extern OwnSlot g_ownSlot;
