// A player's way to the competitors by the mouse only: from the inbox to the competitor network,
// its pages and tabs, a company's name held to its web site, the figures, a mail typed and sent
// to another machine of the session, and the ways back.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "screens/NetworkFixture.h"

namespace {

using netfix::TextsFrom;

class NetworkPath : public netfix::NetworkGame {
protected:
    // A click whose event is handled with no time passing after it.
    void Press(int x, int y) {
        h().Click(x, y);
        h().RunFrames(2, 0);
    }
    // Figures that make the gauges and the site tell the companies apart.
    static void Figures() {
        for (i32 s = 1; s <= 4; ++s) {
            Product& p = g_products[s];
            for (int r = 0; r < 5; ++r) {
                p.scoreMarketingA[r] = static_cast<f32>(12 * s + 9 * r);
                p.marketShare[r] = 0.05f * static_cast<f32>(s + r);
                p.price[r] = 150.0f + 10.0f * static_cast<f32>(s);
                p.marketingBudgetA[r] = 20000.0f * static_cast<f32>(s);
                p.marketingBudgetB[r] = 5000.0f;
                p.distributionBudget[r] = 8000.0f;
            }
            g_companies[s].monthRevenue = 250000.0f * static_cast<f32>(s);
            g_companies[s].shareValue = 10.0f + static_cast<f32>(s);
        }
    }
};

TEST_F(NetworkPath, FromTheInboxToASiteAndAMailToAnotherMachine) {
    nettest::LoopPeer peer(kNetApplicationId);
    ASSERT_EQ(peer.Join(port, "Peer"), session::NetStatus::Ok);
    {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        g_companies[2].playerId = peer.id;
    }
    Figures();

    Press(215, 360);  // the desk's inbox
    ASSERT_EQ(h().CurrentScreen(), &g_inboxScreen);
    Press(200, 18);  // its network button
    ASSERT_EQ(h().CurrentScreen(), &g_gNetworkScreen);
    EXPECT_EQ(Clicks(), 2);
    h().MoveMouse(700, 420);
    h().RunFrames(2, 0);
    EXPECT_TRUE(h().MatchesGolden("screens/network_advertising_region_0"));

    Press(557, 146);                              // the all-regions tab
    for (int i = 0; i < 5; ++i) Press(179, 212);  // next, to the market share
    EXPECT_EQ(g_gNetworkTab, 5);
    EXPECT_EQ(g_gNetworkPage, 5);
    h().MoveMouse(700, 420);
    h().RunFrames(2, 0);
    EXPECT_TRUE(h().MatchesGolden("screens/network_market_share_all_regions"));

    // The voices of the help and of a right click.
    Voices();
    Press(20, 540);
    h().RightClick(20, 580);
    h().RunFrames(2, 0);
    EXPECT_EQ(Voices(), (std::vector<int>{26, 41}));

    // Row 1's name held: slot 2's site.
    h().Hold(320, 300, 3);
    h().RunFrames(2, 0);
    ASSERT_EQ(h().CurrentScreen(), &g_siteScreen);
    EXPECT_EQ(g_siteScreen.viewedCompany, 2);
    h().MoveMouse(700, 420);
    h().RunFrames(2, 0);
    EXPECT_TRUE(h().MatchesGolden("screens/site_products"));

    Press(350, 235);  // figures
    ASSERT_EQ(g_siteScreen.page, SiteScreen::Page::Figures);
    h().MoveMouse(700, 420);
    h().RunFrames(2, 0);
    EXPECT_TRUE(h().MatchesGolden("screens/site_figures"));

    Press(20, 540);
    EXPECT_EQ(Voices(), std::vector<int>{28});

    Press(350, 210);  // mail
    ASSERT_EQ(g_siteScreen.page, SiteScreen::Page::Mail);
    h().Type("Shall we talk about prices?");
    h().MoveMouse(700, 420);
    h().RunFrames(2, 0);
    EXPECT_TRUE(h().MatchesGolden("screens/site_mail_form"));
    {
        netfix::MailAnswers answers(peer, g_netSession.ownPlayerId, 2, 1);
        Press(490, 489);  // send
    }
    // The answer comes in on the receive thread; the form takes it at a frame.
    for (int i = 0; i < 5000 && g_siteScreen.awaitedSlot; ++i) h().RunFrames(1, 2);
    const std::string subject = "mail from " + std::string(g_companies[1].name);
    EXPECT_EQ(TextsFrom(peer, g_netSession.ownPlayerId),
              std::vector<std::string>{"22 1 " + std::to_string(subject.size()) + " 27  " +
                                       subject + "Shall we talk about prices?"});
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Products);

    // Back to the network, to the inbox from the network's button again, and to the desk.
    Press(280, 50);
    EXPECT_EQ(h().CurrentScreen(), &g_gNetworkScreen);
    h().Hold(320, 300, 3);
    h().RunFrames(2, 0);
    ASSERT_EQ(h().CurrentScreen(), &g_siteScreen);
    Press(150, 18);
    EXPECT_EQ(h().CurrentScreen(), &g_inboxScreen);
    Press(200, 18);
    Press(245, 260);  // the picture of row 0, released
    EXPECT_EQ(h().CurrentScreen(), &g_siteScreen);
    EXPECT_EQ(g_siteScreen.viewedCompany, 1);
    Press(20, 580);
    EXPECT_EQ(h().CurrentScreen(), &g_virtualDeskScreen);
}

}  // namespace
