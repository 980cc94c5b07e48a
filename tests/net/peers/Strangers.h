// Strangers on 127.0.0.1 for the session tests: a relay that passes a machine's datagrams on and
// forges mangled copies of them, and a flood of connection attempts.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace nettest {

// The standard CRC-32, as ENet's packet checksum computes it.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

// An ENet connection attempt as one datagram: where its connect id and its checksum sit.
struct ConnectAttempt {
    std::vector<std::uint8_t> bytes;
    std::size_t checksumAt = 0, connectIdAt = 0;

    // Reads a captured datagram; false when it is not a connection attempt with a checksum.
    bool Read(const std::uint8_t* data, std::size_t size);
    bool ChecksumHolds() const;
    // Another connect id, and the checksum made right for it.
    void SetConnectId(std::uint32_t id);
};

// Listens on 127.0.0.1 at a free port and passes datagrams on to `target` there, each client
// through a socket of its own, and the answers back. While noisy, every datagram passed either
// way is followed by mangled copies sent from the same address: bits flipped, cut short, its
// header with random bytes after it, and random bytes. It can also forge, from a client's
// address, the ENet disconnect of the client's link, as anyone who sees the traffic could.
class Relay {
public:
    explicit Relay(std::uint16_t target);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    bool Ok() const { return listen_ >= 0; }
    std::uint16_t Port() const { return port_; }
    void SetNoise(bool on) { noise_ = on; }
    // Every datagram passed either way waits this long first, as over a long way.
    void SetDelay(std::uint32_t oneWayMs) { delay_ = oneWayMs; }
    std::uint64_t Forged() const { return forged_; }
    // Sends the target an ENet disconnect with a correct checksum from the address of the
    // latest client with a link up; false when there is none.
    bool ForgeDisconnect();

private:
    struct Client {
        std::uint32_t host;
        std::uint16_t port;
        int socket;
        // Of the client's link to the target, as its datagrams show them.
        bool hasConnectId = false, hasHeader = false;
        std::uint8_t connectId[4] = {};
        std::uint16_t header = 0;  // peer id and session bits
    };
    // Notes what a datagram from `c` to the target says of its link.
    static void Learn(Client& c, const std::uint8_t* data, std::size_t size);
    void Run();
    void Forge(int socket, const std::uint8_t* data, std::size_t size, const void* to);
    // Sends now, or once the delay passed; `to` null: on a connected socket.
    void Pass(int socket, const std::uint8_t* data, std::size_t size, const void* to);
    void PassDue();
    struct Delayed {
        std::chrono::steady_clock::time_point due;
        int socket;
        bool toClient;
        std::uint32_t host;
        std::uint16_t port;
        std::vector<std::uint8_t> bytes;
    };
    std::deque<Delayed> delayed_;
    std::atomic<std::uint32_t> delay_{0};

    int listen_ = -1;
    std::uint16_t port_ = 0, target_ = 0;
    std::mutex mutex_;  // guards clients_
    std::vector<Client> clients_;
    std::atomic<bool> stop_{false}, noise_{false};
    std::atomic<std::uint64_t> forged_{0};
    std::mt19937 random_{20240611};
    std::thread thread_;
};

// Sends copies of `attempt` to 127.0.0.1:`port`, each with a new connect id, from `sockets`
// sockets bound to each of `hosts` (IPv4, host order) in turn: `perSecond` a second, or as fast
// as the sockets take them. With `answerTokens` each attempt the host answers with a token comes
// again with it, as an honest machine's does (`tokenDelayMs` later), and then says nothing more;
// else nothing that comes back is read.
class ConnectFlood {
public:
    ConnectFlood(const ConnectAttempt& attempt, std::uint16_t port,
                 const std::vector<std::uint32_t>& hosts, int sockets, int perSecond = 0,
                 bool answerTokens = false, int tokenDelayMs = 0);
    ~ConnectFlood();
    ConnectFlood(const ConnectFlood&) = delete;
    ConnectFlood& operator=(const ConnectFlood&) = delete;

    int Sockets() const { return static_cast<int>(sockets_.size()); }
    void Stop();
    std::uint64_t Sent() const { return sent_; }
    // Attempts sent again with their token.
    std::uint64_t Answered() const { return answered_; }

private:
    void Run(ConnectAttempt attempt, std::uint16_t port, int perSecond);
    // Sends again, with its token, each attempt the host answered.
    void AnswerTokens(ConnectAttempt& attempt, const void* to);

    std::vector<int> sockets_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> sent_{0}, answered_{0};
    bool answerTokens_ = false;
    int tokenDelayMs_ = 0;
    // Attempts with their tokens, waiting to go back: when, from which socket, what.
    struct Late {
        std::chrono::steady_clock::time_point at;
        int socket;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Late> late_;
    std::thread thread_;
};

// Strangers that do all an honest machine's links do up to the handshake, and then no more: each
// of `perSecond` attempts a second, from `hosts` in turn (several ports each), proves its address
// with the token and answers the handshake, as the session's own links do (they are those), then
// says nothing; with `speakOnce` it asks for the list of the sessions and goes quiet.
class HandshakeFlood {
public:
    HandshakeFlood(std::uint16_t port, const std::vector<std::uint32_t>& hosts, int perSecond,
                   bool speakOnce = false);
    ~HandshakeFlood();
    HandshakeFlood(const HandshakeFlood&) = delete;
    HandshakeFlood& operator=(const HandshakeFlood&) = delete;

    void Stop();
    std::uint64_t Attempts() const { return attempts_; }
    // Attempts whose handshake the host answered and that answered it back.
    std::uint64_t Handshakes() const { return handshakes_; }

private:
    void Run(std::uint16_t port, int perSecond, bool speakOnce);

    std::vector<std::uint32_t> hosts_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> attempts_{0}, handshakes_{0};
    std::thread thread_;
};

// Whether a UDP socket can be bound to `host` (IPv4, host order) here.
bool CanBind(std::uint32_t host);

// Catches the first connection attempt that reaches a socket on 127.0.0.1: `aim` is told its
// port and makes something connect there.
bool CaptureAttempt(const std::function<void(std::uint16_t port)>& aim, ConnectAttempt& out,
                    int timeoutMs);

// The connection attempts that reach a socket on 127.0.0.1, never answered, until `done` holds
// or `timeoutMs` passed: `aim` is told its port and makes something connect there.
int CountAttempts(const std::function<void(std::uint16_t port)>& aim,
                  const std::function<bool()>& done, int timeoutMs);

}  // namespace nettest
