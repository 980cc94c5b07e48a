#include "ui/SpriteImage.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <string>

#include "shell/DataFiles.h"

namespace {

// Bytes left in the file from the current position; -1 when it cannot be told.
long BytesLeft(std::FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
    return end - here;
}

// Row records (skip, count, count pixels) must cover the data exactly: the conversion walks
// them, and frames point at their starts.
bool RecordsTile(const u16* data, u32 size) {
    u32 at = 0;
    while (at < size) {
        if (size - at < 2) return false;
        const u32 count = data[at + 1];
        if (count > size - at - 2) return false;
        at += 2 + count;
    }
    return true;
}

// When a failed read says so on stderr.
enum class Say { Always, UnlessMissing, Never };

int LoadImage(SpriteImage& image, const char* name, int kind, Say say) {
    if (image.loaded) return 2;
    std::FILE* file = say == Say::Always          ? OpenDataFile(name, "rb", kind)
                      : say == Say::UnlessMissing ? OpenDataFileIfPresent(name, "rb", kind)
                                                  : OpenDataFileQuietly(name, "rb", kind);
    if (!file) return 0;
    const bool ok = image.ReadFrom(file);
    std::fclose(file);
    if (!ok) {
        if (say != Say::Never)
            std::fprintf(stderr, "larkmoor: sprite image %s is damaged; not loaded\n", name);
        return 0;
    }
    image.loaded = 1;
    return 1;
}

}  // namespace

bool SpriteImage::ReadFrom(std::FILE* file) {
    if (!file) return false;
    u8 header[4];
    if (std::fread(header, 1, 4, file) != 4) return false;
    const u32 bytes = header[0] | header[1] << 8 | header[2] << 16 |
                      static_cast<u32>(header[3]) << 24;
    // A hostile size must not become a huge allocation: the file has to hold it.
    const long left = BytesLeft(file);
    if (left >= 0 && static_cast<unsigned long>(left) < bytes) return false;
    const u32 words = bytes / 2;
    std::unique_ptr<u16[]> pixels(new (std::nothrow) u16[words ? words : 1]);
    if (!pixels) return false;
    if (std::fread(pixels.get(), 2, words, file) != words) return false;
    if constexpr (std::endian::native == std::endian::big) {
        for (u32 i = 0; i < words; ++i)
            pixels[i] = static_cast<u16>(pixels[i] << 8 | pixels[i] >> 8);
    }
    if (!RecordsTile(pixels.get(), words)) return false;
    data = std::move(pixels);
    size = words;
    Renew();
    return true;
}

void SpriteImage::Renew() {
    // Sets are read on the network thread too (a launch's desk banks); 0 stays "none".
    static std::atomic<u32> next{0};
    do serial = next.fetch_add(1, std::memory_order_relaxed) + 1;
    while (serial == 0);
}

int SpriteImage::Load(const char* name, int kind, bool quiet) {
    return LoadImage(*this, name, kind, quiet ? Say::Never : Say::Always);
}

int SpriteImage::Save(const char* name, int kind) const {
    std::FILE* file = OpenDataFile(name, "wb", kind);
    if (!file) return 0;
    const u32 bytes = size * 2;
    const u8 header[4] = {static_cast<u8>(bytes), static_cast<u8>(bytes >> 8),
                          static_cast<u8>(bytes >> 16), static_cast<u8>(bytes >> 24)};
    bool ok = std::fwrite(header, 1, 4, file) == 4;
    if (ok && size) {
        if constexpr (std::endian::native == std::endian::big) {
            for (u32 i = 0; ok && i < size; ++i) {
                const u8 le[2] = {static_cast<u8>(data[i]), static_cast<u8>(data[i] >> 8)};
                ok = std::fwrite(le, 1, 2, file) == 2;
            }
        } else {
            ok = std::fwrite(data.get(), 2, size, file) == size;
        }
    }
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "larkmoor: cannot write sprite image %s\n", name);
    return ok ? 1 : 0;
}

void SpriteImage::ConvertToDisplay(const Surface* surface) {
    if (!surface || !data) return;
    // The files are 5-6-5 already.
    if (surface->redMask == 0xF800 && surface->greenMask == 0x07E0 && surface->blueMask == 0x001F)
        return;
    // What was drawn from the old pixels is stale now.
    if (serial != 0) Renew();
    u32 at = 0;
    while (at + 2 <= size) {
        const u32 count = data[at + 1];
        at += 2;
        const u32 end = count < size - at ? at + count : size;
        for (; at < end; ++at) {
            const u16 p = data[at];
            data[at] = surface->Colour(static_cast<u8>((p & 0xF800) >> 8),
                                       static_cast<u8>((p & 0x07E0) >> 3),
                                       static_cast<u8>((p & 0x001F) << 3));
        }
    }
}

bool SpriteImage::Unload() {
    data.reset();
    size = 0;
    serial = 0;
    loaded = 0;
    return true;
}

int LoadOrConvertSpriteImage(SpriteImage& image, const char* baseName, int kind,
                             const Surface* display, bool quiet) {
    if (image.loaded) return 2;
    const std::string gfx = std::string(baseName) + ".gfx";
    const int got = image.Load(gfx.c_str(), kind, quiet);
    if (got) return got;
    // The .gfx's failure was said; a .gf2 that is not there as well adds nothing to it.
    const std::string gf2 = std::string(baseName) + ".gf2";
    if (!LoadImage(image, gf2.c_str(), kind, quiet ? Say::Never : Say::UnlessMissing)) return 0;
    image.ConvertToDisplay(display);
    image.Save(gfx.c_str(), kind);
    return 1;
}
