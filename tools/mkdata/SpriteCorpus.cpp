// Seed inputs of the sprite readers' fuzz target: sets of every drawing mode, and the broken
// files the readers must refuse or the drawing must pass over. Each seed is the .dsc and .bnk
// lengths (u16 each, little-endian), the .dsc bytes, the .bnk bytes, then the .gfx bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "CursorArt.h"
#include "Generator.h"
#include "SpriteFormats.h"

namespace {

using mkdata::ArtColour;
using mkdata::BnkRecord;
using mkdata::Rgb;
using mkdata::SpriteArt;
using mkdata::SpriteSetFiles;

std::string Pack(const SpriteSetFiles& f) {
    std::string out;
    for (size_t n : {f.dsc.size(), f.bnk.size()}) {
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>((n >> 8) & 0xFF);
    }
    return out + f.dsc + f.bnk + f.gfx;
}

std::vector<SpriteArt> Mixed() {
    const std::uint16_t red = ArtColour(Rgb{200, 40, 40}), blue = ArtColour(Rgb{40, 60, 200});
    SpriteArt opaque(5, 3, red);
    opaque.mode = 0;
    opaque.At(4, 1) = blue;
    SpriteArt keyed(7, 6);
    keyed.FillEllipse(3, 3, 3, 2, blue);
    keyed.At(3, 3) = mkdata::kKey;
    keyed.hotX = 3, keyed.hotY = 5;
    SpriteArt shadowed(9, 5);
    shadowed.ShadowEllipse(4, 3, 4, 2);
    shadowed.FillRect(3, 0, 3, 2, red);
    shadowed.mode = 3;
    SpriteArt tile(16, 8);
    tile.FillPolygon({{0, 4}, {8, 0}, {16, 4}, {8, 8}}, ArtColour(Rgb{90, 150, 90}));
    tile.mode = 0;
    tile.evenRuns = true;
    SpriteArt tall(2, 40, red);
    tall.hotX = 2, tall.hotY = 40;  // advance 0
    return {opaque, keyed, shadowed, tile, tall};
}

std::string U16s(const std::vector<std::uint16_t>& words) { return mkdata::GfxFile(words); }

}  // namespace

MKDATA_GENERATOR(corpus_sprites) {
    const auto dir = paths.corpus / "sprites";
    bool ok = true;
    auto put = [&](const char* name, const SpriteSetFiles& files) {
        ok = mkdata::WriteFile(dir / name, Pack(files)) && ok;
    };
    const SpriteSetFiles mixed = mkdata::BuildSpriteSet(Mixed());
    put("mixed.bin", mixed);
    put("mouse.bin", mkdata::BuildSpriteSet(mkdata::MouseCursorFrames()));

    // A frame table whose count promises more records than it holds.
    SpriteSetFiles shortTable = mixed;
    shortTable.bnk.resize(shortTable.bnk.size() - 5);
    put("short_bnk.bin", shortTable);
    SpriteSetFiles noFrames = mixed;
    noFrames.dsc = mkdata::DscFile(0);
    put("zero_frames.bin", noFrames);
    SpriteSetFiles longDsc = mixed;
    longDsc.dsc += "trailing bytes";
    put("long_dsc.bin", longDsc);

    // Frames that do not fit their image, over one valid 3 by 2 frame's rows.
    const std::string rows = U16s({0, 3, 1, 2, 3, 1, 2, 7, 8});
    auto frames = [&](const std::vector<BnkRecord>& records, const std::string& gfx) {
        return SpriteSetFiles{mkdata::DscFile(static_cast<std::uint16_t>(records.size())),
                              mkdata::BnkFile(records), gfx};
    };
    put("bad_frames.bin", frames({{3, 2, 0, 0, 2, 0},          // fits
                                  {3, 2, 1, 1, 2, 1},          // odd offset
                                  {3, 2, 0, 0, 2, 14},         // rows start past the end
                                  {3, 3, 0, 0, 2, 0},          // one row too many
                                  {2, 2, 0, 0, 0, 0},          // a row wider than the frame
                                  {3, 2, 9, 0, 2, 0},          // hot spot beyond the width
                                  {3, 2, 0, 0, 7, 0},          // unknown mode
                                  {65535, 65535, 0, 0, 2, 0},  // huge box
                                  {0, 0, 0, 0, 2, 0}},
                                 rows));
    // Images refused at load: a size beyond the file, records that do not tile the data.
    std::string tooBig = rows;
    tooBig[2] = '\x01';
    put("gfx_size_past_file.bin", frames({{3, 2, 0, 0, 2, 0}}, tooBig));
    put("gfx_chain_overruns.bin", frames({{3, 2, 0, 0, 2, 0}}, U16s({0, 3, 1, 2, 3, 1, 9, 7})));
    std::string oddSize = rows + "x";
    oddSize[0] = static_cast<char>(oddSize[0] + 1);
    put("gfx_odd_size.bin", frames({{3, 2, 0, 0, 2, 0}}, oddSize));
    put("empty.bin", SpriteSetFiles{});
    return ok;
}
