// The reader of the simulation's tab-separated text files, field by field, as text or numbers.
#pragma once

#include <cstdio>

#include "shell/Types.h"

class TabFile {
public:
    static constexpr int kFieldSize = 2048;

    // Opens a data file for reading bytes (OpenDataFile) and makes it readable; false when missing.
    bool Open(const char* name, int kind);
    void Reset() {
        file = nullptr;
        open = 0;
    }
    // Closes the file if there is one.
    void Close();

    // The next number as the C library's "%f" reads it, in the C locale, with the one byte after
    // it (the tab or the line end). 0.0 once the reader stopped; a value that is not finite
    // reads as 0.0. The end of the file stops the reader and closes the file.
    f32 ReadFloat();
    // The next number truncated toward zero, held to the range of i32.
    i32 ReadInt();
    // As ReadFloat and ReadInt, telling too whether a number was there: false (and 0 in *value)
    // once the reader has stopped or when the next field is no number. Readers of fixed-size
    // records use them to tell a record cut short from one that ends in zeros.
    bool TryReadFloat(f32* value);
    bool TryReadInt(i32* value);
    // The next field up to and including its tab, copied to dest cut to size - 1 bytes and
    // always terminated. Returns the field's length, tab included (at most kFieldSize - 1; it
    // may be more than dest holds), or 0 when the file ended, which also stops the reader; what
    // was read before the end is still copied.
    i32 ReadField(char* dest, i32 size);

    std::FILE* file = nullptr;
    u16 open = 0;
};
