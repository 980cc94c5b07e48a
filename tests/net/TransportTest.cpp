// The session transport on the in-process network: membership, delivery, the host leaving,
// refusals, and what a link may not send.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "LoopPeer.h"
#include "session/Frames.h"
#include "session/Membership.h"

namespace {

using nettest::LoopPeer;
using nettest::Settle;
using session::NetMessageType;
using session::NetStatus;

// Long enough for what would come of a change, before a test says nothing did.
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

    ASSERT_TRUE(nettest::AllKnowAll({&host, &a, &b}));

    const std::vector<std::uint32_t> order = {host.id, a.id, b.id};
    for (LoopPeer* p : {&host, &a, &b}) EXPECT_EQ(p->PlayerIds(), order);
    EXPECT_TRUE(host.net->IsHost());
    EXPECT_FALSE(a.net->IsHost());

    session::NetPlayerInfo players[8];
    int count = 0;
    ASSERT_EQ(b.net->ListPlayers(players, 8, count), NetStatus::Ok);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(players[0].name, "Hostco");
    EXPECT_STREQ(players[1].name, "Alpha");
    EXPECT_STREQ(players[2].name, "Beta");
}

// What the host's game did before a join came is done before the join is answered: the player
// it created a moment before is in the joiner's first list.
TEST(Transport, AJoinersFirstListHoldsThePlayerTheHostCreatedJustBefore) {
    for (int round = 0; round < 30; ++round) {
        LoopPeer host, a;
        ASSERT_TRUE(host.Host("H"));
        ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
        EXPECT_EQ(a.PlayerIds(), (std::vector<std::uint32_t>{host.id, a.id})) << "round " << round;
    }
}

TEST(Transport, ToAllSkipsTheSenderAndToOneReachesOnlyThatPlayer) {
    LoopPeer host, a, b;
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_EQ(b.Join(host.Port(), "B"), NetStatus::Ok);
    ASSERT_TRUE(nettest::AllKnowAll({&host, &a, &b}));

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
    std::vector<std::uint8_t> big(session::kNetMaxData, 'x');
    EXPECT_EQ(a.net->Send(0, big.data(), session::kNetMaxData), NetStatus::InvalidParams);
    EXPECT_EQ(a.net->Send(0, big.data(), 0), NetStatus::InvalidParams);
    ASSERT_EQ(a.net->Send(host.id, big.data(), session::kNetMaxData - 1), NetStatus::Ok);
    ASSERT_TRUE(host.WaitFor(NetMessageType::Data, a.id, 2));
    EXPECT_EQ(host.got.back().text.size(), session::kNetMaxData - 1);
}

TEST(Transport, ManyMessagesArriveInOrder) {
    LoopPeer host, a;
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, host.id));
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(a.SendText(host.id, "m" + std::to_string(i)));
    ASSERT_TRUE(host.WaitFor(NetMessageType::Data, a.id, 1000));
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
    ASSERT_TRUE(nettest::AllKnowAll({&host, &a, &b}));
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
    ASSERT_TRUE(nettest::AllKnowAll({&host, &a, &b}));
    ASSERT_EQ(host.net->SetJoinable(false), NetStatus::Ok);
    // What the host sends after it follows the state: once it arrived, the state has too.
    ASSERT_TRUE(host.SendText(0, "closed"));
    ASSERT_TRUE(a.WaitFor(NetMessageType::Data, host.id));
    ASSERT_TRUE(b.WaitFor(NetMessageType::Data, host.id));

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
    session::NetSessionInfo found[4];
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
    session::NetTransport::Config patient = nettest::FastConfig();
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
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(host.SendText(a.id, "x"));
        ASSERT_EQ(host.net->SetJoinable(open), NetStatus::Ok);
        EXPECT_EQ(late.JoinInstance(host.Port(), instance, nullptr),
                  open ? NetStatus::Ok : NetStatus::Refused);
    }
    EXPECT_TRUE(a.WaitFor(NetMessageType::Data, host.id, 600));
}

TEST(Transport, EnumeratingWhereNothingIsHostedIsAnEmptySuccess) {
    LoopPeer alone;
    session::NetSessionInfo found[4];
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
    session::NetPlayerInfo players[8];
    int count = 0;
    ASSERT_EQ(a.net->ListPlayers(players, 8, count), NetStatus::Ok);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(players[0].name), longName.substr(0, session::kNetNameSize - 1));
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
    ASSERT_TRUE(host.net->WaitMessage(10000));
    // Still queued, so it keeps answering at once.
    EXPECT_TRUE(host.net->WaitMessage(0));
    EXPECT_TRUE(host.net->WaitMessage(0));
    EXPECT_TRUE(host.WaitFor(NetMessageType::Data, a.id, 2));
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
    EXPECT_TRUE(host.net->WaitMessage(10000));
}

// A member's message to the host as its frame is written: the number, the receivers, the bytes.
std::vector<std::uint8_t> MessageFrame(std::uint32_t seq, std::vector<std::uint32_t> to,
                                       const std::string& text) {
    std::vector<std::uint8_t> f = {static_cast<std::uint8_t>(session::Frame::Data)};
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    u32(seq);
    f.push_back(static_cast<std::uint8_t>(to.size()));
    for (std::uint32_t id : to) u32(id);
    f.insert(f.end(), text.begin(), text.end());
    return f;
}

// A member that breaks the protocol is cut off by the host; none of what it sent after reaches
// the game.
TEST(Transport, AMemberBreakingTheProtocolIsCutOff) {
    using session::Frame;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool reliable;
        std::uint8_t channel;
    };
    const std::uint32_t host = 1;
    const auto frame = [](Frame f, std::vector<std::uint8_t> rest) {
        rest.insert(rest.begin(), static_cast<std::uint8_t>(f));
        return rest;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"oversized message", MessageFrame(9, {host}, std::string(session::kNetMaxData, 'x')), true, 0},
        {"unreliable message", MessageFrame(9, {host}, "hi"), false, 0},
        {"other channel", MessageFrame(9, {host}, "hi"), true, 1},
        {"empty packet", {}, true, 0},
        {"unknown type", {0xEE, 1, 2}, true, 0},
        {"empty data", MessageFrame(9, {host}, ""), true, 0},
        {"data to no machine of the session", MessageFrame(9, {77}, "hi"), true, 0},
        {"data to itself", MessageFrame(9, {2}, "hi"), true, 0},
        {"data to the host twice", MessageFrame(9, {host, host}, "hi"), true, 0},
        {"second player", frame(Frame::PlayerCreated, {1, 'Z'}), true, 0},
        {"short player", frame(Frame::PlayerCreated, {5, 'Z'}), true, 0},
        {"long player gone", frame(Frame::PlayerDestroyed, {1}), true, 0},
        {"taken more than it was sent", frame(Frame::Taken, {1, 1, 0, 0, 0, 99, 0, 0, 0}), true, 0},
        {"another machine said out", frame(Frame::MemberRemoved, {1, 0, 0, 0, 0}), true, 0},
        {"member notice from a non-host",
         frame(Frame::MemberAdded, {9, 0, 0, 0, 1, 0, 0, 127, 1, 0}), true, 0},
        {"session state from a non-host", frame(Frame::SessionState, {0}), true, 0},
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
        ASSERT_EQ(bad.id, 2u);
        ASSERT_EQ(bad.net->SendUnchecked(host.id, c.bytes.data(),
                                         static_cast<std::uint32_t>(c.bytes.size()), c.reliable,
                                         c.channel),
                  NetStatus::Ok);
        // Sent after the bad packet: must never arrive.
        bad.SendText(host.id, "after");
        EXPECT_TRUE(host.WaitFor(NetMessageType::PlayerDestroyed, bad.id));
        EXPECT_TRUE(bad.WaitFor(NetMessageType::SessionLost));
        host.Drain();
        EXPECT_EQ(host.Count(NetMessageType::Data), 0);
        EXPECT_EQ(host.PlayerIds(), std::vector<std::uint32_t>{host.id});
    }
}

// A standby link's first frame, as a member opens one to a machine before it in line.
std::vector<std::uint8_t> StandbyFrame(const std::uint8_t* instance, std::uint32_t id) {
    std::vector<std::uint8_t> f = {static_cast<std::uint8_t>(session::Frame::Standby)};
    f.insert(f.end(), instance, instance + 16);
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(id >> (8 * i)));
    return f;
}

// Packets from a machine outside the session: never a member, never a message.
TEST(Transport, StrangersAreDroppedWithoutReachingTheQueue) {
    using session::Frame;
    LoopPeer host, a;
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, a.id));
    std::uint8_t instance[16];
    ASSERT_TRUE(host.net->SessionInstance(instance));
    const std::uint8_t other[16] = {7};
    std::vector<std::uint8_t> follow = StandbyFrame(instance, a.id);
    follow[0] = static_cast<std::uint8_t>(Frame::Follow);
    follow.insert(follow.end(), {0, 0, 0});

    const std::vector<std::vector<std::uint8_t>> firsts = {
        {static_cast<std::uint8_t>(Frame::Data), 'h', 'i'},
        {static_cast<std::uint8_t>(Frame::PlayerCreated), 1, 'Z'},
        {static_cast<std::uint8_t>(Frame::JoinAccept), 0, 0},
        {static_cast<std::uint8_t>(Frame::EnumRequest), 1, 2},  // short
        StandbyFrame(instance, a.id),                           // the host stands by for nobody
        StandbyFrame(other, 50),                                // another session
        follow,                                                 // a member's, not awaited
    };
    for (const std::vector<std::uint8_t>& first : firsts) {
        std::unique_ptr<plat::NetLinks> stranger = plat::NewLoopLinks();
        ASSERT_TRUE(stranger->Open({plat::kLoopbackHost, 0}));
        const int link = stranger->Connect({plat::kLoopbackHost, host.Port()});
        plat::LinkEvent ev;
        ASSERT_TRUE(stranger->Poll(ev, 10000));
        ASSERT_EQ(ev.type, plat::LinkEventType::Connected);
        ASSERT_TRUE(
            stranger->Send(link, first.data(), static_cast<std::uint32_t>(first.size()), true, 0));
        const std::uint8_t more[] = {static_cast<std::uint8_t>(Frame::Data), 'x'};
        stranger->Send(link, more, 2, true, 0);
        // Whatever it was answered, the link ends.
        bool gone = false;
        for (int n = 0; n < 4 && !gone && stranger->Poll(ev, 10000); ++n)
            gone = ev.type == plat::LinkEventType::Disconnected;
        EXPECT_TRUE(gone) << int(first[0]);
    }
    host.Drain();
    EXPECT_EQ(host.Count(NetMessageType::Data), 0);
    EXPECT_EQ(host.Count(NetMessageType::PlayerDestroyed), 0);
    EXPECT_EQ(host.PlayerIds(), (std::vector<std::uint32_t>{host.id, a.id}));
}

// A join whose answer cannot be taken whole fails and leaves nothing queued, though the answer
// named players.
TEST(Transport, AJoinAnswerNotTakenWholeLeavesNoWordOfItsPlayers) {
    using session::Frame;
    struct Listed {
        std::uint32_t id;
        bool player;
    };
    struct Case {
        const char* what;
        std::uint32_t you;
        std::vector<Listed> view;  // the host's listed first
        bool extra;                // a byte too many
    };
    const Case cases[] = {
        {"this machine not listed", 2, {{1, true}, {3, true}}, false},
        {"the host not first", 2, {{2, false}, {1, true}}, false},
        {"one machine twice", 2, {{1, true}, {2, false}, {2, false}}, false},
        {"a byte too many", 2, {{1, true}, {2, false}}, true},
        {"no id", 0, {{1, true}, {2, false}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<plat::NetLinks> host = plat::NewLoopLinks();
        ASSERT_TRUE(host->Open({plat::kLoopbackHost, 0}));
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
        std::uint8_t accept[256];
        session::WireWriter w(accept, sizeof accept);
        w.U8(static_cast<std::uint8_t>(Frame::JoinAccept));
        w.U32(c.you);
        w.U8(1);
        w.U32(0);
        w.U8(8);
        w.Name("S", 10);
        w.U32(1);  // the host
        w.U32(4);  // the next id
        w.U8(static_cast<std::uint32_t>(c.view.size()));
        for (const Listed& l : c.view) {
            w.U32(l.id);
            w.U32(plat::kLoopbackHost);
            w.U16(40000 + l.id);
            w.U8(l.player ? 1 : 0);
            w.Name(l.player ? "P" : "", 10);
        }
        if (c.extra) w.U8(0);
        ASSERT_TRUE(host->Send(link, accept, w.Size(), true, 0));
        join.join();
        EXPECT_NE(result, static_cast<int>(NetStatus::Ok));
        EXPECT_FALSE(joiner.net->InSession());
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

    // The host's game reads nothing: once the sender has its bound waiting, it is held back.
    const int total = 20000;
    int sent = SendUntilHeldBack(a, host.id, 0, total);
    ASSERT_LT(sent, total);
    // What waits is one machine's bound, not all the sender wants.
    EXPECT_EQ(sent, static_cast<int>(session::kNetLinkSendMessages));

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

// A machine whose game reads nothing for a while is not taken for one that takes nothing in;
// one whose game reads nothing for the time-out and two heartbeats while messages wait for it is
// put out.
TEST(Transport, AGameThatReadsLateStaysAndOneThatStopsReadingIsPutOut) {
    const std::uint32_t timeout = 2000;
    LoopPeer host(nettest::kApp, nettest::FastConfig(timeout)),
        a(nettest::kApp, nettest::FastConfig(timeout));
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerCreated, a.id));
    ASSERT_TRUE(a.WaitFor(NetMessageType::PlayerCreated, host.id));

    // a's game does not read for a fifth of the time-out, while the host sends.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(host.SendText(a.id, Numbered(i)));
        Settle(timeout / 5 / 20);
    }
    ASSERT_TRUE(a.WaitFor(NetMessageType::Data, host.id, 20));
    ExpectNumbered(a, host.id, 20);
    // It is still in: what it says back reaches the host.
    ASSERT_TRUE(a.SendText(host.id, "still here"));
    ASSERT_TRUE(host.WaitFor(NetMessageType::Data, a.id));
    EXPECT_EQ(host.Count(NetMessageType::PlayerDestroyed), 0);

    // Now it reads nothing at all while a message waits for it: the host puts it out.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(host.SendText(a.id, "unread"));
    ASSERT_TRUE(host.WaitFor(NetMessageType::PlayerDestroyed, a.id, 1, 10 * timeout));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    session::MembershipConfig rules;
    rules.linkTimeoutMs = timeout;
    EXPECT_GE(waited.count(), session::GoneMs(rules) - 50);
    EXPECT_TRUE(a.WaitFor(NetMessageType::SessionLost));
}

TEST(Transport, SendAnswersBusyOnceAMachineHasItsBoundWaiting) {
    // Patient: b's game reads nothing till the test says, however slow the machine.
    const session::NetTransport::Config patient = nettest::FastConfig(60000);
    LoopPeer host(nettest::kApp, patient), a(nettest::kApp, patient), b(nettest::kApp, patient);
    ASSERT_TRUE(host.Host("H"));
    ASSERT_EQ(a.Join(host.Port(), "A"), NetStatus::Ok);
    ASSERT_EQ(b.Join(host.Port(), "B"), NetStatus::Ok);
    ASSERT_TRUE(nettest::AllKnowAll({&host, &a, &b}));
    b.got.clear();

    // b's game takes nothing: after its bound, sending to it answers busy at once.
    const int sent = SendUntilHeldBack(a, b.id, 0, 10000);
    EXPECT_EQ(sent, static_cast<int>(session::kNetLinkSendMessages));
    // The others are not held back by it; a message to all, b among them, is not sent at all.
    EXPECT_TRUE(a.SendText(host.id, "to the host"));
    EXPECT_FALSE(a.SendText(0, "to all"));
    EXPECT_TRUE(host.WaitFor(NetMessageType::Data, a.id));

    ASSERT_TRUE(b.WaitFor(NetMessageType::Data, a.id, sent));
    ExpectNumbered(b, a.id, sent);
    // a learns what b took from its network thread's next round, a millisecond or so later.
    bool again = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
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
// one list and one host; on a standby link between members, or from the host, a packet that
// breaks them changes nothing of who is in, as only the host decides that.
TEST(Transport, OnlyTheHostCutsOffAMachineThatBreaksTheRules) {
    struct Case {
        const char* what;
        int offender, offended;  // indices of the four machines, the host first
        bool cut;
    };
    const Case cases[] = {
        {"the joiner next in line for host, at the host", 1, 0, true},
        {"a joiner, on its standby link to one before it in line", 3, 2, false},
        {"the host, at a joiner", 0, 3, false},
    };
    const std::uint8_t bad[] = {0xEE};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopPeer m[4];
        ASSERT_TRUE(m[0].Host("H"));
        for (int i = 1; i < 4; ++i)
            ASSERT_EQ(m[i].Join(m[0].Port(), ("P" + std::to_string(i)).c_str()), NetStatus::Ok);
        ASSERT_TRUE(nettest::AllKnowAll({&m[0], &m[1], &m[2], &m[3]}));
        for (LoopPeer& p : m) p.got.clear();

        LoopPeer& offender = m[c.offender];
        ASSERT_EQ(offender.net->SendUnchecked(m[c.offended].id, bad, 1, true, 0), NetStatus::Ok);
        std::vector<std::uint32_t> rest;
        for (int i = 0; i < 4; ++i)
            if (!c.cut || i != c.offender) rest.push_back(m[i].id);
        std::vector<LoopPeer*> others;
        for (int i = 0; i < 4; ++i)
            if (i != c.offender) others.push_back(&m[i]);
        auto allGot = [&](NetMessageType type) {
            return nettest::WaitAll({&m[0], &m[1], &m[2], &m[3]}, [&] {
                for (LoopPeer* p : others)
                    if (p->Count(type, offender.id) == 0) return false;
                return true;
            });
        };
        if (c.cut) {
            EXPECT_TRUE(offender.WaitFor(NetMessageType::SessionLost));
            EXPECT_TRUE(allGot(NetMessageType::PlayerDestroyed));
        } else {
            // Everyone still hears the offender afterwards.
            ASSERT_TRUE(offender.SendText(0, "after"));
            EXPECT_TRUE(allGot(NetMessageType::Data));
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
    ASSERT_TRUE(nettest::AllKnowAll({&host, &a, &b}));
    a.got.clear();

    // Away for longer than the others wait: it counts itself out, it does not take over.
    a.net->Pause(700);
    EXPECT_TRUE(a.WaitFor(NetMessageType::SessionLost));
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
    const std::uint32_t limit = nettest::FastConfig().joinTimeoutMs + session::kNetOpMarginMs;
    // Back a little after the join gave up, before the next operation's own limit.
    late.net->Pause(limit + 200);
    std::uint8_t instance[16];
    ASSERT_TRUE(host.net->SessionInstance(instance));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(late.net->Join({plat::kLoopbackHost, host.Port()}, nettest::kApp, instance),
              NetStatus::TimedOut);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    EXPECT_GE(waited.count(), limit - 50);
    // A loaded machine may add delays of its own to the limit.
    EXPECT_LE(waited.count(), limit + 3000);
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
        session::NetMessage m;
        bool heard = false;
        for (int tries = 0; !heard && tries < 2000; ++tries) {
            host.net->WaitMessage(10);
            while (!heard && host.net->Receive(m, buffer, sizeof buffer) == NetStatus::Ok) {
                if (m.type != NetMessageType::PlayerDestroyed || m.player != gone) continue;
                heard = true;
                session::NetPlayerInfo list[8];
                int count = 0;
                ASSERT_EQ(host.net->ListPlayers(list, 8, count), NetStatus::Ok);
                for (int i = 0; i < count; ++i) EXPECT_NE(list[i].id, gone) << round;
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
