/*
 * Shared pieces for screens about rival companies: sprite set-up, text from bounded fields, float
 * to integer conversion and the drawing of a frame. Both sprite loaders place and show the widget
 * before loading, and return false before setting any timing when the load fails. The frame
 * routine restores a lost picture first, reloads it if it is not loaded, and only then copies it
 * and draws the widgets and pointer over it.
 */
#include "screens/rivals/CompetitorParts.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "screens/LabelText.h"
#include "screens/ScreenPicture.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/InputDevices.h"
#include "shell/Screen.h"
#include "shell/SurfaceImage.h"
#include "ui/MouseCursor.h"

namespace competitor {

namespace {

void ShowAt(SpriteWidget& widget, u16 x, u16 y) {
    widget.PlaceAt(x, y);
    widget.cut = 0;
    widget.shown = kShown;
}

}  // namespace

bool LoopNewsAnimation(SpriteWidget& widget, const char* name, u16 x, u16 y, u16 msPerFrame) {
    ShowAt(widget, x, y);
    if (!widget.loaded && !widget.Load(name, kDataNews)) return false;
    widget.ResetFrames();
    widget.anim.msPerFrame = msPerFrame;
    widget.anim.mode = kAnimLooping;
    return true;
}

// Calls Load every time without looking at `loaded`, so SiteScreen::LoadArt unloads its widgets
// first.
bool LoadRootSprite(SpriteWidget& widget, const char* name, u16 x, u16 y, i32 frame,
                    u16 msPerFrame) {
    ShowAt(widget, x, y);
    if (!widget.Load(name, kDataRoot)) return false;
    AnimatedSprite& a = widget.anim;
    a.msPerFrame = msPerFrame;
    if (frame >= 0) a.Hold(static_cast<u8>(frame));
    else a.mode = kAnimLooping;
    return true;
}

u32 NameLength(const char* field, u32 size) {
    // The search stops at `size`, so 16 bytes without a terminator count as 16.
    const void* end = std::memchr(field, '\0', size);
    return end ? static_cast<u32>(static_cast<const char*>(end) - field) : size;
}

void ShowText(TextLabel& label, const char* text, u32 n) {
    if (text && n) label.SetText(text, n);
    else label.Clear();
}

void PlaceLabel(TextLabel& label, i32 font, u16 x, u16 y, u16 right, u16 bottom) {
    ::PlaceLabel(label, font, x, y, right, bottom);
    label.shown = kShown;
}

i32 TruncateToI32(f32 value) {
    if (std::isnan(value)) return 0;
    // 2^31 is exact in a float; every float below it truncates into range.
    if (value >= 2147483648.0f) return std::numeric_limits<i32>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<i32>::min();
    return static_cast<i32>(value);
}

void DrawPictureWidgetsAndCursor(Screen& screen, const char* picture, bool& reported,
                                 u8& redrawCountdown, CursorTrack& track) {
    Display& d = g_display;
    RestoreLostPicture();
    if (!g_backgroundLoaded) {
        LoadScreenPicture(picture, reported, PictureMiss::BlackEachFrame);
        redrawCountdown = kRedrawFrames;
    }
    BlitWhole(d.backBuf, d.backBuffer);
    DrawWidgetsAndCursor(screen, track);
}

}  // namespace competitor
