// What the main menu and its screens share beyond the menu kit: reading their text files line
// by line, and placing their labels.
#pragma once

#include <cstdio>

#include "shell/Types.h"
#include "screens/LabelText.h"
#include "ui/TextLabel.h"

// The next line of a text file into `out` (at most size - 1 bytes, the rest of a longer line
// skipped, a closing carriage return dropped); its length, 0 at the end or for an empty line.
int ReadTextLine(std::FILE* file, char* out, int size);

// A label in a title-bank font, its top-left at (x, y), shown; with a right edge its words wrap
// within it.
void PlaceMenuLabel(TextLabel& label, i32 font, u16 x, u16 y, u16 right = 0);
