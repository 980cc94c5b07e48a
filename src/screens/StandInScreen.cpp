/*
 * Shows a title, an optional detail line and a hint on black, and waits for a click or a lost
 * session. Enter lays one hot zone over the whole display, whose command comes back to
 * HandleEvent; Leave takes it away again. Draw repaints the whole screen each time, so nothing of
 * an earlier frame has to be wiped. The large title is drawn pixel by pixel here, the smaller
 * lines by the font's own text run.
 */
#include "screens/StandInScreen.h"

#include <cstdio>
#include <cstring>

#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/InputDevices.h"
#include "ui/Blitters.h"
#include "ui/ClipRegion.h"
#include "ui/GlyphMap.h"
#include "ui/MouseCursor.h"
#include "ui/TitleBanks.h"

namespace {

constexpr i32 kTitleFont = 1;   // "T_Menu00", drawn at twice its size
constexpr i32 kDetailFont = 8;  // "T_Info00"
constexpr i32 kHintFont = 28;   // "T_Menu02"
constexpr i32 kTitleTop = 240;

// Draws one glyph's pixels as 2 x 2 blocks, its box's top-left at (x, y), inside the surface.
void DrawDoubled(const SpriteFrame& f, const SpriteImage& image, Surface& s, i32 x, i32 y) {
    if (!FrameFits(f, image)) return;
    const u16* rec = image.data.get() + f.offset / 2;
    const i32 w = s.BitsWidth(), h = s.BitsHeight();
    for (i32 r = 0; r < f.height; ++r) {
        const i32 skip = rec[0], count = rec[1];
        const u16* px = rec + 2;
        rec += 2 + count;
        for (i32 i = 0; i < count; ++i) {
            // Pixels in the surface's key colour are left out, so what lies behind the glyph stays
            // visible.
            if (px[i] == s.keyColour) continue;
            for (i32 dy = 0; dy < 2; ++dy) {
                const i32 yy = y + 2 * r + dy;
                if (yy < 0 || yy >= h) continue;
                for (i32 dx = 0; dx < 2; ++dx) {
                    const i32 xx = x + 2 * (skip + i) + dx;
                    // The bounds are tested for each target pixel, so a glyph that crosses the
                    // edge is cut there and not dropped whole.
                    if (xx >= 0 && xx < w) s.Row(yy)[xx] = px[i];
                }
            }
        }
    }
}

// The width of a text in a font at its own size.
i32 TextWidth(const SpriteBank* font, const char* text) {
    if (!font || !font->loaded) return 0;
    i32 pen = 0;
    // A character without a frame adds no width, just as DrawLargeText skips it, so the measured
    // and the drawn title agree and the centring holds.
    for (const char* c = text; *c; ++c)
        if (const SpriteFrame* f = font->Frame(GlyphOf(static_cast<u8>(*c)))) pen += f->width;
    return pen;
}

void DrawCentred(i32 font, const char* text, Surface& target, i32 top) {
    SpriteBank* bank = GetTitleBank(font);
    if (!bank || !bank->loaded || !text[0]) return;
    DrawTextRun(*bank, text, static_cast<u32>(std::strlen(text)), &target,
                (Display::kWidth - TextWidth(bank, text)) / 2, top);
}

}  // namespace

i32 LargeTextWidth(i32 font, const char* text) { return 2 * TextWidth(GetTitleBank(font), text); }

i32 DrawLargeText(i32 font, const char* text, Surface& target, i32 x, i32 y) {
    const SpriteBank* bank = GetTitleBank(font);
    if (!bank || !bank->loaded || !bank->image || !target.Bits()) return 0;
    const SpriteFrame* blank = bank->Frame(0);
    // The first frame's hot spot gives the common base line. With a base of 12, a glyph whose hotY
    // is 9 starts 2 * (12 - 9) = 6 pixels below y.
    const i32 base = blank ? blank->hotY : 0;
    i32 pen = 0;
    for (const char* c = text; *c; ++c) {
        const SpriteFrame* f = bank->Frame(GlyphOf(static_cast<u8>(*c)));
        if (!f) continue;
        // The pen and the hot spots count in the font's own pixels; they are doubled here, and the
        // sum again in the returned width.
        DrawDoubled(*f, *bank->image, target, x + 2 * (pen - f->hotX), y + 2 * (base - f->hotY));
        pen += f->width;
    }
    return 2 * pen;
}

void StandInScreen::Enter() {
    Screen::Enter();
    ++enterCount;
    g_clipRect = ClipRegion{0, 0, Display::kWidth, Display::kHeight};
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
    zone_.left = 0;
    zone_.top = 0;
    zone_.right = Display::kWidth;
    zone_.bottom = Display::kHeight;
    zone_.SetCommand(kClickCommand, 0, 0, 0);
    AddWidget(&zone_);
}

void StandInScreen::Leave() {
    RemoveAllWidgets();
    Screen::Leave();
}

void StandInScreen::HandleEvent(const UiEvent* event) {
    // Tested before the click, so a lost session gets through even on a screen whose clicks lead
    // nowhere.
    if (runningGame && event->id == kSessionLost) {
        EndOnNetworkError();
        return;
    }
    if (event->id != kClickCommand || event->kind != kEventReleased) return;
    Screen* next = nullptr;
    switch (back) {
    case Back::Desk: next = &g_virtualDeskScreen; break;
    // Returning here keeps the null `next` from reaching SwitchScreen.
    case Back::Stay: return;
    }
    g_app.SwitchScreen(next, true);
}

void StandInScreen::Detail(char* out, int size) const {
    // An empty text makes DrawCentred return at once, so a screen without a detail line shows
    // none. A size of 0 leaves no room even for the terminator.
    if (size > 0) out[0] = '\0';
}

void StandInScreen::Draw() {
    Surface& screen = g_display.backBuffer;
    target = &screen;
    ColourFill(screen, 0);
    const i32 width = LargeTextWidth(kTitleFont, title);
    DrawLargeText(kTitleFont, title, screen, (Display::kWidth - width) / 2, kTitleTop);

    char detail[96];
    Detail(detail, sizeof detail);
    DrawCentred(kDetailFont, detail, screen, kTitleTop + 70);
    const char* hint = back == Back::Desk ? "Click anywhere to go back to the desk." : "";
    DrawCentred(kHintFont, hint, screen, kTitleTop + 110);

    DrawWidgets();
    g_mouseCursor.Draw(g_input.mouseX, g_input.mouseY, target);
}
