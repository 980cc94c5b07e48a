// The one video stream over the real display: one at a time, cut to the display size, its end.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "media/VideoStream.h"
#include "shell/Display.h"

namespace {

class Stream : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        h.RunFrames(1);
    }
    void TearDown() override { g_videoStream.Release(); }
    harness::GameHarness h;
};

TEST_F(Stream, PlaysToItsEndOnceAndOnlyOneAtATime) {
    ASSERT_TRUE(g_videoStream.Open("logo.mpg"));
    EXPECT_FALSE(g_videoStream.Open("25"));  // one video at a time
    int frames = 0;
    while (g_videoStream.Update(0, 0) && frames < 1000) {
        h.Advance(40);
        ++frames;
    }
    EXPECT_EQ(g_videoStream.PicturesShown(), 50);
    EXPECT_FALSE(g_videoStream.Update(0, 0));
    g_videoStream.Release();
    EXPECT_TRUE(g_videoStream.Open("25"));  // a file without an extension, probed by content
}

TEST_F(Stream, StopEndsItAtTheNextUpdate) {
    ASSERT_TRUE(g_videoStream.Open("logo.mpg"));
    EXPECT_TRUE(g_videoStream.Update(0, 0));
    g_videoStream.Stop();
    EXPECT_FALSE(g_videoStream.Update(0, 0));
}

TEST_F(Stream, RefusedNames) {
    testing::internal::CaptureStderr();
    for (const char* name : {"missing.mpg", "../video/logo.mpg", "/etc/passwd", ""})
        EXPECT_FALSE(g_videoStream.Open(name)) << name;
    const std::string longName(400, 'a');
    EXPECT_FALSE(g_videoStream.Open(longName.c_str()));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(g_videoStream.IsOpen());
}

TEST_F(Stream, ThePictureIsCutToTheDisplaySize) {
    Surface& back = g_display.backBuffer;
    for (int y = 0; y < Display::kHeight; ++y)
        for (int x = 0; x < Display::kWidth; ++x) back.Row(y)[x] = 0x1234;
    g_display.width = 400;
    g_display.height = 300;
    ASSERT_TRUE(g_videoStream.Open("logo.mpg"));  // 400x300
    ASSERT_TRUE(g_videoStream.Update(143, 96));
    EXPECT_NE(back.Row(96)[143], 0x1234);
    EXPECT_NE(back.Row(299)[399], 0x1234);
    EXPECT_EQ(back.Row(96)[400], 0x1234);   // right of the display's width
    EXPECT_EQ(back.Row(300)[143], 0x1234);  // below its height
    EXPECT_EQ(back.Row(95)[143], 0x1234);
    g_display.width = Display::kWidth;
    g_display.height = Display::kHeight;
}

}  // namespace
