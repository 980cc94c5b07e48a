#include "shell/Display.h"

#include <algorithm>

#include "platform/Platform.h"
#include "shell/Application.h"

Display g_display;

bool Display::Create() {
    plat::Platform& platform = plat::Current();
    if (!platform.StartVideo()) return false;
    if (!platform.OpenWindow("Larkmoor", kWidth, kHeight, !g_app.windowed)) return false;
    created = true;
    return true;
}

void Display::Destroy() {
    ReleaseSurfaces();
    if (created) plat::Current().CloseWindow();
    created = false;
}

void Display::CreateSurfaces() {
    if (!created) return;
    plat::Platform& platform = plat::Current();
    platform.SetFullscreen(!g_app.windowed);
    platform.SetLogicalSize(kWidth, kHeight);
    backBuffer_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    redrawRequest = true;
}

void Display::ReleaseSurfaces() { backBuffer_.clear(); }

void Display::Present() {
    if (!created || backBuffer_.empty()) return;
    plat::Current().Present(backBuffer_.data(), kWidth, kHeight, Pitch());
}
