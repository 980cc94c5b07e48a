// The box test of the clip region and its cut amounts.
#include <gtest/gtest.h>

#include "ui/ClipRegion.h"

namespace {

// Clip sorts a box into inside, partly or outside and records how far it sticks out past each
// side. For x from 100 to 140 against right = 110 the right cut is 30. The amounts are filled in
// for outside boxes too, and one too large for 16 bits stops at 65535. Right and bottom are
// exclusive: a box may end at 110, but one starting there is outside.
TEST(ClipRegion, BoxesAgainstEachSide) {
    struct Case {
        const char* name;
        i32 x1, y1, x2, y2;
        int result;
        u16 left, right, top, bottom;
    };
    // The region 10, 20 to 110, 220.
    const Case cases[] = {
        {"inside", 20, 30, 60, 80, kClipInside, 0, 0, 0, 0},
        {"filling it exactly", 10, 20, 110, 220, kClipInside, 0, 0, 0, 0},
        {"x2 = right is inside", 70, 30, 110, 80, kClipInside, 0, 0, 0, 0},
        {"y2 = bottom is inside", 20, 180, 60, 220, kClipInside, 0, 0, 0, 0},
        {"cut left", 4, 30, 44, 80, kClipPartly, 6, 0, 0, 0},
        {"cut right", 100, 30, 140, 80, kClipPartly, 0, 30, 0, 0},
        {"cut top", 20, 15, 60, 80, kClipPartly, 0, 0, 5, 0},
        {"cut bottom", 20, 200, 60, 230, kClipPartly, 0, 0, 0, 10},
        {"cut at two corners", 0, 0, 200, 300, kClipPartly, 10, 90, 20, 80},
        {"x1 = right is outside", 110, 30, 150, 80, kClipOutside, 0, 40, 0, 0},
        {"x2 = left is outside", -30, 30, 10, 80, kClipOutside, 40, 0, 0, 0},
        {"y1 = bottom is outside", 20, 220, 60, 260, kClipOutside, 0, 0, 0, 40},
        {"y2 = top is outside", 20, 0, 60, 20, kClipOutside, 0, 0, 20, 0},
        {"outside on one side, cut on another", -50, 0, 0, 40, kClipOutside, 60, 0, 20, 0},
        {"far off", -2000000000, 30, -1999999990, 80, kClipOutside, 65535, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipRegion r{10, 20, 110, 220};
        r.cutLeft = r.cutRight = r.cutTop = r.cutBottom = 99;  // cleared by each test
        EXPECT_EQ(r.Clip(c.x1, c.y1, c.x2, c.y2), c.result);
        EXPECT_EQ(r.cutLeft, c.left);
        EXPECT_EQ(r.cutRight, c.right);
        EXPECT_EQ(r.cutTop, c.top);
        EXPECT_EQ(r.cutBottom, c.bottom);
    }
}

TEST(ClipRegion, StartsAtTheScreenAboveThePanelAndIsCutToASurface) {
    EXPECT_EQ(kInitialClipRect.left, 0);
    EXPECT_EQ(kInitialClipRect.top, 0);
    EXPECT_EQ(kInitialClipRect.right, 800);
    EXPECT_EQ(kInitialClipRect.bottom, 567);

    Surface small;
    ASSERT_TRUE(small.Create(30, 20));
    // Each edge is limited on its own: left -5 becomes 0, top 4 stays, and 800 and 567 shrink to
    // the surface's 30 and 20.
    const ClipRegion cut = ClipToSurface(ClipRegion{-5, 4, 800, 567}, small);
    EXPECT_EQ(cut.left, 0);
    EXPECT_EQ(cut.top, 4);
    EXPECT_EQ(cut.right, 30);
    EXPECT_EQ(cut.bottom, 20);
    // A region wholly off the surface is empty, not turned inside out.
    const ClipRegion off = ClipToSurface(ClipRegion{40, 25, 60, 50}, small);
    // Limiting right to 30 while left stayed at 40 would give a negative width. The edges have to
    // meet instead, so the region's width and height are zero.
    EXPECT_EQ(off.right, off.left);
    EXPECT_EQ(off.bottom, off.top);
}

}  // namespace
