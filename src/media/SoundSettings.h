// The sound settings the options screen keeps in "sound.src", at the data directory's root: the
// effects volume, the music volume and the office scroll option, three little-endian i32 in
// this order and nothing else.
#pragma once

#include "shell/Types.h"

struct SoundSettings {
    static constexpr i32 kDefaultEffectsVolume = -600;
    static constexpr i32 kDefaultMusicVolume = -3400;
    static constexpr i32 kDefaultScrollOption = 0;
    // Volumes are hundredths of a decibel.
    static constexpr i32 kMinVolume = -4000;
    static constexpr i32 kMaxVolume = 0;
    static constexpr i32 kScrollOptions = 3;

    i32 effectsVolume = kDefaultEffectsVolume;
    i32 musicVolume = kDefaultMusicVolume;
    i32 scrollOption = kDefaultScrollOption;
};

inline constexpr const char* kSoundSettingsFile = "sound.src";
inline constexpr int kSoundSettingsBytes = 12;

// Reads the first 12 bytes of the file. A missing file (a first run) gives the defaults without
// a word. A shorter file gives the defaults, a volume outside -4000..0 is brought to the nearer
// end and a scroll option outside 0..2 becomes 0, each with one line on stderr naming the file.
SoundSettings ReadSoundSettings();
// The same rules over bytes already read; `name` is the file the lines name.
SoundSettings ParseSoundSettings(const u8* bytes, int count, const char* name);

// The file's 12 bytes for the settings.
void EncodeSoundSettings(const SoundSettings& settings, u8 out[kSoundSettingsBytes]);
// Writes the file in one step (ReplaceDataFile): a failure leaves the old file, with a line on
// stderr, and returns false; the caller keeps the settings for this run.
bool WriteSoundSettings(const SoundSettings& settings);
