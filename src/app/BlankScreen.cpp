#include "app/BlankScreen.h"

#include "shell/Display.h"
#include "shell/InputDevices.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"

constinit BlankScreen g_blankScreen;

void BlankScreen::Enter() {
    Screen::Enter();
    g_clipRect.right = Display::kWidth;
    g_clipRect.bottom = Display::kHeight;
}

void BlankScreen::Draw() {
    target = &g_display.backBuffer;
    ColourFill(g_display.backBuffer, 0);
    DrawWidgets();
    g_mouseCursor.Draw(g_input.mouseX, g_input.mouseY, target);
}
