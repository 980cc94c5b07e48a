// The tab-file reader and the line reader on any bytes: numbers only, fields only into a small
// buffer, the two mixed as the scenario books read them, and lines.
#include <cstdint>

#include "MemoryFile.h"
#include "shell/DataFiles.h"
#include "shell/TabFile.h"

namespace {

// Enough for any input the fuzzer makes; a reader that stops making progress shows up here.
constexpr int kMaxReads = 1 << 20;

void ReadAll(const std::uint8_t* data, std::size_t size, int pattern) {
    fuzz::MemoryFile memory(data, size);
    TabFile tab;
    tab.Reset();
    tab.file = memory.Release();
    if (!tab.file) return;
    tab.open = 1;
    char small[8], large[300];
    for (int i = 0; tab.open && i < kMaxReads; ++i) {
        switch (pattern == 2 ? i % 5 : pattern) {
        case 0: tab.ReadFloat(); break;
        case 1: tab.ReadField(small, sizeof small); break;
        case 3: tab.ReadField(large, sizeof large); break;
        default: tab.ReadInt(); break;
        }
    }
    tab.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (int pattern = 0; pattern < 3; ++pattern) ReadAll(data, size, pattern);
    fuzz::MemoryFile memory(data, size);
    if (std::FILE* f = memory.Get()) {
        char line[16];
        for (int i = 0; i < kMaxReads && !std::feof(f); ++i) ReadLine(f, line, sizeof line);
    }
    return 0;
}
