/*
 * Renders the text as a coverage mask the size of the frame, then takes each mask pixel as the
 * opacity of the colour over the frame's own pixel.
 */
#include "SpriteLabel.h"

#include "Label.h"

namespace mkdata {

bool DrawArtLabel(SpriteArt& art, int x, int baseline, int pixelSize, const std::string& text,
                  std::uint16_t colour, bool centred, bool bold) {
    // The glyphs' coverage, rendered white on black.
    Picture mask(art.width, art.height);
    if (!DrawLabel(mask, x, baseline, pixelSize, text, Rgb{255, 255, 255}, centred, bold))
        return false;
    const Rgb over = FromArtColour(colour);
    for (int y = 0; y < art.height; ++y) {
        for (int px = 0; px < art.width; ++px) {
            const int a = mask.At(px, y).r;
            if (a == 0) continue;
            std::uint16_t& d = art.At(px, y);
            // These values are markers with no colour to mix with, so coverage 127 leaves them and
            // 128 sets the full colour.
            if (d == kKey || d == kShadowHalf || d == kShadowDark) {
                if (a >= 128) d = colour;
                continue;
            }
            const Rgb under = FromArtColour(d);
            // The weights add up to 255: 100 under 200 at coverage 128 gives 38300 / 255 = 150.
            auto blend = [a](int u, int o) {
                return static_cast<std::uint8_t>((u * (255 - a) + o * a) / 255);
            };
            d = ArtColour(
                Rgb{blend(under.r, over.r), blend(under.g, over.g), blend(under.b, over.b)});
        }
    }
    return true;
}

}  // namespace mkdata
