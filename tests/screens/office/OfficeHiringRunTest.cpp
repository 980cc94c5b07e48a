// A player's way through the office with the mouse and the keyboard: from the desk into
// premises 1, a research station highlighted, the candidate list opened and browsed, a hire
// whose figure stands at the station, the figure picked and its file opened, a salary typed and
// confirmed; then premises 0, three open-space desks added and drawn; and the game goes on past
// its third month, since someone is at work.
#include <gtest/gtest.h>

#include <string>

#include "screens/ScreenFixture.h"
#include "office/Building.h"
#include "office/CharacterPool.h"
#include "office/Desk.h"
#include "office/OfficeItem.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "office/Premises.h"
#include "office/Room.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "sim/core/Game.h"
#include "sim/staff/HiringMarket.h"
#include "sim/staff/Person.h"

namespace {

// Side-panel button n of the closed strip.
void ClickPanelButton(harness::GameHarness& h, int n) { h.Click(416 + 44 * n + 20, 570); }

bool AnyEmployedWithoutFigure() {
    for (i32 p = 1; p < kPersonRecords; ++p) {
        if (g_persons[p].company != g_ownSlot.companyCopy) continue;
        bool figure = false;
        for (const Character& c : g_characterPool.characters)
            figure = figure || (c.active && c.person == p);
        if (!figure) return true;
    }
    return false;
}

TEST(OfficeHiringRun, HireFromTheCandidateListThenPayAndAddOpenSpaceDesks) {
    screenfix::DataCopy copy;
    harness::GameHarness h;
    copy.Use();
    ASSERT_TRUE(h.Launch());
    h.StartGame(0, 2);
    g_game.clockRunning = 0;
    // A new game employs nobody: no one to give a figure to yet.
    EXPECT_FALSE(g_characterPool.AnyActive());
    EXPECT_FALSE(AnyEmployedWithoutFigure());

    h.Click(115, 240);  // the desk's office hotspot
    h.RunFrames(3);
    ASSERT_EQ(h.CurrentScreen(), &g_officeScreen);
    ASSERT_EQ(OfficeScreen::CurrentPremises(), 1);
    OfficeMap& map = g_premisesMaps[1];
    map.Scroll(-776, 340);  // over the research room
    h.RunFrames(2);

    // A research station picked on the map: its click highlights it.
    OfficeItem& station = g_buildings[1].rooms[1].items[0];
    ASSERT_NE(station.slotIndex, kEmptySlot);
    station.OnClick();
    h.RunFrames(2);
    ASSERT_EQ(g_officeView.highlightedItem, &station);

    // Two candidates of the premises' research specialties.
    const i32 own = g_ownSlot.companyCopy;
    i32 shown[2] = {};
    for (i32 row = 0, n = 0; row < HiringMarket::kListedRows && n < 2; ++row)
        if (const i32 p = OfficeScreen::MatchingCandidate(row)) shown[n++] = p;
    ASSERT_NE(shown[1], 0) << "the sample game lists two research candidates";
    ClickPanelButton(h, 0);
    h.RunFrames(40, 20);
    ASSERT_EQ(g_interPanel.state, InterPanel::kOpen);
    EXPECT_EQ(g_officeScreen.currentPerson, shown[0]);
    h.Click(617, 542);  // the next candidate
    h.RunFrames(2);
    EXPECT_EQ(g_officeScreen.currentPerson, shown[1]);
    h.MoveMouse(560, 480);
    h.RunFrames(2);
    EXPECT_TRUE(h.MatchesGolden("screens/office_candidate_list_with_card"));

    h.Click(708, 542);  // hire
    h.RunFrames(40, 20);
    const i32 hired = shown[1];
    EXPECT_EQ(g_persons[hired].company, own);
    Character* figure = station.user;
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->person, hired);
    EXPECT_EQ(g_interPanel.state, InterPanel::kClosed);
    EXPECT_FALSE(AnyEmployedWithoutFigure());

    // The figure picked, its file opened, a salary typed and confirmed.
    const int fx = map.CellScreenX(figure->cellX, figure->cellY) + 128 + figure->x;
    const int fy = map.CellScreenY(figure->cellX, figure->cellY) + 128 + figure->y;
    h.Click(fx, fy + 45);
    h.RunFrames(2);
    ASSERT_EQ(g_officeView.selectedCharacter, figure);
    ClickPanelButton(h, 1);
    h.RunFrames(40, 20);
    ASSERT_EQ(g_interPanel.state, InterPanel::kOpen);
    h.Click(640, 418);  // into the salary field
    h.Type(std::string(8, '\b') + "31500\r");
    h.Click(708, 542);
    h.RunFrames(40, 20);
    EXPECT_FLOAT_EQ(g_persons[hired].salary, 31500.0f);
    EXPECT_EQ(g_interPanel.state, InterPanel::kClosed);

    // Premises 0: three open-space desks of kind B.
    h.Click(15, 470);
    h.RunFrames(2);
    ASSERT_EQ(OfficeScreen::CurrentPremises(), 0);
    ClickPanelButton(h, 3);
    h.RunFrames(40, 20);
    for (int i = 0; i < 3; ++i) h.Click(677, 412);
    h.RunFrames(2);
    EXPECT_EQ(g_officeScreen.deskChangeB, 3);
    h.MoveMouse(560, 480);
    h.RunFrames(2);
    EXPECT_TRUE(h.MatchesGolden("screens/office_open_space_panel_three_desks"));
    h.Click(708, 542);
    h.RunFrames(40, 20);
    ASSERT_NE(g_openSpaceRoom, nullptr);
    EXPECT_EQ(g_openSpaceRoom->CountPlacedDesks(), 1);
    EXPECT_EQ(g_openSpaceRoom->desks[0].seatCount, 3);
    g_premisesMaps[0].Scroll(-200, -300);  // the room's first desk in view
    h.MoveMouse(700, 300);
    h.RunFrames(2);
    EXPECT_TRUE(h.MatchesGolden("screens/office_open_space_new_desk_three_seats"));

    // Past the third month the desk still finds someone at work.
    h.Click(20, 579);
    h.RunFrames(2);
    g_game.monthsElapsed = 4;
    g_app.SwitchScreen(&g_officeScreen, true);
    h.RunFrames(1);
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
    h.RunFrames(2);
    EXPECT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
}

}  // namespace
