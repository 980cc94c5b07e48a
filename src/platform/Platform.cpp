/*
 * Holds what is common to the platforms: the current instance, the quit flag, the key queue and
 * the timers. A signal only raises the flag, which the event pump later reads and clears. Timers
 * have no thread of their own; they fire when an implementation calls TakeDueTimer, and
 * UntilNextTimer tells it how long it may sleep before that.
 */
#include "platform/Platform.h"

#include <atomic>
#include <csignal>

namespace plat {

namespace {
Platform* g_current = nullptr;
std::atomic<bool> g_quitRequested{false};

// A handler may interrupt any code, so it does no more than set an atomic; several signals before
// the next poll merge into one request.
extern "C" void OnQuitSignal(int) { g_quitRequested.store(true); }
}  // namespace

Platform& Current() { return *g_current; }
void SetCurrent(Platform* platform) { g_current = platform; }

void InstallSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool QuitRequested() { return g_quitRequested.load(); }
void ClearQuitRequest() { g_quitRequested.store(false); }

void Platform::KeyQueue::Push(KeyEvent e) {
    // When full, the oldest event makes room: with head 5 and count 64, head becomes 6 and the new
    // event goes to (6 + 63) % 64 = 5, the slot just freed.
    if (count == kCapacity) {
        head = (head + 1) % kCapacity;
        --count;
    }
    events[(head + count) % kCapacity] = e;
    ++count;
}

int Platform::KeyQueue::Take(KeyEvent* out, int max) {
    int n = 0;
    while (n < max && count > 0) {
        out[n++] = events[head];
        head = (head + 1) % kCapacity;
        --count;
    }
    return n;
}

void Platform::SetTimer(u32 id, u32 periodMs) {
    TimerSlot* slot = nullptr;
    for (TimerSlot& t : timers_) {
        if (t.used && t.id == id) {
            slot = &t;
            break;
        }
        // The search goes on past a free slot, since the same id may sit in a later one and must
        // be rearmed, not duplicated.
        if (!t.used && !slot) slot = &t;
    }
    if (!slot) return;
    slot->id = id;
    // A period of 0 would leave the timer due again at the same tick, for ever.
    slot->period = periodMs ? periodMs : 1;
    slot->due = Ticks() + slot->period;
    slot->used = true;
}

void Platform::KillTimer(u32 id) {
    for (TimerSlot& t : timers_)
        if (t.used && t.id == id) t.used = false;
}

bool Platform::TakeDueTimer(Event& out) {
    const u32 now = Ticks();
    for (TimerSlot& t : timers_) {
        // The signed difference survives the clock's wrap: now 5 and due 0xFFFFFFF0 give 21, so
        // the timer is due.
        if (!t.used || static_cast<int32_t>(now - t.due) < 0) continue;
        // Like a window timer, a late one fires once, not once per missed period.
        t.due = now + t.period;
        out = Event{EventType::Timer, t.id};
        return true;
    }
    return false;
}

u32 Platform::UntilNextTimer(u32 limit) {
    const u32 now = Ticks();
    u32 wait = limit;
    for (const TimerSlot& t : timers_) {
        if (!t.used) continue;
        const int32_t left = static_cast<int32_t>(t.due - now);
        if (left <= 0) return 0;
        if (static_cast<u32>(left) < wait) wait = static_cast<u32>(left);
    }
    return wait;
}

}  // namespace plat
