// The small drawing primitives of the charts, on a locked 16-bit surface. Pixels outside the
// surface are skipped.
#pragma once

#include "shell/Surface.h"
#include "shell/Types.h"

// `length` pixels to the right in pairs, white then the colour; a single last pixel gets the
// colour.
void DrawDottedHLine(Surface& surface, i32 x, i32 y, i32 length, u16 colour);
// `length` pixels downwards, alternating the colour and white, starting with the colour.
void DrawDottedVLine(Surface& surface, i32 x, i32 y, i32 length, u16 colour);
// 256 colours of the surface's format blending the first colour (entry 0) into the second (255).
void BuildGradient(const Surface& surface, u8 red1, u8 green1, u8 blue1, u8 red2, u8 green2,
                   u8 blue2, u16 (&table)[256]);
// An anti-aliased line whose pixels take their colours from a gradient table running from the
// background (entry 0) to the line colour (entry 255).
void DrawGradientLine(Surface& surface, i32 x1, i32 y1, i32 x2, i32 y2, const u16 (&table)[256]);
