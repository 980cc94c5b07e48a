// The cursor: which frame each shape draws, clipping at the screen's corners, the shadowed
// drawing whatever the frame's mode, and the stand-in arrow when the art is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SpriteFixture.h"
#include "harness/Harness.h"
#include "mkdata/SpriteFormats.h"
#include "shell/DataFiles.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"

namespace {

// Not 0, because a shadow pixel halves what lies below it and would leave no trace on black.
constexpr u16 kBackground = 0x4208;

// Most tests draw through the cursor onto one surface, build the expected picture on the other,
// and compare them whole.
class Cursor : public ::testing::Test {
protected:
    void SetUp() override {
        g_clipRect = ClipRegion{0, 0, 800, 600};
        UseData(LARKMOOR_SAMPLE_DIR "/data/");
        ASSERT_TRUE(screen.Create(800, 600));
        screen.ReadFormat();
        ASSERT_TRUE(reference.Create(800, 600));
        reference.ReadFormat();
    }
    void TearDown() override {
        cursor.Destroy();
        g_directories.Set("", "", "");
        g_clipRect = kInitialClipRect;
    }
    // Loads the cursor's art from dir. A test that changes the art calls Destroy first, since
    // SetUp has already constructed the cursor once.
    void UseData(const std::string& dir) {
        g_directories.Set(dir.c_str(), "", "");
        cursor.Construct();
        cursor.ConvertPixels(&screen);
    }
    void Clear() {
        fixture::Fill(screen, kBackground);
        fixture::Fill(reference, kBackground);
    }

    MouseCursor cursor;
    Surface screen, reference;
};

TEST_F(Cursor, ShapesMapToTheirFrames) {
    struct Case {
        u16 shape;
        i32 frame;
    };
    // From 110 to 200 the shapes go in tens, frame = 2 + (shape - 110) / 10, so 150 gives 2 + 4 =
    // 6. A number between two tens, such as 125, or past the end, such as 210, has no frame and
    // gives -1.
    for (const Case& c :
         {Case{1, 0}, Case{4, 1}, Case{110, 2}, Case{120, 3}, Case{150, 6}, Case{200, 11},
          Case{125, -1}, Case{0, -1}, Case{2, -1}, Case{210, -1}, Case{65535, -1}})
        EXPECT_EQ(MouseCursor::FrameOfShape(c.shape), c.frame) << c.shape;
    EXPECT_EQ(cursor.shape, MouseCursor::kShapeArrow);
    // Shape 200 maps to frame 11, so the sample art needs at least twelve frames.
    ASSERT_GE(cursor.bank.frameCount, 12);
}

TEST_F(Cursor, Shape4DrawsFrame1AndShape125DrawsNothing) {
    Clear();
    cursor.shape = MouseCursor::kShapeWait;
    cursor.Draw(300, 200, &screen);
    // DrawFrame takes the frame number directly, so equal surfaces show that Draw turned shape 4
    // into frame 1.
    cursor.DrawFrame(1, 300, 200, &reference);
    EXPECT_EQ(fixture::Pixels(screen), fixture::Pixels(reference));
    const SpriteFrame* f = cursor.bank.Frame(1);
    EXPECT_EQ(cursor.lastHotX, f->hotX);
    EXPECT_EQ(cursor.lastHotY, f->hotY);
    EXPECT_EQ(cursor.lastWidth, f->width);
    EXPECT_EQ(cursor.lastHeight, f->height);
    // Frame 0 is another picture.
    fixture::Fill(reference, kBackground);
    cursor.DrawFrame(0, 300, 200, &reference);
    EXPECT_NE(fixture::Pixels(screen), fixture::Pixels(reference));

    Clear();
    // This shape maps to -1, so both surfaces must still hold the plain background.
    cursor.shape = 125;
    cursor.Draw(300, 200, &screen);
    EXPECT_EQ(fixture::Pixels(screen), fixture::Pixels(reference));
}

TEST_F(Cursor, CornersCutTheFrameToTheClipRegion) {
    // The wait picture's hot spot lies inside it, so at (0, 0) part of it is above and left.
    const SpriteFrame* f = cursor.bank.Frame(1);
    // With a hot spot at 0 nothing would stick out above or left, and the corner would cut
    // nothing.
    ASSERT_GT(f->hotX, 0);
    ASSERT_GT(f->hotY, 0);
    cursor.shape = MouseCursor::kShapeWait;
    Clear();
    cursor.Draw(0, 0, &screen);
    cursor.Draw(100, 100, &reference);  // whole, 100 pixels further on
    bool drawn = false;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const u16 got = screen.Row(y)[x];
            // Pixel (x, y) of the cut picture must equal (x + 100, y + 100) of the whole one.
            // Where that falls off the reference, only background is expected.
            const u16 want = x + 100 < 800 && y + 100 < 600 ? reference.Row(y + 100)[x + 100]
                                                            : kBackground;
            ASSERT_EQ(got, want) << x << "," << y;
            drawn |= got != kBackground;
        }
    EXPECT_TRUE(drawn);

    // At the bottom-right corner nothing goes past the surface, padding included.
    Clear();
    // The hot spot is one past the last pixel here, so only what lies above and left of it can
    // show.
    cursor.Draw(800, 600, &screen);
    cursor.shape = MouseCursor::kShapeArrow;
    cursor.Draw(799, 599, &screen);
    for (int y = 0; y < 600; ++y) {
        // The row is read with its padding, so columns from 800 on are memory beyond the visible
        // pixels that a missed cut would overwrite.
        const auto row = fixture::RowOf(screen, y);
        for (size_t x = 800; x < row.size(); ++x) ASSERT_EQ(row[x], kBackground);
    }
    EXPECT_NE(screen.Row(599)[799], kBackground);  // the arrow's tip
}

TEST_F(Cursor, DrawsShadowedWhateverTheFramesMode) {
    harness::TempDir dir;
    const std::string data = dir.Path() + "/data/";
    mkdata::SpriteArt keyed(2, 1, mkdata::kShadowHalf);
    // The frame carries its own mode, yet the results below must be those of shadowed drawing.
    keyed.mode = 2;
    keyed.At(1, 0) = mkdata::kKey;
    ASSERT_TRUE(mkdata::WriteSpriteSet(data, "mouse", {keyed}));
    cursor.Destroy();
    UseData(data);
    Clear();
    fixture::Fill(screen, 0xFFFF);
    cursor.Draw(10, 10, &screen);
    // Halving each channel of white, 31, 63, 31, gives 15, 31, 15, which packs to 0x7BEF.
    EXPECT_EQ(screen.Row(10)[10], 0x7BEF);  // halved, not copied
    EXPECT_EQ(screen.Row(10)[11], 0xFFFF);  // the key leaves what is below
}

// Art whose arrow would not draw counts as missing: the player would have no pointer.
TEST_F(Cursor, MissingOrDamagedArtDrawsAPlainArrowForEveryPictureWithOneLine) {
    const std::string sample = LARKMOOR_SAMPLE_DIR "/data/mouse";
    const struct {
        const char* name;
        const char* file;  // replaced in a copy of the art; null: no art at all
        std::string bytes;
        const char* named;
    } kCases[] = {
        {"missing", nullptr, "", "mouse.gfx"},
        {"zeroed pixels", "mouse.gfx",
         std::string(harness::ReadBytes(sample + ".gfx").size(), '\0'), "mouse has no arrow"},
        {"short description", "mouse.dsc", std::string(1, '\x05'), "mouse.dsc or mouse.bnk"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        harness::TempDir dir;
        if (c.file) {
            for (const char* ext : {".gfx", ".dsc", ".bnk"})
                ASSERT_TRUE(harness::WriteBytes(dir.Path() + "/mouse" + ext,
                                                harness::ReadBytes(sample + ext)));
            // Written after the copies, so that it replaces the good file and leaves the other two
            // intact.
            ASSERT_TRUE(harness::WriteBytes(dir.Path() + "/" + c.file, c.bytes));
        }
        cursor.Destroy();
        // Only the loading is captured, so the count below covers what it prints: one line,
        // however many files are absent or bad.
        testing::internal::CaptureStderr();
        UseData(dir.Path() + "/");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        for (u16 shape : {MouseCursor::kShapeArrow, MouseCursor::kShapeWait, u16{200}}) {
            Clear();
            cursor.shape = shape;
            cursor.Draw(50, 50, &screen);
            // Two right of and five below the tip at (50, 50) is inside the arrow; the pixel
            // straight above the tip is not.
            EXPECT_NE(screen.Row(55)[52], kBackground) << shape;
            EXPECT_EQ(screen.Row(49)[50], kBackground) << shape;  // the tip is the hot spot
        }
        Clear();
        cursor.shape = 125;
        cursor.Draw(50, 50, &screen);
        EXPECT_EQ(fixture::Pixels(screen), fixture::Pixels(reference));
    }
}

}  // namespace
