// The game's session object on the in-process network, with other machines as bare transports.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstring>
#include <thread>
#include <string>

#include "LoopPeer.h"
#include "harness/Harness.h"
#include "shell/IniFile.h"
#include "net/NetHooks.h"
#include "net/NetSession.h"
#include "net/NetSettings.h"
#include "platform/NullPlatform.h"

namespace {

using nettest::LoopPeer;
using nettest::Settle;
using session::NetMessageType;
using session::NetStatus;

u32 g_slotIds[9];
int g_threadStarts = 0;
int g_threadStops = 0;

class NetSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetCurrent(&platform_);
        std::memset(g_slotIds, 0, sizeof g_slotIds);
        g_threadStarts = g_threadStops = 0;
        g_netHooks = NetHooks{};
        // A test gives a slot to a player by writing the player's id here; valid indexes are 0 to
        // 8, and 0 marks a slot without a player.
        g_netHooks.companyPlayerId = [](i32 slot) { return g_slotIds[slot]; };
        g_netHooks.startReceiveThread = [] { ++g_threadStarts; };
        g_netHooks.stopReceiveThread = [] { ++g_threadStops; };
        g_netSession.Construct();
        // The address is a global that outlives a test. The test for an empty address relies on
        // this clearing.
        std::memset(g_hostAddressText, 0, sizeof g_hostAddressText);
    }
    void TearDown() override {
        // Destroy calls the stop hook, so it must run before the hooks are reset, and the platform
        // goes last because platform_ dies with the fixture. A test may have called Destroy
        // already, so a second call has to be harmless.
        g_netSession.Destroy();
        g_netHooks = NetHooks{};
        plat::SetCurrent(nullptr);
    }

    // Hosts through the session object at a fixed port of the in-process network.
    static constexpr std::uint16_t kPort = 46001;
    // A failed ASSERT here leaves only this helper, not the test that called it. The port is fixed
    // so that joiners and SeverLoopEndpoint can name it without asking the session.
    void HostAt(const char* player) {
        ASSERT_NE(g_netSession.EnumConnections(), nullptr);
        // Must be written before InitConnection, which builds the connection from this text.
        std::snprintf(g_hostAddressText, sizeof g_hostAddressText, "127.0.0.1:%u", kPort);
        ASSERT_EQ(g_netSession.InitConnection(0), kNetOk);
        ASSERT_EQ(g_netSession.HostSession("My Session"), kNetOk);
        ASSERT_EQ(g_netSession.CreatePlayer(player), kNetOk);
    }

    // Reads messages until one of `kind` comes.
    char* ReceiveKind(i32 want) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            // Empties the queue without blocking. Messages of other kinds are taken and dropped on
            // the way, so a test has to ask for the kinds in the order they arrive.
            while (g_netSession.WaitMessage(0)) {
                i32 kind = -1;
                char* text = g_netSession.Receive(kind);
                // A message of the wanted kind may carry no text; the global buffer's address is
                // returned then, so that null means only that the ten seconds ran out.
                if (kind == want) return text ? text : g_netReceivedText;
            }
            Settle(5);
        }
        return nullptr;
    }

    // Until the session object lists `count` players.
    static bool ListsPlayers(i32 count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The comma makes EnumPlayers refresh g_netEnumCount before it is compared. Polling is
        // needed because a peer's Join can return before this machine has heard of the new player.
        while ((g_netSession.EnumPlayers(), g_netEnumCount) != count) {
            if (std::chrono::steady_clock::now() >= end) return false;
            Settle(5);
        }
        return true;
    }

    plat::NullPlatform platform_;
};

TEST_F(NetSessionTest, OffersATcpConnectionAndLowerCasesItsNameWhenTested) {
    NetName* list = g_netSession.EnumConnections();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(g_netEnumCount, 1);
    EXPECT_NE(std::strstr(list[0], "TCP/IP"), nullptr);
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(list[0][0])));
    // An empty name ends the list after the single connection.
    EXPECT_EQ(list[1][0], 0);
    EXPECT_EQ(g_netSession.InitConnection(0), kNetOk);
    // Read through the pointer obtained earlier: InitConnection changes the name in place, from
    // "TCP/IP" to "tcp/ip".
    EXPECT_NE(std::strstr(list[0], "tcp/ip"), nullptr);

    // "tcp" anywhere and in any case takes the typed address; another provider ignores it.
    std::strcpy(g_hostAddressText, "not an address");
    // The unusable address stays in place for both names. "Fast TcP link" matches whatever its
    // case, so the address is parsed and refused; "Serial cable" does not match, so the same text
    // does no harm and the result is 1.
    std::strcpy(g_connectionNames[0], "Fast TcP link");
    EXPECT_EQ(g_netSession.BuildConnectionAddress(0), 0);
    EXPECT_EQ(g_netSession.InitConnection(0), kNetFail);
    std::strcpy(g_connectionNames[0], "Serial cable");
    EXPECT_EQ(g_netSession.BuildConnectionAddress(0), 1);

    EXPECT_EQ(g_netSession.InitConnection(1), kNetFail);  // no such connection
    EXPECT_EQ(g_netSession.InitConnection(-1), kNetFail);
    EXPECT_EQ(g_netSession.InitConnection(25), kNetFail);
}

TEST_F(NetSessionTest, AnEmptyAddressHostsOnThisMachineAtThePortSetting) {
    ASSERT_NE(g_netSession.EnumConnections(), nullptr);
    ASSERT_EQ(g_netSession.InitConnection(0), kNetOk);
    ASSERT_EQ(g_netSession.HostSession("Mine"), kNetOk);
    EXPECT_EQ(g_sessionOpen, 1);
    ASSERT_EQ(g_netSession.CreatePlayer("Hostco"), kNetOk);
    // The start hook has run exactly once by the time the player exists.
    EXPECT_EQ(g_threadStarts, 1);

    LoopPeer joiner(kNetApplicationId);
    // Finding the session at NetPort() shows that the empty address took its port from the
    // setting.
    ASSERT_EQ(joiner.Join(NetPort(), "Joinco"), NetStatus::Ok);
    ASSERT_TRUE(ReceiveKind(1));
    EXPECT_EQ(NetSystemMessagePlayer(), joiner.id);
}

TEST_F(NetSessionTest, FindingNoSessionGivesAnEmptyListNotAFailure) {
    ASSERT_NE(g_netSession.EnumConnections(), nullptr);
    std::strcpy(g_hostAddressText, "127.0.0.1:9");
    ASSERT_EQ(g_netSession.InitConnection(0), kNetOk);
    // Planted beyond the first entry, so the loop below proves that the search clears the whole
    // list and not just its start.
    std::strcpy(g_sessionNames[3], "stale");
    NetName* sessions = g_netSession.EnumSessions();
    ASSERT_EQ(sessions, g_sessionNames);
    for (int i = 0; i < kNetListSize; ++i) EXPECT_EQ(sessions[i][0], 0) << i;
    EXPECT_EQ(g_netEnumCount, 0);
    // With nothing listed even index 0 is refused, and the session stays closed.
    EXPECT_EQ(g_netSession.JoinSession(0), kNetInvalidParams);
    EXPECT_EQ(g_sessionOpen, 0);
}

TEST_F(NetSessionTest, JoinsAListedSessionAndListsThePlayersInOrder) {
    LoopPeer host(kNetApplicationId);
    ASSERT_TRUE(host.Host("Hostco"));
    ASSERT_NE(g_netSession.EnumConnections(), nullptr);
    // Host was called with port 0, so the real port is known only once the peer is bound.
    std::snprintf(g_hostAddressText, sizeof g_hostAddressText, "127.0.0.1:%u", host.Port());
    ASSERT_EQ(g_netSession.InitConnection(0), kNetOk);
    NetName* sessions = g_netSession.EnumSessions();
    ASSERT_NE(sessions, nullptr);
    EXPECT_STREQ(sessions[0], "Session");
    EXPECT_EQ(g_netEnumCount, 1);
    // One session is listed, so 1 is just past the end. The refusal must leave the list usable for
    // the join that follows.
    EXPECT_EQ(g_netSession.JoinSession(1), kNetInvalidParams);
    ASSERT_EQ(g_netSession.JoinSession(0), kNetOk);
    EXPECT_EQ(g_sessionOpen, 1);
    ASSERT_EQ(g_netSession.CreatePlayer("Own"), kNetOk);
    EXPECT_NE(g_netSession.ownPlayerId, 0u);

    LoopPeer late(kNetApplicationId), later(kNetApplicationId);
    ASSERT_EQ(late.Join(host.Port(), "Late"), NetStatus::Ok);
    ASSERT_EQ(later.Join(host.Port(), "Later"), NetStatus::Ok);
    // Players are listed in the order they joined: the host, this machine, then the two late ones.
    ASSERT_TRUE(ListsPlayers(4));
    EXPECT_STREQ(g_playerNames[0], "Hostco");
    EXPECT_STREQ(g_playerNames[1], "Own");
    EXPECT_STREQ(g_playerNames[2], "Late");
    EXPECT_STREQ(g_playerNames[3], "Later");
    EXPECT_EQ(g_playerIds[0], host.id);
    EXPECT_EQ(g_playerIds[1], g_netSession.ownPlayerId);

    // After a player left, exactly the others are listed: nothing survives behind them.
    late.net->Leave();
    // Waiting for kind 2 also discards the queued kind 1 messages about the two late joiners.
    ASSERT_TRUE(ReceiveKind(2));
    EXPECT_EQ(NetSystemMessagePlayer(), late.id);
    ASSERT_NE(g_netSession.EnumPlayers(), nullptr);
    EXPECT_EQ(g_netEnumCount, 3);
    // "Later" moves up from index 3 to 2, and index 3 must be blank in both the names and the ids.
    EXPECT_STREQ(g_playerNames[2], "Later");
    EXPECT_EQ(g_playerNames[3][0], 0);
    EXPECT_EQ(g_playerIds[3], 0u);
}

TEST_F(NetSessionTest, SendGoesToTheSlotsPlayerOrToAllOthers) {
    HostAt("Hostco");
    LoopPeer a(kNetApplicationId), b(kNetApplicationId);
    ASSERT_EQ(a.Join(kPort, "A"), NetStatus::Ok);
    ASSERT_EQ(b.Join(kPort, "B"), NetStatus::Ok);
    // Both waits are needed: this one covers what the peers know, the next one what the session
    // object knows. Only then can the ids be put into slots.
    ASSERT_TRUE(nettest::AllKnowAll({&a, &b}));
    ASSERT_TRUE(ListsPlayers(3));
    g_slotIds[2] = a.id;
    g_slotIds[3] = b.id;

    struct Case {
        i32 slot;
        const char* text;
        bool toA, toB;
    };
    // Slot 4 was never filled, so its id is 0 and the message goes to everyone, just as for slots
    // 0 and -1.
    const Case cases[] =
        {
            {0, "all zero", true, true},     {-1, "all minus", true, true},
            {2, "only a", true, false},      {3, "only b", false, true},
            {4, "empty record", true, true},  // a record holding 0 means every player
        };
    const u32 own = g_netSession.ownPlayerId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        a.got.clear();
        b.got.clear();
        ASSERT_EQ(g_netSession.Send(c.slot, c.text, 0), kNetOk);
        // One sender's messages come in order: once a mark sent after it arrived, the case's
        // own has too, where it went at all.
        ASSERT_EQ(g_netSession.Send(0, "mark", 0), kNetOk);
        const auto marked = [](const LoopPeer& p) {
            return std::any_of(p.got.begin(), p.got.end(), [](const nettest::Got& g) {
                return g.type == NetMessageType::Data && g.text == "mark";
            });
        };
        ASSERT_TRUE(nettest::WaitAll({&a, &b}, [&] { return marked(a) && marked(b); }));
        // The mark always counts as one. For "only a" that gives 2 at a and 1 at b.
        EXPECT_EQ(a.Count(NetMessageType::Data, own), c.toA ? 2 : 1);
        EXPECT_EQ(b.Count(NetMessageType::Data, own), c.toB ? 2 : 1);
        for (const LoopPeer* p : {&a, &b})
            for (const nettest::Got& g : p->got)
                if (g.type == NetMessageType::Data && g.text != "mark") {
                    EXPECT_EQ(g.text, c.text);
                }
    }
    // The slots end at 8.
    EXPECT_EQ(g_netSession.Send(9, "no such slot", 0), kNetInvalidParams);
    // The limit counts the terminating zero: a text of capacity - 1 characters passes, one more is
    // refused.
    const std::string longest(kNetReceiveCapacity - 1, 'x');
    const std::string tooLong(kNetReceiveCapacity, 'x');
    EXPECT_EQ(g_netSession.Send(2, tooLong.c_str(), 0), kNetInvalidParams);
    EXPECT_EQ(g_netSession.Send(2, longest.c_str(), 0), kNetOk);
    EXPECT_TRUE(a.WaitFor(NetMessageType::Data, g_netSession.ownPlayerId));
}

TEST_F(NetSessionTest, ReceiveGivesTheTextWithItsSenderAndTheSystemKinds) {
    HostAt("Hostco");
    LoopPeer a(kNetApplicationId), b(kNetApplicationId);
    ASSERT_EQ(a.Join(kPort, "A"), NetStatus::Ok);
    ASSERT_TRUE(ReceiveKind(1));
    EXPECT_EQ(NetSystemMessagePlayer(), a.id);
    // System messages have no sending player, so the sender reads 0.
    EXPECT_EQ(g_netReceivedFrom, 0u);
    // a may send to the host's player once it has heard of it.
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, g_netSession.ownPlayerId));
    ASSERT_TRUE(a.SendText(g_netSession.ownPlayerId, "7 1 2 3"));
    char* text = ReceiveKind(0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "7 1 2 3");
    // The result is the global buffer itself, not a copy, so its content lasts only until a later
    // message replaces it.
    EXPECT_EQ(text, g_netReceivedText);
    EXPECT_EQ(g_netReceivedFrom, a.id);

    // Nothing queued: null, kind 0.
    i32 kind = -1;
    // Text messages are kind 0 too, so a caller must test the pointer to tell an empty queue from
    // a message.
    EXPECT_EQ(g_netSession.Receive(kind), nullptr);
    EXPECT_EQ(kind, 0);

    // The host (this machine) goes: the first joiner is told it is the host now (kind 4) and
    // the other gets the host's player destroyed.
    ASSERT_EQ(b.Join(kPort, "B"), NetStatus::Ok);
    // Once a has heard of b, the session has two joiners left to carry on when the host goes.
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, b.id));
    // Saved before the cut, so the last check does not depend on what a lost session leaves in
    // ownPlayerId.
    const u32 own = g_netSession.ownPlayerId;
    ASSERT_TRUE(plat::SeverLoopEndpoint(kPort));
    ASSERT_TRUE(ReceiveKind(4));
    u32 type;
    // Kind 4 covers both a lost session and becoming host; only the type in the first four bytes
    // of the raw buffer tells them apart.
    std::memcpy(&type, g_netReceiveBuffer, 4);
    EXPECT_EQ(type, kNetSysSessionLost);
    EXPECT_TRUE(a.WaitFor(NetMessageType::BecameHost));
    EXPECT_TRUE(b.WaitFor(NetMessageType::PlayerDestroyed, own));
}

TEST_F(NetSessionTest, TheTimeoutSettingKeepsItsDefaultUnlessItIsASensibleNumber) {
    harness::TempDir tmp;
    const std::string ini = tmp.Path() + "/larkmoor.ini";
    // The lowest accepted value is 100, so 99 falls back. "20s" is not wholly a number, and
    // 99999999999 does not fit in 32 bits.
    const std::pair<const char*, u32> cases[] = {
        {"", kNetDefaultTimeoutMs},
        {"NetTimeout=2500\r\n", 2500},
        {"NetTimeout=100\r\n", 100},
        {"NetTimeout=99\r\n", kNetDefaultTimeoutMs},
        {"NetTimeout=0\r\n", kNetDefaultTimeoutMs},
        {"NetTimeout=20s\r\n", kNetDefaultTimeoutMs},
        {"NetTimeout=99999999999\r\n", kNetDefaultTimeoutMs},
    };
    for (const auto& [line, expected] : cases) {
        ASSERT_TRUE(harness::WriteBytes(ini, std::string("[GAME]\r\nNetPort=4000\r\n") + line));
        g_iniFile.SetPath(ini.c_str());
        EXPECT_EQ(NetTimeoutMs(), expected) << line;
        // A refused time-out must not disturb the other setting in the same file.
        EXPECT_EQ(NetPort(), 4000) << line;
    }
    // The ini object is global and would otherwise keep naming this test's file.
    g_iniFile.SetPath(nullptr);
}

TEST_F(NetSessionTest, ASettingOutOfItsRangeIsSaidOnceWithTheDefaultUsed) {
    harness::TempDir tmp;
    const std::string ini = tmp.Path() + "/larkmoor.ini";
    auto use = [&](const std::string& lines) {
        ASSERT_TRUE(harness::WriteBytes(ini, "[GAME]\r\n" + lines));
        g_iniFile.SetPath(ini.c_str());
    };
    // Lambdas without captures convert to plain function pointers, which lets one table hold
    // getters of different return types.
    const struct {
        const char* line;
        u32 (*read)();
        u32 fallback;
    } cases[] = {
        {"NetTimeout=-5", [] { return NetTimeoutMs(); }, kNetDefaultTimeoutMs},
        {"NetPort=99999", [] { return static_cast<u32>(NetPort()); }, kNetDefaultPort},
        {"NetLaunchTimeout=abc", [] { return NetLaunchTimeoutMs(); }, kNetDefaultLaunchTimeoutMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        use("");
        c.read();  // nothing set: the default, without a word
        use(std::string(c.line) + "\r\n");
        // Capture starts after the read of the empty file, so the newline count covers just the
        // two reads below.
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.read(), c.fallback);
        EXPECT_EQ(c.read(), c.fallback);  // read again: not said again
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(c.line), std::string::npos) << said;
        EXPECT_NE(said.find(std::to_string(c.fallback) + " is used"), std::string::npos) << said;
    }
    // A value in range, and no setting at all, say nothing.
    use("NetTimeout=2500\r\nNetPort=4000\r\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(NetTimeoutMs(), 2500u);
    EXPECT_EQ(NetPort(), 4000);
    // This setting is absent from the file, which must be as silent as a good value.
    EXPECT_EQ(NetLaunchTimeoutMs(), kNetDefaultLaunchTimeoutMs);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    g_iniFile.SetPath(nullptr);
}

TEST_F(NetSessionTest, SystemMessageTypesMapToTheReceiveKinds) {
    // Two types share kind 4, and a type the session does not know, 0 included, becomes 99.
    const std::pair<u32, i32> cases[] = {{kNetSysCreatePlayer, 1},
                                         {kNetSysDestroyPlayer, 2},
                                         {kNetSysSessionLost, 4},
                                         {kNetSysHost, 4},
                                         {0x0007, 99},
                                         {0, 99}};
    for (const auto& [type, kind] : cases) EXPECT_EQ(NetSystemKind(type), kind) << type;
}

TEST_F(NetSessionTest, DestroyStopsTheWaitAndTheReceiveThreadAndLeaves) {
    HostAt("Hostco");
    LoopPeer a(kNetApplicationId);
    ASSERT_EQ(a.Join(kPort, "A"), NetStatus::Ok);
    // Takes the join message off the queue; left there, it would end the wait below at once with
    // true.
    ASSERT_TRUE(ReceiveKind(1));
    const u32 own = g_netSession.ownPlayerId;
    // -1 means the wait has not returned, 0 that it was stopped, 1 that a message came.
    std::atomic<int> waited{-1};
    std::thread receiver([&] { waited = g_netSession.WaitMessage() ? 1 : 0; });
    // Gives the thread time to enter the wait, so that StopWaiting has something to wake.
    Settle(30);
    g_netSession.StopWaiting();
    // The thread must be out of the session object before Destroy takes it down.
    receiver.join();
    EXPECT_EQ(waited.load(), 0);
    g_netSession.Destroy();
    EXPECT_EQ(g_threadStops, 1);
    EXPECT_EQ(g_sessionOpen, 0);
    EXPECT_TRUE(a.WaitFor(NetMessageType::PlayerDestroyed, own));
    // Left alone, the joiner is not the host of a session of one: its session is lost.
    EXPECT_TRUE(a.WaitFor(NetMessageType::SessionLost));
    // Checked only after SessionLost has arrived.
    EXPECT_EQ(a.Count(NetMessageType::BecameHost), 0);
    // Without a session there is no list at all: null, unlike the empty list of a search that
    // finds nothing.
    EXPECT_EQ(g_netSession.EnumPlayers(), nullptr);
}

}  // namespace
