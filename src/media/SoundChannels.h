// The five sound channels and the ways the screens play through them.
#pragma once

#include "media/SoundSample.h"

constexpr int kSoundChannelCount = 5;

// The channels by what plays in them.
enum SoundChannelUse : int {
    kEffectChannel = 1,     // the effects of items, tabs, confirms and cancels; the desk's hovers
    kFileSoundChannel = 2,  // the office's and the store's file sounds
    kAmbientChannel = 3,    // the office's ambient playlist
    // The click of a command that leaves a screen: it plays on across the switch.
    kClickChannel = 4,
    kVoiceChannel = 5,  // the voice clips
};

// Channel n is g_soundChannels[n - 1].
extern SoundSample g_soundChannels[kSoundChannelCount];

// Channel `number` (1 to 5), or null.
SoundSample* SoundChannel(int number);

// Start-up and exit: empty channels, no device, no effects; then everything released.
void ConstructSoundObjects();
void ReleaseSoundObjects();
// Makes the five channels, bound to the sound device.
void CreateSoundChannels();

// Unloads all five channels; a screen calls it as it leaves.
void StopSoundChannels();
// Unloads every channel but the click's, which finishes the click that left the screen.
void StopSoundChannelsButTheClick();

// Unloads the channel, puts the effect of `slot` in and plays it; the play result, or 0 when
// the channel or slot does not exist.
i32 PlayEffectSound(int channel, int slot, bool loop = false);
// Unloads the channel, reads the named file of a data folder into it and plays it.
i32 PlayFileSound(int channel, const char* name, int kind, i32 pan, bool loop);
// The clip number that only silences the voice.
inline constexpr i32 kSilenceVoice = 43;
// Stops channels 1 and 5; for n >= 0 other than 43, plays the voice clip "News/H<n>" once on
// channel 5. Returns the play result, 0 when nothing was to play.
i32 PlayNewsVoice(i32 n);
