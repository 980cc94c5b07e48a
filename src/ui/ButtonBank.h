// The button art "buttn": four frames per button (disabled, normal, highlighted, down), drawn by
// the buttons, the side panel and the compound widgets.
#pragma once

#include "shell/Surface.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"

// The frames of one button from its first: disabled, normal, highlighted, down.
inline constexpr u16 kFramesPerButton = 4;

extern SpriteBank g_buttonBank;
extern SpriteImage g_buttonImage;

// The frame table first, then "buttn.gfx" as it is; without it "buttn.gf2", converted to the
// surface's format and written back as "buttn.gfx". A set whose files are missing stays empty.
void LoadButtonBank(const Surface* surface);
void ReleaseButtonBank();
