// What the session offers its callers: results, messages, the players and the bounds.
#pragma once

#include <cstdint>

namespace session {

enum class NetStatus : std::uint8_t {
    Ok,
    Failed,         // the endpoint could not be opened, or the operation could not run
    InvalidParams,  // a size, id or name the session does not accept
    NoSession,      // nothing is hosted or joined, or the session asked for is not there
    Refused,        // the host refused the join: closed to joins, or another session
    Full,           // the session already holds its maximum of machines
    TimedOut,
    NotHost,  // only the host may do this
    Busy,     // a queue is full
    NoMessages,
    BufferTooSmall,
    SessionLost,  // the session this machine was in was lost (till it leaves, hosts or joins)
};

enum class NetMessageType : std::uint8_t {
    Data,             // a player's message; `from` is the sender's player id
    PlayerCreated,    // `player` was created (its name is the message's bytes)
    PlayerDestroyed,  // `player` left
    BecameHost,       // the host left and this machine is the host now
    SessionLost,      // this machine can no longer take part in the session
};

struct NetMessage {
    NetMessageType type = NetMessageType::Data;
    std::uint32_t from = 0;
    std::uint32_t player = 0;
    std::uint32_t size = 0;
};

constexpr int kNetMaxMachines = 8;
constexpr int kNetNameSize = 200;             // names are cut to 199 characters
constexpr std::uint32_t kNetMaxData = 40000;  // a message must be shorter than this
// What one machine may have sent another that the other has not taken in yet: beyond it Send
// answers Busy. In bytes, and in messages.
constexpr std::uint32_t kNetLinkSendBound = 256 * 1024;
constexpr std::uint32_t kNetLinkSendMessages = 1024;
// A silent machine counts as gone after this long, unless configured otherwise.
constexpr std::uint32_t kNetDefaultLinkTimeoutMs = 20000;
// What a blocking operation waits beyond its own limit before it answers TimedOut: the network
// thread may be slow to get to it on a loaded machine.
constexpr std::uint32_t kNetOpMarginMs = 500;
// A join or a look for sessions at an address from which nothing at all came back within this
// long ends there: nothing listens. Once something answered, it waits out its whole time-out.
constexpr std::uint32_t kNetFirstAnswerMs = 1500;
// Sessions one enumeration lists at most.
constexpr int kNetMaxSessionsListed = 20;

struct NetSessionInfo {
    std::uint8_t instance[16] = {};
    char name[kNetNameSize] = {};
    std::uint32_t flags = 0;
    std::uint32_t machines = 0;
    std::uint32_t maxMachines = 0;
};

struct NetPlayerInfo {
    std::uint32_t id = 0;
    char name[kNetNameSize] = {};
};

}  // namespace session
