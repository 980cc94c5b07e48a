// The transport's network thread: it alone calls the links and the session's rules, turns the
// links' events into the rules' events, and publishes what callers may read.
#pragma once

#include <cstdint>
#include <memory>

#include "session/Membership.h"
#include "session/Ring.h"
#include "session/Transport.h"

namespace session {

// Kinds of the entries callers queue for the network thread.
constexpr std::uint8_t kOutData = 1;        // a = recipient (0: every player)
constexpr std::uint8_t kOutPlayer = 2;      // this machine's player; its name
constexpr std::uint8_t kOutPlayerGone = 3;  // this machine's player was destroyed
constexpr std::uint8_t kOutRaw = 4;         // a = recipient's machine, b = reliable | channel << 8

// Room kept in the inbox for the messages about machines, so that data cannot crowd out the news
// that a machine left.
constexpr std::uint32_t kSystemReserve = 16;

class NetTransport::Engine final : public MembershipIo {
public:
    explicit Engine(NetTransport& owner);
    void Run();
    // How long a Leave may take: the rules' wait for the receivers, then the goodbyes' flush.
    std::uint32_t LeaveWaitMs() const;

    int Connect(const plat::NetAddress& to) override;
    void Send(int link, const std::uint8_t* data, std::uint32_t size) override;
    void Close(int link, plat::LinkClose how) override;
    void Admit(int link) override;
    plat::NetAddress PeerAddress(int link) const override;
    std::uint64_t SendMark(int link) const override;
    bool Delivered(int link, std::uint64_t mark) const override;
    bool Answered(int link) const override;
    bool Full(int link) const override;
    std::uint32_t SilentFor(int link) const override;
    std::uint32_t UnreadFor() const override;
    std::uint32_t Window(int link) const override;
    bool Deliver(const Delivery& d) override;
    void Finished(NetStatus result) override;

private:
    bool Paused();
    void TakeOp();
    void FinishOp(NetStatus result);
    void StartHost(Op& o);
    void StartEnum(Op& o);
    void StartJoin(Op& o);
    void StartLeave();
    void EndLeave();
    // Takes a batch of what callers queued; true when more is left.
    bool DrainOutbox();
    void SendRaw(const RingHeader& h);
    // The joinable state callers set, before any join is answered.
    void TakeJoinable();
    void FeedTaken();
    void PollLinks();
    void PollEnum();
    void OnEnumEvent(const plat::LinkEvent& ev);
    void FinishEnum();
    // The enumeration waited long enough: its whole limit, or nothing answered at its address.
    bool EnumOver();
    // Closes the endpoint; it goes on sending its goodbyes a little while.
    void Retire();
    void ServeRetired();
    // Copies the session as the rules see it for the callers, when it changed; with mu_ held.
    void PublishLocked();
    void Publish();
    std::uint64_t Now() const;

    NetTransport& t;
    Membership core;
    std::unique_ptr<plat::NetLinks> links;      // the session's endpoint
    std::unique_ptr<plat::NetLinks> enumLinks;  // a short-lived endpoint for one enumeration
    std::unique_ptr<plat::NetLinks> retired;    // a closed endpoint, still sending its goodbyes
    std::uint64_t retiredUntil = 0;
    Op* op = nullptr;
    std::uint64_t opDeadline = 0;
    std::uint64_t answerDeadline = 0;  // of an enumeration: something must have come back by then
    int enumLink = -1;
    bool leaveDone = false;
    std::uint8_t out[plat::NetLinks::kMaxPacket];
};

}  // namespace session
