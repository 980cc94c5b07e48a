// The thirty title banks in "Fontes": bitmap fonts rasterised from DejaVu Sans, one frame per
// glyph of the game's glyph map (printable ASCII, then the accented letters of Windows-1252).
// Every frame is the font's full line high with its hot spot on the baseline (hot y = ascent,
// hot x = 0), so glyphs share a baseline and advance by their width.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>
#include <vector>

#include "Generator.h"
#include "Label.h"
#include "SpriteFormats.h"
#include "ui/GlyphMap.h"

namespace {

using mkdata::ArtColour;
using mkdata::Rgb;
using mkdata::SpriteArt;

struct FontStyle {
    const char* name;
    int pixelSize;
    bool bold;
    Rgb colour;
    bool shadow;  // a dark copy one pixel down and right, for lettering over pictures
};

// By title-bank index: what each screen shows in it (values, captions, titles, menus).
constexpr FontStyle kFonts[] = {
    {"DefaultFont", 12, false, {230, 230, 230}, false},
    {"T_Menu00", 20, true, {200, 210, 230}, true},
    {"T_Menu01", 20, true, {255, 210, 80}, true},
    {"T_Mark00", 12, false, {220, 220, 220}, false},
    {"T_Mark01", 12, true, {255, 200, 80}, false},
    {"T_pda00", 11, true, {120, 230, 120}, false},
    {"T_pda10", 11, false, {230, 130, 110}, false},
    {"T_pda20", 9, false, {240, 240, 240}, false},
    {"T_Info00", 13, true, {240, 220, 150}, false},
    {"T_BBQ00", 12, false, {235, 235, 235}, false},
    {"T_BBQ01", 14, true, {255, 230, 160}, false},
    {"T_FD00", 12, false, {200, 220, 255}, false},
    {"T_FD01", 12, true, {255, 255, 255}, false},
    {"T_Mess01", 11, true, {255, 255, 255}, false},
    {"T_Mess02", 11, false, {170, 180, 200}, false},
    {"T_pcl00", 11, false, {220, 220, 220}, false},
    {"T_WR00", 12, false, {210, 230, 255}, false},
    {"T_WR01", 12, true, {255, 220, 120}, false},
    {"T_RI00", 11, false, {230, 230, 230}, false},
    {"T_RI01", 11, true, {120, 200, 255}, false},
    {"T_FINA00", 12, true, {230, 230, 230}, false},
    {"T_FINA01", 9, false, {200, 200, 200}, false},
    {"T_FINA02", 11, false, {255, 220, 120}, false},
    {"T_FINA03", 9, false, {140, 220, 140}, false},
    {"T_PDA_D1", 12, false, {235, 235, 235}, false},
    {"T_PDA_D2", 12, false, {150, 190, 240}, false},
    {"T_PDA_T", 16, true, {255, 220, 140}, true},
    {"T_Bar", 7, true, {255, 255, 255}, false},
    {"T_Menu02", 14, true, {200, 210, 230}, true},
    {"T_Menu03", 14, true, {255, 210, 80}, true},
};
static_assert(sizeof kFonts / sizeof kFonts[0] == 30);

// The character each glyph shows: the code that maps to it first (ASCII for glyphs 0 to 90),
// or 0 for the glyphs no character of Windows-1252 names.
std::vector<int> GlyphCharacters() {
    std::vector<int> chars(kFontGlyphCount, 0);
    for (int c = 255; c >= 32; --c) {
        const u8 g = GlyphOf(static_cast<u8>(c));
        if (g != 0 || c == 32) chars[g] = c;
    }
    for (int g = 0; g <= 90; ++g) chars[g] = g + 32;
    // 0x80..0x9F are not Latin-1; the one of them with a glyph of its own names no character.
    for (int& c : chars)
        if (c >= 0x80 && c < 0xA0) c = 0;
    return chars;
}

class FontRenderer {
public:
    explicit FontRenderer(const FontStyle& style) : style_(style) {
        const char* path = mkdata::DejaVuPath(style.bold);
        ok_ = path && FT_Init_FreeType(&library_) == 0 &&
              FT_New_Face(library_, path, 0, &face_) == 0 &&
              FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(style.pixelSize)) == 0;
        if (!ok_) return;
        ascent_ = static_cast<int>((face_->size->metrics.ascender + 63) >> 6);
        descent_ = static_cast<int>((-face_->size->metrics.descender + 63) >> 6);
        space_ = Advance(' ');
    }
    ~FontRenderer() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    bool Ok() const { return ok_; }

    SpriteArt Glyph(int code) const {
        const int extra = style_.shadow ? 1 : 0;
        const int height = ascent_ + descent_ + extra;
        if (code <= 32 || FT_Load_Char(face_, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0)
            return Blank(space_ + extra, height);
        const FT_GlyphSlot g = face_->glyph;
        const int advance = static_cast<int>((g->advance.x + 32) >> 6);
        const int offset = g->bitmap_left > 0 ? g->bitmap_left : 0;
        const int inked = offset + static_cast<int>(g->bitmap.width);
        SpriteArt art = Blank((advance > inked ? advance : inked) + extra, height);
        const std::uint16_t colour = ArtColour(style_.colour);
        const std::uint16_t edge =
            ArtColour(Rgb{static_cast<std::uint8_t>(style_.colour.r * 55 / 100),
                          static_cast<std::uint8_t>(style_.colour.g * 55 / 100),
                          static_cast<std::uint8_t>(style_.colour.b * 55 / 100)});
        const std::uint16_t dark = ArtColour(Rgb{12, 12, 20});
        const int top = ascent_ - g->bitmap_top;
        const auto coverage = [&](unsigned row, unsigned col) {
            return static_cast<int>(
                g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col]);
        };
        if (style_.shadow) {
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col)
                    if (coverage(row, col) >= 96)
                        art.Put(offset + static_cast<int>(col) + 1, top + static_cast<int>(row) + 1,
                                dark);
        }
        // Keyed frames cannot blend: solid pixels in the colour, the soft rim darker.
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const int a = coverage(row, col);
                if (a < 64) continue;
                art.Put(offset + static_cast<int>(col), top + static_cast<int>(row),
                        a >= 128 ? colour : edge);
            }
        }
        return art;
    }

private:
    SpriteArt Blank(int width, int height) const {
        SpriteArt art(width > 0 ? width : 1, height);
        art.hotX = 0;
        art.hotY = ascent_;
        art.mode = 2;
        return art;
    }

    int Advance(int code) const {
        if (FT_Load_Char(face_, static_cast<FT_ULong>(code), FT_LOAD_DEFAULT) != 0)
            return style_.pixelSize / 3;
        return static_cast<int>((face_->glyph->advance.x + 32) >> 6);
    }

    FontStyle style_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
    int ascent_ = 0, descent_ = 0, space_ = 0;
};

}  // namespace

MKDATA_GENERATOR(title_banks) {
    const std::vector<int> chars = GlyphCharacters();
    bool ok = true;
    for (const FontStyle& style : kFonts) {
        FontRenderer renderer(style);
        if (!renderer.Ok()) {
            std::fprintf(stderr, "mkdata: no DejaVu font for %s\n", style.name);
            return false;
        }
        std::vector<SpriteArt> frames;
        frames.reserve(kFontGlyphCount);
        for (u32 g = 0; g < kFontGlyphCount; ++g)
            frames.push_back(renderer.Glyph(g == 0 ? 32 : chars[g]));
        ok = mkdata::WriteSpriteSet(paths.data / "Fontes", style.name, frames) && ok;
    }
    return ok;
}
