/*
 * Turns text into pixels through FreeType. Drawing and measuring both look up a font file first,
 * then open their own library and face and close them before returning, so no font state survives
 * between calls. Both add up glyph advances in 1/64 pixel, without kerning, and cut to whole
 * pixels only when a position or width is needed.
 */
#include "Label.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace mkdata {

const char* DejaVuPath(bool bold) {
    static const char* const kRegular[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                           "/usr/share/fonts/TTF/DejaVuSans.ttf"};
    static const char* const kBold[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"};
    // The first path that opens wins. A missing bold file does not fall back to the regular one.
    for (const char* path : bold ? kBold : kRegular)
        if (std::FILE* f = std::fopen(path, "rb")) {
            std::fclose(f);
            return path;
        }
    return nullptr;
}

bool DrawLabel(Picture& picture, int x, int baseline, int pixelSize, const std::string& text,
               Rgb colour, bool centred, bool bold) {
    const char* path = DejaVuPath(bold);
    if (!path) {
        std::fprintf(stderr, "mkdata: no DejaVu font; labels left out\n");
        return false;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) return false;
    FT_Face face = nullptr;
    // The size is set only once the face has opened; a failure of either skips measuring and
    // drawing but still reaches the clean-up.
    bool ok = FT_New_Face(library, path, 0, &face) == 0 &&
              FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0;
    if (ok && centred) {
        long advance = 0;
        for (unsigned char c : text)
            if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) advance += face->glyph->advance.x;
        // Half the whole-pixel width: an advance of 6464 is 101 pixels, so x moves left by 50.
        x -= static_cast<int>(advance >> 6) / 2;
    }
    // The pen keeps its fraction of a pixel, so rounding does not build up along the text.
    long pen = static_cast<long>(x) << 6;
    for (size_t i = 0; ok && i < text.size(); ++i) {
        if (FT_Load_Char(face, static_cast<unsigned char>(text[i]), FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot g = face->glyph;
        const int left = static_cast<int>(pen >> 6) + g->bitmap_left;
        // bitmap_top counts upwards from the baseline while picture rows count downwards, hence
        // the subtraction.
        const int top = baseline - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
                if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
                const int a = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
                Rgb& d = picture.At(px, py);
                // The glyph's grey value weighs the two colours: 100 under 200 at a = 128 gives
                // 38300 / 255 = 150.
                auto blend = [a](int under, int over) {
                    return static_cast<std::uint8_t>((under * (255 - a) + over * a) / 255);
                };
                d = Rgb{blend(d.r, colour.r), blend(d.g, colour.g), blend(d.b, colour.b)};
            }
        }
        pen += g->advance.x;
    }
    // The face goes first, since closing the library would destroy it too.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

int LabelWidth(int pixelSize, const std::string& text, bool bold) {
    const char* path = DejaVuPath(bold);
    if (!path) return 0;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) return 0;
    FT_Face face = nullptr;
    long advance = 0;
    if (FT_New_Face(library, path, 0, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0)
        for (unsigned char c : text)
            if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) advance += face->glyph->advance.x;
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return static_cast<int>(advance >> 6);
}

}  // namespace mkdata
