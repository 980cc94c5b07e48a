// The pictures and the sound the books' news mails name by their sender field (NewsSenders.h):
// each picture in the News folder, sized for the place its page gives it, a small scene of what
// the news is about with its caption; the radio report's wave file in the video directory.
#include <cmath>
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"
#include "Label.h"
#include "NewsSenders.h"
#include "ReaderArtKit.h"
#include "SpriteFormats.h"

namespace {

using mkdata::NewsLayout;
using mkdata::NewsScene;
using mkdata::Point;
using mkdata::Rgb;
using mkdata::SpriteArt;
using readerart::C;
using readerart::Text;

// Has no default case, so w and h keep the caller's values for a layout not listed here;
// NewsPicture starts them at 0. The numbers repeat the sizes noted beside NewsLayout, so change
// both together.
void Size(NewsLayout layout, int& w, int& h) {
    switch (layout) {
    case NewsLayout::Digest: w = 440, h = 160; break;
    case NewsLayout::Chronicle: w = 160, h = 180; break;
    case NewsLayout::Tribune: w = 215, h = 225; break;
    case NewsLayout::Wire: w = 462, h = 175; break;
    }
}

// The scene fills the box (x, y, w, h) above the caption.
void Scene(SpriteArt& a, NewsScene scene, int x, int y, int w, int h) {
    // `base` is the ground line, 4 pixels above the bottom of the box. `s` is the size the
    // buildings scale by, capped at one and a half times the height so that a wide page does not
    // stretch them: the Digest box of 432 x 128 gives s = 192, the Chronicle box of 152 x 148
    // gives 152.
    const int cx = x + w / 2, base = y + h - 4, s = std::min(w, h * 3 / 2);
    const std::uint16_t light = C(Rgb{230, 225, 210}), dark = C(Rgb{40, 40, 50});
    switch (scene) {
    case NewsScene::Bank: {
        const int bw = s * 2 / 3, top = base - h * 3 / 4;
        a.Shape({Point{cx - bw / 2 - 6, top + 14}, Point{cx, top},
                 Point{cx + bw / 2 + 6, top + 14}},
                light, dark);
        // The columns start 18 below the gable's peak and end at base - 8, on the step drawn next.
        // With bw = 128 they stand 29 pixels apart.
        for (int i = 0; i < 5; ++i)
            a.FillRect(cx - bw / 2 + 4 + i * (bw - 12) / 4, top + 18, 6, base - top - 26, light);
        a.FillRect(cx - bw / 2 - 4, base - 8, bw + 8, 8, light);
        break;
    }
    case NewsScene::Chart:
        for (int i = 0; i < 6; ++i) {
            // The bars rise from 2/8 to 7/8 of h - 20, so even the tallest stays below the top of
            // the box.
            const int bh = (h - 20) * (i + 2) / 8;
            a.FillRect(x + 14 + i * (w - 28) / 6, base - bh, (w - 28) / 6 - 6, bh,
                       C(Rgb{90, static_cast<std::uint8_t>(170 + i * 12), 110}));
        }
        a.FillRect(x + 8, base, w - 16, 2, light);
        break;
    case NewsScene::Factory:
        a.FillRect(cx - s / 3, base - h / 3, s * 2 / 3, h / 3, C(Rgb{150, 110, 80}));
        // Saw-tooth roof: each tooth is 2/9 of s wide, so three span the 2/3 of the wall below.
        // Multiplying before dividing makes neighbouring teeth share the same corner despite the
        // rounding.
        for (int i = 0; i < 3; ++i)
            a.Shape({Point{cx - s / 3 + i * s * 2 / 9, base - h / 3},
                     Point{cx - s / 3 + (i + 1) * s * 2 / 9, base - h / 3},
                     Point{cx - s / 3 + (i + 1) * s * 2 / 9, base - h / 2}},
                    C(Rgb{170, 130, 90}), dark);
        // The chimney's height stops it at the wall's top, base - h / 3. It comes after the teeth
        // and so covers part of the last one.
        a.FillRect(cx + s / 4, base - h * 3 / 4, 12, h * 3 / 4 - h / 3, C(Rgb{120, 90, 70}));
        a.FillEllipse(cx + s / 4 + 14, base - h * 3 / 4 - 8, 12, 7, C(Rgb{170, 170, 180}));
        break;
    case NewsScene::Stage:
        a.FillRect(x + 10, base - 14, w - 20, 14, C(Rgb{120, 60, 40}));
        a.FillEllipse(cx, base - 40, 10, 10, light);
        a.FillRect(cx - 9, base - 30, 18, 16, light);
        // Five beams, 30 pixels apart at the top, close to 8 apart at base - 50, just where the
        // figure's head begins.
        for (int i = -2; i <= 2; ++i)
            a.Line(cx + i * 30, y + 6, cx + i * 8, base - 50, C(Rgb{255, 240, 150}));
        break;
    case NewsScene::Review:
        for (int i = 0; i < 5; ++i) {
            const int sx = cx - 2 * 36 + i * 36, sy = y + h / 2 - 6;
            std::vector<Point> star;
            // Ten corners, 36 degrees apart, alternate between the outer radius 16 and the inner
            // 7. The start at minus a quarter turn points up because y grows downward; k = 1 then
            // lands at (sx + 4, sy - 5).
            for (int k = 0; k < 10; ++k) {
                const double ang = -3.14159 / 2 + k * 3.14159 / 5;
                const int r = k % 2 ? 7 : 16;
                star.push_back(Point{sx + static_cast<int>(r * std::cos(ang)),
                                     sy + static_cast<int>(r * std::sin(ang))});
            }
            // Four gold stars and a grey one make a score of four out of five.
            a.Shape(star, i < 4 ? C(Rgb{250, 210, 60}) : C(Rgb{90, 90, 90}), dark);
        }
        break;
    case NewsScene::Crowd:
        for (int i = 0; i < 5; ++i) {
            // Every second person stands 8 pixels higher, which reads as a back row. The five
            // centres run from 18 pixels inside the left edge to 18 inside the right.
            const int px = x + 18 + i * (w - 36) / 4, py = base - 10 - (i % 2) * 8;
            a.FillEllipse(px, py - 34, 9, 9, C(Rgb{220, 180, 150}));
            a.FillRect(px - 10, py - 24, 20, 24,
                       C(Rgb{static_cast<std::uint8_t>(70 + i * 30), 90,
                             static_cast<std::uint8_t>(160 - i * 20)}));
        }
        break;
    case NewsScene::Gifts:
        for (int i = 0; i < 3; ++i) {
            // The boxes are 30, 38 and 46 wide and start at cx - 60, cx - 18 and cx + 24, so they
            // never overlap; a faster growth in size needs a wider step. Subtracting bw from base
            // stands them all on the ground line.
            const int bw = 30 + 8 * i, bx = cx - 60 + i * 42, by = base - bw;
            a.FillRect(bx, by, bw, bw,
                       C(Rgb{static_cast<std::uint8_t>(200 - i * 50), 60,
                             static_cast<std::uint8_t>(80 + i * 60)}));
            a.FillRect(bx + bw / 2 - 2, by, 4, bw, C(Rgb{250, 220, 90}));
            a.FillRect(bx, by + bw / 2 - 2, bw, 4, C(Rgb{250, 220, 90}));
        }
        break;
    case NewsScene::Shop:
        a.FillRect(cx - s / 3, base - h * 2 / 3, s * 2 / 3, h * 2 / 3, C(Rgb{200, 190, 170}));
        for (int i = 0; i < 6; ++i)
            a.FillRect(cx - s / 3 + i * s / 9, base - h * 2 / 3 - 12, s / 9, 12,
                       i % 2 ? C(Rgb{200, 40, 40}) : light);
        a.FillRect(cx - 12, base - 40, 24, 40, dark);
        a.FillRect(cx - s / 3 + 10, base - h / 2, 40, 30, C(Rgb{130, 180, 220}));
        // The 50 is the window's width of 40 plus the 10 pixel margin the left window has, which
        // keeps the front symmetrical.
        a.FillRect(cx + s / 3 - 50, base - h / 2, 40, 30, C(Rgb{130, 180, 220}));
        break;
    case NewsScene::Calendar:
        a.FillRect(cx - 50, y + 8, 100, h - 16, light);
        a.FillRect(cx - 50, y + 8, 100, 24, C(Rgb{190, 40, 40}));
        Text(a, cx, y + 26, 14, "JANUARY", Rgb{255, 255, 255}, true, true);
        Text(a, cx, base - 16, 40, "1", Rgb{40, 40, 50}, true, true);
        break;
    case NewsScene::Handshake:
        a.FillRect(cx - 80, y + h / 2 - 8, 70, 16, C(Rgb{70, 80, 120}));
        a.FillRect(cx + 10, y + h / 2 - 8, 70, 16, C(Rgb{120, 70, 60}));
        // Drawn after the sleeves to cover their inner ends: they stop 10 pixels either side of
        // cx, and this reaches 16.
        a.FillEllipse(cx, y + h / 2, 16, 12, C(Rgb{220, 180, 150}));
        break;
    }
}

// Draws from back to front: gradient, frame, scene, caption band, caption. The band is painted
// over whatever a scene might draw below its box.
SpriteArt NewsPicture(const mkdata::NewsPicture& p) {
    int w = 0, h = 0;
    Size(p.layout, w, h);
    SpriteArt a = readerart::Gradient(w, h, Rgb{60, 80, 110}, Rgb{30, 40, 60});
    a.FrameRect(0, 0, w, h, 2, C(Rgb{220, 220, 230}));
    const int band = 24;
    // The box keeps 4 pixels from the left, top and right, and ends 2 above the band: in a Digest
    // picture 160 high it stops at 132 and the band starts at 134.
    Scene(a, p.scene, 4, 4, w - 8, h - band - 8);
    a.FillRect(2, h - band - 2, w - 4, band, C(Rgb{16, 18, 26}));
    Text(a, w / 2, h - 9, readerart::FitSize(p.caption, w - 12, 14, true), p.caption,
         Rgb{240, 235, 220}, true, true);
    return a;
}

}  // namespace

// Each picture becomes a one-frame sprite set named by its sender number, so a new row in
// kNewsPictures needs no change here. The write stands before `&& ok` so that one failure does not
// skip the files after it, yet still makes the result false.
MKDATA_GENERATOR(news_pictures) {
    bool ok = true;
    for (const mkdata::NewsPicture& p : mkdata::kNewsPictures)
        ok = mkdata::WriteSpriteSet(paths.data / "News", std::to_string(p.sender),
                                    {NewsPicture(p)}) &&
             ok;
    // The radio report: a short jingle of two notes.
    std::vector<std::int16_t> sound = mkdata::Tone(22050, 0.4, 523.3, 523.3);
    const std::vector<std::int16_t> second = mkdata::Tone(22050, 0.6, 659.3, 587.3);
    // Appending plays the second note after the first. Both tones and the wave header must use the
    // same 22050 rate, or the pitch and the length would change.
    sound.insert(sound.end(), second.begin(), second.end());
    ok = mkdata::WriteFile(paths.video / std::to_string(mkdata::kNewsSoundSender),
                           mkdata::WaveFile(22050, 1, 16, mkdata::PcmBytes(sound))) &&
         ok;
    return ok;
}
