// The surface set of both modes, Alt+Enter, the redraw request and the holders of pictures.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/SurfaceImage.h"

namespace {

class DisplaySet : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so each test can rely on a
    // launched game with an active window.
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        h.RunFrames(1);  // the window's first activation
        ASSERT_TRUE(g_app.active);
    }
    // The event is only queued by PushEvent; the frame that follows takes it in and changes the
    // mode.
    void AltEnter() {
        h.platform.PushEvent(plat::EventType::ToggleFullscreen);
        h.RunFrames(1);
    }

    harness::GameHarness h;
};

// Compares width and height in a single expectation.
struct Size {
    int w, h;
    bool operator==(const Size&) const = default;
};
Size SizeOf(const Surface& s) { return {s.BitsWidth(), s.BitsHeight()}; }

TEST_F(DisplaySet, SurfacesOfEachMode) {
    Display& d = g_display;
    // The game starts in full screen and each round switches twice, so the second round checks the
    // surfaces made on the way back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(g_app.windowed, 0);
        EXPECT_TRUE(h.platform.IsFullscreen());
        EXPECT_EQ(SizeOf(d.backBuffer), (Size{800, 600}));
        EXPECT_EQ(SizeOf(d.backBuf), (Size{800, 600}));
        EXPECT_EQ(SizeOf(d.pda), (Size{416, 535}));
        EXPECT_TRUE(d.primary.Exists());
        EXPECT_FALSE(d.inMemory.Exists());
        EXPECT_EQ(d.backBuffer.mode, 16);
        EXPECT_EQ(d.backBuf.mode, 16);

        AltEnter();
        ASSERT_EQ(g_app.windowed, 1);
        EXPECT_FALSE(h.platform.IsFullscreen());
        EXPECT_EQ(SizeOf(d.inMemory), (Size{800, 600}));
        // `pda` changes size with the mode, 416 by 535 in full screen and 800 by 600 in a window.
        // `inMemory` exists only in a window.
        EXPECT_EQ(SizeOf(d.pda), (Size{800, 600}));
        EXPECT_EQ(SizeOf(d.backBuffer), (Size{800, 600}));
        EXPECT_EQ(h.platform.logicalWidth, 800);
        AltEnter();
    }
}

TEST_F(DisplaySet, AltEnterKeepsThePanelSurfaceInUse) {
    Display& d = g_display;
    EXPECT_FALSE(d.panel.Exists());
    AltEnter();
    EXPECT_FALSE(d.panel.Exists());

    ASSERT_TRUE(d.CreatePanelSurface());
    EXPECT_EQ(SizeOf(d.panel), (Size{462, 800}));
    EXPECT_EQ(d.panel.mode, 16);
    // `panelWanted` stays 1 through the mode changes below, and the panel exists after each of
    // them. Releasing it sets the value to 0, and the next switch then leaves it absent.
    EXPECT_EQ(d.panelWanted, 1u);
    u16* before = d.panel.Bits();
    EXPECT_TRUE(d.CreatePanelSurface());  // asked again: the same surface
    EXPECT_EQ(d.panel.Bits(), before);
    for (int i = 0; i < 2; ++i) {
        AltEnter();  // to windowed, then back
        EXPECT_TRUE(d.panel.Exists());
        EXPECT_EQ(SizeOf(d.panel), (Size{462, 800}));
        EXPECT_EQ(d.panelWanted, 1u);
    }

    d.ReleasePanelSurface();
    EXPECT_FALSE(d.panel.Exists());
    EXPECT_EQ(d.panelWanted, 0u);
    AltEnter();
    EXPECT_FALSE(d.panel.Exists());
}

TEST_F(DisplaySet, RemadeSurfacesAskForARedrawAndEmptyTheHolders) {
    Display& d = g_display;
    h.RunFrames(1);
    EXPECT_EQ(d.redrawRequest, 0u);
    // The holders are set to wrong values by hand, so the checks below pass only if the mode
    // change resets them.
    g_backgroundLoaded = 1;
    g_panelImage.loaded = 1;
    g_backgroundImage.surface = nullptr;

    // The event is handed over directly, because a frame would already clear the redraw request
    // before it could be checked.
    g_app.HandleWindowEvent(plat::Event{plat::EventType::ToggleFullscreen, 0});
    EXPECT_EQ(d.redrawRequest, 1u);
    EXPECT_EQ(g_backgroundLoaded, 0);
    EXPECT_EQ(g_backgroundImage.loaded, 0);
    EXPECT_EQ(g_panelImage.loaded, 0);
    EXPECT_EQ(g_backgroundImage.surface, &d.backBuf);
    EXPECT_EQ(g_panelImage.surface, &d.pda);

    h.RunFrames(1);
    EXPECT_EQ(d.redrawRequest, 0u);
}

TEST_F(DisplaySet, PresentShowsTheBackBuffer) {
    Display& d = g_display;
    // The last pixel of the picture, index 599 * 800 + 799 = 479999, shows that rows and columns
    // arrive in their places.
    d.backBuffer.Row(599)[799] = 0xF800;
    d.backBuffer.Row(0)[1] = 0x07E0;
    const int before = h.platform.presentCount;
    d.Present();
    EXPECT_EQ(h.platform.presentCount, before + 1);
    ASSERT_EQ(h.platform.frameWidth, 800);
    ASSERT_EQ(h.platform.frameHeight, 600);
    EXPECT_EQ(h.platform.lastFrame[599 * 800 + 799], 0xF800);
    EXPECT_EQ(h.platform.lastFrame[1], 0x07E0);

    // Without surfaces nothing is shown, and nothing breaks.
    d.ReleaseSurfaces();
    d.Present();
    EXPECT_EQ(h.platform.presentCount, before + 1);
    EXPECT_FALSE(BlitWhole(d.backBuf, d.backBuffer));
}

}  // namespace
