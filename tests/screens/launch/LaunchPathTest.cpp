// The real screens from the launch on: the logo, the loading picture, the network set-up; a
// started game's desk, each hotspot's screen and the way back.
#include <gtest/gtest.h>

#include "screens/ScreenFixture.h"
#include "media/VideoStream.h"
#include "screens/lobby/RezoSetupScreen.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"

namespace {

class LaunchPathTest : public ::testing::Test {
protected:
    // Frames of 40 ms while the logo plays; false if it never ends.
    bool PlayOutTheLogo() {
        for (int i = 0; i < 500 && h.CurrentScreen() == &g_videoScreen; ++i) h.RunFrames(1, 40);
        return h.CurrentScreen() != &g_videoScreen;
    }
    harness::GameHarness h;
};

TEST_F(LaunchPathTest, TheLogoThenLoadingThenTheNetworkSetUp) {
    ASSERT_TRUE(h.Launch(true));
    ASSERT_EQ(h.CurrentScreen(), &g_videoScreen);
    ASSERT_TRUE(PlayOutTheLogo());
    EXPECT_EQ(h.CurrentScreen(), &g_rezoSetupScreen);
    // The picture the loading screen left in the presented frames.
    ASSERT_EQ(h.platform.frameWidth, 800);
    EXPECT_TRUE(harness::MatchesGolden565("screens/loading_picture", h.platform.lastFrame.data(),
                                          800, 600, 800));
    h.MoveMouse(600, 420);
    h.RunFrames(2);
    EXPECT_TRUE(h.MatchesGolden("screens/network_setup_after_loading"));
    // The set-up stays where it is when clicked.
    h.Click(400, 300);
    h.RunFrames(3);
    EXPECT_EQ(h.CurrentScreen(), &g_rezoSetupScreen);
}

TEST_F(LaunchPathTest, AClickDuringTheLogoGoesOnToLoadingAndTheSetUp) {
    ASSERT_TRUE(h.Launch(true));
    h.RunFrames(2, 40);
    h.Click(200, 150);
    h.RunFrames(2, 40);
    EXPECT_EQ(h.CurrentScreen(), &g_rezoSetupScreen);
    EXPECT_LT(g_videoStream.PicturesShown(), 20);
}

TEST_F(LaunchPathTest, AStartedGameReachesTheDeskAndEveryHotspotLeadsThereAndBack) {
    ASSERT_TRUE(h.Launch());
    h.StartGame(0, 2);
    ASSERT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
    h.MoveMouse(300, 260);  // the finance ledger
    h.RunFrames(12, 30);
    EXPECT_EQ(g_deskHelpIndex, 7);
    EXPECT_TRUE(h.MatchesGolden("screens/desk_finance_hovered"));

    const struct {
        int x, y;
        Screen* target;
    } kHotspots[] = {{300, 260, &g_finaScreen},  {450, 250, &g_mapScreen},
                     {600, 330, &g_prodScreen},  {115, 240, &g_officeScreen},
                     {215, 360, &g_inboxScreen}, {455, 460, &g_mainMenuScreen},
                     {40, 260, &g_marktScreen}};
    for (const auto& spot : kHotspots) {
        h.Click(spot.x, spot.y);
        h.RunFrames(2);
        EXPECT_EQ(h.CurrentScreen(), spot.target);
        // Back through the screen's back button, or the menu's back-to-the-desk item.
        if (spot.target == &g_mainMenuScreen) h.Click(400, 260);
        else h.Click(20, 579);
        h.RunFrames(2);
        ASSERT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
    }
}

TEST_F(LaunchPathTest, AScreenOfARunningGameAnswersALostSessionAndTheGameOverQuits) {
    ASSERT_TRUE(h.Launch());
    h.StartGame(1, 3);
    g_app.SwitchScreen(&g_marktScreen, true);
    g_eventQueue.PostFields(kSessionLostEvent, 0, 0, 0, 0);
    h.RunFrames(2);
    EXPECT_EQ(h.CurrentScreen(), &g_gameOverScreen);
    EXPECT_EQ(g_gameOverScreen.reason, 6);
    // A click on the game over ends the program, and well.
    h.Click(400, 300);
    h.RunFrames(2);
    EXPECT_TRUE(h.Quit());
    EXPECT_EQ(g_app.exitCode, 0);
}

}  // namespace
