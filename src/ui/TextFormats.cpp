/*
 * Holds the program-wide separators, date order and month abbreviations and fills them from three
 * text files. The setters and the readers write the same globals, so the last call wins. Each
 * reader closes its own file and works apart from the others, and a file that cannot be opened
 * leaves its values standing.
 */
#include "ui/TextFormats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/DataFiles.h"

constinit NumberFormatChars g_numberFormatChars;
constinit DateOrder g_dateOrder;
constinit char g_monthNames[kMonthCount][kMonthNameSize] = {};

namespace {

constexpr int kLineSize = 256;

// Three different values within 1..3 must be all of them: 3, 2, 1 passes, while 1, 1, 3 and 0, 1,
// 2 fail.
bool IsPermutation(i32 a, i32 b, i32 c) {
    const auto in = [](i32 v) { return v >= 1 && v <= 3; };
    return in(a) && in(b) && in(c) && a != b && b != c && a != c;
}

std::FILE* OpenOrReport(const char* name, const char* mode) {
    std::FILE* file = OpenDataFile(name, mode, kDataRoot);
    if (!file)
        std::fprintf(stderr, "larkmoor: %s is missing; its formats keep their values\n", name);
    return file;
}

// One line; false at the end of the file (an empty line that is there counts as read).
bool NextLine(std::FILE* file, char* line) {
    // A length of 0 does not end the reading by itself; the end-of-file flag tells a blank line
    // from no line.
    const int n = ReadLine(file, line, kLineSize);
    return n > 0 || !std::feof(file);
}

}  // namespace

void ResetTextFormats() {
    g_numberFormatChars = NumberFormatChars{};
    g_dateOrder = DateOrder{};
    std::memset(g_monthNames, 0, sizeof g_monthNames);
}

void SetNumberFormat(char groupSeparator, char decimalSeparator, char currencySign) {
    g_numberFormatChars = NumberFormatChars{groupSeparator, decimalSeparator, currencySign};
}

bool SetDateOrder(i32 year, i32 month, i32 day, char separator) {
    if (!IsPermutation(year, month, day)) return false;
    g_dateOrder = DateOrder{year, month, day, separator};
    return true;
}

void SetMonthName(i32 month, const char* name) {
    if (month < 0 || month >= kMonthCount || !name) return;
    char* slot = g_monthNames[month];
    // Cleared first so that a shorter name keeps no letters of the old one. The copy stops at
    // three, so "June" is kept as "Jun" and the last byte stays the terminator.
    std::memset(slot, 0, kMonthNameSize);
    for (int i = 0; i < kMonthNameSize - 1 && name[i]; ++i) slot[i] = name[i];
}

bool ReadNumberFormat() {
    std::FILE* file = OpenOrReport("conv.src", "r");
    if (!file) return false;
    // In the order of the file's lines. Only a line's first character counts, and a blank line
    // leaves that character as it was.
    char* chars[] = {&g_numberFormatChars.groupSeparator, &g_numberFormatChars.decimalSeparator,
                     &g_numberFormatChars.currencySign};
    char line[kLineSize];
    for (char* c : chars)
        if (ReadLine(file, line, kLineSize) > 0) *c = line[0];
    std::fclose(file);
    return true;
}

bool ReadDateOrder() {
    std::FILE* file = OpenOrReport("date.src", "r");
    if (!file) return false;
    char line[kLineSize];
    // Year, month and day positions, one to a line, then the separator: 3, 2, 1 and "/" give
    // day/month/year. A line without a number reads as 0, which SetDateOrder refuses.
    i32 positions[3] = {};
    for (i32& p : positions) {
        ReadLine(file, line, kLineSize);
        p = static_cast<i32>(std::strtol(line, nullptr, 10));
    }
    const int n = ReadLine(file, line, kLineSize);
    std::fclose(file);
    // A date is built by position, so an order that is not 1, 2, 3 would leave parts out.
    if (n <= 0 || !SetDateOrder(positions[0], positions[1], positions[2], line[0])) {
        std::fprintf(stderr, "larkmoor: date.src holds no valid date order; kept the old one\n");
        return false;
    }
    return true;
}

bool ReadMonthNames() {
    std::FILE* file = OpenOrReport("pda.src", "rb");
    if (!file) return false;
    char line[kLineSize];
    // When the file ends early, the months not reached keep their names.
    for (int m = 0; m < kMonthCount && NextLine(file, line); ++m) {
        // Exactly three bytes, as the line has them (a short line leaves zeros).
        char* slot = g_monthNames[m];
        std::memset(slot, 0, kMonthNameSize);
        std::memcpy(slot, line, std::min<size_t>(std::strlen(line), kMonthNameSize - 1));
    }
    std::fclose(file);
    return true;
}

bool ReadTextFormats() {
    // Each result is stored before they are combined, as a && between the calls would skip the
    // later files after a failure.
    const bool number = ReadNumberFormat();
    const bool date = ReadDateOrder();
    const bool months = ReadMonthNames();
    return number && date && months;
}
