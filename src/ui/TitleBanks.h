// The thirty title banks: the fonts of the labels and the screens' title lettering, each a
// sprite bank with its own image in the data directory's "Fontes" folder, loaded on first use.
#pragma once

#include "shell/Types.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"

inline constexpr i32 kTitleBankCount = 30;

struct TitleBank {
    SpriteBank bank;
    SpriteImage image;
};

extern TitleBank g_titleBanks[kTitleBankCount];

// The bank's name, or null outside 0..29.
const char* TitleBankName(i32 index);
// The bank of index 0..29, loaded (and converted to the back buffer's format) first when it is
// not; null for any other index. A bank whose files cannot be read stays unloaded, and the
// next request tries again.
SpriteBank* GetTitleBank(i32 index);
// Frees a bank and its image; the next use loads them again.
void UnloadTitleBank(i32 index);
void ReleaseTitleBanks();
