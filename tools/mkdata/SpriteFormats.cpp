/*
 * Draws small 16-bit images in memory and turns lists of them into the three files of a sprite
 * set. ArtColour packs colours and steers them off the reserved key and shadow values, which the
 * drawing methods take as plain pixels. The shapes clip to the frame, so art may hang over its
 * edges. BuildSpriteSet then takes the frames in order, trims key pixels from both ends of each
 * row, appends the rows to one shared word list and records where each frame starts in it.
 */
#include "SpriteFormats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace mkdata {

namespace {

// Low byte first, whatever the host's byte order; bits above the sixteenth are dropped.
void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A directory that can't be made is not reported by itself: the error code is ignored and the
// stream, failing to open, gives the result.
bool Save(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

std::uint16_t ArtColour(Rgb c) {
    std::uint16_t v = static_cast<std::uint16_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
    // A colour that packs to a reserved value moves by one step of blue, or its pixels would read
    // as key or shadow.
    if (v == kKey || v == kShadowHalf || v == kShadowDark) v ^= 1;
    return v;
}

// Repeats each channel's top bits in the low ones, so full scale survives: 31 becomes 248 | 7 =
// 255, and 0 stays 0.
Rgb FromArtColour(std::uint16_t c) {
    const int r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
    return Rgb{static_cast<std::uint8_t>(r << 3 | r >> 2),
               static_cast<std::uint8_t>(g << 2 | g >> 4),
               static_cast<std::uint8_t>(b << 3 | b >> 2)};
}

// Above 100 percent lightens; a channel of 200 at 130 gives 260 and is held at 255.
std::uint16_t Shade(std::uint16_t c, int percent) {
    const Rgb in = FromArtColour(c);
    auto scale = [percent](int v) {
        return static_cast<std::uint8_t>(std::clamp(v * percent / 100, 0, 255));
    };
    return ArtColour(Rgb{scale(in.r), scale(in.g), scale(in.b)});
}

SpriteArt::SpriteArt(int w, int h, std::uint16_t fill)
    : width(w), height(h), pixels(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0), fill) {}

void SpriteArt::Put(int x, int y, std::uint16_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) At(x, y) = c;
}

void SpriteArt::FillRect(int x, int y, int w, int h, std::uint16_t c) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) At(xx, yy) = c;
}

// The border's thickness t grows inward from the rectangle's edges.
void SpriteArt::FrameRect(int x, int y, int w, int h, int t, std::uint16_t c) {
    FillRect(x, y, w, t, c);
    FillRect(x, y + h - t, w, t, c);
    FillRect(x, y, t, h, c);
    FillRect(x + w - t, y, t, h, c);
}

void SpriteArt::Line(int x0, int y0, int x1, int y1, std::uint16_t c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Bresenham's line: err tracks the drift from the true slope, and both end points are drawn,
    // so equal ends give one pixel.
    for (int err = dx + dy;;) {
        Put(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void SpriteArt::FillEllipse(int cx, int cy, int rx, int ry, std::uint16_t c) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x)
            if (static_cast<double>(x * x) / (rx * rx) + static_cast<double>(y * y) / (ry * ry) <=
                1.0)
                Put(cx + x, cy + y, c);
}

void SpriteArt::FillPolygon(const std::vector<Point>& pts, std::uint16_t c) {
    if (pts.size() < 3) return;
    // Scan lines through pixel centres, even-odd rule.
    for (int y = 0; y < height; ++y) {
        // Corners are whole numbers, so a scan line at a half never meets one: crossings come in
        // pairs, and level edges, which would divide by zero below, are never picked.
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Point a = pts[i], b = pts[(i + 1) % pts.size()];
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // A pixel is filled when its centre lies between a pair of crossings: 2.0 and 5.0 fill
        // columns 2 to 4.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1]; ++x)
                Put(x, y, c);
    }
}

void SpriteArt::OutlinePolygon(const std::vector<Point>& pts, std::uint16_t c) {
    for (size_t i = 0; i < pts.size(); ++i) {
        const Point a = pts[i], b = pts[(i + 1) % pts.size()];
        Line(a.x, a.y, b.x, b.y, c);
    }
}

void SpriteArt::Shape(const std::vector<Point>& pts, std::uint16_t fill, std::uint16_t outline) {
    // The fill goes first because the outline runs over its edge pixels.
    FillPolygon(pts, fill);
    OutlinePolygon(pts, outline);
}

void SpriteArt::IsoBlock(int cx, int baseY, int hw, int h, std::uint16_t c, std::uint16_t outline) {
    // With hw 8, h 10 and baseY 40, q is 4: the side corners sit at 36 and the top's back corner
    // at 22.
    const int q = hw / 2;  // the 2:1 diamond's half height
    const Point bottom{cx, baseY}, left{cx - hw, baseY - q}, right{cx + hw, baseY - q};
    const Point topBottom{cx, baseY - h}, topLeft{cx - hw, baseY - q - h},
        topRight{cx + hw, baseY - q - h}, topBack{cx, baseY - 2 * q - h};
    Shape({left, bottom, topBottom, topLeft}, c, outline);
    Shape({bottom, right, topRight, topBottom}, Shade(c, 70), outline);
    Shape({topLeft, topBottom, topRight, topBack}, Shade(c, 130), outline);
}

void SpriteArt::ShadowEllipse(int cx, int cy, int rx, int ry) {
    // The dark core must follow, as it overwrites the middle of the half shadow. With ry 1 its
    // radius rounds to 0 and no core is drawn.
    FillEllipse(cx, cy, rx, ry, kShadowHalf);
    FillEllipse(cx, cy, rx * 3 / 4, ry * 3 / 4, kShadowDark);
}

std::string DscFile(std::uint16_t frameCount) {
    std::string out;
    Put16(out, frameCount);
    return out;
}

// Each record takes 13 bytes with no padding: four 16-bit fields, a mode byte and a 32-bit offset.
std::string BnkFile(const std::vector<BnkRecord>& records) {
    std::string out;
    for (const BnkRecord& r : records) {
        Put16(out, r.width);
        Put16(out, r.height);
        Put16(out, r.hotX);
        Put16(out, r.hotY);
        out += static_cast<char>(r.mode);
        Put32(out, r.offset);
    }
    return out;
}

std::string GfxFile(const std::vector<std::uint16_t>& words) {
    std::string out;
    // The leading size is in bytes and leaves out its own four.
    Put32(out, static_cast<std::uint32_t>(words.size() * 2));
    for (std::uint16_t w : words) Put16(out, w);
    return out;
}

// Each row becomes its first column, its pixel count and the pixels. Key pixels inside the run are
// kept; a row of key, key, A, B, key gives 2, 2, A, B, and an all-key row gives the width and 0.
void AppendRows(const SpriteArt& art, std::vector<std::uint16_t>& words) {
    for (int y = 0; y < art.height; ++y) {
        int first = 0, end = art.width;
        while (first < end && art.At(first, y) == kKey) ++first;
        while (end > first && art.At(end - 1, y) == kKey) --end;
        std::vector<std::uint16_t> run;
        for (int x = first; x < end; ++x) run.push_back(art.At(x, y));
        // A run that fills an odd-width frame has no room on either side and stays odd.
        if (art.evenRuns && run.size() % 2) {
            // Widen by a copy of the edge pixel, on whichever side the frame has room.
            if (end < art.width) {
                run.push_back(run.back());
            } else if (first > 0) {
                run.insert(run.begin(), run.front());
                // The run now starts one column earlier, so the stored column must follow or the
                // row would shift right.
                --first;
            }
        }
        words.push_back(static_cast<std::uint16_t>(first));
        words.push_back(static_cast<std::uint16_t>(run.size()));
        words.insert(words.end(), run.begin(), run.end());
    }
}

SpriteSetFiles BuildSpriteSet(const std::vector<SpriteArt>& frames) {
    std::vector<BnkRecord> records;
    std::vector<std::uint16_t> words;
    for (const SpriteArt& art : frames) {
        BnkRecord r;
        r.width = static_cast<std::uint16_t>(art.width);
        r.height = static_cast<std::uint16_t>(art.height);
        r.hotX = static_cast<std::uint16_t>(art.hotX);
        r.hotY = static_cast<std::uint16_t>(art.hotY);
        r.mode = art.mode;
        // Taken before the rows are appended, in bytes from the first word after the size field. A
        // solid 5 by 3 frame adds 3 * (2 + 5) = 21 words, so the next one starts at 42.
        r.offset = static_cast<std::uint32_t>(words.size() * 2);
        records.push_back(r);
        AppendRows(art, words);
    }
    return SpriteSetFiles{DscFile(static_cast<std::uint16_t>(frames.size())), BnkFile(records),
                          GfxFile(words)};
}

bool WriteSpriteSet(const std::filesystem::path& dir, const std::string& name,
                    const std::vector<SpriteArt>& frames, bool asGf2) {
    const SpriteSetFiles files = BuildSpriteSet(frames);
    bool ok = Save(dir / (name + ".dsc"), files.dsc);
    // Calling Save before testing ok means the remaining files are still written after one fails.
    ok = Save(dir / (name + ".bnk"), files.bnk) && ok;
    return Save(dir / (name + (asGf2 ? ".gf2" : ".gfx")), files.gfx) && ok;
}

}  // namespace mkdata
