// The thirteen effect sounds, read whole into memory at launch and put into a channel each
// time they play.
#pragma once

#include <cstdio>

#include "media/WaveData.h"

constexpr int kEffectSoundCount = 13;

// Slots of g_effectSounds.
enum EffectSlot : int {
    kEffectConfirm = 0,     // "1.wav"
    kEffectCancel = 1,      // "4.wav"
    kEffectItem = 2,        // "2.wav", a tab or an item
    kEffectLeave = 3,       // "3.wav", a command that leaves a screen
    kEffectDeskFirst = 4,   // "33.wav" to "31.wav", the virtual desk's hover sounds
    kEffectMailFirst = 10,  // "7.wav", "8.wav", "9.wav", the mail arrival sounds
};

extern WaveData g_effectSounds[kEffectSoundCount];
// The file of each slot.
extern const char* const kEffectSoundFiles[kEffectSoundCount];
// The slots in the order the launch reads them.
extern const int kEffectLoadOrder[kEffectSoundCount];

// The slot that holds `file` ("30.wav"), or -1.
int EffectSlotOf(const char* file);

// Opens one effect file by name; the launch opens them in the data's sound folder.
using EffectOpener = std::FILE* (*)(const char* name);

// Reads every effect sound in the launch order; returns how many were read.
int LoadEffectSounds(EffectOpener open = nullptr);
void FreeEffectSounds();
