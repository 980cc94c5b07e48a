// Names as a player reads them. The launch carries every company and product name right-aligned
// in its field, with leading blanks, and the records keep them so; a player reads a name from
// its first character, wherever the screens show it.
#pragma once

#include "shell/Types.h"

// The name in a fixed field (up to its terminator or the field's end) without its leading
// blanks: where it starts, its length in `length` (0 for a name of blanks only).
const char* UnpaddedName(const char* field, u32 size, u32& length);

// A text that may hold such a name (a mail's subject or its sender) as a player reads it, into
// `out` with its terminator: no leading blanks, and each run of blanks as one blank. `text` is
// read up to its terminator or `size` bytes, `out` holds at most outSize - 1. Its length.
u32 UnpaddedText(const char* text, u32 size, char* out, u32 outSize);
