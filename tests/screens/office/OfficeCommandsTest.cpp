// The office screen's commands in a started game: edge scrolling and its cursor, the selection
// by clicks on furniture, on nothing and on the counter, adding and removing furniture, the
// premises buttons, the open-space panel with its seats and workplaces, and the product panel.
#include <algorithm>
#include <climits>
#include <cstring>

#include "screens/OfficeGameFixture.h"
#include "sim/core/NewGame.h"
#include "sim/product/Product.h"
#include "sim/staff/WorkplaceOps.h"
#include "ui/MouseCursor.h"

namespace {

using namespace officefix;

// Runs the office screen through its commands in a started game and compares what they leave
// behind in the view, the map cells, the panel, the event queue and the companies' cash. Most
// tests follow one path: select an item or a person, send a command number, then read the shared
// globals. The helpers read those globals afresh at each call, so a count taken before a command
// can be set against one taken after it. Order matters within a test, since highlights, cash and
// panel state carry over from step to step until something resets them.
class OfficeCommands : public OfficeGame {
protected:
    // Never a selected character and a highlighted item at once.
    static void ExpectOneSelection() {
        // An item counts as highlighted here only when highlightMap is set too, so a
        // highlightedItem without a map passes beside a selected character.
        EXPECT_FALSE(V().selectedCharacter && V().highlightedItem && V().highlightMap)
            << "a character selected and an item highlighted";
    }
    // Looks for the address of the item's own highlight in the cell, so it tests what the map
    // holds and not what the view believes is highlighted.
    static bool HighlightIn(const OfficeItem& item, i32 cx, i32 cy) {
        return V().currentMap->cells[cx][cy].HasOccupant(&item.highlight);
    }
    // Counts over the whole workplace table by owner, whether or not a seat stands for the
    // workplace. That lets it expose a workplace bought for a seat that was then refused.
    static i32 OwnWorkplaces() {
        i32 n = 0;
        for (const Workplace& w : g_workplaces) n += w.company == Own() ? 1 : 0;
        return n;
    }
    // Dereferences without a check, so g_openSpaceRoom must already be set when a test calls this
    // or one of the two counters below.
    static Room& Open() { return *g_openSpaceRoom; }
    // Adds up seats and not desks: two desks with 3 seats and 1 seat give 4. Slots marked
    // kEmptySlot are skipped before their type is looked at.
    static i32 Seats(bool kindB) {
        i32 n = 0;
        for (const Desk& d : Open().desks)
            if (d.slotIndex != kEmptySlot &&
                d.objectType == (kindB ? kTypeOpenSpaceDeskB : kTypeOpenSpaceDeskA))
                n += d.seatCount;
        return n;
    }
    // Adds each comparison as 0 or 1, so a desk counts once however many seats it has; the same
    // two desks give 2 here.
    static i32 Desks(bool kindB) {
        i32 n = 0;
        for (const Desk& d : Open().desks)
            n += d.slotIndex != kEmptySlot &&
                 d.objectType == (kindB ? kTypeOpenSpaceDeskB : kTypeOpenSpaceDeskA);
        return n;
    }
};

// ---- Edge scrolling.

TEST_F(OfficeCommands, EdgeZonesScrollByTheirStepAndSetTheirCursor) {
    OfficeMap& m = *V().currentMap;
    // The map's view is shared state, so its six fields are put back at the end in this same
    // order. The checks in between are EXPECTs, which do not leave the test, so a failed one still
    // reaches the restore.
    const i32 saved[] = {m.viewPositionX, m.viewPositionY, m.viewCellX,
                         m.viewCellY,     m.viewPixelX,    m.viewPixelY};
    const i32 oldSpeed = g_scrollSpeed;
    g_scrollSpeed = 2;
    g_app.frameTime = 10;  // option 2 and a 10 ms frame: 30 pixels
    struct Case {
        u16 command;
        i32 dx, dy;
        u16 cursor;
    };
    const Case cases[] = {{200, 0, -30, 140}, {201, 0, 30, 180},    {202, -30, 0, 120},
                          {203, 30, 0, 160},  {204, -30, -30, 130}, {205, 30, -30, 150},
                          {206, 30, 30, 170}, {207, -30, 30, 190}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each case starts from the middle of the map's bounds, so that a step of 30 has room in
        // both directions and the steps of earlier cases do not add up.
        m.viewPositionX = (m.boundMinX + m.boundMaxX) / 2 * 256;
        m.viewPositionY = (m.boundMinY + m.boundMaxY) / 2 * 128;
        const i32 x = m.viewPositionX, y = m.viewPositionY;
        // Starting from the arrow shows that the cursor comes from this command and not from the
        // case before.
        g_mouseCursor.shape = MouseCursor::kShapeArrow;
        Command(c.command, kEventOver);
        EXPECT_EQ(m.viewPositionX - x, c.dx);
        // The difference is turned round against the one for x: a dy of -30, as for command 200,
        // means that viewPositionY grew by 30.
        EXPECT_EQ(y - m.viewPositionY, c.dy);
        EXPECT_EQ(g_mouseCursor.shape, c.cursor);
    }

    // The bottom edge only while the panel is closed; anything that does not scroll shows the
    // arrow.
    const i32 x = m.viewPositionX, y = m.viewPositionY;
    // The panel is open for this one command only. The cursor still has the shape of the last
    // case, so finding the arrow afterwards means that the command set it.
    g_interPanel.SetState(InterPanel::kOpen);
    Command(201, kEventOver);
    g_interPanel.SetState(InterPanel::kClosed);
    EXPECT_EQ(g_mouseCursor.shape, MouseCursor::kShapeArrow);
    const struct {
        u16 command;
        u32 kind;
    } still[] = {{199, kEventOver}, {200, kEventPressed}, {206, kEventLeft}, {150, kEventOver}};
    // The four cases are a number just below the scrolling range, a press instead of a hover, the
    // mouse leaving a zone, and an unrelated command. Each starts from a scrolling cursor, so the
    // arrow has to be set anew.
    for (const auto& s : still) {
        g_mouseCursor.shape = 170;
        Command(s.command, s.kind);
        EXPECT_EQ(g_mouseCursor.shape, MouseCursor::kShapeArrow) << s.command;
    }
    // x and y were read before the command under the open panel, so this covers that command as
    // well as the four in the loop.
    EXPECT_EQ(m.viewPositionX, x);
    EXPECT_EQ(m.viewPositionY, y);

    g_scrollSpeed = oldSpeed;
    m.viewPositionX = saved[0], m.viewPositionY = saved[1], m.viewCellX = saved[2],
    m.viewCellY = saved[3];
    m.viewPixelX = saved[4], m.viewPixelY = saved[5];
}

// ---- Selection.

TEST_F(OfficeCommands, FurnitureClicksWithoutAPersonHighlightMoveAndDropTheHighlight) {
    OfficeItem* a = PlacedItem(1, 0);
    OfficeItem* b = PlacedItem(1, 1);
    ASSERT_TRUE(a && b);
    ClickItem(*a);
    ASSERT_EQ(V().highlightedItem, a);
    // Copied now because the next click overwrites the view's highlight cell, and the old cell
    // must still be looked at to see that the highlight left it.
    const i32 ax = V().highlightCellX, ay = V().highlightCellY;
    EXPECT_TRUE(HighlightIn(*a, ax, ay));
    EXPECT_EQ(Button(0), kStateNormal);
    // Button 0 leads to the candidate list and works with a highlighted place; button 1 leads to a
    // person's file, and nobody is selected.
    EXPECT_EQ(Button(1), kStateDisabled);
    EXPECT_EQ(Button(4), a->removable ? kStateNormal : kStateDisabled);  // presets stay
    EXPECT_EQ(S().infoLine1.shown, kShown);

    ClickItem(*b);  // another item: the highlight moves
    EXPECT_EQ(V().highlightedItem, b);
    EXPECT_FALSE(HighlightIn(*a, ax, ay));
    EXPECT_TRUE(HighlightIn(*b, V().highlightCellX, V().highlightCellY));
    const i32 bx = V().highlightCellX, by = V().highlightCellY;

    ClickItem(*b);  // the same again: none
    EXPECT_EQ(V().highlightedItem, nullptr);
    EXPECT_FALSE(HighlightIn(*b, bx, by));
    EXPECT_EQ(S().barBackground.shown, kHidden);
    EXPECT_EQ(Button(4), kStateDisabled);

    // A desk seat somebody holds takes no click.
    ASSERT_NE(g_testRoom, nullptr);
    Desk& desk = g_testRoom->desks[0];
    // The array counts from 0 while the seat given to a click counts from 1, so seat 1 is entry 0.
    desk.seatTaken[0] = 1;  // seat 1
    ClickItem(desk, 1);
    EXPECT_EQ(V().highlightedItem, nullptr);
    // With only this flag cleared, the same click now highlights the desk, which shows that the
    // flag alone held it back.
    desk.seatTaken[0] = 0;
    ClickItem(desk, 1);
    EXPECT_EQ(V().highlightedItem, &desk);
    EXPECT_EQ(V().highlightedSeat, 1u);

    // Nothing clicked: nothing stays selected.
    Command(OfficeScreen::kDeselect);
    EXPECT_EQ(V().highlightedItem, nullptr);
    EXPECT_EQ(Button(0), kStateDisabled);
}

TEST_F(OfficeCommands, AFurnitureClickSendsTheSelectedPersonThereButNotToItsOwnSeat) {
    OfficeItem* own = PlacedItem(1, 0);
    OfficeItem* other = PlacedItem(1, 2);
    ASSERT_TRUE(own && other);
    Character* c = Staff(11, *own);
    ASSERT_NE(c, nullptr);
    Select(c);
    // Taken after the selection, so that only orders given by the click on the person's own
    // workplace would change it.
    const u8 orders = c->orderCount;
    ClickItem(*own);  // its own workplace: no new orders
    EXPECT_EQ(c->orderCount, orders);
    EXPECT_EQ(V().selectedCharacter, c);

    ClickItem(*other);
    EXPECT_EQ(V().selectedCharacter, nullptr);
    EXPECT_EQ(c->selected, 0);
    EXPECT_EQ(c->workplace, other);
    EXPECT_EQ(c->oldWorkplace, own);
    // The new place is claimed at the click itself: no frame has run yet, so the person has not
    // started walking.
    EXPECT_EQ(other->inUse, 1);
    // Guards the two reads below: with fewer than two orders, orderCount - 2 would index before
    // the start of the list.
    ASSERT_GE(c->orderCount, 2);
    EXPECT_EQ(c->orders[c->orderCount - 2].kind, kOrderWalk);
    EXPECT_EQ(c->orders[c->orderCount - 1].kind, kOrderUse);
    EXPECT_EQ(V().highlightedItem, other);  // the one exception: the item stays highlighted
    EXPECT_EQ(Button(1), kStateDisabled);
}

TEST_F(OfficeCommands, TheCounterSendsTheSelectedPersonToAFreeSpotWithoutWork) {
    OfficeItem* station = PlacedItem(1, 0);
    ASSERT_NE(station, nullptr);
    struct Case {
        bool spotsFree;
        bool sent;
    };
    // The refused case comes first and cleans up after itself, so that the second can place a new
    // figure at the same station.
    for (const Case k : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(k.spotsFree);
        Character* c = Staff(12, *station);
        ASSERT_NE(c, nullptr);
        Select(c);
        // Sets the flag of each spot in both cases, so the outcome does not depend on what the
        // started game had reserved.
        for (BuildingSpot& s : V().currentBuilding->spots) s.free = k.spotsFree ? 1 : 0;
        Command(OfficeScreen::kCounter);
        if (!k.sent) {
            EXPECT_EQ(V().selectedCharacter, c);
            EXPECT_EQ(c->workplace, station);
            // The order matters: the figure leaves its cell's list before the pool is reset, or
            // the cell would keep a pointer to a figure no longer in use. The station is then
            // released for the next case.
            c->LeaveCell();
            g_characterPool.ResetAll();
            station->ReleaseUser(0);
            continue;
        }
        // The cast is unchecked, so the next line first makes sure that the pointer is one of this
        // building's spots before its fields are read.
        auto* spot = static_cast<BuildingSpot*>(c->workplace);
        ASSERT_NE(V().currentBuilding->SpotIndex(spot), kEmptySlot);
        EXPECT_EQ(spot->user, c);
        EXPECT_EQ(station->user, nullptr);  // the station is given up
        EXPECT_EQ(g_persons[12].department, kDeptNoWorkplace);
        EXPECT_EQ(g_persons[12].workplace, kNoWorkplace);
        EXPECT_EQ(V().selectedCharacter, nullptr);
        EXPECT_EQ(c->orders[c->orderCount - 1].kind, kOrderWait);
        // The spot is the highlighted item, its highlight never entered; dropping it changes
        // no cell.
        EXPECT_EQ(V().highlightedItem, spot);
        ExpectOneSelection();
        // Copies the raw bytes of the cells, so that a change to any cell shows, not just one
        // where a highlight might be expected.
        std::vector<unsigned char> before(sizeof V().currentMap->cells);
        std::memcpy(before.data(), &V().currentMap->cells, before.size());
        Command(OfficeScreen::kDeselect);
        EXPECT_EQ(std::memcmp(before.data(), &V().currentMap->cells, before.size()), 0);
    }
}

TEST_F(OfficeCommands, FurnitureIsPaidOnlyWhenPlacedAndRemovedWithoutRefund) {
    Room& room = V().currentBuilding->rooms[1];
    OfficeItem* preset = PlacedItem(1, 0);
    ASSERT_NE(preset, nullptr);
    const int before = PlacedItems(1);
    // Read before the click, so the difference checked below covers both highlighting the item and
    // buying its copy.
    const f32 cash = g_companies[Own()].cash;
    ClickItem(*preset);
    Command(OfficeScreen::kAddFurniture);
    EXPECT_EQ(PlacedItems(1), before + 1);
    EXPECT_FLOAT_EQ(g_companies[Own()].cash, cash - preset->GetPrice());
    OfficeItem* added = V().currentBuilding->currentFurniture;
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->removable);
    EXPECT_NE(V().currentMap->boundMaxX, 0);  // the map was stamped again
    h().RunFrames(2, 0);                      // its click arrives
    EXPECT_EQ(V().highlightedItem, added);

    // Removed: gone, not refunded.
    const f32 paid = g_companies[Own()].cash;
    Command(OfficeScreen::kRemoveFurniture);
    EXPECT_EQ(PlacedItems(1), before);
    EXPECT_EQ(V().highlightedItem, nullptr);
    EXPECT_FLOAT_EQ(g_companies[Own()].cash, paid);
    // A preset item stays.
    ClickItem(*preset);
    Command(OfficeScreen::kRemoveFurniture);
    EXPECT_EQ(PlacedItems(1), before);

    // A full room takes nothing and charges nothing.
    while (room.AddFurniture(*V().currentMap, *preset, 1)) {
    }
    // The loop above adds straight to the room until it refuses, without the screen's command. The
    // count and the cash are therefore taken after it, and the command below meets a room that is
    // already full.
    const int full = PlacedItems(1);
    ClickItem(*preset);
    const f32 fullCash = g_companies[Own()].cash;
    Command(OfficeScreen::kAddFurniture);
    EXPECT_EQ(PlacedItems(1), full);
    EXPECT_FLOAT_EQ(g_companies[Own()].cash, fullCash);
    // A refused purchase also leaves the selection alone: the clicked item stays highlighted
    // instead of giving way to a new one.
    EXPECT_EQ(V().highlightedItem, preset);
}

// ---- Premises.

TEST_F(OfficeCommands, PremisesButtonsSwitchMapCodesSoundAndButtons) {
    struct Case {
        u16 command;
        i32 premises;
        i32 codes[3];
        u16 frame, button2;
        u8 state2;
    };
    // The command numbers do not follow the premises numbers: 703 leads to premises 0 and 704 to
    // premises 1. Only premises 0 has its own picture and command on button 2, and only there is
    // the button enabled.
    const Case cases[] = {
        {701, 2, {10, 20, 30}, 52, 3306, kStateDisabled},
        {702, 3, {40, 60, 80}, 52, 3306, kStateDisabled},
        {703, 0, {70, 70, 70}, 324, 4324, kStateNormal},
        {704, 1, {0, 90, 0}, 52, 3306, kStateDisabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Emptied for each case, so that a sound left from the previous switch cannot satisfy the
        // checks below.
        h().audio.plays.clear();
        ClickItem(*PlacedItem(1, 0));  // any highlight goes
        Command(c.command);
        EXPECT_EQ(OfficeScreen::CurrentPremises(), c.premises);
        EXPECT_EQ(V().currentBuilding, &g_buildings[c.premises]);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(V().candidateCodes[i], c.codes[i]);
        EXPECT_EQ(V().highlightedItem, nullptr);
        EXPECT_EQ(Effects(4), std::vector<int>{kEffectLeave});
        // Other sounds may play as well; it is enough that one of them is looped on voice 2.
        bool looped = false;
        for (const auto& p : h().audio.plays) looped = looped || (p.voice == 2 && p.loop);
        EXPECT_TRUE(looped);
        EXPECT_EQ(g_interPanel.buttons[2].firstFrame, c.frame);
        EXPECT_EQ(g_interPanel.buttons[2].event.id, c.button2);
        EXPECT_EQ(Button(2), c.state2);
        for (int b : {0, 1, 4}) EXPECT_EQ(Button(b), kStateDisabled);
        // The button of the premises on show becomes inert while the other three stay usable,
        // which is what the click at the end of the test relies on.
        for (i32 k = 0; k < kPremisesCount; ++k)
            EXPECT_EQ(S().premisesButtons[k].shown, k == c.premises ? kShownInert : kShown);
        // In premises 1 the item below is really present and a click on it would count, so the
        // check for a stale click makes sense only elsewhere.
        if (c.premises == 1) continue;
        // A click of the premises left behind, still queued, finds nothing here.
        OfficeItem& stale = g_buildings[1].rooms[1].items[0];
        ClickItem(stale);
        EXPECT_EQ(V().highlightedItem, nullptr);
        // Back to premises 1, since the next case begins with a click on one of its items.
        Command(704);
    }
    // The premises on show: its button takes no click.
    h().Click(10, 427);
    h().RunFrames(2, 0);
    EXPECT_EQ(OfficeScreen::CurrentPremises(), 1);
}

TEST_F(OfficeCommands, TheDeskButtonKeepsWhatIsQueued) {
    ShowPremises(1);
    g_eventQueue.PostFields(150, 0, 0, 0, 0);
    g_eventQueue.PostFields(151, 0, 0, 0, 0);
    const u16 queued = g_eventQueue.PostedCount();
    // Makes sure that the two posted events are counted at all; otherwise 0 before and 0 after
    // would pass as kept.
    ASSERT_GE(queued, 2);
    Command(700);
    EXPECT_EQ(h().CurrentScreen(), &g_virtualDeskScreen);
    EXPECT_EQ(g_eventQueue.PostedCount(), queued);
    // The two events were posted only to be counted, so they are dropped before anything can
    // handle them.
    g_eventQueue.DropPending();
}

TEST_F(OfficeCommands, RightClicksPlayTheirVoiceAndDoNothingElse) {
    // A voice of -1 stands for no voice expected, which the check below turns into an empty list.
    const struct {
        u16 command;
        int voice;
    } cases[] = {{333, -1}, {3305, 15}, {3306, 13}, {3309, 14}, {700, 41},  {701, 45},
                 {702, 46}, {704, 44},  {703, 47},  {4324, 16}, {3307, 11}, {3308, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        h().audio.plays.clear();
        Command(c.command, kEventRightButton);
        // The help button's right click only stops the voice.
        EXPECT_EQ(screenfix::VoicesPlayed(h().audio),
                  c.voice < 0 ? std::vector<int>{} : std::vector<int>{c.voice});
        // Several of these numbers normally leave the screen or switch premises, such as 700 and
        // 701. Staying in premises 1 with the panel closed shows that the right button triggers
        // none of that.
        EXPECT_EQ(h().CurrentScreen(), &g_officeScreen);
        EXPECT_EQ(OfficeScreen::CurrentPremises(), 1);
        EXPECT_EQ(g_interPanel.state, InterPanel::kClosed);
    }
    h().audio.plays.clear();
    // For contrast, the same help button without the right-button kind does start a voice.
    Command(333);
    EXPECT_EQ(screenfix::VoicesPlayed(h().audio), std::vector<int>{10});
}

// ---- The open-space panel.

TEST_F(OfficeCommands, CafeAndDeskSteppersShowTheirLabels) {
    ShowPremises(0);
    Command(OfficeScreen::kOpenSpacePanel);
    EXPECT_TRUE(InOpenList(&S().deskBUp));
    EXPECT_EQ(S().confirm.event.id, OfficeScreen::kOpenSpaceConfirm);
    EXPECT_EQ(S().cancel.event.id, OfficeScreen::kOpenSpaceCancel);
    // 4311 steps down and 4312 steps up. The level stops at 0 and 2, so the repeated rows expect a
    // step past either end to change nothing.
    const struct {
        u16 command;
        i32 level;
        const char* price;
        const char* second;
    } cafe[] = {{4311, 0, "10000", "1000"},   {4312, 1, "50000", "5000"},
                {4312, 2, "100000", "10000"}, {4312, 2, "100000", "10000"},
                {4311, 1, "50000", "5000"},   {4311, 0, "10000", "1000"},
                {4311, 0, "10000", "1000"}};
    for (const auto& c : cafe) {
        Command(c.command, kEventHeld);
        EXPECT_EQ(S().chosenCafeLevel, c.level);
        EXPECT_EQ(S().cafePicture.anim.frame, c.level);
        EXPECT_EQ(Text(S().cafeRows[1]), S().cafeLevelNames[c.level]);
        EXPECT_EQ(Text(S().cafePrice), c.price);
        EXPECT_EQ(Text(S().cafeSecondValue), c.second);
    }
    // The desk rows give each kind's price and running cost a seat, as money is written.
    auto money = [](f32 v) {
        std::string digits = std::to_string(static_cast<long long>(v)), out;
        // A comma goes in wherever a multiple of three digits remains: 12500 has three left at
        // index 2 and gives 12,500. Testing i first keeps a comma from the front of a number such
        // as 500. The cents are fixed text, so this suits whole amounts only.
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i && (digits.size() - i) % 3 == 0) out += ',';
            out += digits[i];
        }
        return "$ " + out + ".00";
    };
    for (int kind = 0; kind < 2; ++kind) {
        const int row = kind == 0 ? 2 : 6;  // desk B takes kind 0, desk A kind 1
        // Searches within the row instead of comparing all of it, because the row may hold other
        // text. The price is in this row and the running cost in the one after it.
        EXPECT_NE(Text(S().deskRows[row]).find(money(kWorkplaceKinds[kind].price)),
                  std::string::npos)
            << Text(S().deskRows[row]);
        EXPECT_NE(Text(S().deskRows[row + 1]).find(money(kWorkplaceKinds[kind].runningCost)),
                  std::string::npos)
            << Text(S().deskRows[row + 1]);
    }
    const std::string plus = S().positivePrefix, minus = S().negativePrefix;
    // The steps add up across the cases: 3 up gives 3, 5 down gives -2, 2 up gives 0. Zero is
    // written without a prefix.
    const struct {
        int ups, downs;
        std::string label;
    } desks[] = {{3, 0, plus + "3"}, {0, 5, minus + "2"}, {2, 0, "0"}};
    for (const auto& d : desks) {
        for (int i = 0; i < d.ups; ++i) Command(OfficeScreen::kDeskBUp, kEventHeld);
        for (int i = 0; i < d.downs; ++i) Command(OfficeScreen::kDeskBDown, kEventHeld);
        EXPECT_EQ(Text(S().deskChangeBLabel), d.label);
    }
    // Held for minutes, at the end of the range: no wrap.
    S().deskChangeA = INT32_MAX;
    // One more step would be signed overflow, which C++ leaves undefined, so the stepper has to
    // stop before adding.
    Command(OfficeScreen::kDeskAUp, kEventHeld);
    EXPECT_EQ(S().deskChangeA, INT32_MAX);
    // The cancel puts the buttons back.
    Command(OfficeScreen::kOpenSpaceCancel);
    EXPECT_EQ(Button(2), kStateNormal);
    EXPECT_EQ(Button(3), kStateNormal);
    // Read straight after the command with no frame run, so the panel is still on its way out and
    // not yet closed.
    EXPECT_EQ(g_interPanel.state, InterPanel::kSlidingOut);
}

TEST_F(OfficeCommands, ThePanelsButtonIsNotLeftLitWhenItsPanelCloses) {
    ShowPremises(0);
    // Clicked with the mouse: the dispatch leaves it highlighted as the panel opens over it.
    h().Click(416 + 44 * 3 + 20, 570);
    // The click above lands at x = 416 + 132 + 20 = 568, on button 3. The 30 frames of 20 ms give
    // the panel 600 ms to slide open.
    h().RunFrames(30, 20);
    ASSERT_EQ(g_interPanel.state, InterPanel::kOpen);
    // Moves the pointer off the button, so that hovering cannot be what lights it in the checks
    // below.
    h().MoveMouse(200, 300);
    Command(OfficeScreen::kOpenSpaceCancel);
    EXPECT_EQ(Button(3), kStateNormal);
    h().RunFrames(30, 20);
    // Checked again after the slide, since the button could be lit anew when the panel finishes
    // closing.
    EXPECT_EQ(Button(3), kStateNormal);
}

TEST_F(OfficeCommands, OpenSpaceSeatsAreCutBoughtOneByOneAndStopAtTheFirstRefusal) {
    ShowPremises(0);
    OfficeMap& map = g_premisesMaps[0];
    const f32 price = kWorkplaceKinds[0].price;
    struct Case {
        const char* what;
        i32 deskA;        // one-seat kind-A desks there before
        i32 takenBefore;  // workplaces taken by others
        i32 change;
        i32 seats, desks;  // kind-B seats and desks after
    };
    // A kind-B desk holds up to three seats, and the next desk is begun when it is full: 15 seats
    // make 5 desks, 19 make six full ones and one with a single seat, and 3 make one.
    const Case cases[] = {
        {"+40 beside 10 desks: 19 allowed, 15 fit", 10, 0, 40, 15, 5},
        {"+19 into an empty room", 0, 0, 19, 19, 7},
        {"only three workplaces left", 0, kWorkplaceCount - 3, 5, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends the running game and starts another by hand, so that desks, workplaces and cash do
        // not carry over between cases. The framework's own TearDown then matches the last SetUp.
        TearDown();
        SetUp();
        ShowPremises(0);
        for (i32 i = 0; i < c.deskA; ++i) {
            // Added without a workplace, so these desks do not show up in OwnWorkplaces, which is
            // compared with the kind-B seats alone.
            ASSERT_EQ(Open().AddSeatA(map, kNoWorkplace), 1u);
            Open().desks[i].seatCount = 3;  // the next seat takes a desk of its own
        }
        // Puts back the true count of one seat, once the pretended full desks have forced a desk
        // for each seat.
        for (i32 i = 0; i < c.deskA; ++i) Open().desks[i].seatCount = 1;
        // Gives the workplaces to a company other than the player's: 2 if the player has 1,
        // otherwise 1.
        for (i32 i = 0; i < c.takenBefore; ++i) g_workplaces[i].company = Own() == 1 ? 2 : 1;
        const f32 cash = g_companies[Own()].cash;
        ApplySeats(c.change, 0);
        EXPECT_EQ(Seats(true), c.seats);
        EXPECT_EQ(Desks(true), c.desks);
        EXPECT_EQ(Desks(false), c.deskA);
        EXPECT_EQ(OwnWorkplaces(), c.seats);  // a refused seat's workplace was taken back
        // Only the seats that were placed are paid for, not those asked for. The tolerance leaves
        // room for f32 rounding.
        EXPECT_NEAR(g_companies[Own()].cash, cash - static_cast<f32>(c.seats) * price, 1.0f);
        // Every desk stands in the map once.
        for (const Desk& d : Open().desks) {
            if (d.slotIndex == kEmptySlot) continue;
            const MapCell& cell = map.cells[d.layoutCellX][d.layoutCellY + 3];
            // Counting instead of searching also catches a desk entered twice in the same cell.
            EXPECT_EQ(std::count(std::begin(cell.occupants), std::end(cell.occupants), &d.stock),
                      1);
        }
    }

    // Removals free the seats and sell the workplaces.
    ApplySeats(-4, 0);
    // The last case left 3 seats, so asking for 4 fewer also shows that the count stops at 0.
    EXPECT_EQ(Seats(true), 0);
    EXPECT_EQ(OwnWorkplaces(), 0);
    ApplySeats(-1, 0);  // nothing left to free
    EXPECT_EQ(Seats(true), 0);
    EXPECT_EQ(Button(3), kStateNormal);
}

TEST_F(OfficeCommands, ALowerCafeLevelKeepsTheArtAHigherOneLoadsIt) {
    S().LoadCafeGraphics(1);
    for (auto [command, level] : {std::pair<u16, i32>{4311, 1}, {4312, 2}}) {
        Command(OfficeScreen::kOpenSpacePanel);
        Command(command);
        Command(OfficeScreen::kOpenSpaceConfirm);
        EXPECT_EQ(V().cafeLevel, level);
        // Only the last effect is compared, so sounds from opening the panel and stepping the
        // level do not matter.
        EXPECT_EQ(Effects().back(), kEffectConfirm);
    }
    S().LoadCafeGraphics(0);
}

// ---- The product panel.

TEST_F(OfficeCommands, TheProductPanelShowsTheEstimateOnlyWhenReadyAndLaunches) {
    ShowPremises(0);
    g_products[Own()].stock = 1234.5f;
    for (i32 ready : {0, 1}) {
        SCOPED_TRACE(ready);
        g_game.productReady = ready;
        Command(OfficeScreen::kProductPanel);
        EXPECT_EQ(S().confirm.event.id, OfficeScreen::kProductConfirm);
        EXPECT_EQ(S().cancel.event.id, OfficeScreen::kProductCancel);
        // The button is inert while its own panel is open, and the cancel below makes it usable
        // again.
        EXPECT_EQ(g_interPanel.buttons[2].shown, kShownInert);
        EXPECT_TRUE(InOpenList(&S().launchToggle));
        EXPECT_EQ(S().launchToggle.state, ready ? kStateNormal : kStateDisabled);
        EXPECT_EQ(S().incomeEstimate.shown, ready ? kShown : kHidden);
        if (ready) {
            std::string digits;
            // Keeps the digits only, so currency sign and separators do not matter: 61725.00
            // becomes 6172500, the last two digits being the cents.
            for (char ch : Text(S().incomeEstimate))
                if (ch >= '0' && ch <= '9') digits += ch;
            EXPECT_EQ(digits, "6172500");  // 1234.5 x 50
        }
        Command(OfficeScreen::kProductCancel);
        EXPECT_EQ(g_interPanel.buttons[2].shown, kShown);
        EXPECT_EQ(Button(2), kStateNormal);
        // Gives the panel 600 ms to slide out before the next pass opens it again.
        h().RunFrames(30, 20);
    }
    // Confirmed with the toggle down: launched.
    Command(OfficeScreen::kProductPanel);
    // productReady is still 1 from the last pass, so the toggle is enabled; its pressed state is
    // set directly instead of by a click.
    S().launchToggle.state = kStateDown;
    Command(OfficeScreen::kProductConfirm);
    EXPECT_EQ(g_game.productLaunched, 1);
    // A launch uses up the readiness, so the flag must be cleared along with productLaunched being
    // set.
    EXPECT_EQ(g_game.productReady, 0);
}

}  // namespace
