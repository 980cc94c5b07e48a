#include "app/BlankScreen.h"

#include "shell/Display.h"

BlankScreen g_blankScreen;

void BlankScreen::Draw() { ColourFill(g_display.backBuffer, 0); }
