// The "Components.src" reader on any bytes, for every product line and two it does not know:
// every text it stores must end within its table entry.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "MemoryFile.h"
#include "viewer3d/ComponentTexts.h"

namespace {

ProductScreenTexts g_texts;

void CheckAll() {
    const char* bytes = reinterpret_cast<const char*>(&g_texts);
    static_assert(sizeof(ProductScreenTexts) % kTextLength == 0);
    for (std::size_t at = 0; at < sizeof g_texts; at += kTextLength)
        if (!std::memchr(bytes + at, '\0', kTextLength)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (i32 line = -1; line <= 3; ++line) {
        fuzz::MemoryFile memory(data, size);
        if (!memory.Get()) return 0;
        ReadComponentTexts(memory.Get(), line, g_texts);
        CheckAll();
    }
    return 0;
}
