// What every screen of a running game does alike, one row a screen: a lost session ends the
// game on the game over, dropping what was queued; leaving and entering again lists no widget
// twice; and a new game shows it as the first game did, whatever was done on it before.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/UiEventIds.h"

namespace {

// One table drives the three tests, so a row added here is checked for the lost session, for
// entering again and for the new game.
struct ScreenRow {
    // Labels a failure. The second test also compares it with "main menu" to choose where to go
    // meanwhile, so renaming that row changes what the test does.
    const char* name;
    // Opens the screen as the game does.
    std::function<void()> show;
    // Commands that change what the screen keeps: its page, tab, region, form or scroll.
    std::vector<u16> play;
};

void Show(GameScreen id) { ShowScreen(id, true); }

// The table is built on the first call and kept, so its order is the same at each call. The new
// game test relies on that when it matches what it recorded to a row by index alone.
const std::vector<ScreenRow>& Rows() {
    static const std::vector<ScreenRow> rows = {
        {"desk", [] { Show(GameScreen::Desk); }, {kHelpButtonCommand}},
        {"office",
         [] { Show(GameScreen::Office); },
         {OfficeScreen::kPremises2, OfficeScreen::kCandidates}},
        {"finance", [] { Show(GameScreen::Finance); }, {FinaScreen::kLoanTab + 1}},
        {"marketing",
         [] { Show(GameScreen::Marketing); },
         {MarktScreen::kFirstRegion + 2, MarktScreen::kNext}},
        {"design", [] { Show(GameScreen::Design); }, {ProdScreen::kFirstTab + 1, ProdScreen::kNext}},
        {"map", [] { Show(GameScreen::Map); }, {MapScreen::kOpenRegionCommand}},
        {"store 0", [] { ShowDistrib(0, true); }, {DistribScreen::kFormCommand}},
        {"store 1", [] { ShowDistrib(1, true); }, {DistribScreen::kFormCommand}},
        {"store 2", [] { ShowDistrib(2, true); }, {DistribScreen::kFormCommand}},
        {"store 3", [] { ShowDistrib(3, true); }, {DistribScreen::kFormCommand}},
        {"store 4", [] { ShowDistrib(4, true); }, {DistribScreen::kFormCommand}},
        {"inbox", [] { Show(GameScreen::Inbox); }, {}},
        {"reader", [] { ShowReader(nullptr, nullptr); }, {}},
        {"network",
         [] { Show(GameScreen::Network); },
         {GNetworkScreen::kNextCommand, GNetworkScreen::kTabCommand}},
        {"site", [] { ShowSite(2, true); }, {SiteScreen::kMailCommand}},
        {"main menu", [] { Show(GameScreen::MainMenu); }, {}},
        {"options", [] { Show(GameScreen::Options); }, {}},
        {"credits", [] { Show(GameScreen::Credits); }, {CreditsScreen::kNext}},
    };
    return rows;
}

// A started game of two players on telephones, its screens as a new game leaves them.
std::unique_ptr<harness::GameHarness> NewGame() {
    auto h = std::make_unique<harness::GameHarness>();
    // Not an ASSERT, because gtest's fatal checks return without a value and so can't stand in a
    // function that returns a pointer.
    EXPECT_TRUE(h->Launch());
    h->StartGame(0, 2);
    h->RunFrames(2);
    return h;
}

// Each widget a list holds once.
void ExpectEachWidgetOnce(const Screen& s, const char* list) {
    // Each entry is compared with those before it, so a widget listed at 1 and at 4 is reported
    // once, as widget 4 being also widget 1. Entries from widgetCount on are not looked at.
    for (u16 i = 0; i < s.widgetCount; ++i)
        for (u16 k = 0; k < i; ++k)
            EXPECT_NE(s.widgets[i], s.widgets[k])
                << list << ": widget " << i << " is also widget " << k;
}

// Copies the pointers, since the screen's own array is filled anew when it is entered again.
// Comparing two such copies checks identity and order as well as the count.
std::vector<const Widget*> Widgets(const Screen& s) {
    return {s.widgets, s.widgets + s.widgetCount};
}

// Copied row by row through Row, so nothing here depends on how the surface lays one row after
// another. The copy outlives later frames and the harness itself.
std::vector<u16> BackBuffer() {
    std::vector<u16> pixels;
    for (int y = 0; y < Display::kHeight; ++y)
        pixels.insert(pixels.end(), g_display.backBuffer.Row(y),
                      g_display.backBuffer.Row(y) + Display::kWidth);
    return pixels;
}

TEST(EveryScreen, ALostSessionEndsTheGameDroppingWhatWasQueued) {
    auto h = NewGame();
    for (const ScreenRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        row.show();
        h->RunFrames(2);
        Screen* screen = h->CurrentScreen();
        // The row before left the game over showing. Were it still current, the check after the
        // event would pass without the event having done anything.
        ASSERT_NE(screen, &g_gameOverScreen);
        // Cleared for each row, so that the reason set in the row before can't satisfy the check
        // below.
        g_gameOverScreen.reason = 0;
        // No frame runs between this post and the event below, so it is still waiting when the
        // session is lost and can show whether the queue was dropped.
        g_eventQueue.PostFields(4321, 0, kEventReleased, 0, 0);
        const UiEvent lost{kSessionLostEvent, 0, 0, 0, 0};
        // Handed straight to the screen, not posted, so the queue holds just the event that must
        // vanish.
        screen->HandleEvent(&lost);
        EXPECT_EQ(h->CurrentScreen(), &g_gameOverScreen);
        EXPECT_EQ(g_gameOverScreen.reason, GameOverScreen::kSessionLostReason);
        EXPECT_EQ(g_eventQueue.PostedCount(), 0);
        // If a row fails the count above, its leftover event must not reach the next row's screen.
        g_eventQueue.DropPending();
    }
}

TEST(EveryScreen, LeavingAndEnteringAgainListsEachWidgetOnce) {
    auto h = NewGame();
    for (const ScreenRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        row.show();
        h->RunFrames(2);
        Screen* screen = h->CurrentScreen();
        // The list of the first entry is the reference: the second must give the same widgets in
        // the same order.
        const std::vector<const Widget*> first = Widgets(*screen);
        // The main menu can't be left by showing the main menu, so that row goes to the credits
        // instead. The name is made a std::string because comparing two char pointers would
        // compare addresses.
        Show(row.name == std::string("main menu") ? GameScreen::Credits : GameScreen::MainMenu);
        h->RunFrames(2);
        row.show();
        h->RunFrames(2);
        // Stops here if another screen object is current, as its list could not be compared with
        // the first one.
        ASSERT_EQ(h->CurrentScreen(), screen);
        ExpectEachWidgetOnce(*screen, "the screen");
        // The side panel is one global that the screens share, so its two lists could gather
        // doubles even where the screen's own list is right.
        ExpectEachWidgetOnce(g_interPanel.openList, "the open side panel");
        ExpectEachWidgetOnce(g_interPanel.closedList, "the closed side panel");
        // Uniqueness alone would pass a list that had lost a widget or changed its order.
        EXPECT_EQ(Widgets(*screen), first);
    }
}

TEST(EveryScreen, ANewGameShowsEachAsTheFirstGameDidWhateverWasDoneOnIt) {
    struct Seen {
        std::vector<u16> picture;
        u16 widgets;
    };
    // Declared outside the block, so the recordings outlive the first game's harness.
    std::vector<Seen> first;
    {
        auto h = NewGame();
        for (const ScreenRow& row : Rows()) {
            // The whole table is recorded before any command is played, so what is done on one
            // screen can't colour the recording of another. The second game shows the rows in the
            // same order and for the same three frames, which makes the pictures comparable.
            row.show();
            h->RunFrames(3);
            first.push_back({BackBuffer(), h->CurrentScreen()->widgetCount});
        }
        // Every screen's own commands, then a month of play on it.
        for (const ScreenRow& row : Rows()) {
            row.show();
            h->RunFrames(2);
            for (u16 id : row.play) {
                // Posted, then given two frames, so each command is dispatched before the next one
                // is queued.
                g_eventQueue.PostFields(id, 0, kEventReleased, 0, 0);
                h->RunFrames(2);
            }
            // Forty single frames with a step of 250 add up to 10,000 for each row.
            for (int i = 0; i < 40; ++i) h->RunFrames(1, 250);
        }
        Show(GameScreen::Desk);
    }
    // The first harness is destroyed at the end of the block above, so the two games never exist
    // together. What this one could still show of the first is what stayed in the globals.
    auto h = NewGame();
    for (size_t i = 0; i < Rows().size(); ++i) {
        SCOPED_TRACE(Rows()[i].name);
        Rows()[i].show();
        h->RunFrames(3);
        EXPECT_EQ(h->CurrentScreen()->widgetCount, first[i].widgets);
        // Compared inside EXPECT_TRUE, so a failure doesn't print pixel values.
        EXPECT_TRUE(BackBuffer() == first[i].picture);
    }
}

}  // namespace
