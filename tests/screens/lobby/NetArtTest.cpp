// The sample data of the network screens read back by the game's own readers: the five
// backgrounds, the three sprite sets placed where the screens draw them, and "start.src" whose
// texts fit their boxes.
#include "NetScreenFixture.h"
#include "platform/NullPlatform.h"
#include "screens/ScreenFixture.h"
#include "shell/Display.h"
#include "shell/DataFiles.h"
#include "shell/SurfaceImage.h"

namespace {

// Checks the art and texts of the network screens against the places where those screens use them.
// The size and fit tests load pictures and sprite sets directly and compare boxes built by
// FrameAt, while the text test opens the product-line screen first so that its labels have fonts
// and texts. The last two tests run whole screens: one compares the back buffer before and after a
// display switch, the other removes files from a copy of the data and checks that the choice still
// works.
class NetArt : public netscreens::NetScreenTest {};

// Screen edges in pixels, with right and bottom just past the last pixel: a frame 100 wide at x
// 469 has its right edge at 569.
struct Box {
    int left, top, right, bottom;
};
// Shared edges count as inside, so a sprite may fill its space exactly.
bool Inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
// A missing bank or frame gives an all-zero box. That box fails the product checks, as its left
// edge 0 is less than 469, and it contains none of the map areas.
Box FrameAt(const SpriteWidget& w, int frame, int x, int y) {
    const SpriteFrame* f = w.ownBank ? w.ownBank->Frame(static_cast<u32>(frame)) : nullptr;
    return f ? Box{x, y, x + f->width, y + f->height} : Box{};
}

TEST_F(NetArt, EveryBackgroundIsAWholeScreen) {
    for (const char* name : {"z_rezo_1", "z_rezo_2", "z_rezo_3", "z_rezo_5", "selecprod"}) {
        SCOPED_TRACE(name);
        // Each load fills the one shared g_backgroundImage, so the size must be read before the
        // next name is loaded.
        EXPECT_TRUE(LoadBackgroundPicture(name));
        EXPECT_EQ(g_backgroundImage.width, 800);
        EXPECT_EQ(g_backgroundImage.height, 600);
    }
}

TEST_F(NetArt, TheSpritesFitWhereTheScreensDrawThemAndTheHighlightsCoverTheirAreas) {
    SpriteWidget arrow, product, zones;
    // These are assertions because the checks below go through ownBank without testing it.
    ASSERT_TRUE(arrow.Load("Arrow", kDataRoot));
    ASSERT_TRUE(product.Load("spprod", kDataRoot));
    ASSERT_TRUE(zones.Load("spzones", kDataRoot));
    EXPECT_EQ(arrow.ownBank->frameCount, 1);
    // The arrow stands left of the row's name, which the texts start three blanks in.
    EXPECT_LE(FrameAt(arrow, 0, 49, 0).right, 60);

    ASSERT_EQ(product.ownBank->frameCount, 3);
    // The space above the map, whose opening position is y 309. It leaves the phone at x 541 at
    // most 259 pixels of width, the other two at x 469 at most 331, and all three 221 of height.
    const Box above{469, 88, 800, 309};
    EXPECT_TRUE(Inside(FrameAt(product, 1, 541, 88), above));  // the phone
    EXPECT_TRUE(Inside(FrameAt(product, 0, 469, 88), above));  // the console
    EXPECT_TRUE(Inside(FrameAt(product, 2, 469, 88), above));  // the set-top box

    ASSERT_EQ(zones.ownBank->frameCount, 4);
    // Each region's frame, its place on the product-line screen and the areas it must cover. The
    // point 470, 380, which chooses region 1 there, lies in the area 427, 337 to 530, 416.
    const struct {
        int frame, x, y;
        std::vector<Box> areas;
    } regions[] = {
        {1, 494, 309, {{564, 356, 600, 396}}},
        {2, 427, 324, {{427, 337, 530, 416}}},
        {3, 661, 362, {{687, 407, 737, 465}}},
        {0, 486, 325, {{500, 422, 550, 485}, {566, 400, 633, 465}, {608, 344, 730, 404}}},
    };
    for (const auto& r : regions) {
        SCOPED_TRACE(r.frame);
        const Box frame = FrameAt(zones, r.frame, r.x, r.y);
        // Here the sprite is the outer box: the highlight has to reach over the whole area.
        for (const Box& a : r.areas) EXPECT_TRUE(Inside(a, frame));
        EXPECT_TRUE(Inside(frame, {0, 0, 800, 600}));
        // The region screen draws the same map 100 pixels higher, so region 3's frame at y 325
        // must fit at y 225 too.
        EXPECT_TRUE(Inside(FrameAt(zones, r.frame, r.x, r.y - 100), {0, 0, 800, 600}));
    }
}

// The lines a label's text takes, laid out as it draws.
int LinesOf(const TextLabel& label) {
    int lines = 0;
    LayOutWrapped(
        *label.font, label.text, label.length, label.right - label.left,
        [](void* n, const TextRun& run) {
            *static_cast<int*>(n) = std::max(*static_cast<int*>(n), run.line + 1);
        },
        &lines);
    return lines;
}

TEST_F(NetArt, TheStartTextsAreAllThereAndEachDescriptionFitsItsBox) {
    HostToProductLine();
    SelecProdScreen& s = g_selecProdScreen;
    EXPECT_STRNE(s.lineHeadingText, "");
    EXPECT_STRNE(s.regions.headingText, "");
    for (const char* t :
         {s.lineNameTexts[0], s.lineNameTexts[2], s.regions.nameTexts[3], s.lineDescriptions[3]})
        EXPECT_STRNE(t, "");
    const i32 lineHeight = s.lineDescription.font->Frame(0)->height;
    for (i32 line = 0; line < SelecProdScreen::kLines; ++line) {
        SCOPED_TRACE(line);
        // LinesOf measures what the label holds, so each description has to be put into it first.
        ShowText(s.lineDescription, s.lineDescriptions[line]);
        EXPECT_LE(LinesOf(s.lineDescription) * lineHeight,
                  s.lineDescription.bottom - s.lineDescription.top);
    }
    for (i32 r = 0; r < kChoiceRegions; ++r) {
        SCOPED_TRACE(r);
        // Each screen keeps its own copy of the texts, and the two must agree.
        EXPECT_STREQ(s.regions.descriptions[r], g_rezoZoneScreen.regions.descriptions[r]);
        ShowText(s.regions.description, s.regions.descriptions[r]);
        EXPECT_LE(LinesOf(s.regions.description) * lineHeight,
                  s.regions.description.bottom - s.regions.description.top);
    }
}

std::vector<u16> BackBuffer() {
    std::vector<u16> pixels;
    for (int y = 0; y < Display::kHeight; ++y)
        pixels.insert(pixels.end(), g_display.backBuffer.Row(y),
                      g_display.backBuffer.Row(y) + Display::kWidth);
    return pixels;
}

TEST_F(NetArt, AfterADisplaySwitchEachScreenReadsItsOwnBackgroundAgain) {
    for (Screen* s :
         {static_cast<Screen*>(&g_rezoSetupScreen), static_cast<Screen*>(&g_rezoErrorScreen),
          static_cast<Screen*>(&g_selecProdScreen)}) {
        // The downcast is not checked at run time, so the list above may hold only screens derived
        // from RezoScreen.
        SCOPED_TRACE(static_cast<RezoScreen*>(s)->Background());
        g_app.SwitchScreen(s, true);
        h.MoveMouse(790, 590);
        h.RunFrames(5);
        // Taken after the pointer has been moved to the corner and the screen has settled, so that
        // only the display switch lies between the two pictures.
        const std::vector<u16> before = BackBuffer();
        h.platform.PushEvent(plat::EventType::ToggleFullscreen);
        h.RunFrames(5);
        EXPECT_EQ(BackBuffer(), before);
    }
}

TEST_F(NetArt, AMissingBackgroundIsBlackAndAMissingSpriteSetDrawsNothing) {
    screenfix::DataCopy copy;
    copy.Remove("selecprod.tga");
    for (const char* ext : {".gfx", ".bnk", ".dsc"}) {
        copy.Remove(std::string("spprod") + ext);
        copy.Remove(std::string("Arrow") + ext);
    }
    // The files are removed before the copy comes into use, and the screen is opened only after
    // that, so it meets the gaps while loading.
    copy.Use();
    testing::internal::CaptureStderr();
    g_app.SwitchScreen(&g_selecProdScreen, true);
    h.RunFrames(3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("selecprod.tga"), std::string::npos);
    // A point above y 88, where the product picture starts, so the colour there comes from the
    // background alone.
    EXPECT_EQ(screenfix::Pixel(790, 10), 0);
    EXPECT_EQ(g_selecProdScreen.picture.loaded, 0);
    EXPECT_EQ(g_selecProdScreen.lineArrows[0].loaded, 0);
    // The map is there, and the screen still chooses.
    EXPECT_EQ(g_selecProdScreen.regions.map.loaded, 1);
    h.Hold(150, 169, 1);
    h.RunFrames(2);
    EXPECT_EQ(g_selecLine, 1);
}

}  // namespace
