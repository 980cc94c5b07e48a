// One machine of a game between processes: the set-up screens' and the lobby's calls, made in
// their order without the screens.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "net/NetHooks.h"
#include "net/NetProtocol.h"
#include "net/NetSession.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "sim/core/NewGame.h"
#include "sim/mail/Mail.h"
#include "sim/product/Product.h"
#include "wholegame/HeadlessGame.h"

namespace headless {

namespace {

using Clock = std::chrono::steady_clock;
using Hold = std::lock_guard<std::recursive_mutex>;

// The protocol's clock: real time, and three seconds more for each day played.
constexpr u32 kDayMs = 3000;
// Atomic, because the day loop adds to it while the protocol may read its clock from another
// thread. Relaxed order is enough, as no other data is handed over through this count.
std::atomic<u32> g_daysPlayed{0};
// Two days played put the clock 6000 ms ahead of real time. The steady clock does not step back,
// but the cast keeps only the low 32 bits, so the value wraps and only differences between two
// readings mean anything.
u32 NetTicks() {
    using namespace std::chrono;
    const auto since = Clock::now().time_since_epoch();
    const u32 real = static_cast<u32>(duration_cast<milliseconds>(since).count());
    return real + g_daysPlayed.load(std::memory_order_relaxed) * kDayMs;
}

// Looks the id up among at most 32 players that the session reports at this moment, so the answer
// can change from one call to the next.
bool InSession(u32 id) {
    u32 ids[32];
    const i32 n = g_netSession.SessionPlayers(ids, 32);
    for (i32 i = 0; i < n; ++i)
        if (ids[i] == id) return true;
    return false;
}

// Sender and receiver build the same text from it, such as "month 3 slot 2", where the slot is the
// sender's. A change to the wording must keep the "month " that MonthMailsStored looks for.
void MonthMailBody(char* out, size_t size, i32 month, i32 slot) {
    std::snprintf(out, size, "month %d slot %d", month, slot);
}

// The caller holds g_netLock while the store is read. The subject is compared over its first 10
// characters only, as the sender's name may follow; the body must match in full.
bool HasMonthMail(i32 month, i32 slot) {
    char body[32];
    MonthMailBody(body, sizeof body, month, slot);
    for (i32 i = 0; i < g_mailStore.count && i < kMailCapacity; ++i) {
        const MailRecord& m = g_mailStore.records[i];
        if (m.kind == kMailEmail && std::strncmp(m.subject, "mail from ", 10) == 0 &&
            std::strcmp(m.body, body) == 0)
            return true;
    }
    return false;
}

// The condition is tested before the time, so it runs at least once and an already true one
// succeeds even with 0 ms. It is called without any lock, so a condition that reads shared tables
// must take g_netLock itself.
template <typename Fn>
bool WaitFor(u32 ms, Fn&& done) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Fills the globals that the set-up screens would fill, cutting names that are too long. "Player"
// gives the product "Player Box".
void TypeNames(const NetGameOptions& o) {
    std::snprintf(g_typedCompanyName, kTypedNameSize, "%s", o.name.c_str());
    std::snprintf(g_typedProductName, kTypedNameSize, "%s Box", o.name.c_str());
    g_startRegion = o.region;
}

// InitConnection gets only an index into the connections just enumerated, so the address has to be
// in its global before the call.
bool Connect(const char* address) {
    if (!g_netSession.EnumConnections()) return false;
    std::snprintf(g_hostAddressText, kNetHostAddressSize, "%s", address);
    return g_netSession.InitConnection(0) == kNetOk;
}

bool Host(const NetGameOptions& o) {
    g_game.productLine = o.productLine;
    g_game.startingRegion = o.region;
    char address[kNetHostAddressSize];
    std::snprintf(address, sizeof address, "%s:%u",
                  o.address.empty() ? "127.0.0.1" : o.address.c_str(), o.port);
    if (!Connect(address) || NetFailed(g_netSession.HostSession("Larkmoor"))) return false;
    // With port 0 the real port is known only after the session is open. The flush matters because
    // a process reading this output needs the port to join while this one sits waiting.
    std::printf("port %u\n", g_netSession.BoundPort());
    std::fflush(stdout);
    if (NetFailed(g_netSession.CreatePlayer(g_typedCompanyName))) return false;
    NetLobbyPlayers lobby;
    // Each poll fills the list afresh. More players than asked for also end the wait, but only the
    // first `players` ids go into the launch.
    if (!WaitFor(o.waitMs, [&] { return NetListLobbyPlayers(lobby) && lobby.count >= o.players; }))
        return false;
    return NetLaunchCommand(lobby.ids, o.players);
}

bool Join(const NetGameOptions& o) {
    if (!Connect(o.address.c_str())) return false;
    // The search is repeated until a session answers, so a joiner may be started before its host.
    // The first session found is the one joined.
    if (!WaitFor(o.waitMs, [] { return g_netSession.EnumSessions() && g_netEnumCount > 0; }))
        return false;
    if (NetFailed(g_netSession.JoinSession(0))) return false;
    ResetScreensForNewGame();
    return !NetFailed(g_netSession.CreatePlayer(g_typedCompanyName));
}

}  // namespace

void NoteDayPlayed() { g_daysPlayed.fetch_add(1, std::memory_order_relaxed); }

// Runs in three passes: send to all, collect the outcome of each sending, then wait for each
// incoming mail. Sending first keeps machines from waiting on each other in turn. The time limit
// holds for each single wait, so with three others a pass can take three times waitMs.
std::vector<std::string> ExchangeMonthMail(i32 month, u32 waitMs) {
    std::vector<std::string> failures;
    i32 own = 0;
    std::vector<i32> others;
    {
        // The lock covers only the choice of recipients and is released before the sending and
        // waiting, so the tables stay free for other threads.
        Hold hold(g_netLock);
        own = g_ownSlot.company;
        for (i32 s = kFirstCompanySlot; s <= kLastCompanySlot; ++s)
            if (s != own && g_companies[s].playerId != 0 && g_companies[s].active &&
                InSession(g_companies[s].playerId))
                others.push_back(s);
    }
    char body[32];
    MonthMailBody(body, sizeof body, month, own);
    // Each mail goes at once; this machine, its only sender, waits for every answer after.
    std::vector<i32> sent;
    for (i32 s : others) {
        const PlayerMailResult r = SendPlayerMail(s, body, true);
        if (r == PlayerMailResult::OnItsWay) {
            sent.push_back(s);
            continue;
        }
        // A refused mail has no outcome to collect, so the watch on its slot ends here; for those
        // on their way it ends in the next loop.
        WatchPlayerMail(s, false);
        failures.push_back("mail of month " + std::to_string(month) + " to slot " +
                           std::to_string(s) + " not sent: " + std::to_string(static_cast<int>(r)));
    }
    for (i32 s : sent) {
        // Starting from OnItsWay lets the result of WaitFor go unused: if time runs out with no
        // outcome, r is still not Sent and the mail is reported.
        PlayerMailResult r = PlayerMailResult::OnItsWay;
        WaitFor(waitMs, [&] { return TakePlayerMailOutcome(s, r); });
        WatchPlayerMail(s, false);
        if (r != PlayerMailResult::Sent)
            failures.push_back("mail of month " + std::to_string(month) + " to slot " +
                               std::to_string(s) +
                               " not kept: " + std::to_string(static_cast<int>(r)));
    }
    // Goes over all the others, even those this machine could not send to, since their own mail is
    // still due.
    for (i32 s : others) {
        const bool came = WaitFor(waitMs, [&] {
            Hold hold(g_netLock);
            // A player who left sends nothing more.
            return HasMonthMail(month, s) || !g_companies[s].active;
        });
        if (!came)
            failures.push_back("no mail of month " + std::to_string(month) + " from slot " +
                               std::to_string(s));
    }
    return failures;
}

i32 MonthMailsStored() {
    Hold hold(g_netLock);
    i32 n = 0;
    for (i32 i = 0; i < g_mailStore.count && i < kMailCapacity; ++i) {
        const MailRecord& m = g_mailStore.records[i];
        // The comparison adds 1 or 0, so mails of every month and sender are counted together.
        n += m.kind == kMailEmail && std::strncmp(m.subject, "mail from ", 10) == 0 &&
             std::strncmp(m.body, "month ", 6) == 0;
    }
    return n;
}

std::vector<std::string> CheckNetGame() {
    std::vector<std::string> failures;
    auto fail = [&](i32 slot, const std::string& what) {
        failures.push_back("company " + std::to_string(slot) + ": " + what);
    };
    // The own company may be out: this machine's checks put it out, and its game is over.
    const i32 own = g_ownSlot.company;
    for (i32 s = kFirstCompanySlot; s <= kLastCompanySlot; ++s) {
        const Company& c = g_companies[s];
        if (s != own && c.playerId != 0 && !c.active && InSession(c.playerId))
            fail(s, "out while its player plays on");
    }
    // Past this point the tables are compared with the launch, which holds only for a company that
    // gets no input.
    if (own == 1) return failures;  // the host plays its script
    const Company& c = g_companies[own];
    // These copies were taken at the launch. Exact comparison of floats is right here, because a
    // figure nobody has touched keeps its very bits.
    const Company& at = g_netCompanies[own];
    const Product& p = g_products[own];
    const Product& was = g_netProducts[own];
    for (i32 r = 0; r < kRegionCount; ++r) {
        const std::string region = " of region " + std::to_string(r);
        if (p.price[r] != was.price[r]) fail(own, "the price" + region + " changed");
        if (p.marketingBudgetA[r] != was.marketingBudgetA[r] ||
            p.marketingBudgetB[r] != was.marketingBudgetB[r] ||
            p.distributionBudget[r] != was.distributionBudget[r])
            fail(own, "a budget" + region + " changed");
        // This one is held against a fixed 25 and not against the launch copy.
        if (p.retailerShare[r] != 25.0f) fail(own, "the retailer share" + region + " changed");
    }
    if (p.monthlyDevCharge != 0.0f || p.remainingDevCost != 0.0f)
        fail(own, "a development it did not start");
    if (c.largeUnits != at.largeUnits || c.smallUnits != at.smallUnits)
        fail(own, "production units it did not buy");
    if (c.loanCount != 0 || c.debt != 0.0f) fail(own, "a loan it did not take");
    if (c.holdingPercent != at.holdingPercent || c.listed != at.listed)
        fail(own, "shares it did not sell");
    // Its one running cost is the staff cafe of level 1, from the second month's accounts on.
    constexpr f32 kCafeCost = 1000.0f;
    // Nothing is charged in months 0 and 1. At 5 months elapsed it is 4 * 1000, so from 5000000
    // the cash may fall to 4995999, the last 1 being room for rounding. Only a lower limit is set,
    // so income passes.
    const i32 charged = g_game.monthsElapsed > 1 ? g_game.monthsElapsed - 1 : 0;
    if (c.cash < at.cash - kCafeCost * static_cast<f32>(charged) - 1.0f)
        fail(own, "cash spent on what it did not set");
    return failures;
}

bool StartNetGame(const NetGameOptions& options) {
    // The names come first, because both Host and Join create their player from them, and the
    // clock is set before the session opens so that it runs on it from the start.
    TypeNames(options);
    g_netHooks.ticks = &NetTicks;
    if (!(options.host ? Host(options) : Join(options))) {
        std::fprintf(stderr, "wholegame: could not %s the session\n",
                     options.host ? "host" : "join");
        return false;
    }
    // The launch's time: from the command, or from the lobby launch's arrival, to the game.
    WaitFor(options.waitMs, [] { return NetLaunchStatus() != NetLaunchState::Lobby; });
    // Timing starts once the lobby state is left. If the wait above ran out instead, the next one
    // still gives the launch its full time again.
    const auto start = Clock::now();
    // A failed launch ends the wait at once instead of using up the time. The status is then read
    // again to tell failure from success.
    if (!WaitFor(options.waitMs,
                 [] {
                     const NetLaunchState s = NetLaunchStatus();
                     return s == NetLaunchState::Running || s == NetLaunchState::Failed;
                 }) ||
        NetLaunchStatus() != NetLaunchState::Running) {
        std::printf("launch-failed\n");
        return false;
    }
    // Held to the return, so the slot, the hash and the cash printed belong to the same state.
    std::lock_guard<std::recursive_mutex> hold(g_netLock);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // The hash is padded to 16 digits, so the outputs of several machines can be compared as plain
    // text.
    std::printf("slot %d\nlaunch-hash %016llx\nlaunch-ms %lld\nlaunch-cash", g_ownSlot.company,
                static_cast<unsigned long long>(HashLaunch()), static_cast<long long>(ms.count()));
    for (i32 s = kFirstCompanySlot; s <= kLastCompanySlot; ++s)
        std::printf(" %.0f", static_cast<double>(g_netCompanies[s].cash));
    std::printf("\n");
    std::fflush(stdout);
    return true;
}

}  // namespace headless
