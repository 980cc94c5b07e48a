// A frame is walked against its image once per content read: the answer holds while neither
// changes, and is found again when either does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SpriteFixture.h"
#include "ui/Blitters.h"

namespace {

// The image read from a .gfx holding these row words.
bool ReadWords(SpriteImage& image, const std::vector<u16>& words) {
    std::string bytes;
    const u32 size = static_cast<u32>(words.size() * 2);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((size >> (8 * i)) & 0xff);
    for (u16 w : words) bytes += static_cast<char>(w & 0xff), bytes += static_cast<char>(w >> 8);
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    const bool ok = image.ReadFrom(f);
    std::fclose(f);
    image.loaded = ok ? 1 : 0;
    return ok;
}

TEST(FrameCheck, AFrameThatFitsIsRefusedOnceItOrItsImageNoLongerFits) {
    // Two rows of two pixels, then one row of one.
    SpriteImage image;
    ASSERT_TRUE(ReadWords(image, {0, 2, 7, 7, 0, 2, 7, 7, 0, 1, 7}));
    SpriteFrame f = fixture::Frame(2, 2);
    EXPECT_TRUE(FrameFits(f, image));
    EXPECT_TRUE(FrameFits(f, image));
    // The frame grown past the data, or narrowed below its rows.
    f.height = 4;
    EXPECT_FALSE(FrameFits(f, image));
    f.height = 2;
    f.width = 1;
    EXPECT_FALSE(FrameFits(f, image));
    f.width = 2;
    EXPECT_TRUE(FrameFits(f, image));
    // Another content in the same image: a row too wide for the frame.
    ASSERT_TRUE(ReadWords(image, {0, 3, 7, 7, 7, 0, 2, 7, 7}));
    EXPECT_FALSE(FrameFits(f, image));
    image.Unload();
    EXPECT_FALSE(FrameFits(f, image));
    // Pixels set by hand are walked at every check.
    fixture::SetImage(image, {0, 2, 7, 7, 0, 2, 7, 7});
    EXPECT_TRUE(FrameFits(f, image));
    image.data[1] = 3;
    EXPECT_FALSE(FrameFits(f, image));
}

}  // namespace
