// What the menu-type screens share (the main menu and its options, credits and game over, and
// the network set-up and lobby screens): a full-screen background picture with a redraw
// countdown and the cursor's last two places, the menu Leave and RequestRedraw, the menu click
// sound, and the two flags the network screens and the menus leave for one another.
#pragma once

#include "media/EffectSounds.h"
#include "screens/ScreenPicture.h"
#include "shell/Rect.h"
#include "shell/Screen.h"
#include "shell/Types.h"

class MenuScreen : public Screen {
public:
    constexpr MenuScreen() = default;

    // Channels 1, 2, 3 and 5 stopped (channel 4 finishes the click that left), the title banks
    // "T_Menu00" and "T_Menu01" unloaded, every widget removed.
    void Leave() override;
    void RequestRedraw() override { redrawCountdown = kRedrawFrames; }

    // Frames that still copy the whole background.
    u8 redrawCountdown = 0;
    // Where the cursor's box was drawn in the last frame and in the one before.
    u16 cursorX = 0, cursorY = 0, previousX = 0, previousY = 0;

protected:
    // What Enter starts with: the picture (".tga" added) read into the composition buffer, the
    // countdown at 3, the clip region over the whole screen.
    void EnterMenuPicture(const char* picture);
    // The menu drawing, once a frame. A background marked unloaded is read again, the countdown
    // set to 3 and nothing copied in that frame; otherwise the whole background is copied while
    // the countdown runs (or every frame when `wholeEveryFrame`). Then the background under the
    // cursor's earlier boxes, the widgets and the cursor. A picture that cannot be read is tried
    // again each frame, black meanwhile, with one line on stderr for the screen.
    void DrawMenu(const char* picture, bool wholeEveryFrame);
    // The Leave of the screens that also stop channel 4 (the options and the game over).
    void LeaveStoppingEveryChannel();

    // Copies the background under the cursor's boxes of the two frames before (the presenter
    // keeps one buffer, so both may still show), clipped to the screen.
    void RestoreUnderCursor();
    // The widgets in list order, then the cursor at the mouse, on the back buffer; records
    // where the cursor's box went.
    void DrawWidgetsAndCursor();

private:
    bool ReadMenuPicture(const char* picture);
    void LeaveWith(bool stopTheClick);

    bool pictureReported_ = false;
};

// The menu click: channel 4 emptied, then the in-memory effect (by default "3.wav") played once.
void PlayMenuClick(int slot = kEffectLeave);

// Reads the picture `name` (".tga" added) from the data root into the composition buffer and
// marks it loaded. A missing or unreadable picture gives a line on stderr and black, and still
// counts as loaded, so no frame reads the file again.
bool LoadBackgroundPicture(const char* name);

// Set on the machine that hosts the session (the hosting screen), cleared on a joining one (the
// session list); the main menu offers the options only while it is set.
extern i32 g_isHost;
// Set by the screens of a running game; the product-line screen's back button needs it.
extern i32 g_gameRunning;
