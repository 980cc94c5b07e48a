// A visit through the real screens of a running game: from the desk to the world map, a region
// bought, into its store, the form filled in and confirmed, then back by the map and the desk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/ScreenFixture.h"
#include "office/OfficeArt.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/Random.h"
#include "sim/core/SimHooks.h"
#include "sim/market/ResearchTable.h"
#include "sim/product/Product.h"
#include "ui/MouseCursor.h"

namespace {

std::vector<std::string> g_officeCalls;

TEST(StoreVisit, FromTheDeskThroughTheMapIntoAStoreAndBack) {
    harness::GameHarness h;
    ASSERT_TRUE(h.Launch());
    h.StartGame(0, 3);
    g_game.clockRunning = 0;  // the figures of the test, not those of passing days
    g_game.monthsElapsed = 2;
    g_officeCalls.clear();
    g_simHooks.addRegionItem = [](i32 frame, i32 type) {
        g_officeCalls.push_back("add " + std::to_string(frame) + " " + std::to_string(type));
        return true;
    };
    g_simHooks.rebuildPremises = [](i32 p) {
        g_officeCalls.push_back("rebuild " + std::to_string(p));
    };
    ASSERT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);

    h.Click(450, 250);  // the globe on the desk
    h.RunFrames(2);
    ASSERT_EQ(h.CurrentScreen(), &g_mapScreen);
    h.MoveMouse(470, 310);  // the rest of the world, drawn in two parts
    h.RunFrames(4);
    EXPECT_EQ(g_mapHoverRegion, 1);
    EXPECT_TRUE(h.MatchesGolden("screens/map_rest_of_world_lit"));

    // Asia is bought in open-region mode; the right button ends the mode.
    const f32 cash = g_companies[1].cash;
    h.Click(436, 572);
    h.RunFrames(2);
    EXPECT_EQ(g_mouseCursor.shape, MapScreen::kShapeOpenRegion);
    h.Click(750, 300);
    h.RunFrames(2);
    EXPECT_EQ(g_companies[1].regionPresent[2], 1);
    EXPECT_FLOAT_EQ(g_companies[1].cash, cash - 1000000.0f);
    EXPECT_EQ(g_officeCalls, (std::vector<std::string>{"add 6 12", "rebuild 2"}));
    h.RightClick(300, 40);
    EXPECT_EQ(g_mouseCursor.shape, MapScreen::kShapeBrowse);

    // Scores and tiers of the store: the own company leads, two others follow.
    for (i32 k = 1; k <= 8; ++k) {
        g_products[k].scoreDistribution[2] = 0;
        g_research.shelfTier[k][2] = 0;
    }
    g_products[1].scoreDistribution[2] = 50;
    g_products[2].scoreDistribution[2] = 30;
    g_products[3].scoreDistribution[2] = 20;
    g_research.shelfTier[1][2] = 1;
    g_research.shelfTier[2][2] = 2;
    g_research.shelfTier[3][2] = 3;
    g_products[1].retailerShare[2] = 25;
    g_products[1].distributionBudget[2] = 1000;
    SeedRandom(4242);
    StoreCrowd::ResetRoutes();

    h.Click(750, 300);
    h.RunFrames(1);
    ASSERT_EQ(h.CurrentScreen(), &g_distribScreens[2]);
    EXPECT_EQ(g_walkerBanksLoaded, 1u);
    h.MoveMouse(200, 540);
    h.RunFrames(1500);
    EXPECT_TRUE(h.MatchesGolden("screens/store_asia_crowd"));

    // The form: the guide comes forward and turns while the panel is up.
    h.Click(436, 572);
    h.RunFrames(20);
    ASSERT_EQ(g_interPanel.state, InterPanel::kOpen);
    h.Hold(601, 420, 40);  // the share's right arrow
    h.RunFrames(2);
    EXPECT_GT(g_distribWidgets.stepper.value, 26);
    const i32 share = g_distribWidgets.stepper.value;
    h.Click(500, 468);
    h.Type("\b\b\b\b250000\r");
    h.MoveMouse(200, 540);
    h.RunFrames(150);
    StoreWalker& guide = g_distribScreens[2].crowd.guide;
    EXPECT_EQ(guide.x, 260);
    EXPECT_EQ(guide.y, 500);
    EXPECT_EQ(guide.waypointCount, 0);
    EXPECT_TRUE(h.MatchesGolden("screens/store_asia_form_open"));

    h.Click(716, 550);  // confirm
    h.RunFrames(25);
    EXPECT_FLOAT_EQ(g_products[1].retailerShare[2], static_cast<f32>(share));
    EXPECT_FLOAT_EQ(g_products[1].distributionBudget[2], 250000.0f);
    EXPECT_EQ(g_interPanel.state, InterPanel::kClosed);

    h.Click(20, 476);  // the map button
    h.RunFrames(2);
    ASSERT_EQ(h.CurrentScreen(), &g_mapScreen);
    EXPECT_EQ(g_walkerBanksLoaded, 1u);
    h.Click(20, 578);  // the map's back button
    h.RunFrames(2);
    EXPECT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);

    // Once more into the store, and out by its desk button, which lets the walkers' art go.
    h.Click(450, 250);
    h.RunFrames(2);
    h.Click(750, 300);
    h.RunFrames(2);
    ASSERT_EQ(h.CurrentScreen(), &g_distribScreens[2]);
    h.Click(20, 578);
    h.RunFrames(2);
    EXPECT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
    EXPECT_EQ(g_walkerBanksLoaded, 0u);
}

}  // namespace
