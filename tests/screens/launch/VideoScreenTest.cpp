// The video screen at launch and after: the low display sizes, the picture, a click, the end,
// and bad files; the video widget's one stream.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "harness/Harness.h"
#include "media/MusicPlaylist.h"
#include "media/VideoStream.h"
#include "media/VideoWidget.h"
#include "mkdata/SampleVideos.h"
#include "screens/lobby/RezoSetupScreen.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/SurfaceImage.h"

namespace {

// A screen that shows nothing, to follow the videos the tests open themselves.
Screen g_plainScreen;

class VideoScreenTest : public ::testing::Test {
protected:
    // Frames of 40 ms until the video screen is left; the number run.
    int PlayOut(int limit = 500) {
        int frames = 0;
        while (h.CurrentScreen() == &g_videoScreen && frames < limit) {
            h.RunFrames(1, 40);
            ++frames;
        }
        return frames;
    }
    harness::GameHarness h;
};

u16 Pixel(int x, int y) { return g_display.backBuffer.Row(y)[x]; }

TEST_F(VideoScreenTest, TheLogoPlaysInTheLowSizeThenTheNextScreenFollows) {
    ASSERT_TRUE(h.Launch(true));
    ASSERT_EQ(h.CurrentScreen(), &g_videoScreen);
    EXPECT_EQ(h.platform.logicalWidth, 400);
    EXPECT_EQ(h.platform.logicalHeight, 300);
    h.RunFrames(3, 40);
    // The logo's flat field, at the video's own size from the corner.
    const mkdata::Rgb field = mkdata::kSampleVideos[0].field;
    const u16 p = Pixel(10, 10);
    EXPECT_NEAR((p >> 11) * 255 / 31, field.r, 24);
    EXPECT_NEAR(((p >> 5) & 63) * 255 / 63, field.g, 24);
    EXPECT_NEAR((p & 31) * 255 / 31, field.b, 24);
    EXPECT_EQ(h.platform.frameWidth, 400);  // only the low size is presented

    PlayOut();
    // The loading screen came next and went on at once to the network set-up.
    EXPECT_EQ(h.CurrentScreen(), &g_rezoSetupScreen);
    EXPECT_EQ(g_loadingScreen.open, 0);
    EXPECT_EQ(h.platform.logicalWidth, 800);
    EXPECT_EQ(h.platform.logicalHeight, 600);
    EXPECT_FALSE(g_videoStream.IsOpen());
}

TEST_F(VideoScreenTest, AClickStopsItAndTheNextScreenFollowsAtTheNextDraw) {
    ASSERT_TRUE(h.Launch(true));
    h.RunFrames(2, 40);
    h.Click(200, 150);  // the release's event reaches the screen two frames later
    h.RunFrames(2, 40);
    EXPECT_EQ(h.CurrentScreen(), &g_rezoSetupScreen);
    EXPECT_LT(g_videoStream.PicturesShown(), 20);
}

TEST_F(VideoScreenTest, WithoutA400x300ModeItPlaysAt512x384FromItsOffset) {
    h.platform.refusedSizes = {{400, 300}};
    ASSERT_TRUE(h.Launch(true));
    EXPECT_EQ(h.platform.logicalWidth, 512);
    EXPECT_EQ(h.platform.logicalHeight, 384);
    h.RunFrames(2, 40);
    EXPECT_NE(Pixel(79, 48), 0);
    EXPECT_EQ(Pixel(78, 48), 0);
    EXPECT_EQ(Pixel(79, 47), 0);

    h.platform.refusedSizes = {{400, 300}, {512, 384}, {640, 480}};
    PlayVideoScreen("25", &g_plainScreen, true);
    EXPECT_EQ(h.CurrentScreen(), &g_plainScreen);  // no low size at all: passes on at once
    EXPECT_EQ(h.platform.logicalWidth, 800);
}

TEST_F(VideoScreenTest, MissingOrBrokenFilesPassOnAtOnce) {
    ASSERT_TRUE(h.Launch());
    const std::string cut = std::string(LARKMOOR_SAMPLE_DIR) + "/video/cut.mpg";
    {
        std::ifstream in(std::string(LARKMOOR_SAMPLE_DIR) + "/video/logo.mpg", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 4);
    }
    testing::internal::CaptureStderr();
    g_backgroundLoaded = 1;
    PlayVideoScreen("missing.mpg", &g_plainScreen, true);
    EXPECT_EQ(h.CurrentScreen(), &g_plainScreen);
    EXPECT_EQ(h.platform.logicalWidth, 800);
    EXPECT_EQ(g_backgroundLoaded, 0);  // the display was made again

    PlayVideoScreen("cut.mpg", &g_plainScreen, true);
    PlayOut();
    EXPECT_EQ(h.CurrentScreen(), &g_plainScreen);
    EXPECT_EQ(h.platform.logicalWidth, 800);
    testing::internal::GetCapturedStderr();
    std::remove(cut.c_str());
}

TEST_F(VideoScreenTest, KeepMusicDecidesWhetherEnteringPausesTheMusic) {
    ASSERT_TRUE(h.Launch());
    for (u32 keep : {1u, 0u}) {
        g_musicPlaylist.pauseTime = 0;
        g_videoScreen.keepMusic = keep;
        PlayVideoScreen("25", &g_plainScreen, true);
        EXPECT_EQ(g_musicPlaylist.pauseTime == 0, keep == 1) << keep;
        PlayOut();
    }
}

// A screen that counts its redraw requests.
class Host : public Screen {
public:
    void RequestRedraw() override { ++redraws; }
    int redraws = 0;
};

TEST_F(VideoScreenTest, TheWidgetPlaysOneVideoAndEndsOnce) {
    ASSERT_TRUE(h.Launch());
    Host host;
    VideoWidget a, b;
    a.left = 10;
    a.top = 20;
    host.AddWidget(&a);
    a.SetFileName("25");
    ASSERT_TRUE(a.Open());
    EXPECT_EQ(a.playing, 1);
    host.AddWidget(&b);  // a second widget while one plays cannot play
    b.SetFileName("26");
    EXPECT_FALSE(b.Open());
    for (int i = 0; i < 200 && a.playing; ++i) {
        a.Draw(&host);
        h.Advance(40);
    }
    EXPECT_EQ(a.playing, 0);
    EXPECT_EQ(host.redraws, 1);
    a.Draw(&host);
    EXPECT_EQ(host.redraws, 1);
    EXPECT_FALSE(a.Open());  // a new Attach is needed
    host.RemoveAllWidgets();
}

TEST_F(VideoScreenTest, RemovingTheWidgetStopsPictureAndSound) {
    ASSERT_TRUE(h.Launch());
    Host host;
    VideoWidget w;
    host.AddWidget(&w);
    w.SetFileName("logo.mpg");
    g_musicPlaylist.pauseTime = 0;
    ASSERT_TRUE(w.Open());
    EXPECT_EQ(g_musicPlaylist.pauseTime, h.platform.Ticks());
    w.Draw(&host);
    host.RemoveWidget(&w);
    EXPECT_EQ(w.playing, 0);
    EXPECT_FALSE(g_videoStream.IsOpen());

    VideoWidget missing;
    host.AddWidget(&missing);
    missing.SetFileName("none.mpg");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(missing.Open());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(missing.playing, 0);
    host.RemoveAllWidgets();
}

}  // namespace
