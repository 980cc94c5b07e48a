// Sounds: the thirteen effect sounds in Sound/ and the spoken-help clips News/H<n>, as mono
// 16-bit PCM wave files with the canonical 44-byte header. Each is a short synthesised tone of
// its own pitch, so every file differs.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"

namespace {

// The effect files by name, each with a pitch and a length of its own.
const int kEffects[] = {1, 2, 3, 4, 7, 8, 9, 29, 30, 31, 32, 33, 34};

// Voice clips the screens speak; 43 only stops the voice and has no file.
constexpr int kLastVoice = 63;
constexpr int kStopVoiceOnly = 43;

}  // namespace

MKDATA_GENERATOR(sounds) {
    bool ok = true;
    int i = 0;
    for (int n : kEffects) {
        const double pitch = 330.0 * std::pow(2.0, i / 6.0);
        const double seconds = 0.12 + 0.01 * i;
        const std::string pcm = mkdata::PcmBytes(mkdata::Tone(22050, seconds, pitch, pitch * 1.25));
        ok &= mkdata::WriteFile(paths.data / "Sound" / (std::to_string(n) + ".wav"),
                                mkdata::WaveFile(22050, 1, 16, pcm));
        ++i;
    }
    for (int n = 1; n <= kLastVoice; ++n) {
        if (n == kStopVoiceOnly) continue;
        // A falling glide stands in for speech.
        const double pitch = 180.0 + 6.0 * n;
        std::string name = "H";
        name += std::to_string(n);
        const std::string pcm = mkdata::PcmBytes(mkdata::Tone(11025, 0.3, pitch * 1.5, pitch));
        ok &= mkdata::WriteFile(paths.data / "News" / name, mkdata::WaveFile(11025, 1, 16, pcm));
    }
    return ok;
}
