// A screen's picture: read, or black (or the picture before, where the screen keeps it) with one
// line on stderr however often it is tried, and loaded or not as the screen asks.
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "harness/Harness.h"
#include "screens/ScreenPicture.h"
#include "shell/Display.h"
#include "shell/SurfaceImage.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(ScreenPicture, AFailureIsSaidOnceAndStandsInAsTheScreenAsks) {
    harness::GameHarness h;
    ASSERT_TRUE(h.Launch());
    screenfix::DataCopy copy;
    copy.Write("bad.tga", "not a picture at all");
    copy.Use();
    const struct {
        const char* file;
        PictureMiss miss;
        bool read;
        u8 loaded;
        u16 shown;  // where nothing was read: black, or what the buffer held
    } kCases[] = {
        {"z_menu.tga", PictureMiss::BlackEachFrame, true, 1, 0},
        {"z_menu.tga", PictureMiss::KeepUntilEnter, true, 1, 0},
        {"none.tga", PictureMiss::BlackEachFrame, false, 0, 0},
        {"none.tga", PictureMiss::BlackUntilEnter, false, 1, 0},
        {"none.tga", PictureMiss::KeepUntilEnter, false, 1, 0x1234},
        {"bad.tga", PictureMiss::BlackEachFrame, false, 0, 0},
        {"bad.tga", PictureMiss::BlackUntilEnter, false, 1, 0},
        {"bad.tga", PictureMiss::KeepUntilEnter, false, 1, 0x1234},
    };
    Surface& picture = *g_backgroundImage.surface;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        bool reported = false;
        ColourFill(picture, 0x1234);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) {
            g_backgroundLoaded = 1 - c.loaded;
            EXPECT_EQ(LoadScreenPicture(c.file, reported, c.miss), c.read);
            EXPECT_EQ(g_backgroundLoaded, c.loaded);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(err, c.file), c.read ? 0u : 1u) << err;
        EXPECT_EQ(reported, !c.read);
        if (!c.read) EXPECT_EQ(picture.Row(300)[400], c.shown);
        else EXPECT_NE(picture.Row(300)[400], 0x1234);
    }
}

}  // namespace
