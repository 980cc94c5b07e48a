// The screen every UDP datagram passes before ENet reads it: connection tokens, attempts with
// and without them, strangers' room, datagrams on links. An endpoint (the one screened, with room
// for three strangers, two from one address, and little time for each) holds a link with a
// second, honest one. Eight sources send it what the input says: four sockets, sending the
// input's datagrams, and four ENet endpoints, doing as an honest machine's links would; half of
// each on 127.0.0.1, half on 127.0.0.2 (where it can be bound). Whatever they do, the honest link
// goes on: after them it carries a packet each way.
//
// Input: one byte of set-up, then datagrams, each a u16 (little-endian) and its bytes; the last
// runs to the end. The u16's low 11 bits are the datagram's length, bits 11-13 its source. From a
// socket (0-3) it is sent as it is, except: bit 14 asks for its checksum to be made right (as
// for a connection attempt), bit 15 for the token that socket was last given to be added after
// it. From an endpoint (4-7) its first byte says what the endpoint does: 0 connects (and waits
// for the link to come up or be refused), 1 closes its link, 2 waits its second byte in
// milliseconds (16 at most, 32 an input), letting the strangers' time run. Set-up bit 0: the
// endpoint first tries a link to socket 0, and a datagram of exactly 8 bytes from socket 0 is
// then sent as the answer to that attempt, those bytes its token.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Admission.h"
#include "platform/NetLinks.h"

namespace {

using plat::LinkEvent;
using plat::LinkEventType;
using Bytes = std::vector<std::uint8_t>;

constexpr int kSockets = 4;
constexpr int kEndpoints = 4;
constexpr std::uint32_t kOtherHost = 0x7F000002;  // 127.0.0.2
constexpr std::uint32_t kLengthMask = 0x07FF;
constexpr int kSourceShift = 11;
constexpr int kMaxWaitMs = 16, kMaxWaitsMs = 32;
// How long a stranger's connection is given to come up: a handshake here takes a millisecond.
constexpr int kConnectWaitMs = 25;
constexpr std::uint8_t kConnectCommand = 2;
// The endpoint's answer to an attempt without a token, and what follows an attempt with one.
constexpr std::uint8_t kTokenMagic[4] = {0x0F, 0xFE, 'L', 'k'};
// Waits end as soon as what they wait for comes; long, for a loaded machine.
constexpr int kWaitMs = 20000;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "datagram fuzz: %s\n", what);
    std::abort();
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Where a datagram's checksum sits: after the header word, and its send time when flagged.
std::size_t ChecksumAt(const Bytes& d) { return d.size() >= 2 && (d[0] & 0x80) ? 4 : 2; }

void MakeChecksumRight(Bytes& d) {
    const std::size_t at = ChecksumAt(d);
    if (d.size() < at + 4) return;
    std::memset(d.data() + at, 0, 4);
    const std::uint32_t crc = Crc32(d.data(), d.size());
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

sockaddr_in At(std::uint32_t host, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(host);
    a.sin_port = htons(port);
    return a;
}

sockaddr_in Loopback(std::uint16_t port) { return At(INADDR_LOOPBACK, port); }

// The strangers' room made small and their time short, so that a few sources fill it and a few
// milliseconds run it out.
plat::AdmissionLimits SmallRoom() {
    plat::AdmissionLimits l;
    l.places = 3;
    l.perHost = 2;
    l.handshakeMs = 2;
    l.askMs = 4;
    l.lifetimeMs = 12;
    return l;
}

// A stranger that does as an honest machine's links do.
struct Stranger {
    std::unique_ptr<plat::NetLinks> links = plat::NewEnetLinks();
    int link = -1;
    bool up = false;
};

struct Socket {
    int fd = -1;
    std::uint16_t port = 0;
    bool hasToken = false;
    std::uint8_t token[12] = {};  // connect id and token, as the endpoint answered them
};

// The endpoint, its honest partner and the sockets, kept for every input as a machine keeps its
// endpoint for a whole game.
struct World {
    std::unique_ptr<plat::NetLinks> screened = plat::NewEnetLinks(SmallRoom());
    std::unique_ptr<plat::NetLinks> honest = plat::NewEnetLinks();
    int screenedLink = -1, honestLink = -1;
    Socket sockets[kSockets];
    Stranger strangers[kEndpoints];
    std::uint8_t attemptId[4] = {};  // the connect id of the endpoint's own attempt at socket 0
    bool attempted = false;

    World() {
        if (!screened->Open({plat::kLoopbackHost, 0}) || !honest->Open({plat::kLoopbackHost, 0}))
            Fail("cannot open the endpoints");
        // The second address where this machine has it, else the first again.
        const std::uint32_t other = Bindable(kOtherHost) ? kOtherHost : plat::kLoopbackHost;
        for (int i = 0; i < kSockets; ++i) {
            Socket& s = sockets[i];
            s.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            sockaddr_in a = At(i < kSockets / 2 ? plat::kLoopbackHost : other, 0);
            socklen_t len = sizeof a;
            if (s.fd < 0 || bind(s.fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
                getsockname(s.fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
                Fail("cannot open a socket");
            s.port = ntohs(a.sin_port);
        }
        for (int i = 0; i < kEndpoints; ++i)
            if (!strangers[i].links->Open({i < kEndpoints / 2 ? plat::kLoopbackHost : other, 0}))
                Fail("cannot open a stranger's endpoint");
        Link();
    }

    void Link() {
        honestLink = honest->Connect(screened->Bound());
        if (honestLink < 0) Fail("no link");
        honest->SetTimeout(honestLink, 60000);
        screenedLink = -1;
        bool up = false;
        for (const auto end = Deadline(); (!up || screenedLink < 0) && Before(end);) {
            LinkEvent ev;
            if (honest->Poll(ev, 1) && ev.link == honestLink) {
                if (ev.type != LinkEventType::Connected) Fail("the honest link failed");
                up = true;
            }
            if (screened->Poll(ev, 1) && ev.type == LinkEventType::Connected) {
                screenedLink = ev.link;
                screened->Admit(ev.link);
                screened->SetTimeout(ev.link, 60000);
            }
        }
        if (!up || screenedLink < 0) Fail("the honest link did not come up");
    }

    static bool Bindable(std::uint32_t host) {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const sockaddr_in a = At(host, 0);
        const bool ok = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
        if (fd >= 0) close(fd);
        return ok;
    }

    static std::chrono::steady_clock::time_point Deadline() {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    }
    static bool Before(std::chrono::steady_clock::time_point end) {
        return std::chrono::steady_clock::now() < end;
    }

    // Reads what came back to the sockets: tokens, and the endpoint's own attempt.
    void ReadSockets() {
        std::uint8_t buf[2048];
        for (Socket& s : sockets)
            for (ssize_t n; (n = recv(s.fd, buf, sizeof buf, 0)) > 0;) {
                if (n == 16 && std::memcmp(buf, kTokenMagic, 4) == 0) {
                    std::memcpy(s.token, buf + 4, 12);
                    s.hasToken = true;
                } else if (&s == &sockets[0] && n >= 2 + 4 + 48 &&
                           ((buf[0] << 8 | buf[1]) & 0x0FFF) == 0x0FFF) {
                    // A connection attempt: its connect id at byte 40 of its command.
                    const std::size_t command = ((buf[0] & 0x80) ? 4 : 2) + 4;
                    if (static_cast<std::size_t>(n) >= command + 48 &&
                        (buf[command] & 0x0F) == kConnectCommand) {
                        std::memcpy(attemptId, buf + command + 40, 4);
                        attempted = true;
                    }
                }
            }
    }

    // Serves the endpoint; strangers' links that come up are left as strangers.
    void Serve(int rounds) {
        LinkEvent ev;
        for (int i = 0; i < rounds; ++i) {
            while (screened->Poll(ev, 0)) {
                if (ev.type == LinkEventType::Failed) Fail("the endpoint failed");
                if (ev.link == screenedLink && ev.type == LinkEventType::Disconnected)
                    Fail("the honest link was lost to strangers' datagrams");
            }
            while (honest->Poll(ev, 0))
                if (ev.link == honestLink && ev.type == LinkEventType::Disconnected)
                    Fail("the honest link was lost at its other end");
            for (Stranger& st : strangers)
                while (st.links->Poll(ev, 0)) {
                    if (ev.link != st.link) continue;
                    if (ev.type == LinkEventType::Connected) st.up = true;
                    else if (ev.type == LinkEventType::Disconnected) st.link = -1;
                }
            ReadSockets();
        }
    }

    // What the input asks of stranger `st`; `waited` counts the input's waits.
    void Act(Stranger& st, const Bytes& d, int& waited) {
        if (d.empty()) return;
        switch (d[0] % 3) {
        case 0:
            if (st.link >= 0) return;
            st.up = false;
            st.link = st.links->Connect(screened->Bound());
            if (st.link >= 0) st.links->SetTimeout(st.link, 1000);
            // Up soon, or not at all: a refused attempt would go on trying for its whole time.
            for (const auto end =
                     std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectWaitMs);
                 st.link >= 0 && !st.up && Before(end);)
                Serve(1);
            return;
        case 1:
            if (st.link < 0) return;
            st.links->Drop(st.link);
            st.link = -1;
            st.up = false;
            Serve(4);
            return;
        default: {
            const int asked = d.size() > 1 ? d[1] % (kMaxWaitMs + 1) : 1;
            const int ms = std::min(asked, kMaxWaitsMs - waited);
            if (ms <= 0) return;
            waited += ms;
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            while (Before(end)) Serve(1);
            return;
        }
        }
    }

    void Send(const Socket& s, const Bytes& d) {
        const sockaddr_in to = Loopback(screened->Bound().port);
        (void)!sendto(s.fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                      sizeof to);
    }

    // A packet each way on the honest link.
    void Ping() {
        static const std::uint8_t ping[] = {'p', 'i', 'n', 'g'};
        if (!honest->Send(honestLink, ping, 4, true, 0) ||
            !Await(*screened, screenedLink, *honest) ||
            !screened->Send(screenedLink, ping, 4, true, 0) ||
            !Await(*honest, honestLink, *screened))
            Fail("the honest link carries nothing");
    }

    bool Await(plat::NetLinks& at, int link, plat::NetLinks& other) {
        LinkEvent ev;
        for (const auto end = Deadline(); Before(end);) {
            other.Service(0);
            if (!at.Poll(ev, 1)) continue;
            if (ev.link != link) continue;
            if (ev.type == LinkEventType::Disconnected) return false;
            if (ev.type == LinkEventType::Received && ev.size == 4) return true;
        }
        return false;
    }
};

World& TheWorld() {
    // Served on this thread alone, and kept to the end: nothing to stop at exit.
    static World* world = new World;
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    World& w = TheWorld();
    int attempt = -1;
    if (data[0] & 1) {
        w.attempted = false;
        attempt = w.screened->Connect({plat::kLoopbackHost, w.sockets[0].port});
        for (int i = 0; i < 200 && !w.attempted; ++i) w.Serve(1);
    }
    std::size_t at = 1;
    int waited = 0;
    while (at < size) {
        std::uint32_t word = 0;
        if (size - at >= 2) {
            word = data[at] | static_cast<std::uint32_t>(data[at + 1]) << 8;
            at += 2;
        } else {
            word = static_cast<std::uint32_t>(size - at);
        }
        const std::size_t n = std::min<std::size_t>(word & kLengthMask, size - at);
        Bytes d(data + at, data + at + n);
        at += n;
        const int source = static_cast<int>(word >> kSourceShift) & 7;
        if (source >= kSockets) {
            w.Act(w.strangers[source - kSockets], d, waited);
            continue;
        }
        Socket& s = w.sockets[source];
        if (attempt >= 0 && w.attempted && &s == &w.sockets[0] && d.size() == 8) {
            // The answer to the endpoint's own attempt, with this token.
            Bytes answer(kTokenMagic, kTokenMagic + 4);
            answer.insert(answer.end(), w.attemptId, w.attemptId + 4);
            answer.insert(answer.end(), d.begin(), d.end());
            d = answer;
        } else {
            if (word & 0x4000) MakeChecksumRight(d);
            if ((word & 0x8000) && s.hasToken) {
                // The attempt the token was made for carries its connect id.
                const std::size_t command = ChecksumAt(d) + 4;
                if (d.size() == command + 48) {
                    std::memcpy(d.data() + command + 40, s.token, 4);
                    if (word & 0x4000) MakeChecksumRight(d);
                }
                d.insert(d.end(), kTokenMagic, kTokenMagic + 4);
                d.insert(d.end(), s.token + 4, s.token + 12);
            }
        }
        w.Send(s, d);
        w.Serve(2);
    }
    w.Serve(4);
    w.Ping();
    if (attempt >= 0) w.screened->Drop(attempt);
    // The next input finds the strangers as a new one would.
    for (Stranger& st : w.strangers)
        if (st.link >= 0) {
            st.links->Drop(st.link);
            st.link = -1;
        }
    return 0;
}
