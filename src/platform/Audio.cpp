/*
 * Converts the game's hundredths of a decibel into the mixer's linear levels, checks PCM shapes,
 * and holds the process-wide pointer to the current sound device.
 */
#include "platform/Audio.h"

#include <cmath>

namespace plat {

namespace {
Audio* g_audio = nullptr;

// Linear gain of an attenuation in hundredths of a decibel.
double Gain(i32 centibels) { return std::pow(10.0, static_cast<double>(centibels) / 2000.0); }
}  // namespace

// Both ends are clamped before the curve is used; between them -600 gives 128 * 0.501, which
// rounds to 64.
int MixerVolume(i32 centibels) {
    if (centibels >= kVolumeMax) return 128;
    if (centibels <= kVolumeMin) return 0;
    return static_cast<int>(std::lround(128.0 * Gain(centibels)));
}

// Only the far side is attenuated: pan 600 leaves right at 255 and sets left to 128.
void MixerPan(i32 pan, u8& left, u8& right) {
    left = right = 255;
    if (pan >= kPanRight) {
        left = 0;
    } else if (pan <= kPanLeft) {
        right = 0;
    } else if (pan > 0) {
        left = static_cast<u8>(std::lround(255.0 * Gain(-pan)));
    } else if (pan < 0) {
        right = static_cast<u8>(std::lround(255.0 * Gain(pan)));
    }
}

bool IsPlayableFormat(const PcmFormat& format) {
    const bool bits = format.bits == 8 || format.bits == 16;
    const bool channels = format.channels == 1 || format.channels == 2;
    return bits && channels && format.rate >= 1000 && format.rate <= 192000;
}

// The pointer is neither owned nor locked here.
Audio* CurrentAudio() { return g_audio; }
void SetCurrentAudio(Audio* audio) { g_audio = audio; }

}  // namespace plat
