// The one place where the sound code opens a data file by name.
#pragma once

#include <cstdio>

// Data sub-folders by kind.
constexpr int kNewsFolder = 4;   // the voice clips
constexpr int kSoundFolder = 5;  // effect and ambient sounds

// Opens a file of the data directory's folder `kind` for binary reading; null, with a line on
// stderr naming the file, when it cannot.
std::FILE* OpenSoundFile(const char* name, int kind);
