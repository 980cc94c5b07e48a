// What the competitor network and the company web sites share: the "messg010" animation of the
// News folder, company names read within their fields, and the pointer drawn last.
#pragma once

#include "screens/CursorTrack.h"
#include "shell/Types.h"
#include "ui/SpriteWidget.h"
#include "ui/TextLabel.h"

namespace competitor {

// Loads the animation from the News folder once (it stays loaded until Unload), restarts it
// and loops it at `msPerFrame`, its frames keyed at (x, y). False when the art is missing: the
// widget then draws nothing.
bool LoopNewsAnimation(SpriteWidget& widget, const char* name, u16 x, u16 y, u16 msPerFrame);
// The same for a set at the data root; `frame` >= 0 holds that frame still.
bool LoadRootSprite(SpriteWidget& widget, const char* name, u16 x, u16 y, i32 frame,
                    u16 msPerFrame);

// A name of a record's 16-byte field: the bytes up to its terminator or its end; names come
// from peers. Returns their count.
u32 NameLength(const char* field, u32 size);

// The label shows the first `n` bytes, or nothing for n 0.
void ShowText(TextLabel& label, const char* text, u32 n);
// Places a label: font of the title banks, top-left corner, no wrap.
void PlaceLabel(TextLabel& label, i32 font, u16 x, u16 y, u16 right, u16 bottom);

// A float figure as the gauges and labels take it: truncated toward zero, saturated to the
// i32 range, NaN as 0.
i32 TruncateToI32(f32 value);

// The frame of these screens: the picture (read again when the buffer was lost or it is not
// loaded, tried at every frame until it reads) copied whole, then the widgets and the pointer.
void DrawPictureWidgetsAndCursor(class Screen& screen, const char* picture, bool& reported,
                                 u8& redrawCountdown, CursorTrack& track);

}  // namespace competitor
