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
    // Read before the back buffer was made, so its pixels are still the files' 5-6-5.
    bool unconverted = false;
    // Its files did not read and that was said: the next requests try again quietly.
    bool reported = false;
};

extern TitleBank g_titleBanks[kTitleBankCount];

// The bank's name, or null outside 0..29.
const char* TitleBankName(i32 index);
// The bank of index 0..29, loaded (and converted to the back buffer's format) first when it is
// not; null for any other index. A bank whose files cannot be read stays unloaded, and the
// next request tries again; only the first failure since it last loaded writes a line.
SpriteBank* GetTitleBank(i32 index);
// Reads the bank of index 0..29 now, without a line on stderr, for a check made before the
// display exists; its pixels are converted on its first use. What a failed read gives; the bank
// is left unloaded then.
SetRead PreloadTitleBank(i32 index);
// Frees a bank and its image; the next use loads them again.
void UnloadTitleBank(i32 index);
void ReleaseTitleBanks();
