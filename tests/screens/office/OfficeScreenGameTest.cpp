// The office screen in a running game, through the real desk and mouse: entered from the desk's
// office hotspot with the busy cursor shown first, three figures placed as the hiring places
// them, one clicked (its name and skill in the info bar), a click on the side panel's strip that
// picks nothing, and the desk button back to the desk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screens/ScreenFixture.h"
#include "office/Building.h"
#include "office/OfficeArt.h"
#include "office/CharacterPool.h"
#include "office/OfficeItem.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "office/Premises.h"
#include "office/Room.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "shell/InputDevices.h"
#include "sim/core/Game.h"
#include "sim/staff/Person.h"
#include "ui/MouseCursor.h"

namespace {

// A person hired onto a workplace as the hiring does: a figure from the pool on the seat's tile
// (a desk) or the item's standing tile, a use order, the workplace's user, entered into its cell.
Character* Hire(u16 person, OfficeItem& w, u32 seat, OfficeMap& map) {
    Character* c = g_characterPool.Allocate();
    if (!c) return nullptr;
    c->person = person;
    c->map = &map;
    c->SetLook(static_cast<u8>(person % 8));
    static constexpr u8 kCornerByDirection[5] = {3, 3, 2, 0, 1};
    const bool desk = !w.IsPlainItem();
    w.PrepareEvent(desk ? seat : 0);
    const u8 corner = desk ? 1 : kCornerByDirection[w.direction <= 4 ? w.direction : 0];
    c->PlaceAt(static_cast<u8>(w.event.kind / 2), static_cast<u8>(w.event.data / 2), corner);
    c->CutWalk();
    c->workplace = c->oldWorkplace = &w;
    c->seat = c->formerSeat = seat;
    c->PushOrder(kOrderUse, 0, 0);
    w.AssignUser(seat, c);
    c->EnterCell();
    return c;
}

// Where a figure's feet stand on the screen.
void FeetOf(const Character& c, int& x, int& y) {
    const OfficeMap& m = *c.map;
    x = m.CellScreenX(c.cellX, c.cellY) + 128 + c.x;
    y = m.CellScreenY(c.cellX, c.cellY) + 128 + c.y;
}

TEST(OfficeScreenGame, EnteredFromTheDeskAFigureClickedThenBackToTheDesk) {
    screenfix::DataCopy copy;
    harness::GameHarness h;
    copy.Use();
    ASSERT_TRUE(h.Launch());
    h.StartGame(0, 2);
    ASSERT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);

    // The office hotspot: the busy cursor is presented before the office is entered.
    h.MoveMouse(115, 240);
    h.RunFrames(2);
    const int presents = h.platform.presentCount;
    h.Click(115, 240);
    h.RunFrames(2);
    ASSERT_EQ(h.CurrentScreen(), &g_officeScreen);
    EXPECT_GT(h.platform.presentCount, presents + 5);  // the busy frame and the frames since
    EXPECT_EQ(OfficeScreen::CurrentPremises(), 1);
    // The start view: the central room with its counter, and nothing in the info bar.
    h.MoveMouse(700, 300);
    h.RunFrames(2);
    EXPECT_EQ(g_officeScreen.barBackground.shown, kHidden);
    EXPECT_TRUE(h.MatchesGolden("screens/office_premises1_start_view"));

    // Three staff at the research room's stations, placed as the hiring places them.
    OfficeMap& map = g_premisesMaps[1];
    Building& b = g_buildings[1];
    const struct {
        u16 person;
        i32 surname, firstName, female;
        f32 skill;
    } kStaff[] = {{11, 3, 4, 1, 40.0f}, {12, 7, 9, 0, 75.0f}, {13, 12, 2, 1, 20.0f}};
    for (const auto& s : kStaff) {
        Person& p = g_persons[s.person];
        p.company = g_ownSlot.companyCopy;
        p.surname = s.surname;
        p.firstName = s.firstName;
        p.female = s.female;
        p.skill = s.skill;
        p.moodState = 1;
    }
    Character* research = Hire(11, b.rooms[1].items[0], 0, map);
    ASSERT_NE(research, nullptr);
    ASSERT_NE(Hire(12, b.rooms[1].items[1], 0, map), nullptr);
    ASSERT_NE(Hire(13, b.rooms[1].items[2], 0, map), nullptr);
    // The view moved over the research room, as the edge zones scroll it.
    map.Scroll(-776, 340);
    h.RunFrames(30, 20);

    // A click on the first of them: its name and skill in the info bar.
    int fx, fy;
    FeetOf(*research, fx, fy);
    h.Click(fx, fy + 45);  // the seated figure hangs below its hot spot
    h.RunFrames(2);
    EXPECT_EQ(g_officeView.selectedCharacter, research);
    const OfficeScreen& s = g_officeScreen;
    ASSERT_EQ(s.infoLine1.shown, kShown);
    char name[64];
    OfficePersonName(11, name, sizeof name);
    ASSERT_NE(name[0], '\0');
    EXPECT_EQ(std::string(s.infoLine1.text, s.infoLine1.length), name);
    EXPECT_EQ(s.skillFill.shown, kShown);
    EXPECT_EQ(s.skillFill.cutRight, 82 - 40);
    // Its workplace in the order lines: research, the first component of phones.
    EXPECT_EQ(s.orderLine1.shown, kShown);
    EXPECT_STREQ(s.orderLine1.text, g_taskNames[0]);
    EXPECT_STREQ(s.orderLine2.text, g_taskNames[16]);
    h.MoveMouse(700, 300);
    h.RunFrames(3);
    EXPECT_TRUE(h.MatchesGolden("screens/office_premises1_research_staff_one_selected"));

    // The side panel's strip is no part of the map: a click there picks nothing.
    h.MoveMouse(200, 540);
    h.RunFrames(1);
    const u16 posted = g_eventQueue.PostedCount();
    g_input.leftPressed = 1;
    g_officeScreen.Draw();
    g_input.leftPressed = 0;
    EXPECT_EQ(g_eventQueue.PostedCount(), posted);
    EXPECT_EQ(g_officeView.selectedCharacter, research);

    // The desk button leads back to the desk.
    h.Click(20, 579);
    h.RunFrames(2);
    EXPECT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
}

// The floor's art cut short: the office does not show the desk's picture where its floor would
// be, but a cleared view under its walls, furniture and panels.
TEST(OfficeScreenGame, WithItsFloorArtDamagedTheOfficeIsDrawnOnAClearedView) {
    screenfix::DataCopy copy;
    const std::string floor = harness::ReadBytes(copy.Data() + "/floor0.gfx");
    ASSERT_GT(floor.size(), 64u);
    copy.Write("floor0.gfx", floor.substr(0, floor.size() / 2));
    harness::GameHarness h;
    copy.Use();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(h.Launch());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("floor0.gfx"), std::string::npos) << err;
    h.StartGame(0, 2);
    ASSERT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
    h.MoveMouse(700, 300);
    h.RunFrames(3);
    h.Click(115, 240);
    h.RunFrames(2);
    ASSERT_EQ(h.CurrentScreen(), &g_officeScreen);
    h.MoveMouse(700, 300);
    h.RunFrames(3);
    EXPECT_TRUE(h.MatchesGolden("screens/office_floor_art_damaged"));
}

}  // namespace
