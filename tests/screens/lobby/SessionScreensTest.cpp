// The hosting screen and the session list: the session's name, the sessions found and their
// rows, the choice of one through the refreshes every 20 seconds, and the join.
#include <memory>

#include "NetScreenFixture.h"
#include "shell/WindowTimers.h"

namespace {

using netscreens::kOkButton;
using netscreens::SessionRow;
using netscreens::Text;
using nettest::LoopPeer;

// Follows a session from its naming on the host's screen to its listing and joining on another
// machine. Some tests use the in-process network with LoopPeer objects, which shows what another
// machine really finds. The listing tests put FindSessions into g_netScreenHooks instead, so that
// g_found decides which names appear and g_enumerations counts the searches. The hook has to be
// set before the list screen opens, because opening it already runs the first search. Time is
// advanced through RunFrames, so the 20 second refresh needs no real waiting.
class SessionScreens : public netscreens::NetScreenTest {};

// The sessions a seam finds in place of the network's, and how often it was asked.
std::vector<std::string> g_found;
// Keeps its count from one test to the next, so a test that reads it sets it to zero first.
int g_enumerations = 0;
// Stands in for the network search and fills the same global list. Every entry is cleared before
// it is written, so a shorter result leaves no old names behind: after three sessions, a g_found
// of one name empties entries 1 and 2. Copying at most kNetNameLength - 1 bytes keeps the final
// zero, and names beyond kNetListSize are left out.
NetName* FindSessions() {
    ++g_enumerations;
    for (int i = 0; i < kNetListSize; ++i) {
        std::memset(g_sessionNames[i], 0, kNetNameLength);
        if (i < static_cast<int>(g_found.size()))
            std::strncpy(g_sessionNames[i], g_found[i].c_str(), kNetNameLength - 1);
    }
    return g_sessionNames;
}

// Counts the visible rows and also checks that each row's label and click zone are shown or hidden
// together, so that a hidden row cannot be chosen.
int ShownRows() {
    int n = 0;
    for (i32 i = 0; i < RezoSessionListScreen::kRows; ++i) {
        const bool shown = g_rezoSessionListScreen.rows[i].shown != 0;
        EXPECT_EQ(shown, g_rezoSessionListScreen.rowZones[i].shown != 0) << i;
        n += shown;
    }
    return n;
}

TEST_F(SessionScreens, TheDefaultNameHostsMySessionAndLeadsToTheProductLine) {
    TypeInto(netscreens::kAddressField, "127.0.0.1:0");
    ClickAt(kOkButton);
    ASSERT_EQ(h.CurrentScreen(), &g_rezoSessionScreen);
    EXPECT_EQ(g_isHost, 1);
    h.MoveMouse(600, 300);
    h.RunFrames(2);
    EXPECT_TRUE(h.MatchesGolden("net/session_name"));
    // The port is picked by the system, so the test reads it from the session after the confirm
    // and looks for that number in the captured message.
    testing::internal::CaptureStderr();
    ClickAt(kOkButton);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(h.CurrentScreen(), &g_selecProdScreen);
    const u16 port = g_netSession.BoundPort();
    EXPECT_NE(said.find("hosting the session \"My Session\" at 127.0.0.1:" + std::to_string(port)),
              std::string::npos)
        << said;

    LoopPeer seeker(kNetApplicationId);
    // There is room for two results, so a count of 1 shows that no second session was found.
    session::NetSessionInfo found[2];
    int count = 0;
    ASSERT_EQ(seeker.net->EnumSessions({plat::kLoopbackHost, port}, kNetApplicationId, found, 2,
                                       count),
              session::NetStatus::Ok);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(found[0].name, "My Session");
}

TEST_F(SessionScreens, ANameNoJoinerCouldListIsRefusedOnTheScreenAndAnotherHosts) {
    TypeInto(netscreens::kAddressField, "127.0.0.1:0");
    ClickAt(kOkButton);
    ASSERT_EQ(h.CurrentScreen(), &g_rezoSessionScreen);
    EXPECT_EQ(g_rezoSessionScreen.notice.shown, kHidden);
    // A digit, a blank, an underscore and nothing at all: each fails the rule that a name begins
    // with a letter. TypeInto empties the field first, so no attempt contains the previous one.
    for (const char* refused : {"2001 Cup", " Cup", "_Cup", ""}) {
        SCOPED_TRACE(refused);
        TypeInto(netscreens::kSessionField, refused);
        testing::internal::CaptureStderr();
        ClickAt(kOkButton);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("does not begin with a letter"), std::string::npos) << said;
        ASSERT_EQ(h.CurrentScreen(), &g_rezoSessionScreen);
        EXPECT_EQ(g_rezoSessionScreen.notice.shown, kShown);
        // Port 0 shows that the refused confirm opened no session.
        EXPECT_EQ(g_netSession.BoundPort(), 0);
    }
    // The loop ended with an empty field, so a name is typed again for the picture that shows it
    // with the notice.
    TypeInto(netscreens::kSessionField, "2001 Cup");
    ClickAt(kOkButton);
    h.MoveMouse(600, 300);
    h.RunFrames(2);
    EXPECT_TRUE(h.MatchesGolden("net/session_name_refused"));

    // The same words in the other order begin with a letter, and the screen accepts them although
    // it refused several names before.
    TypeInto(netscreens::kSessionField, "Cup 2001");
    testing::internal::CaptureStderr();
    ClickAt(kOkButton);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(h.CurrentScreen(), &g_selecProdScreen);
    LoopPeer seeker(kNetApplicationId);
    session::NetSessionInfo found[2];
    int count = 0;
    ASSERT_EQ(seeker.net->EnumSessions({plat::kLoopbackHost, g_netSession.BoundPort()},
                                       kNetApplicationId, found, 2, count),
              session::NetStatus::Ok);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(found[0].name, "Cup 2001");
    // The array starts zeroed, which terminates the copied name and leaves the second entry empty.
    // The count stops there and gives 1.
    NetName names[2] = {};
    std::strncpy(names[0], found[0].name, kNetNameLength - 1);
    EXPECT_EQ(CountListedNames(names, 2), 1);
}

TEST_F(SessionScreens, TheRowsShowTheNamesUntilTheFirstThatIsNotOneAtMostFifteen) {
    struct Case {
        std::vector<std::string> found;
        int rows;
    };
    std::vector<std::string> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back("Session " + std::to_string(i));
    // Counting ends at the first entry that is not a listable name, even if good ones follow: "9
    // Lives" hides "Gamma" and leaves 2 rows, and the empty entry leaves 1. Twenty good names are
    // cut to the 15 rows of the screen.
    const Case cases[] = {
        {{}, 0},
        {twenty, 15},
        {{"Alpha", "Beta", "9 Lives", "Gamma"}, 2},
        {{"Alpha", "", "Gamma"}, 1},
    };
    g_netScreenHooks.enumSessions = &FindSessions;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        g_found = c.found;
        g_app.SwitchScreen(&g_rezoSessionListScreen, true);
        h.RunFrames(1);
        EXPECT_EQ(g_sessionRowCount, c.rows);
        EXPECT_EQ(ShownRows(), c.rows);
        // With no rows the index c.rows - 1 would be -1.
        if (c.rows) {
            EXPECT_EQ(Text(g_rezoSessionListScreen.rows[c.rows - 1]),
                      c.found[static_cast<size_t>(c.rows) - 1]);
        }
        EXPECT_EQ(g_rezoSessionListScreen.join.state, kStateDisabled);
    }
}

TEST_F(SessionScreens, NoSessionIsLookedForAgainEveryTwentySecondsWhileTheListShows) {
    g_netScreenHooks.enumSessions = &FindSessions;
    g_found = {};
    g_enumerations = 0;
    g_app.SwitchScreen(&g_rezoSessionListScreen, true);
    h.RunFrames(1);
    EXPECT_EQ(g_enumerations, 1);
    // Stops just short of the 20 second mark, so the count must still be 1. The 20 ms step further
    // down crosses it and brings the second search, which finds the name set in between.
    h.RunFrames(1, 19970);
    EXPECT_EQ(g_enumerations, 1);
    g_found = {"Late Session"};
    h.RunFrames(1, 20);
    EXPECT_EQ(g_enumerations, 2);
    EXPECT_EQ(ShownRows(), 1);
    // One full period after the last refresh brings exactly one more search, so the timer goes on
    // repeating after a session has been found.
    h.RunFrames(1, 20000);
    EXPECT_EQ(g_enumerations, 3);

    // A refresh queued before the list was left finds another screen and does nothing.
    g_app.SwitchScreen(&g_rezoErrorScreen, true);
    RezoSessionListScreen::OnRefreshTimer();
    EXPECT_EQ(g_enumerations, 3);
}

TEST_F(SessionScreens, AChosenRowKeepsItsFontThroughARefreshAndAVanishedOneDisablesJoin) {
    g_netScreenHooks.enumSessions = &FindSessions;
    g_found = {"Alpha", "Beta", "Gamma"};
    g_app.SwitchScreen(&g_rezoSessionListScreen, true);
    h.RunFrames(1);
    // -1 stands for no chosen row.
    ASSERT_EQ(g_selectedSession, -1);
    ClickAt(SessionRow(2));
    EXPECT_EQ(g_selectedSession, 2);
    EXPECT_EQ(g_rezoSessionListScreen.join.state, kStateNormal);
    // The font is the visible mark of the choice: bank 24 for the chosen row and bank 25 for the
    // others.
    auto fontOf = [](int row) { return g_rezoSessionListScreen.rows[row].font; };
    EXPECT_EQ(fontOf(2), GetTitleBank(24));
    EXPECT_EQ(fontOf(0), GetTitleBank(25));
    h.MoveMouse(600, 300);
    h.RunFrames(2);
    EXPECT_TRUE(h.MatchesGolden("net/session_list_chosen_row"));

    // The refresh finds the same three names, and both the choice and its font must survive the
    // rebuilt list.
    h.RunFrames(1, 20000);
    EXPECT_EQ(g_selectedSession, 2);
    EXPECT_EQ(fontOf(2), GetTitleBank(24));
    // Only the disabled bit is tested, so other state bits may be set.
    EXPECT_EQ(g_rezoSessionListScreen.join.state & kStateDisabled, 0);

    // The chosen row is gone: join waits for a row that shows.
    g_found = {"Alpha"};
    ClickAt({285, 508});  // the refresh button
    // The index stays 2 although only row 0 shows now, so the join button has to depend on the row
    // being visible and not just on an index being set.
    EXPECT_EQ(g_selectedSession, 2);
    EXPECT_EQ(g_rezoSessionListScreen.join.state, kStateDisabled);
    // A click on the disabled button must leave the list on the screen.
    ClickAt(kOkButton);
    EXPECT_EQ(h.CurrentScreen(), &g_rezoSessionListScreen);
    ClickAt(SessionRow(0));
    EXPECT_EQ(g_selectedSession, 0);
    EXPECT_EQ(g_rezoSessionListScreen.join.state, kStateNormal);
}

TEST_F(SessionScreens, JoiningAListedSessionLeadsToTheRegionAndAFullOneToTheError) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "room");
        LoopPeer host(kNetApplicationId);
        ASSERT_TRUE(host.Host("Host"));
        std::vector<std::unique_ptr<LoopPeer>> others;
        // The peers are kept in `others` because a destroyed peer leaves the session and would
        // free its place.
        auto joinOne = [&] {
            others.push_back(std::make_unique<LoopPeer>(kNetApplicationId));
            return others.back()->Join(host.Port(), ("P" + std::to_string(others.size())).c_str());
        };
        // With room to spare this loop does not run. For the full case the host and six joiners
        // make seven, so one place is still free while the session is being listed.
        for (int i = 0; full && i < 6; ++i) ASSERT_EQ(joinOne(), session::NetStatus::Ok);
        // The second round begins where the first one ended, on the region screen, so it has to go
        // back to the set-up.
        g_app.SwitchScreen(&g_rezoSetupScreen, true);
        JoinToSessionList(host.Port());
        ASSERT_EQ(g_sessionRowCount, 1);
        EXPECT_EQ(Text(g_rezoSessionListScreen.rows[0]), "Session");
        ClickAt(SessionRow(0));
        // The session holds eight machines: the one that fills it came first, this ninth is
        // refused at its join.
        if (full) {
            // Takes the eighth place after the row was chosen, so the list still offers a session
            // that can no longer be joined.
            ASSERT_EQ(joinOne(), session::NetStatus::Ok);
        }
        ClickAt(kOkButton);
        EXPECT_EQ(h.CurrentScreen(),
                  full ? static_cast<Screen*>(&g_rezoErrorScreen) : &g_rezoZoneScreen);
        EXPECT_FALSE(
            RunWindowTimer(RezoSessionListScreen::kTimerId));  // joining stopped the refresh
        // Ends this round's connection and builds the session object anew, so the next round can
        // join from a fresh state.
        g_netSession.Destroy();
        g_netSession.Construct();
    }
}

}  // namespace
