// The competitor network: the indicator each page and tab shows, one row per active company in
// slot order, the pages and tabs, the rows rebuilt at each change of month, and where each
// command leads with its sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "screens/NetworkFixture.h"
#include "ui/SpriteBank.h"

namespace {

class Network : public netfix::NetworkGame {
protected:
    void OpenNetwork() { Open(g_gNetworkScreen); }
    void Send(u16 id, u32 kind = kEventReleased, u32 data = 0, u32 extra = 0) {
        Handle(g_gNetworkScreen, id, kind, data, extra);
    }
};

TEST_F(Network, EachPageAndTabShowsItsIndicator) {
    SetActive({1});
    Product& p = g_products[1];
    const f32 a[5] = {10, 20, 30, 40, 51}, b[5] = {1, 2, 3, 4, 5}, db[5] = {60, 61, 62, 63, 64},
              d[5] = {5, 15, 25, 35, 45}, dept[5] = {7, 70, 71, 72, 73},
              share[5] = {0.1f, 0.5f, 0.2f, 0.3f, 0.4f};
    for (int r = 0; r < 5; ++r) {
        p.scoreMarketingA[r] = a[r];
        p.scoreMarketingB[r] = b[r];
        p.scoreDistributionBudget[r] = db[r];
        p.scoreDistribution[r] = d[r];
        p.scoreDept30[r] = dept[r];
        p.marketShare[r] = share[r];
    }
    p.scoreQuality = 66.9f;
    const f32 comp[4] = {10, 20, 30, 41};
    for (int i = 0; i < 4; ++i) p.scoreComponent[i] = comp[i];
    OpenNetwork();
    ASSERT_EQ(g_gNetworkScreen.rowCount, 1);
    const JaugeWidget& gauge = g_gNetworkScreen.rows[0].gauge;
    const struct {
        i32 page, tab, value;
        const char* label;
    } kCases[] = {
        {0, 2, 30, "30"}, {0, 5, 30, "30"},  // the mean of 10, 20, 30, 40, 51 is 30.2
        {1, 4, 5, "5"},   {1, 5, 3, "3"},    {2, 0, 60, "60"},  {2, 5, 62, "62"},
        {3, 3, 35, "35"}, {3, 5, 25, "25"},  {4, 0, 7, "7"},    {4, 3, 7, "7"},
        {4, 5, 7, "7"},   {5, 1, 50, "50%"}, {5, 5, 30, "30%"}, {6, 2, 66, "66"},
        {6, 5, 66, "66"}, {7, 0, 25, "25"},  {7, 5, 25, "25"},  // 101 / 4, truncated
    };
    for (const auto& c : kCases) {
        g_gNetworkPage = c.page;
        g_gNetworkTab = c.tab;
        h().RunFrames(1, 0);
        EXPECT_EQ(gauge.value, c.value) << c.page << " " << c.tab;
        EXPECT_EQ(Text(gauge.label), c.label) << c.page << " " << c.tab;
    }

    // Out of the bar's range: the fill keeps to 0..100, the label tells the truncated value.
    g_gNetworkPage = 6;
    const struct {
        f32 quality;
        i32 value;
        const char* label;
    } kRange[] = {{150.7f, 150, "150"},
                  {-3.9f, -3, "-3"},
                  {3e10f, 2147483647, "2147483647"},
                  {-3e10f, -2147483647 - 1, "-2147483648"},
                  {std::nanf(""), 0, "0"}};
    for (const auto& c : kRange) {
        p.scoreQuality = c.quality;
        h().RunFrames(1, 0);
        EXPECT_EQ(gauge.value, c.value);
        EXPECT_EQ(Text(gauge.label), c.label);
    }
    bool percent = true;
    EXPECT_EQ(NetworkIndicator(p, 8, 0, percent), 0);
    EXPECT_EQ(NetworkIndicator(p, 0, 6, percent), 0);
}

TEST_F(Network, TheFullBarAndAnEmptyOneOnScreen) {
    SetActive({1, 2});
    g_gNetworkPage = 6;
    g_products[1].scoreQuality = 150.0f;
    g_products[2].scoreQuality = -3.0f;
    OpenNetwork();
    h().RunFrames(1, 0);
    // The fill starts 13 pixels into the trough: full in row 0, empty in row 1.
    const JaugeWidget& full = g_gNetworkScreen.rows[0].gauge;
    const JaugeWidget& empty = g_gNetworkScreen.rows[1].gauge;
    const u16 trough = screenfix::Pixel(empty.left + 60, empty.top + 5);
    EXPECT_NE(screenfix::Pixel(full.left + 110, full.top + 5), trough);
    EXPECT_EQ(screenfix::Pixel(empty.left + 110, empty.top + 5), trough);
    // The label of a value outside 0..100 stays at the bar's start.
    EXPECT_EQ(full.label.left, full.left + 13);
}

TEST_F(Network, RowsHoldTheActiveCompaniesInSlotOrder) {
    SetActive({1, 4});
    OpenNetwork();
    GNetworkScreen& s = g_gNetworkScreen;
    ASSERT_EQ(s.rowCount, 2);
    EXPECT_EQ(s.rows[0].slot, 1);
    EXPECT_EQ(s.rows[1].slot, 4);
    const GNetworkRow& row = s.rows[1];
    EXPECT_EQ(row.picture.firstFrame, 208 + 4 * 3);
    EXPECT_EQ(row.picture.event.id, GNetworkScreen::kPictureCommand);
    EXPECT_EQ(row.picture.event.data, 4u);
    EXPECT_EQ(row.picture.top, 231 + 43);
    EXPECT_EQ(row.nameZone.event.data, 1u);
    EXPECT_EQ(row.nameZone.event.extra, 4u);
    // As the launch pads it, the name is read from its first letter.
    EXPECT_EQ(std::string(g_companies[4].name), "   Company   4");
    EXPECT_EQ(Text(row.name), "Company   4");
    EXPECT_EQ(mailfix::Listed(s, &s.rows[2].gauge), 0);

    // Entering the name lights the picture, leaving puts it back; held, it opens the site and
    // drops what was pending.
    Send(GNetworkScreen::kNameCommand, kEventEntered, 1, 4);
    EXPECT_EQ(row.picture.state, kStateHighlight);
    Send(GNetworkScreen::kNameCommand, kEventLeft, 1, 4);
    EXPECT_EQ(row.picture.state, kStateNormal);
    Send(GNetworkScreen::kNameCommand, kEventHeld, 9, 4);  // no row 9
    EXPECT_EQ(h().CurrentScreen(), &g_gNetworkScreen);
    g_eventQueue.PostFields(SiteScreen::kHelpCommand, 0, kEventReleased, 0, 0);
    Send(GNetworkScreen::kNameCommand, kEventHeld, 1, 4);
    EXPECT_EQ(h().CurrentScreen(), &g_siteScreen);
    EXPECT_EQ(g_siteScreen.viewedCompany, 4);
    h().RunFrames(2, 0);
    EXPECT_TRUE(Voices().empty());

    // The picture released opens the site too, the events behind it kept.
    OpenNetwork();
    g_siteScreen.viewedCompany = 0;
    g_eventQueue.PostFields(GNetworkScreen::kPictureCommand, 0, kEventReleased, 4, 0);
    g_eventQueue.PostFields(SiteScreen::kHelpCommand, 0, kEventReleased, 0, 0);
    h().RunFrames(2, 0);
    EXPECT_EQ(h().CurrentScreen(), &g_siteScreen);
    EXPECT_EQ(g_siteScreen.viewedCompany, 4);
    EXPECT_EQ(Voices(), std::vector<int>{28});

    // Eight active companies fill the eight rows; a look past the pictures hides its button.
    SetActive({1, 2, 3, 4, 5, 6, 7, 8});
    g_companyLook[6] = 9;
    OpenNetwork();
    ASSERT_EQ(s.rowCount, 8);
    for (i32 k = 0; k < 8; ++k) EXPECT_EQ(s.rows[k].slot, k + 1);
    EXPECT_EQ(s.rows[6].picture.shown, kHidden);
    EXPECT_EQ(s.rows[7].picture.firstFrame, 208 + 4 * 7);
}

TEST_F(Network, APlayerWhoLeftKeepsTheRowUntilTheMonthChanges) {
    SetActive({1, 2, 3});
    OpenNetwork();
    GNetworkScreen& s = g_gNetworkScreen;
    ASSERT_EQ(s.rowCount, 3);
    const u16 widgets = s.widgetCount;
    {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        g_companies[2].active = 0;
    }
    h().RunFrames(3, 0);
    EXPECT_EQ(s.rowCount, 3);
    const i32 month = g_game.month;
    g_game.month = (month + 1) % 12;
    h().RunFrames(1, 0);
    ASSERT_EQ(s.rowCount, 2);
    EXPECT_EQ(s.rows[1].slot, 3);
    EXPECT_EQ(g_gNetworkMonth, g_game.month);
    const u16 fewer = s.widgetCount;
    EXPECT_LT(fewer, widgets);

    // Sixty months later the list holds the same widgets, each once.
    for (int m = 0; m < 60; ++m) {
        g_game.month = (g_game.month + 1) % 12;
        h().RunFrames(1, 0);
    }
    EXPECT_EQ(s.widgetCount, fewer);
    for (u16 i = 0; i < s.widgetCount; ++i) EXPECT_EQ(mailfix::Listed(s, s.widgets[i]), 1);
    g_game.month = month;
}

TEST_F(Network, PagesWrapThePageOutlivesAVisitAndTheTabDoesNot) {
    OpenNetwork();
    GNetworkScreen& s = g_gNetworkScreen;
    EXPECT_EQ(Text(s.title), g_indicatorTitles[0]);
    Send(GNetworkScreen::kPreviousCommand);
    EXPECT_EQ(g_gNetworkPage, 7);
    EXPECT_EQ(Text(s.title), g_indicatorTitles[7]);
    Send(GNetworkScreen::kNextCommand);
    EXPECT_EQ(g_gNetworkPage, 0);
    Send(GNetworkScreen::kNextCommand);
    Send(GNetworkScreen::kNextCommand);
    EXPECT_EQ(Text(s.title), g_indicatorTitles[2]);

    // A tab hides its own button and shows the others; a tab past the six changes nothing.
    Send(GNetworkScreen::kTabCommand, kEventReleased, 0, 3);
    EXPECT_EQ(g_gNetworkTab, 3);
    for (int t = 0; t < 6; ++t) EXPECT_EQ(s.tabs[t].shown, t == 3 ? kHidden : kShown);
    Send(GNetworkScreen::kTabCommand, kEventReleased, 0, 6);
    EXPECT_EQ(g_gNetworkTab, 3);

    g_app.SwitchScreen(&g_inboxScreen, true);
    OpenNetwork();
    EXPECT_EQ(g_gNetworkPage, 2);
    EXPECT_EQ(g_gNetworkTab, 0);
    EXPECT_EQ(s.tabs[0].shown, kHidden);
    EXPECT_EQ(s.tabs[3].shown, kShown);
}

TEST_F(Network, WhereEachCommandLeadsAndWhatItSays) {
    OpenNetwork();
    Send(GNetworkScreen::kBackCommand, kEventRightButton);
    Send(GNetworkScreen::kHelpCommand);
    Send(GNetworkScreen::kHelpCommand, kEventRightButton);
    // Clip 43 only stops the one that plays.
    EXPECT_EQ(Voices(), (std::vector<int>{41, 26}));
    EXPECT_EQ(h().CurrentScreen(), &g_gNetworkScreen);

    // The inbox's right click speaks and drops what is pending.
    g_eventQueue.PostFields(GNetworkScreen::kHelpCommand, 0, kEventReleased, 0, 0);
    Send(GNetworkScreen::kInboxCommand, kEventRightButton);
    h().RunFrames(2, 0);
    EXPECT_EQ(Voices(), std::vector<int>{27});
    EXPECT_EQ(h().CurrentScreen(), &g_gNetworkScreen);

    // To the inbox, dropping; to the desk, keeping: the desk's help then speaks.
    g_eventQueue.PostFields(InboxScreen::kHelpCommand, 0, kEventReleased, 0, 0);
    Send(GNetworkScreen::kInboxCommand);
    EXPECT_EQ(h().CurrentScreen(), &g_inboxScreen);
    EXPECT_EQ(Clicks(), 1);
    h().RunFrames(2, 0);
    EXPECT_TRUE(Voices().empty());
    OpenNetwork();
    g_eventQueue.PostFields(GNetworkScreen::kBackCommand, 0, kEventReleased, 0, 0);
    g_eventQueue.PostFields(VirtualDeskScreen::kHelpCommand, 0, kEventReleased, 0, 0);
    h().RunFrames(2, 0);
    EXPECT_EQ(h().CurrentScreen(), &g_virtualDeskScreen);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FALSE(Voices().empty());
}

}  // namespace

namespace {

class NetworkArt : public netfix::NetworkGame {};

// Art that is missing leaves its sprites undrawn; a missing background is read again each
// frame but reported once.
TEST_F(NetworkArt, MissingArtIsLeftUndrawnAndAMissingBackgroundReportedOnce) {
    screenfix::DataCopy data;
    data.OwnFolder("News");
    for (const char* ext : {".bnk", ".dsc", ".gfx"}) {
        data.Remove(std::string("News/messg010") + ext);
        data.Remove(std::string("picto20") + ext);
        data.Remove(std::string("picto12") + ext);
    }
    data.Remove("Z_messg3.tga");
    data.Use();
    SetActive({1, 3});  // slot 3 has look 2

    testing::internal::CaptureStderr();
    Open(g_gNetworkScreen);
    h().RunFrames(5, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Z_messg3"), std::string::npos) << err;
    EXPECT_EQ(err.find("Z_messg3"), err.rfind("Z_messg3")) << err;
    EXPECT_FALSE(g_gNetworkScreen.animation.loaded);
    // No earlier screen shows through where the picture would be.
    EXPECT_EQ(screenfix::Pixel(700, 300), 0);
    EXPECT_EQ(g_gNetworkScreen.rowCount, 2);

    g_siteScreen.viewedCompany = 3;
    Open(g_siteScreen);
    h().RunFrames(2, 0);
    EXPECT_FALSE(g_siteScreen.logo.loaded);
    EXPECT_FALSE(g_siteScreen.companyAnimation.loaded);
    EXPECT_FALSE(g_siteScreen.animation.loaded);
    // The background shows where the logo and the animation would be.
    const u16 plain = screenfix::Pixel(160, 300);
    EXPECT_EQ(screenfix::Pixel(200, 300), plain);
    EXPECT_EQ(screenfix::Pixel(140, 100), screenfix::Pixel(115, 100));
    EXPECT_EQ(h().CurrentScreen(), &g_siteScreen);
    g_directories = directories;
}

}  // namespace
