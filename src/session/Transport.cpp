// The callers' side of the transport: checks, the queues and the snapshot of the session. The
// network thread's side is in TransportEngine.cpp.
#include "session/Transport.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "session/Membership.h"
#include "session/Ring.h"
#include "session/TransportEngine.h"

namespace session {

namespace {
// The inbox holds what every other machine may have waiting for this one, and the notices.
constexpr std::uint32_t kInboxBytes = kNetMaxMachines * kNetLinkSendBound +
                                      4 * kSystemReserve * kNetNameSize;
// Engine::Deliver refuses a data message that would leave fewer than kSystemReserve slots free, so
// data alone cannot crowd out the notices.
constexpr std::uint32_t kInboxSlots = kNetMaxMachines * kNetLinkSendMessages + 4 * kSystemReserve;
constexpr std::uint32_t kOutboxBytes = 1u << 20;
constexpr std::uint32_t kOutboxSlots = 4096;
}  // namespace

NetTransport::NetTransport(plat::NetLinksFactory factory) : NetTransport(factory, Config{}) {}

NetTransport::NetTransport(plat::NetLinksFactory factory, const Config& config)
    : factory_(factory),
      config_(config),
      view_(std::make_unique<SessionView>()),
      inbox_(std::make_unique<NetRing>(kInboxBytes, kInboxSlots)),
      outbox_(std::make_unique<NetRing>(kOutboxBytes, kOutboxSlots)),
      engine_(std::make_unique<Engine>(*this)) {
    // Started last: Run uses the view, both rings and the engine from its first pass, so they must
    // exist by then.
    thread_ = std::thread([this] { engine_->Run(); });
}

NetTransport::~NetTransport() {
    {
        // The flags change under the lock, so a waiter cannot test them, miss the change and then
        // sleep through the notification.
        std::lock_guard<std::mutex> lock(mu_);
        quit_ = true;
        stopped_ = true;
    }
    opCv_.notify_all();
    msgCv_.notify_all();
    // Run answers a pending operation and closes the links before it returns; the members it uses
    // may be destroyed only after that.
    if (thread_.joinable()) thread_.join();
}

NetStatus NetTransport::RunOp(Op& op, std::uint32_t waitMs) {
    // Held for the whole call, so there is one user of `opSlot_` at a time. `mu_` is taken second
    // and let go during the waits, which is when the network thread can work.
    std::lock_guard<std::mutex> serial(opMu_);
    std::unique_lock<std::mutex> lock(mu_);
    if (quit_) return NetStatus::Failed;
    // One limit for the whole call: an operation given up on earlier may still run to its own
    // end, within this one's time.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(waitMs + kNetOpMarginMs);
    // `done` starts out true, so the first call passes at once. After an abandoned operation it
    // stays false until FinishOp, and the slot must not be overwritten before then.
    if (!opCv_.wait_until(lock, deadline, [&] { return opSlot_.done || quit_; }) || quit_)
        return NetStatus::TimedOut;
    opSlot_ = op;
    // The copied `op` carries `done` true by default; without this reset the wait below would end
    // at once, with a result nobody produced.
    opSlot_.done = opSlot_.taken = opSlot_.abandoned = false;
    op_ = &opSlot_;
    opCv_.notify_all();
    // Looks at `done` alone, not `quit_`: a closing Run marks the operation Failed and done, so
    // the caller still gets an answer.
    if (!opCv_.wait_until(lock, deadline, [&] { return opSlot_.done; })) {
        if (!opSlot_.taken) {
            // Never started: it never will.
            op_ = nullptr;
            opSlot_.done = true;
        } else {
            // FinishOp reads this under the same lock, and closes the session again if a Host or
            // Join succeeds after all.
            opSlot_.abandoned = true;
        }
        return NetStatus::TimedOut;
    }
    // Copies the whole slot back, which is how EnumSessions gets `found` and `count`.
    op = opSlot_;
    return op.result;
}

NetStatus NetTransport::Host(const plat::NetAddress& at, const char* name,
                             const std::uint8_t app[16], std::uint32_t flags,
                             std::uint32_t maxMachines) {
    Op op;
    op.kind = OpKind::Host;
    op.at = at;
    // `op.name` starts zeroed and its last byte is never written, so a longer name is cut but
    // still terminated.
    if (name) std::strncpy(op.name, name, kNetNameSize - 1);
    std::memcpy(op.app, app, 16);
    op.flags = flags;
    op.maxMachines = std::clamp<std::uint32_t>(maxMachines, 1, kNetMaxMachines);
    // No wait beyond the margin: StartHost answers in the same pass that takes the operation.
    return RunOp(op, 0);
}

NetStatus NetTransport::EnumSessions(const plat::NetAddress& at, const std::uint8_t app[16],
                                     NetSessionInfo* out, int capacity, int& count) {
    count = 0;
    if (!out || capacity <= 0) return NetStatus::InvalidParams;
    Op op;
    op.kind = OpKind::Enum;
    op.at = at;
    std::memcpy(op.app, app, 16);
    // Also the limit the engine keeps to when it fills `found`, so it cannot run past that array.
    op.capacity = std::min(capacity, kNetMaxSessionsListed);
    const NetStatus result = RunOp(op, config_.enumTimeoutMs);
    if (result != NetStatus::Ok) return result;
    for (int i = 0; i < op.count && i < op.capacity; ++i) out[count++] = op.found[i];
    return result;
}

NetStatus NetTransport::Join(const plat::NetAddress& at, const std::uint8_t app[16],
                             const std::uint8_t instance[16]) {
    Op op;
    op.kind = OpKind::Join;
    op.at = at;
    std::memcpy(op.app, app, 16);
    std::memcpy(op.instance, instance, 16);
    // StartJoin only begins the attempt when it succeeds; the answer comes later, through
    // Engine::Finished.
    return RunOp(op, config_.joinTimeoutMs);
}

// StartLeave drains the outbox first, so messages queued before this call go ahead of the
// goodbyes. The result is dropped, a time-out included.
void NetTransport::Leave() {
    Op op;
    op.kind = OpKind::Leave;
    // The rules' own wait for the receivers, then the goodbyes' flush.
    RunOp(op, engine_->LeaveWaitMs());
}

// For callers that hold `mu_` and found `inSession` false. EndLeave clears `lost`.
NetStatus NetTransport::Outside() const {
    return view_->lost ? NetStatus::SessionLost : NetStatus::NoSession;
}

// The caller holds `mu_`. A full outbox gives Busy and changes nothing.
NetStatus NetTransport::Queue(std::uint8_t kind, std::uint32_t to, const std::uint8_t* data,
                              std::uint32_t size, std::uint32_t extra) {
    RingHeader h;
    h.type = kind;
    h.a = to;
    h.b = extra;
    h.size = size;
    return outbox_->Push(h, data) ? NetStatus::Ok : NetStatus::Busy;
}

NetStatus NetTransport::CreatePlayer(const char* name, std::uint32_t& id) {
    id = 0;
    std::lock_guard<std::mutex> lock(mu_);
    if (!view_->inSession) return Outside();
    if (ownPlayer_) return NetStatus::InvalidParams;  // one player per machine
    std::memset(ownName_, 0, sizeof ownName_);
    if (name) std::strncpy(ownName_, name, kNetNameSize - 1);
    // The name goes without its terminator; DrainOutbox copies it into a zeroed buffer.
    const NetStatus queued = Queue(kOutPlayer, 0, reinterpret_cast<const std::uint8_t*>(ownName_),
                                   static_cast<std::uint32_t>(std::strlen(ownName_)));
    if (queued != NetStatus::Ok) return queued;
    // Set only once the request is queued, so that after Busy the caller can simply try again. The
    // name already written does no harm, as ListPlayers reads it only when this is set.
    ownPlayer_ = true;
    id = view_->selfId;
    return NetStatus::Ok;
}

NetStatus NetTransport::DestroyPlayer() {
    std::lock_guard<std::mutex> lock(mu_);
    if (!view_->inSession) return Outside();
    if (!ownPlayer_) return NetStatus::InvalidParams;
    const NetStatus queued = Queue(kOutPlayerGone, 0, nullptr, 0);
    if (queued == NetStatus::Ok) ownPlayer_ = false;
    return queued;
}

NetStatus NetTransport::ListPlayers(NetPlayerInfo* out, int capacity, int& count) const {
    count = 0;
    std::lock_guard<std::mutex> lock(mu_);
    if (!view_->inSession) return Outside();
    NetPlayerInfo all[kNetMaxMachines];
    int n = 0;
    // The view lists the host's player first, then the others in the order they joined; this
    // machine's own takes its place among them.
    const SessionView& v = *view_;
    const bool own = ownPlayer_;
    bool placed = !own;
    auto addOwn = [&] {
        all[n].id = v.selfId;
        std::memcpy(all[n].name, ownName_, kNetNameSize);
        ++n;
        placed = true;
    };
    if (own && v.isHost) addOwn();
    for (int i = 0; i < v.playerCount && n < kNetMaxMachines; ++i) {
        const bool first = i == 0 && v.players[0].id == v.hostId;
        // Ids stand for the join order, except for a host listed first, which is skipped here.
        // With own id 3, host 4 and a view of 4, 2, 5, the list becomes 4, 2, 3, 5.
        if (!placed && !first && v.players[i].id > v.selfId) addOwn();
        all[n++] = v.players[i];
    }
    if (!placed && n < kNetMaxMachines) addOwn();
    for (int i = 0; i < n && i < capacity; ++i) out[count++] = all[i];
    return NetStatus::Ok;
}

bool NetTransport::Known(std::uint32_t id) const {
    for (int i = 0; i < view_->playerCount; ++i)
        if (view_->players[i].id == id) return true;
    return false;
}

NetStatus NetTransport::Send(std::uint32_t to, const std::uint8_t* data, std::uint32_t size) {
    if (!data || size == 0 || size >= kNetMaxData) return NetStatus::InvalidParams;
    std::lock_guard<std::mutex> lock(mu_);
    if (!view_->inSession) return Outside();
    if (!ownPlayer_) return NetStatus::InvalidParams;
    if (to != 0 && !Known(to)) return NetStatus::InvalidParams;
    // What the session says waits for each receiver, and all the outbox still holds as if it
    // went to every one: never less than what will wait once it is taken. The bound is the
    // rules' own.
    for (int i = 0; i < view_->loadCount; ++i) {
        const SessionView::Load& l = view_->loads[i];
        if (to != 0 && l.id != to) continue;
        // To everyone, one full receiver refuses the message for all. With a bound of 64 messages,
        // 60 waiting and 3 in the outbox, this one is the 64th and passes; with 4 in the outbox it
        // is Busy.
        if (l.bytes + outboxBytes_ + size > view_->boundBytes ||
            l.messages + outboxMessages_ + 1 > view_->boundMessages)
            return NetStatus::Busy;
    }
    if (Queue(kOutData, to, data, size) != NetStatus::Ok) return NetStatus::Busy;
    // DrainOutbox lowers these under the same lock in which it publishes the session's new load,
    // so a message does not drop out of both counts in between.
    outboxBytes_ += size;
    ++outboxMessages_;
    return NetStatus::Ok;
}

// The state sits in a single slot, not a queue: of two calls made before the network thread looks,
// only the last takes effect.
NetStatus NetTransport::SetJoinable(bool joinable) {
    std::lock_guard<std::mutex> lock(mu_);
    if (!view_->inSession) return Outside();
    if (!view_->isHost) return NetStatus::NotHost;
    // Not behind the outbox: a join that comes after this returned is answered by it, however
    // much waits to be sent.
    joinable_ = joinable ? 1 : 0;
    return NetStatus::Ok;
}

NetStatus NetTransport::SendUnchecked(std::uint32_t to, const std::uint8_t* data,
                                      std::uint32_t size, bool reliable, std::uint8_t channel) {
    if (size > plat::NetLinks::kMaxPacket) return NetStatus::InvalidParams;
    std::lock_guard<std::mutex> lock(mu_);
    if (!view_->inSession) return Outside();
    // Packs both options into `b`, as SendRaw unpacks them: bit 0 is `reliable`, the channel
    // starts at bit 8. Channel 2, reliable, gives 513.
    return Queue(kOutRaw, to, data, size, (reliable ? 1u : 0u) | (std::uint32_t{channel} << 8));
}

void NetTransport::Pause(std::uint32_t ms) {
    using namespace std::chrono;
    // Must be the same clock and unit as Engine::Now, which Paused compares it with.
    const auto now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    {
        std::lock_guard<std::mutex> lock(mu_);
        pauseUntil_ = static_cast<std::uint64_t>(now) + ms;
    }
    opCv_.notify_all();
}

NetStatus NetTransport::Receive(NetMessage& out, std::uint8_t* buffer, std::uint32_t capacity) {
    std::lock_guard<std::mutex> lock(mu_);
    const RingHeader* h = inbox_->Front();
    if (!h) return NetStatus::NoMessages;
    out.type = static_cast<NetMessageType>(h->type);
    out.from = h->a;
    out.player = out.type == NetMessageType::Data ? view_->selfId : h->b;
    out.size = h->size;
    // `out` is filled in before this test, so the caller learns the size it needs while the
    // message stays queued. An empty message needs no buffer.
    if (h->size > capacity || (h->size && !buffer)) return NetStatus::BufferTooSmall;
    if (out.type == NetMessageType::Data) {
        // Said back to the sender, which may then send more.
        Taken* slot = nullptr;
        // Looks for the sender's open entry before taking a free one, so that one sender does not
        // spread over two. Taking 7, 8 and 9 from machine 2 leaves `seq` 9 and `count` 3, until
        // FeedTaken passes them on and empties the entry.
        for (Taken& k : taken_)
            if (k.count && k.from == h->a) slot = &k;
        for (Taken& k : taken_)
            if (!slot && !k.count) slot = &k;
        if (slot) {
            slot->from = h->a;
            slot->seq = h->c;
            ++slot->count;
        }
    }
    // Comes last because `h` points into the ring and is read up to here.
    inbox_->Pop(buffer, capacity);
    return NetStatus::Ok;
}

bool NetTransport::WaitMessage(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mu_);
    auto ready = [this] { return stopped_ || inbox_->Count() > 0; };
    if (timeoutMs < 0) msgCv_.wait(lock, ready);
    else msgCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    // Stop wins over a queued message. True is no claim on the message: another thread may receive
    // it first.
    return !stopped_ && inbox_->Count() > 0;
}

void NetTransport::Stop() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        stopped_ = true;
    }
    msgCv_.notify_all();
}

void NetTransport::ClearStop() {
    std::lock_guard<std::mutex> lock(mu_);
    // Once the destructor has begun, the stop is final.
    if (!quit_) stopped_ = false;
}

// This and the getters below answer from the last published view, which may trail the network
// thread by part of a pass.
bool NetTransport::InSession() const {
    std::lock_guard<std::mutex> lock(mu_);
    return view_->inSession;
}

bool NetTransport::IsHost() const {
    std::lock_guard<std::mutex> lock(mu_);
    return view_->inSession && view_->isHost;
}

std::uint32_t NetTransport::OwnId() const {
    std::lock_guard<std::mutex> lock(mu_);
    return view_->inSession ? view_->selfId : 0;
}

std::uint32_t NetTransport::HostId() const {
    std::lock_guard<std::mutex> lock(mu_);
    return view_->inSession ? view_->hostId : 0;
}

bool NetTransport::HandingOver() const {
    std::lock_guard<std::mutex> lock(mu_);
    return view_->inSession && view_->handingOver;
}

std::uint32_t NetTransport::Epoch() const {
    std::lock_guard<std::mutex> lock(mu_);
    return view_->inSession ? view_->epoch : 0;
}

// Not part of the view: FinishOp sets it and Retire clears it.
plat::NetAddress NetTransport::BoundAddress() const {
    std::lock_guard<std::mutex> lock(mu_);
    return bound_;
}

bool NetTransport::SessionInstance(std::uint8_t out[16]) const {
    std::lock_guard<std::mutex> lock(mu_);
    if (!view_->inSession) return false;
    std::memcpy(out, view_->instance, 16);
    return true;
}

}  // namespace session
