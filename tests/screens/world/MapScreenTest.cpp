// The world map through the real mouse: each continent's zones, the two cursor modes, buying a
// region and its regional office, and the company markers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/ScreenFixture.h"
#include "media/EffectSounds.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/SimHooks.h"
#include "ui/MouseCursor.h"

namespace {

using screenfix::Pixel;
using screenfix::VoicesPlayed;

std::vector<std::string> g_calls;
bool g_roomTakesItem = true;

class MapScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ForceDirectoryWritable(WritableAnswer::Yes);
        copy_ = std::make_unique<screenfix::DataCopy>();
        copy_->DistinctVoices();
        h_ = std::make_unique<harness::GameHarness>();
        copy_->Use();
        ASSERT_TRUE(h_->Launch());
        h_->StartGame(0, 3);
        g_game.clockRunning = 0;
    }
    static void TearDownTestSuite() {
        h_.reset();
        copy_.reset();
        ForceDirectoryWritable(WritableAnswer::System);
    }
    void SetUp() override {
        g_calls.clear();
        g_roomTakesItem = true;
        g_simHooks.addRegionItem = [](i32 frame, i32 type) {
            g_calls.push_back("add " + std::to_string(frame) + " " + std::to_string(type));
            return g_roomTakesItem;
        };
        g_simHooks.rebuildPremises = [](i32 p) {
            g_calls.push_back("rebuild " + std::to_string(p));
        };
        h_->MoveMouse(300, 40);  // the sea
        g_app.SwitchScreen(&g_mapScreen, true);
        h_->RunFrames(3);
        ASSERT_EQ(h_->CurrentScreen(), &g_mapScreen);
    }
    static bool Played(int voice, const char* file) {
        const int slot = EffectSlotOf(file);
        for (const auto& p : h_->audio.plays)
            if (p.voice == voice && slot >= 0 && p.bytes == g_effectSounds[slot].Size())
                return true;
        return false;
    }
    // The first drawn pixel of a highlight frame, where it lands on the screen.
    static bool HighlightShows(int frame, int x, int y) {
        const SpriteFrame* f = g_continentsBank.Frame(static_cast<u32>(frame));
        if (!f) return false;
        const u16* rec = g_continentsImage.data.get() + f->offset / 2;
        for (int row = 0; row < f->height; ++row, rec += 2 + rec[1]) {
            if (rec[1] == 0) continue;
            return Pixel(x + rec[0], y + row) == rec[2];
        }
        return false;
    }
    static inline std::unique_ptr<screenfix::DataCopy> copy_;
    static inline std::unique_ptr<harness::GameHarness> h_;
};

TEST_F(MapScreenTest, EachZoneHoversLightsSpeaksAndOpensItsRegion) {
    struct Case {
        int x, y;
        i32 hover, region, voice;
    };
    // A point in each of the fourteen zones, in the table's order.
    const Case cases[] = {
        {350, 280, 1, 3, 51}, {500, 450, 1, 3, 51}, {460, 120, 1, 3, 51}, {670, 300, 1, 3, 51},
        {430, 200, 1, 3, 51}, {780, 90, 1, 3, 51},  {200, 520, 1, 3, 51}, {20, 300, 2, 1, 48},
        {200, 80, 2, 1, 48},  {240, 280, 2, 1, 48}, {330, 135, 3, 0, 49}, {790, 450, 4, 2, 50},
        {615, 430, 4, 2, 50}, {10, 440, 5, 4, 52},
    };
    struct Light {
        int frame, x, y;
    };
    const std::vector<Light> lights[6] = {
        {},           {{0, 340, 69}, {1, 152, 270}}, {{2, 0, 61}}, {{3, 205, 66}}, {{4, 594, 181}},
        {{5, 1, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        h_->MoveMouse(c.x, c.y);
        h_->RunFrames(3);
        EXPECT_EQ(g_mapHoverRegion, c.hover);
        for (const Light& l : lights[c.hover])
            EXPECT_TRUE(HighlightShows(l.frame, l.x, l.y)) << l.frame;

        h_->audio.plays.clear();
        h_->RightClick(c.x, c.y);
        h_->RunFrames(2);
        EXPECT_EQ(VoicesPlayed(h_->audio), std::vector<int>{c.voice});

        h_->Click(c.x, c.y);
        h_->RunFrames(1);
        EXPECT_EQ(h_->CurrentScreen(), &g_distribScreens[c.region]);
        g_app.SwitchScreen(&g_mapScreen, true);
        h_->MoveMouse(300, 40);
        h_->RunFrames(3);
        EXPECT_EQ(g_mapHoverRegion, 0);
    }
}

TEST_F(MapScreenTest, ARegionIsBoughtOnceWithItsOfficeAndAFullRoomStillCharges) {
    struct Case {
        bool roomTakesItem;
        int x, y;
        i32 region;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {true, 750, 300, 2, {"add 6 12", "rebuild 2"}},
        {false, 90, 200, 1, {"add 5 11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        g_calls.clear();
        g_roomTakesItem = c.roomTakesItem;
        g_companies[1].regionPresent[c.region] = 0;
        g_companies[1].cash = 5000000.0f;
        h_->Click(436, 572);  // the open-region button
        h_->RunFrames(2);
        ASSERT_EQ(g_mouseCursor.shape, MapScreen::kShapeOpenRegion);
        h_->audio.plays.clear();
        h_->Hold(c.x, c.y, 8);  // a press and its held events
        h_->RunFrames(2);
        h_->Click(c.x, c.y);  // and a second click
        h_->RunFrames(2);
        EXPECT_EQ(g_companies[1].regionPresent[c.region], 1);
        EXPECT_FLOAT_EQ(g_companies[1].cash, 4000000.0f);
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_TRUE(Played(1, "1.wav"));
        EXPECT_EQ(h_->CurrentScreen(), &g_mapScreen);
        EXPECT_EQ(g_mouseCursor.shape, MapScreen::kShapeOpenRegion);  // the mode stays
        h_->RightClick(300, 40);
    }
}

TEST_F(MapScreenTest, TheCursorModesSwitchOnlyAsTheyShould) {
    // 301 from browsing only; 303 and a released right button back to browsing.
    h_->audio.plays.clear();
    h_->Click(436, 572);
    h_->RunFrames(2);
    EXPECT_EQ(g_mouseCursor.shape, MapScreen::kShapeOpenRegion);
    EXPECT_TRUE(Played(1, "2.wav"));
    h_->RightClick(600, 500);
    EXPECT_EQ(g_mouseCursor.shape, MapScreen::kShapeBrowse);

    h_->Click(436, 572);
    h_->RunFrames(2);
    h_->Click(480, 572);  // the browse button
    h_->RunFrames(2);
    EXPECT_EQ(g_mouseCursor.shape, MapScreen::kShapeBrowse);

    // In another shape 301 does nothing, nor does a press on a continent.
    g_mouseCursor.shape = MouseCursor::kShapeText;
    h_->audio.plays.clear();
    g_eventQueue.PostFields(MapScreen::kOpenRegionCommand, 0, kEventReleased, 0, 0);
    g_eventQueue.PostFields(703, 0, kEventPressed, 0, 0);
    h_->RunFrames(2);
    EXPECT_EQ(g_mouseCursor.shape, MouseCursor::kShapeText);
    EXPECT_FALSE(Played(1, "2.wav"));
    EXPECT_EQ(h_->CurrentScreen(), &g_mapScreen);
    g_mouseCursor.shape = MouseCursor::kShapeArrow;

    // The back button: its voice on a right click, the desk on a click.
    h_->audio.plays.clear();
    h_->RightClick(20, 578);
    h_->RunFrames(2);
    EXPECT_EQ(VoicesPlayed(h_->audio), std::vector<int>{41});
    h_->Click(20, 578);
    h_->RunFrames(2);
    EXPECT_EQ(h_->CurrentScreen(), &g_virtualDeskScreen);
    EXPECT_TRUE(Played(4, "3.wav"));
}

TEST_F(MapScreenTest, MarkersStandAtTheirPlacesAndGoWithTheirCompany) {
    const struct {
        int region, k, x, y;
    } places[] = {{0, 0, 338, 188}, {1, 5, 120, 220}, {2, 3, 740, 380},
                  {3, 7, 460, 320}, {4, 4, 57, 482},  {4, 3, 132, 458}};
    for (const auto& p : places) {
        i32 x, y;
        MapMarkerPlace(p.region, p.k, x, y);
        EXPECT_EQ(x, p.x);
        EXPECT_EQ(y, p.y);
        EXPECT_EQ(g_mapMarkers[8 * p.region + p.k].drawX, p.x);
        EXPECT_EQ(g_mapMarkers[8 * p.region + p.k].drawY, p.y);
    }

    // Company 3 in Asia: shown and drawn, then gone on the frame after it leaves the game.
    g_companies[3].active = 1;
    g_companies[3].regionPresent[2] = 1;
    h_->RunFrames(2);
    SpriteWidget& m = g_mapMarkers[8 * 2 + 2];
    ASSERT_TRUE(m.shown);
    const int cx = m.drawX + 9, cy = m.drawY + 9;
    const u16 under = g_display.backBuf.Row(cy)[cx];
    EXPECT_NE(Pixel(cx, cy), under);
    g_companies[3].active = 0;
    h_->RunFrames(1);
    EXPECT_FALSE(m.shown);
    EXPECT_EQ(Pixel(cx, cy), under);
    // Present again, it shows; absent from the region, it does not.
    g_companies[3].active = 1;
    h_->RunFrames(1);
    EXPECT_TRUE(m.shown);
    g_companies[3].regionPresent[2] = 0;
    h_->RunFrames(1);
    EXPECT_FALSE(m.shown);
    EXPECT_EQ(Pixel(cx, cy), under);
    // A slot beyond the game's players is inactive: none of its markers shows.
    for (int r = 0; r < 5; ++r) EXPECT_FALSE(g_mapMarkers[8 * r + 7].shown) << r;
}

TEST_F(MapScreenTest, TheCursorIsWipedAtTheScreensCorners) {
    // The open-region cursor's hot spot lies inside its picture: at (0, 0) its box starts left
    // of and above the screen.
    g_mouseCursor.shape = MapScreen::kShapeOpenRegion;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{799, 599}, std::pair{0, 599}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        h_->MoveMouse(x, y);
        h_->RunFrames(2);
        EXPECT_EQ(g_mapScreen.cursorX, x - g_mouseCursor.lastHotX);
        EXPECT_EQ(g_mapScreen.cursorY, y - g_mouseCursor.lastHotY);
    }
    h_->MoveMouse(0, 0);
    h_->RunFrames(2);
    ASSERT_LT(g_mapScreen.cursorX, 0);
    h_->MoveMouse(300, 40);
    h_->RunFrames(3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(Pixel(x, y), g_display.backBuf.Row(y)[x]) << x << ", " << y;
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
}

}  // namespace
