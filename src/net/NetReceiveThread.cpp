#include "net/NetReceiveThread.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "net/NetHooks.h"
#include "net/NetSession.h"
#include "net/NetSettings.h"
#include "net/ProtocolState.h"
#include "platform/NetLog.h"
#include "platform/Platform.h"
#include "session/Membership.h"
#include "shell/EventQueue.h"
#include "shell/UiEventIds.h"
#include "sim/company/Company.h"
#include "sim/core/NetLock.h"

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;

// The wait wakes this often to look at the launch's time-out and the mails' answers.
constexpr int kWaitSliceMs = 100;

std::mutex g_threadMu;
std::thread g_thread;
std::atomic<bool> g_stop{false};

bool Stopping() { return g_stop.load(std::memory_order_acquire); }

void HandleSystem(i32 kind) {
    switch (kind) {
    case 1: NetPlayerJoined(); break;
    case 2: NetPlayerLeft(NetSystemMessagePlayer()); break;
    case 4: NetSessionEnded(); break;
    default: break;  // 0 nothing was queued, 99 a notice the game does not use
    }
}

void ReceiveLoop() {
    plat::SetThreadPriority(plat::ThreadPriority::TimeCritical);
    while (!Stopping()) {
        const bool queued = g_netSession.WaitMessage(kWaitSliceMs);
        if (Stopping() || (!queued && g_netSession.WaitStopped())) break;
        // The wait is level-triggered: what a system message leaves queued behind it wakes the
        // next wait at once.
        while (queued && !Stopping()) {
            i32 kind = 0;
            if (const char* text = g_netSession.Receive(kind)) {
                NetDispatchMessage(text, g_netReceivedSize, g_netReceivedFrom);
                continue;
            }
            HandleSystem(kind);
            break;
        }
        if (Stopping()) break;
        NetCheckLaunchTimeout();
        Hold hold(g_netLock);
        PlayerMailTick();
    }
}

}  // namespace

void NetStartReceiveThread() {
    NetNoteSessionHost();
    std::lock_guard<std::mutex> lock(g_threadMu);
    if (g_thread.joinable()) return;
    SetLaunchTimeoutMs(NetLaunchTimeoutMs());
    // Longer than the session takes to tell that the addressee, or the host on the way, is
    // gone: till then no answer means nothing yet.
    session::MembershipConfig rules;
    rules.linkTimeoutMs = NetTimeoutMs();
    SetMailAnswerLimitMs(2 * session::GoneMs(rules));
    g_stop.store(false, std::memory_order_release);
    g_thread = std::thread(ReceiveLoop);
}

void NetStopReceiveThread() {
    std::lock_guard<std::mutex> lock(g_threadMu);
    if (!g_thread.joinable()) return;
    g_stop.store(true, std::memory_order_release);
    g_netSession.StopWaiting();
    g_thread.join();
}

void NetNoteSessionHost() {
    Hold hold(g_netLock);
    if (g_protocol.state != static_cast<i32>(NetLaunchState::Lobby) || g_protocol.sessionHost)
        return;
    g_protocol.sessionHost = CurrentNetLink().HostId();
}

void NetPlayerJoined() {
    Hold hold(g_netLock);
    if (g_sessionOpen) g_playerListChanged = 1;
    NetNoteSessionHost();
}

void NetPlayerLeft(u32 id) {
    Hold hold(g_netLock);
    for (i32 s = kFirstCompanySlot; s <= kLastCompanySlot && id != 0; ++s)
        if (g_companies[s].playerId == id) {
            g_companies[s].active = 0;
            MailAddresseeGone(s);
        }
    if (g_playerCount > 0) --g_playerCount;
    g_playerListChanged = 1;
    // A lobby whose host went can launch no game: its joiners learn so at once.
    if (g_protocol.state == static_cast<i32>(NetLaunchState::Lobby) && !g_protocol.hosting &&
        id != 0 && id == g_protocol.sessionHost && id != CurrentNetLink().OwnId()) {
        plat::NetLogSession("the host left the lobby");
        SetLaunchState(NetLaunchState::Failed);
        return;
    }
    if (g_protocol.state != static_cast<i32>(NetLaunchState::Launching)) return;
    if (g_protocol.hosting) {
        // Its details or not, the game cannot start with the slot it was given: every machine's
        // launch fails (FailLaunch tells the joiners).
        bool counted = false;
        for (i32 i = 0; i < g_protocol.countedCount; ++i)
            counted = counted || g_protocol.counted[i] == id;
        if (counted) FailLaunch("a player left during the launch");
    } else if (id == g_protocol.hostId) {
        FailLaunch("the host left");
    }
}

void NetSessionEnded() {
    Hold hold(g_netLock);
    FailLaunch("the session was lost");
    // The same notice tells that this machine took the host's place: then every addressee is
    // still there, and its answer comes through this machine.
    if (!CurrentNetLink().InSession()) MailAddresseeGone(0);
    g_eventQueue.PostKept(UiEvent{kSessionLostEvent, 0, 0, 0, 0});
    if (g_netHooks.sessionEnded) g_netHooks.sessionEnded();
}
