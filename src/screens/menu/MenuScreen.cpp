/*
 * Draws the menu screens from two buffers: one keeps the background picture, and each frame is put
 * together on the back buffer from background copies, then the widgets, then the cursor. Entering
 * reads the picture and starts the redraw countdown. Once that has run out, just the patches under
 * the cursor's last two boxes are restored, unless the screen asks for whole copies. Leaving stops
 * sound channels, unloads the two menu fonts' title banks and empties the widget list.
 */
#include "screens/menu/MenuScreen.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "media/SoundChannels.h"
#include "screens/ScreenPicture.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/InputDevices.h"
#include "shell/SurfaceImage.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"
#include "ui/TitleBanks.h"

constinit i32 g_isHost = 0;
constinit i32 g_gameRunning = 0;

namespace {
constexpr i32 kMenuFont = 1;     // "T_Menu00"
constexpr i32 kMenuFontLit = 2;  // "T_Menu01"
}  // namespace

void MenuScreen::Leave() { LeaveWith(false); }

void MenuScreen::LeaveStoppingEveryChannel() { LeaveWith(true); }

void MenuScreen::LeaveWith(bool stopTheClick) {
    ClearOpen();
    if (stopTheClick) StopSoundChannels();
    else StopSoundChannelsButTheClick();
    UnloadTitleBank(kMenuFont);
    UnloadTitleBank(kMenuFontLit);
    RemoveAllWidgets();
}

bool MenuScreen::ReadMenuPicture(const char* picture) {
    char file[64];
    std::snprintf(file, sizeof file, "%s.tga", picture);
    return LoadScreenPicture(file, pictureReported_, PictureMiss::BlackEachFrame);
}

void MenuScreen::EnterMenuPicture(const char* picture) {
    Screen::Enter();
    ReadMenuPicture(picture);
    g_clipRect = ClipRegion{0, 0, Display::kWidth, Display::kHeight};
    redrawCountdown = kRedrawFrames;
}

void MenuScreen::DrawMenu(const char* picture, bool wholeEveryFrame) {
    Display& d = g_display;
    target = &d.backBuffer;
    if (!g_backgroundLoaded) {
        redrawCountdown = kRedrawFrames;
        // Still missing: black, not the screen before.
        if (!ReadMenuPicture(picture)) BlitWhole(d.backBuf, d.backBuffer);
    } else if (wholeEveryFrame || redrawCountdown > 0) {
        BlitWhole(d.backBuf, d.backBuffer);
        // With whole copies every frame the countdown may already stand at 0; the test keeps the
        // unsigned byte from wrapping to 255.
        if (redrawCountdown > 0) --redrawCountdown;
    }
    RestoreUnderCursor();
    DrawWidgetsAndCursor();
}

void MenuScreen::RestoreUnderCursor() {
    const MouseCursor& cursor = g_mouseCursor;
    for (const auto& [x, y] : {std::pair{previousX, previousY}, std::pair{cursorX, cursorY}})
        CopyBackgroundRect(Rect{x, y, x + cursor.lastWidth, y + cursor.lastHeight});
}

void MenuScreen::DrawWidgetsAndCursor() {
    target = &g_display.backBuffer;
    DrawWidgets();
    const MouseCursor& cursor = g_mouseCursor;
    g_mouseCursor.Draw(g_input.mouseX, g_input.mouseY, target);
    // The last box moves to the older place before the new one overwrites it, or
    // RestoreUnderCursor would lose one of its two patches.
    previousX = cursorX;
    previousY = cursorY;
    // Clamped before narrowing to u16: a mouse at 3 with its hot spot at 5 gives -2, which would
    // wrap to 65534 instead of stopping at 0.
    cursorX =
        static_cast<u16>(std::clamp<i32>(g_input.mouseX - cursor.lastHotX, 0, Display::kWidth));
    cursorY =
        static_cast<u16>(std::clamp<i32>(g_input.mouseY - cursor.lastHotY, 0, Display::kHeight));
}

void PlayMenuClick(int slot) { PlayEffectSound(kClickChannel, slot); }

bool LoadBackgroundPicture(const char* name) {
    char file[64];
    std::snprintf(file, sizeof file, "%s.tga", name);
    bool reported = false;  // each read says what failed
    return LoadScreenPicture(file, reported, PictureMiss::BlackUntilEnter);
}
