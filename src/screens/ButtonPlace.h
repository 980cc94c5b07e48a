// How a screen lays out a button of the ordinary kind.
#pragma once

#include "shell/Types.h"
#include "ui/Button.h"

// Drawn from the bank's frames from `frame` at (x, y), shown and enabled, posting `command`.
void PlaceButton(Button& button, u16 frame, u16 x, u16 y, u16 command);
