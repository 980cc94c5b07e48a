/*
 * Gives the network screens their common frame. EnterBackground loads the picture and lists the
 * heading ahead of a screen's own widgets; Draw then copies the back buffer's picture each frame
 * and paints widgets and cursor over it. The free functions below place and fill labels, count
 * listed names and read typed text.
 */
#include "screens/lobby/RezoScreen.h"

#include <cctype>
#include <cstring>

#include "screens/LabelText.h"
#include "screens/ScreenPicture.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/SurfaceImage.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"

NetScreenHooks g_netScreenHooks;

void RezoScreen::LoadTexts() {
    Screen::LoadTexts();
    if (titled_) ShowText(title, "NETWORK ACCESS");
}

void RezoScreen::EnterBackground() {
    Screen::Enter();
    g_clipRect = ClipRegion{0, 0, Display::kWidth, Display::kHeight};
    LoadBackgroundPicture(background_);
    redrawCountdown = kRedrawFrames;
    if (!titled_) return;
    PlaceLabel(title, kTitleFont, 340, 93);
    AddWidget(&title);
}

void RezoScreen::GoOnAfterNetStep(i32 result, GameScreen next) {
    if (NetFailed(result)) {
        ShowScreen(GameScreen::NetworkError, false);
        return;
    }
    g_eventQueue.DropPending();
    ShowScreen(next, false);
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
}

void RezoScreen::Draw() {
    Display& d = g_display;
    target = &d.backBuffer;
    BlitWhole(d.backBuf, d.backBuffer);
    if (PictureToRead(redrawCountdown, d.backBuffer)) LoadBackgroundPicture(background_);
    RestoreUnderCursor();
    DrawUnderWidgets();
    DrawWidgetsAndCursor();
}

bool IsListedName(const char* name) {
    // The cast matters: isalpha is undefined for negative values, which a plain char can hold for
    // accented letters.
    return name && std::isalpha(static_cast<unsigned char>(name[0]));
}

i32 CountListedNames(const NetName* names, i32 limit) {
    i32 n = 0;
    while (n < limit && n < kNetListSize && IsListedName(names[n])) ++n;
    return n;
}

void PlaceLabel(TextLabel& label, i32 font, u16 x, u16 y, u16 width, u16 height) {
    const u8 wrap = width ? 1 : 0;
    // Turns sizes into edges: x 262 with width 284 gives a right edge of 546.
    PlaceLabel(label, font, x, y, static_cast<u16>(x + width), static_cast<u16>(y + height), wrap);
    label.shown = kShown;
    label.state = kStateNormal;
}

void ShowText(TextLabel& label, const char* text) {
    const u32 n = text ? static_cast<u32>(std::strlen(text)) : 0;
    if (n) label.SetText(text, n);
    else label.Clear();
}

void ReadTypedText(const TextInputField& field, char* out, u32 size) {
    if (!size) return;
    const char* text = field.GetText();
    u32 n = text ? static_cast<u32>(std::strlen(text)) : 0;
    // Drops the last byte before the cut to size: a field holding "Bob" and its caret has 4 bytes
    // and yields "Bob".
    if (n) --n;
    if (n >= size) n = size - 1;
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
}
