#include "app/NetBinding.h"

#include <atomic>
#include <thread>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "net/NetHooks.h"
#include "net/NetProtocol.h"
#include "net/NetReceiveThread.h"
#include "office/OfficeArt.h"
#include "screens/money/FinaScreen.h"
#include "shell/Display.h"
#include "shell/Hooks.h"
#include "sim/company/Company.h"
#include "ui/MouseCursor.h"

namespace startup {

namespace {

std::thread::id g_mainThread;
// The sounds the receive thread asked for, one bit each, played by the next frame.
std::atomic<u32> g_pendingMailSounds{0};

void PlayMailSound(i32 sound) {
    // The mail sounds play on effect channel 1: 0 new mail, 1 researched, 2 ready to test.
    static const char* const kFiles[] = {"9.wav", "7.wav", "8.wav"};
    if (sound >= 0 && sound < 3) PlayEffectSound(kEffectChannel, EffectSlotOf(kFiles[sound]));
}

void TakeThreadNotices() {
    const u32 sounds = g_pendingMailSounds.exchange(0, std::memory_order_acq_rel);
    for (i32 s = 0; s < 3; ++s)
        if (sounds & (1u << s)) PlayMailSound(s);
    const i32 shape = NetTakeCursorShape();
    if (shape >= 0) g_mouseCursor.shape = static_cast<u16>(shape);
}

}  // namespace

void NoteMainThread() { g_mainThread = std::this_thread::get_id(); }

void PlayMailSoundSafely(i32 sound) {
    if (sound < 0 || sound >= 3) return;
    if (std::this_thread::get_id() == g_mainThread) PlayMailSound(sound);
    else g_pendingMailSounds.fetch_or(1u << sound, std::memory_order_acq_rel);
}

void BindNetworkHooks() {
    NetHooks& n = g_netHooks;
    n = NetHooks{};
    n.companyPlayerId = [](i32 slot) -> u32 {
        return slot >= 0 && slot < kSlotCount ? g_companies[slot].playerId : 0;
    };
    n.startReceiveThread = &NetStartReceiveThread;
    n.stopReceiveThread = &NetStopReceiveThread;
    // On the receive thread: the art is converted to the back buffer's format, nothing drawn.
    n.loadDeskBanks = [](i32 line) { LoadDeskBanks(&g_display.backBuffer, line); };
    // A new game's finance charts start without points; their month is kept, so the first
    // frame the screen draws builds again.
    n.resetFinanceCharts = [] { g_finaScreen.ResetChartCounts(); };
    g_shellHooks.stopNetwork = &NetStopReceiveThread;
    g_shellHooks.threadNotices = &TakeThreadNotices;
    g_pendingMailSounds.store(0);
}

}  // namespace startup
