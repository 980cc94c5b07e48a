// Sprite sets from their files: the frame table, the pixel runs, the colour conversion and the
// write-back of converted art, through the data directory's rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "mkdata/SpriteFormats.h"
#include "shell/DataFiles.h"
#include "ui/AnimatedSprite.h"
#include "ui/Blitters.h"
#include "ui/ClipRegion.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"

namespace {

// The art objects are globals of the game: they must be constant-initialised.
constinit SpriteBank g_constantBank;
// The bank and the image are read in a later test to check that they start out not loaded.
constinit SpriteImage g_constantImage;
constinit AnimatedSprite g_constantSprite;

using mkdata::SpriteArt;

class SpriteFiles : public ::testing::Test {
protected:
    // Each test starts with an empty data directory. The paths end in a slash because file names
    // are appended to them directly.
    void SetUp() override {
        data = tmp.Path() + "/data/";
        user = tmp.Path() + "/user/";
        std::filesystem::create_directories(data);
        g_directories.Set(data.c_str(), "", user.c_str());
    }
    void TearDown() override {
        // The forced answer is global, so it is handed back to the system here, or it would leak
        // into the next test.
        ForceDirectoryWritable(WritableAnswer::System);
        g_directories.Set("", "", "");
    }
    // A failed assertion here returns from Put only; the calling test is marked failed but goes
    // on. Some tests remove the data directory before calling this, so the write must also create
    // the directory.
    void Put(const std::string& rel, const std::string& bytes) {
        ASSERT_TRUE(harness::WriteBytes(data + rel, bytes));
    }
    // Three frames: a 3 by 2 keyed one, a 5 by 1 opaque one with a hot spot, an empty one.
    static std::vector<SpriteArt> Art() {
        SpriteArt a(3, 2, 0x1234);
        a.At(0, 0) = mkdata::kKey;  // becomes the first row's skip
        SpriteArt b(5, 1, 0x4321);
        // With the hot spot at 4 of a width of 5, the advance the table should hold is 5 - 4 = 1.
        b.mode = 0, b.hotX = 4, b.hotY = 1;
        SpriteArt c(2, 1);
        c.mode = 3;
        return {a, b, c};
    }

    harness::TempDir tmp;
    std::string data, user;
};

TEST_F(SpriteFiles, BankReadsItsTableAndASecondLoadOnlyRebindsTheImage) {
    ASSERT_TRUE(mkdata::WriteSpriteSet(data + "characters", "walk", Art()));
    SpriteImage first, second;
    SpriteBank bank;
    // Load answers 1 for a fresh read, 2 when the bank was already loaded and 0 for a failure.
    ASSERT_EQ(bank.Load("walk.bnk", "walk.dsc", &first, kDataCharacters), 1);
    ASSERT_EQ(bank.frameCount, 3);
    struct Want {
        u16 w, h, hx, hy, advance;
        u8 mode;
        // Offsets count bytes. The first frame takes 4 + 5 words, so the second starts at 18; that
        // one takes 7 words, so the third starts at 18 + 14 = 32.
        u32 offset;
    };
    // Rows: (1, 2, 2 px) (0, 3, 3 px) | (0, 5, 5 px) | (0, 0).
    const Want want[] = {{3, 2, 0, 0, 3, 2, 0}, {5, 1, 4, 1, 1, 0, 18}, {2, 1, 0, 0, 2, 3, 32}};
    for (int i = 0; i < 3; ++i) {
        const SpriteFrame& f = bank.frames[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(f.width, want[i].w);
        EXPECT_EQ(f.height, want[i].h);
        EXPECT_EQ(f.hotX, want[i].hx);
        EXPECT_EQ(f.hotY, want[i].hy);
        EXPECT_EQ(f.advance, want[i].advance);
        EXPECT_EQ(f.mode, want[i].mode);
        EXPECT_EQ(f.offset, want[i].offset);
    }
    EXPECT_EQ(bank.image, &first);

    // The files are not read again.
    std::filesystem::remove_all(data + "characters");
    // With its files gone, the bank can only answer from memory: the table stays and just the
    // image pointer changes.
    EXPECT_EQ(bank.Load("walk.bnk", "walk.dsc", &second, kDataCharacters), 2);
    EXPECT_EQ(bank.image, &second);
    EXPECT_EQ(bank.frameCount, 3);

    EXPECT_TRUE(bank.Unload());
    EXPECT_EQ(bank.frames, nullptr);
    // Unload reports whether there was anything to release, so a second call is harmless and
    // returns false.
    EXPECT_FALSE(bank.Unload());
    // Unloading also clears the loaded state, so this call has to go to the files again, and they
    // no longer exist.
    EXPECT_EQ(bank.Load("walk.bnk", "walk.dsc", &second, kDataCharacters), 0);
}

TEST_F(SpriteFiles, BankFailuresLeaveNoTable) {
    // The sound files are built once; each case damages or drops one of them, so a refusal can be
    // put down to that one.
    const mkdata::SpriteSetFiles good = mkdata::BuildSpriteSet(Art());
    struct Case {
        const char* name;
        std::string dsc, bnk;  // "-" leaves the file out
    };
    const Case cases[] = {
        {"no .dsc", "-", good.bnk},
        {"no .bnk", good.dsc, "-"},
        {"empty .dsc", "", good.bnk},
        {"one byte .dsc", good.dsc.substr(0, 1), good.bnk},
        {".bnk one byte short", good.dsc, good.bnk.substr(0, good.bnk.size() - 1)},
        {".bnk with fewer records", mkdata::DscFile(4), good.bnk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the mended files of the previous case would stand in for the ones this
        // case leaves out.
        std::filesystem::remove_all(data);
        if (c.dsc != "-") Put("set.dsc", c.dsc);
        if (c.bnk != "-") Put("set.bnk", c.bnk);
        SpriteImage image;
        // The same bank meets the bad files first and the good ones after, so anything a failed
        // load left behind would show in the second result.
        SpriteBank bank;
        EXPECT_EQ(bank.Load("set.bnk", "set.dsc", &image, kDataRoot), 0);
        EXPECT_EQ(bank.loaded, 0);
        EXPECT_EQ(bank.frames, nullptr);
        EXPECT_EQ(bank.frameCount, 0);
        EXPECT_EQ(bank.image, &image);  // bound even so
        // Mended, the next load starts cleanly.
        Put("set.dsc", good.dsc);
        Put("set.bnk", good.bnk + "extra bytes are ignored");
        // The number of records comes from the .dsc, so a .bnk may be longer than needed but not
        // shorter.
        EXPECT_EQ(bank.Load("set.bnk", "set.dsc", &image, kDataRoot), 1);
        EXPECT_EQ(bank.frameCount, 3);
    }
}

TEST_F(SpriteFiles, ImageKeepsHalfItsByteSizeAndRefusesDamagedData) {
    // The file is a four-byte size, low byte first, followed by 36 bytes of data.
    const std::string gfx = mkdata::BuildSpriteSet(Art()).gfx;  // 18 words
    std::string odd = gfx + "z";
    // Raises the stated size from 36 to 37 to match the added byte; 37 / 2 rounds down to the same
    // 18 words.
    odd[0] = static_cast<char>(odd[0] + 1);  // 37 bytes: the last one is no word
    std::string pastEnd = gfx;
    // The second size byte is worth 256, so the claim becomes 36 + 256 = 292 while only 36 bytes
    // follow.
    pastEnd[1] = 1;                                                   // claims 292 bytes
    // The first row is whole: skip 0, count 3, three pixels. The second claims 5 pixels after its
    // skip of 1, with one word left.
    std::string overrun = mkdata::GfxFile({0, 3, 1, 2, 3, 1, 5, 6});  // a count past the data
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        u32 words;
    };
    // The size is checked against the file and then the rows against the size, so the last two
    // cases fail although their stated sizes are right. In the final one a skip of 0 follows a
    // whole row and has no count after it.
    const Case cases[] = {
        {"whole", gfx, 1, 18},
        {"odd size", odd, 1, 18},
        {"empty data", mkdata::GfxFile({}), 1, 0},
        {"size past the file", pastEnd, 0, 0},
        {"cut short", gfx.substr(0, gfx.size() - 2), 0, 0},
        {"no size", gfx.substr(0, 3), 0, 0},
        {"record runs past the data", overrun, 0, 0},
        {"half a record at the end", mkdata::GfxFile({0, 1, 7, 0}), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("x.gfx", c.bytes);
        // A new image for each case, since one already loaded would answer 2 without looking at
        // the rewritten file.
        SpriteImage image;
        EXPECT_EQ(image.Load("x.gfx", kDataRoot), c.result);
        EXPECT_EQ(image.loaded, c.result);
        // A refused file must leave the size at 0, so no caller can walk words that were never
        // accepted.
        EXPECT_EQ(image.size, c.words);
        if (c.result) {
            EXPECT_EQ(image.Load("x.gfx", kDataRoot), 2);
        }
    }
    SpriteImage missing;
    EXPECT_EQ(missing.Load("none.gfx", kDataRoot), 0);
}

TEST_F(SpriteFiles, ConversionTo555MapsKeyAndShadowsAndLeavesRunWords) {
    // Two rows: skip 2 with 4 pixels, then skip 0 with 1 pixel. Only the pixels are colours.
    Put("c.gfx", mkdata::GfxFile({2, 4, 0xF81F, 0x07E0, 0xFFE0, 0xFFFF, 0, 1, 0x0000}));
    Surface s555, s565;
    ASSERT_TRUE(s555.Create(4, 4, kRgb555));
    ASSERT_TRUE(s565.Create(4, 4, kRgb565));
    SpriteImage image;
    ASSERT_EQ(image.Load("c.gfx", kDataRoot), 1);
    // Conversion happens in place, so the 5-6-5 surface, which changes nothing, has to come before
    // the 5-5-5 one.
    image.ConvertToDisplay(&s565);
    EXPECT_EQ(image.data[2], 0xF81F);  // unchanged for 5-6-5
    image.ConvertToDisplay(&s555);
    // Red and green move down one bit and green loses its lowest: 0x07E0 is green 63 of 63 and
    // becomes 31 of 31, 0x03E0. Blue stays where it is.
    const u16 want[] = {2, 4, 0x7C1F, 0x03E0, 0x7FE0, 0x7FFF, 0, 1, 0x0000};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(image.data[i], want[i]) << i;
    // They are the 5-5-5 surface's own key and shadow colours.
    EXPECT_EQ(s555.keyColour, 0x7C1F);
    EXPECT_EQ(s555.shadowHalf, 0x03E0);
    EXPECT_EQ(s555.shadowDark, 0x7FE0);
}

TEST_F(SpriteFiles, SaveAndLoadAgainGiveTheSamePixels) {
    const std::string gfx = mkdata::BuildSpriteSet(Art()).gfx;
    Put("a.gfx", gfx);
    SpriteImage image, again;
    ASSERT_EQ(image.Load("a.gfx", kDataRoot), 1);
    // The directory kind picks the subfolder, Fontes for fonts, for saving and loading alike.
    ASSERT_EQ(image.Save("b.gfx", kDataFonts), 1);
    // Comparing whole files covers the size field as well as the words.
    EXPECT_EQ(harness::ReadBytes(data + "Fontes/b.gfx"), gfx);
    ASSERT_EQ(again.Load("b.gfx", kDataFonts), 1);
    ASSERT_EQ(again.size, image.size);
    for (u32 i = 0; i < image.size; ++i) EXPECT_EQ(again.data[i], image.data[i]);
    EXPECT_EQ(image.loaded, 1);
}

TEST_F(SpriteFiles, Gf2IsConvertedWrittenBackAndThenUsedAsStored) {
    Surface s555;
    ASSERT_TRUE(s555.Create(4, 4, kRgb555));
    const std::vector<u16> source = {0, 3, 0xF81F, 0x07E0, 0xF800};
    const std::vector<u16> converted = {0, 3, 0x7C1F, 0x03E0, 0x7C00};
    // Both rounds must give the same pixels; they differ only in where the converted copy is
    // written.
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only data directory" : "writable data directory");
        std::filesystem::remove_all(data);
        // The first round's copies must go, or the second would find a finished .gfx and convert
        // nothing.
        std::filesystem::remove_all(user);
        // Forcing the answer keeps the result independent of the rights of the account running the
        // tests.
        ForceDirectoryWritable(readOnly ? WritableAnswer::No : WritableAnswer::Yes);
        Put("T_Boutons.gf2", mkdata::GfxFile(source));

        SpriteImage image;
        // No .gfx exists yet, so the .gf2 is read, converted for this surface and saved under the
        // .gfx name.
        ASSERT_EQ(LoadOrConvertSpriteImage(image, "T_Boutons", kDataRoot, &s555), 1);
        ASSERT_EQ(image.size, 5u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(image.data[i], converted[i]) << i;
        const std::string written = (readOnly ? user : data) + "T_Boutons.gfx";
        EXPECT_EQ(harness::ReadBytes(written), mkdata::GfxFile(converted));
        // The copy goes to one place only: the data directory if it can be written, otherwise the
        // user directory.
        EXPECT_FALSE(std::filesystem::exists((readOnly ? data : user) + "T_Boutons.gfx"));

        // The next run takes the written copy as it is, with no second conversion.
        std::filesystem::remove(data + "T_Boutons.gf2");
        SpriteImage next;
        // Converting again would damage the colours: 0x7C1F taken as 5-6-5 would turn into 0x3E1F.
        // In the read-only round this also shows that the user directory is searched.
        ASSERT_EQ(LoadOrConvertSpriteImage(next, "T_Boutons", kDataRoot, &s555), 1);
        ASSERT_EQ(next.size, 5u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(next.data[i], converted[i]) << i;
        // An image that is already loaded is left as it is, as with a plain Load.
        EXPECT_EQ(LoadOrConvertSpriteImage(next, "T_Boutons", kDataRoot, &s555), 2);
    }
    SpriteImage none;
    EXPECT_EQ(LoadOrConvertSpriteImage(none, "Missing", kDataRoot, &s555), 0);
}

TEST_F(SpriteFiles, PlaceholderArtDrawsBackAsDrawn) {
    EXPECT_EQ(g_constantBank.loaded, 0);
    EXPECT_EQ(g_constantImage.loaded, 0);
    // Shapes on the key, a colour that would read as the key moved off it, a hole of key inside.
    SpriteArt art(24, 20);
    art.IsoBlock(12, 19, 10, 8, mkdata::ArtColour(mkdata::Rgb{60, 120, 200}));
    // Full red and blue without green is the key itself in 5-6-5, so ArtColour has to shift it
    // slightly or the ellipse would vanish.
    art.FillEllipse(6, 5, 4, 3, mkdata::ArtColour(mkdata::Rgb{255, 0, 255}));
    art.At(12, 12) = mkdata::kKey;
    art.hotX = 12, art.hotY = 19;
    EXPECT_NE(art.At(6, 5), mkdata::kKey);
    // Keying one end pixel leaves rows of 10, 9 and 9 pixels, so two of the three need widening.
    SpriteArt tile(10, 3, 0x1234);
    tile.At(0, 1) = tile.At(9, 2) = mkdata::kKey;  // runs of 9 on either side
    tile.mode = 0, tile.evenRuns = true;
    ASSERT_TRUE(mkdata::WriteSpriteSet(data, "art", {art, tile}));

    SpriteImage image;
    SpriteBank bank;
    ASSERT_EQ(image.Load("art.gfx", kDataRoot), 1);
    ASSERT_EQ(bank.Load("art.bnk", "art.dsc", &image, kDataRoot), 1);
    Surface s;
    ASSERT_TRUE(s.Create(24, 20));
    // The clip region is global. It is put back right after drawing, before the assertions below
    // can end the test early.
    const ClipRegion saved = g_clipRect;
    g_clipRect = kInitialClipRect;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) s.Row(y)[x] = 0x0841;
    // The frame has a hot spot at 12, 19, yet art pixel (x, y) must land on surface pixel (x, y):
    // DrawFrame takes the top left corner and does not apply the hot spot.
    SpriteBank::DrawFrame(&bank, 0, &s, 0, 0);
    g_clipRect = saved;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) {
            // Key pixels are not drawn, so the background has to show through them, the hole at
            // 12, 12 included.
            const u16 want = art.At(x, y) == mkdata::kKey ? 0x0841 : art.At(x, y);
            ASSERT_EQ(s.Row(y)[x], want) << x << ", " << y;
        }
    // Tile rows are widened to even counts inside the frame.
    u32 at = bank.frames[1].offset / 2;
    // The frame's offset is in bytes and the data in 16-bit words, hence the halving for the start
    // index.
    for (int r = 0; r < 3; ++r) {
        const u16 skip = image.data[at], count = image.data[at + 1];
        EXPECT_EQ(count % 2, 0) << r;
        // Row 1 begins as skip 1, count 9. Widened on the right it would reach 1 + 10 = 11, past
        // the frame, so the extra pixel has to come from the left: skip 0, count 10.
        EXPECT_LE(skip + count, 10) << r;
        // Steps over the two run words and the pixels to the next row's skip.
        at += 2 + count;
    }
    EXPECT_TRUE(FrameFits(bank.frames[1], image));
}

TEST_F(SpriteFiles, SampleCursorSetLoads) {
    // Replaces the empty data directory of SetUp with the sample one; TearDown clears it like the
    // other.
    g_directories.Set(LARKMOOR_SAMPLE_DIR "/data/", "", user.c_str());
    SpriteImage image;
    SpriteBank bank;
    ASSERT_EQ(image.Load("mouse.gfx", kDataRoot), 1);
    ASSERT_EQ(bank.Load("mouse.bnk", "mouse.dsc", &image, kDataRoot), 1);
    // Shapes 1, 4 and 110, then 120 to 200.
    EXPECT_EQ(bank.frameCount, 12);
    for (u32 i = 0; i < bank.frameCount; ++i) {
        EXPECT_EQ(bank.frames[i].mode, kSpriteShadowed) << i;
        // The hot spot has to be a column of the shape itself, which also rules out a frame of
        // zero width.
        EXPECT_LT(bank.frames[i].hotX, bank.frames[i].width) << i;
    }
}

}  // namespace
