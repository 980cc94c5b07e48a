/*
 * Builds file contents in memory as byte strings: text lines, tab-separated records, TGA images
 * and RIFF/WAVE sound. Drawing calls change a Picture's pixels in place, and TgaFile then encodes
 * the result row by row through PutPixel or PutRleRow. For sound, Tone makes samples, PcmBytes
 * turns them into bytes and WaveFile wraps such bytes in chunks. Multi-byte numbers are written
 * low byte first by shifts, so the output does not depend on the host's byte order.
 */
#include "Formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mkdata {

// The last line gets its lineEnd too, and an empty list gives an empty string.
std::string SrcFile(const std::vector<std::string>& lines, const char* lineEnd) {
    std::string out;
    for (const std::string& line : lines) out += line + lineEnd;
    return out;
}

// Widening w first makes the pixel count a size_t product rather than an int one.
Picture::Picture(int w, int h, Rgb fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

// Clips to the picture, so callers may pass rectangles that hang over an edge; a zero or negative
// size draws nothing.
void Picture::FillRect(int x, int y, int w, int h, Rgb colour) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) At(xx, yy) = colour;
}

// The border grows inward from the given rectangle, t pixels thick, and inherits FillRect's
// clipping.
void Picture::FrameRect(int x, int y, int w, int h, int t, Rgb colour) {
    FillRect(x, y, w, t, colour);
    FillRect(x, y + h - t, w, t, colour);
    FillRect(x, y, t, h, colour);
    FillRect(x + w - t, y, t, h, colour);
}

void Picture::VerticalGradient(Rgb top, Rgb bottom) {
    for (int y = 0; y < height; ++y) {
        // Dividing by height - 1 makes the last row exactly the bottom colour: 22 to 12 over 600
        // rows gives 17 at row 300 and 12 at row 599. A one-row picture divides by 1 instead of 0.
        const int d = height > 1 ? height - 1 : 1;
        auto mix = [&](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * y / d); };
        FillRect(0, y, width, 1,
                 Rgb{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)});
    }
}

namespace {

// TGA stores blue first; at depth 32 an opaque alpha byte follows.
void PutPixel(std::string& out, Rgb c, int depth) {
    out += static_cast<char>(c.b);
    out += static_cast<char>(c.g);
    out += static_cast<char>(c.r);
    if (depth == 32) out += static_cast<char>(0xFF);
}

// Run-length packets of one row: runs of two or more equal pixels, raw packets between them.
void PutRleRow(std::string& out, const Picture& p, int y, int depth) {
    // For a row A A B C C this writes a run of two A, a raw packet holding B, then a run of two C.
    int x = 0;
    while (x < p.width) {
        int run = 1;
        while (x + run < p.width && run < 128 && p.At(x + run, y) == p.At(x, y)) ++run;
        if (run >= 2) {
            // The top bit marks a run and the low seven bits hold the length less one, hence the
            // limit of 128 pixels.
            out += static_cast<char>(0x80 | (run - 1));
            PutPixel(out, p.At(x, y), depth);
            x += run;
            continue;
        }
        // The pixel at x is known to differ from its right neighbour, so it is raw. The packet
        // stops before a pixel that starts a new run; the row's last pixel has no neighbour and
        // joins it.
        int raw = 1;
        while (x + raw < p.width && raw < 128 &&
               !(x + raw + 1 < p.width && p.At(x + raw, y) == p.At(x + raw + 1, y)))
            ++raw;
        out += static_cast<char>(raw - 1);
        for (int i = 0; i < raw; ++i) PutPixel(out, p.At(x + i, y), depth);
        x += raw;
    }
}

}  // namespace

// Width and height must fit in 16 bits, and depth should be 24 or 32, since PutPixel writes three
// bytes for anything but 32.
std::string TgaFile(const Picture& p, const TgaOptions& o) {
    std::string out(18, '\0');
    out[2] = static_cast<char>(o.rle ? 10 : 2);
    out[12] = static_cast<char>(p.width & 0xFF);
    out[13] = static_cast<char>(p.width >> 8);
    out[14] = static_cast<char>(p.height & 0xFF);
    out[15] = static_cast<char>(p.height >> 8);
    out[16] = static_cast<char>(o.depth);
    // Bit 5 says the first stored row is the top one and must agree with the row order below; the
    // low bits give the number of alpha bits.
    out[17] = static_cast<char>((o.topDown ? 0x20 : 0) | (o.depth == 32 ? 8 : 0));
    for (int i = 0; i < p.height; ++i) {
        const int y = o.topDown ? i : p.height - 1 - i;
        if (o.rle) {
            PutRleRow(out, p, y, o.depth);
        } else {
            for (int x = 0; x < p.width; ++x) PutPixel(out, p.At(x, y), o.depth);
        }
    }
    return out;
}

std::string TabNumber(double value) {
    char buf[64];
    // Whole numbers are printed in full, as %g would turn 1234567 into 1.23457e+06. Fractions keep
    // six significant digits.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", value);
    else std::snprintf(buf, sizeof buf, "%.6g", value);
    // snprintf follows the locale; the files always use '.'.
    for (char& c : buf)
        if (c == ',') c = '.';
    return buf;
}

// With no fields the result is lineEnd alone, even when tabAfterLast is set.
std::string TabRecord(const std::vector<std::string>& fields, bool tabAfterLast,
                      const char* lineEnd) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        out += fields[i];
        if (i + 1 < fields.size() || tabAfterLast) out += '\t';
    }
    return out + lineEnd;
}

namespace {

void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

std::string Chunk(const std::string& id, const std::string& body) {
    std::string out = id;
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    // RIFF chunks start on even offsets. The pad byte is not counted in the chunk's own size: a
    // 3-byte body records 3 but takes 12 bytes with its header.
    if (body.size() % 2) out += '\0';
    return out;
}

}  // namespace

std::string PcmBytes(const std::vector<std::int16_t>& samples) {
    std::string out;
    out.reserve(samples.size() * 2);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::string WaveFile(unsigned rate, unsigned channels, unsigned bits, const std::string& data,
                     const std::vector<WaveChunk>& extra) {
    const unsigned blockAlign = channels * bits / 8;
    std::string format;
    Put16(format, 1);  // PCM
    Put16(format, channels);
    Put32(format, rate);
    Put32(format, rate * blockAlign);
    Put16(format, blockAlign);
    Put16(format, bits);
    std::string body = "WAVE" + Chunk("fmt ", format);
    for (const WaveChunk& c : extra) body += Chunk(c.id, c.body);
    body += Chunk("data", data);
    std::string out = "RIFF";
    // Counts "WAVE" and the chunks with their padding, but not the eight bytes of "RIFF" and this
    // size.
    Put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

std::vector<std::int16_t> Tone(std::uint32_t rate, double seconds, double from, double to) {
    const int count = static_cast<int>(rate * seconds);
    std::vector<std::int16_t> samples(static_cast<size_t>(count));
    // A hundredth of a second at either end, 220 samples at 22050 Hz, ramps the level so the tone
    // does not click. With a rate below 100 it is 0 and neither division below is reached.
    const int fade = static_cast<int>(rate / 100);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        // Summing the phase step by step keeps the wave continuous while the frequency slides from
        // one value to the other.
        phase += 2 * M_PI * (from + (to - from) * t) / rate;
        double level = 0.4;
        if (i < fade) level *= static_cast<double>(i) / fade;
        if (count - i < fade) level *= static_cast<double>(count - i) / fade;
        const double value = 32767 * level * std::sin(phase);
        samples[static_cast<size_t>(i)] = static_cast<std::int16_t>(std::lround(value));
    }
    return samples;
}

}  // namespace mkdata
