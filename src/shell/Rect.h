// A rectangle in pixels: left and top included, right and bottom excluded.
#pragma once

#include "shell/Types.h"

struct Rect {
    i32 left = 0;
    i32 top = 0;
    i32 right = 0;
    i32 bottom = 0;
};
