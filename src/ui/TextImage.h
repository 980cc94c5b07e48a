// A label's text as it draws, kept as one keyed sprite: its glyphs are laid out and drawn into
// it once per content (text, font, layout width, key colour, dimmed or not) and the sprite is
// what each frame copies, clipped like the glyphs would be. Only keyed glyphs are kept so: an
// opaque or shadowed one depends on what lies under it, and such a text is drawn glyph by glyph.
#pragma once

#include <memory>

#include "shell/Surface.h"
#include "shell/Types.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"

// One glyph of a laid-out text: its frame with the box's top-left corner at (x, y).
struct PlacedGlyph {
    u8 glyph;
    const SpriteFrame* frame;
    i32 x, y;
};

// Hands every glyph a text draws, in drawing order, to sink(context, glyph); the label's layout
// (TextLabel.cpp) from (x, y).
using GlyphSink = void (*)(void* context, const PlacedGlyph& glyph);
void PlaceLabelGlyphs(const SpriteBank& font, const char* text, u32 length, bool wrap, i32 width,
                      i32 x, i32 y, GlyphSink sink, void* context);

// `colour` of the surface's format at half its brightness, each channel halved; never the key.
u16 DimmedColour(u16 colour, const Surface& format);

class TextImage {
public:
    // The text drawn at (x, y) into the target from the kept sprite, made again first when the
    // content changed; `dimmed` draws every pixel at half its brightness. False when the text
    // cannot be kept (its font's pixels have no serial, or a glyph is not keyed, or the text
    // spreads too far): the caller draws it glyph by glyph.
    bool Draw(const SpriteBank& font, const char* text, u32 length, bool wrap, i32 width,
              Surface& target, i32 x, i32 y, bool dimmed = false);

private:
    bool Same(const SpriteBank& font, const char* text, u32 length, bool wrap, i32 width, u16 key,
              bool dimmed) const;
    void Remember(const SpriteBank& font, const char* text, u32 length, bool wrap, i32 width,
                  u16 key, bool dimmed);
    // Lays the text out and draws it into the sprite; false when it cannot be kept.
    bool Make(const SpriteBank& font, const char* text, u32 length, bool wrap, i32 width, u16 key,
              const Surface& format, bool dimmed);

    // What the sprite was made from.
    std::unique_ptr<char[]> text_;
    u32 capacity_ = 0;
    u32 length_ = 0;
    const SpriteBank* font_ = nullptr;
    const SpriteFrame* frames_ = nullptr;
    const SpriteImage* fontImage_ = nullptr;
    u32 fontSerial_ = 0;
    u16 frameCount_ = 0;
    u16 key_ = 0;
    i32 width_ = 0;
    bool wrap_ = false;
    bool dimmed_ = false;
    bool made_ = false;
    bool kept_ = false;  // false: drawn glyph by glyph

    // The sprite: one row record per row of the text's box, its pixels from the first to the
    // last one a glyph drew; its box's corner lies at (dx, dy) from the label's position.
    SpriteImage image_;
    u32 imageCapacity_ = 0;
    SpriteFrame frame_;
    i32 dx_ = 0, dy_ = 0;
    // Where the glyphs are drawn first; kept for the next content.
    Surface scratch_;
};
