// The product-line and region choices: what each row and map area chooses and shows, the
// confirm that creates this machine's player, and the texts of "start.src".
#include "NetScreenFixture.h"
#include "media/MusicPlaylist.h"
#include "screens/launch/VideoScreen.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "sim/core/Game.h"

namespace {

using netscreens::kOkButton;
using netscreens::LineRow;
using netscreens::ProductRegionRow;
using netscreens::Text;
using netscreens::ZoneRegionRow;

// Walks to each choice screen by simulated mouse input, then compares the choice globals, the
// sprites, the arrows and the texts with expected values. HostToProductLine or JoinToSessionList
// brings up the screen, PressAt makes a choice, and ClickAt on the OK button confirms it and
// changes screen. The table tests press one entry after another on the same screen, so each entry
// starts from the choice left by the one before. The text test needs no input: it points the data
// directory at a temporary "start.src" and calls LoadTexts directly.
class ChoiceScreens : public netscreens::NetScreenTest {
protected:
    // Presses there; the row and map commands react to the press.
    void PressAt(netscreens::At at) {
        h.Hold(at.x, at.y, 1);
        h.RunFrames(2);
    }
    // Copies the pixels out row by row, because the next frame draws into the same back buffer and
    // a reference to it could not serve as the earlier picture.
    std::vector<u16> BackBuffer() const {
        std::vector<u16> pixels;
        for (int y = 0; y < Display::kHeight; ++y)
            pixels.insert(pixels.end(), g_display.backBuffer.Row(y),
                          g_display.backBuffer.Row(y) + Display::kWidth);
        return pixels;
    }
};

// What a sprite shows at one moment, held by value so that a table can list it. The equality and
// stream operators below let EXPECT_EQ compare two of them and print readable values on a failure.
struct Shown {
    int frame, x, y;
};
// Reads the widget as it stands now, so call it after the frames that handle the input have run.
Shown Of(const SpriteWidget& w) { return {w.anim.frame, w.drawX, w.drawY}; }
bool operator==(const Shown& a, const Shown& b) {
    return a.frame == b.frame && a.x == b.x && a.y == b.y;
}
std::ostream& operator<<(std::ostream& o, const Shown& s) {
    return o << "frame " << s.frame << " at " << s.x << ", " << s.y;
}

TEST_F(ChoiceScreens, ConfirmingAtOnceGivesPhonesAndRegionZeroAndLeadsToTheLobby) {
    // Both globals get values that differ from the ones expected below, so the checks can pass
    // only if the way to the product-line screen resets them.
    g_videoScreen.keepMusic = 1;
    g_musicPlaylist.current = 4;
    HostToProductLine();
    EXPECT_EQ(g_videoScreen.keepMusic, 0u);
    EXPECT_EQ(g_musicPlaylist.current, MusicPlaylist::kNone);
    EXPECT_EQ(g_selecProdScreen.back.state, kStateDisabled);
    EXPECT_EQ(Of(g_selecProdScreen.picture), (Shown{1, 541, 88}));
    // The map opens at x 495, while a press that chooses region 0 puts the same frame at x 494.
    // The table in the next test relies on that one pixel to tell the opening state from a pressed
    // region 0.
    EXPECT_EQ(Of(g_selecProdScreen.regions.map), (Shown{1, 495, 309}));
    // A leftover region 3 shows that the confirm writes region 0 and does not just leave the
    // global alone.
    g_startRegion = 3;
    // ClickPlayed searches the recorded sounds backwards for the last one on channel 4, so the
    // sounds of the set-up clicks have to go first.
    h.audio.plays.clear();
    ClickAt(kOkButton);
    EXPECT_TRUE(ClickPlayed(kEffectConfirm));
    EXPECT_EQ(g_game.productLine, 0);
    EXPECT_EQ(g_game.startingRegion, 0);
    EXPECT_EQ(g_startRegion, 0);
    EXPECT_EQ(h.CurrentScreen(), &g_rezoPlayersScreen);
    EXPECT_NE(g_netSession.ownPlayerId, 0u);
}

TEST_F(ChoiceScreens, EachRowAndMapAreaChoosesItsLineOrRegionWithItsPictureAndArrow) {
    HostToProductLine();
    SelecProdScreen& s = g_selecProdScreen;
    const struct {
        netscreens::At at;
        i32 line, region;
        Shown picture, map;
    } cases[] = {
        {LineRow(1), 1, 0, {0, 469, 88}, {1, 495, 309}},
        {LineRow(2), 2, 0, {2, 469, 88}, {1, 495, 309}},
        {LineRow(0), 0, 0, {1, 541, 88}, {1, 495, 309}},
        {ProductRegionRow(1), 0, 1, {1, 541, 88}, {2, 427, 324}},
        {ProductRegionRow(2), 0, 2, {1, 541, 88}, {3, 661, 362}},
        {ProductRegionRow(3), 0, 3, {1, 541, 88}, {0, 486, 325}},
        {ProductRegionRow(0), 0, 0, {1, 541, 88}, {1, 494, 309}},
        {{470, 380}, 0, 1, {1, 541, 88}, {2, 427, 324}},  // the map: region 1
        {{580, 370}, 0, 0, {1, 541, 88}, {1, 494, 309}},
        {{710, 430}, 0, 2, {1, 541, 88}, {3, 661, 362}},
        {{525, 450}, 0, 3, {1, 541, 88}, {0, 486, 325}},  // region 3's three areas
        {{580, 370}, 0, 0, {1, 541, 88}, {1, 494, 309}},
        {{600, 430}, 0, 3, {1, 541, 88}, {0, 486, 325}},
        {{580, 370}, 0, 0, {1, 541, 88}, {1, 494, 309}},
        {{700, 360}, 0, 3, {1, 541, 88}, {0, 486, 325}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        PressAt(c.at);
        EXPECT_EQ(g_selecLine, c.line);
        EXPECT_EQ(g_selecRegion, c.region);
        EXPECT_EQ(Of(s.picture), c.picture);
        EXPECT_EQ(Of(s.regions.map), c.map);
        for (i32 j = 0; j < SelecProdScreen::kLines; ++j)
            EXPECT_EQ(s.lineArrows[j].shown != 0, j == c.line) << j;
        for (i32 r = 0; r < kChoiceRegions; ++r)
            EXPECT_EQ(s.regions.arrows[r].shown != 0, r == c.region) << r;
        // Text cuts the label's text at its stored length, so a length left over from the previous
        // description fails as well as a wrong text.
        EXPECT_EQ(Text(s.lineDescription), s.lineDescriptions[c.line]);
        EXPECT_EQ(Text(s.regions.description), s.regions.descriptions[c.region]);
    }
}

TEST_F(ChoiceScreens, APressOnTheChosenRowChangesNothingVisible) {
    HostToProductLine();
    PressAt(LineRow(1));
    PressAt(ProductRegionRow(2));
    // Puts the pointer on a fixed spot away from the pressed rows. The same move precedes the
    // second capture, so the pointer cannot make the two pictures differ.
    h.MoveMouse(300, 560);
    h.RunFrames(2);
    EXPECT_TRUE(h.MatchesGolden("net/product_line_consoles_region_2"));
    const std::vector<u16> before = BackBuffer();
    PressAt(LineRow(1));
    PressAt(ProductRegionRow(2));
    h.MoveMouse(300, 560);
    h.RunFrames(2);
    EXPECT_EQ(BackBuffer(), before);
}

TEST_F(ChoiceScreens, TheRegionScreenChoosesOnItsMapAHundredPixelsHigherAndKeepsItsChoice) {
    nettest::LoopPeer host(kNetApplicationId);
    ASSERT_TRUE(host.Host("Host"));
    JoinToSessionList(host.Port());
    ClickAt(netscreens::SessionRow(0));
    ClickAt(kOkButton);
    ASSERT_EQ(h.CurrentScreen(), &g_rezoZoneScreen);
    RezoZoneScreen& z = g_rezoZoneScreen;
    EXPECT_EQ(Of(z.regions.map), (Shown{1, 495, 209}));
    // The map places are those of the product-line screen less 100 in y: 470, 380 becomes 470,
    // 280, and the map's 427, 324 becomes 427, 224. The last entry must stay region 2, since the
    // golden picture and the checks after the failed confirm depend on it.
    const struct {
        netscreens::At at;
        i32 region;
        Shown map;
    } cases[] = {
        {ZoneRegionRow(2), 2, {3, 661, 262}}, {{470, 280}, 1, {2, 427, 224}},
        {{525, 350}, 3, {0, 486, 225}},       {{580, 270}, 0, {1, 494, 209}},
        {{700, 260}, 3, {0, 486, 225}},       {ZoneRegionRow(2), 2, {3, 661, 262}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        PressAt(c.at);
        EXPECT_EQ(g_zoneRegion, c.region);
        EXPECT_EQ(Of(z.regions.map), c.map);
        EXPECT_EQ(Text(z.regions.description), z.regions.descriptions[c.region]);
    }
    h.MoveMouse(300, 560);
    h.RunFrames(2);
    EXPECT_TRUE(h.MatchesGolden("net/region_choice_asia"));

    // The player cannot be created: the error screen, the choice kept as the starting region.
    g_netSession.Destroy();
    ClickAt(kOkButton);
    EXPECT_EQ(h.CurrentScreen(), &g_rezoErrorScreen);
    EXPECT_EQ(g_zoneRegion, 2);
    EXPECT_EQ(g_startRegion, 2);
}

TEST_F(ChoiceScreens, AProductLineConfirmWithoutASessionLeadsToTheErrorScreen) {
    HostToProductLine();
    // Destroyed only now, because the steps in HostToProductLine need a working session to get
    // this far.
    g_netSession.Destroy();
    ClickAt(kOkButton);
    EXPECT_EQ(h.CurrentScreen(), &g_rezoErrorScreen);
}

TEST_F(ChoiceScreens, StartTextsAreCutToTheirFieldsAndAShortFileLeavesTheRestEmpty) {
    const std::string longLine(400, 'x');
    std::string file;
    for (int i = 1; i <= 18; ++i)
        file += (i == 11 || i == 15 ? longLine : "Line " + std::to_string(i)) + "\r\n";
    const struct {
        std::string bytes;
        std::string lineDescription, regionDescription, lastRegionName;
    } cases[] = {
        {file, std::string(299, 'x'), std::string(99, 'x'), "Line 10"},
        {"Heading\r\nPhones\r\n", "", "", ""},
        {"", "", "", ""},
    };
    harness::TempDir dir;
    // The full file comes first, so the two shorter ones meet fields that already hold text and
    // must empty them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        ASSERT_TRUE(harness::WriteBytes(dir.Path() + "/start.src", c.bytes));
        // The path is copied before Set replaces it, and put back straight after loading so that
        // the next pass and the teardown find the usual data directory.
        const std::string data = std::string(g_directories.dataDir);
        g_directories.Set((dir.Path() + "/").c_str(), "", "");
        g_selecProdScreen.LoadTexts();
        g_rezoZoneScreen.LoadTexts();
        g_directories.Set(data.c_str(), "", "");
        EXPECT_EQ(g_selecProdScreen.lineDescriptions[0], c.lineDescription);
        EXPECT_EQ(g_selecProdScreen.regions.descriptions[0], c.regionDescription);
        EXPECT_EQ(g_rezoZoneScreen.regions.descriptions[0], c.regionDescription);
        EXPECT_EQ(g_rezoZoneScreen.regions.nameTexts[3], c.lastRegionName);
    }
}

}  // namespace
