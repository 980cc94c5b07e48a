// A player's way through the mail of a running game, by the mouse only: from the desk into the
// inbox, a row, every page in turn by the next button, the offer accepted, a video page and its
// full-screen video, and back in the inbox; the research page of each product line.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>

#include "screens/MailFixture.h"
#include "media/VideoStream.h"
#include "sim/core/Game.h"

namespace {

class MailPath : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.Launch()); }
    // The book's mails delivered, as the months would bring them.
    static void DeliverTheBook() {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        for (i32 i = 0; i < g_mailStore.count; ++i) {
            MailRecord& m = g_mailStore.records[i];
            if (m.delivered || m.id == 0) continue;
            m.delivered = 1;
            g_mailInbox.Add(m.id);
        }
        g_mailInbox.SortByDate();
    }
    // A click whose event is handled with no time passing after it.
    void Press(int x, int y) {
        h.Click(x, y);
        h.RunFrames(2, 0);
    }
    void OpenInbox() {
        ASSERT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
        Press(215, 360);
        ASSERT_EQ(h.CurrentScreen(), &g_inboxScreen);
    }
    harness::GameHarness h;
};

TEST_F(MailPath, FromTheDeskThroughEveryPageAndBack) {
    h.StartGame(0, 2);
    DeliverTheBook();
    h.RunFrames(2, 0);
    OpenInbox();
    h.MoveMouse(620, 300);
    h.RunFrames(2, 0);
    EXPECT_TRUE(h.MatchesGolden("screens/inbox"));

    Press(300, 193);  // the first row
    ASSERT_EQ(h.CurrentScreen(), &g_messgScreen);
    const struct {
        u8 page;
        const char* golden;
    } kGoldens[] = {{kPageAnalyst, "screens/analyst_page"},
                    {kPageEmail, "screens/email_page"},
                    {kPageNewsFd, "screens/news_page_finance_digest"},
                    {kPageNewsVideoBbq, "screens/video_page_first_picture"},
                    {kPageResearch, "screens/research_page_phones"}};
    std::set<int> seen;
    bool accepted = false;
    for (int step = 0; step < 40; ++step) {
        const u8 page = g_messgScreen.pageKind;
        ASSERT_NE(g_currentMail, nullptr);
        EXPECT_EQ(g_currentMail->unread, 0);
        if (seen.insert(page).second)
            for (const auto& g : kGoldens)
                if (g.page == page) {
                    EXPECT_TRUE(h.MatchesGolden(g.golden)) << g.golden;
                }
        if (page == kPageOffer && !accepted) {
            EXPECT_TRUE(h.MatchesGolden("screens/offer_page"));
            Press(178, 488);
            EXPECT_EQ(g_events[g_currentMail->id].answer, 1);
            h.RunFrames(1, 0);
            EXPECT_TRUE(h.MatchesGolden("screens/offer_page_accepted"));
            accepted = true;
        }
        const MailRecord* before = g_currentMail;
        Press(280, 43);  // next
        if (g_currentMail == before) break;
    }
    EXPECT_TRUE(accepted);
    for (int page : {4, 5, 6, 7, 8, 9, 10, 11, 18, 21, 31, 42, 51})
        EXPECT_TRUE(seen.count(page)) << page;
    EXPECT_EQ(g_messgScreen.pageKind, kPageResearch);  // the initial report is the oldest

    // Back to a video page, played full screen; a click ends it in the inbox.
    while (g_messgScreen.pageKind != kPageNewsVideo) {
        const MailRecord* before = g_currentMail;
        Press(337, 48);  // previous
        ASSERT_NE(g_currentMail, before);
    }
    ASSERT_TRUE(g_messgScreen.video.playing);
    Press(369, 509);
    ASSERT_EQ(h.CurrentScreen(), &g_videoScreen);
    h.RunFrames(5, 40);
    Press(200, 150);
    h.RunFrames(1, 0);
    EXPECT_EQ(h.CurrentScreen(), &g_inboxScreen);
    h.MoveMouse(620, 300);
    h.RunFrames(2, 0);
    EXPECT_TRUE(h.MatchesGolden("screens/inbox_all_read"));
    Press(20, 580);
    EXPECT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
}

TEST_F(MailPath, TheResearchPageOfTheOtherLines) {
    for (i32 line : {1, 2}) {
        h.StartGame(line, 2);
        h.RunFrames(2, 0);
        OpenInbox();
        Press(300, 193);  // the initial report, the only mail yet
        ASSERT_EQ(g_messgScreen.pageKind, kPageResearch);
        EXPECT_TRUE(h.MatchesGolden(line == 1 ? "screens/research_page_consoles"
                                              : "screens/research_page_set_top_boxes"));
        Press(20, 580);
    }
}

}  // namespace
