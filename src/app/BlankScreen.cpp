#include "app/BlankScreen.h"

#include <cstring>

#include "shell/Display.h"

BlankScreen g_blankScreen;

void BlankScreen::Draw() {
    if (u16* pixels = g_display.BackBuffer())
        std::memset(pixels, 0, static_cast<size_t>(Display::kHeight) * g_display.Pitch());
}
