// The message reader: the page of each kind, stepping through the inbox, the offers and their
// answers, the research page's tabs and spots, the text's scroll bar and the sender lines.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "screens/MailFixture.h"
#include "screens/mail/ResearchReports.h"
#include "sim/core/Game.h"
#include "sim/mail/EventOps.h"

namespace {

using mailfix::Commands;
using mailfix::Deliver;
using mailfix::Event;
using mailfix::Listed;
using mailfix::MailSpec;

// Opens mails in the message reader of a running game and checks the page built, the commands it
// offers and where they lead. Read sets the current mail and the return screen and then enters the
// reader, which builds its page from them; Send hands an event straight to the screen. Tests of
// screen changes post to the queue instead, since what happens to waiting events matters there. An
// offer's answer lives in the event array under the mail's id, and the research texts depend on
// the game's product line, so tests put back what they change in either.
class Reader : public mailfix::RunningGame {
protected:
    // The line is saved after the base set-up, so it is the one the test starts with.
    void SetUp() override {
        RunningGame::SetUp();
        line_ = g_game.productLine;
    }
    void TearDown() override {
        g_game.productLine = line_;
        LoadResearchReports(line_);
    }
    // Both globals are set before the switch because the page is built on entry. A null mail gives
    // the page without a message, and a null opener leaves the return screen unset.
    void Read(MailRecord* mail, Screen* from = &g_inboxScreen) {
        g_currentMail = mail;
        g_messgReturnScreen = from;
        g_app.SwitchScreen(&g_messgScreen, true);
        h().RunFrames(1, 0);
    }
    void Send(u16 id, u32 kind = kEventReleased, u32 data = 0, u32 extra = 0) {
        const UiEvent e = Event(id, kind, data, extra);
        g_messgScreen.HandleEvent(&e);
    }
    // True only when the widget is in the view exactly once, so a text added twice fails as well
    // as a missing one.
    static bool InView(const Widget* w) { return Listed(g_messgScreen.view.inner, w) == 1; }
    i32 line_ = 0;
};

TEST_F(Reader, EachKindHasItsPageAndItsCommands) {
    // The commands found on each of these pages whatever its kind; a case lists only what its page
    // adds.
    const std::set<int> nav = {300, 301, 302, 303, 304, 5310, 150};
    const struct {
        u8 kind, page;
        std::set<int> more;
        // clang-format off
    } kCases[] = {
        {21, 4, {}}, {11, 5, {}}, {15, 6, {}}, {14, 7, {}}, {16, 8, {}}, {32, 9, {900, 901, 902}},
        {12, 10, {}}, {31, 11, {900, 901, 902}}, {18, 18, {}},
        {41, 21, {500, 501, 502, 503, 504, 505, 600, 601, 602, 603, 604, 605, 700, 701, 702, 703}},
        {17, 31, {}}, {51, 51, {}}, {52, 42, {2000, 2001}}, {13, 15, {}}, {0, 15, {}},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SCOPED_TRACE(int(c.kind));
        EXPECT_EQ(MessageKindToPage(c.kind), c.page);
        // The id is the same in each case, so the mail of the case before has to go first.
        mailfix::ClearMail();
        Read(Deliver({5, c.kind, 0, 0, 2001, "Subject", "70"}));
        EXPECT_EQ(g_messgScreen.pageKind, c.page);
        std::set<int> want = nav;
        want.insert(c.more.begin(), c.more.end());
        std::set<int> got = Commands(g_messgScreen);
        got.erase(0);  // pictures, labels and the view post nothing
        // Whole sets are compared, so a command too many fails just as a missing one does.
        EXPECT_EQ(got, want);
    }
    // No mail at all: the navigation only, nothing read.
    Read(nullptr);
    EXPECT_EQ(g_messgScreen.pageKind, kPageNone);
}

TEST_F(Reader, NextAndPreviousStepThroughTheInbox) {
    // The days fall from 3 to 1, so the inbox order is a, b, c. Next moves towards the older mail
    // and previous towards the newer.
    MailRecord* a = Deliver({1, 51, 3, 0, 2001, "Newest"});
    MailRecord* b = Deliver({2, 11, 2, 0, 2001, "Middle"});
    MailRecord* c = Deliver({3, 17, 1, 0, 2001, "Oldest"});
    Read(a);
    EXPECT_EQ(a->unread, 0);
    Send(MessgScreen::kPreviousCommand);
    // At either end of the list the step does nothing, and the mail and its page stay.
    EXPECT_EQ(g_currentMail, a);
    EXPECT_EQ(g_messgScreen.pageKind, kPageEmail);
    Send(MessgScreen::kNextCommand);
    EXPECT_EQ(g_currentMail, b);
    // A mail reached by stepping is marked read just like one opened from the inbox.
    EXPECT_EQ(b->unread, 0);
    EXPECT_EQ(g_messgScreen.pageKind, kPageNewsFd);
    Send(MessgScreen::kNextCommand);
    EXPECT_EQ(g_currentMail, c);
    EXPECT_EQ(g_messgScreen.pageKind, kPageAnalyst);
    Send(MessgScreen::kNextCommand);
    EXPECT_EQ(g_currentMail, c);
    Send(MessgScreen::kPreviousCommand);
    EXPECT_EQ(g_currentMail, b);
}

TEST_F(Reader, AnOfferShowsWhatItsEventHoldsAndTakesOneAnswer) {
    const MessgTexts& t = g_messgTexts;
    MessgScreen& m = g_messgScreen;
    // 0 is an open offer, 1 an accepted one and -1 a refused one. The buttons and the answer label
    // exclude each other.
    for (i32 answer : {0, 1, -1}) {
        SCOPED_TRACE(answer);
        g_events[12].answer = answer;
        mailfix::ClearMail();
        Read(Deliver({12, 52, 0, 0, 2001}));
        const bool open = answer == 0;
        EXPECT_EQ(m.acceptButton.shown, open ? kShown : kHidden);
        EXPECT_EQ(m.refuseCaption.shown, open ? kShown : kHidden);
        EXPECT_EQ(m.answerLabel.shown, open ? kHidden : kShown);
        if (!open) {
            EXPECT_STREQ(m.answerLabel.text, answer == 1 ? t.acceptedText : t.refusedText);
        }
    }

    // The loop above left event 12 at -1, which would open the page already answered.
    g_events[12].answer = 0;
    g_events[13].answer = 0;
    mailfix::ClearMail();
    Read(Deliver({12, 52, 0, 0, 2001}));
    Send(MessgScreen::kAccept);
    EXPECT_EQ(g_events[12].answer, 1);
    EXPECT_EQ(m.acceptButton.shown, kHidden);
    EXPECT_STREQ(m.answerLabel.text, t.acceptedText);
    Send(MessgScreen::kRefuse);  // answered: it stays
    EXPECT_EQ(g_events[12].answer, 1);

    // The buttons stand closer than they are high: a click where both would reach refuses only.
    Read(Deliver({13, 52, 0, 0, 2001}));
    // A real click is needed here, since Send would skip the hit test that chooses between the two
    // buttons.
    h().Click(178, 501);
    h().RunFrames(2, 0);
    EXPECT_EQ(g_events[13].answer, -1);
    EXPECT_STREQ(m.answerLabel.text, t.refusedText);

    // Expired while its page is shown: the accept is refused and the page says so.
    g_events[14].answer = 0;
    Read(Deliver({14, 52, 0, 0, 2001}));
    // The answer changes after the page was built, so its buttons are still up. The handler has to
    // look at the event again and not rely on what the page shows.
    g_events[14].answer = -1;
    Send(MessgScreen::kAccept);
    EXPECT_EQ(g_events[14].answer, -1);
    EXPECT_EQ(m.acceptButton.shown, kHidden);
    EXPECT_STREQ(m.answerLabel.text, t.refusedText);

    // Ids that name no event: no buttons, no answer, nothing written.
    for (u32 id : {120u, 600u}) {
        Read(Deliver({id, 52, 0, 0, 2001}));
        std::set<int> got = Commands(m);
        // The page is built without the two buttons and without the answer label, so the accept
        // sent below finds no event to write to.
        EXPECT_EQ(got.count(2000) + got.count(2001), 0u);
        EXPECT_EQ(Listed(m, &m.answerLabel), 0);
        Send(MessgScreen::kAccept);
        EXPECT_EQ(OfferEvent(g_events, id), nullptr);
    }
    // The events are global and outlive this test, so each one is opened again.
    for (ScenarioEvent& e : g_events) e.answer = 0;
}

TEST_F(Reader, TheResearchPageOfEachLine) {
    MessgScreen& m = g_messgScreen;
    // Tabs 4 and 5 are the ones with a picture, and their text window starts at 320 instead of
    // 120. It ends at 580 either way, which leaves 260 of the 460 wide.
    const struct {
        int tab, text;
        u16 windowLeft;
    } kTabs[] = {{0, 0, 120}, {1, 1, 120}, {2, 2, 120}, {3, 3, 120}, {4, 4, 320}, {5, 5, 320}};
    for (i32 line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        g_game.productLine = line;
        // The reports must match the line before the page is opened, because the page takes its
        // texts from them.
        LoadResearchReports(line);
        mailfix::ClearMail();
        Read(Deliver({0, 41, 0, 0, 2001}));
        ASSERT_EQ(m.pageKind, kPageResearch);
        // It opens on the product: its picture and four spots, tab 5's text, tab 5's bullet hidden.
        EXPECT_TRUE(InView(&m.reports[5]));
        EXPECT_EQ(m.tabBullets[5].shown, kHidden);
        EXPECT_EQ(Listed(m, &m.productPicture), 1);
        EXPECT_EQ(m.reports[0].top, line == 0 ? 10 : 0);

        for (const auto& t : kTabs) {
            Send(static_cast<u16>(MessgScreen::kFirstTab + t.tab));
            // Choosing a tab replaces the text in the view; a count of 2 would mean the previous
            // one was left behind.
            EXPECT_EQ(m.view.inner.widgetCount, 1);
            EXPECT_TRUE(InView(&m.reports[t.text]));
            EXPECT_EQ(m.view.viewLeft, t.windowLeft);
            EXPECT_EQ(m.view.viewRight, 580);
            // The chosen tab is marked by hiding its bullet, and the other bullets must be back.
            for (int k = 0; k < MessgScreen::kTabCount; ++k)
                EXPECT_EQ(m.tabBullets[k].shown, k == t.tab ? kHidden : kShown);
            EXPECT_EQ(Listed(m, &m.productPicture), t.tab == 5 ? 1 : 0);
            EXPECT_EQ(Listed(m, &m.rivalPicture), t.tab == 4 ? 1 : 0);
        }
        // Tab 4 twice: one picture, one set of spots; set-top boxes have three.
        Send(MessgScreen::kFirstTab + 4);
        // The second press must take away what the first one added before adding it again, or the
        // picture and the spots would be listed twice.
        Send(MessgScreen::kFirstTab + 4);
        EXPECT_EQ(Listed(m, &m.rivalPicture), 1);
        for (int j = 0; j < MessgScreen::kSpotCount; ++j)
            EXPECT_EQ(Listed(m, &m.rivalSpots[j]), j < (line == 2 ? 3 : 4) ? 1 : 0);
        for (const Button& b : m.productSpots) EXPECT_EQ(Listed(m, &b), 0);

        // A spot held down shows its text; the others stay up.
        Send(MessgScreen::kFirstSpot + 5);
        EXPECT_TRUE(InView(&m.reports[11]));
        EXPECT_EQ(m.rivalSpots[1].shown, kShownInert);
        EXPECT_EQ(m.rivalSpots[0].shown, kShown);
        Send(MessgScreen::kFirstSpot + 7);  // set-top boxes have no fourth
        EXPECT_EQ(InView(&m.reports[13]), line != 2);
        // Choosing the tab again also releases the spot that was held down.
        Send(MessgScreen::kFirstTab + 4);
        for (const Button& b : m.rivalSpots) EXPECT_NE(b.shown, kShownInert);

        // The caption zones: a press chooses, the pointer lights the bullet, the rest rewinds.
        Send(MessgScreen::kFirstTabZone + 1, kEventPressed);
        EXPECT_TRUE(InView(&m.reports[1]));
        Send(MessgScreen::kFirstTabZone + 2, kEventEntered);
        EXPECT_EQ(m.tabBullets[2].state, kStateHighlight);
        Send(MessgScreen::kFirstTabZone + 2, kEventLeft);
        EXPECT_EQ(m.tabBullets[2].state, kStateNormal);
        // The text is scrolled first so that there is something for the pointer to rewind.
        Send(MessgScreen::kScrollCommand, kEventReleased, 0, ScrollBar::kExtraDown);
        Send(MessgScreen::kFirstTabZone + 2, kEventOver);
        EXPECT_EQ(m.view.scrollOffset, 0);
        EXPECT_EQ(m.bar.value, 0);
    }
    // A line outside 0..2 builds no page.
    g_game.productLine = 3;
    // This is the mail with id 0 delivered in the last pass of the loop; only the line has changed
    // since.
    Read(g_mailStore.FindById(0));
    EXPECT_EQ(Commands(m).count(500), 0u);
}

TEST_F(Reader, TheTextBarStepsByOneOrFourAndStopsAtItsEnds) {
    MessgScreen& m = g_messgScreen;
    Read(Deliver({5, 51, 0, 0, 2001}));
    Send(MessgScreen::kScrollCommand, kEventReleased, 0, ScrollBar::kExtraDown);
    EXPECT_EQ(m.bar.value, 1);
    // The text moves by the bar's share of what does not fit: 1 * (800 - 400) / 100 = 4.
    EXPECT_EQ(m.view.scrollOffset, 4);
    // A held button moves the bar by 4 where a release moves it by 1, so 1 becomes 5 and the
    // offset 20.
    Send(MessgScreen::kScrollCommand, kEventHeld, Button::kRepeatData, ScrollBar::kExtraDown);
    EXPECT_EQ(m.bar.value, 5);
    EXPECT_EQ(m.view.scrollOffset, 20);
    // 5 + 30 * 4 would be 125, so the bar has to stop at 100.
    for (int i = 0; i < 30; ++i)
        Send(MessgScreen::kScrollCommand, kEventHeld, Button::kRepeatData, ScrollBar::kExtraDown);
    EXPECT_EQ(m.bar.value, 100);
    EXPECT_EQ(m.view.scrollOffset, 400);  // the page is 800 high, its window 400
    // 24 repeats take off 96, which leaves 4 and an offset of 16.
    for (int i = 0; i < 24; ++i)
        Send(MessgScreen::kScrollCommand, kEventHeld, Button::kRepeatData, ScrollBar::kExtraUp);
    EXPECT_EQ(m.bar.value, 4);
    EXPECT_EQ(m.view.scrollOffset, 16);
    Send(MessgScreen::kScrollCommand, kEventHeld, Button::kRepeatData, ScrollBar::kExtraUp);
    // The repeat before has already brought the bar to 0, so this step must not take it below.
    Send(MessgScreen::kScrollCommand, kEventReleased, 0, ScrollBar::kExtraUp);
    EXPECT_EQ(m.bar.value, 0);
    EXPECT_EQ(m.view.scrollOffset, 0);
}

TEST_F(Reader, SenderLines) {
    Read(Deliver({5, 51, 0, 0, 2001, "Hello", "Bd"}));  // the reader reads its texts
    EXPECT_STREQ(g_messgScreen.pageLabels[0].text, "From: Bd");
    MessgTexts& t = g_messgTexts;
    // Copied before the cases run, and asserted not to be empty, since an empty fallback would
    // make several of them say nothing.
    const std::string fallback = t.defaultSender;
    ASSERT_FALSE(fallback.empty());
    const std::string partner = kSoftwarePartnerName;
    // A sender that is a number other than 0 stands for the partner, 0 for the fallback, and other
    // text for itself. An offer starts with the fallback and adds only the partner, so the name Bd
    // is not shown there.
    const struct {
        const char* sender;
        bool offer;
        std::string line;
        // clang-format off
    } kCases[] = {
        {"1", false, "From: " + partner}, {"12", false, "From: " + partner},
        {"0", false, fallback},           {"Bd", false, "From: Bd"},
        {"1", true, fallback + ", " + partner}, {"0", true, fallback}, {"Bd", true, fallback},
    };
    // clang-format on
    for (const auto& c : kCases) {
        char out[96];
        FormatSenderLine(c.sender, c.offer, out, sizeof out);
        EXPECT_EQ(std::string(out), c.line) << c.sender << (c.offer ? " offer" : "");
    }
    // The line is cut to its buffer.
    char small[8];
    // The result is the length of the uncut line, 8 for "From: Bd", while the buffer holds 7
    // characters and the terminator. A result of at least the buffer size thus tells that the line
    // was cut.
    EXPECT_GT(FormatSenderLine("Bd", false, small, sizeof small), 7);
    EXPECT_STREQ(small, "From: B");
}

TEST_F(Reader, WhereEachCommandLeads) {
    // An opener of any kind is where the return button leads; unset, the inbox.
    Screen opener;
    MailRecord* mail = Deliver({5, 51, 0, 0, 2001});
    Read(mail, &opener);
    g_eventQueue.PostFields(MessgScreen::kReturnCommand, 0, kEventReleased, 0, 0);
    h().RunFrames(2, 0);
    EXPECT_EQ(h().CurrentScreen(), &opener);
    Read(mail, nullptr);
    g_eventQueue.PostFields(MessgScreen::kReturnCommand, 0, kEventReleased, 0, 0);
    h().RunFrames(2, 0);
    EXPECT_EQ(h().CurrentScreen(), &g_inboxScreen);

    // The desk, with the events behind dropped.
    Read(mail);
    g_eventQueue.PostFields(MessgScreen::kBackCommand, 0, kEventReleased, 0, 0);
    // If this event outlived the switch, the desk would speak its help. The empty list of voices
    // shows that it was dropped, unlike on the way from the inbox to the desk.
    g_eventQueue.PostFields(VirtualDeskScreen::kHelpCommand, 0, kEventReleased, 0, 0);
    h().RunFrames(3, 0);
    EXPECT_EQ(h().CurrentScreen(), &g_virtualDeskScreen);
    EXPECT_TRUE(screenfix::VoicesPlayed(h().audio).empty());

    // Right clicks speak and stay.
    Read(mail);
    // The same ids that leave the screen on a release must not do so on a right click; the frame
    // after them would show a switch.
    for (u16 id : {MessgScreen::kBackCommand, MessgScreen::kReturnCommand,
                   MessgScreen::kInboxCommand, MessgScreen::kNetworkCommand})
        Send(id, kEventRightButton);
    h().RunFrames(1, 0);
    EXPECT_EQ(h().CurrentScreen(), &g_messgScreen);
    Send(MessgScreen::kNetworkCommand);
    h().RunFrames(1, 0);
    EXPECT_EQ(h().CurrentScreen(), &g_gNetworkScreen);
}

}  // namespace
