// The pointer drawn last over a screen that copies its whole picture every frame, and where its
// box was drawn in the last frame and the one before.
#pragma once

#include "shell/Types.h"

class Screen;

struct CursorTrack {
    u16 x = 0, y = 0, previousX = 0, previousY = 0;
};

// Draws the screen's widgets and then the pointer over the locked back buffer; records where.
void DrawWidgetsAndCursor(Screen& screen, CursorTrack& track);
