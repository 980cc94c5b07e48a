// The figures in characters/, keyed and without shadow colours, each look a person of its own
// (skin, hair and its cut, clothes): the office staff (man01 .. man15, six sets each) and the
// store walkers (man02, man07, man09 .. man13 and the guide man16). Feet stand on the hot spot;
// the seated frames hold the chair of Chaise1 at its own place, so the figure sits where the
// chair it replaces stood. The light comes from the left. No frame carries a word: the map draws
// half of them mirrored.
//
// Sets: _00 walking toward the viewer, down and left; _01 walking away, up and left (both
// mirrored for the other two directions); _02 seated, _03 at work (0 rest, 1..5 the work
// sequence), _04 and _05 standing. The walkers' _03 is an act pose; the guide's _04 turns.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Generator.h"
#include "OfficeShapes.h"

namespace {

using namespace mkdata::office;
using mkdata::ArtColour;
using mkdata::Rgb;
using mkdata::Shade;
using mkdata::SpriteArt;

constexpr double kPi = 3.14159265358979;
const std::uint16_t kInk = ArtColour(Rgb{28, 24, 30});
const std::uint16_t kEyeWhite = ArtColour(Rgb{245, 245, 240});

enum class Hair { Short, Long, Bun, Curly, Bald, Ponytail };
enum class Top { Shirt, Jacket, Sweater, Blouse, Apron };

struct Look {
    const char* name;
    Rgb top;
    Rgb legs;  // trousers, or the skirt
    Rgb hair;
    Rgb skin;
    Hair cut;
    Top wear;
    bool skirt;
};

constexpr Rgb kLight{240, 200, 165}, kFair{225, 180, 140}, kTan{195, 145, 100},
    kBrown{150, 100, 65}, kDark{105, 70, 45};

// The staff's sets, each dressed as the sex the staff generation gives its look: men take
// looks 1, 3, 6 and 15, women 4, 5, 8 and 14.
// clang-format off
constexpr Look kStaff[] = {
    {"man01", {60, 100, 200}, {50, 55, 70}, {70, 50, 30}, kFair, Hair::Short, Top::Shirt, false},
    {"man03", {190, 60, 60}, {40, 40, 50}, {25, 25, 28}, kBrown, Hair::Curly, Top::Shirt, false},
    {"man04", {60, 150, 80}, {90, 75, 60}, {150, 110, 60}, kLight, Hair::Long, Top::Sweater, true},
    {"man05", {70, 70, 85}, {60, 60, 75}, {60, 40, 20}, kTan, Hair::Bun, Top::Jacket, true},
    {"man06", {140, 80, 180}, {45, 45, 60}, {205, 180, 95}, kLight, Hair::Short, Top::Sweater, false},
    {"man08", {40, 150, 150}, {40, 45, 60}, {40, 30, 30}, kDark, Hair::Ponytail, Top::Blouse, true},
    {"man14", {220, 190, 60}, {70, 60, 110}, {120, 60, 35}, kFair, Hair::Bun, Top::Sweater, true},
    {"man15", {120, 90, 60}, {55, 50, 45}, {20, 20, 20}, kDark, Hair::Short, Top::Jacket, false},
};
// clang-format on
constexpr Look kWalkers[] = {
    {"man02", {230, 120, 170}, {60, 60, 90}, {60, 40, 20}, kLight, Hair::Long, Top::Blouse, true},
    {"man07", {150, 150, 160}, {50, 50, 60}, {200, 200, 200}, kFair, Hair::Bald, Top::Jacket, false},
    {"man09", {40, 60, 120}, {90, 80, 60}, {150, 110, 60}, kTan, Hair::Short, Top::Sweater, false},
    {"man10", {150, 210, 70}, {50, 60, 90}, {70, 50, 30}, kBrown, Hair::Curly, Top::Shirt, false},
    {"man11", {130, 40, 60}, {40, 40, 45}, {205, 180, 95}, kFair, Hair::Bun, Top::Blouse, true},
    {"man12", {80, 200, 220}, {60, 55, 50}, {40, 30, 30}, kDark, Hair::Ponytail, Top::Shirt, false},
    {"man13", {130, 130, 60}, {70, 50, 40}, {90, 60, 40}, kLight, Hair::Short, Top::Jacket, false},
};
// The store's guide wears its red uniform and apron.
constexpr Look kGuide = {"man16", {200, 40, 40}, {40, 40, 50}, {30, 30, 30},
                         kTan,    Hair::Short,   Top::Apron,   false};

// How a figure is turned: 0 toward the viewer, 1 half turned (to the left), 2 side on, 3 half
// away, 4 away.
struct Pose {
    int turn = 0;
    double stride = 0;                 // legs apart, -1 .. 1
    double armLeft = 0, armRight = 0;  // 0 down, 1 forward, 2 raised
    bool crossed = false;
};

// A thick line with round ends.
void Limb(SpriteArt& a, int x0, int y0, int x1, int y1, int r, std::uint16_t c) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
        a.FillEllipse(x, y, r, r, c);
    }
}

void Arm(SpriteArt& a, int sx, int sy, double lift, int side, std::uint16_t sleeve,
         std::uint16_t skin) {
    // From the shoulder down (0), forward toward the left (1) or up (2); the elbow bends.
    const double angle = kPi / 2 - lift * kPi / 2 * 0.9;
    const int ex = sx + static_cast<int>(side * std::cos(angle) * 3 - lift * 5);
    const int ey = sy + static_cast<int>(std::sin(angle) * 15) -
                   static_cast<int>(lift > 1 ? (lift - 1) * 10 : 0);
    const int hx = ex + static_cast<int>(side * 1 - lift * 6);
    const int hy = ey + static_cast<int>(15 - lift * 9) -
                   static_cast<int>(lift > 1 ? (lift - 1) * 14 : 0);
    Limb(a, sx, sy, ex, ey, 3, sleeve);
    Limb(a, ex, ey, hx, hy, 3, sleeve);
    a.FillEllipse(hx, hy + 2, 3, 3, skin);
}

// The head, its face turned `turn` steps from the viewer, and the hair of the look's cut.
void Head(SpriteArt& a, int hx, int hy, const Look& look, int turn) {
    const std::uint16_t skin = ArtColour(look.skin), hair = ArtColour(look.hair);
    const std::uint16_t hairLit = Shade(hair, 125), hairDark = Shade(hair, 70);
    const bool away = turn >= 3;
    // Long hair falls down the back, to the shoulders.
    if (look.cut == Hair::Long && away) {
        a.FillRect(hx - 10, hy - 4, 21, 19, hairDark);
        a.FillEllipse(hx, hy + 14, 10, 4, hairDark);
    }
    a.FillEllipse(hx, hy, 10, 12, Shade(skin, 60));
    a.FillEllipse(hx, hy, 9, 11, skin);
    a.FillEllipse(hx + 3, hy + 2, 6, 8, Shade(skin, 90));  // the shaded side
    a.FillEllipse(hx - 1, hy, 7, 9, skin);
    if (!away) {
        // Ears, eyes with their pupils toward the facing side, brows, nose and mouth.
        const int shift = -2 * std::min(turn, 2);
        if (turn < 2) a.FillEllipse(hx + 9, hy + 1, 2, 3, Shade(skin, 85));
        a.FillEllipse(hx - 9 - shift / 2, hy + 1, 2, 3, Shade(skin, 85));
        const int eyeY = hy - 1;
        // Grey or fair hair still has brows that show.
        const bool fair = look.hair.r + look.hair.g + look.hair.b > 450;
        const std::uint16_t brow = fair ? ArtColour(Rgb{120, 95, 70}) : hairDark;
        const int far = hx + 4 + shift, near = hx - 4 + shift;
        for (int ex : {near, far}) {
            if (turn >= 2 && ex == far) continue;
            a.FillRect(ex - 1, eyeY, 3, 2, kEyeWhite);
            a.FillRect(ex + (turn > 0 ? -1 : 0), eyeY, 1, 2, kInk);
            a.FillRect(ex - 1, eyeY - 3, 3, 1, brow);
        }
        a.FillRect(hx + shift - (turn > 0 ? 1 : 0), hy + 2, 1, 3, Shade(skin, 75));
        a.FillRect(hx - 2 + shift, hy + 6, 5, 1, ArtColour(Rgb{150, 70, 60}));
    }
    // The hair.
    switch (look.cut) {
    case Hair::Bald:
        // A fringe round the back of the head, the crown bare and lit.
        a.FillEllipse(hx - 2, hy - 6, 4, 2, Shade(skin, 115));
        if (away) {
            // Seen from behind: the bare crown over a fringe round the nape.
            a.FillEllipse(hx, hy + 6, 9, 4, hair);
            a.FillEllipse(hx, hy + 2, 7, 3, ArtColour(look.skin));
        } else {
            a.FillRect(hx - 10, hy - 1, 2, 5, hair);
            a.FillRect(hx + 9, hy - 1, 2, 5, hair);
        }
        break;
    case Hair::Curly:
        for (int k = 0; k < 9; ++k) {
            const double t = kPi + k * kPi / 8;
            a.FillEllipse(hx + static_cast<int>(9 * std::cos(t)),
                          hy - 3 + static_cast<int>(9 * std::sin(t)), 4, 4, k % 2 ? hair : hairLit);
        }
        a.FillEllipse(hx, hy - 8, 8, 4, hair);
        if (away) a.FillEllipse(hx, hy, 10, 10, hair);
        break;
    default:
        // A cap of hair with a parting lit on the left; the whole head seen from behind.
        a.FillEllipse(hx, hy - 6, 10, 7, hair);
        a.FillRect(hx - 10, hy - 6, 3, 8, hair);
        a.FillRect(hx + 8, hy - 6, 3, 8, hair);
        a.FillEllipse(hx - 3, hy - 9, 4, 2, hairLit);
        if (away) {
            a.FillEllipse(hx, hy + 1, 10, 11, hair);
            a.FillEllipse(hx - 3, hy - 5, 4, 3, hairLit);
            if (look.cut == Hair::Short)
                a.FillRect(hx - 4, hy + 9, 9, 3, Shade(skin, 90));  // the neck
        } else if (look.cut == Hair::Long || look.cut == Hair::Ponytail) {
            a.FillRect(hx - 10, hy - 4, 3, 14, hair);
            if (look.cut == Hair::Long) a.FillRect(hx + 8, hy - 4, 3, 14, hair);
        }
        if (look.cut == Hair::Bun) a.FillEllipse(hx + (away ? 0 : 2), hy - 13, 5, 4, hair);
        if (look.cut == Hair::Ponytail && turn >= 1) {
            const int tx = hx + (away ? 0 : 9);
            Limb(a, tx, hy - 2, tx + (away ? 0 : 2), hy + 12, 3, hair);
        }
        break;
    }
}

// The body from the hips to the shoulders, in the look's clothes.
void Torso(SpriteArt& a, int fx, int shoulder, int hip, const Look& look, bool away) {
    const std::uint16_t top = ArtColour(look.top);
    const std::uint16_t dark = Shade(top, 72), edge = Shade(top, 45);
    Shape(a, {{fx - 12, shoulder}, {fx + 12, shoulder}, {fx + 10, hip + 2}, {fx - 10, hip + 2}},
          top, edge);
    // The far side in shade.
    a.FillRect(fx + 5, shoulder + 2, 6, hip - shoulder - 1, dark);
    if (away) {
        if (look.wear == Top::Jacket)
            a.FillRect(fx - 1, shoulder + 14, 2, hip - shoulder - 12, edge);
        if (look.wear == Top::Apron)
            a.FillRect(fx - 9, hip - 10, 18, 2, ArtColour(Rgb{240, 240, 235}));
        return;
    }
    const std::uint16_t white = ArtColour(Rgb{238, 238, 232});
    switch (look.wear) {
    case Top::Jacket:
        // A white shirt in the open V, a tie, buttons.
        a.FillPolygon({{fx - 5, shoulder}, {fx + 5, shoulder}, {fx, shoulder + 16}}, white);
        a.FillPolygon({{fx - 1, shoulder + 3},
                       {fx + 1, shoulder + 3},
                       {fx + 2, shoulder + 15},
                       {fx, shoulder + 18},
                       {fx - 2, shoulder + 15}},
                      ArtColour(Rgb{170, 40, 50}));
        a.Line(fx - 5, shoulder, fx, shoulder + 17, edge);
        a.Line(fx + 5, shoulder, fx, shoulder + 17, edge);
        a.FillRect(fx - 1, shoulder + 22, 2, 2, edge);
        a.FillRect(fx - 1, shoulder + 28, 2, 2, edge);
        break;
    case Top::Shirt:
        a.FillPolygon({{fx - 6, shoulder}, {fx, shoulder + 5}, {fx + 6, shoulder}}, white);
        for (int y = shoulder + 8; y < hip - 2; y += 6) a.FillRect(fx, y, 1, 2, edge);
        a.FillRect(fx - 10, hip - 1, 20, 2, Shade(ArtColour(look.legs), 70));  // the belt
        break;
    case Top::Sweater:
        a.FillEllipse(fx, shoulder + 1, 6, 3, edge);
        a.FillRect(fx - 10, hip - 3, 20, 4, Shade(top, 85));  // the ribbed hem
        for (int x = fx - 9; x < fx + 10; x += 3) a.FillRect(x, hip - 3, 1, 4, dark);
        break;
    case Top::Blouse:
        a.FillPolygon({{fx - 6, shoulder}, {fx, shoulder + 7}, {fx + 6, shoulder}},
                      ArtColour(look.skin));
        a.Line(fx - 6, shoulder, fx, shoulder + 7, white);
        a.Line(fx + 6, shoulder, fx, shoulder + 7, white);
        break;
    case Top::Apron:
        a.FillRect(fx - 8, shoulder + 6, 16, hip - shoulder + 8, white);
        a.FrameRect(fx - 8, shoulder + 6, 16, hip - shoulder + 8, 1, ArtColour(Rgb{200, 200, 195}));
        a.FillRect(fx - 3, shoulder + 12, 6, 4, ArtColour(Rgb{200, 40, 40}));  // the store's badge
        break;
    }
}

// A standing figure with its feet at (fx, fy).
void Standing(SpriteArt& a, int fx, int fy, const Look& look, const Pose& p) {
    const std::uint16_t skin = ArtColour(look.skin), legs = ArtColour(look.legs);
    const std::uint16_t shoe = ArtColour(Rgb{35, 28, 26});
    const std::uint16_t sleeve = Shade(ArtColour(look.top), 88);
    const int hip = fy - 40, shoulder = fy - 74, headY = fy - 88;
    const int swing = static_cast<int>(p.stride * 6);
    const bool away = p.turn >= 3;
    for (int side : {1, -1}) {
        const int foot = fx + side * 4 + side * swing;
        const std::uint16_t leg = look.skirt ? Shade(skin, 92)
                                             : (side > 0 ? Shade(legs, 80) : legs);
        Limb(a, fx + side * 5, hip, foot, fy - 5, look.skirt ? 2 : 3, leg);
        a.FillRect(foot - 4, fy - 4, 8, 4, shoe);
        a.FillRect(foot - 3, fy - 4, 3, 1, Shade(shoe, 160));
    }
    if (look.skirt) {
        Shape(a, {{fx - 10, hip - 2}, {fx + 10, hip - 2}, {fx + 13, hip + 20}, {fx - 13, hip + 20}},
              legs, Shade(legs, 50));
        a.FillRect(fx + 5, hip, 6, 19, Shade(legs, 78));
    }
    // Arms behind the body first when it is turned away.
    if (away) {
        Arm(a, fx - 12, shoulder + 4, p.armLeft, -1, Shade(sleeve, 85), skin);
        Arm(a, fx + 12, shoulder + 4, p.armRight, 1, Shade(sleeve, 75), skin);
    }
    Torso(a, fx, shoulder, hip, look, away);
    if (!away && !p.crossed) {
        Arm(a, fx - 12, shoulder + 4, p.armLeft, -1, sleeve, skin);
        Arm(a, fx + 12, shoulder + 4, p.armRight, 1, Shade(sleeve, 80), skin);
    }
    if (p.crossed) {
        // Arms folded across the chest, hands at the elbows.
        a.FillRect(fx - 13, shoulder + 13, 26, 9, sleeve);
        a.FrameRect(fx - 13, shoulder + 13, 26, 9, 1, Shade(sleeve, 50));
        a.Line(fx - 12, shoulder + 17, fx + 12, shoulder + 17, Shade(sleeve, 60));
        a.FillEllipse(fx - 10, shoulder + 15, 3, 2, skin);
        a.FillEllipse(fx + 10, shoulder + 19, 3, 2, skin);
    }
    a.FillRect(fx - 3, shoulder - 5, 7, 6, Shade(skin, 88));
    Head(a, fx, headY, look, p.turn);
}

// A figure seated on the chair of Chaise1, its back to the viewer, facing up and right.
void Seated(SpriteArt& a, const Look& look, int frame) {
    const std::uint16_t top = ArtColour(look.top), legs = ArtColour(look.legs),
                        skin = ArtColour(look.skin);
    DrawChairSeat(a, kChairColour);
    const int hx = a.hotX, hipY = a.hotY + kChairDrop - 24, shoulder = hipY - 32,
              headY = shoulder - 14;
    // Thighs forward to the desk, the shins down under it.
    Limb(a, hx - 3, hipY, hx + 12, hipY - 6, 3, look.skirt ? Shade(skin, 90) : Shade(legs, 85));
    if (look.skirt)
        Shape(a, {{hx - 9, hipY - 4}, {hx + 8, hipY - 9}, {hx + 9, hipY - 3}, {hx - 8, hipY + 3}},
              legs, Shade(legs, 50));
    // The working hands move through the sequence; frame 0 rests.
    static const int kReach[6] = {0, 6, 2, 8, 4, 10};
    const int reach = kReach[frame % 6];
    for (int side : {-1, 1}) {
        const int sx = hx + side * 10, sy = shoulder + 5;
        Limb(a, sx, sy, sx + 12 + reach / 2, sy + 8 - reach, 3, Shade(top, side < 0 ? 88 : 75));
        a.FillEllipse(sx + 13 + reach / 2, sy + 9 - reach, 3, 3, skin);
    }
    Shape(a, {{hx - 11, shoulder}, {hx + 11, shoulder}, {hx + 10, hipY + 2}, {hx - 10, hipY + 2}},
          top, Shade(top, 45));
    a.FillRect(hx + 4, shoulder + 2, 6, hipY - shoulder - 1, Shade(top, 72));
    if (look.wear == Top::Jacket)
        a.FillRect(hx - 1, shoulder + 12, 2, hipY - shoulder - 10, Shade(top, 45));
    a.FillRect(hx - 3, shoulder - 4, 7, 5, Shade(skin, 85));
    Head(a, hx, headY, look, 4);
    DrawChairBack(a, kChairColour);
}

SpriteArt FigureFrame() {
    SpriteArt a(kFigureW, kFigureH);
    a.hotX = kFigureHotX, a.hotY = kFigureHotY;
    return a;
}

std::vector<SpriteArt> Set(int count, const std::function<void(SpriteArt&, int)>& draw,
                           bool seated = false) {
    std::vector<SpriteArt> frames;
    for (int k = 0; k < count; ++k) {
        SpriteArt a = seated ? SpriteArt(kSeatedW, kSeatedH) : FigureFrame();
        if (seated) a.hotX = kSeatedHotX, a.hotY = kSeatedHotY;
        draw(a, k);
        frames.push_back(a);
    }
    return frames;
}

void Walking(SpriteArt& a, const Look& look, int frame, bool away) {
    const double phase = frame * 2 * kPi / 10;
    Pose p;
    p.turn = away ? 4 : 1;
    p.stride = std::sin(phase);
    p.armLeft = 0.25 + 0.25 * std::sin(phase + kPi);
    p.armRight = 0.25 + 0.25 * std::sin(phase);
    Standing(a, kFigureHotX, kFigureHotY, look, p);
}

void Working(SpriteArt& a, const Look& look, int frame) {
    static const double kArms[6][2] = {{0, 0},     {1, 0.6},   {0.6, 1},
                                       {1.1, 1.1}, {0.4, 0.9}, {0.9, 0.4}};
    Pose p;
    p.turn = 3;
    p.armLeft = kArms[frame % 6][0];
    p.armRight = kArms[frame % 6][1];
    Standing(a, kFigureHotX, kFigureHotY, look, p);
}

void Still(SpriteArt& a, const Look& look, const Pose& p) {
    Standing(a, kFigureHotX, kFigureHotY, look, p);
}

bool WriteStaff(const mkdata::Paths& paths, const Look& look) {
    const auto dir = paths.data / "characters";
    const std::string n = look.name;
    Pose crossed;
    crossed.crossed = true;
    bool w = mkdata::WriteSpriteSet(dir, n + "_00", Set(10, [&](SpriteArt& a, int k) {
                                        Walking(a, look, k, false);
                                    }));
    w = mkdata::WriteSpriteSet(dir, n + "_01",
                               Set(10, [&](SpriteArt& a, int k) { Walking(a, look, k, true); })) &&
        w;
    w = mkdata::WriteSpriteSet(dir, n + "_02",
                               Set(
                                   6, [&](SpriteArt& a, int k) { Seated(a, look, k); }, true)) &&
        w;
    w = mkdata::WriteSpriteSet(dir, n + "_03",
                               Set(6, [&](SpriteArt& a, int k) { Working(a, look, k); })) &&
        w;
    w = mkdata::WriteSpriteSet(dir, n + "_04",
                               Set(1, [&](SpriteArt& a, int) { Still(a, look, Pose{}); })) &&
        w;
    w = mkdata::WriteSpriteSet(dir, n + "_05",
                               Set(1, [&](SpriteArt& a, int) { Still(a, look, crossed); })) &&
        w;
    return w;
}

bool WriteWalker(const mkdata::Paths& paths, const Look& look, bool guide) {
    const auto dir = paths.data / "characters";
    const std::string n = look.name;
    bool w = mkdata::WriteSpriteSet(dir, n + "_00", Set(10, [&](SpriteArt& a, int k) {
                                        Walking(a, look, k, false);
                                    }));
    w = mkdata::WriteSpriteSet(dir, n + "_01",
                               Set(10, [&](SpriteArt& a, int k) { Walking(a, look, k, true); })) &&
        w;
    if (guide) {
        // The guide turns from the viewer to its side in five frames.
        return mkdata::WriteSpriteSet(dir, n + "_04",
                                      Set(5,
                                          [&](SpriteArt& a, int k) {
                                              Pose p;
                                              p.turn = k;
                                              Still(a, look, p);
                                          })) &&
               w;
    }
    // A shopper reaching up to a shelf.
    Pose reach;
    reach.armLeft = 2;
    reach.armRight = 1.6;
    reach.turn = 3;
    Pose crossed;
    crossed.crossed = true;
    w = mkdata::WriteSpriteSet(dir, n + "_03",
                               Set(1, [&](SpriteArt& a, int) { Still(a, look, reach); })) &&
        w;
    w = mkdata::WriteSpriteSet(dir, n + "_04",
                               Set(1, [&](SpriteArt& a, int) { Still(a, look, Pose{}); })) &&
        w;
    w = mkdata::WriteSpriteSet(dir, n + "_05",
                               Set(1, [&](SpriteArt& a, int) { Still(a, look, crossed); })) &&
        w;
    return w;
}

}  // namespace

MKDATA_GENERATOR(office_staff) {
    bool written = true;
    for (const Look& look : kStaff) written = WriteStaff(paths, look) && written;
    return written;
}

MKDATA_GENERATOR(office_walkers) {
    bool written = true;
    for (const Look& look : kWalkers) written = WriteWalker(paths, look, false) && written;
    return WriteWalker(paths, kGuide, true) && written;
}
