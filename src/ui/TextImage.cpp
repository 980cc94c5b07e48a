/*
 * Keeps a label's text as one keyed sprite, so drawing it again unchanged takes a single DrawRuns
 * instead of one per glyph. Draw compares the request with the remembered one through Same; when
 * they differ, Remember records it and Make builds the sprite by measuring the glyphs, drawing
 * them on a scratch surface and packing its rows into runs. When Draw returns false nothing was
 * drawn, and the text is left to the caller.
 */
#include "ui/TextImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "ui/Blitters.h"
#include "ui/ClipRegion.h"

namespace {

using i64 = std::int64_t;

// A text whose glyphs spread wider than this is drawn glyph by glyph rather than kept.
constexpr i64 kMaxPixels = 1 << 20;

// Starts inside out, so the first glyph sets all four sides and a text without visible glyphs
// keeps right below left, which Make takes as nothing to draw. The sides are 64-bit so that adding
// a glyph's size to its place cannot overflow.
struct Bounds {
    i64 left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    bool keyedOnly = true;
};

// One opaque or shadowed glyph is enough to make the whole text unfit, since the kept sprite can
// only be drawn keyed.
void Measure(void* context, const PlacedGlyph& g) {
    Bounds& b = *static_cast<Bounds*>(context);
    // Modes other than these draw nothing.
    if (g.frame->mode == kSpriteOpaque || g.frame->mode == kSpriteShadowed) b.keyedOnly = false;
    if (g.frame->mode != kSpriteKeyed || g.frame->width == 0 || g.frame->height == 0) return;
    b.left = std::min<i64>(b.left, g.x);
    b.top = std::min<i64>(b.top, g.y);
    b.right = std::max<i64>(b.right, i64{g.x} + g.frame->width);
    b.bottom = std::max<i64>(b.bottom, i64{g.y} + g.frame->height);
}

// dx and dy are the left and top of the measured bounds. Taking them off moves the box to the
// scratch surface's corner: with left at -3, a glyph at -3 lands in column 0.
struct Render {
    Surface* surface;
    const SpriteImage* pixels;
    i32 dx, dy;
};

void DrawInto(void* context, const PlacedGlyph& g) {
    const Render& r = *static_cast<const Render*>(context);
    if (g.frame->mode != kSpriteKeyed) return;
    DrawRuns(*r.surface, *r.pixels, *g.frame, g.x - r.dx, g.y - r.dy, RunStyle::Keyed, false);
}

}  // namespace

// Halves each channel. For 5-6-5 masks keep is 0x7BEF, so 0xFFFF becomes 0x7BEF and 0xF800 becomes
// 0x7800. With a key colour of 0, the colour 1 would halve to 0 and is returned as 1.
u16 DimmedColour(u16 colour, const Surface& format) {
    // Each channel's top bit dropped before the shift, so none spills into the next.
    const unsigned keep = ((format.redMask >> 1) & format.redMask) |
                          ((format.greenMask >> 1) & format.greenMask) |
                          ((format.blueMask >> 1) & format.blueMask);
    const u16 dimmed = static_cast<u16>((colour >> 1) & keep);
    // Never transparent where the glyph drew.
    return dimmed == format.keyColour ? static_cast<u16>(dimmed ^ 1u) : dimmed;
}

// The font's address alone would miss a reload in place, so its table, frame count and image
// serial are compared too. The width matters only to wrapped text. Lengths are compared before the
// bytes, which keeps memcmp within the stored text. The font's image must not be null, which Draw
// checks first.
bool TextImage::Same(const SpriteBank& font, const char* text, u32 length, bool wrap, i32 width,
                     u16 key, bool dimmed) const {
    return made_ && font_ == &font && frames_ == font.frames.get() &&
           frameCount_ == font.frameCount && fontImage_ == font.image &&
           fontSerial_ == font.image->serial && key_ == key && dimmed_ == dimmed && wrap_ == wrap &&
           (!wrap || width_ == width) && length_ == length &&
           std::memcmp(text_.get(), text, length) == 0;
}

void TextImage::Remember(const SpriteBank& font, const char* text, u32 length, bool wrap, i32 width,
                         u16 key, bool dimmed) {
    // Stays false if the text's copy cannot be allocated, so the next draw tries again instead of
    // matching a half-recorded request.
    made_ = false;
    if (length > capacity_) {
        std::unique_ptr<char[]> grown(new (std::nothrow) char[length]);
        if (!grown) return;
        text_ = std::move(grown);
        capacity_ = length;
    }
    if (length) std::memcpy(text_.get(), text, length);
    length_ = length;
    font_ = &font;
    frames_ = font.frames.get();
    frameCount_ = font.frameCount;
    fontImage_ = font.image;
    fontSerial_ = font.image->serial;
    key_ = key;
    dimmed_ = dimmed;
    wrap_ = wrap;
    width_ = width;
    made_ = true;
}

bool TextImage::Make(const SpriteBank& font, const char* text, u32 length, bool wrap, i32 width,
                     u16 key, const Surface& format, bool dimmed) {
    frame_ = SpriteFrame{};
    Bounds b;
    // Placed from (0, 0), so the picture does not depend on where the label stands; Draw adds the
    // bounds' corner to its own place.
    PlaceLabelGlyphs(font, text, length, wrap, width, 0, 0, &Measure, &b);
    if (!b.keyedOnly) return false;
    if (b.right <= b.left || b.bottom <= b.top) return true;  // nothing to draw
    const i64 w = b.right - b.left, h = b.bottom - b.top;
    // The frame keeps its size in 16 bits. A box of 2048 by 512 is exactly kMaxPixels and is still
    // kept.
    if (w > 0xFFFF || h > 0xFFFF || w * h > kMaxPixels) return false;

    // The glyphs on the key colour, as the back buffer would take them.
    if (scratch_.BitsWidth() < w || scratch_.BitsHeight() < h) {
        // Neither side ever shrinks: after a text of 300 by 20, one of 100 by 60 asks for 300 by
        // 60, so the two can alternate without another Create.
        if (!scratch_.Create(static_cast<u16>(std::max<i64>(w, scratch_.BitsWidth())),
                             static_cast<u16>(std::max<i64>(h, scratch_.BitsHeight()))))
            return false;
    }
    scratch_.keyColour = key;
    for (i64 y = 0; y < h; ++y)
        std::fill(scratch_.Row(static_cast<int>(y)), scratch_.Row(static_cast<int>(y)) + w, key);
    // The clip region is global. It is set to the text's own box while the glyphs are drawn, as a
    // label half clipped now would otherwise be kept with parts missing; the caller's region
    // applies when the finished sprite is drawn.
    const ClipRegion saved = g_clipRect;
    g_clipRect = ClipRegion{0, 0, static_cast<i32>(w), static_cast<i32>(h)};
    Render render{&scratch_, font.image, static_cast<i32>(b.left), static_cast<i32>(b.top)};
    PlaceLabelGlyphs(font, text, length, wrap, width, 0, 0, &DrawInto, &render);
    g_clipRect = saved;
    // Pixels of the key colour are left alone, so the background stays transparent.
    if (dimmed)
        for (i64 y = 0; y < h; ++y)
            for (u16 *p = scratch_.Row(static_cast<int>(y)), *end = p + w; p != end; ++p)
                if (*p != key) *p = DimmedColour(*p, format);

    // Each row from its first drawn pixel to its last; the key colour between them stays
    // transparent when the sprite is drawn keyed.
    std::uint64_t words = 0;
    // This pass counts the words and the next one writes them, so both must trim rows alike or the
    // writing would overrun the buffer. A row drawn in columns 2 to 5 takes six words: skip 2,
    // count 4 and four pixels. A row with nothing drawn still takes two, both 0.
    for (i64 y = 0; y < h; ++y) {
        const u16* row = scratch_.Row(static_cast<int>(y));
        i64 first = 0, last = w;
        while (first < w && row[first] == key) ++first;
        while (last > first && row[last - 1] == key) --last;
        words += 2 + static_cast<std::uint64_t>(last - first);
    }
    // The buffer is replaced only when too small, so imageCapacity_ can exceed the image's size.
    if (words > imageCapacity_) {
        std::unique_ptr<u16[]> grown(new (std::nothrow) u16[words]);
        if (!grown) return false;
        image_.data = std::move(grown);
        imageCapacity_ = static_cast<u32>(words);
    }
    u16* out = image_.data.get();
    for (i64 y = 0; y < h; ++y) {
        const u16* row = scratch_.Row(static_cast<int>(y));
        i64 first = 0, last = w;
        while (first < w && row[first] == key) ++first;
        while (last > first && row[last - 1] == key) --last;
        *out++ = static_cast<u16>(last > first ? first : 0);
        *out++ = static_cast<u16>(last - first);
        out = std::copy(row + first, row + last, out);
    }
    image_.size = static_cast<u32>(words);
    image_.loaded = 1;
    // A frame's remembered fit goes by the serial, so new pixels in the same buffer need a new
    // one.
    image_.Renew();
    frame_.width = static_cast<u16>(w);
    frame_.height = static_cast<u16>(h);
    frame_.mode = kSpriteKeyed;
    dx_ = static_cast<i32>(b.left);
    dy_ = static_cast<i32>(b.top);
    return true;
}

bool TextImage::Draw(const SpriteBank& font, const char* text, u32 length, bool wrap, i32 width,
                     Surface& target, i32 x, i32 y, bool dimmed) {
    // Pixels without a serial may change unseen.
    if (!font.image || font.image->serial == 0 || !font.frames) return false;
    // Part of the request, because the kept picture uses the target's key colour for its
    // transparent pixels.
    const u16 key = target.keyColour;
    if (!Same(font, text, length, wrap, width, key, dimmed)) {
        Remember(font, text, length, wrap, width, key, dimmed);
        if (!made_) return false;
        // The outcome is kept along with the request, so a text Make refused is not measured again
        // at every draw.
        kept_ = Make(font, text, length, wrap, width, key, target, dimmed);
    }
    if (!kept_) return false;
    // A text with nothing visible has an empty frame and still counts as drawn.
    if (frame_.width && frame_.height)
        DrawRuns(target, image_, frame_, x + dx_, y + dy_, RunStyle::Keyed, false);
    return true;
}
