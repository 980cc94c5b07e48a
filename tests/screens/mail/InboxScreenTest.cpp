// The inbox: its rows from the mail store, the scroll bar, new mail noticed while it is shown
// (also from another thread under the network lock), and where each command leads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "screens/MailFixture.h"
#include "sim/core/SimHooks.h"
#include "ui/TitleBanks.h"

namespace {

using mailfix::Deliver;
using mailfix::Event;
using mailfix::MailSpec;

// Drives the inbox of a running game and checks the rows, the scroll state and the screen changes
// that follow. A typical test puts mails in the store with Deliver, enters the screen through
// Open, and then either hands events straight to the screen or posts them to the queue and runs
// frames. The direct way shows what one handler does; the queue shows whether events waiting
// behind a command survive it. Results are read from globals that the screen and the mail store
// share, so the mails have to be delivered before the rows are filled.
class Inbox : public mailfix::RunningGame {
protected:
    void Open() {
        g_app.SwitchScreen(&g_inboxScreen, true);
        h().RunFrames(1, 0);
    }
    // Reads by the label's stored length, and turns a null text into an empty string so that it
    // can be compared.
    static std::string Text(const TextLabel& l) {
        return l.text ? std::string(l.text, l.length) : "";
    }
    // Bypasses the event queue, so the bar and the first row can be checked at once, without a
    // frame in between.
    void Scroll(u32 extra, int times = 1) {
        const UiEvent e = Event(InboxScreen::kScrollCommand, kEventReleased, 0, extra);
        for (int i = 0; i < times; ++i) g_inboxScreen.HandleEvent(&e);
    }
};

TEST_F(Inbox, TheIconAndFontFollowTheKindAndTheReadState) {
    // The tens digit picks the category, and a read mail's frame is 20 above the unread one: 11
    // gives 148, 19 read gives 168. Kinds 10, 20 and 60 fall outside and give -1.
    const struct {
        u8 kind;
        bool unread;
        i32 frame;
    } kCases[] = {{11, true, 148}, {19, false, 168}, {21, true, 156}, {29, false, 176},
                  {31, true, 152}, {39, false, 172}, {41, true, 144}, {49, false, 164},
                  {51, true, 160}, {59, false, 180}, {20, true, -1},  {60, false, -1},
                  {10, true, -1}};
    for (const auto& c : kCases)
        EXPECT_EQ(InboxIconFrame(c.kind, c.unread), c.frame) << int(c.kind);

    MailRecord* news = Deliver({1, 31, 0, 0, 2001});
    MailRecord* read = Deliver({2, 51, 0, 0, 2001});
    read->unread = 0;
    Open();
    EXPECT_EQ(g_inboxRows[0].icon.firstFrame, 152);
    EXPECT_EQ(g_inboxRows[0].subject.font, GetTitleBank(13));
    EXPECT_EQ(g_inboxRows[1].icon.firstFrame, 180);
    EXPECT_EQ(g_inboxRows[1].date.font, GetTitleBank(14));
    // A kind outside the categories keeps the frame its row had.
    news->kind = 20;
    // The rows are refilled directly, with no frame run. Both kinds now give -1, which must not
    // overwrite the 152 and 180 already there.
    read->kind = 60;
    FillInboxRows();
    EXPECT_EQ(g_inboxRows[0].icon.firstFrame, 152);
    EXPECT_EQ(g_inboxRows[1].icon.firstFrame, 180);
}

TEST_F(Inbox, RowsShowSubjectAndDateAndEmptyRowsGoOffScreen) {
    Deliver({7, 11, 3, 0, 2001, "Rates rise"});
    Deliver({8, 11, 2, 12, 2001, "A month out of range"});
    Open();
    // Both are of 2001; the one of "month 12" sorts first.
    EXPECT_EQ(Text(g_inboxRows[0].subject), "A month out of range");
    // Months count from 0, so 12 has no name and the year stands alone. It still weighs in the
    // sort, which puts this mail ahead of the one from month 0.
    EXPECT_EQ(Text(g_inboxRows[0].date), "2001");
    EXPECT_EQ(Text(g_inboxRows[1].subject), "Rates rise");
    EXPECT_EQ(Text(g_inboxRows[1].date), "Jan 2001");
    EXPECT_EQ(g_inboxRows[1].zone.event.extra, 7u);
    EXPECT_EQ(g_inboxRows[1].icon.event.extra, 7u);
    for (int i = 2; i < kInboxRowCount; ++i) {
        const InboxRow& r = g_inboxRows[i];
        EXPECT_EQ(r.icon.shown, kHidden);
        // An empty row's zone is moved away as well as its icon hidden, so no click area is left
        // where the row was.
        EXPECT_EQ(r.zone.left, 900);
        EXPECT_EQ(r.zone.bottom, 900);
        EXPECT_EQ(Text(r.subject), " ");
    }
    // Eight bytes are enough here because a month below 0 leaves only the year, four characters
    // and the terminator. The result is the length without the terminator.
    char out[8];
    EXPECT_EQ(FormatInboxDate(-1, 2003, out, sizeof out), 4);
    EXPECT_STREQ(out, "2003");
}

TEST_F(Inbox, ScrollingWithNoneFiveAndThirtyMails) {
    Open();
    // With no mails there is no row to move to: the first row stays 0, yet the bar goes to 100 and
    // a step up does not bring it back.
    Scroll(ScrollBar::kExtraDown);
    EXPECT_EQ(g_inboxScrollBar.value, 100);
    Scroll(ScrollBar::kExtraUp);
    EXPECT_EQ(g_inboxScrollBar.value, 100);
    EXPECT_EQ(g_inboxFirstRow, 0);
    for (const InboxRow& r : g_inboxRows) EXPECT_EQ(r.icon.shown, kHidden);

    // The day equals the id, so the highest id is the newest and heads the list.
    for (u32 id = 1; id <= 5; ++id) Deliver({id, 11, static_cast<i32>(id), 0, 2001});
    Open();
    Scroll(ScrollBar::kExtraDown, 3);
    EXPECT_EQ(g_inboxFirstRow, 3);
    // The bar is the first row as a percentage of the mails: 3 * 100 / 5 = 60, and one step up
    // gives 2 * 100 / 5 = 40.
    EXPECT_EQ(g_inboxScrollBar.value, 60);
    EXPECT_EQ(g_inboxRows[0].zone.event.extra, 2u);  // newest first: 5, 4, 3, then 2
    // Row 2 would show entry 3 + 2 = 5, one past the last of five.
    EXPECT_EQ(g_inboxRows[2].icon.shown, kHidden);
    Scroll(ScrollBar::kExtraUp);
    EXPECT_EQ(g_inboxScrollBar.value, 40);
    Scroll(ScrollBar::kExtraUp, 5);
    EXPECT_EQ(g_inboxFirstRow, 0);
    EXPECT_EQ(g_inboxScrollBar.value, 0);

    for (u32 id = 6; id <= 30; ++id) Deliver({id, 11, 0, 0, 2001});
    h().RunFrames(1, 0);
    // The first row stops at 255 and not at the number of mails, so the list can be scrolled past
    // its 30 entries until each row is empty. The bar is held at 100.
    Scroll(ScrollBar::kExtraDown, 300);
    EXPECT_EQ(g_inboxFirstRow, 255);
    EXPECT_EQ(g_inboxScrollBar.value, 100);
    for (const InboxRow& r : g_inboxRows) EXPECT_EQ(r.icon.shown, kHidden);
    // The thumb event arrives with the bar at 100 and must leave the first row where it is.
    Scroll(ScrollBar::kExtraThumb);
    EXPECT_EQ(g_inboxFirstRow, 255);
}

TEST_F(Inbox, AMailDeliveredWhileShownIsListedSortedAndTheFirstRowStays) {
    for (u32 id = 1; id <= 3; ++id) Deliver({id, 11, static_cast<i32>(id), 0, 2001});
    Open();
    Scroll(ScrollBar::kExtraDown);
    ASSERT_EQ(g_inboxRows[0].zone.event.extra, 2u);
    // Month 1 outweighs the days of month 0, so this mail belongs at the front although it comes
    // last.
    Deliver({9, 51, 0, 1, 2001, "Newest"}, false);
    h().RunFrames(1, 0);
    EXPECT_EQ(g_mailInbox.ids[0], 9u);
    // The position is kept, not the mail: the list is now 9, 3, 2, 1, so first row 1 shows mail 3
    // where it showed mail 2 before.
    EXPECT_EQ(g_inboxFirstRow, 1);
    EXPECT_EQ(g_inboxRows[0].zone.event.extra, 3u);
    EXPECT_EQ(g_inboxRows[2].zone.event.extra, 1u);
    EXPECT_EQ(g_inboxFilledCount, 4);
}

TEST_F(Inbox, AWriterThreadUnderTheLockWhileFramesRunListsEveryIdOnce) {
    Open();
    constexpr u32 kMails = 120;
    std::thread writer([] {
        for (u32 id = 1; id <= kMails; ++id) {
            // The lock is taken anew for each mail, so a delivery is whole when a frame sees it,
            // and frames can run between two deliveries.
            std::lock_guard<std::recursive_mutex> hold(g_netLock);
            Deliver({id, 51, static_cast<i32>(id % 22), static_cast<i32>(id % 12),
                     2001 + static_cast<i32>(id % 3)});
        }
    });
    for (int i = 0; i < 200; ++i) h().RunFrames(1, 0);
    // The writer has to finish before the last frame, which then picks up whatever came after the
    // 200 frames above.
    writer.join();
    h().RunFrames(1, 0);
    std::vector<u32> ids(g_mailInbox.ids, g_mailInbox.ids + g_mailInbox.count);
    // A sorted copy must read 1 to 120 without gaps, which catches a lost id and a doubled one
    // alike. The size is asserted first because the loop indexes by it.
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(ids.size(), kMails);
    for (u32 k = 0; k < kMails; ++k) EXPECT_EQ(ids[k], k + 1);
    for (int i = 0; i + 1 < g_mailInbox.count; ++i) {
        const MailRecord* a = g_mailStore.FindById(g_mailInbox.ids[i]);
        const MailRecord* b = g_mailStore.FindById(g_mailInbox.ids[i + 1]);
        // The weights keep years, months and days apart: the largest month and day add 11 * 50 +
        // 21 = 571, less than a year's 1000, and a day stays below 50.
        EXPECT_GE(a->year * 1000 + a->month * 50 + a->day, b->year * 1000 + b->month * 50 + b->day);
    }
    EXPECT_EQ(g_inboxRows[0].zone.event.extra, g_mailInbox.ids[0]);
    EXPECT_EQ(g_inboxFilledCount, static_cast<i32>(kMails));
}

TEST_F(Inbox, AnIdWithoutItsRecordLeavesItsRowEmptyAndOpensNothing) {
    Deliver({1, 11, 2, 0, 2001, "First"}, false);
    {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        // This id is listed with no record behind it. Its row stays empty and the mails after it
        // do not move up.
        g_mailInbox.Add(999);
    }
    Deliver({2, 11, 1, 0, 2001, "Third"}, false);
    Open();
    EXPECT_EQ(g_inboxRows[0].zone.event.extra, 1u);
    EXPECT_EQ(g_inboxRows[1].icon.shown, kHidden);
    EXPECT_EQ(g_inboxRows[1].zone.left, 900);
    EXPECT_EQ(g_inboxRows[2].zone.event.extra, 2u);

    // An empty row offers no such click, so the event is made by hand to reach the lookup that
    // fails.
    const UiEvent click = Event(InboxScreen::kRowCommand, kEventReleased, 0, 999);
    g_inboxScreen.HandleEvent(&click);
    h().RunFrames(1, 0);
    EXPECT_EQ(h().CurrentScreen(), &g_messgScreen);
    EXPECT_EQ(g_currentMail, nullptr);
    EXPECT_EQ(g_messgScreen.pageKind, kPageNone);
}

TEST_F(Inbox, WhereEachCommandLeads) {
    for (u32 id = 1; id <= 20; ++id) Deliver({id, 11, 0, 0, 2001});
    Open();

    // Back to the desk, the events behind it kept: the desk's help speaks.
    g_eventQueue.PostFields(InboxScreen::kBackCommand, 0, kEventReleased, 0, 0);
    g_eventQueue.PostFields(VirtualDeskScreen::kHelpCommand, 0, kEventReleased, 0, 0);
    const int presents = h().platform.presentCount;
    h().RunFrames(2, 0);
    EXPECT_EQ(h().CurrentScreen(), &g_virtualDeskScreen);
    EXPECT_EQ(h().platform.presentCount - presents, 3);  // the busy frame, then two frames
    EXPECT_FALSE(screenfix::VoicesPlayed(h().audio).empty());

    // A row: the events behind it dropped, the scroll and the way back saved.
    Open();
    Scroll(ScrollBar::kExtraDown, 4);
    // Four steps among 20 mails: 4 * 100 / 20 = 20.
    const i32 value = g_inboxScrollBar.value;
    g_eventQueue.PostFields(InboxScreen::kRowCommand, 0, kEventReleased, 0,
                            g_inboxRows[1].zone.event.extra);
    // Had this event survived the switch, the reader would have taken it and gone on to the desk.
    g_eventQueue.PostFields(MessgScreen::kBackCommand, 0, kEventReleased, 0, 0);
    h().RunFrames(3, 0);
    ASSERT_EQ(h().CurrentScreen(), &g_messgScreen);
    EXPECT_EQ(g_messgReturnScreen, &g_inboxScreen);
    EXPECT_EQ(g_inboxSavedScroll, value);
    ASSERT_NE(g_currentMail, nullptr);
    EXPECT_EQ(g_currentMail->unread, 0);

    // Back by 301: the scroll is kept once; the next visit starts at the newest mail.
    g_eventQueue.PostFields(MessgScreen::kInboxCommand, 0, kEventReleased, 0, 0);
    h().RunFrames(2, 0);
    ASSERT_EQ(h().CurrentScreen(), &g_inboxScreen);
    // The row is found again from the saved bar value: 20 * 20 / 100 = 4.
    EXPECT_EQ(g_inboxFirstRow, 4);
    EXPECT_EQ(g_inboxScrollBar.value, value);
    EXPECT_EQ(g_inboxScreen.keepScroll, 0);
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
    Open();
    EXPECT_EQ(g_inboxFirstRow, 0);
    EXPECT_EQ(g_inboxScrollBar.value, 0);

    // A row entered and left lights its icon and puts it back.
    const UiEvent enter = Event(InboxScreen::kRowCommand, kEventEntered, 3);
    g_inboxScreen.HandleEvent(&enter);
    EXPECT_EQ(g_inboxRows[3].icon.state, kStateHighlight);
    const UiEvent leave = Event(InboxScreen::kRowCommand, kEventLeft, 3);
    g_inboxScreen.HandleEvent(&leave);
    EXPECT_EQ(g_inboxRows[3].icon.state, kStateNormal);

    // The competitor network, the events behind it kept.
    const UiEvent network = Event(InboxScreen::kNetworkCommand);
    g_inboxScreen.HandleEvent(&network);
    EXPECT_EQ(h().CurrentScreen(), &g_gNetworkScreen);
}

TEST_F(Inbox, ANewGameForgetsTheKeptScroll) {
    // Both values are set by hand, so the hook alone must clear them, without the screen being
    // entered.
    g_inboxScreen.keepScroll = 1;
    g_inboxSavedScroll = 40;
    g_simHooks.resetInboxScreen();
    EXPECT_EQ(g_inboxScreen.keepScroll, 0);
    EXPECT_EQ(g_inboxSavedScroll, 0);
}

}  // namespace
