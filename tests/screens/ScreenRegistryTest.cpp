// The screens by their names: a value that names no screen is refused with a line on stderr,
// and the screen that is up stays up with its events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "harness/Harness.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"

namespace {

TEST(ScreenRegistry, AValueThatNamesNoScreenIsRefusedAndTheScreenStays) {
    harness::GameHarness h;
    ASSERT_TRUE(h.Launch());
    ASSERT_EQ(h.CurrentScreen(), &g_rezoSetupScreen);
    for (int value : {kGameScreenCount, kGameScreenCount + 1, 255}) {
        SCOPED_TRACE(value);
        const auto id = static_cast<GameScreen>(value);
        g_eventQueue.PostFields(1234, 0, 0, 0, 0);
        const u16 posted = g_eventQueue.PostedCount();
        testing::internal::CaptureStderr();
        EXPECT_EQ(ScreenOf(id), nullptr);
        EXPECT_FALSE(ShowScreen(id, true));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
        EXPECT_NE(err.find("no screen has the id " + std::to_string(value) + " "), std::string::npos)
            << err;
        EXPECT_EQ(h.CurrentScreen(), &g_rezoSetupScreen);
        EXPECT_EQ(g_eventQueue.PostedCount(), posted);
    }
    h.RunFrames(2);
    EXPECT_EQ(h.CurrentScreen(), &g_rezoSetupScreen);
}

}  // namespace
