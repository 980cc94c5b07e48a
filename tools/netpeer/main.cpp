// A small peer on the session transport over ENet, for tests and for trying sessions by hand.
//
//   netpeer host [--addr A] [--port P] [--name SESSION] [--player NAME] [--max N] [--timeout MS]
//   netpeer join [--addr A] [--port P] [--player NAME] [--instance HEX] [--timeout MS]
//                [--join-timeout MS] [--tries N] [--lie LIE]
//   netpeer enum [--addr A] [--port P]
//
// --timeout is the link time-out: a machine silent this long counts as gone (the transport's
// default unless given), --join-timeout how long a join waits for its answer (likewise).
// --tries: a join that fails is tried again, the list looked up anew, up
// to N times in all, as a player tries again from the list; each try but the last that fails
// says "join-again STATUS". --lie makes a hostile machine that does all an honest one does but
// one thing: "mute:PORT" sends nothing to the machine at that port, "only-host" keeps no link
// but the host's (it answers nobody else), "no-taken" never says what it took in.
//
// It prints one line per event, each after the time it was printed ("@MS ", milliseconds of the
// system's monotonic clock): "port N" (where it is reached, host or joiner), "instance HEX",
// "joined", "join-failed STATUS", "id N",
// "created ID NAME", "destroyed ID", "host", "lost", "msg FROM TEXT" (a run of '~' that ends a
// text is shown as "~SIZE", SIZE the whole message's length). Commands, one a line on standard
// input:
//   send ID TEXT          to player ID (0: every player)
//   burst ID COUNT [SIZE] COUNT messages "seq N", padded with '~' to SIZE bytes, as fast as the
//                         transport takes them; then "burst-done COUNT MS"
//   tick MS               "tick N" to every player every MS milliseconds; "tick 0" stops, then
//                         "ticked COUNT"
//   stall MS              the transport stops serving its links for MS ms, as a stopped process
//   hold MS               the messages are not read for MS ms, as a slow game
//   mem                   "mem BYTES": the heap in use
//   lines COUNT           COUNT lines of the network's line writer at once, "line N", of the kind
//                         refusals are
//   close, open, list, raw ID HEX, rawu ID HEX (unreliable), rawc ID HEX (channel 1),
//   big ID SIZE (a message of SIZE bytes, unchecked), quit. End of input is "quit", once the
//   commands before it ran.
//   expect TEXT MS        the commands after it wait until a line printed since the last expect
//                         holds TEXT (burst, tick and hold go on meanwhile); exit code 3 when
//                         none did within MS milliseconds
// The address defaults to 127.0.0.1; nothing is ever broadcast.
#include <malloc.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define NETPEER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NETPEER_ASAN 1
#endif
#endif
#ifdef NETPEER_ASAN
// The sanitizer's own count of the heap in use, without what it keeps back after a free.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "Lies.h"
#include "platform/NetLinks.h"
#include "platform/NetLog.h"
#include "session/Frames.h"
#include "session/Transport.h"

namespace {

using session::NetStatus;

// A member's data frame before its bytes: the type, the number, one receiver.
constexpr std::uint32_t kDataHeader = 1 + 4 + 1 + 4;

const std::uint8_t kAppId[16] = {0x41, 0x52, 0x92, 0x33, 0xF8, 0x05, 0xD0, 0x11,
                                 0x80, 0x63, 0x00, 0xA0, 0xC9, 0x0A, 0xE8, 0x91};

const char* StatusName(NetStatus s) {
    switch (s) {
    case NetStatus::Ok: return "ok";
    case NetStatus::Failed: return "failed";
    case NetStatus::InvalidParams: return "invalid";
    case NetStatus::NoSession: return "nosession";
    case NetStatus::Refused: return "refused";
    case NetStatus::Full: return "full";
    case NetStatus::TimedOut: return "timeout";
    case NetStatus::NotHost: return "nothost";
    case NetStatus::Busy: return "busy";
    case NetStatus::NoMessages: return "nomessages";
    case NetStatus::BufferTooSmall: return "toosmall";
    case NetStatus::SessionLost: return "sessionlost";
    }
    return "?";
}

std::uint64_t NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Every line printed, without its time, for "expect"; those before `g_expectFrom` were matched.
std::vector<std::string> g_said;
std::size_t g_expectFrom = 0;

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
    static char line[session::kNetMaxData + 64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::printf("@%llu %s\n", static_cast<unsigned long long>(NowMs()), line);
    std::fflush(stdout);
    g_said.emplace_back(line);
}

struct Options {
    std::string mode;
    std::string addr;
    long port = 48200;
    std::string name = "Session";
    std::string player = "Peer";
    bool createPlayer = true;
    long max = 9;
    long timeout = session::kNetDefaultLinkTimeoutMs;
    long joinTimeout = 0;  // the transport's
    std::string instance;
    long tries = 1;
    netpeer::LieConfig lie;
};

bool ParseHex(const std::string& hex, std::vector<std::uint8_t>& out) {
    if (hex.size() % 2) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        char pair[3] = {hex[i], hex[i + 1], 0};
        char* end = nullptr;
        const long v = std::strtol(pair, &end, 16);
        if (*end) return false;
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    if (argc < 2) return false;
    o.mode = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--no-player") o.createPlayer = false;
        else if (!hasValue) return false;
        else if (a == "--addr") o.addr = argv[++i];
        else if (a == "--port") o.port = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--name") o.name = argv[++i];
        else if (a == "--player") o.player = argv[++i];
        else if (a == "--max") o.max = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--timeout") o.timeout = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--join-timeout") o.joinTimeout = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--instance") o.instance = argv[++i];
        else if (a == "--lie") {
            if (!netpeer::ParseLie(argv[++i], o.lie)) return false;
        } else if (a == "--tries") o.tries = std::strtol(argv[++i], nullptr, 10);
        else return false;
    }
    return (o.mode == "host" || o.mode == "join" || o.mode == "enum") && o.port >= 0 &&
           o.port <= 65535 && o.timeout > 0 && o.joinTimeout >= 0 && o.tries >= 1 && o.tries <= 100;
}

// A text, with the run of '~' that pads a burst's message shown by the message's length.
std::string Shown(const std::uint8_t* text, std::uint32_t size) {
    const auto* tilde = static_cast<const std::uint8_t*>(std::memchr(text, '~', size));
    if (!tilde) return std::string(reinterpret_cast<const char*>(text), size);
    for (const std::uint8_t* p = tilde; p < text + size; ++p)
        if (*p != '~') return "corrupt " + std::to_string(size);
    return std::string(reinterpret_cast<const char*>(text), tilde - text) + "~" +
           std::to_string(size);
}

void PrintMessages(session::NetTransport& net) {
    static std::uint8_t buffer[session::kNetMaxData + 1];
    session::NetMessage m;
    while (net.Receive(m, buffer, session::kNetMaxData) == NetStatus::Ok) {
        switch (m.type) {
        case session::NetMessageType::Data:
            Say("msg %u %s", m.from, Shown(buffer, m.size).c_str());
            break;
        case session::NetMessageType::PlayerCreated:
            buffer[m.size] = 0;
            Say("created %u %s", m.player, reinterpret_cast<char*>(buffer));
            break;
        case session::NetMessageType::PlayerDestroyed: Say("destroyed %u", m.player); break;
        case session::NetMessageType::BecameHost: Say("host"); break;
        case session::NetMessageType::SessionLost: Say("lost"); break;
        }
    }
}

void SendRaw(session::NetTransport& net, unsigned id, const std::vector<std::uint8_t>& bytes,
             bool reliable, std::uint8_t channel) {
    const NetStatus s = net.SendUnchecked(id, bytes.data(),
                                          static_cast<std::uint32_t>(bytes.size()), reliable,
                                          channel);
    if (s != NetStatus::Ok) Say("send-failed %s", StatusName(s));
}

// What the peer goes on doing between commands.
struct Work {
    // burst
    bool bursting = false;
    unsigned burstTo = 0, burstCount = 0, burstSize = 0, burstNext = 0;
    std::uint64_t burstStart = 0;
    // tick
    unsigned tickMs = 0, tickNext = 0;
    std::uint64_t tickDue = 0;
    bool tickFailed = false;
    // hold
    std::uint64_t holdUntil = 0;
    // expect: the commands after it wait, the work above goes on
    bool expecting = false;
    std::string expected;
    long expectMs = 0;
    std::uint64_t expectEnd = 0;
};

NetStatus SendText(session::NetTransport& net, unsigned to, const std::string& text) {
    return net.Send(to, reinterpret_cast<const std::uint8_t*>(text.data()),
                    static_cast<std::uint32_t>(text.size()));
}

// Sends what the transport takes now; Busy waits for the next round.
void RunBurst(session::NetTransport& net, Work& w) {
    for (int n = 0; w.bursting && n < 64; ++n) {
        std::string text = "seq " + std::to_string(w.burstNext);
        if (w.burstSize > text.size() + 1) {
            text += ' ';
            text.append(w.burstSize - text.size(), '~');
        }
        const NetStatus s = SendText(net, w.burstTo, text);
        if (s == NetStatus::Busy) return;
        if (s != NetStatus::Ok) {
            Say("send-failed %s", StatusName(s));
            w.bursting = false;
            return;
        }
        if (++w.burstNext == w.burstCount) {
            w.bursting = false;
            Say("burst-done %u %llu", w.burstCount,
                static_cast<unsigned long long>(NowMs() - w.burstStart));
        }
    }
}

void RunTick(session::NetTransport& net, Work& w) {
    if (!w.tickMs || NowMs() < w.tickDue) return;
    const NetStatus s = SendText(net, 0, "tick " + std::to_string(w.tickNext));
    if (s == NetStatus::Ok) {
        ++w.tickNext;
        w.tickDue += w.tickMs;
        if (w.tickDue < NowMs()) w.tickDue = NowMs();
        w.tickFailed = false;
    } else if (s != NetStatus::Busy && !w.tickFailed) {
        Say("send-failed %s", StatusName(s));
        w.tickFailed = true;
    }
}

std::uint64_t HeapInUse() {
#ifdef NETPEER_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Whether a line printed since the last match holds `text`; the next match starts after it.
bool Matched(const std::string& text) {
    for (std::size_t i = g_expectFrom; i < g_said.size(); ++i)
        if (g_said[i].find(text) != std::string::npos) {
            g_expectFrom = i + 1;
            return true;
        }
    return false;
}

// Runs one command line; false to end.
bool RunCommand(session::NetTransport& net, Work& work, const std::string& line) {
    char word[16] = {};
    unsigned id = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "%15s%n", word, &used) != 1) return true;
    const std::string cmd = word;
    const char* rest = line.c_str() + used;
    if (cmd == "quit") return false;
    if (cmd == "send" && std::sscanf(rest, " %u %n", &id, &used) == 1) {
        const char* text = rest + used;
        const NetStatus s = net.Send(id, reinterpret_cast<const std::uint8_t*>(text),
                                     static_cast<std::uint32_t>(std::strlen(text)));
        if (s != NetStatus::Ok) Say("send-failed %s", StatusName(s));
    } else if (cmd == "burst") {
        unsigned count = 0, size = 0;
        if (std::sscanf(rest, " %u %u %u", &id, &count, &size) < 2 || count == 0 ||
            size >= session::kNetMaxData)
            return true;
        work.bursting = true;
        work.burstTo = id;
        work.burstCount = count;
        work.burstSize = size;
        work.burstNext = 0;
        work.burstStart = NowMs();
    } else if (cmd == "tick") {
        unsigned ms = 0;
        if (std::sscanf(rest, " %u", &ms) != 1) return true;
        if (ms == 0 && work.tickMs) Say("ticked %u", work.tickNext);
        work.tickMs = ms;
        work.tickDue = NowMs();
    } else if (cmd == "stall" || cmd == "hold") {
        unsigned ms = 0;
        if (std::sscanf(rest, " %u", &ms) != 1) return true;
        if (cmd == "stall") net.Pause(ms);
        else work.holdUntil = NowMs() + ms;
        Say("%s %u", cmd.c_str(), ms);
    } else if (cmd == "mem") {
        Say("mem %llu", static_cast<unsigned long long>(HeapInUse()));
    } else if (cmd == "lines") {
        unsigned count = 0;
        if (std::sscanf(rest, " %u", &count) != 1) return true;
        for (unsigned i = 0; i < count; ++i) plat::NetLog("line %u", i);
    } else if (cmd == "close" || cmd == "open") {
        const NetStatus s = net.SetJoinable(cmd == "open");
        Say("joinable %s", s == NetStatus::Ok ? (cmd == "open" ? "1" : "0") : StatusName(s));
    } else if (cmd == "list") {
        session::NetPlayerInfo players[session::kNetMaxMachines];
        int count = 0;
        net.ListPlayers(players, session::kNetMaxMachines, count);
        std::string out = "players";
        for (int i = 0; i < count; ++i) {
            out += ' ';
            out += std::to_string(players[i].id);
            out += ':';
            out += players[i].name;
        }
        Say("%s", out.c_str());
    } else if (cmd == "raw" || cmd == "rawu" || cmd == "rawc") {
        char hex[512] = {};
        std::vector<std::uint8_t> bytes;
        if (std::sscanf(rest, " %u %511s", &id, hex) != 2 || !ParseHex(hex, bytes)) return true;
        SendRaw(net, id, bytes, cmd != "rawu", cmd == "rawc" ? 1 : 0);
    } else if (cmd == "expect") {
        std::string args = rest;
        while (!args.empty() && args.back() == ' ') args.pop_back();
        const std::size_t blank = args.rfind(' ');
        const std::size_t from = args.find_first_not_of(' ');
        char* end = nullptr;
        const long ms =
            blank == std::string::npos ? -1 : std::strtol(args.c_str() + blank + 1, &end, 10);
        if (ms < 0 || *end || from == std::string::npos || from >= blank) {
            Say("unknown expect%s", rest);
            return true;
        }
        work.expecting = true;
        work.expected = args.substr(from, blank - from);
        work.expectMs = ms;
        work.expectEnd = NowMs() + static_cast<std::uint64_t>(ms);
    } else if (cmd == "big") {
        // A message to player ID, its header as a member's is, of SIZE bytes.
        unsigned size = 0;
        if (std::sscanf(rest, " %u %u", &id, &size) != 2 ||
            size > plat::NetLinks::kMaxPacket - kDataHeader)
            return true;
        std::vector<std::uint8_t> bytes(size + kDataHeader, 'x');
        session::WireWriter w(bytes.data(), kDataHeader);
        w.U8(static_cast<std::uint8_t>(session::Frame::Data));
        w.U32(0x7FFFFFFF);
        w.U8(1);
        w.U32(id);
        SendRaw(net, id, bytes, true, 0);
    } else {
        Say("unknown %s", cmd.c_str());
    }
    return true;
}

// Whether the expect under way may let the next commands run; ends the program with 3 when
// nothing matched in time.
bool ExpectDone(Work& work) {
    if (!work.expecting) return true;
    if (Matched(work.expected)) {
        work.expecting = false;
        return true;
    }
    if (NowMs() < work.expectEnd) return false;
    std::fprintf(stderr, "netpeer: no line with \"%s\" within %ld ms\n", work.expected.c_str(),
                 work.expectMs);
    std::fflush(stderr);
    std::_Exit(3);  // the transport's thread still runs
}

void Serve(session::NetTransport& net) {
    std::string pending;
    Work work;
    bool ended = false;  // end of input: quit once every command before it ran
    for (;;) {
        if (NowMs() >= work.holdUntil) PrintMessages(net);
        RunTick(net, work);
        RunBurst(net, work);
        // Commands run in order; one after an expect waits for its match.
        for (std::size_t nl; ExpectDone(work) && (nl = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (!RunCommand(net, work, line)) return;
        }
        if (ended && !work.expecting) return;
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const int r = poll(ended ? nullptr : &in, ended ? 0 : 1,
                           work.bursting                   ? 1
                           : work.tickMs || work.expecting ? 2
                                                           : 5);
        if (r <= 0) continue;
        char buf[4096];
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            ended = true;
            continue;
        }
        pending.append(buf, static_cast<std::size_t>(n));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: netpeer host|join|enum [--addr A] [--port P] [--name SESSION] "
                     "[--player NAME] [--no-player] [--max N] [--timeout MS] [--instance HEX] "
                     "[--join-timeout MS] [--tries N] [--lie mute:PORT|only-host|no-taken]\n");
        return 2;
    }
    plat::NetAddress at;
    if (!plat::ParseNetAddress(o.addr.c_str(), static_cast<std::uint16_t>(o.port), at)) {
        std::fprintf(stderr, "netpeer: not an IPv4 address: %s\n", o.addr.c_str());
        return 2;
    }
    session::NetTransport::Config config;
    config.linkTimeoutMs = static_cast<std::uint32_t>(o.timeout);
    if (o.joinTimeout) config.joinTimeoutMs = static_cast<std::uint32_t>(o.joinTimeout);
    netpeer::SetLie(o.lie);
    session::NetTransport net(o.lie.lie == netpeer::Lie::None ? &plat::NewEnetLinks
                                                              : &netpeer::NewLyingLinks,
                              config);

    if (o.mode == "enum") {
        session::NetSessionInfo found[20];
        int count = 0;
        const NetStatus s = net.EnumSessions(at, kAppId, found, 20, count);
        for (int i = 0; i < count; ++i)
            Say("session %s %u/%u", found[i].name, found[i].machines, found[i].maxMachines);
        Say("sessions %d %s", count, StatusName(s));
        return s == NetStatus::Ok ? 0 : 1;
    }

    if (o.mode == "host") {
        const NetStatus s =
            net.Host(at, o.name.c_str(), kAppId, 0x2044, static_cast<std::uint32_t>(o.max));
        if (s != NetStatus::Ok) {
            Say("host-failed %s", StatusName(s));
            return 1;
        }
        Say("port %u", net.BoundAddress().port);
        std::uint8_t instance[16];
        net.SessionInstance(instance);
        char hex[33];
        for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", instance[i]);
        Say("instance %s", hex);
    } else {
        std::vector<std::uint8_t> instance;
        if (!o.instance.empty() && (!ParseHex(o.instance, instance) || instance.size() != 16)) {
            std::fprintf(stderr, "netpeer: an instance is 32 hex digits\n");
            return 2;
        }
        for (long tried = 1;; ++tried) {
            const char* failed = nullptr;
            if (o.instance.empty()) {
                session::NetSessionInfo found[20];
                int count = 0;
                net.EnumSessions(at, kAppId, found, 20, count);
                if (count == 0) failed = "nosession";
                else instance.assign(found[0].instance, found[0].instance + 16);
            }
            if (!failed) {
                const NetStatus s = net.Join(at, kAppId, instance.data());
                if (s == NetStatus::Ok) break;
                failed = StatusName(s);
            }
            if (tried >= o.tries) {
                Say("join-failed %s", failed);
                return 1;
            }
            Say("join-again %s", failed);
        }
        Say("joined");
        Say("port %u", net.BoundAddress().port);
    }
    if (o.createPlayer) {
        std::uint32_t id = 0;
        const NetStatus s = net.CreatePlayer(o.player.c_str(), id);
        if (s != NetStatus::Ok) Say("player-failed %s", StatusName(s));
        else Say("id %u", id);
    }
    Serve(net);
    net.Leave();
    return 0;
}
