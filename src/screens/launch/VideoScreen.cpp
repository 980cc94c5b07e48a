/*
 * Switches the display to a low size, plays a video stream there and returns to the normal size
 * for the next screen. PlayVideoScreen stores the name and the follower, Enter changes the size
 * and opens the stream, and Draw advances it until it is over. A failed start and a finished video
 * both go through End, so the normal size is asked for again on either path.
 */
#include "screens/launch/VideoScreen.h"

#include <cstdio>

#include "media/MusicPlaylist.h"
#include "media/VideoStream.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/SurfaceImage.h"

constinit VideoScreen g_videoScreen;
constinit HotZone g_videoHotZone;

namespace {

// In the two larger modes the offsets leave equal margins about the same area: 512 - 2 * 79 and
// 640 - 2 * 143 are both 354, 384 - 2 * 48 and 480 - 2 * 96 both 288.
struct LowMode {
    i32 width, height, left, top;
};
// The sizes tried in turn, and where the picture stands in each.
constexpr LowMode kLowModes[] = {{400, 300, 0, 0}, {512, 384, 79, 48}, {640, 480, 143, 96}};

bool SetDisplaySize(i32 width, i32 height) {
    g_display.width = width;
    g_display.height = height;
    g_display.ReleaseSurfaces();
    return g_display.CreateSurfaces();
}

}  // namespace

void PlayVideoScreen(const char* name, Screen* next, bool dropPending) {
    // A video with nowhere to go after it would leave the player on a screen without a way on.
    if (!next) return;
    // The name is copied, cut to 255 characters if longer, and a null one becomes empty. Both
    // fields are written before the switch because Enter reads them, the follower through End when
    // the start fails.
    std::snprintf(g_videoScreen.fileName, sizeof g_videoScreen.fileName, "%s", name ? name : "");
    g_videoScreen.nextScreen = next;
    g_app.SwitchScreen(&g_videoScreen, dropPending);
}

bool VideoScreen::EnterLowMode() {
    for (const LowMode& m : kLowModes) {
        if (SetDisplaySize(m.width, m.height)) {
            pictureLeft = m.left;
            pictureTop = m.top;
            return true;
        }
    }
    return false;
}

void VideoScreen::Enter() {
    Screen::Enter();
    if (!keepMusic) g_musicPlaylist.Pause();
    pictureLeft = pictureTop = 0;
    g_videoHotZone.left = 0;
    g_videoHotZone.top = 0;
    g_videoHotZone.right = 800;
    g_videoHotZone.bottom = 600;
    g_videoHotZone.SetCommand(kStopCommand, 0, 0, 0);
    AddWidget(&g_videoHotZone);

    // The stream is opened only once a low size stands.
    if (!EnterLowMode() || !g_videoStream.Open(fileName)) {
        End();
        return;
    }
    // Every buffer the picture is shown from starts black.
    ColourFill(g_display.backBuffer, 0);
    g_display.Present();
    ColourFill(g_display.backBuffer, 0);
}

void VideoScreen::Draw() {
    if (!g_videoStream.Update(pictureLeft, pictureTop)) End();
}

void VideoScreen::HandleEvent(const UiEvent* event) {
    // The click just stops the stream; the change of screen is left to Draw, which calls End when
    // Update returns false.
    if (event->id == kStopCommand && event->kind == kEventReleased) g_videoStream.Stop();
}

void VideoScreen::Leave() {
    g_videoStream.Release();
    RemoveAllWidgets();
    Screen::Leave();
}

void VideoScreen::End() {
    g_videoStream.Stop();
    SetDisplaySize(Display::kWidth, Display::kHeight);
    // The surfaces were released with the change of size, so the next screen must read its picture
    // again.
    g_backgroundLoaded = 0;
    g_app.SwitchScreen(nextScreen, true);
}
