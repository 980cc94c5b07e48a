// Options the new-game set-up keeps for the office.
#pragma once

#include "shell/Types.h"

// The office scroll speed 0..2; the office scrolls (value + 1) steps at a time.
extern i32 g_scrollSpeed;
