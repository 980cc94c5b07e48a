// Screens in the real frame loop: a click reaches the screen two frames after its release, typed
// characters reach the focused widget once, and the first screen draws the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "harness/Harness.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/Hooks.h"
#include "ui/Button.h"
#include "ui/ButtonBank.h"
#include "ui/MouseCursor.h"

namespace {

// Keeps what the application offered at each OnKeys.
class TypingField : public Widget {
public:
    void OnKeys() override {
        offers.push_back(
            std::string(reinterpret_cast<const char*>(g_app.typedChars), g_app.typedCount));
    }
    std::vector<std::string> offers;
};

class ScreenFrames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        h.RunFrames(1);
        g_app.SwitchScreen(&screen, true);
    }
    void TearDown() override {
        screen.RemoveAllWidgets();
        g_app.SwitchScreen(nullptr, true);
    }
    harness::GameHarness h;
    Button button;
    TypingField field;
    fixture::EventLog screen;
};

TEST_F(ScreenFrames, ClickReachesHandleEventTwoFramesAfterTheRelease) {
    LoadButtonBank(&g_display.backBuffer);
    Button& b = button;
    b.shown = kShown;
    b.firstFrame = 308;
    b.SetCommand(2002, 0, 0, 0);
    b.SetPosition(698, 532);
    screen.AddWidget(&b);

    h.Click(700, 540);  // the release is seen by the last of its frames
    EXPECT_TRUE(screen.events.empty());
    h.RunFrames(1);
    EXPECT_TRUE(screen.events.empty());
    h.RunFrames(1);
    ASSERT_EQ(screen.events.size(), 1u);
    EXPECT_EQ(screen.events[0].id, 2002);
    EXPECT_EQ(screen.events[0].kind, kEventReleased);
    h.RunFrames(3);
    EXPECT_EQ(screen.events.size(), 1u);
}

TEST_F(ScreenFrames, KeyPressedAndReleasedInOneFrameOffersItsCharacterOnce) {
    screen.AddWidget(&field);
    screen.focus = &field;
    h.PressKey(0x1E, 'a');
    h.RunFrames(2);
    EXPECT_EQ(field.offers, std::vector<std::string>{"a"});

    // A character without a key going down in that poll is not offered.
    h.PushChars("z");
    h.RunFrames(1);
    EXPECT_EQ(field.offers.size(), 1u);

    // Typed text arrives seven keys a frame, in order, each group once.
    field.offers.clear();
    h.Type("Hello, w\xE9rld");
    h.RunFrames(1);
    EXPECT_EQ(field.offers, (std::vector<std::string>{"Hello, ", "w\xE9rld"}));
}

TEST_F(ScreenFrames, StoppingTheSoundIsPartOfLeaving) {
    static int stops;
    stops = 0;
    g_shellHooks.stopSoundChannels = [] { ++stops; };
    fixture::EventLog other;
    g_app.SwitchScreen(&other, false);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(screen.open, 0);
    EXPECT_EQ(other.open, 1);
    g_app.SwitchScreen(&screen, false);
}

// The first screen shows the game's cursor where the pointer is, cut to the screen.
TEST(FirstScreen, DrawsTheCursorAtThePointer) {
    harness::GameHarness h;
    ASSERT_TRUE(h.Launch());
    h.MoveMouse(400, 300);
    h.RunFrames(1);
    const Surface& back = g_display.backBuffer;
    // What the screen shows there without the cursor: its background picture.
    auto picture = [](int x, int y) { return g_display.backBuf.Row(y)[x]; };
    ASSERT_NE(g_mouseCursor.bank.Frame(0), nullptr);
    EXPECT_NE(back.Row(300 + 10)[400 + 3], picture(403, 310));  // inside the arrow
    EXPECT_EQ(back.Row(300 - 5)[400 - 5], picture(395, 295));
    // Near the corner the arrow is cut to the screen.
    h.MoveMouse(790, 590);
    h.RunFrames(1);
    EXPECT_EQ(back.Row(310)[403], picture(403, 310));
    EXPECT_NE(back.Row(595)[792], picture(792, 595));
}

TEST(FirstScreen, WaitCursorIsPresentedAtOnce) {
    harness::GameHarness h;
    ASSERT_TRUE(h.Launch());
    h.MoveMouse(400, 300);
    h.RunFrames(1);
    const std::vector<u16> arrow = h.platform.lastFrame;
    const int presents = h.platform.presentCount;
    ShowWaitCursor();
    EXPECT_EQ(g_mouseCursor.shape, MouseCursor::kShapeWait);
    EXPECT_EQ(h.platform.presentCount, presents + 1);
    EXPECT_NE(h.platform.lastFrame, arrow);
    // The wait picture is drawn about its hot spot, the arrow from its tip.
    const SpriteFrame* wait = g_mouseCursor.bank.Frame(1);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(g_mouseCursor.lastHotX, wait->hotX);
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
    h.RunFrames(1);
    EXPECT_EQ(h.platform.lastFrame, arrow);
}

}  // namespace
