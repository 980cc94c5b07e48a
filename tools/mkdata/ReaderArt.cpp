// The inbox's and the reader's own art. At the data root: "z_messg2.tga", the inbox (twelve
// ruled rows at y 183 + 30 i with the subject column at x 184 and the date column at x 495, the
// scroll bar's track at x 589), and "z_Messg.tga", the reader's desk with its page frame (the
// page's heading at 126..588 x 73..160 above its window down to 560, the track at x 589). In the
// News folder: the research page's heading "RI_006" with its figures streaming by "DATAFLOOD",
// the analyst's heading "NEW_RA00" and the product of each line "NEW_RA10", the e-mail heading
// "NEW_EM00" with its flying letter "MESSG070", and the product and rival pictures of each line,
// whose parts lie under the spots the reader puts on them.
#include <cstdio>
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"
#include "Label.h"
#include "ReaderArtKit.h"
#include "SpriteFormats.h"

namespace {

using mkdata::Picture;
using mkdata::Point;
using mkdata::Rgb;
using mkdata::SpriteArt;
using readerart::C;
using readerart::Text;

// ---- The two screen pictures.

void Desk(Picture& p) {
    p.VerticalGradient(Rgb{38, 32, 30}, Rgb{70, 52, 40});
    for (int y = 70; y < 600; y += 48) p.FillRect(0, y, 800, 1, Rgb{80, 60, 46});
}

// The scroll bar's groove; its arrows stand at x 596 and its thumb at x 599.
void Track(Picture& p) {
    p.FillRect(589, 82, 36, 496, Rgb{20, 22, 30});
    p.FrameRect(589, 82, 36, 496, 1, Rgb{110, 110, 130});
    p.FillRect(604, 118, 6, 428, Rgb{50, 54, 70});
}

Picture InboxPicture() {
    Picture p(800, 600);
    Desk(p);
    mkdata::DrawLabel(p, 250, 36, 26, "Inbox", Rgb{240, 220, 160}, false, true);
    mkdata::DrawLabel(p, 360, 36, 13, "your mail, the news and the reports", Rgb{200, 180, 140});
    // The list: headings, then twelve rows with a rule under each.
    p.FillRect(130, 140, 456, 410, Rgb{22, 28, 48});
    p.FrameRect(130, 140, 456, 410, 2, Rgb{150, 140, 100});
    mkdata::DrawLabel(p, 184, 170, 13, "Subject", Rgb{240, 220, 160}, false, true);
    mkdata::DrawLabel(p, 495, 170, 13, "Date", Rgb{240, 220, 160}, false, true);
    p.FillRect(136, 177, 444, 1, Rgb{150, 140, 100});
    for (int i = 0; i < 12; ++i) {
        const int y = 183 + 30 * i;
        p.FillRect(136, y - 1, 444, 26, i % 2 ? Rgb{28, 36, 60} : Rgb{34, 44, 72});
        p.FillRect(136, y + 26, 444, 1, Rgb{70, 80, 110});
    }
    p.FillRect(488, 150, 1, 390, Rgb{70, 80, 110});
    Track(p);
    return p;
}

Picture ReaderPicture() {
    Picture p(800, 600);
    Desk(p);
    // The buttons' plate and the title.
    p.FillRect(172, 2, 210, 66, Rgb{30, 26, 24});
    p.FrameRect(172, 2, 210, 66, 1, Rgb{150, 140, 100});
    mkdata::DrawLabel(p, 410, 40, 24, "Message reader", Rgb{240, 220, 160}, false, true);
    // The page: its frame, the heading band and the window the text shows in.
    p.FillRect(110, 66, 484, 522, Rgb{24, 26, 36});
    p.FrameRect(110, 66, 484, 522, 3, Rgb{150, 140, 100});
    p.FillRect(126, 73, 462, 87, Rgb{34, 38, 54});
    p.FillRect(126, 160, 462, 400, Rgb{18, 28, 52});
    p.FrameRect(125, 159, 464, 402, 1, Rgb{90, 100, 130});
    Track(p);
    return p;
}

// ---- The research heading and its animation.

SpriteArt ResearchHeading() {
    SpriteArt a = readerart::Gradient(460, 140, Rgb{22, 40, 70}, Rgb{12, 22, 44});
    a.FrameRect(0, 0, 460, 140, 1, C(Rgb{110, 150, 200}));
    // Behind the figures, the captions and the tabs.
    a.FillRect(14, 11, 126, 76, C(Rgb{4, 10, 6}));
    a.FrameRect(14, 11, 126, 76, 1, C(Rgb{80, 160, 100}));
    a.FillRect(160, 68, 296, 62, C(Rgb{16, 30, 56}));
    a.FrameRect(160, 68, 296, 62, 1, C(Rgb{80, 110, 160}));
    Text(a, 308, 34, 18, "RESEARCH", Rgb{150, 210, 255}, true, true);
    Text(a, 308, 56, 14, "INFORMATION", Rgb{150, 210, 255}, true, true);
    return a;
}

// Columns of ones and noughts falling past; frame k is moved k rows on.
std::vector<SpriteArt> DataFlood() {
    std::vector<SpriteArt> frames;
    for (int k = 0; k < 8; ++k) {
        SpriteArt a(120, 70, C(Rgb{4, 10, 6}));
        for (int col = 0; col < 24; ++col) {
            const int speed = 1 + col % 3;
            for (int row = -1; row < 12; ++row) {
                const int y = row * 7 + (k * speed * 2 + col * 5) % 7;
                const bool one = ((row + col * 7 + k * speed) * 2654435761u >> 7) & 1;
                const int g = 120 + (row * 11 + col * 5) % 130;
                readerart::Bit(a, 2 + col * 5, y, one,
                               C(Rgb{40, static_cast<std::uint8_t>(g), 70}));
            }
        }
        a.mode = 2;
        frames.push_back(a);
    }
    return frames;
}

// ---- The analyst's and the e-mail's headings.

SpriteArt Heading(const char* title, Rgb top, Rgb bottom, Rgb ink) {
    SpriteArt a = readerart::Gradient(462, 87, top, bottom);
    a.FrameRect(0, 0, 462, 87, 1, C(ink));
    Text(a, 280, 52, readerart::FitSize(title, 240, 24, true), title, ink, true, true);
    return a;
}

SpriteArt AnalystHeading() {
    SpriteArt a = Heading("ANALYST REPORT", Rgb{40, 34, 70}, Rgb{20, 16, 40}, Rgb{230, 200, 255});
    a.FillRect(14, 13, 122, 72, C(Rgb{4, 10, 6}));
    // A small bar chart at the right.
    for (int i = 0; i < 5; ++i) {
        const int h = 12 + 9 * i;
        a.FillRect(412 + 8 * i, 76 - h, 6, h, C(Rgb{120, 200, 140}));
    }
    return a;
}

SpriteArt MailHeading() {
    SpriteArt a = Heading("E-MAIL", Rgb{30, 60, 80}, Rgb{14, 30, 44}, Rgb{200, 235, 255});
    a.FillRect(17, 12, 82, 62, C(Rgb{10, 20, 30}));
    a.FrameRect(17, 12, 82, 62, 1, C(Rgb{120, 170, 200}));
    return a;
}

void Letter(SpriteArt& a, int x, int y, int w, int h, int flapDepth) {
    const std::uint16_t paper = C(Rgb{245, 240, 220}), ink = C(Rgb{80, 70, 50});
    a.FillRect(x, y, w, h, paper);
    a.FrameRect(x, y, w, h, 1, ink);
    a.Line(x, y, x + w / 2, y + flapDepth, ink);
    a.Line(x + w - 1, y, x + w / 2, y + flapDepth, ink);
}

// A letter flying in from the left and landing on its stack.
std::vector<SpriteArt> FlyingLetter() {
    std::vector<SpriteArt> frames;
    for (int k = 0; k < 8; ++k) {
        SpriteArt a(80, 60, C(Rgb{10, 20, 30}));
        Letter(a, 44, 38, 30, 18, 9);
        Letter(a, 46, 34, 30, 18, 9);
        const int x = -10 + k * 8, y = 8 + (k * k) / 3;
        Letter(a, x, y, 30, 18, k < 6 ? 9 : 4);
        a.mode = 2;
        frames.push_back(a);
    }
    return frames;
}

void Phone(SpriteArt& a, int cx, int top, int w, int h) {
    a.Shape({Point{cx - w / 2, top + 6}, Point{cx - w / 2 + 6, top}, Point{cx + w / 2 - 6, top},
             Point{cx + w / 2, top + 6}, Point{cx + w / 2, top + h - 6},
             Point{cx + w / 2 - 6, top + h}, Point{cx - w / 2 + 6, top + h},
             Point{cx - w / 2, top + h - 6}},
            C(Rgb{60, 64, 80}), C(Rgb{200, 200, 220}));
}

void Console(SpriteArt& a, int cx, int cy, int w, int h) {
    a.FillRect(cx - w / 2, cy - h / 2, w, h, C(Rgb{70, 70, 90}));
    a.FrameRect(cx - w / 2, cy - h / 2, w, h, 1, C(Rgb{200, 200, 220}));
}

// The product of each line, as the analyst's page shows it.
std::vector<SpriteArt> LineIcons() {
    std::vector<SpriteArt> frames;
    const char* const names[] = {"Phone", "Console", "Box"};
    for (int line = 0; line < 3; ++line) {
        SpriteArt a(70, 70, C(Rgb{18, 28, 52}));
        a.FrameRect(0, 0, 70, 70, 1, C(Rgb{120, 140, 190}));
        if (line == 0) {
            Phone(a, 35, 6, 26, 46);
            a.FillRect(26, 12, 18, 16, C(Rgb{120, 200, 230}));
        } else if (line == 1) {
            Console(a, 35, 26, 46, 24);
            a.FillEllipse(24, 40, 8, 5, C(Rgb{140, 140, 160}));
            a.FillEllipse(46, 40, 8, 5, C(Rgb{140, 140, 160}));
        } else {
            Console(a, 35, 30, 54, 18);
            a.FillRect(16, 27, 20, 4, C(Rgb{20, 20, 20}));
            a.FillEllipse(52, 30, 2, 2, C(Rgb{80, 230, 80}));
        }
        Text(a, 35, 65, 11, names[line], Rgb{230, 230, 240}, true, true);
        a.mode = 2;
        frames.push_back(a);
    }
    return frames;
}

// ---- The research pictures: the product with its parts, and the market with its rivals. A
// spot's button (18 by 18) has its top-left where the reader puts it; the part lies under its
// middle, named beside it.

enum class Side { Right, Left, Above, Below };

struct Part {
    int spotX, spotY;  // the spot's top-left, in the picture
    const char* name;
    Side side;
};

struct ResearchPicture {
    const char* set;
    const char* title;
    bool rivals;
    int line;
    std::vector<Part> parts;
};

void Body(SpriteArt& a, int line, bool rivals) {
    if (rivals) {
        // A shop shelf the rivals' products stand on.
        a.FillRect(6, 100, 178, 4, C(Rgb{150, 110, 60}));
        a.FillRect(6, 186, 178, 4, C(Rgb{150, 110, 60}));
        a.FillRect(6, 100, 4, 90, C(Rgb{120, 90, 50}));
        a.FillRect(180, 100, 4, 90, C(Rgb{120, 90, 50}));
        return;
    }
    const std::uint16_t glass = C(Rgb{90, 150, 190}), key = C(Rgb{110, 114, 130});
    if (line == 0) {
        Phone(a, 80, 4, 110, 236);
        a.FillRect(33, 22, 94, 96, glass);
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 3; ++k) a.FillRect(44 + 26 * k, 134 + 22 * r, 20, 14, key);
    } else if (line == 1) {
        Console(a, 80, 94, 156, 150);
        a.FillEllipse(80, 72, 34, 34, C(Rgb{54, 54, 70}));
        for (int y = 150; y < 160; y += 4) a.FillRect(16, y, 128, 2, C(Rgb{40, 40, 52}));
        a.FillRect(40, 128, 20, 6, key);
        a.FillRect(100, 128, 20, 6, key);
    } else {
        Console(a, 90, 78, 166, 120);
        a.FillRect(22, 124, 70, 8, C(Rgb{20, 20, 24}));
        a.FillRect(108, 122, 50, 12, C(Rgb{30, 60, 40}));
        a.FillEllipse(164, 128, 3, 3, C(Rgb{80, 230, 80}));
    }
}

struct Box {
    int left, top, right, bottom;  // edges included
    bool Meets(const Box& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

// The plate a part is drawn on, round its spot.
Box PlateOf(const Part& p, bool rivals) {
    const int cx = p.spotX + 9, cy = p.spotY + 9;
    return rivals ? Box{cx - 13, cy - 15, cx + 12, cy + 14}
                  : Box{cx - 16, cy - 11, cx + 15, cy + 10};
}

constexpr int kCaptionSize = 11;

// A part's name beside its plate, on the side the part gives, a few pixels clear of it: the
// caption's dark backing and the left of its text.
Box CaptionOf(const Part& p, bool rivals, int& textX, int& baseline) {
    const Box plate = PlateOf(p, rivals);
    const int w = mkdata::LabelWidth(kCaptionSize, p.name, true);
    const int cx = (plate.left + plate.right) / 2, cy = (plate.top + plate.bottom) / 2;
    switch (p.side) {
    case Side::Right: textX = plate.right + 5, baseline = cy + 4; break;
    case Side::Left: textX = plate.left - 4 - w, baseline = cy + 4; break;
    case Side::Above: textX = cx - w / 2, baseline = plate.top - 5; break;
    case Side::Below: textX = cx - w / 2, baseline = plate.bottom + 13; break;
    }
    return {textX - 2, baseline - 10, textX + w + 1, baseline + 2};
}

SpriteArt PartsPicture(const ResearchPicture& r) {
    SpriteArt a = readerart::Gradient(190, 350, Rgb{20, 34, 60}, Rgb{10, 18, 34});
    a.FrameRect(0, 0, 190, 350, 1, C(Rgb{100, 130, 180}));
    Body(a, r.line, r.rivals);
    for (const Part& p : r.parts) {
        const Box b = PlateOf(p, r.rivals);
        const Rgb fill = r.rivals ? Rgb{60, 110, 150} : Rgb{90, 140, 90};
        a.FillRect(b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1, C(fill));
        a.FrameRect(b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1, 1,
                    C(Rgb{230, 230, 230}));
    }
    for (const Part& p : r.parts) {
        int x = 0, baseline = 0;
        const Box c = CaptionOf(p, r.rivals, x, baseline);
        a.FillRect(c.left, c.top, c.right - c.left + 1, c.bottom - c.top + 1, C(Rgb{10, 14, 24}));
        Text(a, x, baseline, kCaptionSize, p.name, Rgb{255, 240, 170}, false, true);
    }
    Text(a, 95, 300, readerart::FitSize(r.title, 180, 14, true), r.title, Rgb{200, 220, 255}, true,
         true);
    Text(a, 95, 322, 11, r.rivals ? "Click a spot to read about it" : "Click a spot to read on",
         Rgb{170, 190, 220}, true);
    return a;
}

// clang-format off
const ResearchPicture kPictures[] = {
    {"RI_001", "Your phone", false, 0,
     {{48, 34, "Display", Side::Right}, {103, 8, "Case", Side::Left}, {53, 154, "Software", Side::Right},
      {34, 191, "Battery", Side::Right}}},
    {"RI_003", "The competition", true, 0,
     {{25, 121, "Rival A", Side::Above}, {83, 120, "Rival B", Side::Above},
      {97, 151, "Others", Side::Below}, {26, 160, "Rival C", Side::Below}}},
    {"RI_010", "Your console", false, 1,
     {{34, 38, "3D Chip", Side::Below}, {93, 34, "Module", Side::Right}, {77, 67, "Drive", Side::Right},
      {24, 137, "Game Pad", Side::Right}}},
    {"RI_012", "The competition", true, 1,
     {{26, 120, "Rival A", Side::Above}, {94, 120, "Rival B", Side::Above},
      {103, 145, "Rival C", Side::Below}, {26, 150, "Others", Side::Below}}},
    {"RI_014", "Your set-top box", false, 2,
     {{67, 33, "Drive", Side::Left}, {121, 48, "Module", Side::Below}, {90, 103, "Software", Side::Right},
      {30, 89, "Chipset", Side::Below}}},
    {"RI_016", "The competition", true, 2,
     {{22, 120, "Rival A", Side::Above}, {97, 161, "Others", Side::Below},
      {97, 123, "Rival B", Side::Above}}},
};
// clang-format on

// Whether every caption of a picture lies inside it, beside its own part and over no part's
// plate, nor over another caption: a spot a caption covered could not be read or clicked.
bool CaptionsClear(const ResearchPicture& r) {
    std::vector<Box> captions;
    for (const Part& p : r.parts) {
        int x = 0, baseline = 0;
        const Box c = CaptionOf(p, r.rivals, x, baseline);
        bool clear = c.left >= 1 && c.top >= 1 && c.right <= 188 && c.bottom <= 280;
        for (const Part& other : r.parts) clear = clear && !c.Meets(PlateOf(other, r.rivals));
        for (const Box& o : captions) clear = clear && !c.Meets(o);
        if (!clear) {
            std::fprintf(stderr, "mkdata: the caption \"%s\" of %s covers a spot or a caption\n",
                         p.name, r.set);
            return false;
        }
        captions.push_back(c);
    }
    return true;
}

}  // namespace

MKDATA_GENERATOR(reader_art) {
    bool ok = mkdata::WriteFile(paths.data / "z_messg2.tga", mkdata::TgaFile(InboxPicture()));
    ok = mkdata::WriteFile(paths.data / "z_Messg.tga", mkdata::TgaFile(ReaderPicture())) && ok;
    const auto news = paths.data / "News";
    ok = mkdata::WriteSpriteSet(news, "RI_006", {ResearchHeading()}) && ok;
    ok = mkdata::WriteSpriteSet(news, "DATAFLOOD", DataFlood()) && ok;
    ok = mkdata::WriteSpriteSet(news, "NEW_RA00", {AnalystHeading()}) && ok;
    ok = mkdata::WriteSpriteSet(news, "NEW_RA10", LineIcons()) && ok;
    ok = mkdata::WriteSpriteSet(news, "NEW_EM00", {MailHeading()}) && ok;
    ok = mkdata::WriteSpriteSet(news, "MESSG070", FlyingLetter()) && ok;
    for (const ResearchPicture& r : kPictures)
        ok = CaptionsClear(r) && mkdata::WriteSpriteSet(news, r.set, {PartsPicture(r)}) && ok;
    return ok;
}
