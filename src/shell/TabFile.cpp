/*
 * Reads tab-separated fields from one open file, as numbers through fscanf or as text byte by
 * byte. The integer readers and ReadFloat all go through TryReadFloat, so they share its handling
 * of the end and of bad input. The `open` flag carries the reader's state: once a read clears it,
 * later reads return nothing until Open succeeds again.
 */
#include "shell/TabFile.h"

#include <clocale>
#include <cmath>
#include <cstring>
#include <locale.h>

#include "shell/DataFiles.h"

namespace {

// Numbers in the data files use '.', whatever locale the libraries underneath may set.
class CLocaleScope {
public:
    CLocaleScope() {
        // Made on first use and kept for the life of the program, so later scopes only switch to
        // it.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        if (c) previous_ = uselocale(c);
    }
    ~CLocaleScope() {
        if (previous_) uselocale(previous_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace

bool TabFile::Open(const char* name, int kind) {
    Close();
    file = OpenDataFile(name, "rb", kind);
    open = file ? 1 : 0;
    return file != nullptr;
}

void TabFile::Close() {
    if (file) std::fclose(file);
    file = nullptr;
}

bool TabFile::TryReadFloat(f32* value) {
    *value = 0.0f;
    if (!open || !file) return false;
    float v = 0.0f;
    int converted = 0;
    {
        CLocaleScope c;
        converted = std::fscanf(file, "%f", &v);
    }
    if (converted != 1) {
        // The reader stops, but the file stays open until Close.
        open = 0;
        return false;
    }
    // Swallows the separator, so a ReadField after the "12" of "12\tabc" starts at 'a'. At the end
    // of the file the number just read is still returned.
    if (getc_unlocked(file) == EOF) {
        open = 0;
        std::fclose(file);
        file = nullptr;
    }
    *value = std::isfinite(v) ? v : 0.0f;
    return true;
}

bool TabFile::TryReadInt(i32* value) {
    f32 v = 0.0f;
    const bool got = TryReadFloat(&v);
    // Converting an out-of-range float to an integer is undefined, so the limits are tested first.
    // 2147483647 has no exact float; the bound is the next power of two.
    if (v >= 2147483648.0f) *value = 2147483647;
    else if (v < -2147483648.0f) *value = -2147483647 - 1;
    else *value = static_cast<i32>(v);
    return got;
}

f32 TabFile::ReadFloat() {
    f32 v = 0.0f;
    TryReadFloat(&v);
    return v;
}

i32 TabFile::ReadInt() {
    i32 v = 0;
    TryReadInt(&v);
    return v;
}

i32 TabFile::ReadField(char* dest, i32 size) {
    if (!open) return 0;
    char field[kFieldSize];
    i32 length = 0;
    bool ended = !file;
    // The file is this reader's alone: no lock taken for each byte.
    while (!ended) {
        const int c = getc_unlocked(file);
        if (c == EOF) {
            ended = true;
            break;
        }
        // A longer field is cut, keeping room for its tab so the field still ends as one.
        if (c == '\t') {
            field[length++] = '\t';
            break;
        }
        // Text stops at 2046 bytes, leaving the last two of the 2048 for the tab and the
        // terminator.
        if (length < kFieldSize - 2) field[length++] = static_cast<char>(c);
    }
    field[length] = '\0';
    if (dest && size > 0) {
        const i32 n = length < size ? length : size - 1;
        std::memcpy(dest, field, static_cast<size_t>(n));
        dest[n] = '\0';
    }
    // A last field without a tab lands here: its text is in `dest`, yet the result is 0.
    if (ended) {
        open = 0;
        return 0;
    }
    return length;
}
