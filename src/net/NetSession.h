// The one network session object: the connections offered, hosting, finding and joining a
// session, the player of this machine, the players of the session, and the game's text messages.
// It sits on the platform's session transport; the name lists and buffers are fixed tables.
#pragma once

#include <atomic>

#include "net/NetResult.h"
#include "shell/Types.h"

namespace session {
class NetTransport;
}

constexpr int kNetListSize = 20;
constexpr int kNetNameLength = 200;  // 199 characters and the terminator
using NetName = char[kNetNameLength];

constexpr u32 kNetReceiveCapacity = 40000;  // a message must be shorter
constexpr u32 kNetSendTextSize = 100000;
constexpr int kNetHostAddressSize = 24;

// The identity of this game in every session it hosts or looks for.
extern const u8 kNetApplicationId[16];
// Keep-alive, host migration, the reliable protocol; the session's own count of players, which
// the transport caps at eight machines.
constexpr u32 kNetSessionFlags = 0x2044;
constexpr u32 kNetSessionMaxPlayers = 9;

// System messages as they stand in g_netReceiveBuffer after Receive: the type in the first
// 32-bit word; for a player created or destroyed, 1 in the second and the player id in the third.
constexpr u32 kNetSysCreatePlayer = 0x0003;
constexpr u32 kNetSysDestroyPlayer = 0x0005;
constexpr u32 kNetSysSessionLost = 0x0031;
constexpr u32 kNetSysHost = 0x0101;

// The receive kinds: 0 a player message (or nothing), 1 player created, 2 player destroyed,
// 4 session lost or this machine became the host, 99 any other system message.
i32 NetSystemKind(u32 type);
// The player id of the system message in g_netReceiveBuffer.
u32 NetSystemMessagePlayer();

extern i32 g_netEnumCount;  // entries of the enumeration that ran last
extern NetName g_connectionNames[kNetListSize];
extern NetName g_sessionNames[kNetListSize];
extern u8 g_sessionInstanceIds[kNetListSize][16];
extern NetName g_playerNames[kNetListSize];
extern u32 g_playerIds[kNetListSize];
extern i32 g_sessionOpen;
extern u8 g_netReceiveBuffer[kNetReceiveCapacity];
extern char g_netReceivedText[kNetReceiveCapacity + 1];
extern u32 g_netReceivedFrom;
extern u32 g_netReceivedSize;  // bytes of the last player message, without the terminator
extern char g_netSendText[kNetSendTextSize];
// The address typed on the set-up screen; empty means this machine (127.0.0.1). An address may
// name its port ("10.0.0.2:4000"); otherwise the port setting holds.
extern char g_hostAddressText[kNetHostAddressSize];

class NetSession {
public:
    void Construct();
    // Leaves the session (the others go on without this machine) and releases the transport.
    void Destroy();

    // The connection names, or null when no network can be used.
    NetName* EnumConnections();
    i32 BuildConnectionAddress(i32 index);
    i32 InitConnection(i32 index);
    i32 HostSession(const char* name);
    // The sessions that can be joined at the connection's address; an empty list is success.
    NetName* EnumSessions();
    i32 JoinSession(i32 index);
    i32 CreatePlayer(const char* shortName);
    // Host first, then the others in their join order; null when no session is open.
    NetName* EnumPlayers();
    // The ids of the session's players into `ids` (at most `capacity`), without touching the
    // lobby's lists; their count, 0 outside a session.
    i32 SessionPlayers(u32* ids, i32 capacity) const;
    // To the player of company `slot` (1..8), or with a slot below 1 to every other player.
    i32 Send(i32 slot, const char* text, i32 unused);
    // The next message: the text of a player message (kind 0), else null with the kind.
    char* Receive(i32& kind);

    // The receive thread's wait: true while a message is queued; false once StopWaiting ran, or
    // when `timeoutMs` passed (WaitStopped tells which).
    bool WaitMessage(int timeoutMs = -1);
    void StopWaiting();
    bool WaitStopped() const { return waitStopped_.load(std::memory_order_acquire); }
    // The host opens or closes the session to joins.
    i32 SetJoinable(bool joinable);
    // The player id of the session's host machine; 0 outside a session.
    u32 HostPlayerId() const;
    bool InSession() const;
    // A machine is taking the host's place: what goes through the host may be late meanwhile.
    bool HandingOver() const;
    // One per host; a handover makes the next.
    u32 Epoch() const;
    // The port the hosted or joined session is reached at on this machine; 0 outside one.
    u16 BoundPort() const;
    // That address as "A.B.C.D:P"; false outside a session.
    bool BoundAddressText(char* out, int size) const;

    u32 ownPlayerId = 0;
    char ownName[kNetNameLength] = {};

private:
    session::NetTransport* transport_ = nullptr;
    bool connectionReady_ = false;
    u32 connectHost_ = 0;
    u16 connectPort_ = 0;
    i32 sessionCount_ = 0;  // entries of g_sessionInstanceIds that are valid
    std::atomic<bool> waitStopped_{false};
};

extern NetSession g_netSession;
