// Plays one whole game headless and checks the tables at the end of every month.
//
//   wholegame --ini PATH --line L --time T [--players N] [--idle] [--figures]
//   wholegame --ini PATH --time T --net host [--port P] [--players N] [--line L]
//             [--name X] [--region R] [--days D] [--mail]
//   wholegame --ini PATH --time T --net join --addr A[:P] [--name X] [--region R] [--days D]
//             [--mail] [--linger]
//
// PATH is the settings file naming the data set, L the product line 0..2, T the fixed time value
// every seeding of the generator reads (seconds, not 0); --idle leaves the host's company alone;
// --figures prints each company's cash, units sold and debt at the end of every month.
// With --net the game is one between processes over ENet: the host prints "port P", waits for N
// players (itself included) and launches; a joiner joins the session at A. Both print "slot K",
// "launch-hash H" (what the launch gives every machine alike), "launch-ms M" and "launch-cash"
// with the eight companies' cash as launched, then play D days
// (all of the game without --days) and go on as below; "launch-failed" and exit code 3 when the
// launch does not end with a game. Every month also checks that each player still in the session
// has its company in the game and, on a joiner (which gives no input), that its own company is as
// launched; with --mail each machine sends every other player a mail at the start of each month
// and waits for theirs, and prints "player-mails N" (those stored) at the end. --linger keeps a networked machine in the session after its days, till a line (or the end)
// comes on its standard input.
// Prints "fail YEAR-MONTH: WHAT" (or "fail set-up: WHAT") for each broken invariant, then "days D",
// "months M", "mails S" (stored), "inbox I", "failures F" and "hash HEX". Exit code 0 when all
// held, 1 when some failed, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/NetLinks.h"
#include "sim/company/Company.h"
#include "sim/core/NetLock.h"
#include "sim/mail/Mail.h"
#include "wholegame/HeadlessGame.h"

namespace {

bool ParseInt(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

void PrintFigures() {
    std::printf("month %d:", g_game.monthsElapsed - 1);
    for (i32 s = kFirstCompanySlot; s <= kLastCompanySlot; ++s) {
        const Company& c = g_companies[s];
        std::printf(" [%d cash %.0f units %.0f debt %.0f]", s, static_cast<double>(c.cash),
                    static_cast<double>(c.unitsSold), static_cast<double>(c.debt));
    }
    std::printf("\n");
}

int Usage() {
    std::fprintf(stderr,
                 "usage: wholegame --ini PATH --line 0..2 --time T [--players N] [--idle] "
                 "[--figures]\n"
                 "       wholegame --ini PATH --time T --net host [--port P] [--players N] "
                 "[--line L] [--name X] [--region R] [--days D]\n"
                 "       wholegame --ini PATH --time T --net join --addr A [--name X] "
                 "[--region R] [--days D] [--mail] [--linger]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* ini = nullptr;
    long line = -1, time = 0, players = 2, port = 0, region = 0, days = -1;
    bool idle = false;
    bool figures = false;
    bool mail = false;
    bool linger = false;
    std::string net, addr, name;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--ini") && hasValue) {
            ini = argv[++i];
        } else if (!std::strcmp(argv[i], "--line") && hasValue) {
            if (!ParseInt(argv[++i], line)) return Usage();
        } else if (!std::strcmp(argv[i], "--time") && hasValue) {
            if (!ParseInt(argv[++i], time)) return Usage();
        } else if (!std::strcmp(argv[i], "--players") && hasValue) {
            if (!ParseInt(argv[++i], players)) return Usage();
        } else if (!std::strcmp(argv[i], "--port") && hasValue) {
            if (!ParseInt(argv[++i], port)) return Usage();
        } else if (!std::strcmp(argv[i], "--region") && hasValue) {
            if (!ParseInt(argv[++i], region)) return Usage();
        } else if (!std::strcmp(argv[i], "--days") && hasValue) {
            if (!ParseInt(argv[++i], days)) return Usage();
        } else if (!std::strcmp(argv[i], "--net") && hasValue) {
            net = argv[++i];
        } else if (!std::strcmp(argv[i], "--addr") && hasValue) {
            addr = argv[++i];
        } else if (!std::strcmp(argv[i], "--name") && hasValue) {
            name = argv[++i];
        } else if (!std::strcmp(argv[i], "--linger")) {
            linger = true;
        } else if (!std::strcmp(argv[i], "--idle")) {
            idle = true;
        } else if (!std::strcmp(argv[i], "--figures")) {
            figures = true;
        } else if (!std::strcmp(argv[i], "--mail")) {
            mail = true;
        } else {
            return Usage();
        }
    }
    const bool networked = !net.empty();
    if (networked && line < 0) line = 0;
    if (!ini || line < 0 || line > 2 || time <= 0 || time > 0xFFFFFFFFL || players < 1 ||
        players > 8 || (networked && net != "host" && net != "join") ||
        (net == "join" && addr.empty()) || (net == "host" && players < 2) || (mail && !networked) ||
        (linger && !networked) || port < 0 || port > 65535 || region < 0 || region > 3)
        return Usage();

    headless::Session session(ini, networked ? &plat::NewEnetLinks : nullptr);
    headless::SkipPreviewArt();
    headless::FixRandomTime(static_cast<u32>(time));
    headless::GameOptions options;
    options.productLine = static_cast<i32>(line);
    options.players = static_cast<i32>(players);
    options.playHost = !idle && net != "join";
    if (networked) {
        headless::NetGameOptions n;
        n.host = net == "host";
        n.address = addr;
        n.port = static_cast<u16>(port);
        n.players = static_cast<i32>(players);
        n.name = name.empty() ? (n.host ? "Host" : "Joiner") : name;
        n.region = static_cast<i32>(region);
        n.productLine = static_cast<i32>(line);
        if (!headless::StartNetGame(n)) return 3;
    } else {
        headless::StartGame(options);
    }

    // The receive thread may store mail or see a player leave meanwhile.
    std::unique_lock<std::recursive_mutex> hold(g_netLock, std::defer_lock);
    int failures = 0;
    int months = 0;
    // After the set-up, then after each month that closed.
    auto say = [&](const std::vector<std::string>& found) {
        for (const std::string& f : found) {
            const i32 m = g_game.monthsElapsed - 1;
            if (m < 0) std::printf("fail set-up: %s\n", f.c_str());
            else
                std::printf("fail %d-%02d: %s\n", kStartYear + m / kMonthsPerYear,
                            m % kMonthsPerYear + 1, f.c_str());
            ++failures;
        }
    };
    auto report = [&] {
        say(headless::CheckTables());
        if (networked) say(headless::CheckNetGame());
    };
    hold.lock();
    report();
    hold.unlock();
    i32 played = 0;
    i32 mailed = -1;
    for (;;) {
        if (days >= 0 && played >= days) break;
        if (mail && g_game.dayOfMonth == 0 && g_game.monthsElapsed != mailed &&
            g_game.year < kEndYear) {
            mailed = g_game.monthsElapsed;
            const std::vector<std::string> missing = headless::ExchangeMonthMail(mailed);
            hold.lock();
            say(missing);
            hold.unlock();
        }
        hold.lock();
        const i32 before = g_game.monthsElapsed;
        const bool ran = headless::PlayDay(options);
        if (ran && g_game.monthsElapsed != before) {
            ++months;
            if (figures) PrintFigures();
            report();
        }
        hold.unlock();
        if (!ran) break;
        ++played;
        if (networked) headless::NoteDayPlayed();
    }
    if (mail) std::printf("player-mails %d\n", headless::MonthMailsStored());
    hold.lock();
    std::printf("days %d\nmonths %d\nmails %d\ninbox %d\nfailures %d\nhash %016llx\n", played,
                months, g_mailStore.count, g_mailInbox.count, failures,
                static_cast<unsigned long long>(headless::HashTables()));
    hold.unlock();
    if (linger) {
        // Still in the session, its links served, till told to go: others may need it yet.
        std::fflush(stdout);
        char line[16];
        (void)!std::fgets(line, sizeof line, stdin);
    }
    headless::FixRandomTime(0);
    return failures == 0 ? 0 : 1;
}
