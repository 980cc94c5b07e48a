/*
 * Strips padding blanks from names, either by pointing past them or by writing a cleaned copy.
 */
#include "ui/NameText.h"

#include <cstring>

const char* UnpaddedName(const char* field, u32 size, u32& length) {
    length = 0;
    if (!field) return "";
    u32 n = static_cast<u32>(strnlen(field, size)), start = 0;
    while (start < n && field[start] == ' ') ++start;
    // The result points into field and may lack a terminator at its end, so callers must go by
    // length.
    length = n - start;
    return field + start;
}

u32 UnpaddedText(const char* text, u32 size, char* out, u32 outSize) {
    if (!out || outSize == 0) return 0;
    u32 length = 0;
    const u32 n = text ? static_cast<u32>(strnlen(text, size)) : 0;
    // Stops one short of outSize to leave room for the terminator. "  Ab  c " becomes "Ab c ",
    // keeping one trailing blank.
    for (u32 i = 0; i < n && length + 1 < outSize; ++i) {
        const bool blank = text[i] == ' ';
        // A blank after nothing or after a blank pads a name.
        if (blank && (length == 0 || out[length - 1] == ' ')) continue;
        out[length++] = text[i];
    }
    out[length] = '\0';
    return length;
}
