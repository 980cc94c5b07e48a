// The money texts of labels and numeric fields, written with the separators and currency
// sign of g_numberFormatChars. Both write only inside the buffer they are given.
#pragma once

#include "shell/Types.h"

// The text a label's SetAmount shows. `digits` is a number printed with two decimals ("%.2f")
// and `n` its length; `width` right-aligns it with blanks in front (0 or a smaller width: its
// natural width); style 2 has no currency sign, styles other than 0 and 2 put "K" in front.
// A result longer than outSize - 1 keeps its "K" and its last characters. Returns the length
// written, 0 (nothing written) for a text that is not such a number.
u32 FormatAmount(const char* digits, u32 n, u32 width, u32 style, char* out, u32 outSize);

// The text of `count` raw digits as a field shows them: currency sign, blank, the digits
// grouped by three, the decimal separator and "00". Returns its length, MoneyDigitsLength
// (count); 0, with nothing written, when that does not fit outSize - 1.
u32 FormatMoneyDigits(const char* digits, u32 count, char* out, u32 outSize);

constexpr u32 MoneyDigitsLength(u32 count) { return count + 5 + (count > 0 ? (count - 1) / 3 : 0); }
