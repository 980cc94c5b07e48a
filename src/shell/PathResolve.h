// Paths as the game writes them (either separator, any case) turned into paths of this system.
#pragma once

#include <cstddef>

namespace paths {

constexpr size_t kPathSize = 1024;

// Copies a folder name with '/' separators and a trailing '/' (nothing for an empty name);
// false (and `out` empty) when it does not fit.
bool NormaliseDir(char* out, size_t outSize, const char* in);

// `base` (normalised, may be empty for the current directory) followed by `rel` (either
// separator). A component missing in its exact spelling is matched without regard to case; the
// ones still missing are kept as given and clear `found`. False when the path does not fit.
bool Resolve(const char* base, const char* rel, char* out, size_t outSize, bool& found);

// Makes the folders of `path` up to its last separator.
bool MakeParentDirs(const char* path);

}  // namespace paths
