/*
 * Reads a set's frame count from one file and its frame records from another, and draws a frame by
 * handing its record and the bound image's pixels to DrawRuns. The table is the bank's own, but
 * the image is only pointed to, so it must outlive the drawing. Frames come from the table only
 * while the bank is loaded, and a reload needs Unload first.
 */
#include "ui/SpriteBank.h"

#include <new>

#include "shell/DataFiles.h"
#include "ui/Blitters.h"

namespace {

u16 U16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }
// Low byte first: 78 56 34 12 reads as 0x12345678. The top byte is widened to u32 before its
// shift, which could otherwise reach the sign bit of an int.
u32 U32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

}  // namespace

// The records go into a table of their own that is moved in only after the last one was read, so a
// failure leaves the bank with no frames. A count of 0 succeeds with a one-entry table that Frame
// never gives out, as frameCount is 0.
bool SpriteBank::ReadFrom(std::FILE* dsc, std::FILE* bnk) {
    frames.reset();
    frameCount = 0;
    u8 count[2];
    if (!dsc || !bnk || std::fread(count, 1, 2, dsc) != 2) return false;
    const u16 n = U16(count);
    std::unique_ptr<SpriteFrame[]> table(new (std::nothrow) SpriteFrame[n ? n : 1]);
    if (!table) return false;
    for (u16 i = 0; i < n; ++i) {
        u8 r[kRecordSize];
        // A table shorter than its count is refused whole rather than drawn from half a record.
        if (std::fread(r, 1, kRecordSize, bnk) != kRecordSize) return false;
        SpriteFrame& f = table[i];
        f.width = U16(r);
        f.height = U16(r + 2);
        f.hotX = U16(r + 4);
        f.hotY = U16(r + 6);
        f.mode = r[8];
        f.offset = U32(r + 9);
        // A frame 20 wide with its hot spot at 5 gets 15.
        f.advance = static_cast<u16>(f.width - f.hotX);
    }
    frames = std::move(table);
    frameCount = n;
    return true;
}

int SpriteBank::Load(const char* bnkName, const char* dscName, SpriteImage* boundImage, int kind,
                     bool quiet) {
    image = boundImage;
    if (loaded) return 2;
    frames.reset();
    frameCount = 0;
    const auto open = quiet ? OpenDataFileQuietly : OpenDataFile;
    std::FILE* dsc = open(dscName, "rb", kind);
    if (!dsc) return 0;
    std::FILE* bnk = open(bnkName, "rb", kind);
    if (!bnk) {
        std::fclose(dsc);
        return 0;
    }
    const bool ok = ReadFrom(dsc, bnk);
    std::fclose(dsc);
    std::fclose(bnk);
    if (!ok) {
        if (!quiet)
            std::fprintf(stderr, "larkmoor: sprite bank %s / %s is short; not loaded\n", dscName,
                         bnkName);
        return 0;
    }
    loaded = 1;
    return 1;
}

SetRead ReadSpriteSetQuietly(SpriteBank& bank, SpriteImage& image, const char* gfx, const char* dsc,
                             const char* bnk, int kind) {
    // Load returns 2 without opening a file when its object is already loaded, so both are emptied
    // first to make the new names count.
    bank.Unload();
    image.Unload();
    bank.image = &image;
    if (!image.Load(gfx, kind, true)) return SetRead::NoPixels;
    return bank.Load(bnk, dsc, &image, kind, true) ? SetRead::Read : SetRead::NoFrameTable;
}

bool DrawsFrame(const SpriteBank& bank, u32 index) {
    const SpriteFrame* f = bank.loaded ? bank.Frame(index) : nullptr;
    if (!f || f->width == 0 || f->height == 0 || !bank.image) return false;
    // The modes DrawFrame draws; any other draws nothing.
    if (f->mode != kSpriteOpaque && f->mode != kSpriteKeyed && f->mode != kSpriteShadowed)
        return false;
    return FrameFits(*f, *bank.image);
}

// Only the table goes; the image stays bound and is not unloaded.
bool SpriteBank::Unload() {
    if (!loaded) return false;
    frames.reset();
    frameCount = 0;
    loaded = 0;
    return true;
}

void SpriteBank::DrawFrame(const SpriteBank* bank, u32 index, Surface* surface, i32 x, i32 y) {
    if (!bank || !bank->loaded || !bank->image || !surface) return;
    const SpriteFrame* frame = bank->Frame(index);
    if (!frame) return;
    RunStyle style;
    switch (frame->mode) {
    case kSpriteOpaque: style = RunStyle::Opaque; break;
    case kSpriteKeyed: style = RunStyle::Keyed; break;
    case kSpriteShadowed: style = RunStyle::Shadowed; break;
    // Leaving here for an unknown mode also means style is set whenever DrawRuns gets it.
    default: return;
    }
    DrawRuns(*surface, *bank->image, *frame, x, y, style, false);
}
