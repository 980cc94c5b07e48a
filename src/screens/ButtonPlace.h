// How a screen lays out a button of the ordinary kind.
#pragma once

#include <initializer_list>

#include "shell/Types.h"
#include "ui/Button.h"
#include "ui/ScrollBar.h"

// Drawn from the bank's frames from `frame` at (x, y), shown and enabled, posting `command`
// with `data`.
void PlaceButton(Button& button, u16 frame, u16 x, u16 y, u16 command, u32 data = 0);
// Each of them shown and enabled.
void ShowButtons(std::initializer_list<Button*> buttons);
// The scroll bar at the right of the sheet the inbox, the reader and the web sites share,
// posting `command`, at `value`.
void PlaceSheetScrollBar(ScrollBar& bar, u16 command, i32 value);
