// The fuzz input as an open tab-separated file, for the readers that take a TabFile.
#pragma once

#include "MemoryFile.h"
#include "shell/TabFile.h"

namespace fuzz {

// The reader owns the file from here and closes it; false when it could not be opened.
inline bool OpenTab(MemoryFile& memory, TabFile& tab) {
    tab.Reset();
    tab.file = memory.Release();
    tab.open = tab.file ? 1 : 0;
    return tab.file != nullptr;
}

}  // namespace fuzz
