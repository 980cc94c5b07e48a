// Writers of the sprite files (.dsc frame count, .bnk frame table, .gfx and .gf2 pixel runs)
// and the placeholder art they are made from: frames of 5-6-5 pixels drawn with flat-shaded,
// outlined shapes on the magenta key, with the two shadow colours for cast shadows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Formats.h"

namespace mkdata {

// The sprite files' own colours.
inline constexpr std::uint16_t kKey = 0xF81F;         // transparent
inline constexpr std::uint16_t kShadowHalf = 0x07E0;  // halves what lies below
inline constexpr std::uint16_t kShadowDark = 0xFFE0;  // darkens it to three quarters

// An RGB colour as 5-6-5; a colour that would land on the key or a shadow colour is moved one
// step of blue off it, so art never turns transparent by chance.
std::uint16_t ArtColour(Rgb c);
Rgb FromArtColour(std::uint16_t c);
// The colour lighter (percent > 100) or darker (percent < 100), for flat shading.
std::uint16_t Shade(std::uint16_t c, int percent);

struct Point {
    int x = 0, y = 0;
};

// One frame: width x height pixels, row 0 at the top, key colour where nothing is drawn.
struct SpriteArt {
    SpriteArt() = default;
    SpriteArt(int w, int h, std::uint16_t fill = kKey);

    std::uint16_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    std::uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    // Drawing, clipped to the frame.
    void Put(int x, int y, std::uint16_t c);
    void FillRect(int x, int y, int w, int h, std::uint16_t c);
    void FrameRect(int x, int y, int w, int h, int thickness, std::uint16_t c);
    void Line(int x0, int y0, int x1, int y1, std::uint16_t c);
    void FillEllipse(int cx, int cy, int rx, int ry, std::uint16_t c);
    void FillPolygon(const std::vector<Point>& points, std::uint16_t c);
    void OutlinePolygon(const std::vector<Point>& points, std::uint16_t c);
    // A filled polygon with a one-pixel outline.
    void Shape(const std::vector<Point>& points, std::uint16_t fill, std::uint16_t outline);
    // An isometric block standing on (cx, baseY): a top lit at 130 %, a left face in the colour
    // and a right face at 70 %, all outlined. halfWidth is half its width on screen.
    void IsoBlock(int cx, int baseY, int halfWidth, int height, std::uint16_t c,
                  std::uint16_t outline = 0);
    // A cast shadow on the ground: the dark colour inside, the half colour at its rim.
    void ShadowEllipse(int cx, int cy, int rx, int ry);

    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::uint8_t mode = 2;  // 0 opaque, 2 keyed, 3 shadowed
    bool evenRuns = false;  // floor tiles: every row's count is made even
    std::vector<std::uint16_t> pixels;
};

struct BnkRecord {
    std::uint16_t width = 0, height = 0, hotX = 0, hotY = 0;
    std::uint8_t mode = 0;
    std::uint32_t offset = 0;  // bytes into the pixel data
};

std::string DscFile(std::uint16_t frameCount);
std::string BnkFile(const std::vector<BnkRecord>& records);
// The u32 byte size, then the 16-bit words; a .gf2 has the same layout.
std::string GfxFile(const std::vector<std::uint16_t>& words);

// A frame's row records: leading key pixels become the skip, trailing ones are left off.
void AppendRows(const SpriteArt& art, std::vector<std::uint16_t>& words);

struct SpriteSetFiles {
    std::string dsc, bnk, gfx;
};
SpriteSetFiles BuildSpriteSet(const std::vector<SpriteArt>& frames);
// Writes name.dsc, name.bnk and name.gfx (name.gf2 with `asGf2`) into the folder.
bool WriteSpriteSet(const std::filesystem::path& dir, const std::string& name,
                    const std::vector<SpriteArt>& frames, bool asGf2 = false);

}  // namespace mkdata
