// The store's frames are the same whether the background and the side panel's picture come
// composed in one copy or are copied apart: with the panel closed, sliding in, open and sliding
// out, customers walking across the edges of the panel's picture and of the mail bar.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "harness/Harness.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/Random.h"
#include "sim/market/ResearchTable.h"
#include "sim/product/Product.h"

namespace {

// A hash of the back buffer after each frame of a fixed script.
std::vector<std::uint64_t> StoreFrames(bool compose) {
    DistribScreen::composeBackground = compose;
    std::vector<std::uint64_t> frames;
    harness::GameHarness h;
    if (!h.Launch()) return frames;
    h.StartGame(0, 4);
    g_game.clockRunning = 0;
    for (i32 k = 1; k <= 4; ++k) {
        g_products[k].scoreDistribution[0] = static_cast<f32>(10 + k);
        g_research.shelfTier[k][0] = k;
        g_companies[k].regionPresent[0] = 1;
    }
    SeedRandom(99);
    StoreCrowd::ResetRoutes();
    g_app.SwitchScreen(&g_distribScreens[0], true);
    DistribScreen& s = g_distribScreens[0];
    // Customers set off across the panel's left edge, its top and the bar's corner.
    const i32 starts[][4] = {{300, 60, 4000, 600},  {420, 300, -4000, 0}, {350, 560, 600, 40},
                             {380, 590, -50, -300}, {700, 90, -10, 500},  {100, 570, 4000, 30}};
    int i = 0;
    for (const auto& st : starts) {
        StoreWalker& w = s.crowd.walkers[i++];
        w.waypointCount = 0;
        w.x = st[0];
        w.y = st[1];
        w.PushWaypoint(kWaypointWalk, st[0] + st[2], st[1] + st[3]);
    }
    h.MoveMouse(390, 100);
    const auto record = [&](int n) {
        for (int f = 0; f < n; ++f) {
            h.RunFrames(1);
            std::uint64_t hash = 1469598103934665603ull;
            const Surface& back = g_display.backBuffer;
            for (int y = 0; y < back.BitsHeight(); ++y)
                for (int x = 0; x < back.BitsWidth(); ++x)
                    hash = (hash ^ back.Row(y)[x]) * 1099511628211ull;
            frames.push_back(hash);
        }
    };
    record(15);
    g_interPanel.SlideIn();
    record(35);  // a slide lasts about 235 ms
    EXPECT_EQ(g_interPanel.state, InterPanel::kOpen);
    h.MoveMouse(600, 400);
    record(15);
    g_interPanel.SlideOut();
    record(35);
    EXPECT_EQ(g_interPanel.state, InterPanel::kClosed);
    return frames;
}

TEST(StoreCompose, FramesAreTheSameComposedOrApart) {
    const std::vector<std::uint64_t> apart = StoreFrames(false);
    const std::vector<std::uint64_t> composed = StoreFrames(true);
    DistribScreen::composeBackground = true;
    ASSERT_EQ(apart.size(), 100u);
    ASSERT_EQ(composed.size(), apart.size());
    for (size_t f = 0; f < apart.size(); ++f) EXPECT_EQ(composed[f], apart[f]) << "frame " << f;
}

}  // namespace
