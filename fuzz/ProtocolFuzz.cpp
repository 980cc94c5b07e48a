// The game's messages from any peer at any phase of a launch or a game. The first byte picks
// the machine's phase (byte % 9: a joiner in the lobby, having asked to join, holding its slot,
// playing; the host in the lobby, launching, with both slots given, with one player's details,
// playing) and the sender (byte / 9 % 3: the host, the player whose message comes next in an
// honest launch or game, a stranger); the rest is the message. A playing machine has a mail to
// slot 2 waiting for its answer, and "MARK" in the message stands for that mail's number. A
// refused message must leave the tables as they were; an accepted one must leave them sound.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "net/NetHooks.h"
#include "net/ProtocolState.h"
#include "platform/NetLog.h"
#include "shell/EventQueue.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/Tables.h"
#include "sim/mail/Mail.h"
#include "sim/product/Product.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// The session: this machine is player 1 as the host and player 12 as a joiner.
class Link final : public NetProtocolLink {
public:
    u32 OwnId() override { return own; }
    u32 HostId() override { return 1; }
    i32 Send(i32, const char* text) override {
        ++sent;
        Check(std::strlen(text) < kNetReceiveCapacity);
        last = text;
        return kNetOk;
    }
    i32 SetJoinable(bool) override { return kNetOk; }
    i32 SessionPlayers(u32* ids, i32 capacity) override {
        const u32 here[] = {1, 11, 12, 52};
        i32 n = 0;
        for (u32 id : here)
            if (n < capacity) ids[n++] = id;
        return n;
    }
    u32 own = 1;
    u32 sent = 0;
    std::string last;
};

Link g_link;
Game g_pristineGame;

void Send(const std::string& text, u32 from) {
    Check(NetDispatchMessage(text.data(), static_cast<u32>(text.size()), from) ==
          NetHandled::Accepted);
}

std::string Block(u32 id, int region, const char* company, const char* product) {
    char text[64];
    std::snprintf(text, sizeof text, "%12u %d %d %d %d %d %d %14s%14s", id, id ? 1 : 0, region == 0,
                  region == 1, region == 2, region == 3, id ? 1 : 0, company, product);
    return text;
}

// The host's launch for players 1, 52 and this machine (12) in slots 1, 2 and 3.
std::string Launch() {
    std::string t = "5 1 " + Block(1, 0, "Host", "Box") + Block(52, 1, "Second", "Box") +
                    Block(12, 2, "Own Co", "Own Phone");
    for (int s = 4; s <= 8; ++s) t += Block(0, -1, "", "");
    return t;
}

std::string Details(int slot) {
    char text[64];
    std::snprintf(text, sizeof text, "8 %d 0 1 0 0 1 %14s%14s", slot, "Player", "Gadget");
    return text;
}

void Reach(int phase) {
    const bool joiner = phase < 4;
    g_link.own = joiner ? 12 : 1;
    static const int kHostSteps[] = {0, 1, 3, 4, 5};  // the command, two requests, two details
    const int steps = joiner ? phase : kHostSteps[phase - 4];
    for (int s = 0; s < steps; ++s) {
        if (joiner) {
            Send(s == 0 ? "7 1 1 3 1" : s == 1 ? "0 1 3" : Launch(), 1);
        } else if (s == 0) {
            const u32 ids[] = {1, 11, 12};
            Check(NetLaunchCommand(ids, 3));
        } else if (s <= 2) {
            Send("9 " + std::to_string(10 + s), 10 + s);
        } else {
            Send(Details(s - 1), 9 + s - 1);
        }
    }
}

std::uint64_t Hash() {
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(g_companies, sizeof g_companies);
    mix(g_products, sizeof g_products);
    mix(g_netCompanies, sizeof g_netCompanies);
    mix(g_netProducts, sizeof g_netProducts);
    mix(&g_game, sizeof g_game);
    mix(&g_gameSnapshot, sizeof g_gameSnapshot);
    mix(&g_ownSlot, sizeof g_ownSlot);
    mix(&g_protocol, sizeof g_protocol);
    mix(&g_mailStore.count, sizeof g_mailStore.count);
    for (i32 i = 0; i < g_mailStore.count; ++i) {
        const MailRecord& m = g_mailStore.records[i];
        mix(&m.id, sizeof m.id);
        mix(m.subject, sizeof m.subject);
        mix(m.body, sizeof m.body);
    }
    mix(&g_mailInbox, sizeof g_mailInbox);
    const u32 counters[] = {static_cast<u32>(g_playerCount),
                            static_cast<u32>(g_playerListChanged),
                            static_cast<u32>(g_detailsReceived),
                            g_nextMessageId,
                            g_currentMailId,
                            g_link.sent,
                            g_eventQueue.PostedCount(),
                            NetLoadingShown() ? 1u : 0u};
    mix(counters, sizeof counters);
    return h;
}

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    ConstructSimTables();
    g_game.Construct();
    g_pristineGame = g_game;
    g_netHooks = NetHooks{};
    g_netHooks.ticks = [] { return 5000u; };
    plat::SetNetLogSink([](const char*) {});
    g_netHooks.newNetworkGame = [] {};
    SetNetLink(&g_link);
    std::strcpy(g_typedCompanyName, "Own Co");
    std::strcpy(g_typedProductName, "Own Phone");
    g_startRegion = 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Setup();
    for (Company& c : g_companies) c.Construct();
    for (Product& p : g_products) p.Construct();
    g_mailStore.Clear();
    g_mailInbox.Clear();
    g_game = g_pristineGame;
    g_ownSlot.Set(1);
    g_eventQueue.Reset();
    NetProtocolReset();
    g_link.sent = 0;

    const int phase = data[0] % 9;
    const int sender = data[0] / 9 % 3;
    Reach(phase);
    // A joiner hears from the host and from player 52 (slot 2); the host from 11 and 12 (slots 2
    // and 3), 12 when slot 3's details are due.
    const u32 player = phase < 4 ? 52 : (phase == 7 ? 12 : 11);
    const u32 from = sender == 0 ? 1 : sender == 1 ? player : 99;
    std::string message(reinterpret_cast<const char*>(data + 1), size - 1);
    if (phase == 3 || phase == 8) {
        Check(SendPlayerMail(2, "are you there?") == PlayerMailResult::OnItsWay);
        // The number of the mail just sent, as its addressee counts it.
        const std::string mark = std::to_string(g_protocol.awaitedMail[2]);
        for (size_t at; (at = message.find("MARK")) != std::string::npos;)
            message.replace(at, 4, mark);
    }
    const std::uint64_t before = Hash();
    const NetLaunchState stateBefore = NetLaunchStatus();
    const NetHandled handled =
        NetDispatchMessage(message.data(), static_cast<u32>(message.size()), from);
    if (handled == NetHandled::Refused || handled == NetHandled::Ignored) {
        // Nothing changes, unless the refused message shows that the launch under way cannot go
        // on here: then that launch has failed, and nothing else changed.
        if (handled == NetHandled::Refused && stateBefore == NetLaunchState::Launching &&
            NetLaunchStatus() == NetLaunchState::Failed)
            SetLaunchState(stateBefore);
        Check(Hash() == before);
    }
    Check(g_ownSlot.company >= 1 && g_ownSlot.company <= 8 &&
          g_ownSlot.company == g_ownSlot.companyCopy);
    Check(g_mailStore.count >= 0 && g_mailStore.count <= kMailCapacity);
    for (const Company& c : g_companies) Check(std::memchr(c.name, 0, sizeof c.name) != nullptr);
    for (const Product& p : g_products) Check(std::memchr(p.name, 0, sizeof p.name) != nullptr);
    for (i32 i = 0; i < g_mailStore.count; ++i) {
        Check(std::memchr(g_mailStore.records[i].subject, 0, MailRecord::kSubjectSize) != nullptr);
        Check(std::memchr(g_mailStore.records[i].body, 0, MailRecord::kBodySize) != nullptr);
    }
    return 0;
}
