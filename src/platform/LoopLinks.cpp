// The in-process network: endpoints in one table of the process, links as pairs of slots, and
// each endpoint's inbox of events. One lock guards it all; it serves tests, not speed.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/NetLinks.h"

namespace plat {

namespace {

constexpr int kMaxEndpoints = 32;

struct Pending {
    LinkEventType type;
    int link;
    std::uint32_t gen;  // the slot's use it was posted for
    bool reliable;
    std::uint8_t channel;
    LinkClose close;
    std::vector<std::uint8_t> data;
};

struct Slot {
    bool used = false;
    bool up = false;        // both ends know of the link
    std::uint32_t gen = 0;  // bumped at each use, so events of an earlier use are passed over
    std::uint32_t remoteSerial = 0;
    int remoteLink = -1;
    NetAddress remoteAddress;
};

struct Endpoint {
    std::uint32_t serial = 0;  // 0: free
    NetAddress address;
    bool failed = false;
    Slot slots[NetLinks::kMaxLinks];
    std::deque<Pending> inbox;
};

// The network lives as long as the process: a transport's thread may still be polling it while
// the process exits (a test or a fuzz target that keeps its machine for every input), so it is
// never destroyed.
struct LoopNetwork {
    std::mutex mutex;
    std::condition_variable changed;
    Endpoint endpoints[kMaxEndpoints];
    std::uint32_t nextSerial = 1;
    std::uint16_t nextPort = 40000;
};
LoopNetwork& g_loop = *new LoopNetwork;
std::mutex& g_loopMutex = g_loop.mutex;
std::condition_variable& g_loopChanged = g_loop.changed;
Endpoint (&g_endpoints)[kMaxEndpoints] = g_loop.endpoints;
std::uint32_t& g_nextSerial = g_loop.nextSerial;
std::uint16_t& g_nextPort = g_loop.nextPort;

// The caller holds the lock. Serial 0 marks a free entry, so without the first check a transport
// that was never opened would be handed one of those.
Endpoint* FindSerial(std::uint32_t serial) {
    if (!serial) return nullptr;
    for (Endpoint& e : g_endpoints)
        if (e.serial == serial) return &e;
    return nullptr;
}

// One bound to kAnyHost answers for every host, and two loopback addresses match even if they
// differ. A severed endpoint is passed over, so its port can be bound again.
Endpoint* FindBound(const NetAddress& to) {
    for (Endpoint& e : g_endpoints)
        if (e.serial && !e.failed && e.address.port == to.port &&
            (e.address.host == to.host || e.address.host == kAnyHost ||
             (IsLoopback(e.address) && IsLoopback(to))))
            return &e;
    return nullptr;
}

// Takes a free slot for a new link.
int TakeSlot(Endpoint& e) {
    for (int i = 0; i < NetLinks::kMaxLinks; ++i) {
        Slot& s = e.slots[i];
        if (s.used) continue;
        // The count is carried over the reset: if an event of use 3 is still queued when the slot
        // is taken again, the slot now says 4 and Poll skips that event.
        const std::uint32_t gen = s.gen + 1;
        s = Slot{};
        s.gen = gen;
        s.used = true;
        return i;
    }
    return -1;
}

Pending& Post(Endpoint& e, LinkEventType type, int link, const std::uint8_t* data = nullptr,
              std::uint32_t size = 0, bool reliable = true, std::uint8_t channel = 0,
              LinkClose close = LinkClose::Lost) {
    Pending p{type, link, e.slots[link].gen, reliable, channel, close, {}};
    if (data) p.data.assign(data, data + size);
    e.inbox.push_back(std::move(p));
    g_loopChanged.notify_all();
    return e.inbox.back();
}

// Tells the other end of `slot` that the link is gone, after what was already posted to it.
void HangUp(const Slot& slot, LinkClose close) {
    Endpoint* remote = FindSerial(slot.remoteSerial);
    if (!remote || slot.remoteLink < 0) return;
    Slot& other = remote->slots[slot.remoteLink];
    if (!other.used || other.remoteLink < 0) return;
    // The pair is cut on the far side too. When that end closes later, its own HangUp finds serial
    // 0 and posts nothing back to a slot that may by then hold another link.
    other.remoteSerial = 0;
    other.remoteLink = -1;
    Post(*remote, LinkEventType::Disconnected, static_cast<int>(&other - remote->slots), nullptr, 0,
         true, 0, close);
}

class LoopLinks final : public NetLinks {
public:
    ~LoopLinks() override {
        std::lock_guard<std::mutex> lock(g_loopMutex);
        Endpoint* self = FindSerial(serial_);
        if (!self) return;
        // The other ends are told before the entry is wiped, since HangUp needs the remote serials
        // kept in the slots.
        for (Slot& s : self->slots)
            if (s.used) HangUp(s, LinkClose::Lost);
        *self = Endpoint{};
    }

    bool Open(const NetAddress& bind) override {
        std::lock_guard<std::mutex> lock(g_loopMutex);
        if (serial_) return false;
        NetAddress address = bind;
        if (address.port == 0) {
            for (int tries = 0; tries < 1000 && (address.port == 0 || FindBound(address));
                 ++tries) {
                // Ports are handed out from 40000 to 65535. After 65535 the 16-bit counter wraps
                // to 0, which the next line turns back into 40000.
                address.port = g_nextPort++;
                if (g_nextPort < 40000) g_nextPort = 40000;
            }
        }
        // Catches a fixed port that is taken as well as a search that ran out of tries.
        if (FindBound(address)) return false;
        for (Endpoint& e : g_endpoints) {
            if (e.serial) continue;
            e = Endpoint{};
            // A new serial for each opening keeps a reused entry from being taken for the
            // transport that held it before.
            e.serial = serial_ = g_nextSerial++;
            e.address = address;
            return true;
        }
        return false;
    }

    NetAddress Bound() const override {
        std::lock_guard<std::mutex> lock(g_loopMutex);
        const Endpoint* self = FindSerial(serial_);
        return self ? self->address : NetAddress{};
    }

    int Connect(const NetAddress& to) override {
        std::lock_guard<std::mutex> lock(g_loopMutex);
        Endpoint* self = Self();
        if (!self) return -1;
        const int mine = TakeSlot(*self);
        if (mine < 0) return -1;
        Slot& slot = self->slots[mine];
        slot.remoteAddress = to;
        Endpoint* remote = FindBound(to);
        const int theirs = remote && remote != self ? TakeSlot(*remote) : -1;
        if (theirs < 0) {
            // Nobody there, or no room: the attempt fails as a timed-out connect would.
            Post(*self, LinkEventType::Disconnected, mine);
            // The number is still a valid link: the slot stays used until Poll hands out the
            // Disconnected, so the caller learns of the failure as an event and not as -1.
            return mine;
        }
        Slot& other = remote->slots[theirs];
        other.up = true;
        other.remoteSerial = self->serial;
        other.remoteLink = mine;
        other.remoteAddress = self->address;
        slot.up = true;
        slot.remoteSerial = remote->serial;
        slot.remoteLink = theirs;
        slot.remoteAddress = remote->address;
        // Both Connected events are queued under the same lock as the pairing, so neither end can
        // be sent data ahead of them.
        Post(*remote, LinkEventType::Connected, theirs);
        Post(*self, LinkEventType::Connected, mine);
        return mine;
    }

    // True means the bytes were copied into the peer's inbox, not that they were read. The
    // reliable flag is only passed along; here it changes nothing about delivery.
    bool Send(int link, const std::uint8_t* data, std::uint32_t size, bool reliable,
              std::uint8_t channel) override {
        std::lock_guard<std::mutex> lock(g_loopMutex);
        Slot* slot = SlotOf(link);
        if (!slot || !slot->up || size > kMaxPacket || channel >= 2) return false;
        Endpoint* remote = FindSerial(slot->remoteSerial);
        if (!remote || remote->failed) return false;
        Post(*remote, LinkEventType::Received, slot->remoteLink, data, size, reliable, channel);
        return true;
    }

    void Disconnect(int link) override { Close(link, LinkClose::Left); }
    void Drop(int link) override { Close(link, LinkClose::Refused); }
    void Remove(int link) override { Close(link, LinkClose::Removed); }

    NetAddress PeerAddress(int link) const override {
        std::lock_guard<std::mutex> lock(g_loopMutex);
        const Endpoint* self = FindSerial(serial_);
        if (!self || link < 0 || link >= kMaxLinks || !self->slots[link].used) return {};
        return self->slots[link].remoteAddress;
    }

    void SetTimeout(int, std::uint32_t) override {}

    bool Poll(LinkEvent& out, std::uint32_t timeoutMs) override {
        std::unique_lock<std::mutex> lock(g_loopMutex);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            Endpoint* self = FindSerial(serial_);
            if (!self) return false;
            // Looked at before the inbox: events still queued when the endpoint was severed are
            // not delivered, and each later Poll reports Failed again.
            if (self->failed) {
                out = LinkEvent{};
                out.type = LinkEventType::Failed;
                return true;
            }
            while (!self->inbox.empty()) {
                // Kept in the object because the event handed out points into its bytes. They hold
                // until the next event is taken, so read or copy them before polling again.
                current_ = std::move(self->inbox.front());
                self->inbox.pop_front();
                Slot& slot = self->slots[current_.link];
                if (!slot.used || slot.gen != current_.gen) continue;
                // When the far end hung up, the slot is freed here and not earlier, so its number
                // cannot go to a new link before the owner has heard.
                if (current_.type == LinkEventType::Disconnected) slot.used = false;
                out = LinkEvent{current_.type,
                                current_.link,
                                current_.data.data(),
                                static_cast<std::uint32_t>(current_.data.size()),
                                current_.reliable,
                                current_.channel,
                                current_.close};
                return true;
            }
            // The deadline is fixed before the loop, so wakeups meant for other endpoints do not
            // lengthen the wait. After a timeout the inbox is looked at once more, as an event may
            // have come in just then.
            if (g_loopChanged.wait_until(lock, until) == std::cv_status::timeout) {
                self = FindSerial(serial_);
                if (!self || (self->inbox.empty() && !self->failed)) return false;
            }
        }
    }

    // A slot whose far end hung up still counts until Poll hands out its Disconnected, so a caller
    // waiting for idleness has to go on polling.
    bool Idle() const override {
        std::lock_guard<std::mutex> lock(g_loopMutex);
        const Endpoint* self = FindSerial(serial_);
        if (!self) return true;
        for (const Slot& s : self->slots)
            if (s.used) return false;
        return true;
    }

    // Nothing to keep going here: links never time out. Waits as Poll would.
    void Service(std::uint32_t timeoutMs) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    }

    void Flush() override {}

    std::uint32_t serial_ = 0;

private:
    Endpoint* Self() {
        Endpoint* e = FindSerial(serial_);
        return e && !e->failed ? e : nullptr;
    }
    // The caller holds the lock, which is not recursive, so neither this nor Self may take it. A
    // severed endpoint gives null too, which makes Send fail and Close do nothing.
    Slot* SlotOf(int link) {
        Endpoint* self = Self();
        if (!self || link < 0 || link >= kMaxLinks || !self->slots[link].used) return nullptr;
        return &self->slots[link];
    }
    // Only the far end gets a Disconnected; the closer sees no event, and its slot is free at
    // once.
    void Close(int link, LinkClose close) {
        std::lock_guard<std::mutex> lock(g_loopMutex);
        Slot* slot = SlotOf(link);
        if (!slot) return;
        HangUp(*slot, close);
        // Events still queued for this use of the slot are passed over by their generation.
        slot->used = false;
        slot->up = false;
    }

    Pending current_{};
};

}  // namespace

std::unique_ptr<NetLinks> NewLoopLinks() { return std::make_unique<LoopLinks>(); }

// Breaks the first live endpoint on the port. Its serial stays, so the owner's Poll still finds
// the entry and reports Failed. The notify is needed even after the hang-ups: an endpoint without
// links posts nothing, and its poller would sleep on.
bool SeverLoopEndpoint(std::uint16_t port) {
    std::lock_guard<std::mutex> lock(g_loopMutex);
    for (Endpoint& e : g_endpoints) {
        if (!e.serial || e.failed || e.address.port != port) continue;
        e.failed = true;
        for (Slot& s : e.slots)
            if (s.used) HangUp(s, LinkClose::Lost);
        g_loopChanged.notify_all();
        return true;
    }
    return false;
}

}  // namespace plat
