// The gauge art "Jauge": four frames per gauge style (background, fill, marker, end piece).
#pragma once

#include "shell/Surface.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"

extern SpriteBank g_jaugeBank;
extern SpriteImage g_jaugeImage;

// Reads "Jauge" from the data root, converting its pixels to the surface's format when they
// were read now. A set whose files are missing stays empty.
void LoadJaugeBank(const Surface* surface);
void ReleaseJaugeBank();
