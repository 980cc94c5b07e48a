// The links over real sockets, on this machine's loopback: what a busy receiver does to a sender.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "platform/NetLinks.h"

namespace {

using plat::LinkEvent;
using plat::LinkEventType;

// A receiver that serves its links only once a round, as a machine whose other work keeps it
// from its network: each round it takes all that arrived; the sender serves meanwhile.
class LateReceiver {
public:
    LateReceiver() {
        sender_ = plat::NewEnetLinks();
        receiver_ = plat::NewEnetLinks();
    }

    bool Open() {
        return sender_->Open({plat::kLoopbackHost, 0}) && receiver_->Open({plat::kLoopbackHost, 0});
    }

    // One round: the receiver takes what came, then the sender serves for `ms`.
    void Round(int ms) {
        LinkEvent ev;
        while (receiver_->Poll(ev, 0)) {
            if (ev.type == LinkEventType::Connected) {
                receiver_->Admit(ev.link);
                in_ = ev.link;
            }
            if (ev.type == LinkEventType::Received) ++received_;
        }
        receiver_->Flush();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (sender_->Poll(ev, 1) && ev.type == LinkEventType::Connected) out_ = ev.link;
        }
    }

    // Opens both ends and links the sender to the receiver; false if the link never came up.
    bool Connect() {
        if (!Open() || sender_->Connect(ReceiverAt()) < 0) return false;
        for (int i = 0; i < 200 && (out_ < 0 || in_ < 0); ++i) Round(20);
        return out_ >= 0 && in_ >= 0;
    }

    plat::NetLinks& Sender() { return *sender_; }
    // The sender's machine goes: its links are let go at once.
    void EndSender() { sender_.reset(); }
    plat::NetLinks& Receiver() { return *receiver_; }
    int Out() const { return out_; }
    int In() const { return in_; }
    int Received() const { return received_; }
    plat::NetAddress ReceiverAt() const { return receiver_->Bound(); }

private:
    std::unique_ptr<plat::NetLinks> sender_, receiver_;
    int out_ = -1, in_ = -1, received_ = 0;
};

// A receiver whose round trips grow from tens of milliseconds to a hundred while a stream is
// under way (a loaded machine) still takes the stream at a whole window a round: narrowed as the
// round trips grew, what was in flight left a member's reports behind its own messages for
// seconds.
TEST(EnetLinks, AReceiverThatAnswersLateStillTakesAWindowARound) {
    LateReceiver late;
    ASSERT_TRUE(late.Connect());

    // A few round trips at the first pace.
    std::vector<std::uint8_t> message(230, 0x5A);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(late.Sender().Send(late.Out(), message.data(),
                                       static_cast<std::uint32_t>(message.size()), true, 0));
        for (int r = 0; r < 100 && late.Received() <= i; ++r) late.Round(20);
    }
    ASSERT_EQ(late.Received(), 20);

    // Now 2,000 messages, about 460 KB, to a receiver that answers every 100 ms.
    constexpr int kStream = 2000;
    const int before = late.Received();
    for (int i = 0; i < kStream; ++i)
        ASSERT_TRUE(late.Sender().Send(late.Out(), message.data(),
                                       static_cast<std::uint32_t>(message.size()), true, 0));
    int rounds = 0;
    // 64 KB in flight a round is about eight rounds; narrowed, it took near fifty.
    while (late.Received() - before < kStream && rounds < 80) {
        late.Round(100);
        ++rounds;
    }
    std::printf("%d messages of %zu bytes taken in %d rounds of a receiver answering every 100 ms\n",
                late.Received() - before, message.size(), rounds);
    EXPECT_EQ(late.Received() - before, kStream);
    EXPECT_LT(rounds, 25);
}

// A receiver busy with what it read already has not looked at what came since: a sender whose
// datagrams wait unread in its socket is not silent. Judged by the last datagram read, a host
// working through a member's burst put out members that had spoken long before.
TEST(EnetLinks, ASenderWhoseDatagramsWaitUnreadIsNotSilent) {
    LateReceiver late;
    ASSERT_TRUE(late.Connect());
    plat::NetLinks& receiver = late.Receiver();
    std::vector<std::uint8_t> message(230, 0x5A);
    auto send = [&](int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(late.Sender().Send(late.Out(), message.data(),
                                           static_cast<std::uint32_t>(message.size()), true, 0));
        late.Sender().Flush();
    };

    // A burst the receiver reads one message of, then one message more it has not read.
    send(40);
    LinkEvent ev;
    for (int i = 0; i < 100 && !receiver.Poll(ev, 5); ++i) {
    }
    ASSERT_EQ(ev.type, LinkEventType::Received);
    send(1);
    // Busy elsewhere for a while: the last message waits in the socket all that time.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // And the receiver knows how far behind its reading is.
    EXPECT_GE(receiver.UnreadFor(), 550u);
    ASSERT_TRUE(receiver.Poll(ev, 0));
    ASSERT_EQ(ev.type, LinkEventType::Received);
    EXPECT_LT(receiver.SilentFor(late.In()), 300u);

    // Once all is read, a sender that says nothing is silent for as long as it says nothing.
    while (receiver.Poll(ev, 0)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_GE(receiver.SilentFor(late.In()), 390u);
}

// A leaver whose last message is not yet acknowledged when it goes (the acknowledgement a round
// trip away, or not read yet) still says goodbye: its goodbye waited for that acknowledgement
// and went down with it, and the other side kept the leaver for a whole time-out.
TEST(EnetLinks, ALeaverThatGoesBeforeItsLastMessageIsAcknowledgedSaysGoodbye) {
    LateReceiver late;
    ASSERT_TRUE(late.Connect());
    plat::NetLinks& receiver = late.Receiver();
    const std::uint8_t message[] = {1, 2, 3};
    ASSERT_TRUE(late.Sender().Send(late.Out(), message, sizeof message, true, 0));
    late.Sender().Flush();
    LinkEvent ev;
    bool received = false;
    for (int i = 0; i < 400 && !received; ++i)
        received = receiver.Poll(ev, 5) && ev.type == LinkEventType::Received;
    ASSERT_TRUE(received);

    // The receiver's acknowledgement waits unread in the sender's socket as the sender leaves.
    late.Sender().Disconnect(late.Out());
    late.EndSender();

    bool left = false;
    for (int i = 0; i < 1000 && !left; ++i)
        left = receiver.Poll(ev, 5) && ev.type == LinkEventType::Disconnected;
    ASSERT_TRUE(left) << "no goodbye within 5 s";
    EXPECT_EQ(ev.link, late.In());
    EXPECT_EQ(ev.close, plat::LinkClose::Left);
}

}  // namespace
