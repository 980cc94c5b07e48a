// The session transport on the in-process network: membership, delivery, the host leaving,
// refusals, and what a link may not send.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "LoopPeer.h"
#include "platform/NetWire.h"

namespace {

using nettest::LoopPeer;
using nettest::Settle;
using plat::NetMessageType;
using plat::NetStatus;

// Past the wait of a machine next in line before it takes over from a host that went.
constexpr int kSuccessionSettleMs = 800;

TEST(Transport, PlayersAreListedHostFirstThenInJoinOrderEverywhere) {
    LoopPeer host, a, b;
    ASSERT_TRUE(host.Host("Hostco"));
    ASSERT_EQ(a.Join(host.Port(), "Alpha"), NetStatus::Ok);
    ASSERT_EQ(b.Join(host.Port(), "Beta"), NetStatus::Ok);
    EXPECT_NE(host.id, 0u);
    EXPECT_NE(a.id, host.id);
    EXPECT_NE(b.id, a.id);
    EXPECT_NE(b.id, host.id);

    EXPECT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, a.id));
    EXPECT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, b.id));
    EXPECT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, b.id));
    EXPECT_TRUE(b.WaitFor(NetMessageType::PlayerCreated, a.id));
    EXPECT_TRUE(b.WaitFor(NetMessageType::PlayerCreated, host.id));

    const std::vector<std::uint32_t> order = {host.id, a.id, b.id};
    for (LoopPeer* p : {&host, &a, &b}) EXPECT_EQ(p->PlayerIds(), order);
    EXPECT_TRUE(host.net->IsHost());
    EXPECT_FALSE(a.net->IsHost());

    plat::NetPlayerInfo players[8];
    int count = 0;
    ASSERT_EQ(b.net->ListPlayers(players, 8, count), NetStatus::Ok);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(players[0].name, "Hostco");
    EXPECT_STREQ(players[1].name, "Alpha");
    EXPECT_STREQ(players[2].name, "Beta");
}

TEST(Transport, ToAllSkipsTheSenderAndToOneReachesOnlyThatPlayer) {
    LoopPeer host, a, b;
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_EQ(b.Join(host.Port(), "B"), NetStatus::Ok);
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, b.id));
    ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, b.id));

    ASSERT_TRUE(a.SendText(0, "to all"));
    ASSERT_TRUE(host.SendText(b.id, "to b"));
    EXPECT_TRUE(host.WaitFor(NetMessageType::Data, a.id));
    EXPECT_TRUE(b.WaitFor(NetMessageType::Data, host.id));
    EXPECT_TRUE(b.WaitFor(NetMessageType::Data, a.id));
    Settle();
    a.Drain();
    host.Drain();
    EXPECT_EQ(a.Count(NetMessageType::Data), 0);
    EXPECT_EQ(host.Count(NetMessageType::Data), 1);
    EXPECT_EQ(b.Count(NetMessageType::Data), 2);
    for (const nettest::Got& g : b.got) {
        if (g.type == NetMessageType::Data) {
            EXPECT_EQ(g.text, g.from == a.id ? "to all" : "to b");
        }
    }

    // Not a player of the session, too long, empty.
    EXPECT_EQ(a.net->Send(77, reinterpret_cast<const std::uint8_t*>("x"), 1),
              NetStatus::InvalidParams);
    std::vector<std::uint8_t> big(plat::kNetMaxData, 'x');
    EXPECT_EQ(a.net->Send(0, big.data(), plat::kNetMaxData), NetStatus::InvalidParams);
    EXPECT_EQ(a.net->Send(0, big.data(), 0), NetStatus::InvalidParams);
    ASSERT_EQ(a.net->Send(host.id, big.data(), plat::kNetMaxData - 1), NetStatus::Ok);
    ASSERT_TRUE(host.WaitFor(NetMessageType::Data, a.id, 2));
    EXPECT_EQ(host.got.back().text.size(), plat::kNetMaxData - 1);
}

TEST(Transport, ManyMessagesArriveInOrder) {
    LoopPeer host, a;
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, host.id));
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(a.SendText(host.id, "m" + std::to_string(i)));
    ASSERT_TRUE(host.WaitFor(NetMessageType::Data, a.id, 1000, 3000));
    int next = 0;
    for (const nettest::Got& g : host.got) {
        if (g.type == NetMessageType::Data) {
            EXPECT_EQ(g.text, "m" + std::to_string(next++));
        }
    }
}

TEST(Transport, ALeavingPlayerIsDestroyedAndNoLongerListed) {
    LoopPeer host, a, b;
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_EQ(b.Join(host.Port(), "B"), NetStatus::Ok);
    ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, b.id));
    const std::uint32_t aId = a.id;
    a.net->Leave();
    EXPECT_TRUE(host.WaitFor(NetMessageType::PlayerDestroyed, aId));
    EXPECT_TRUE(b.WaitFor(NetMessageType::PlayerDestroyed, aId));
    EXPECT_EQ(host.PlayerIds(), (std::vector<std::uint32_t>{host.id, b.id}));
    EXPECT_EQ(b.PlayerIds(), (std::vector<std::uint32_t>{host.id, b.id}));
    EXPECT_EQ(b.Count(NetMessageType::BecameHost), 0);
    EXPECT_FALSE(a.net->InSession());
}

TEST(Transport, ADestroyedPlayerIsGoneWhileItsMachineStays) {
    LoopPeer host, a;
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, a.id));
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, host.id));
    const std::uint32_t first = a.id;
    ASSERT_EQ(a.net->DestroyPlayer(), NetStatus::Ok);
    EXPECT_EQ(a.net->DestroyPlayer(), NetStatus::InvalidParams);
    EXPECT_FALSE(a.SendText(0, "no player to send from"));
    // Crossing the notice: dropped quietly, not held against the host.
    host.SendText(a.id, "too late");
    EXPECT_TRUE(host.WaitFor(NetMessageType::PlayerDestroyed, first));
    EXPECT_EQ(host.PlayerIds(), std::vector<std::uint32_t>{host.id});
    EXPECT_EQ(a.PlayerIds(), std::vector<std::uint32_t>{host.id});
    EXPECT_TRUE(a.net->InSession());

    ASSERT_EQ(a.net->CreatePlayer("A again", a.id), NetStatus::Ok);
    EXPECT_EQ(a.id, first);
    EXPECT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, first, 2));
    ASSERT_TRUE(a.SendText(host.id, "back"));
    EXPECT_TRUE(host.WaitFor(NetMessageType::Data, a.id));
    EXPECT_EQ(host.Count(NetMessageType::PlayerDestroyed), 1);
}

TEST(Transport, WhenTheHostGoesTheFirstJoinerTakesOverAndTheSessionGoesOn) {
    LoopPeer host, a, b;
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_EQ(b.Join(host.Port(), "B"), NetStatus::Ok);
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, b.id));
    ASSERT_EQ(host.net->SetJoinable(false), NetStatus::Ok);
    Settle();

    ASSERT_TRUE(plat::SeverLoopEndpoint(host.Port()));
    EXPECT_TRUE(host.WaitFor(NetMessageType::SessionLost));
    EXPECT_TRUE(a.WaitFor(NetMessageType::PlayerDestroyed, host.id));
    EXPECT_TRUE(b.WaitFor(NetMessageType::PlayerDestroyed, host.id));
    EXPECT_TRUE(a.WaitFor(NetMessageType::BecameHost));
    Settle();
    b.Drain();
    EXPECT_EQ(b.Count(NetMessageType::BecameHost), 0);
    EXPECT_TRUE(a.net->IsHost());
    EXPECT_FALSE(b.net->IsHost());
    EXPECT_EQ(a.PlayerIds(), (std::vector<std::uint32_t>{a.id, b.id}));
    EXPECT_EQ(b.PlayerIds(), (std::vector<std::uint32_t>{a.id, b.id}));

    // The two go on talking, and the new host keeps the session closed to joins.
    ASSERT_TRUE(b.SendText(0, "still here"));
    EXPECT_TRUE(a.WaitFor(NetMessageType::Data, b.id));
    LoopPeer late;
    std::uint8_t instance[16];
    ASSERT_TRUE(a.net->SessionInstance(instance));
    EXPECT_EQ(late.JoinInstance(a.Port(), instance, "Late"), NetStatus::Refused);
    ASSERT_EQ(a.net->SetJoinable(true), NetStatus::Ok);
    Settle();
    EXPECT_EQ(late.JoinInstance(a.Port(), instance, "Late"), NetStatus::Ok);
    EXPECT_TRUE(b.WaitFor(NetMessageType::PlayerCreated, late.id));
    EXPECT_GT(late.id, b.id);
}

TEST(Transport, ANinthMachineAndAJoinAfterClosingAreRefused) {
    LoopPeer host;
    ASSERT_TRUE(host.Host("H", 9));  // capped at eight machines
    LoopPeer joiners[7];
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(joiners[i].Join(host.Port(), ("P" + std::to_string(i)).c_str()), NetStatus::Ok)
            << i;
    ASSERT_TRUE(joiners[0].WaitFor(NetMessageType::PlayerCreated, joiners[6].id));
    // A machine that answered the last one's greeting before it took its own player in tells
    // of the player a moment later.
    ASSERT_TRUE(joiners[6].WaitFor(NetMessageType::PlayerCreated, 0, 7));
    EXPECT_EQ(joiners[6].PlayerIds().size(), 8u);

    std::uint8_t instance[16];
    ASSERT_TRUE(host.net->SessionInstance(instance));
    LoopPeer ninth;
    plat::NetSessionInfo found[4];
    int count = -1;
    EXPECT_EQ(ninth.net->EnumSessions({plat::kLoopbackHost, host.Port()}, nettest::kApp, found, 4,
                                      count),
              NetStatus::Ok);
    EXPECT_EQ(count, 0);  // a full session is not offered
    EXPECT_EQ(ninth.JoinInstance(host.Port(), instance, "Ninth"), NetStatus::Full);
    EXPECT_FALSE(ninth.net->InSession());

    joiners[6].net->Leave();
    ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerDestroyed, joiners[6].id));
    EXPECT_EQ(joiners[1].net->SetJoinable(false), NetStatus::NotHost);
    ASSERT_EQ(host.net->SetJoinable(false), NetStatus::Ok);
    EXPECT_EQ(ninth.JoinInstance(host.Port(), instance, "Ninth"), NetStatus::Refused);
    ASSERT_EQ(host.net->SetJoinable(true), NetStatus::Ok);
    EXPECT_EQ(ninth.JoinInstance(host.Port(), instance, "Ninth"), NetStatus::Ok);
}

// A join is answered by the host's last SetJoinable though the host's network thread is behind
// (a loaded machine): stopped while a long queue of messages and then the state wait, it meets
// the join before it has taken the state from the queue.
TEST(Transport, AJoinIsAnsweredByTheLastStateSetThoughTheHostIsBehind) {
    LoopPeer host, a;
    plat::NetTransport::Config patient = nettest::FastConfig();
    patient.joinTimeoutMs = 20000;
    LoopPeer late(nettest::kApp, patient);
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, a.id));
    std::uint8_t instance[16];
    ASSERT_TRUE(host.net->SessionInstance(instance));
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "opened" : "closed");
        host.net->Pause(500);
        // More than the network thread takes in one batch.
        for (int i = 0; i < 1000; ++i) ASSERT_TRUE(host.SendText(a.id, "x"));
        ASSERT_EQ(host.net->SetJoinable(open), NetStatus::Ok);
        EXPECT_EQ(late.JoinInstance(host.Port(), instance, nullptr),
                  open ? NetStatus::Ok : NetStatus::Refused);
    }
    EXPECT_TRUE(a.WaitFor(NetMessageType::Data, host.id, 2000));
}

TEST(Transport, EnumeratingWhereNothingIsHostedIsAnEmptySuccess) {
    LoopPeer alone;
    plat::NetSessionInfo found[4];
    int count = -1;
    EXPECT_EQ(alone.net->EnumSessions({plat::kLoopbackHost, 1}, nettest::kApp, found, 4, count),
              NetStatus::Ok);
    EXPECT_EQ(count, 0);

    // A session of another application is not listed either.
    LoopPeer other;
    const std::uint8_t otherApp[16] = {9};
    ASSERT_EQ(other.net->Host({plat::kLoopbackHost, 0}, "Other", otherApp, 0, 8), NetStatus::Ok);
    EXPECT_EQ(alone.net->EnumSessions({plat::kLoopbackHost, other.Port()}, nettest::kApp, found, 4,
                                      count),
              NetStatus::Ok);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(alone.Join(other.Port(), "X"), NetStatus::NoSession);
}

TEST(Transport, NamesAreCutToTheirFields) {
    LoopPeer host, a;
    const std::string longName(300, 'n');
    ASSERT_TRUE(host.Host(longName.c_str()));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, host.id));
    plat::NetPlayerInfo players[8];
    int count = 0;
    ASSERT_EQ(a.net->ListPlayers(players, 8, count), NetStatus::Ok);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(players[0].name), longName.substr(0, plat::kNetNameSize - 1));
}

TEST(Transport, TheWaitIsLevelTriggeredAndAStopEndsIt) {
    LoopPeer host, a;
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, a.id));
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, host.id));
    host.got.clear();
    ASSERT_TRUE(a.SendText(host.id, "one"));
    ASSERT_TRUE(a.SendText(host.id, "two"));
    ASSERT_TRUE(host.net->WaitMessage(2000));
    Settle();
    // Still queued, so it keeps answering at once.
    EXPECT_TRUE(host.net->WaitMessage(0));
    EXPECT_TRUE(host.net->WaitMessage(0));
    host.Drain();
    EXPECT_EQ(host.Count(NetMessageType::Data), 2);
    EXPECT_FALSE(host.net->WaitMessage(20));

    std::atomic<int> ended{-1};
    std::thread waiter([&] { ended = host.net->WaitMessage() ? 1 : 0; });
    Settle(50);
    EXPECT_EQ(ended.load(), -1);
    host.net->Stop();
    waiter.join();
    EXPECT_EQ(ended.load(), 0);
    ASSERT_TRUE(a.SendText(host.id, "three"));
    Settle();
    EXPECT_FALSE(host.net->WaitMessage(0));  // stopped until cleared
    host.net->ClearStop();
    EXPECT_TRUE(host.net->WaitMessage(2000));
}

// A member that breaks the protocol loses its link; none of what it sent reaches the game.
TEST(Transport, AMemberBreakingTheProtocolIsCutOff) {
    using plat::Frame;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool reliable;
        std::uint8_t channel;
    };
    std::vector<std::uint8_t> oversized(plat::kNetMaxData + 1, 'x');
    oversized[0] = static_cast<std::uint8_t>(Frame::Data);
    const std::uint8_t data = static_cast<std::uint8_t>(Frame::Data);
    // clang-format off
    const std::vector<Case> cases = {
        {"oversized message", oversized, true, 0},
        {"unreliable message", {data, 'h', 'i'}, false, 0},
        {"other channel", {data, 'h', 'i'}, true, 1},
        {"empty packet", {}, true, 0},
        {"unknown type", {0xEE, 1, 2}, true, 0},
        {"empty data", {data}, true, 0},
        {"second player", {static_cast<std::uint8_t>(Frame::PlayerCreated), 1, 'Z'}, true, 0},
        {"short player", {static_cast<std::uint8_t>(Frame::PlayerCreated), 5, 'Z'}, true, 0},
        {"long player gone", {static_cast<std::uint8_t>(Frame::PlayerDestroyed), 1}, true, 0},
        {"member notice from a non-host",
         {static_cast<std::uint8_t>(Frame::MemberAdded), 9, 0, 0, 0, 1, 0, 0, 127, 1, 0}, true, 0},
        {"session state from a non-host", {static_cast<std::uint8_t>(Frame::SessionState), 0},
         true, 0},
        {"join request from a member",
         std::vector<std::uint8_t>(33, static_cast<std::uint8_t>(Frame::JoinRequest)), true, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopPeer host, bad;
        ASSERT_TRUE(host.Host("H"));
        ASSERT_EQ(bad.Join(host.Port(), "Bad"), NetStatus::Ok);
        ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, bad.id));
        ASSERT_EQ(bad.net->SendUnchecked(host.id, c.bytes.data(),
                                         static_cast<std::uint32_t>(c.bytes.size()), c.reliable,
                                         c.channel),
                  NetStatus::Ok);
        // Sent after the bad packet: must never arrive.
        bad.SendText(host.id, "after");
        EXPECT_TRUE(host.WaitFor(NetMessageType::PlayerDestroyed, bad.id));
        Settle(50);
        host.Drain();
        EXPECT_EQ(host.Count(NetMessageType::Data), 0);
        EXPECT_EQ(host.PlayerIds(), std::vector<std::uint32_t>{host.id});
    }
}

// Packets from a machine outside the session: never a member, never a message.
TEST(Transport, StrangersAreDroppedWithoutReachingTheQueue) {
    using plat::Frame;
    LoopPeer host, a;
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, a.id));
    std::uint8_t instance[16];
    ASSERT_TRUE(host.net->SessionInstance(instance));

    auto hello = [&](std::uint32_t id, bool rightInstance) {
        std::vector<std::uint8_t> f(1 + 16 + 4 + 2, 0);
        plat::WireWriter w(f.data(), static_cast<std::uint32_t>(f.size()));
        w.U8(static_cast<std::uint8_t>(Frame::Hello));
        std::uint8_t inst[16] = {};
        if (rightInstance) std::memcpy(inst, instance, 16);
        w.Bytes(inst, 16);
        w.U32(id);
        w.U8(0);
        w.U8(0);
        return f;
    };
    const std::vector<std::vector<std::uint8_t>> firsts = {
        {static_cast<std::uint8_t>(Frame::Data), 'h', 'i'},
        {static_cast<std::uint8_t>(Frame::PlayerCreated), 1, 'Z'},
        {static_cast<std::uint8_t>(Frame::JoinAccept), 0, 0},
        {static_cast<std::uint8_t>(Frame::EnumRequest), 1, 2},  // short
        hello(a.id, true),                                      // a member's id, taken
        hello(host.id, true),                                   // the host's own id
        hello(50, false),                                       // another session
    };
    for (const std::vector<std::uint8_t>& first : firsts) {
        std::unique_ptr<plat::NetLinks> stranger = plat::NewLoopLinks();
        ASSERT_TRUE(stranger->Open({plat::kLoopbackHost, 0}));
        const int link = stranger->Connect({plat::kLoopbackHost, host.Port()});
        plat::LinkEvent ev;
        ASSERT_TRUE(stranger->Poll(ev, 200));
        ASSERT_EQ(ev.type, plat::LinkEventType::Connected);
        ASSERT_TRUE(
            stranger->Send(link, first.data(), static_cast<std::uint32_t>(first.size()), true, 0));
        const std::uint8_t more[] = {static_cast<std::uint8_t>(Frame::Data), 'x'};
        stranger->Send(link, more, 2, true, 0);
        ASSERT_TRUE(stranger->Poll(ev, 500)) << int(first[0]);
        EXPECT_EQ(ev.type, plat::LinkEventType::Disconnected) << int(first[0]);
    }
    Settle(50);
    host.Drain();
    EXPECT_EQ(host.Count(NetMessageType::Data), 0);
    EXPECT_EQ(host.Count(NetMessageType::PlayerDestroyed), 0);
    EXPECT_EQ(host.PlayerIds(), (std::vector<std::uint32_t>{host.id, a.id}));
}

// A join that fails after its host spoke of its player leaves nothing queued: the join had
// announced no player yet.
TEST(Transport, AFailedJoinLeavesNoWordOfTheHostsPlayer) {
    using plat::Frame;
    struct Case {
        const char* what;
        bool hostPlayer;  // in the host's answer
        std::vector<std::vector<std::uint8_t>> then;
    };
    const std::uint8_t created = static_cast<std::uint8_t>(Frame::PlayerCreated);
    const std::uint8_t destroyed = static_cast<std::uint8_t>(Frame::PlayerDestroyed);
    const Case cases[] = {
        {"the host's player gone", true, {{destroyed}}},
        {"a player created and gone", false, {{created, 1, 'Z'}, {destroyed}}},
        {"a player created", false, {{created, 1, 'Z'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A host and a member the joiner greets, which never answers: the join waits.
        std::unique_ptr<plat::NetLinks> host = plat::NewLoopLinks(), member = plat::NewLoopLinks();
        ASSERT_TRUE(host->Open({plat::kLoopbackHost, 0}));
        ASSERT_TRUE(member->Open({plat::kLoopbackHost, 0}));
        LoopPeer joiner;
        const std::uint8_t instance[16] = {7};
        std::atomic<int> result{-1};
        std::thread join([&] {
            result = static_cast<int>(joiner.JoinInstance(host->Bound().port, instance, nullptr));
        });
        plat::LinkEvent ev;
        int link = -1;
        bool asked = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!asked && std::chrono::steady_clock::now() < until) {
            if (!host->Poll(ev, 100)) continue;
            if (ev.type == plat::LinkEventType::Connected) link = ev.link;
            asked = ev.type == plat::LinkEventType::Received && ev.size == 33 &&
                    ev.data[0] == static_cast<std::uint8_t>(Frame::JoinRequest);
        }
        ASSERT_TRUE(asked);
        std::uint8_t accept[64];
        plat::WireWriter w(accept, sizeof accept);
        w.U8(static_cast<std::uint8_t>(Frame::JoinAccept));
        w.U32(2);  // the joiner
        w.U32(1);  // the host
        w.U8(1);
        w.U32(0);
        w.U8(8);
        w.U32(4);
        w.Name("S", 10);
        w.U8(c.hostPlayer ? 1 : 0);
        w.Name(c.hostPlayer ? "H" : "", 10);
        w.U8(1);
        w.U32(3);
        w.U32(member->Bound().host);
        w.U16(member->Bound().port);
        ASSERT_TRUE(host->Send(link, accept, w.Size(), true, 0));
        for (const std::vector<std::uint8_t>& p : c.then)
            ASSERT_TRUE(host->Send(link, p.data(), static_cast<std::uint32_t>(p.size()), true, 0));
        host->Disconnect(link);
        join.join();
        EXPECT_NE(result, static_cast<int>(NetStatus::Ok));
        EXPECT_FALSE(joiner.net->InSession());
        Settle(50);
        joiner.Drain();
        EXPECT_TRUE(joiner.got.empty());
    }
}

// A message of 100 bytes that says its number.
std::string Numbered(int n) {
    std::string text = std::to_string(n) + " ";
    return text + std::string(100 - text.size(), '.');
}

// Sends numbered messages from `from` to `to` until sending has answered busy for a while, as a
// game that retries would; gives how many went.
int SendUntilHeldBack(LoopPeer& from, std::uint32_t to, int first, int limit) {
    using Clock = std::chrono::steady_clock;
    int sent = first;
    Clock::time_point busySince{};
    while (sent < limit) {
        if (from.SendText(to, Numbered(sent))) {
            ++sent;
            busySince = {};
            continue;
        }
        if (busySince == Clock::time_point{}) busySince = Clock::now();
        else if (Clock::now() - busySince > std::chrono::milliseconds(300)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return sent - first;
}

// The game's messages that came from `from`, in order, must be exactly 0 .. count-1.
void ExpectNumbered(const LoopPeer& p, std::uint32_t from, int count) {
    int next = 0;
    for (const nettest::Got& g : p.got) {
        if (g.type != NetMessageType::Data || g.from != from) continue;
        ASSERT_EQ(g.text, Numbered(next)) << "message " << next;
        ++next;
    }
    EXPECT_EQ(next, count);
}

TEST(Transport, AFullQueueHoldsTheSenderBackAndLosesNothing) {
    LoopPeer host, a;
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, a.id));
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, host.id));

    // The host's game reads nothing: its queue fills, then the sender is held back.
    const int total = 20000;
    int sent = SendUntilHeldBack(a, host.id, 0, total);
    ASSERT_LT(sent, total);
    // What waits is the receiver's queue and one machine's bound, not all the sender wants.
    EXPECT_GE(sent, 4000);
    EXPECT_LE(sent, 4096 + static_cast<int>(plat::kNetLinkSendBound) / 100 + 5);

    // The game reads again: everything comes, once and in order, and no one is cut off.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (host.Count(NetMessageType::Data, a.id) < total &&
           std::chrono::steady_clock::now() < end) {
        host.Drain();
        while (sent < total && a.SendText(host.id, Numbered(sent))) ++sent;
        host.net->WaitMessage(5);
    }
    ExpectNumbered(host, a.id, total);
    a.Drain();
    EXPECT_EQ(host.Count(NetMessageType::PlayerDestroyed), 0);
    EXPECT_EQ(a.Count(NetMessageType::SessionLost), 0);
    EXPECT_EQ(host.PlayerIds(), (std::vector<std::uint32_t>{host.id, a.id}));
}

// A machine whose queue is full goes on sending; once its game reads again, what it sent while
// it held has waited since it was sent, not since a time still to come, and nobody is taken
// for one that takes nothing in.
TEST(Transport, WhatAHoldingMachineSentMakesNobodyStuckWhenItReadsAgain) {
    LoopPeer host(nettest::kApp, nettest::FastConfig(1000)),
        a(nettest::kApp, nettest::FastConfig(1000));
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, a.id));
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, host.id));

    ASSERT_LT(SendUntilHeldBack(a, host.id, 0, 20000), 20000);
    // Most of a time-out into the hold, the host sends; a takes it in, but the host reads
    // nothing of what a says it took.
    Settle(500);
    ASSERT_TRUE(host.SendText(a.id, "while held"));
    ASSERT_TRUE(a.WaitFor(NetMessageType::Data, host.id));
    Settle(300);

    host.Drain();
    ASSERT_TRUE(host.SendText(a.id, "after"));
    ASSERT_TRUE(a.WaitFor(NetMessageType::Data, host.id, 2));
    ASSERT_TRUE(a.SendText(host.id, "still here"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end &&
           (host.got.empty() || host.got.back().text != "still here") &&
           !host.Count(NetMessageType::PlayerDestroyed, a.id)) {
        host.Drain();
        host.net->WaitMessage(5);
    }
    a.Drain();
    EXPECT_EQ(host.Count(NetMessageType::PlayerDestroyed), 0);
    EXPECT_EQ(a.Count(NetMessageType::SessionLost), 0);
    EXPECT_EQ(host.PlayerIds(), (std::vector<std::uint32_t>{host.id, a.id}));
}

TEST(Transport, SendAnswersBusyOnceAMachineHasItsBoundWaiting) {
    LoopPeer host, a, b;
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_EQ(b.Join(host.Port(), "B"), NetStatus::Ok);
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, b.id));
    ASSERT_TRUE(b.WaitFor(NetMessageType::PlayerCreated, a.id));
    b.got.clear();

    // b takes nothing for a while: after its bound, sending to it answers busy at once.
    b.net->Pause(1500);
    Settle(20);
    const int sent = SendUntilHeldBack(a, b.id, 0, 10000);
    const int bound = static_cast<int>(plat::kNetLinkSendBound) / 100;
    EXPECT_GE(sent, bound * 97 / 100);
    EXPECT_LE(sent, bound + 5);
    // The others are not held back by it; a message to all, b among them, is not sent at all.
    EXPECT_TRUE(a.SendText(host.id, "to the host"));
    EXPECT_FALSE(a.SendText(0, "to all"));
    EXPECT_TRUE(host.WaitFor(NetMessageType::Data, a.id));

    ASSERT_TRUE(b.WaitFor(NetMessageType::Data, a.id, sent, 5000));
    ExpectNumbered(b, a.id, sent);
    // a learns what b took from its network thread's next round, a millisecond or so later.
    bool again = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!(again = a.SendText(b.id, "again")) && std::chrono::steady_clock::now() < until)
        Settle(1);
    EXPECT_TRUE(again);
    EXPECT_TRUE(b.WaitFor(NetMessageType::Data, a.id, sent + 1));
    Settle(50);
    host.Drain();
    EXPECT_EQ(host.Count(NetMessageType::Data), 1);
    EXPECT_EQ(b.Count(NetMessageType::SessionLost), 0);
}

// A member breaking the rules at the host is cut off everywhere, and told, and the others keep
// one list and one host; at any other machine its packet is only ignored, as only the host
// decides who is in.
TEST(Transport, OnlyTheHostCutsOffAMachineThatBreaksTheRules) {
    struct Case {
        const char* what;
        int offender, offended;  // indices of the four machines, the host first
        bool cut;
    };
    const Case cases[] = {
        {"the joiner next in line for host, at the host", 1, 0, true},
        {"a joiner, at another joiner", 2, 3, false},
        {"the host, at a joiner", 0, 3, false},
    };
    const std::uint8_t bad[] = {0xEE};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopPeer m[4];
        ASSERT_TRUE(m[0].Host("H"));
        for (int i = 1; i < 4; ++i)
            ASSERT_EQ(m[i].Join(m[0].Port(), ("P" + std::to_string(i)).c_str()), NetStatus::Ok);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(m[i].WaitFor(NetMessageType::PlayerCreated, m[3].id));
        ASSERT_TRUE(m[3].WaitFor(NetMessageType::PlayerCreated, m[2].id));
        for (LoopPeer& p : m) p.got.clear();

        LoopPeer& offender = m[c.offender];
        ASSERT_EQ(offender.net->SendUnchecked(m[c.offended].id, bad, 1, true, 0), NetStatus::Ok);
        std::vector<std::uint32_t> rest;
        for (int i = 0; i < 4; ++i)
            if (!c.cut || i != c.offender) rest.push_back(m[i].id);
        if (c.cut) {
            EXPECT_TRUE(offender.WaitFor(NetMessageType::SessionLost));
            for (int i = 0; i < 4; ++i) {
                if (i == c.offender) continue;
                EXPECT_TRUE(m[i].WaitFor(NetMessageType::PlayerDestroyed, offender.id)) << i;
            }
        } else {
            // Everyone still hears the offender afterwards.
            ASSERT_TRUE(offender.SendText(0, "after"));
            for (int i = 0; i < 4; ++i) {
                if (i == c.offender) continue;
                EXPECT_TRUE(m[i].WaitFor(NetMessageType::Data, offender.id)) << i;
            }
        }
        Settle(kSuccessionSettleMs);
        int hosts = 0;
        for (int i = 0; i < 4; ++i) {
            m[i].Drain();
            hosts += m[i].Count(NetMessageType::BecameHost);
            if (c.cut && i == c.offender) continue;
            EXPECT_EQ(m[i].Count(NetMessageType::PlayerDestroyed), c.cut ? 1 : 0) << i;
            EXPECT_EQ(m[i].Count(NetMessageType::SessionLost), 0) << i;
            EXPECT_EQ(m[i].PlayerIds(), rest) << i;
        }
        EXPECT_EQ(offender.net->InSession(), !c.cut);
        EXPECT_EQ(hosts, 0);
        EXPECT_TRUE(m[0].net->IsHost());
    }
}

TEST(Transport, AMachineAwayLongerThanTheTimeOutLearnsItIsOut) {
    LoopPeer host, b, a(nettest::kApp, nettest::FastConfig(300));
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_EQ(b.Join(host.Port(), "B"), NetStatus::Ok);
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, b.id));
    ASSERT_TRUE(b.WaitFor(NetMessageType::PlayerCreated, a.id));
    a.got.clear();

    // Away for longer than the others wait: it counts itself out, it does not take over.
    a.net->Pause(700);
    EXPECT_TRUE(a.WaitFor(NetMessageType::SessionLost, 0, 1, 3000));
    // It says so to whatever it is asked, till it leaves.
    const std::uint8_t x[1] = {'x'};
    EXPECT_EQ(a.net->Send(host.id, x, 1), NetStatus::SessionLost);
    EXPECT_EQ(a.net->SendUnchecked(host.id, x, 1, true, 0), NetStatus::SessionLost);
    EXPECT_EQ(a.net->DestroyPlayer(), NetStatus::SessionLost);
    a.net->Leave();
    EXPECT_EQ(a.net->Send(host.id, x, 1), NetStatus::NoSession);
    EXPECT_TRUE(host.WaitFor(NetMessageType::PlayerDestroyed, a.id));
    EXPECT_TRUE(b.WaitFor(NetMessageType::PlayerDestroyed, a.id));
    Settle(kSuccessionSettleMs);
    for (LoopPeer* p : {&host, &a, &b}) {
        p->Drain();
        EXPECT_EQ(p->Count(NetMessageType::BecameHost), 0);
    }
    EXPECT_EQ(a.Count(NetMessageType::PlayerDestroyed), 0);
    EXPECT_EQ(b.Count(NetMessageType::PlayerDestroyed, a.id), 1);
    EXPECT_EQ(b.PlayerIds(), (std::vector<std::uint32_t>{host.id, b.id}));
    EXPECT_TRUE(host.net->IsHost());
}

// A network thread that does not come to an operation holds no caller longer than the
// operation's own limit and the margin: the caller hears TimedOut, and the operation never runs.
TEST(Transport, ABlockingOperationWaitsNoLongerThanItsLimit) {
    LoopPeer host, late;
    ASSERT_TRUE(host.Host("H"));
    const std::uint32_t limit = nettest::FastConfig().joinTimeoutMs + plat::kNetOpMarginMs;
    late.net->Pause(limit + 1000);
    std::uint8_t instance[16];
    ASSERT_TRUE(host.net->SessionInstance(instance));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(late.net->Join({plat::kLoopbackHost, host.Port()}, nettest::kApp, instance),
              NetStatus::TimedOut);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    EXPECT_GE(waited.count(), limit - 50);
    EXPECT_LE(waited.count(), limit + 1000);
    EXPECT_FALSE(late.net->InSession());
    // Once the thread is back, the join given up never happens (this one would be refused if
    // it had); a new one does, once.
    EXPECT_EQ(late.Join(host.Port(), "L"), NetStatus::Ok);
    EXPECT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, late.id));
    host.Drain();
    EXPECT_EQ(host.Count(NetMessageType::PlayerCreated), 1);
}

// When the game hears that a player left, the list no longer holds it.
TEST(Transport, APlayerLeavesTheListBeforeTheGameHearsItLeft) {
    LoopPeer host;
    ASSERT_TRUE(host.Host("H"));
    for (int round = 0; round < 20; ++round) {
        LoopPeer a;
        ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
        ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, a.id));
        const std::uint32_t gone = a.id;
        a.net->Leave();
        std::uint8_t buffer[64];
        plat::NetMessage m;
        bool heard = false;
        for (int tries = 0; !heard && tries < 2000; ++tries) {
            host.net->WaitMessage(10);
            while (!heard && host.net->Receive(m, buffer, sizeof buffer) == NetStatus::Ok) {
                if (m.type != NetMessageType::PlayerDestroyed || m.player != gone) continue;
                heard = true;
                plat::NetPlayerInfo list[8];
                int count = 0;
                ASSERT_EQ(host.net->ListPlayers(list, 8, count), NetStatus::Ok);
                for (int i = 0; i < count; ++i) EXPECT_NE(list[i].id, gone) << round;
                EXPECT_FALSE(host.net->KnowsMachine(gone)) << round;
            }
        }
        EXPECT_TRUE(heard) << round;
    }
}

TEST(Transport, AddressesAreNumericOrLocalhost) {
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t host;
        std::uint16_t port;
    };
    const Case cases[] = {
        {"", true, plat::kLoopbackHost, 4000},
        {"  ", true, plat::kLoopbackHost, 4000},
        {"localhost", true, plat::kLoopbackHost, 4000},
        {"10.1.2.3", true, 0x0A010203, 4000},
        {"10.1.2.3:77", true, 0x0A010203, 77},
        {"127.0.0.1 ", true, plat::kLoopbackHost, 4000},
        {":5", true, plat::kLoopbackHost, 5},
        {"10.1.2.3:", false, 0, 0},
        {"10.1.2.3:70000", false, 0, 0},
        {"10.1.2.3:8x", false, 0, 0},
        {"256.1.1.1", false, 0, 0},
        {"example.com", false, 0, 0},
        {"1.2.3", false, 0, 0},
    };
    for (const Case& c : cases) {
        plat::NetAddress a;
        EXPECT_EQ(plat::ParseNetAddress(c.text, 4000, a), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(a.host, c.host) << c.text;
        EXPECT_EQ(a.port, c.port) << c.text;
    }
}

}  // namespace
