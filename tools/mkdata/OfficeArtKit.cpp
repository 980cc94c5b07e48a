/*
 * Draws the outlined polygons and isometric solids of the office art, and supplies its texture
 * noise, text widths and a check on finished frames. Boxes and patches project their corners with
 * Iso and pass through FillQuad to Shape, which writes fill and outline into the caller's frame;
 * later shapes therefore cover earlier ones. Text measuring is separate: it loads FreeType faces
 * on first use and shares them for the rest of the run. The noise functions depend on their
 * arguments alone.
 */
#include "OfficeArtKit.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Label.h"

namespace mkdata::office {

namespace {

// One FreeType library and the two faces for the whole run: the button faces measure many texts.
struct Fonts {
    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};
    // FreeType returns nonzero on failure. A library or face that fails to load stays null, which
    // ends up as a width of 0 in TextWidth instead of stopping the run.
    Fonts() {
        if (FT_Init_FreeType(&library)) library = nullptr;
        for (int bold = 0; library && bold < 2; ++bold)
            if (const char* path = DejaVuPath(bold != 0))
                if (FT_New_Face(library, path, 0, &faces[bold])) faces[bold] = nullptr;
    }
    // Faces go first: FT_Done_FreeType also destroys the faces of its library, so releasing one
    // afterwards would touch freed memory.
    ~Fonts() {
        for (FT_Face f : faces)
            if (f) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }
    // The size is set on the shared face and lasts until the next call, so measure before asking
    // for another size. Fonts keeps ownership of the face.
    FT_Face Face(int size, bool bold) {
        FT_Face f = faces[bold ? 1 : 0];
        if (!f || FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(size))) return nullptr;
        return f;
    }
};

Fonts& TheFonts() {
    static Fonts fonts;
    return fonts;
}

// Advances are in 1/64 pixel, summed before the shift so fractions are not lost per glyph: three
// of 480 units give 1440 >> 6 = 22, not 21. The unsigned char keeps bytes above 127 from becoming
// negative codes.
int Advance(FT_Face face, const std::string& text) {
    long pen = 0;
    for (unsigned char c : text)
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
    return static_cast<int>(pen >> 6);
}

// The corners must follow one another round the edge, or the sides cross and even-odd filling
// leaves part of the quad out.
void FillQuad(SpriteArt& art, Point a, Point b, Point c, Point d, std::uint16_t fill,
              std::uint16_t outline) {
    Shape(art, {a, b, c, d}, fill, outline);
}

}  // namespace

void Shape(SpriteArt& art, std::initializer_list<Point> points, std::uint16_t fill,
           std::uint16_t outline) {
    // The shared filler scans every row of the frame; these shapes are many and small, so only
    // the rows they cover are scanned, the same way (pixel centres, even-odd).
    const Point* pts = points.begin();
    const int n = static_cast<int>(points.size());
    if (n < 3) return;
    int y0 = pts[0].y, y1 = pts[0].y;
    for (int i = 1; i < n; ++i) y0 = std::min(y0, pts[i].y), y1 = std::max(y1, pts[i].y);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, art.height - 1);
    double xs[16];
    for (int y = y0; y <= y1; ++y) {
        const double sy = y + 0.5;
        int k = 0;
        // The bound on k keeps the crossings within xs, which is why a shape may have at most 16
        // corners.
        for (int i = 0; i < n && k < 16; ++i) {
            const Point a = pts[i], b = pts[(i + 1) % n];
            // Corners are whole numbers and sy ends in .5, so no corner lies on the scan line. A
            // level edge never passes the test, which also keeps the division from meeting zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs[k++] = a.x + (sy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
        }
        std::sort(xs, xs + k);
        // Sorted crossings pair up as entry and exit. A pair at 2.0 and 6.0 fills pixels 2 to 5,
        // whose centres lie between them.
        for (int i = 0; i + 1 < k; i += 2)
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1]; ++x)
                art.Put(x, y, fill);
    }
    for (int i = 0; i < n; ++i) {
        const Point a = pts[i], b = pts[(i + 1) % n];
        art.Line(a.x, a.y, b.x, b.y, outline);
    }
}

void IsoBox(SpriteArt& art, Point o, double u0, double u1, double v0, double v1, int h,
            std::uint16_t colour, int lift) {
    const std::uint16_t outline = Shade(colour, 35);
    // In the names the first digit picks u0 or u1 and the second v0 or v1. The corner b10 is the
    // far one, hidden behind the box.
    const Point b00 = Iso(o, u0, v0, lift), b10 = Iso(o, u1, v0, lift), b01 = Iso(o, u0, v1, lift),
                b11 = Iso(o, u1, v1, lift);
    const Point t00 = Iso(o, u0, v0, lift + h), t10 = Iso(o, u1, v0, lift + h),
                t01 = Iso(o, u0, v1, lift + h), t11 = Iso(o, u1, v1, lift + h);
    // The face along v1 looks down and right, the face along u0 down and left.
    FillQuad(art, b01, b11, t11, t01, colour, outline);
    FillQuad(art, b00, b01, t01, t00, Shade(colour, 72), outline);
    FillQuad(art, t00, t01, t11, t10, Shade(colour, 125), outline);
    (void)b10;
}

void IsoPatch(SpriteArt& art, Point o, double u0, double u1, double v0, double v1,
              std::uint16_t colour, std::uint16_t outline) {
    FillQuad(art, Iso(o, u0, v0), Iso(o, u0, v1), Iso(o, u1, v1), Iso(o, u1, v0), colour, outline);
}

SpriteArt Mirrored(const SpriteArt& art) {
    SpriteArt m = art;
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) m.At(art.width - 1 - x, y) = art.At(x, y);
    // The hot spot is mirrored as a line between columns, not as a pixel: in a frame 128 wide, 40
    // becomes 88, while pixel 40 moves to 87. Mirroring twice restores both.
    m.hotX = art.width - art.hotX;
    return m;
}

int TextWidth(int pixelSize, const std::string& text, bool bold) {
    FT_Face face = TheFonts().Face(pixelSize, bold);
    return face ? Advance(face, text) : 0;
}

double Grain(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and overflow still give a
    // repeatable value.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFF) / 65535.0;
}

double SmoothGrain(double x, double y, double scale, int seed) {
    const double gx = x / scale, gy = y / scale;
    // Floor rather than a cast keeps the fraction in 0..1 left of the origin: -0.25 falls in cell
    // -1 with fraction 0.75. The scale must not be zero.
    const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    const double fx = gx - ix, fy = gy - iy;
    // Flat at both ends, so no crease shows where cells meet: 0.25 becomes 0.15625 and 0.5 stays
    // 0.5.
    auto ease = [](double t) { return t * t * (3 - 2 * t); };
    const double a = Grain(ix, iy, seed), b = Grain(ix + 1, iy, seed), c = Grain(ix, iy + 1, seed),
                 d = Grain(ix + 1, iy + 1, seed);
    const double top = a + (b - a) * ease(fx), bottom = c + (d - c) * ease(fx);
    return top + (bottom - top) * ease(fy);
}

bool OneRunPerRow(const SpriteArt& art) {
    for (int y = 0; y < art.height; ++y) {
        int x = 0;
        while (x < art.width && art.At(x, y) == kKey) ++x;
        while (x < art.width && art.At(x, y) != kKey) ++x;
        while (x < art.width && art.At(x, y) == kKey) ++x;
        // Anything left after key, run, key is a second run, as when a key pixel splits the row.
        // Rows wholly key or wholly opaque pass.
        if (x != art.width) return false;
    }
    return true;
}

}  // namespace mkdata::office
