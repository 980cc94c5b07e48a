// Writers of the game's file formats, for the generators and for the tests' fixtures:
// .src text files, .tga pictures, tab-separated files and wave files. Each returns the file's
// bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

// ---- .src text files: one text per line.

// Each line followed by `lineEnd`; the game's files end their lines with CR LF.
std::string SrcFile(const std::vector<std::string>& lines, const char* lineEnd = "\r\n");

// ---- Pictures.

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A true-colour picture, row 0 at the top.
struct Picture {
    Picture() = default;
    Picture(int w, int h, Rgb fill = {});

    Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Drawing, clipped to the picture.
    void FillRect(int x, int y, int w, int h, Rgb colour);
    void FrameRect(int x, int y, int w, int h, int thickness, Rgb colour);
    void VerticalGradient(Rgb top, Rgb bottom);

    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
};

struct TgaOptions {
    bool rle = false;      // type 10 instead of 2
    int depth = 24;        // 24, or 32 with an alpha byte of 255
    bool topDown = false;  // descriptor bit 5; the usual order is bottom-up
};

std::string TgaFile(const Picture& picture, const TgaOptions& options = {});

// ---- Tab-separated files.

// A number as the game's files write it: the C locale, no exponent for ordinary values,
// integers without a decimal point.
std::string TabNumber(double value);
// One record: the fields separated by tabs, then `lineEnd`. With `tabAfterLast` the last field
// gets its tab too (a text field must, or it runs into the next line).
std::string TabRecord(const std::vector<std::string>& fields, bool tabAfterLast = false,
                      const char* lineEnd = "\r\n");

// ---- Wave files.

// A RIFF chunk; written with a pad byte after an odd-sized body, as the format asks.
struct WaveChunk {
    std::string id;  // four characters
    std::string body;
};

// The little-endian 16-bit samples as bytes.
std::string PcmBytes(const std::vector<std::int16_t>& samples);
// A PCM wave file: the RIFF header, the 16-byte "fmt " chunk, the `extra` chunks (LIST, fact,
// cue and the like, as sound editors write them) and the "data" chunk holding `data`. Without
// extra chunks this is the canonical 44-byte header.
std::string WaveFile(unsigned rate, unsigned channels, unsigned bits, const std::string& data,
                     const std::vector<WaveChunk>& extra = {});
// A tone gliding from `from` to `to` Hz, faded in and out so it does not click.
std::vector<std::int16_t> Tone(std::uint32_t rate, double seconds, double from, double to);

}  // namespace mkdata
