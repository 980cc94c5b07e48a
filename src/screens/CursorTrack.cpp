/*
 * Draws a screen's widgets and then the pointer between one LockOnce and its Unlock, after moving
 * the last box position into previousX and previousY.
 */
#include "screens/CursorTrack.h"

#include "shell/Display.h"
#include "shell/InputDevices.h"
#include "shell/Screen.h"
#include "ui/MouseCursor.h"

void DrawWidgetsAndCursor(Screen& screen, CursorTrack& track) {
    Surface& back = g_display.backBuffer;
    const MouseCursor& cursor = g_mouseCursor;
    track.previousX = track.x;
    track.previousY = track.y;
    // Held at 0 near the edge, where u16 would wrap: mouse 3 less hot spot 5 gives 0, not 65534.
    track.x =
        static_cast<u16>(g_input.mouseX > cursor.lastHotX ? g_input.mouseX - cursor.lastHotX : 0);
    track.y =
        static_cast<u16>(g_input.mouseY > cursor.lastHotY ? g_input.mouseY - cursor.lastHotY : 0);
    back.LockOnce();
    screen.DrawWidgets();
    g_mouseCursor.Draw(g_input.mouseX, g_input.mouseY, screen.target);
    back.Unlock();
}
