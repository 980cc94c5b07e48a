// Drawing helpers of the inbox's and the reader's placeholder art.
#pragma once

#include <cstdint>
#include <string>

#include "Formats.h"
#include "SpriteFormats.h"

namespace readerart {

using mkdata::Rgb;
using mkdata::SpriteArt;

inline std::uint16_t C(Rgb c) { return mkdata::ArtColour(c); }

// An opaque frame shaded from `top` to `bottom`.
SpriteArt Gradient(int w, int h, Rgb top, Rgb bottom);
// Fills a rectangle of the frame the same way.
void GradientRect(SpriteArt& a, int x, int y, int w, int h, Rgb top, Rgb bottom);
// A label as DrawArtLabel draws it.
void Text(SpriteArt& a, int x, int baseline, int size, const std::string& text, Rgb colour,
          bool centred = false, bool bold = false);
// The largest size up to `size` at which the text fits `width` pixels.
int FitSize(const std::string& text, int width, int size, bool bold);
// A tiny 3 x 5 pixel digit 0 or 1, for the streams of figures.
void Bit(SpriteArt& a, int x, int y, bool one, std::uint16_t c);
// A copy of a true-colour picture as an opaque frame.
SpriteArt FromPicture(const mkdata::Picture& p);

}  // namespace readerart
