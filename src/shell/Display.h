// The display: its fixed set of 16-bit surfaces on CPU memory, shown by the platform layer, in
// full screen or in a window.
#pragma once

#include "shell/Rect.h"
#include "shell/Surface.h"
#include "shell/Types.h"

class Display {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    // The side panel's surface in full screen; windowed it has the screen's size.
    static constexpr u16 kPdaFullWidth = 416;
    static constexpr u16 kPdaFullHeight = 535;
    // The tall surface of scrolled text.
    static constexpr u16 kPanelWidth = 462;
    static constexpr u16 kPanelHeight = 800;

    // Start-up state: 800 by 600, the window rectangle 0,0,800,600, nothing created.
    void Construct();
    // Starts the platform's display and opens the window; false when there is no display.
    bool CreateDirectDraw();
    // Releases the surfaces and closes the window.
    void Destroy();

    // The surface set of the current mode (`windowed` of the application); sets the redraw
    // request and rebinds the background and side-panel holders, marked empty.
    bool CreateSurfaces();
    void ReleaseSurfaces();
    // Shows the back buffer.
    void Present();
    bool CreatePanelSurface();
    void ReleasePanelSurface();
    // The presenter keeps the window's picture in place by itself, so a moved window changes
    // nothing here.
    void UpdateWindowRects() {}

    // `blitRect` of the source to (`blitX`, `blitY`) of the destination, clipped to both.
    bool BlitFast(Surface& source, Surface& dest);
    bool BlitFastWait(Surface& source, Surface& dest) { return BlitFast(source, dest); }

    void ClearRedrawRequest() { redrawRequest = 0; }

    // The back buffer's memory, as the harness reads it.
    u16* BackBuffer() const { return backBuffer.Bits(); }
    int Pitch() const { return static_cast<int>(backBuffer.BitsPitch()); }

    Rect windowRect{0, 0, kWidth, kHeight};
    Rect sourceRect{};
    Rect destRect{};
    Rect blitRect{};
    i32 blitX = 0;
    i32 blitY = 0;
    i32 width = kWidth;
    i32 height = kHeight;
    Surface primary;
    Surface backBuffer;
    Surface inMemory;
    Surface backBuf;
    Surface pda;
    Surface panel;
    u8 directDraw = 0;  // 1 once the window and its presenter are up
    u32 redrawRequest = 0;
    u32 panelWanted = 0;

private:
    bool CreateOrReport(Surface& surface, u16 w, u16 h, const char* failure);
};

extern Display g_display;

// The whole source onto the whole destination (the part both cover when their sizes differ).
bool BlitWhole(Surface& source, Surface& dest);
bool BlitWholeRop(Surface& source, Surface& dest);
// Colour-fill blits.
bool ColourFill(Surface& dest, u16 colour);
bool ColourFillRect(Surface& dest, const Rect& rect, u16 colour);
