#include "media/CdAudio.h"

CdAudio g_cdAudio;

void CdAudio::Construct() { *this = CdAudio{}; }

i32 CdAudio::Open() {
    // The game only counts the tracks and closes the device again; with no device there is
    // nothing to count.
    deviceId = 0;
    trackCount = 0;
    return trackCount;
}

void CdAudio::Pause() {}

void CdAudio::Stop() {}
