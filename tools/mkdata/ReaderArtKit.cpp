/*
 * Builds shaded backgrounds, labels and tiny digits out of single-row fills and pixel writes on a
 * SpriteArt, turning each Rgb into a sprite colour through C before it is drawn.
 */
#include "ReaderArtKit.h"

#include "Label.h"
#include "SpriteLabel.h"

namespace readerart {

namespace {
// Divides by n - 1 so that the last row lands exactly on b: from 22 to 12 over 140 rows, row 139
// gives 12. A single row divides by 1 and keeps a.
std::uint8_t Mix(int a, int b, int i, int n) {
    return static_cast<std::uint8_t>(a + (b - a) * i / (n > 1 ? n - 1 : 1));
}
}  // namespace

void GradientRect(SpriteArt& a, int x, int y, int w, int h, Rgb top, Rgb bottom) {
    for (int i = 0; i < h; ++i)
        a.FillRect(x, y + i, w, 1,
                   C(Rgb{Mix(top.r, bottom.r, i, h), Mix(top.g, bottom.g, i, h),
                         Mix(top.b, bottom.b, i, h)}));
}

SpriteArt Gradient(int w, int h, Rgb top, Rgb bottom) {
    SpriteArt a(w, h);
    GradientRect(a, 0, 0, w, h, top, bottom);
    a.mode = 2;
    return a;
}

void Text(SpriteArt& a, int x, int baseline, int size, const std::string& text, Rgb colour,
          bool centred, bool bold) {
    mkdata::DrawArtLabel(a, x, baseline, size, text, C(colour), centred, bold);
}

// Stops at 8 even if the text is still too wide, and returns a starting size below 8 unchanged.
int FitSize(const std::string& text, int width, int size, bool bold) {
    while (size > 8 && mkdata::LabelWidth(size, text, bold) > width) --size;
    return size;
}

void Bit(SpriteArt& a, int x, int y, bool one, std::uint16_t c) {
    if (one) {
        a.FillRect(x + 1, y, 1, 5, c);
        a.Put(x, y + 1, c);
    } else {
        a.FrameRect(x, y, 3, 5, 1, c);
    }
}

SpriteArt FromPicture(const mkdata::Picture& p) {
    SpriteArt a(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) a.At(x, y) = C(p.At(x, y));
    a.mode = 2;
    return a;
}

}  // namespace readerart
