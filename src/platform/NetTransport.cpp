// The callers' side of the transport: checks, the queues and the snapshot of the players. The
// network thread's side is in NetEngine.cpp.
#include "platform/NetTransport.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/NetEngine.h"
#include "platform/NetRing.h"
#include "platform/NetWire.h"

namespace plat {

namespace {
constexpr std::uint32_t kQueueBytes = 1u << 20;
constexpr std::uint32_t kQueueSlots = 4096;
}  // namespace

NetTransport::NetTransport(NetLinksFactory factory) : NetTransport(factory, Config{}) {}

NetTransport::NetTransport(NetLinksFactory factory, const Config& config)
    : factory_(factory),
      config_(config),
      inbox_(std::make_unique<NetRing>(kQueueBytes, kQueueSlots)),
      outbox_(std::make_unique<NetRing>(kQueueBytes, kQueueSlots)),
      engine_(std::make_unique<Engine>(*this)) {
    // Started in the body, once every member is built, because the thread uses engine_ at once.
    thread_ = std::thread([this] { ThreadMain(); });
}

NetTransport::~NetTransport() {
    {
        // Both flags change under the mutex, so a thread that has just tested its wait condition
        // cannot miss the wake-up. The join below then keeps the members alive until Run has
        // returned.
        std::lock_guard<std::mutex> lock(mu_);
        quit_ = true;
        stopped_ = true;
    }
    opCv_.notify_all();
    msgCv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void NetTransport::ThreadMain() { engine_->Run(); }

// Hands one operation to the network thread and waits for its result. opMu_ lets one caller in at
// a time, and the time spent waiting for it is not counted in the limit. The limit applies twice,
// first to get the slot free and then to get the operation done, so a call can take nearly double.
// The work happens in opSlot_, not in the caller's `op`, so an operation that outlives its caller
// still has somewhere to write.
NetStatus NetTransport::RunOp(Op& op, std::uint32_t waitMs) {
    std::lock_guard<std::mutex> serial(opMu_);
    std::unique_lock<std::mutex> lock(mu_);
    if (quit_) return NetStatus::Failed;
    const auto limit = std::chrono::milliseconds(waitMs + kNetOpMarginMs);
    // One given up on earlier still runs to its own end.
    if (!opCv_.wait_for(lock, limit, [&] { return opSlot_.done || quit_; }) || quit_)
        return NetStatus::TimedOut;
    opSlot_ = op;
    // Cleared after the copy, which brought the caller's own flags along.
    opSlot_.done = opSlot_.taken = opSlot_.abandoned = false;
    op_ = &opSlot_;
    opCv_.notify_all();
    if (!opCv_.wait_for(lock, limit, [&] { return opSlot_.done; })) {
        if (!opSlot_.taken) {
            // Never started: it never will.
            op_ = nullptr;
            // Frees the slot; otherwise the next caller would wait out its whole limit for an
            // operation nobody will run.
            opSlot_.done = true;
        } else {
            // `done` stays false here, so the next caller waits for this operation instead of
            // overwriting it while it runs.
            opSlot_.abandoned = true;
        }
        return NetStatus::TimedOut;
    }
    // Brings back the results as well as the status: EnumSessions reads `count` and `found` from
    // its own copy.
    op = opSlot_;
    return op.result;
}

NetStatus NetTransport::Host(const NetAddress& at, const char* name, const std::uint8_t app[16],
                             std::uint32_t flags, std::uint32_t maxMachines) {
    Op op;
    op.kind = OpKind::Host;
    op.at = at;
    if (name) std::strncpy(op.name, name, kNetNameSize - 1);
    std::memcpy(op.app, app, 16);
    op.flags = flags;
    // A request for 0 machines becomes 1, and one above kNetMaxMachines is cut to it.
    op.maxMachines = std::clamp<std::uint32_t>(maxMachines, 1, kNetMaxMachines);
    return RunOp(op, 0);
}

NetStatus NetTransport::EnumSessions(const NetAddress& at, const std::uint8_t app[16],
                                     NetSessionInfo* out, int capacity, int& count) {
    // Set before any return, so a failed or timed-out search leaves the caller with an empty list.
    count = 0;
    if (!out || capacity <= 0) return NetStatus::InvalidParams;
    Op op;
    op.kind = OpKind::Enum;
    op.at = at;
    std::memcpy(op.app, app, 16);
    op.capacity = std::min(capacity, kNetMaxSessionsListed);
    const NetStatus result = RunOp(op, config_.enumTimeoutMs);
    if (result != NetStatus::Ok) return result;
    for (int i = 0; i < op.count && i < op.capacity; ++i) out[count++] = op.found[i];
    return result;
}

NetStatus NetTransport::Join(const NetAddress& at, const std::uint8_t app[16],
                             const std::uint8_t instance[16]) {
    Op op;
    op.kind = OpKind::Join;
    op.at = at;
    std::memcpy(op.app, app, 16);
    std::memcpy(op.instance, instance, 16);
    return RunOp(op, config_.joinTimeoutMs);
}

std::uint32_t NetTransport::LeaveWaitMs() const {
    // A quarter of the link timeout, within bounds: 4000 gives 1000, 200 would give 50 and is
    // raised to 100, 20000 would give 5000 and is cut to 2000.
    return std::clamp<std::uint32_t>(config_.linkTimeoutMs / 4, 100, 2000);
}

// Blocks until the network thread is done or the limit passes; the status is dropped, so a caller
// cannot tell a timeout from a clean leave. With a link timeout of 4000 the limit is 2000 ms plus
// RunOp's margin.
void NetTransport::Leave() {
    Op op;
    op.kind = OpKind::Leave;
    RunOp(op, LeaveWaitMs() + 1000);
}

// Puts one entry in the outbox without waiting: a full ring comes back as Busy. It takes no lock
// itself, so callers hold mu_.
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
    if (!inSession_) return Outside();
    if (ownPlayer_) return NetStatus::InvalidParams;  // one player per machine
    // Wipes the tail of a longer earlier name and leaves the last byte zero, since at most
    // kNetNameSize - 1 characters are copied.
    std::memset(ownName_, 0, sizeof ownName_);
    if (name) std::strncpy(ownName_, name, kNetNameSize - 1);
    std::uint8_t frame[2 + kNetNameSize];
    WireWriter w(frame, sizeof frame);
    w.U8(static_cast<std::uint8_t>(Frame::PlayerCreated));
    w.Name(ownName_, kNetNameSize - 1);
    const NetStatus queued = Queue(kOutPlayer, 0, frame, w.Size());
    if (queued != NetStatus::Ok) return queued;
    // Set only once the frame is queued, so after Busy the caller can simply try again. The
    // player's id is the machine's own.
    ownPlayer_ = true;
    id = ownId_;
    return NetStatus::Ok;
}

NetStatus NetTransport::DestroyPlayer() {
    std::lock_guard<std::mutex> lock(mu_);
    if (!inSession_) return Outside();
    if (!ownPlayer_) return NetStatus::InvalidParams;
    const std::uint8_t frame[1] = {static_cast<std::uint8_t>(Frame::PlayerDestroyed)};
    const NetStatus queued = Queue(kOutPlayerGone, 0, frame, 1);
    // On Busy the player stays, and the call can be repeated.
    if (queued == NetStatus::Ok) ownPlayer_ = false;
    return queued;
}

// The own player is kept apart from remote_ and is added first. Sorting comes before the cut to
// `capacity`, so a short array still gets the host and the lowest ids; `count` is the number
// copied, not the number there are.
NetStatus NetTransport::ListPlayers(NetPlayerInfo* out, int capacity, int& count) const {
    count = 0;
    std::lock_guard<std::mutex> lock(mu_);
    if (!inSession_) return Outside();
    NetPlayerInfo all[kNetMaxMachines];
    int n = 0;
    if (ownPlayer_) {
        all[n].id = ownId_;
        std::memcpy(all[n].name, ownName_, kNetNameSize);
        ++n;
    }
    for (int i = 0; i < remoteCount_ && n < kNetMaxMachines; ++i) all[n++] = remote_[i];
    // Host first, then by id, which is the order of joining; a few entries, sorted in place.
    const std::uint32_t host = hostId_;
    auto before = [host](const NetPlayerInfo& a, const NetPlayerInfo& b) {
        if ((a.id == host) != (b.id == host)) return a.id == host;
        return a.id < b.id;
    };
    // With host 3, the ids 5, 3, 4 become 3, 5, 4 and then 3, 4, 5.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && before(all[j], all[j - 1]); --j) std::swap(all[j], all[j - 1]);
    for (int i = 0; i < n && i < capacity; ++i) out[count++] = all[i];
    return NetStatus::Ok;
}

bool NetTransport::KnowsMachine(std::uint32_t id) const {
    std::lock_guard<std::mutex> lock(mu_);
    // 0 is no machine's id: as a destination it means everyone.
    if (!inSession_ || id == 0) return false;
    if (id == ownId_) return true;
    for (int i = 0; i < machineCount_; ++i)
        if (machines_[i] == id) return true;
    return false;
}

// Whether a message for `to` goes to machine `id`. A `to` of 0 covers the machines that have a
// player in remote_, so Send also calls it with 0 to test that a single recipient has one. The
// caller holds mu_.
bool NetTransport::Receives(std::uint32_t id, std::uint32_t to) const {
    if (to != 0) return id == to;
    for (int i = 0; i < remoteCount_; ++i)
        if (remote_[i].id == id) return true;
    return false;
}

void NetTransport::Sent(std::uint32_t to, std::uint32_t size) {
    // Counted as handed to the links until the network thread says what they still hold.
    for (Load& l : load_) {
        if (!l.id || !Receives(l.id, to)) continue;
        // Held at 0 instead of wrapping: a machine whose player appeared after Send did its
        // counting never had these bytes added.
        l.outbox = l.outbox > size ? l.outbox - size : 0;
        l.links += size;
    }
}

NetStatus NetTransport::Send(std::uint32_t to, const std::uint8_t* data, std::uint32_t size) {
    // A size equal to kNetMaxData is refused too, which leaves room for the type byte in front of
    // the data.
    if (!data || size == 0 || size >= kNetMaxData) return NetStatus::InvalidParams;
    std::lock_guard<std::mutex> lock(mu_);
    if (!inSession_) return Outside();
    if (!ownPlayer_) return NetStatus::InvalidParams;
    if (to != 0 && !Receives(to, 0)) return NetStatus::InvalidParams;
    // A machine that takes less than is sent to it holds the sender back at once.
    for (const Load& l : load_)
        if (l.id && Receives(l.id, to) && l.outbox + l.links + size > kNetLinkSendBound)
            return NetStatus::Busy;
    RingHeader h;
    h.type = kOutData;
    h.a = to;
    h.size = size + 1;
    const std::uint8_t type = static_cast<std::uint8_t>(Frame::Data);
    if (!outbox_->PushParts(h, &type, 1, data, size)) return NetStatus::Busy;
    // Counted only after the push succeeded, so a Busy ring leaves the loads as they were.
    for (Load& l : load_)
        if (l.id && Receives(l.id, to)) l.outbox += size;
    return NetStatus::Ok;
}

NetStatus NetTransport::SetJoinable(bool joinable) {
    std::lock_guard<std::mutex> lock(mu_);
    if (!inSession_) return Outside();
    if (!isHost_) return NetStatus::NotHost;
    const std::uint8_t frame[2] = {static_cast<std::uint8_t>(Frame::SessionState),
                                   static_cast<std::uint8_t>(joinable ? 1 : 0)};
    return Queue(kOutState, 0, frame, 2);
}

// Skips Send's checks of the player, the recipient and the load, and adds nothing to the load
// counts.
NetStatus NetTransport::SendUnchecked(std::uint32_t to, const std::uint8_t* data,
                                      std::uint32_t size, bool reliable, std::uint8_t channel) {
    if (size > NetLinks::kMaxPacket) return NetStatus::InvalidParams;
    std::lock_guard<std::mutex> lock(mu_);
    if (!inSession_) return Outside();
    // Bit 0 says reliable and the channel starts at bit 8: reliable on channel 2 is 0x201.
    return Queue(kOutRaw, to, data, size, (reliable ? 1u : 0u) | (std::uint32_t{channel} << 8));
}

NetStatus NetTransport::SendNoticeUnchecked(std::uint32_t to, std::uint32_t named) {
    std::lock_guard<std::mutex> lock(mu_);
    if (!inSession_) return Outside();
    return Queue(kOutNotice, to, nullptr, 0, named);
}

void NetTransport::Pause(std::uint32_t ms) {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    {
        std::lock_guard<std::mutex> lock(mu_);
        // An absolute time on the steady clock; a later call replaces it, even with an earlier
        // end.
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
    out.player = h->b;
    // Filled in before the capacity check, so BufferTooSmall still tells the size needed. The
    // message stays at the front: 300 bytes into a buffer of 256 fails with out.size at 300, and a
    // second call with enough room gets it.
    out.size = h->size;
    if (h->size > capacity || (h->size && !buffer)) return NetStatus::BufferTooSmall;
    inbox_->Pop(buffer, capacity);
    return NetStatus::Ok;
}

// A negative timeout waits without limit, and 0 only looks. Once stopped it returns false even
// with messages queued. After true, another thread may still take the message first, so Receive
// can answer NoMessages.
bool NetTransport::WaitMessage(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mu_);
    auto ready = [this] { return stopped_ || inbox_->Count() > 0; };
    if (timeoutMs < 0) msgCv_.wait(lock, ready);
    else msgCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    return !stopped_ && inbox_->Count() > 0;
}

void NetTransport::Stop() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        // Stays set until ClearStop, so later waits return at once as well.
        stopped_ = true;
    }
    msgCv_.notify_all();
}

void NetTransport::ClearStop() {
    std::lock_guard<std::mutex> lock(mu_);
    // Once the destructor has begun, the stop is final, so no waiter goes back to sleep on an
    // object that is going away.
    if (!quit_) stopped_ = false;
}

bool NetTransport::InSession() const {
    std::lock_guard<std::mutex> lock(mu_);
    return inSession_;
}

bool NetTransport::IsHost() const {
    std::lock_guard<std::mutex> lock(mu_);
    return inSession_ && isHost_;
}

std::uint32_t NetTransport::OwnId() const {
    std::lock_guard<std::mutex> lock(mu_);
    return inSession_ ? ownId_ : 0;
}

std::uint32_t NetTransport::HostId() const {
    std::lock_guard<std::mutex> lock(mu_);
    return inSession_ ? hostId_ : 0;
}

NetAddress NetTransport::BoundAddress() const {
    std::lock_guard<std::mutex> lock(mu_);
    // Given whether or not there is a session, unlike the ids above.
    return bound_;
}

bool NetTransport::SessionInstance(std::uint8_t out[16]) const {
    std::lock_guard<std::mutex> lock(mu_);
    // `out` is left untouched when there is no session.
    if (!inSession_) return false;
    std::memcpy(out, instance_, 16);
    return true;
}

}  // namespace plat
