// The protocol without a network: a recording session in its place, a clock that moves when
// told, a recording set-up of the new game, and the texts an honest peer sends.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "net/NetHooks.h"
#include "net/NetSettings.h"
#include "net/ProtocolState.h"
#include "platform/NetLog.h"
#include "shell/EventQueue.h"
#include "shell/Screen.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/Tables.h"
#include "sim/mail/Mail.h"
#include "sim/product/Product.h"

namespace nettest {

class FakeLink final : public NetProtocolLink {
public:
    struct Sent {
        i32 slot;
        std::string text;
    };
    u32 OwnId() override { return own; }
    u32 HostId() override { return host; }
    i32 Send(i32 slot, const char* text) override {
        sent.push_back({slot, text});
        if (sendResult != kNetOk || slot < 1 || slot > 8 || std::strncmp(text, "22 ", 3) != 0)
            return sendResult;
        // The addressee of a player mail counts it and answers at once, as an honest machine
        // would.
        ++mailsTo[slot];
        if (answerMails) {
            const std::string answer = "24 " + std::to_string(slot) + " " +
                                       std::to_string(mailsTo[slot]) + (answerStored ? " 1" : " 0");
            NetDispatchMessage(answer.data(), static_cast<u32>(answer.size()),
                               g_companies[slot].playerId);
        }
        return sendResult;
    }
    i32 SetJoinable(bool joinable) override {
        joinableCalls.push_back(joinable);
        return kNetOk;
    }
    // The session's players: `players` when a test set them, else every id the tests' games
    // use (the host 1, joiners 11.., other players 51..) and this machine.
    bool InSession() override { return inSession; }
    bool HandingOver() override { return handingOver; }
    u32 Epoch() override { return epoch; }
    i32 SessionPlayers(u32* ids, i32 capacity) override {
        std::vector<u32> here = players;
        if (here.empty()) {
            here = {1, own};
            for (u32 k = 11; k <= 18; ++k) here.push_back(k);
            for (u32 k = 51; k <= 58; ++k) here.push_back(k);
        }
        i32 n = 0;
        for (u32 id : here)
            if (n < capacity) ids[n++] = id;
        return n;
    }

    u32 own = 1;
    u32 host = 1;
    bool inSession = true, handingOver = false;
    u32 epoch = 1;
    i32 sendResult = kNetOk;
    bool answerMails = true;
    bool answerStored = true;
    u32 mailsTo[9] = {};  // the mails each slot got, as its machine counts them
    std::vector<u32> players;
    std::vector<Sent> sent;
    std::vector<bool> joinableCalls;
};

// Records the UI events delivered to it.
class EventProbe final : public Screen {
public:
    void HandleEvent(const UiEvent* e) override { ids.push_back(e->id); }
    std::vector<u16> ids;
};

inline std::atomic<u32> g_fakeNow{1000};
inline std::vector<std::string> g_launchCalls;

// One slot's block of a game launch, as the host's records hold it.
struct SlotBlock {
    u32 id = 0;
    i32 active = 0;
    i32 regions[5] = {0, 0, 0, 0, 1};
    const char* company = "";
    const char* product = "";
};

inline std::string Block(const SlotBlock& b) {
    char text[64];
    std::snprintf(text, sizeof text, "%12u %i %i %i %i %i %i %14.14s%14.14s", b.id, b.active,
                  b.regions[0], b.regions[1], b.regions[2], b.regions[3], b.regions[4], b.company,
                  b.product);
    return text;
}

// "5 1 " and the eight blocks; slots not given are empty.
inline std::string GameLaunchText(const std::vector<SlotBlock>& slots) {
    std::string text = "5 1 ";
    for (size_t s = 0; s < 8; ++s) text += Block(s < slots.size() ? slots[s] : SlotBlock{});
    return text;
}

inline std::string DetailsText(i32 slot, const i32 (&regions)[4], const char* company,
                               const char* product) {
    char text[64];
    std::snprintf(text, sizeof text, "8 %i %i %i %i %i 1 %14.14s%14.14s", slot, regions[0],
                  regions[1], regions[2], regions[3], company, product);
    return text;
}

inline std::string MailText(i32 slot, const std::string& subject, const std::string& body) {
    char header[16];
    std::snprintf(header, sizeof header, "%d %d %-2d %-3d ", 22, slot,
                  static_cast<int>(subject.size()), static_cast<int>(body.size()));
    return header + subject + body;
}

class ProtocolTest : public ::testing::Test {
protected:
    // The host is player 1; the joiners of a host's launch are 11, 12, ...
    static constexpr u32 kHostId = 1;
    static constexpr u32 kStranger = 99;
    static u32 JoinerId(i32 k) { return 9 + static_cast<u32>(k); }  // slot k in join order

    void SetUp() override {
        ConstructSimTables();
        g_game.Construct();
        g_netHooks = NetHooks{};
        g_fakeNow = 1000;
        g_netHooks.ticks = [] { return g_fakeNow.load(); };
        plat::SetNetLogClock([] { return g_fakeNow.load(); });
        g_launchCalls.clear();
        g_netHooks.loadDeskBanks = [](i32 line) {
            g_launchCalls.push_back("desk banks " + std::to_string(line));
        };
        g_netHooks.resetFinanceCharts = [] { g_launchCalls.push_back("finance charts"); };
        g_netHooks.newNetworkGame = [] {
            g_launchCalls.push_back("set-up clock " + std::to_string(g_game.clockRunning));
        };
        SetNetLink(&link);
        NetProtocolReset();
        SetLaunchTimeoutMs(kNetDefaultLaunchTimeoutMs);
        g_eventQueue.Reset();
        g_eventQueue.handler = &events;
        events.ids.clear();
        link = FakeLink{};
        std::snprintf(g_typedCompanyName, kTypedNameSize, "Own Co");
        std::snprintf(g_typedProductName, kTypedNameSize, "Own Phone");
        g_startRegion = 2;
    }

    void TearDown() override {
        SetNetLink(nullptr);
        g_netHooks = NetHooks{};
        plat::SetNetLogClock(nullptr);
        g_eventQueue.Reset();
        NetProtocolReset();
    }

    static NetHandled Dispatch(const std::string& text, u32 from) {
        return NetDispatchMessage(text.data(), static_cast<u32>(text.size()), from);
    }

    // The UI events posted so far, delivered.
    std::vector<u16> Delivered() {
        g_eventQueue.Swap();
        g_eventQueue.Dispatch();
        return events.ids;
    }

    // The host's command for itself and n - 1 joiners.
    bool HostCommand(i32 n) {
        link.own = link.host = kHostId;
        std::vector<u32> ids = {kHostId};
        for (i32 k = 2; k <= n; ++k) ids.push_back(JoinerId(k));
        return NetLaunchCommand(ids.data(), n);
    }

    // A joiner's details as the host should get them.
    static std::string JoinerDetails(i32 k) {
        const std::string name = "Joiner " + std::to_string(k);
        return DetailsText(k, {0, k % 4 == 1, 0, 0}, name.c_str(), "Gadget");
    }

    // The host launches and every joiner answers in slot order.
    void HostLaunchToEnd(i32 n) {
        ASSERT_TRUE(HostCommand(n));
        for (i32 k = 2; k <= n; ++k)
            ASSERT_EQ(Dispatch("9 " + std::to_string(JoinerId(k)), JoinerId(k)),
                      NetHandled::Accepted);
        for (i32 k = 2; k <= n; ++k)
            ASSERT_EQ(Dispatch(JoinerDetails(k), JoinerId(k)), NetHandled::Accepted);
        ASSERT_EQ(NetLaunchStatus(), NetLaunchState::Running);
    }

    // This machine as player `own` joining host 1's game of n players.
    void JoinerLobbyLaunch(i32 n, u32 own, i32 line = 1) {
        link.own = own;
        link.host = kHostId;
        ASSERT_EQ(Dispatch("7 1 1 " + std::to_string(n) + " " + std::to_string(line), kHostId),
                  NetHandled::Accepted);
    }

    // The host's game launch for a joiner in `slot` among n players.
    static std::string HostGameLaunch(i32 n, i32 slot, u32 own) {
        std::vector<SlotBlock> blocks(8);
        for (i32 s = 1; s <= n; ++s) {
            blocks[s - 1].id = s == slot ? own : (s == 1 ? kHostId : 50 + static_cast<u32>(s));
            blocks[s - 1].active = 1;
            blocks[s - 1].company = s == slot ? g_typedCompanyName : "Other";
            blocks[s - 1].product = s == slot ? g_typedProductName : "Thing";
        }
        blocks[0].regions[0] = 1;
        return GameLaunchText(blocks);
    }

    void JoinerLaunchToEnd(i32 n, i32 slot, u32 own) {
        JoinerLobbyLaunch(n, own);
        ASSERT_EQ(Dispatch("0 1 " + std::to_string(slot), kHostId), NetHandled::Accepted);
        ASSERT_EQ(Dispatch(HostGameLaunch(n, slot, own), kHostId), NetHandled::Accepted);
        ASSERT_EQ(NetLaunchStatus(), NetLaunchState::Running);
    }

    FakeLink link;
    EventProbe events;
};

}  // namespace nettest
