// A made-up font for the text tests: glyph g a solid block of its own colour (0x1000 + g), so
// a surface read back tells which glyph went where; glyph 0 is a transparent blank.
#pragma once

#include <vector>

#include "SpriteFixture.h"
#include "ui/GlyphMap.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"

namespace fixture {

inline u16 GlyphColour(u32 glyph) { return static_cast<u16>(0x1000 + glyph); }

struct GlyphSpec {
    u16 width = 0;
    u16 height = 0;
    u16 hotY = 0;
};

class TestFont {
public:
    // `glyphs[g]` for g = 0.. as given; the font has exactly that many frames.
    explicit TestFont(const std::vector<GlyphSpec>& glyphs) {
        std::vector<u16> words;
        bank.frames.reset(new SpriteFrame[glyphs.size()]);
        bank.frameCount = static_cast<u16>(glyphs.size());
        for (size_t g = 0; g < glyphs.size(); ++g) {
            const GlyphSpec& s = glyphs[g];
            bank.frames[g] =
                Frame(s.width, s.height, static_cast<u32>(words.size() * 2), 2, 0, s.hotY);
            for (u16 row = 0; row < s.height; ++row) {
                words.push_back(g == 0 ? s.width : 0);
                words.push_back(g == 0 ? 0 : s.width);
                for (u16 x = 0; g != 0 && x < s.width; ++x)
                    words.push_back(GlyphColour(static_cast<u32>(g)));
            }
        }
        SetImage(image, words);
        bank.image = &image;
        bank.loaded = 1;
    }

    // Every glyph `width` wide and `height` high on one baseline, `count` of them; the blank
    // `blankWidth` wide.
    static std::vector<GlyphSpec> Uniform(u32 count, u16 width, u16 blankWidth, u16 height = 8) {
        std::vector<GlyphSpec> specs(count, GlyphSpec{width, height, height});
        specs[0].width = blankWidth;
        return specs;
    }

    SpriteImage image;
    SpriteBank bank;
};

}  // namespace fixture
