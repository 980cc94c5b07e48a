// The office's sounds in Sound/: "11.wav" and "12.wav", the hums of the premises and of the open
// space, a few seconds each that loop without a click (whole periods, no fade), and "13.wav" to
// "28.wav", the short ambient sounds of the playlists, each with a pitch and length of its own.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"

namespace {

constexpr unsigned kRate = 22050;

// A low hum of two tones, both whole periods over the length, so the loop joins seamlessly.
std::vector<std::int16_t> Hum(double seconds, int cycles1, int cycles2) {
    const unsigned n = static_cast<unsigned>(seconds * kRate);
    std::vector<std::int16_t> s(n);
    constexpr double kPi = 3.14159265358979323846;
    for (unsigned i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double v = 0.18 * std::sin(2 * kPi * cycles1 * t) +
                         0.08 * std::sin(2 * kPi * cycles2 * t);
        s[i] = static_cast<std::int16_t>(v * 32767.0);
    }
    return s;
}

}  // namespace

MKDATA_GENERATOR(office_sounds) {
    bool ok =
        mkdata::WriteFile(paths.data / "Sound" / "11.wav",
                          mkdata::WaveFile(kRate, 1, 16, mkdata::PcmBytes(Hum(3.0, 300, 450))));
    ok &= mkdata::WriteFile(paths.data / "Sound" / "12.wav",
                            mkdata::WaveFile(kRate, 1, 16, mkdata::PcmBytes(Hum(4.0, 440, 660))));
    for (int n = 13; n <= 28; ++n) {
        const double pitch = 420.0 + 37.0 * (n - 13);
        const double seconds = 0.25 + 0.03 * (n % 5);
        const std::string pcm = mkdata::PcmBytes(mkdata::Tone(kRate, seconds, pitch, pitch * 0.8));
        ok &= mkdata::WriteFile(paths.data / "Sound" / (std::to_string(n) + ".wav"),
                                mkdata::WaveFile(kRate, 1, 16, pcm));
    }
    return ok;
}
