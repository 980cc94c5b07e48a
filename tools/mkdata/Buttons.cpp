// The button bank "buttn" at the data directory's root: every button as four keyed frames (a
// grey disabled look, its normal colour, lighter when highlighted, darker and pushed in when
// down), each with the word or the mark of its face (ButtonFaces.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ButtonFaces.h"
#include "Generator.h"
#include "OfficeArtKit.h"
#include "SpriteFormats.h"
#include "SpriteLabel.h"

namespace {

// First frames 0, 4, ..., 508.
constexpr int kButtonFrames = 512;

using mkdata::ArtColour;
using mkdata::Rgb;
using mkdata::SpriteArt;

struct SizeRange {
    int first, last;  // first frames, both included
    int width, height;
};

// The round button beside a caption: a choice of a pair, or a small command.
constexpr int kChoiceFace = 92;

// Sizes by the places the screens give their buttons; the side panel's all share frame 0's.
constexpr SizeRange kSizes[] = {
    {0, 64, 40, 38},
    {68, 72, 20, 20},
    {76, 80, 24, 24},
    {84, 88, 22, 22},
    {92, 92, 16, 18},
    {96, 100, 20, 20},
    {104, 104, 14, 22},
    {108, 120, 40, 38},
    {124, 128, 50, 26},
    {132, 140, 26, 22},
    {144, 180, 26, 20},
    {184, 204, 46, 24},
    {208, 236, 50, 34},
    {240, 244, 22, 22},
    {248, 256, 28, 24},
    {260, 268, 24, 20},
    {304, 304, 16, 16},
    {308, 312, 36, 36},
    {316, 320, 30, 30},
    {324, 332, 40, 38},
    {372, 372, 48, 40},
    {380, 380, 48, 40},
    {424, 436, 55, 30},
    {500, 504, 22, 22},
    {272, 300, 18, 18},
    {440, 496, 18, 18},
    {336, 336, 40, 38},
    // Wider than the ranges above: the marketing screen's regions and the forms' cancel.
    {20, 36, 44, 38},
    {312, 312, 44, 36},
};

Rgb Hue(int button) {
    static const Rgb kHues[] = {{70, 110, 190}, {60, 150, 90},  {180, 120, 50},
                                {150, 70, 150}, {60, 140, 160}, {170, 70, 70}};
    return kHues[button % 6];
}

using mkdata::FaceMark;

constexpr int kSmallestWords = 7;

// The largest size, up to 12, at which the words of a face fit it; 0 when none does.
int WordsSize(const mkdata::ButtonFace& face, int width, int height) {
    const int room = width - 6;
    for (int size = 12; size >= kSmallestWords; --size) {
        const bool two = face.line2 != nullptr;
        int wide = mkdata::office::TextWidth(size, face.line1);
        if (two) wide = std::max(wide, mkdata::office::TextWidth(size, face.line2));
        const int tall = two ? 2 * size + 1 : size;
        if (wide <= room && tall <= height - 4) return size;
    }
    return 0;
}

// The words of a face at the largest size that fits it.
void DrawWords(SpriteArt& a, const mkdata::ButtonFace& face, int shift) {
    const int size = WordsSize(face, a.width, a.height);
    if (!size) return;
    const std::uint16_t white = ArtColour(Rgb{255, 255, 255});
    const int cx = a.width / 2 + shift;
    if (!face.line2) {
        mkdata::DrawArtLabel(a, cx, a.height / 2 + size * 7 / 20 + shift, size, face.line1, white,
                             true, true);
        return;
    }
    const int top = (a.height - (2 * size + 1)) / 2 + shift;
    mkdata::DrawArtLabel(a, cx, top + size * 8 / 10, size, face.line1, white, true, true);
    mkdata::DrawArtLabel(a, cx, top + size + 1 + size * 8 / 10, size, face.line2, white, true,
                         true);
}

// The marks of the faces that show what they do: arrows, the scroll bar's grip, the choice
// dot, the video buttons, the web sites' page tabs (a parcel, a bar chart, an envelope), a plus
// (open a region), a cross (remove, or leave a mode) and a list (open a list or a form).
// clang-format off
void DrawMark(SpriteArt& a, FaceMark mark, int shift) {
    const std::uint16_t white = ArtColour(Rgb{255, 255, 255});
    const int cx = a.width / 2 + shift, cy = a.height / 2 + shift, r = (a.width < a.height ? a.width : a.height) / 4;
    using P = mkdata::Point;
    switch (mark) {
    case FaceMark::Choice: a.FillEllipse(cx, cy, r + 1, r + 1, white); break;
    case FaceMark::ArrowRight: a.FillPolygon({P{cx - r, cy - r - 1}, P{cx + r, cy}, P{cx - r, cy + r + 1}}, white); break;
    case FaceMark::ArrowLeft: a.FillPolygon({P{cx + r, cy - r - 1}, P{cx - r, cy}, P{cx + r, cy + r + 1}}, white); break;
    case FaceMark::ArrowUp: a.FillPolygon({P{cx - r - 1, cy + r}, P{cx, cy - r}, P{cx + r + 1, cy + r}}, white); break;
    case FaceMark::ArrowDown: a.FillPolygon({P{cx - r - 1, cy - r}, P{cx, cy + r}, P{cx + r + 1, cy - r}}, white); break;
    case FaceMark::Thumb:
        for (int k = -1; k <= 1; ++k) a.FillRect(3 + shift, cy + 3 * k, a.width - 6, 1, white);
        break;
    case FaceMark::Stop: a.FillRect(cx - 5, cy - 5, 10, 10, white); break;
    case FaceMark::Restart:
        a.FillRect(cx - 7, cy - 6, 2, 13, white);
        a.FillPolygon({P{cx + 6, cy - 6}, P{cx - 4, cy}, P{cx + 6, cy + 6}}, white);
        break;
    case FaceMark::FullScreen:
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                const int x = cx + sx * 8, y = cy + sy * 6;
                a.FillRect(sx < 0 ? x : x - 4, y, 5, 1, white);
                a.FillRect(x, sy < 0 ? y : y - 4, 1, 5, white);
            }
        break;
    case FaceMark::Parcel: {
        // Its box and the band round it, in the face's colour.
        const std::uint16_t fill = a.At(2, 2);
        a.FillRect(cx - 7, cy - 5, 14, 11, white);
        a.FillRect(cx - 7, cy - 1, 14, 2, fill);
        a.FillRect(cx - 1, cy - 5, 2, 11, fill);
        break;
    }
    case FaceMark::Chart:
        for (int k = 0; k < 3; ++k) a.FillRect(cx - 7 + 5 * k, cy + 5 - (3 + 3 * k), 4, 3 + 3 * k, white);
        a.FillRect(cx - 8, cy + 5, 16, 1, white);
        break;
    case FaceMark::Envelope:
        a.FrameRect(cx - 7, cy - 5, 15, 11, 1, white);
        a.Line(cx - 7, cy - 5, cx, cy + 1, white);
        a.Line(cx + 7, cy - 5, cx, cy + 1, white);
        break;
    case FaceMark::Plus:
        a.FillRect(cx - 8, cy - 2, 17, 5, white);
        a.FillRect(cx - 2, cy - 8, 5, 17, white);
        break;
    case FaceMark::Cross:
        for (int w = -2; w <= 2; ++w) {
            a.Line(cx - 7 + w, cy - 7, cx + 7 + w, cy + 7, white);
            a.Line(cx + 7 + w, cy - 7, cx - 7 + w, cy + 7, white);
        }
        break;
    case FaceMark::List:
        // Three rows, each a bullet and its line.
        for (int k = -1; k <= 1; ++k) {
            a.FillRect(cx - 10, cy - 2 + 6 * k, 4, 4, white);
            a.FillRect(cx - 4, cy - 1 + 6 * k, 14, 2, white);
        }
        break;
    default: break;
    }
}
// clang-format on

SpriteArt Face(int w, int h, std::uint16_t fill, std::uint16_t light, std::uint16_t dark,
               bool pushed, int first) {
    SpriteArt a(w, h);
    a.FillRect(0, 0, w, h, fill);
    // A bevel: lit top-left and shaded bottom-right, swapped when pushed in.
    a.FillRect(0, 0, w, 1, pushed ? dark : light);
    a.FillRect(0, 0, 1, h, pushed ? dark : light);
    a.FillRect(0, h - 1, w, 1, pushed ? light : dark);
    a.FillRect(w - 1, 0, 1, h, pushed ? light : dark);
    const int shift = pushed ? 1 : 0;
    // A face no screen shows stays plain.
    if (const mkdata::ButtonFace* face = mkdata::FindButtonFace(first)) {
        if (face->mark == FaceMark::Words) DrawWords(a, *face, shift);
        else DrawMark(a, face->mark, shift);
    }
    return a;
}

void ButtonSize(int first, int& width, int& height) {
    width = 40, height = 30;
    for (const SizeRange& r : kSizes)
        if (first >= r.first && first <= r.last) width = r.width, height = r.height;
}

// The buttons drawn as what they are rather than as numbered plates, in their four looks
// (0 disabled, 1 normal, 2 highlighted, 3 down): the mail envelopes of the inbox rows (144 to
// 160 unread and filled, 164 to 180 read and outlined, a colour per category), the spots on the
// research pictures (272 to 300, 440 to 496: the product's gold, the rivals' cyan, numbered),
// the research tabs' bullet (304), the round choice (92) and the competitor network's company
// pictures (208 to 236, by the company's look: a badge in its colour with its number).
bool IsShaped(int first) {
    return (first >= 144 && first <= 180) || (first >= 208 && first <= 236) ||
           (first >= 272 && first <= 300) || (first >= 440 && first <= 496) || first == 304 ||
           first == kChoiceFace;
}

std::uint16_t Look(Rgb colour, int look) {
    const std::uint16_t c = ArtColour(colour);
    switch (look) {
    case 0: return ArtColour(Rgb{120, 120, 120});
    case 2: return mkdata::Shade(c, 135);
    case 3: return mkdata::Shade(c, 70);
    default: return c;
    }
}

void Envelope(SpriteArt& a, int first, int look) {
    static const Rgb kCategories[] = {
        {225, 180, 60}, {80, 140, 230}, {170, 90, 210}, {235, 130, 50}, {70, 180, 90}};
    const bool read = first >= 164;
    const std::uint16_t c = Look(kCategories[((first - 144) / 4) % 5], look);
    const std::uint16_t edge = look == 2 ? ArtColour(Rgb{255, 255, 255}) : mkdata::Shade(c, 55);
    const int shift = look == 3 ? 1 : 0;
    const int x = 1 + shift, y = 2 + shift, w = 23, h = 15;
    if (read) {
        a.FrameRect(x, y, w, h, 2, c);
    } else {
        a.FillRect(x, y, w, h, c);
        a.FrameRect(x, y, w, h, 1, edge);
    }
    const std::uint16_t flap = read ? c : ArtColour(Rgb{250, 250, 245});
    a.Line(x, y, x + w / 2, y + h / 2 + 1, flap);
    a.Line(x + w - 1, y, x + w / 2, y + h / 2 + 1, flap);
}

// The looks' colours, as the company emblems have them.
constexpr Rgb kCompanyColours[8] = {
    {210, 60, 60},  {60, 110, 210}, {60, 170, 90},  {230, 170, 40},
    {150, 80, 190}, {40, 170, 180}, {230, 120, 50}, {200, 200, 210},
};

void CompanyPicture(SpriteArt& a, int first, int look) {
    const int company = (first - 208) / 4;
    const std::uint16_t c = Look(kCompanyColours[company], look);
    const std::uint16_t ink = ArtColour(Rgb{20, 20, 28});
    const int shift = look == 3 ? 1 : 0;
    const int cx = a.width / 2 + shift, cy = a.height / 2 + shift;
    a.FillEllipse(cx, cy, a.width / 2 - 2, a.height / 2 - 1,
                  look == 2 ? ArtColour(Rgb{255, 255, 255}) : ink);
    a.FillEllipse(cx, cy, a.width / 2 - 4, a.height / 2 - 3, c);
    // A light look (or a highlighted one) takes a dark number.
    const Rgb base = kCompanyColours[company];
    const bool light = look == 2 || base.r + base.g + base.b > 560;
    mkdata::DrawArtLabel(a, cx, cy + 8, 22, std::to_string(company + 1),
                         light ? ink : ArtColour(Rgb{255, 255, 255}), true, true);
}

void Spot(SpriteArt& a, int first, int look) {
    const bool rivals = (first >= 288 && first <= 300) || (first >= 456 && first <= 468) ||
                        first >= 488;
    const int base = first >= 488   ? 488
                     : first >= 472 ? 472
                     : first >= 456 ? 456
                     : first >= 440 ? 440
                     : first >= 288 ? 288
                                    : 272;
    const std::uint16_t c = Look(rivals ? Rgb{60, 200, 220} : Rgb{240, 190, 40}, look);
    a.FillEllipse(9, 9, 8, 8, ArtColour(Rgb{255, 255, 255}));
    a.FillEllipse(9, 9, 7, 7, c);
    if (look == 3) a.FillEllipse(9, 9, 4, 4, ArtColour(Rgb{255, 255, 255}));
    else mkdata::DrawArtLabel(a, 9, 13, 11, std::to_string((first - base) / 4 + 1), 0, true, true);
}

// The round button a caption stands beside: an empty ring, lit under the pointer; pressed, or
// chosen of a pair (drawn down and inert), its middle filled and a dot in it.
void ChoiceButton(SpriteArt& a, int look) {
    const std::uint16_t ring = look == 0   ? ArtColour(Rgb{120, 120, 120})
                               : look == 1 ? ArtColour(Rgb{240, 190, 60})
                                           : ArtColour(Rgb{255, 250, 230});
    const std::uint16_t dark = ArtColour(Rgb{10, 12, 20});
    const std::uint16_t middle = look == 3 ? ArtColour(Rgb{240, 190, 60})
                                           : ArtColour(Rgb{24, 28, 44});
    // The ring stands at the foot of its frame, level with the caption beside it.
    const double c = (a.width - 1) / 2.0, cy = a.height - 1 - c;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const double d = std::hypot(x - c, y - cy);
            if (d > c + 0.5) continue;
            std::uint16_t colour = dark;
            if (d <= c - 0.7) colour = ring;
            if (d <= c - 2.5) colour = middle;
            if (look == 3 && d <= 2.0) colour = ArtColour(Rgb{255, 255, 255});
            a.At(x, y) = colour;
        }
}

SpriteArt ShapedFrame(int first, int w, int h, int look) {
    SpriteArt a(w, h);
    if (first == kChoiceFace) {
        ChoiceButton(a, look);
    } else if (first == 304) {
        a.FillEllipse(8, 8, 6, 6, ArtColour(Rgb{20, 30, 50}));
        a.FillEllipse(8, 8, 5, 5, Look(Rgb{120, 200, 255}, look));
    } else if (first <= 180) {
        Envelope(a, first, look);
    } else if (first <= 236) {
        CompanyPicture(a, first, look);
    } else {
        Spot(a, first, look);
    }
    return a;
}

std::vector<SpriteArt> ButtonFrames() {
    std::vector<SpriteArt> frames;
    frames.reserve(kButtonFrames);
    for (int first = 0; first < kButtonFrames; first += 4) {
        int w = 0, h = 0;
        ButtonSize(first, w, h);
        if (IsShaped(first)) {
            for (int look = 0; look < 4; ++look) frames.push_back(ShapedFrame(first, w, h, look));
            continue;
        }
        const std::uint16_t base = ArtColour(Hue(first / 4));
        const std::uint16_t grey = ArtColour(Rgb{120, 120, 120});
        const std::uint16_t lit = mkdata::Shade(base, 135);
        const std::uint16_t down = mkdata::Shade(base, 70);
        frames.push_back(
            Face(w, h, grey, mkdata::Shade(grey, 130), mkdata::Shade(grey, 60), false, first));
        frames.push_back(
            Face(w, h, base, mkdata::Shade(base, 140), mkdata::Shade(base, 55), false, first));
        frames.push_back(
            Face(w, h, lit, mkdata::Shade(lit, 130), mkdata::Shade(lit, 55), false, first));
        frames.push_back(
            Face(w, h, down, mkdata::Shade(down, 140), mkdata::Shade(down, 50), true, first));
    }
    return frames;
}

// Whether every face's words stand whole on it: none fails to fit, none is split with a hyphen.
bool WordsFit() {
    bool fit = true;
    for (const mkdata::ButtonFace& face : mkdata::kButtonFaces) {
        if (face.mark != FaceMark::Words) continue;
        int w = 0, h = 0;
        ButtonSize(face.first, w, h);
        const std::string first = face.line1 ? face.line1 : "";
        if (!first.empty() && first.back() == '-') {
            std::fprintf(stderr, "mkdata: face %d splits the word \"%s\"\n", face.first,
                         face.line1);
            fit = false;
        }
        if (!WordsSize(face, w, h)) {
            std::fprintf(stderr, "mkdata: the words of face %d do not fit its %d x %d\n",
                         face.first, w, h);
            fit = false;
        }
    }
    return fit;
}

}  // namespace

MKDATA_GENERATOR(interface_buttons) {
    return WordsFit() && mkdata::WriteSpriteSet(paths.data, "buttn", ButtonFrames());
}
