// One machine of a network game between processes, through the real screens: the Application
// on the null platform over ENet, driven by a script of clicks, keys and waits.
//
//   harness_play --ini PATH --home DIR --time T SCRIPT
//
// PATH is the settings file, DIR this machine's own home (its user data, configuration and
// runtime folders), T the fixed time every seeding of the generator reads; SCRIPT a file of
// commands, one a line, or "-" for standard input (read while the frames go on). Commands:
//   click X Y | press X Y | field X Y TEXT | type TEXT | key CODE [CHAR] | frames N [MS]
//   wait-screen NAME [MS] | wait-sessions N [MS] | wait-players N [MS] | wait-inactive SLOT [MS]
//   days N | mail SLOT TEXT | wait-mail [MS] | wait-mail-outcome SLOT [MS] | player-mails
//   status | check | port | mark TEXT | dump FILE | end
// It prints each line after its time ("@MS ", milliseconds of the monotonic clock): "screen NAME"
// at each switch, "event 753" when the session is lost or this machine became its host, "slot K"
// and "launch-hash H" once the game runs, "fail WHAT" for a broken table or a wait that timed
// out (exit code 3), "mail SENDER|SUBJECT|BODY" for a player's mail. "mail" sends one as the
// site's form does and says "mail-sent R" (R a PlayerMailResult); "wait-mail-outcome" runs
// frames until its answer came, saying "frame-count N" each second meanwhile, then
// "mail-outcome R frames N longest MS" (the frames run and the longest of them, in wall time);
// "player-mails N" counts the players' mails stored here. Exit code: the game's own (0, or 1
// after the network error screen), 2 on bad arguments.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/Harness.h"
#include "net/NetHooks.h"
#include "net/NetProtocol.h"
#include "screens/lobby/NetScreens.h"
#include "platform/NetLinks.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "sim/mail/Mail.h"
#include "wholegame/HeadlessGame.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultWaitMs = 30000;
std::atomic<bool> g_sessionEnded{false};

unsigned long long NowMs() {
    return static_cast<unsigned long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count());
}

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::printf("@%llu %s\n", NowMs(), line);
    std::fflush(stdout);
}

const char* ScreenName(const Screen* s) {
    const struct {
        const Screen* screen;
        const char* name;
    } kNames[] = {
        {&g_videoScreen, "VideoScreen"},
        {&g_loadingScreen, "LoadingScreen"},
        {&g_rezoSetupScreen, "RezoSetupScreen"},
        {&g_rezoSessionScreen, "RezoSessionScreen"},
        {&g_rezoSessionListScreen, "RezoSessionListScreen"},
        {&g_selecProdScreen, "SelecProdScreen"},
        {&g_rezoZoneScreen, "RezoZoneScreen"},
        {&g_rezoPlayersScreen, "RezoPlayersScreen"},
        {&g_rezoErrorScreen, "RezoErrorScreen"},
        {&g_virtualDeskScreen, "VirtualDeskScreen"},
        {&g_gameOverScreen, "GameOverScreen"},
        {&g_mainMenuScreen, "MainMenuScreen"},
        {&g_menuConfigScreen, "MenuConfigScreen"},
        {&g_creditsScreen, "CreditsScreen"},
    };
    for (const auto& n : kNames)
        if (n.screen == s) return n.name;
    return s ? "Other" : "None";
}

class Player {
public:
    Player(const char* ini) : h(ini, &plat::NewEnetLinks) {}

    bool Launch() {
        if (!h.Launch()) return false;
        Watch();
        return true;
    }

    // One frame of `ms` of the game's clock, then what it changed.
    void Frame(unsigned ms = 16) {
        h.RunFrames(1, ms);
        Watch();
    }
    bool Ended() const { return h.Quit(); }

    // Runs frames until `done`; a "fail" line when it did not within `ms`.
    template <typename Fn>
    bool WaitFor(const std::string& what, int ms, Fn&& done) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (Ended()) return false;
            if (Clock::now() >= end) {
                Say("fail wait %s", what.c_str());
                return false;
            }
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // A command; false when the run must end.
    bool Run(const std::string& line) {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        if (cmd.empty() || cmd[0] == '#') return true;
        auto rest = [&in] {
            std::string r;
            std::getline(in, r);
            return r.empty() ? r : r.substr(1);
        };
        int a = 0, b = 0;
        if (cmd == "click" && in >> a >> b) {
            h.Click(a, b);
            Frames(2);
        } else if (cmd == "press" && in >> a >> b) {
            h.Hold(a, b, 1);
            Frames(2);
        } else if (cmd == "field" && in >> a >> b) {
            const std::string text = rest();
            h.Click(a, b);
            h.Type(std::string(24, '\b') + text);
            Frames(1);
        } else if (cmd == "type") {
            h.Type(rest());
            Watch();
        } else if (cmd == "key" && in >> a) {
            if (!(in >> b)) b = -1;
            h.PressKey(a, b);
            Watch();
        } else if (cmd == "frames" && in >> a) {
            if (!(in >> b)) b = 16;
            for (int i = 0; i < a && !Ended(); ++i) Frame(static_cast<unsigned>(b));
        } else if (cmd == "wait-screen" && in >> cmd) {
            if (!(in >> a)) a = kDefaultWaitMs;
            const std::string name = cmd;
            return WaitFor("screen " + name, a,
                           [&] { return name == ScreenName(g_app.layers[0]); });
        } else if (cmd == "wait-sessions" && in >> b) {
            if (!(in >> a)) a = kDefaultWaitMs;
            return WaitFor("sessions", a, [&] { return g_sessionRowCount >= b; });
        } else if (cmd == "wait-players" && in >> b) {
            if (!(in >> a)) a = kDefaultWaitMs;
            return WaitFor("players", a, [&] { return g_lobbyRowCount >= b; });
        } else if (cmd == "wait-inactive" && in >> b) {
            if (!(in >> a)) a = kDefaultWaitMs;
            if (!IsCompanySlot(b)) return false;
            return WaitFor("inactive", a, [&] {
                std::lock_guard<std::recursive_mutex> hold(g_netLock);
                return g_companies[b].active == 0;
            });
        } else if (cmd == "days" && in >> a) {
            return PlayDays(a);
        } else if (cmd == "mail" && in >> a) {
            // The sender watches its mail, as the form it stands for does.
            const PlayerMailResult r = SendPlayerMail(a, rest().c_str(), true);
            Say("mail-sent %d", static_cast<int>(r));
        } else if (cmd == "wait-mail-outcome" && in >> b) {
            if (!(in >> a)) a = kDefaultWaitMs;
            return AwaitMailOutcome(b, a);
        } else if (cmd == "player-mails") {
            Say("player-mails %d", PlayerMailCount());
        } else if (cmd == "wait-mail") {
            if (!(in >> a)) a = kDefaultWaitMs;
            const MailRecord* mail = nullptr;
            if (!WaitFor("mail", a, [&] { return (mail = PlayerMail()) != nullptr; })) return false;
            std::lock_guard<std::recursive_mutex> hold(g_netLock);
            Say("mail %s|%s|%s", mail->sender, mail->subject, mail->body);
        } else if (cmd == "status") {
            Status();
        } else if (cmd == "check") {
            Check();
        } else if (cmd == "mark") {
            Say("mark %s", rest().c_str());
        } else if (cmd == "port") {
            Say("port %u", g_netSession.BoundPort());
        } else if (cmd == "dump") {
            const std::string path = rest();
            if (!h.SaveBackBuffer(path)) Say("fail dump %s", path.c_str());
        } else if (cmd == "end") {
            return false;
        } else {
            Say("fail command %s", line.c_str());
            return false;
        }
        return !Ended();
    }

private:
    void Frames(int n) {
        for (int i = 0; i < n && !Ended(); ++i) Frame();
    }

    // What changed since the last look: the screen, the lost session, the launch.
    void Watch() {
        const Screen* now = g_app.layers[0];
        if (now != screen_) {
            screen_ = now;
            Say("screen %s", ScreenName(now));
        }
        if (g_sessionEnded.exchange(false)) Say("event 753");
        if (!launched_ && NetLaunchStatus() == NetLaunchState::Running) {
            launched_ = true;
            std::lock_guard<std::recursive_mutex> hold(g_netLock);
            Say("slot %d", g_ownSlot.company);
            Say("launch-hash %016llx", static_cast<unsigned long long>(headless::HashLaunch()));
        }
    }

    // Frames until the answer to the mail to `slot` came; how many ran, and the longest.
    bool AwaitMailOutcome(i32 slot, int ms) {
        PlayerMailResult outcome = PlayerMailResult::OnItsWay;
        int frames = 0;
        long long longest = 0;
        auto said = Clock::now();
        const bool came = WaitFor("mail outcome", ms, [&] {
            const auto now = Clock::now();
            if (now - said >= std::chrono::seconds(1)) {
                said = now;
                Say("frame-count %d", frames);
            }
            if (TakePlayerMailOutcome(slot, outcome)) return true;
            const auto start = Clock::now();
            Frame();
            const long long took =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            longest = std::max(longest, took);
            ++frames;
            return false;
        });
        WatchPlayerMail(slot, false);
        if (came)
            Say("mail-outcome %d frames %d longest %lld", static_cast<int>(outcome), frames,
                longest);
        return came;
    }

    int PlayerMailCount() {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        int n = 0;
        for (i32 i = 0; i < g_mailStore.count && i < kMailCapacity; ++i)
            n += std::strncmp(g_mailStore.records[i].subject, "mail from ", 10) == 0 ? 1 : 0;
        return n;
    }

    // Days of the game, each frame as long as a day, so each runs one.
    bool PlayDays(int days) {
        auto today = [] { return (g_game.year * 12 + g_game.month) * 22 + g_game.dayOfMonth; };
        const int start = today();
        const bool ok = WaitFor("days", kDefaultWaitMs * 4, [&] {
            if (today() - start >= days) return true;
            const i32 interval = g_game.GetDayInterval();
            h.Advance(static_cast<unsigned>(interval > 0 ? interval : 16));
            return false;
        });
        if (ok) Say("day %d", today() - start);
        return ok;
    }

    // The first player's mail in the inbox: an e-mail as the game's own are, told apart by the
    // subject a player's mail is sent with (the welcome mail may already be there).
    const MailRecord* PlayerMail() {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        for (i32 i = 0; i < g_mailInbox.count; ++i) {
            const MailRecord* m = g_mailInbox.GetRecord(i);
            if (m && m->kind == kMailEmail && std::strncmp(m->subject, "mail from ", 10) == 0)
                return m;
        }
        return nullptr;
    }

    void Status() {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        std::string active;
        for (i32 s = kFirstCompanySlot; s <= kLastCompanySlot; ++s)
            active += g_companies[s].active ? '1' : '0';
        Say("own %d", g_ownSlot.company);
        Say("active %s", active.c_str());
        Say("host %d", g_netSession.HostPlayerId() != 0 &&
                           g_netSession.HostPlayerId() == g_netSession.ownPlayerId);
    }

    void Check() {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        int failures = 0;
        for (const std::string& f : headless::CheckTables()) {
            Say("fail %s", f.c_str());
            ++failures;
        }
        Say("checked %d", failures);
    }

    harness::GameHarness h;
    const Screen* screen_ = nullptr;
    bool launched_ = false;
};

// The script's lines: a whole file at once, or standard input as it comes.
class Script {
public:
    explicit Script(const char* path) : stdin_(std::strcmp(path, "-") == 0) {
        if (stdin_) return;
        std::ifstream f(path);
        ok_ = static_cast<bool>(f);
        for (std::string line; std::getline(f, line);) lines_.push_back(line);
        lines_.push_back("end");
    }
    bool Ok() const { return ok_; }
    // The next line, or false when none is there yet.
    bool Next(std::string& line) {
        if (stdin_) Read();
        if (next_ >= lines_.size()) return false;
        line = lines_[next_++];
        return true;
    }

private:
    void Read() {
        pollfd fd{0, POLLIN, 0};
        while (!eof_ && poll(&fd, 1, 0) > 0) {
            char buf[4096];
            const ssize_t n = read(0, buf, sizeof buf);
            if (n <= 0) {
                eof_ = true;
                partial_ += "\nend\n";
            } else {
                partial_.append(buf, static_cast<size_t>(n));
            }
            for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
                lines_.push_back(partial_.substr(0, nl));
                partial_.erase(0, nl + 1);
            }
        }
    }

    bool stdin_;
    bool ok_ = true;
    bool eof_ = false;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

void UseHome(const std::string& home) {
    for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
        setenv(var, home.c_str(), 1);
}

int Usage() {
    std::fprintf(stderr, "usage: harness_play --ini PATH --home DIR --time T SCRIPT|-\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* ini = nullptr;
    const char* home = nullptr;
    const char* script = nullptr;
    long time = 0;
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--ini") && value) ini = argv[++i];
        else if (!std::strcmp(argv[i], "--home") && value) home = argv[++i];
        else if (!std::strcmp(argv[i], "--time") && value)
            time = std::strtol(argv[++i], nullptr, 10);
        else if (!script) script = argv[i];
        else return Usage();
    }
    if (!ini || !home || !script || time <= 0) return Usage();
    UseHome(home);
    Script lines(script);
    if (!lines.Ok()) return Usage();

    plat::InstallSignalHandlers();
    // Machines side by side share the data directory: each writes its own copies at home.
    ForceDirectoryWritable(WritableAnswer::No);
    int code = 0;
    {
        Player player(ini);
        headless::FixRandomTime(static_cast<u32>(time));
        g_netHooks.sessionEnded = [] { g_sessionEnded.store(true); };
        if (!player.Launch()) return 1;
        bool failed = false;
        for (;;) {
            std::string line;
            if (lines.Next(line)) {
                if (!player.Run(line)) {
                    failed = !player.Ended() && line.rfind("end", 0) != 0;
                    break;
                }
                continue;
            }
            if (player.Ended()) break;
            player.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        code = failed ? 3 : g_app.exitCode;
        Say("exit %d", code);
    }
    return code;
}
