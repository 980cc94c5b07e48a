// The TGA reader on any bytes, into surfaces smaller than most pictures and in both formats.
#include <cstdint>

#include "MemoryFile.h"
#include "shell/Surface.h"
#include "shell/Tga.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Surface small, odd;
    if (!small.Exists()) {
        small.Create(64, 48, kRgb565);
        odd.Create(33, 17, kRgb555);
    }
    for (Surface* s : {&small, &odd}) {
        fuzz::MemoryFile file(data, size);
        if (!file.Get()) return 0;
        SurfaceImage holder;
        holder.surface = s;
        LoadTga(holder, file.Get());
    }
    return 0;
}
