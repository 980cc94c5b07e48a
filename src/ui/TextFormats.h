// How numbers and dates are written on screen: the separators and currency sign of amounts,
// the order and separator of dates and the month abbreviations. The loading screen reads them
// from "conv.src", "date.src" and "pda.src"; tests set them directly.
#pragma once

#include "shell/Types.h"

struct NumberFormatChars {
    char groupSeparator = ',';
    char decimalSeparator = '.';
    char currencySign = '$';
};

// Positions 1, 2 or 3 of each part of a shown date; always a permutation of 1..3.
struct DateOrder {
    i32 year = 3;
    i32 month = 2;
    i32 day = 1;
    char separator = '/';
};

inline constexpr int kMonthCount = 12;
inline constexpr int kMonthNameSize = 4;  // three letters and a terminator

extern NumberFormatChars g_numberFormatChars;
extern DateOrder g_dateOrder;
extern char g_monthNames[kMonthCount][kMonthNameSize];

// The start-up values: ',' '.' '$', day/month/year with '/', no month names.
void ResetTextFormats();
void SetNumberFormat(char groupSeparator, char decimalSeparator, char currencySign);
// False (nothing changed) unless the three positions are 1, 2 and 3 in some order.
bool SetDateOrder(i32 year, i32 month, i32 day, char separator);
// The first three characters of `name` (fewer when it is shorter); a month outside 0..11 is
// ignored.
void SetMonthName(i32 month, const char* name);

// The three files as the loading screen reads them; each false (and a line on stderr) when
// the file is missing or, for "date.src", its positions are not 1, 2 and 3 in some order.
// What cannot be read keeps its value.
bool ReadNumberFormat();
bool ReadDateOrder();
bool ReadMonthNames();
// All three; false when any failed.
bool ReadTextFormats();
