// Hot zones and buttons: what each notification does to the state and what it posts, the frame
// a button draws in each state, auto-repeat by the clock, toggles, and the button bank itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteFixture.h"
#include "WidgetFixture.h"
#include "harness/Harness.h"
#include "mkdata/SpriteFormats.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "ui/Button.h"
#include "ui/ButtonBank.h"
#include "ui/ClipRegion.h"
#include "ui/SpriteBank.h"

namespace {

using fixture::Poll;

// constinit makes this compile only while the constructors can run at compile time. The check is
// the compile itself; the tests below build their own objects.
constinit Button g_constantButton;
constinit ToggleButton g_constantToggle;
constinit HotZone g_constantZone;

// The sample data's button bank, drawn onto a small surface.
class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::ResetWidgetWorld();
        // The directories have to be set before LoadButtonBank, which finds the bank through them.
        // MissingBankDrawsNothingAndGivesNoSize makes the load fail by pointing the first one at
        // an empty directory.
        g_directories.Set(LARKMOOR_SAMPLE_DIR "/data/", "", (tmp.Path() + "/user/").c_str());
        ASSERT_TRUE(surface.Create(200, 120));
        surface.ReadFormat();
        LoadButtonBank(&surface);
        ASSERT_TRUE(g_buttonBank.loaded);
        screen.target = &surface;
        // Larger than the 200 by 120 surface, so this region cuts nothing that would land on it.
        g_clipRect = ClipRegion{0, 0, 800, 600};
    }
    void TearDown() override {
        // The bank, the directories and the clip region are globals that outlive the fixture, so
        // each is put back here or it would leak into the next test.
        ReleaseButtonBank();
        g_directories.Set("", "", "");
        g_clipRect = kInitialClipRect;
        fixture::ResetWidgetWorld();
    }
    // The widget's picture on a known background. FrameAt starts from the same fill, so equal
    // results mean the same frame at the same place and no other pixel touched.
    std::vector<u16> Drawn(Widget& w) {
        fixture::Fill(surface, 0x1111);
        w.Draw(&screen);
        return fixture::Pixels(surface);
    }
    // The reference picture, drawn straight from the bank without a widget. With a frame number
    // the bank lacks it is just the plain fill, which tests use to mean "nothing drawn".
    std::vector<u16> FrameAt(u32 frame, i32 x, i32 y) {
        fixture::Fill(surface, 0x1111);
        SpriteBank::DrawFrame(&g_buttonBank, frame, &surface, x, y);
        return fixture::Pixels(surface);
    }

    // gtest builds a new fixture object for each test, so these members start fresh, unlike the
    // globals.
    harness::TempDir tmp;
    Surface surface;
    Screen screen;
};

TEST_F(Buttons, SampleBankHoldsFourFramesOfOneSizeForEveryButton) {
    ASSERT_GE(g_buttonBank.frameCount, 508);
    EXPECT_EQ(g_buttonBank.frameCount % 4, 0);
    // The multiple of four checked above keeps first + 3 in range: with 508 frames the last group
    // starts at 504 and ends at 507.
    for (u32 first = 0; first < g_buttonBank.frameCount; first += 4) {
        const SpriteFrame* f = g_buttonBank.Frame(first);
        ASSERT_NE(f, nullptr);
        EXPECT_GT(f->width, 0);
        for (u32 k = 1; k < 4; ++k) {
            EXPECT_EQ(g_buttonBank.Frame(first + k)->width, f->width) << first;
            EXPECT_EQ(g_buttonBank.Frame(first + k)->height, f->height) << first;
        }
    }
    // The four looks differ from one another.
    EXPECT_NE(FrameAt(308, 10, 10), FrameAt(309, 10, 10));
    EXPECT_NE(FrameAt(309, 10, 10), FrameAt(310, 10, 10));
    EXPECT_NE(FrameAt(310, 10, 10), FrameAt(311, 10, 10));
}

TEST_F(Buttons, FrameFollowsShownAndState) {
    struct Case {
        u8 shown, state;
        u32 offset;
    };
    // The offset from firstFrame is 0 disabled, 1 normal, 2 highlighted, 3 down. The mixed rows
    // pin the precedence: down wins over highlight, normal wins over highlight, and kShownInert
    // gives 3 even when disabled.
    const Case cases[] = {
        {kShown, kStateNormal, 1},
        {kShown, kStateHighlight, 2},
        {kShown, kStateDown, 3},
        {kShown, kStateDown | kStateHighlight, 3},
        {kShown, kStateDisabled, 0},
        {kShownInert, kStateNormal, 3},
        {kShownInert, kStateDisabled, 3},
        {kShown, kStateNormal | kStateEntered | kStateHighlight, 1},
        {kShown, kStateNormal | kStateHighlight, 1},
    };
    Button b;
    b.firstFrame = 308;
    b.SetPosition(12, 34);
    // A non-zero origin, so a draw that ignored it would land at 12, 34 instead of 17, 40.
    screen.originX = 5;
    screen.originY = 6;
    for (const Case& c : cases) {
        b.shown = c.shown;
        b.state = c.state;
        EXPECT_EQ(b.FrameToDraw(), 308 + c.offset) << int(c.shown) << "/" << int(c.state);
        // Drawn at the screen's origin plus the button's corner.
        EXPECT_EQ(Drawn(b), FrameAt(308 + c.offset, 17, 40)) << int(c.state);
    }
    b.shown = kHidden;
    EXPECT_EQ(Drawn(b), FrameAt(9999, 0, 0));  // nothing
}

TEST_F(Buttons, SetPositionTakesTheFirstFramesSize) {
    Button b;
    // firstFrame goes in before SetPosition, which takes the box's size from that frame.
    b.firstFrame = 92;
    b.SetPosition(100, 200);
    const SpriteFrame* f = g_buttonBank.Frame(92);
    EXPECT_EQ(b.left, 100);
    EXPECT_EQ(b.top, 200);
    EXPECT_EQ(b.right, 100 + f->width);
    EXPECT_EQ(b.bottom, 200 + f->height);
    // Without a frame the size is zero, so the right and bottom edges fall on the corner 1, 2.
    b.firstFrame = 60000;  // not in the bank
    b.SetPosition(1, 2);
    EXPECT_EQ(b.right, 1);
    EXPECT_EQ(b.bottom, 2);
}

TEST_F(Buttons, ClickOverThreePollsPostsOnRelease) {
    Button b;
    b.shown = kShown;
    b.SetCommand(300, 7, 0, 0);
    b.SetPosition(10, 10);
    screen.AddWidget(&b);
    struct Step {
        Poll poll;
        u8 state;
        std::vector<u32> posted;
    };
    // The steps share one button and build on each other, so their order matters. After x and y a
    // poll gives press, release and held. The first poll over the button adds highlight and
    // entered to normal, which still draws frame offset 1; the second leaves highlight alone,
    // offset 2. Only the release posts.
    const Step steps[] = {
        {{15, 15}, kStateNormal | kStateEntered | kStateHighlight, {}},
        {{15, 15}, kStateHighlight, {}},
        {{15, 15, 1, 0, 1}, kStateDown | kStateHighlight, {}},
        {{15, 15, 0, 0, 1}, kStateDown | kStateHighlight, {}},
        {{15, 15, 0, 1}, kStateNormal | kStateHighlight, {kEventReleased}},
        {{150, 100}, kStateNormal, {}},
    };
    for (const Step& s : steps) {
        fixture::SetPoll(s.poll);
        screen.HandleMouse();
        EXPECT_EQ(b.state, s.state);
        const auto posted = fixture::TakePosted();
        EXPECT_EQ(fixture::Kinds(posted), s.posted);
        if (!posted.empty()) {
            EXPECT_EQ(posted[0].param, 7);
        }
    }
}

TEST_F(Buttons, InertAndHiddenButtonsIgnoreTheMouse) {
    for (u8 shown : {kShownInert, kHidden}) {
        Button b;
        b.shown = shown;
        b.SetCommand(300, 0, 0, 0);
        // With auto-repeat on, a shown button would post while held, so the silence below comes
        // from `shown` alone.
        b.autoRepeat = 1;
        // The handlers are called directly, so this tests their own check of `shown` and not the
        // dispatch in HandleMouse.
        b.OnMousePress();
        b.OnMouseHeld();
        b.OnMouseOver();
        b.OnMouseRelease();
        b.OnMouseLeave();
        EXPECT_EQ(b.state, kStateNormal);
        EXPECT_TRUE(fixture::TakePosted().empty());
    }
    // A disabled one: the dispatch gives it nothing, and it shows its first frame.
    Button d;
    d.shown = kShown;
    d.state = kStateDisabled;
    d.SetCommand(300, 0, 0, 0);
    d.firstFrame = 92;
    d.SetPosition(0, 0);
    screen.AddWidget(&d);
    // Hover, press and release inside the button, the same path that makes an enabled one post.
    for (const Poll& p : {Poll{5, 5}, Poll{5, 5, 1, 0, 1}, Poll{5, 5, 0, 1}}) {
        fixture::SetPoll(p);
        screen.HandleMouse();
    }
    EXPECT_EQ(d.state, kStateDisabled);
    EXPECT_TRUE(fixture::TakePosted().empty());
    EXPECT_EQ(Drawn(d), FrameAt(92, 0, 0));
}

TEST_F(Buttons, HotZonePostsEveryNotification) {
    HotZone z;
    EXPECT_EQ(z.shown, kShown);
    z.SetCommand(400, 2, 0, 0);
    z.left = 0, z.top = 0, z.right = 50, z.bottom = 50;
    screen.AddWidget(&z);
    struct Step {
        Poll poll;
        u32 kind;
        u8 state;
    };
    // One event per poll: the press poll also has the held flag set but reports only the press,
    // and holding is reported from the next poll on. Unlike a Button, which returns to normal, the
    // zone ends in kStateLeft when the mouse goes.
    const Step steps[] = {
        {{5, 5}, kEventEntered, kStateHighlight},
        {{5, 5}, kEventOver, kStateHighlight},
        {{5, 5}, kEventOver, kStateHighlight},
        {{5, 5, 1, 0, 1}, kEventPressed, kStateDown | kStateHighlight},
        {{5, 5, 0, 0, 1}, kEventHeld, kStateDown | kStateHighlight},
        {{5, 5, 0, 0, 1}, kEventHeld, kStateDown | kStateHighlight},
        {{5, 5, 0, 1}, kEventReleased, kStateNormal | kStateHighlight},
        {{5, 5, 0, 0, 0, 1}, kEventRightButton, kStateNormal | kStateHighlight},
        {{90, 90}, kEventLeft, kStateLeft},
    };
    for (const Step& s : steps) {
        fixture::SetPoll(s.poll);
        screen.HandleMouse();
        const auto posted = fixture::TakePosted();
        // An ASSERT, since posted[0] is read next.
        ASSERT_EQ(posted.size(), 1u) << s.kind;
        EXPECT_EQ(posted[0].kind, s.kind);
        EXPECT_EQ(posted[0].id, 400);
        EXPECT_EQ(posted[0].param, 2);
        EXPECT_EQ(z.state, s.state) << s.kind;
    }
    // Hidden, it still reports press, hover and leave, but neither hold nor release.
    z.shown = kHidden;
    z.OnMouseHeld();
    z.OnMouseRelease();
    EXPECT_TRUE(fixture::TakePosted().empty());
    z.OnMousePress();
    EXPECT_EQ(fixture::Kinds(fixture::TakePosted()), std::vector<u32>{kEventPressed});
}

TEST_F(Buttons, ToggleFlipsOnPressAndShowsDownWhileOn) {
    ToggleButton t;
    t.shown = kShown;
    t.firstFrame = 92;
    t.SetCommand(4331, 0, 0, 0);
    t.SetPosition(0, 0);
    screen.AddWidget(&t);
    struct Step {
        Poll poll;
        std::vector<u32> data;  // posted, all of kind 2
        u32 frame;
    };
    // Frame 93 is 92 + 1, the normal look, and 95 is 92 + 3, the down look. The press alone flips
    // and posts, with data 1 for on and 0 for off; holding and releasing are silent. The second
    // press comes straight after a poll outside, so no hover is needed first.
    const Step steps[] = {
        {{5, 5}, {}, 93},           {{5, 5, 1, 0, 1}, {1}, 95}, {{5, 5, 0, 0, 1}, {}, 95},
        {{5, 5, 0, 1}, {}, 95},     {{100, 100}, {}, 95},  // leaving does not clear it
        {{5, 5, 1, 0, 1}, {0}, 93}, {{5, 5, 0, 1}, {}, 93},
    };
    for (const Step& s : steps) {
        fixture::SetPoll(s.poll);
        screen.HandleMouse();
        const auto posted = fixture::TakePosted();
        std::vector<u32> data;
        for (const UiEvent& e : posted) {
            EXPECT_EQ(e.kind, kEventHeld);
            data.push_back(e.data);
        }
        EXPECT_EQ(data, s.data);
        EXPECT_EQ(t.FrameToDraw(), s.frame);
    }
}

TEST_F(Buttons, MissingBankDrawsNothingAndGivesNoSize) {
    // SetUp has already loaded the sample bank, and a load on top of a loaded bank changes
    // nothing, so it has to go first.
    ReleaseButtonBank();
    harness::TempDir empty;
    g_directories.Set((empty.Path() + "/").c_str(), "", "");
    LoadButtonBank(&surface);
    EXPECT_FALSE(g_buttonBank.loaded);
    Button b;
    b.shown = kShown;
    b.firstFrame = 308;
    b.SetPosition(10, 10);
    EXPECT_EQ(b.right, 10);
    EXPECT_EQ(Drawn(b), FrameAt(0, 0, 0));
}

TEST_F(Buttons, Gf2IsConvertedOnceAndWrittenBackAsGfx) {
    ReleaseButtonBank();
    harness::TempDir dir;
    const std::string data = dir.Path() + "/data/";
    mkdata::SpriteArt art(4, 2, 0x1234);
    art.mode = 0;
    ASSERT_TRUE(mkdata::WriteSpriteSet(data, "buttn", {art, art, art, art}, true));
    g_directories.Set(data.c_str(), "", (dir.Path() + "/user/").c_str());
    // Fixes the answer to whether the directory can be written, so the write-back does not depend
    // on the machine. It is global and is handed back to the system at the end.
    ForceDirectoryWritable(WritableAnswer::Yes);
    Surface rgb555;
    ASSERT_TRUE(rgb555.Create(16, 16, kRgb555));
    rgb555.ReadFormat();

    LoadButtonBank(&rgb555);
    ASSERT_TRUE(g_buttonBank.loaded);
    ASSERT_TRUE(g_buttonImage.loaded);
    // A row starts with its skip and its pixel count, so word 2 is the first pixel.
    const u16 converted = g_buttonImage.data[2];
    EXPECT_NE(converted, 0x1234);
    EXPECT_FALSE(harness::ReadBytes(data + "buttn.gfx").empty());

    // The next start reads the written copy as it is.
    ReleaseButtonBank();
    LoadButtonBank(&rgb555);
    ASSERT_TRUE(g_buttonImage.loaded);
    // Equal values show that the stored pixels were not converted a second time.
    EXPECT_EQ(g_buttonImage.data[2], converted);
    // A second load in the same run changes nothing.
    LoadButtonBank(&rgb555);
    EXPECT_EQ(g_buttonImage.data[2], converted);
    ForceDirectoryWritable(WritableAnswer::System);
}

// Auto-repeat through the real frame loop on the fake clock.
TEST(ButtonRepeat, PostsAtOnceThenAfter400MsThenEvery80) {
    harness::GameHarness h;
    ASSERT_TRUE(h.Launch());
    h.RunFrames(1);
    fixture::EventLog log;
    g_app.SwitchScreen(&log, true);
    // Loaded only after Launch, for the back buffer the frame loop draws to.
    LoadButtonBank(&g_display.backBuffer);
    Button b;
    b.shown = kShown;
    b.autoRepeat = 1;
    b.firstFrame = 84;
    b.SetCommand(2101, 0, 0, 0);
    b.SetPosition(100, 100);
    log.AddWidget(&b);

    h.MoveMouse(105, 105);
    h.RunFrames(1);
    h.platform.SetButtons(true, false);
    h.RunFrames(1, 10);  // pressed: nothing yet
    // The clock time of the next frame, which is the first held poll.
    const u32 start = g_app.now + 10;
    log.events.clear();
    std::vector<std::pair<u32, u32>> posts;  // (ms since the first held poll, data)
    for (int i = 0; i < 100; ++i) {          // held for one second, 10 ms a frame
        const size_t before = log.events.size();
        h.RunFrames(1, 10);
        for (size_t k = before; k < log.events.size(); ++k)
            posts.push_back({g_app.now - start, log.events[k].data});
    }
    // Events arrive two frames after their post: 20 ms later on this clock.
    const std::vector<std::pair<u32, u32>> want = {{20, 0},    {430, 100}, {520, 100}, {610, 100},
                                                   {700, 100}, {790, 100}, {880, 100}, {970, 100}};
    // Less the 20 ms of delivery, the posts fall at 0, 410, 500, 590 and so on. Each repeat comes
    // on the first 10 ms frame past its limit: 410 is the first after 400, and 90 the first step
    // after 80. The first post carries data 0, the repeats 100.
    EXPECT_EQ(posts, want);

    // Releasing posts nothing more and starts the next hold from 400 ms again.
    h.platform.SetButtons(false, false);
    log.events.clear();
    // Four frames outlast the two-frame delivery, so a post made by the release would be seen.
    h.RunFrames(4, 10);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(b.event.data, 0u);
    h.platform.SetButtons(true, false);
    h.RunFrames(1, 10);
    // These held polls run from 0 to 440 ms. The posts at 0 and 410 arrive at 20 and 430; the next
    // would be made at 500.
    h.RunFrames(45, 10);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].data, 0u);
    EXPECT_EQ(log.events[1].data, 100u);
    // The screen holds a pointer to b, and the application one to log. Both are locals, so they
    // are detached before they go out of scope.
    log.RemoveAllWidgets();
    g_app.SwitchScreen(nullptr, true);
}

}  // namespace
