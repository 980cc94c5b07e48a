// The distribution screen's texts and sound: "distrid.src", the six lines of its side-panel
// form (title, the two captions, two text lines and a block that wraps), and "Sound/5.wav", a
// few seconds of shop murmur that loops without a seam.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"

namespace {

void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

std::string MonoWave(std::uint32_t rate, const std::vector<std::int16_t>& samples) {
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    Put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataSize);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

// Voices blurred into a murmur: many partials of the speech band, each a whole number of cycles
// over the loop, swelling and fading at whole-numbered rates too, so the last sample runs on
// into the first.
std::vector<std::int16_t> Murmur(std::uint32_t rate, int seconds) {
    const int count = static_cast<int>(rate) * seconds;
    std::vector<double> mix(static_cast<size_t>(count), 0.0);
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int k = 0; k < 90; ++k) {
        const int cycles = seconds * (140 + static_cast<int>(next() * 560));
        const double phase = 2 * M_PI * next();
        const int swell = 1 + static_cast<int>(next() * 5);  // swells over the loop
        const double swellPhase = 2 * M_PI * next();
        const double level = 1.0 / (1.0 + k * 0.03);
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / count;
            const double envelope = 0.55 + 0.45 * std::sin(2 * M_PI * swell * t + swellPhase);
            mix[static_cast<size_t>(i)] += level * envelope *
                                           std::sin(2 * M_PI * cycles * t + phase);
        }
    }
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::fabs(v));
    std::vector<std::int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<size_t>(i)] = static_cast<std::int16_t>(
            std::lround(mix[static_cast<size_t>(i)] / peak * 32767 * 0.3));
    return samples;
}

}  // namespace

MKDATA_GENERATOR(store_texts) {
    const std::vector<std::string> lines = {
        "Distribution",
        "Share of the price the shops keep",
        "Distribution budget this month",
        "Your shops in this region",
        "Set their margin and budget.",
        "A larger share and budget win more boxes on the shelves and a better stand.",
    };
    bool ok = mkdata::WriteFile(paths.data / "distrid.src", mkdata::SrcFile(lines));
    return mkdata::WriteFile(paths.data / "Sound" / "5.wav", MonoWave(22050, Murmur(22050, 3))) &&
           ok;
}
