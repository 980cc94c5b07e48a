// A joining machine's side of the launch, wholly on the receive thread inside g_netLock: the
// lobby launch answered with a join request, the slot with the own details, and the game launch
// with the local start.
#include <cstdio>
#include <cstring>

#include "net/NetHooks.h"
#include "net/NetMessages.h"
#include "net/ProtocolState.h"
#include "net/ProtocolText.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/Tables.h"
#include "sim/product/Product.h"

namespace {

constexpr i32 kBlockNames = 25;  // where a block's two names start

struct Block {
    i64 id, active, regions[5];
};

constexpr u32 BlockStart(i32 slot) { return 4 + kBlockLength * static_cast<u32>(slot - 1); }

bool State(NetLaunchState s) { return g_protocol.state == static_cast<i32>(s); }

bool IsFlag(i64 v) { return v == 0 || v == 1; }

// The eight blocks as the receiver reads them; false when a number is missing.
bool ReadBlocks(const char* text, u32 length, Block (&blocks)[8]) {
    for (i32 s = 1; s <= 8; ++s) {
        Block& b = blocks[s - 1];
        u32 pos = BlockStart(s);
        if (!ReadNumber(text, length, pos, b.id) || !ReadNumber(text, length, pos, b.active))
            return false;
        for (i64& r : b.regions)
            if (!ReadNumber(text, length, pos, r)) return false;
    }
    return true;
}

// The text the host's format gives for the values read, with the names as they came.
bool IsGameLaunchText(const char* text, const Block (&blocks)[8]) {
    char expected[kGameLaunchLength + 1];
    i32 at = std::snprintf(expected, sizeof expected, "%i %i ", kGameLaunch, kHostSlot);
    for (i32 s = 1; s <= 8; ++s) {
        const Block& b = blocks[s - 1];
        const i32 written =
            std::snprintf(expected + at, sizeof expected - at, "%12u %i %i %i %i %i %i ",
                          static_cast<u32>(b.id), static_cast<i32>(b.active),
                          static_cast<i32>(b.regions[0]), static_cast<i32>(b.regions[1]),
                          static_cast<i32>(b.regions[2]), static_cast<i32>(b.regions[3]),
                          static_cast<i32>(b.regions[4]));
        if (written != kBlockNames) return false;
        at += written;
        std::memcpy(expected + at, text + at, 2 * kWireNameLength);
        at += 2 * kWireNameLength;
    }
    return at == kGameLaunchLength && std::memcmp(expected, text, kGameLaunchLength) == 0;
}

bool InSession(const u32* ids, i32 count, u32 id) {
    for (i32 i = 0; i < count; ++i)
        if (ids[i] == id) return true;
    return false;
}

// What makes a game launch one this machine cannot play, or null: the blocks must hold each
// player once, in the slots 1..n the lobby launch announced, each a player of the session, and
// names of printable characters. The host passes on every player's news before anything it sends
// after it, so a player the launch names is known here by then.
const char* LaunchInconsistency(const char* text, const Block (&blocks)[8]) {
    u32 here[32];
    const i32 inSession = CurrentNetLink().SessionPlayers(here, 32);
    i32 active = 0;
    for (i32 s = 1; s <= 8; ++s) {
        const Block& b = blocks[s - 1];
        const u32 id = static_cast<u32>(b.id);
        for (i32 t = 1; t < s && id != 0; ++t)
            if (static_cast<u32>(blocks[t - 1].id) == id) return "a player in two slots";
        if ((b.active != 0) != (s <= g_protocol.players)) return "active slots other than 1..n";
        if (b.active) {
            ++active;
            if (id == 0 || !InSession(here, inSession, id))
                return "an active slot with no player of the session";
        }
        const char* names = text + BlockStart(s) + kBlockNames;
        for (i32 i = 0; i < 2 * kWireNameLength; ++i) {
            const u8 c = static_cast<u8>(names[i]);
            if (c < 0x20 || c == 0x7F) return "a name with a control character";
        }
    }
    if (active > inSession) return "more players than the session holds";
    return nullptr;
}

}  // namespace

NetHandled HandleLobbyLaunch(const char* text, u32 length, u32 from) {
    u32 pos = 4;
    i64 id = 0, n = 0, line = 0;
    if (!ReadNumber(text, length, pos, id) || !ReadNumber(text, length, pos, n) ||
        !ReadNumber(text, length, pos, line) || id < 0 || id > 0xFFFFFFFFll)
        return Refuse(kLobbyLaunch, from, "not its format");
    if (n < 2 || n > 8) return Refuse(kLobbyLaunch, from, "player count outside 2..8");
    if (line < 0 || line > 2) return Refuse(kLobbyLaunch, from, "product line outside 0..2");
    char expected[48];
    const int size = std::snprintf(expected, sizeof expected, "%i %i %u %i %i", kLobbyLaunch,
                                   kHostSlot, static_cast<u32>(id), static_cast<i32>(n),
                                   static_cast<i32>(line));
    if (!IsText(text, length, expected, size)) return Refuse(kLobbyLaunch, from, "not its format");
    NetProtocolLink& link = CurrentNetLink();
    const u32 own = link.OwnId();
    if (from == own || from != link.HostId())
        return Refuse(kLobbyLaunch, from, "not from the host");
    if (static_cast<u32>(id) != from) return Refuse(kLobbyLaunch, from, "id not the sender's");
    if (g_protocol.hosting || !State(NetLaunchState::Lobby))
        return Refuse(kLobbyLaunch, from,
                      State(NetLaunchState::Launching) ? "twice" : "not in the lobby");
    if (own == 0) return Refuse(kLobbyLaunch, from, "no player on this machine");

    g_protocol.hostId = from;
    g_protocol.players = static_cast<i32>(n);
    g_protocol.launchStart = NetNow();
    SetLaunchState(NetLaunchState::Launching);
    g_companies[kHostSlot].playerId = from;
    g_playerCount = g_protocol.players;
    g_game.productLine = static_cast<i32>(line);
    for (i32 s = g_protocol.players + 1; s <= kLastCompanySlot; ++s) g_companies[s].computer = 1;
    char request[32];
    std::snprintf(request, sizeof request, "%i %u", kJoinRequest, own);
    SendTo(kHostSlot, request, "join request");
    for (i32 s = 2; s <= g_protocol.players; ++s) g_companies[s].playerId = 0;
    return NetHandled::Accepted;
}

NetHandled HandleSlotAssign(const char* text, u32 length, u32 from) {
    u32 pos = 4;
    i64 k = 0;
    if (!ReadNumber(text, length, pos, k)) return Refuse(kSlotAssign, from, "not its format");
    if (g_protocol.hosting || State(NetLaunchState::Failed) || State(NetLaunchState::Running))
        return Refuse(kSlotAssign, from, "not launching here");
    if (State(NetLaunchState::Lobby)) return Refuse(kSlotAssign, from, "before the join request");
    if (from != g_protocol.hostId) return Refuse(kSlotAssign, from, "not from the host");
    if (k < 2 || k > g_protocol.players) return Refuse(kSlotAssign, from, "slot outside 2..n");
    char expected[16];
    const int size = std::snprintf(expected, sizeof expected, "%i %i %i", kSlotAssign, kHostSlot,
                                   static_cast<i32>(k));
    if (!IsText(text, length, expected, size)) return Refuse(kSlotAssign, from, "not its format");
    if (g_protocol.slotAssigned) return Refuse(kSlotAssign, from, "twice");

    const i32 slot = static_cast<i32>(k);
    g_protocol.slotAssigned = 1;
    g_ownSlot.Set(slot);
    Company& c = g_companies[slot];
    c.slot = slot;
    c.playerId = CurrentNetLink().OwnId();
    CopyTypedName(c.name, g_typedCompanyName, kTypedNameSize);
    Product& p = g_products[slot];
    p.company = slot;
    CopyTypedName(p.name, g_typedProductName, kTypedNameSize);
    if (g_startRegion >= 0 && g_startRegion < kAllRegions) c.regionPresent[g_startRegion] = 1;
    c.regionPresent[kAllRegions] = 1;

    char* t = g_netSendText;
    const i32 at = std::snprintf(t, kNetSendTextSize, "%i %i %i %i %i %i %i ", kPlayerDetails, slot,
                                 c.regionPresent[0] ? 1 : 0, c.regionPresent[1] ? 1 : 0,
                                 c.regionPresent[2] ? 1 : 0, c.regionPresent[3] ? 1 : 0, 1);
    PutWireName(t + at, c.name);
    PutWireName(t + at + kWireNameLength, p.name);
    t[at + 2 * kWireNameLength] = 0;
    if (SendTo(kHostSlot, t, "player details")) g_protocol.detailsSent = 1;
    return NetHandled::Accepted;
}

NetHandled HandleGameLaunch(const char* text, u32 length, u32 from) {
    Block blocks[8];
    if (length != kGameLaunchLength || !ReadBlocks(text, length, blocks))
        return Refuse(kGameLaunch, from, "not its format");
    for (const Block& b : blocks) {
        bool flags = IsFlag(b.active);
        for (i64 r : b.regions) flags = flags && IsFlag(r);
        if (!flags) return Refuse(kGameLaunch, from, "a flag not 0 or 1");
        if (b.id < 0 || b.id > 0xFFFFFFFFll) return Refuse(kGameLaunch, from, "not its format");
    }
    if (!IsGameLaunchText(text, blocks)) return Refuse(kGameLaunch, from, "not its format");
    if (State(NetLaunchState::Running)) return Refuse(kGameLaunch, from, "twice");
    if (g_protocol.hosting || !State(NetLaunchState::Launching))
        return Refuse(kGameLaunch, from, "not launching here");
    if (from != g_protocol.hostId) return Refuse(kGameLaunch, from, "not from the host");
    const u32 own = CurrentNetLink().OwnId();
    if (!g_protocol.detailsSent) {
        bool listed = false;
        for (const Block& b : blocks) listed = listed || static_cast<u32>(b.id) == own;
        if (listed) return Refuse(kGameLaunch, from, "before the player details");
        // The host launched without this machine: playing on as slot 1 would be a second host.
        FailLaunch("the host gave this machine no slot");
        return Refuse(kGameLaunch, from, "no slot here");
    }
    if (static_cast<u32>(blocks[0].id) != g_protocol.hostId)
        return Refuse(kGameLaunch, from, "block 1 not the host");
    if (static_cast<u32>(blocks[g_ownSlot.company - 1].id) != own)
        return Refuse(kGameLaunch, from, "own block not this player");
    // Checked whole before anything of it is taken: a host that sends a launch nobody could
    // play has no other to send.
    if (const char* wrong = LaunchInconsistency(text, blocks)) {
        Refuse(kGameLaunch, from, wrong);
        FailLaunch(wrong);
        return NetHandled::Refused;
    }

    ShowLoading();
    ReadGameLaunch(text);
    // Every player's company starts with the launch cash, as on the host: every machine runs
    // every company, and the others' figures must start as theirs do.
    for (i32 s = kFirstCompanySlot; s <= g_protocol.players; ++s) g_companies[s].cash = kLaunchCash;
    if (g_netHooks.loadDeskBanks) g_netHooks.loadDeskBanks(g_game.productLine);
    if (g_netHooks.newNetworkGame) g_netHooks.newNetworkGame();
    else g_game.NewNetworkGame();
    // The copies before the clock: they hold the game as it was launched.
    TakeNetworkCopies();
    g_game.StartClock();
    SetLaunchState(NetLaunchState::Running);
    PostLaunched();
    return NetHandled::Accepted;
}

void ReadGameLaunch(const char* text) {
    Block blocks[8];
    ReadBlocks(text, kGameLaunchLength, blocks);
    for (i32 s = 1; s <= 8; ++s) {
        const Block& b = blocks[s - 1];
        Company& c = g_companies[s];
        c.playerId = static_cast<u32>(b.id);
        c.active = static_cast<i32>(b.active);
        for (i32 r = 0; r <= kAllRegions; ++r) c.regionPresent[r] = static_cast<i32>(b.regions[r]);
        const char* names = text + BlockStart(s) + kBlockNames;
        CopyWireName(c.name, names);
        CopyWireName(g_products[s].name, names + kWireNameLength);
    }
}
