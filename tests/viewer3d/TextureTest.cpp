// The texture reader: the file layouts that give the same picture, the pixel conversion, the
// run-length packets, and pictures that are broken, refused or of another size.
#include <gtest/gtest.h>

#include <algorithm>

#include "Build3ds.h"
#include "viewer3d/Texture.h"

namespace {

using build::Pixel;
using build::Tga;

// True means that the header was accepted, not that all the pixels were there: data that breaks
// off still gives true.
bool Read(Texture& t, const std::string& bytes, bool halve = false,
          PixelFormat format = PixelFormat::Rgb565()) {
    return t.ReadTgaBytes(format, reinterpret_cast<const u8*>(bytes.data()), bytes.size(), halve);
}

// Rows are kSize apart whatever the size of the file's picture. The position is not checked, so x
// and y must stay below 256.
u16 At(const Texture& t, int x, int y) {
    return t.pixels[static_cast<std::size_t>(y) * Texture::kSize + x];
}

// A 256 x 256 picture with a different colour nearly everywhere and some runs.
std::vector<Pixel> TestPicture() {
    std::vector<Pixel> p(256 * 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // The 40 equal columns give the run-length layouts real runs; elsewhere red follows x
            // and green follows y, so swapped or mirrored axes would show.
            p[y * 256 + x] = (x >= 100 && x < 140) ? Pixel{200, 10, 10}
                                                   : Pixel{static_cast<u8>(x), static_cast<u8>(y),
                                                           static_cast<u8>(x ^ y)};
        }
    }
    return p;
}

TEST(Texture, EveryLayoutGivesTheSamePixels) {
    const std::vector<Pixel> picture = TestPicture();
    // The expected pixels come from ConvertPixel itself, so this test is about layout alone; the
    // next one checks the conversion against fixed numbers.
    std::vector<u16> want;
    for (const Pixel& p : picture)
        want.push_back(ConvertPixel(p.r, p.g, p.b, PixelFormat::Rgb565(), false));
    struct Layout {
        int type, bits, descriptor;
    };
    // Type 2 is uncompressed and type 10 run-length coded. In the descriptor 0x20 means top row
    // first, 0x10 right to left, and the low four bits count the alpha bits.
    const Layout layouts[] = {{2, 24, 0x00},  {2, 24, 0x20},  {2, 32, 0x00},  {2, 32, 0x28},
                              {10, 24, 0x00}, {10, 24, 0x20}, {10, 32, 0x08}, {10, 32, 0x20},
                              {2, 24, 0x10},  {10, 32, 0x30}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(testing::Message()
                     << "type " << l.type << " bits " << l.bits << " descriptor " << l.descriptor);
        Texture t;
        ASSERT_TRUE(Read(t, Tga(picture, 256, 256, l.type, l.bits, l.descriptor)));
        // This keeps the file's depth, although the pixels are stored in 16 bits.
        EXPECT_EQ(t.bitsPerPixel, l.bits);
        EXPECT_EQ(t.width, 256);
        EXPECT_EQ(t.height, 256);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), t.pixels.get()));
    }
}

TEST(Texture, ConversionToTheDisplayFormat) {
    struct Conv {
        u8 r, g, b;
        bool halve;
        PixelFormat format;
        u16 want;
    };
    // Low bits are cut off, not rounded. In 565, (8, 4, 8) leaves 1 in each field, 0x0800 + 0x20 +
    // 1 = 0x0821, while (7, 3, 7) leaves nothing. Halving comes before the cut: 255 becomes 127,
    // then 15 in five bits.
    const Conv cases[] = {
        {255, 255, 255, false, PixelFormat::Rgb565(), 0xFFFF},
        {255, 255, 255, true, PixelFormat::Rgb565(), 0x7BEF},
        {255, 0, 0, false, PixelFormat::Rgb565(), 0xF800},
        {0, 255, 0, false, PixelFormat::Rgb565(), 0x07E0},
        {0, 0, 255, false, PixelFormat::Rgb565(), 0x001F},
        {8, 4, 8, false, PixelFormat::Rgb565(), 0x0821},
        {7, 3, 7, false, PixelFormat::Rgb565(), 0x0000},
        {255, 255, 255, false, PixelFormat::Rgb555(), 0x7FFF},
        {255, 255, 255, true, PixelFormat::Rgb555(), 0x3DEF},
        {0, 255, 0, false, PixelFormat::Rgb555(), 0x03E0},
    };
    for (const Conv& c : cases) {
        EXPECT_EQ(ConvertPixel(c.r, c.g, c.b, c.format, c.halve), c.want)
            << int(c.r) << "," << int(c.g) << "," << int(c.b) << " halve " << c.halve;
    }
    // The reader converts the same way.
    Texture t;
    ASSERT_TRUE(Read(t, Tga({{255, 255, 255}}, 1, 1, 2, 24, 0), true));
    EXPECT_EQ(At(t, 0, 0), 0x7BEF);
    ASSERT_TRUE(Read(t, Tga({{255, 255, 255}}, 1, 1, 2, 24, 0), false, PixelFormat::Rgb555()));
    EXPECT_EQ(At(t, 0, 0), 0x7FFF);
}

std::string Header(int type, int w, int h, int bits, int descriptor) {
    using namespace build;
    // The 18 header bytes: ID length, colour map flag, type, five bytes of colour map data, the x
    // and y origin, width, height, depth and descriptor. Writing them by hand allows headers that
    // do not match their data.
    return U8(0) + U8(0) + U8(type) + std::string(5, '\0') + U16(0) + U16(0) + U16(w) + U16(h) +
           U8(bits) + U8(descriptor);
}

TEST(Texture, RunPacket0x83GivesFourEqualPixels) {
    // 0x83 has the top bit set for a run, and its low bits hold 3, one less than the length. The 0
    // after it starts a literal packet of one pixel; it is added as a std::string because a zero
    // inside a literal would end it.
    const std::string bytes = Header(10, 5, 1, 24, 0) + "\x83\x10\x20\x30" + std::string(1, '\0') +
                              "\x40\x50\x60";
    Texture t;
    ASSERT_TRUE(Read(t, bytes));
    // The file stores blue first, so the bytes 10 20 30 are red 0x30, green 0x20, blue 0x10.
    const u16 run = ConvertPixel(0x30, 0x20, 0x10, PixelFormat::Rgb565(), false);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(t, x, 0), run) << x;
    EXPECT_EQ(At(t, 4, 0), ConvertPixel(0x60, 0x50, 0x40, PixelFormat::Rgb565(), false));
    EXPECT_EQ(At(t, 5, 0), 0);  // padding
}

TEST(Texture, OtherSizesArePaddedOrCutTo256) {
    // 3 x 2, bottom-up: the file's first row is the picture's lower one.
    const std::vector<Pixel> small = {{255, 0, 0},     {0, 255, 0},  {0, 0, 255},
                                      {255, 255, 255}, {10, 10, 10}, {100, 100, 100}};
    Texture t;
    ASSERT_TRUE(Read(t, Tga(small, 3, 2, 2, 24, 0)));
    EXPECT_EQ(t.width, 256);
    EXPECT_EQ(t.height, 256);
    EXPECT_EQ(At(t, 0, 0), 0xF800);
    EXPECT_EQ(At(t, 2, 0), 0x001F);
    // The fourth pixel of the list starts the second row at x = 0 of the 256-wide texture, not
    // straight after the third.
    EXPECT_EQ(At(t, 0, 1), 0xFFFF);
    EXPECT_EQ(At(t, 3, 0), 0);
    EXPECT_EQ(At(t, 0, 2), 0);
    EXPECT_EQ(At(t, 255, 255), 0);

    // 300 x 260: the top-left 256 x 256 is kept.
    std::vector<Pixel> big(300 * 260, Pixel{0, 0, 255});
    // Three marks on blue: the first pixel, the last one of the file, which falls in the part cut
    // off, and the last one that is kept.
    big[0] = {255, 0, 0};
    big[259 * 300 + 299] = {0, 255, 0};
    big[255 * 300 + 255] = {255, 255, 255};
    ASSERT_TRUE(Read(t, Tga(big, 300, 260, 10, 32, 0x20)));
    EXPECT_EQ(At(t, 0, 0), 0xF800);
    EXPECT_EQ(At(t, 255, 255), 0xFFFF);
    EXPECT_EQ(At(t, 1, 1), 0x001F);

    // The largest side accepted.
    ASSERT_TRUE(Read(t, Tga(std::vector<Pixel>(1024, Pixel{0, 0, 255}), 1024, 1, 10, 24, 0)));
    // One row of 1024 pixels is accepted and cut to 256; 1025 is refused in the next test.
    EXPECT_EQ(At(t, 255, 0), 0x001F);
}

TEST(Texture, UnsupportedPicturesAreRefused) {
    const std::string valid = Tga({{1, 2, 3}}, 1, 1, 2, 24, 0);
    struct Bad {
        const char* name;
        std::string bytes;
    };
    std::string colourMap = valid;
    // Byte 1 is the colour map flag; the rest of the file stays valid, so the flag alone must
    // cause the refusal.
    colourMap[1] = 1;
    // Where a picture has pixels, the data is long enough for its depth, so it is the header that
    // gets it refused. The 17 bytes are one short of a header.
    const Bad cases[] = {
        {"colour map", colourMap},
        {"type 1", Header(1, 1, 1, 24, 0) + "abc"},
        {"type 3", Header(3, 1, 1, 24, 0) + "abc"},
        {"type 11", Header(11, 1, 1, 24, 0) + "abc"},
        {"16 bits", Header(2, 1, 1, 16, 0) + "ab"},
        {"8 bits", Header(2, 1, 1, 8, 0) + "a"},
        {"width 0", Header(2, 0, 1, 24, 0)},
        {"height 0", Header(2, 1, 0, 24, 0)},
        {"width 1025", Header(2, 1025, 1, 24, 0)},
        {"height 65535", Header(10, 1, 65535, 24, 0)},
        {"shorter than the header", valid.substr(0, 17)},
        {"empty", ""},
    };
    for (const Bad& c : cases) {
        Texture t;
        t.pixels.reset(new u16[1]);  // an earlier picture is freed even when the read fails
        EXPECT_FALSE(Read(t, c.bytes)) << c.name;
        EXPECT_EQ(t.pixels, nullptr) << c.name;
    }
}

TEST(Texture, BrokenDataEndsThePictureCleanly) {
    // White cannot be mistaken for the 0 of pixels that were never filled.
    const std::vector<Pixel> picture(4 * 3, Pixel{255, 255, 255});
    const std::string rle = Tga(picture, 4, 3, 10, 24, 0x20);
    const std::string raw = Tga(picture, 4, 3, 2, 24, 0x20);
    std::string longId = Header(2, 4, 3, 24, 0x20) + "abc";
    // The ID length now says 64, but only three bytes follow the header.
    longId[0] = 0x40;
    struct Broken {
        const char* name;
        std::string bytes;
        int whiteRows;  // complete rows from the top
    };
    // A raw row takes 12 bytes, so the first case ends two bytes into row two, before a whole
    // pixel. As a run, a row is one packet of 4 bytes. The packets 0x84 and 0x04 hold five pixels
    // for a row of four: that row stays empty, and the good packet after 0x84 is not used either.
    const Broken cases[] = {
        {"type 2 cut in its second row", raw.substr(0, 18 + 12 + 2), 1},
        {"type 2 with no pixels", raw.substr(0, 18), 0},
        {"type 10 cut after its first packet header", rle.substr(0, 19), 0},
        {"type 10 cut in its second row", rle.substr(0, 18 + 4 + 2), 1},
        {"type 10 packet past the row's end",
         Header(10, 4, 3, 24, 0x20) + "\x83\xff\xff\xff" + "\x84\xff\xff\xff" + "\x83\xff\xff\xff",
         1},
        {"type 10 literal packet past the row's end",
         Header(10, 4, 3, 24, 0x20) + "\x83\xff\xff\xff" + "\x04" + std::string(15, '\xff'), 1},
        {"image ID longer than the file", longId, 0},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        Texture t;
        // Broken pixel data is no reason to refuse: the read succeeds and the rows not reached
        // stay 0. The files are stored top row first, so the complete rows are the upper ones.
        ASSERT_TRUE(Read(t, c.bytes));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(At(t, x, y), y < c.whiteRows ? 0xFFFF : 0) << x << "," << y;
        }
    }
}

TEST(Texture, TheImageIdFieldIsSkipped) {
    const std::vector<Pixel> picture = {{255, 0, 0}, {0, 0, 255}};
    Texture t;
    // The ID is 200 bytes long, more than a signed byte can hold, and lies between the header and
    // the first packet.
    ASSERT_TRUE(Read(t, Tga(picture, 2, 1, 10, 24, 0, 200)));
    EXPECT_EQ(At(t, 0, 0), 0xF800);
    EXPECT_EQ(At(t, 1, 0), 0x001F);
}

}  // namespace
