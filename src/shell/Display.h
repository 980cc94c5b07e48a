// The display: the 16-bit back buffer the screens draw into, shown by the platform.
#pragma once

#include <vector>

#include "shell/Types.h"

class Display {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // Opens the window in the application's mode; false when the display cannot start.
    bool Create();
    void Destroy();
    void CreateSurfaces();
    void ReleaseSurfaces();
    void Present();
    void UpdateWindowRect() {}
    void ClearRedrawRequest() { redrawRequest = false; }

    u16* BackBuffer() { return backBuffer_.empty() ? nullptr : backBuffer_.data(); }
    int Pitch() const { return kWidth * 2; }

    bool created = false;
    bool redrawRequest = false;

private:
    std::vector<u16> backBuffer_;
};

extern Display g_display;
