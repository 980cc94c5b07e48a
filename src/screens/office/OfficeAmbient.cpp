// The office's ambient sounds: a playlist of fifteen short sounds per premises on channel 3,
// one after another on window timer 3, under the office's hum on channel 2.
#include <cstdio>

#include "media/SoundChannels.h"
#include "media/SoundSample.h"
#include "office/Premises.h"
#include "screens/office/OfficeScreen.h"
#include "shell/DataFiles.h"
#include "shell/WindowTimers.h"

constinit i32 g_ambientPlaylist[kAmbientEntries] = {};
constinit i32 g_ambientDelays[kAmbientEntries] = {};
constinit i32 g_ambientIndex = 0;

namespace {

constexpr i32 kPlaylists[3][kAmbientEntries] = {
    {13, 14, 15, 16, 17, 18, 14, 17, 16, 18, 13, 15, 18, 17, 14},  // the open space
    {19, 20, 21, 22, 23, 21, 20, 22, 19, 23, 20, 23, 19, 22, 21},  // the first premises
    {24, 25, 26, 27, 28, 26, 25, 27, 24, 28, 25, 28, 24, 27, 26},  // premises 2 and 3
};
constexpr i32 kDelays[kAmbientEntries] = {5000, 6000, 5000, 7000, 8000, 5000, 7000, 6000,
                                          8000, 7000, 5000, 6000, 4000, 5000, 7000};

// Sounds that could not be played, each reported once and not tried again.
constexpr i32 kMaxSoundNumber = 64;
constinit bool g_failed[kMaxSoundNumber] = {};

void Play(i32 number) {
    SoundSample* channel = SoundChannel(kAmbientChannel);
    if (!channel || number < 0 || number >= kMaxSoundNumber || g_failed[number]) return;
    char name[16];
    std::snprintf(name, sizeof name, "%d.wav", static_cast<int>(number));
    std::FILE* f = OpenDataFileIfPresent(name, "rb", kDataSound);
    const bool loaded = f && channel->Load(g_soundDevice, f, 1, false, name) != 0;
    if (f) std::fclose(f);
    if (!loaded) {
        g_failed[number] = true;
        std::fprintf(stderr, "larkmoor: Sound/%s %s; the office stays quiet in its place\n", name,
                     f ? "is not a sound the game can play" : "is missing");
        return;
    }
    channel->Play(0, false);
}

// The entry at the index, its delay on the timer, the index on to the next.
void PlayCurrentEntry() {
    if (SoundSample* s = SoundChannel(kAmbientChannel)) s->Unload();
    const i32 k = g_ambientIndex >= 0 && g_ambientIndex < kAmbientEntries ? g_ambientIndex : 0;
    Play(g_ambientPlaylist[k]);
    KillWindowTimer(kAmbientTimer);
    const i32 delay = g_ambientDelays[k] > 0 ? g_ambientDelays[k] : kDelays[k];
    SetWindowTimer(kAmbientTimer, static_cast<u32>(delay), OnAmbientTimer);
    g_ambientIndex = (k + 1) % kAmbientEntries;
}

}  // namespace

void StartAmbientPlaylist() {
    if (SoundSample* s = SoundChannel(kAmbientChannel)) s->Unload();
    KillWindowTimer(kAmbientTimer);
    const i32 premises = OfficeScreen::CurrentPremises();
    const int list = premises == kOpenSpacePremises ? 0 : premises == 1 || premises < 0 ? 1 : 2;
    for (int k = 0; k < kAmbientEntries; ++k) {
        g_ambientPlaylist[k] = kPlaylists[list][k];
        g_ambientDelays[k] = kDelays[k];
    }
    PlayCurrentEntry();
}

void OnAmbientTimer() { PlayCurrentEntry(); }

void ResetAmbientReports() {
    for (bool& f : g_failed) f = false;
}
