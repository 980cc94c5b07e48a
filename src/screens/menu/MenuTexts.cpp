/*
 * Reads menu text lines without the carriage return of CR LF files, and places labels, where a
 * right edge of 0 means no wrapping.
 */
#include "screens/menu/MenuTexts.h"

#include "screens/LabelText.h"
#include "shell/DataFiles.h"

int ReadTextLine(std::FILE* file, char* out, int size) {
    int n = ReadLine(file, out, size);
    if (n > 0 && out[n - 1] == '\r') out[--n] = '\0';
    return n;
}

void PlaceMenuLabel(TextLabel& label, i32 font, u16 x, u16 y, u16 right) {
    PlaceLabel(label, font, x, y, right ? right : x, y, right ? 1 : 0);
    label.shown = kShown;
    label.state = kStateNormal;
}
