// A network game without display or network: the globals on the null platform, the host's set-up
// and launch as the lobby runs them (the office premises laid out and furnished with them), and a
// fixed script for the host's company.
#pragma once

#include <cstdint>
#include <string>

#include "platform/NetLinks.h"
#include <vector>

#include "platform/NullAudio.h"
#include "platform/NullPlatform.h"
#include "shell/Types.h"
#include "sim/core/Game.h"

namespace headless {

// The game's globals in their order, on the null platform, with the data set the settings file
// names; taken down again with the object. One at a time.
class Session {
public:
    // `network` replaces the in-process network (ENet for games between processes).
    explicit Session(const char* iniPath, plat::NetLinksFactory network = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    plat::NullPlatform platform_;
    plat::NullAudio audio_;
};

// For a game that draws nothing, from now on until the session ends: the product preview's
// meshes and pictures are not read (its texts, which the mails quote, still are), nor the office's
// cafe counter art.
void SkipPreviewArt();

struct GameOptions {
    i32 productLine = 0;
    i32 players = 2;  // slots 1..players are players, the host in slot 1
    // The host's company launches its product, hires four persons and takes two loans, as a
    // player would; without it slot 1 does nothing all game.
    bool playHost = true;
};

// Every seeding of the generator reads this time from now on (0: the clock again).
void FixRandomTime(u32 seconds);

// The host's network set-up, the players' details, the launch: the new game set up, the clock
// started and the launch copies taken.
void StartGame(const GameOptions& options);

// One game day, after the host's moves of that day; false once the calendar has stopped.
bool PlayDay(const GameOptions& options);

// Days until the calendar stops, calling `monthEnded` after each day that ran a month step.
template <typename Fn>
i32 PlayToEnd(const GameOptions& options, Fn&& monthEnded) {
    i32 days = 0;
    for (;;) {
        const i32 months = g_game.monthsElapsed;
        if (!PlayDay(options)) break;
        ++days;
        if (g_game.monthsElapsed != months) monthEnded();
    }
    return days;
}

// What is wrong with the tables now, one line each; empty when all holds.
std::vector<std::string> CheckTables();

// A hash of every simulation table, the mail store, the calendar and the office's rooms and walk
// grids.
std::uint64_t HashTables();

// A hash of what the launch gave every machine alike, from the copies it took: each slot's
// number, player id, active and computer flags, and both names as they travel (right-justified
// in 14 characters).
std::uint64_t HashLaunch();

// A game between processes over the network, this process one machine of it.
struct NetGameOptions {
    bool host = true;
    std::string address;          // the host's ("A" or "A:P"), for a joiner; the host binds here
    u16 port = 0;                 // the host's port (0: any, printed as "port P")
    i32 players = 2;              // the host waits for this many players, itself included
    std::string name = "Player";  // the company name typed; the product is named after it
    i32 region = 0;               // the starting region 0..3
    i32 productLine = 0;          // the host's choice
    u32 waitMs = 60000;           // for the players, the session and the launch
};
// Hosts or joins, then runs the launch as the lobby would; true once the game runs here. The
// protocol's clock then counts a game day as a slow one, so that a mail a month between two
// players keeps far within the limit of ten a minute however fast the days go.
bool StartNetGame(const NetGameOptions& options);
// One more game day played, for that clock.
void NoteDayPlayed();

// The player mail of month index `month`: one to every other player still in the session
// ("month M slot S", S this machine's slot), then a wait (up to `waitMs`) for each of theirs.
// Without g_netLock. What went wrong, one line each.
std::vector<std::string> ExchangeMonthMail(i32 month, u32 waitMs = 30000);
// The player mails of that kind stored here so far.
i32 MonthMailsStored();

// What a network game must hold on every machine, with g_netLock held: each other slot whose
// player is still in the session active; on a joining machine, that gives no input, its own
// company as it was launched (its price, its budgets, no development, production units or
// finance it did not set, no cash spent but on its staff cafe).
std::vector<std::string> CheckNetGame();

}  // namespace headless
