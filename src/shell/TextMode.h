// Text-mode reading as the game's files expect it: CR LF reads as LF.
#pragma once

#include <cstdio>

// Opens `path` for reading through a filter that turns CR LF into LF. Rewinding and ftell work;
// other seeks fail. Null when the file cannot be opened.
std::FILE* OpenTextMode(const char* path);
