// The ways a long game wore the office down, one case each, played through the office screen's
// commands and the staff pool's frames: a standing spot given up by a figure redirected on its way
// there, or by one who quits or is fired in the frame it chose its next spot; a production seat
// removed while its person finds no spot, then added back and taken by a hire; a figure walled in
// on a blocked cell in the row or column of the seat it is sent to; a workplace walled in by new
// furniture while its person is on a break; a figure walking into a cell that holds six sprites;
// and the points of the screen edge where two scroll zones met.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "screens/OfficeGameFixture.h"
#include "sim/product/Component.h"
#include "ui/Blitters.h"
#include "ui/MouseCursor.h"

namespace {

using namespace officefix;

struct Case {
    const char* name;
    std::function<void()> run;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OfficeSoundness : public OfficeGame, public testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        OfficeGame::TearDown();
        // Whatever a case reserved is free for the next.
        for (int k = 0; k < kPremisesCount; ++k)
            for (BuildingSpot& s : g_buildings[k].spots) {
                s.free = 1;
                s.user = nullptr;
            }
        for (i32 p = 12; p <= 19; ++p) {
            g_componentAvailability.left[p] = 0;
            g_componentAvailability.sendToSpot[p] = 0;
            g_componentAvailability.backToDesk[p] = 0;
        }
    }

    static void Frames(int n, unsigned ms = 16) { h().RunFrames(n, ms); }

    // Every reserved spot of every premises is held by the figure that stands or walks there.
    static void ExpectEverySpotHeld(const char* when) {
        SCOPED_TRACE(when);
        for (int k = 0; k < kPremisesCount; ++k)
            for (int i = 0; i < kBuildingSpots; ++i) {
                const BuildingSpot& s = g_buildings[k].spots[i];
                if (s.free) continue;
                EXPECT_TRUE(s.user && s.user->active && s.user->workplace == &s)
                    << "premises " << k << " spot " << i
                    << " reserved, but nobody is there or on the way";
            }
    }
    // A figure at work on the premises' first research station, sent to the counter and walking to
    // its spot, selected again.
    static Character* OnItsWayToASpot(u16 person) {
        OfficeItem* station = PlacedItem(1, 0);
        Character* c = station ? Staff(person, *station) : nullptr;
        if (!c) return nullptr;
        Frames(2);
        Select(c);
        Command(OfficeScreen::kCounter);
        Frames(3);  // the use ends, the walk begins
        Select(c);
        return c;
    }
    // A figure sent to the counter, frames run until it stands at its spot and then until it
    // chooses the next one: the frame between that choice and its leaving the old spot.
    static Character* ChoosingItsNextSpot(u16 person, BuildingSpot*& left) {
        Character* c = OnItsWayToASpot(person);
        if (!c) return nullptr;
        Command(OfficeScreen::kDeselect);
        for (int i = 0; i < 2000 && !c->atSpot; ++i) Frames(1);
        left = dynamic_cast<BuildingSpot*>(c->workplace);
        for (int i = 0; i < 2000 && c->workplace == left; ++i) Frames(1);
        return c->atSpot && left && c->workplace != left ? c : nullptr;
    }

public:
    // ---- Standing spots that nobody held any more

    static void RedirectedOnItsWay(bool toDesk) {
        Character* c = OnItsWayToASpot(12);
        ASSERT_NE(c, nullptr);
        auto* spot = dynamic_cast<BuildingSpot*>(c->workplace);
        ASSERT_NE(spot, nullptr);
        ASSERT_TRUE(c->HasOrder(kOrderWalk));
        // Onto the test desk, or onto the next research station.
        OfficeItem* target = toDesk ? static_cast<OfficeItem*>(&g_buildings[1].rooms[2].desks[0])
                                    : PlacedItem(1, 1);
        ASSERT_NE(target, nullptr);
        ClickItem(*target, toDesk ? 1 : 0);
        ASSERT_EQ(c->workplace, target);
        ExpectEverySpotHeld("clicked away on its way");
        for (int i = 0; i < 3000 && !c->HasOrder(kOrderUse); ++i) Frames(1);
        EXPECT_TRUE(c->HasOrder(kOrderUse));
        EXPECT_EQ(spot->free, 1u);
        ExpectEverySpotHeld("at its new workplace");
    }

    // The person leaves in the frame after it chose its next spot: it quits (the day step's flag)
    // or is fired from its file.
    static void LeavesChoosingItsNextSpot(bool fired) {
        BuildingSpot* left = nullptr;
        Character* c = ChoosingItsNextSpot(fired ? 14 : 13, left);
        ASSERT_NE(c, nullptr);
        auto* next = dynamic_cast<BuildingSpot*>(c->workplace);
        if (fired) {
            Select(c);
            Command(OfficeScreen::kPersonFile);
            Command(OfficeScreen::kFire);
        } else {
            g_componentAvailability.left[c->person] = 1;
            Frames(1);
        }
        ASSERT_FALSE(c->active);
        EXPECT_EQ(left->free, 1u);
        EXPECT_EQ(next->free, 1u);
        ExpectEverySpotHeld("after it left");
    }

    // ---- A seat held twice

    static void SeatRemovedWithNoSpotThenAddedBack() {
        ShowPremises(0);
        Room& open = *g_openSpaceRoom;
        const auto seats = [](i32 change) { ApplySeats(0, change); };
        seats(1);
        Desk& desk = open.desks[0];
        ASSERT_EQ(desk.seatCount, 1);
        Character* first = Staff(15, desk, 1);
        ASSERT_NE(first, nullptr);
        Frames(2);
        ASSERT_EQ(desk.SeatedCharacter(1), first);
        // Every spot of the open space's premises is taken: the person finds none.
        for (BuildingSpot& s : g_buildings[0].spots) s.free = 0;
        seats(-1);
        Frames(3);
        EXPECT_NE(first->workplace, &desk) << "the person works on at a desk that is gone";
        EXPECT_EQ(g_persons[15].department, kDeptNoWorkplace);
        ASSERT_TRUE(first->HasOrder(kOrderWait));
        const u16 waitX = first->subCellX, waitY = first->subCellY;

        // Added back while the person still finds no spot: the seat is free and the next hire
        // takes it, and the person waiting there steps aside before the newcomer sits down.
        seats(1);
        ASSERT_EQ(desk.seatCount, 1);
        ASSERT_FALSE(desk.SeatTaken(1));
        Character* second = Staff(16, desk, 1);
        ASSERT_NE(second, nullptr);
        ASSERT_EQ(second->subCellX, waitX);
        ASSERT_EQ(second->subCellY, waitY);
        for (int i = 0; i < 200; ++i) {
            Frames(1);
            const bool firstRests = first->HasOrder(kOrderWait) && first->orders[0].started;
            ASSERT_FALSE(firstRests && first->subCellX == second->subCellX &&
                         first->subCellY == second->subCellY)
                << "frame " << i << ": two figures at rest on sub-cell (" << first->subCellX << ", "
                << first->subCellY << ")";
        }
        EXPECT_TRUE(first->HasOrder(kOrderWait) && first->orders[0].started);
        EXPECT_FALSE(first->subCellX == waitX && first->subCellY == waitY);
        for (BuildingSpot& s : g_buildings[0].spots) s.free = 1;
        Frames(3);
        int holders = 0;
        for (const Character& c : g_characterPool.characters)
            holders += c.active && c.workplace == &desk && c.seat == 1;
        EXPECT_EQ(holders, 1) << "two people on one seat";
        EXPECT_EQ(desk.SeatedCharacter(1), second);
        EXPECT_EQ(g_persons[15].department, kDeptNoWorkplace);
        EXPECT_EQ(g_persons[16].department, kDeptProduction);
    }

    // ---- A figure that could never arrive

    static void WalledInInItsTargetsLine(bool sameRow) {
        ShowPremises(0);
        Command(OfficeScreen::kOpenSpacePanel);
        Command(OfficeScreen::kDeskAUp, kEventHeld);
        Command(OfficeScreen::kOpenSpaceConfirm);
        Desk& desk = g_openSpaceRoom->desks[0];
        desk.PrepareSeatEvent(1);
        const u16 tx = static_cast<u16>(desk.event.kind), ty = static_cast<u16>(desk.event.data);
        OfficeMap& map = g_premisesMaps[0];
        // Outside the room's walls, east of the seat in its row or south of it in its column, where
        // a shrunken open space leaves its people: every exit blocked.
        const u16 sx = sameRow ? static_cast<u16>(tx + 40) : tx,
                  sy = sameRow ? ty : static_cast<u16>(ty + 40);
        ASSERT_TRUE(map.walk.IsBlocked(sx, sy));
        Character* c = g_characterPool.Allocate();
        ASSERT_NE(c, nullptr);
        c->person = 17;
        g_persons[17].company = Own();
        c->map = &map;
        c->PlaceAt(static_cast<u8>(sx / 2), static_cast<u8>(sy / 2),
                   static_cast<u8>(sx % 2 ? (sy % 2 ? 2 : 1) : (sy % 2 ? 3 : 0)));
        ASSERT_EQ(c->subCellX, sx);
        ASSERT_EQ(c->subCellY, sy);
        c->EnterCell();
        Select(c);
        ClickItem(desk, 1);
        ASSERT_TRUE(c->HasOrder(kOrderWalk));
        // Twenty sub-cells and more at 384 ms each.
        Frames(1200);
        EXPECT_TRUE(c->HasOrder(kOrderUse))
            << "still at (" << c->subCellX << ", " << c->subCellY << ")";
        EXPECT_EQ(desk.SeatedCharacter(1), c);
    }

    // ---- A figure that walked for ever round a workplace no way led to

    static void WalledInDuringABreak() {
        // The first station of the west-south room (facing 1) is used from its cell's bottom
        // sub-cell, which its neighbours to the west and the south lead into. The room's next two
        // slots are laid out there, both facing 1: added, they wall that sub-cell in.
        Room& room = g_buildings[1].rooms[3];
        OfficeItem& station = room.items[0];
        ASSERT_NE(station.slotIndex, kEmptySlot);
        ASSERT_EQ(station.direction, 1);
        ASSERT_EQ(room.items[4].slotIndex, kEmptySlot);
        ASSERT_EQ(room.items[5].slotIndex, kEmptySlot);
        room.items[4].layoutCellX = static_cast<u8>(station.layoutCellX - 1);
        room.items[4].layoutCellY = station.layoutCellY;
        room.items[5].layoutCellX = station.layoutCellX;
        room.items[5].layoutCellY = static_cast<u8>(station.layoutCellY + 1);
        for (int n : {4, 5}) room.items[n].SetDirection(1);
        station.PrepareEvent(0);
        const i32 ux = static_cast<i32>(station.event.kind),
                  uy = static_cast<i32>(station.event.data);

        constexpr u16 kPerson = 19;
        Character* c = Staff(kPerson, station);
        ASSERT_NE(c, nullptr);
        Frames(2);
        g_componentAvailability.sendToSpot[kPerson] = 1;
        for (int i = 0; i < 2000 && !c->atSpot; ++i) Frames(1);
        ASSERT_TRUE(c->atSpot);
        ASSERT_EQ(c->breakWorkplace, &station);
        const BuildingSpot& spot = *dynamic_cast<BuildingSpot*>(c->workplace);
        const OfficeMap& map = *c->map;
        ASSERT_TRUE(map.walk.Reaches(static_cast<i32>(spot.walkSubCellX),
                                     static_cast<i32>(spot.walkSubCellY), ux, uy));

        for (int piece = 0; piece < 2; ++piece) {
            Command(OfficeScreen::kDeselect);
            ClickItem(station);
            Command(OfficeScreen::kAddFurniture);
        }
        ASSERT_NE(room.items[5].slotIndex, kEmptySlot);
        ASSERT_FALSE(map.walk.Reaches(static_cast<i32>(spot.walkSubCellX),
                                      static_cast<i32>(spot.walkSubCellY), ux, uy));

        // Back from the break: it sets off for the station, finds no way and gives it up.
        g_componentAvailability.backToDesk[kPerson] = 1;
        for (int i = 0; i < 2000 && c->breakWorkplace; ++i) Frames(1);
        ASSERT_EQ(c->breakWorkplace, nullptr) << "never sent back";
        bool gaveUp = false;
        for (int i = 0; i < 2000 && !gaveUp; ++i) {
            Frames(1);
            gaveUp = c->workplace != &station;
        }
        EXPECT_TRUE(gaveUp) << "still on its way at (" << c->subCellX << ", " << c->subCellY << ")";
        EXPECT_TRUE(!c->workplace || dynamic_cast<BuildingSpot*>(c->workplace));
        EXPECT_EQ(station.inUse, 0);
        EXPECT_EQ(station.user, nullptr);
        EXPECT_EQ(g_persons[kPerson].department, kDeptNoWorkplace);
        EXPECT_EQ(g_persons[kPerson].onBreak, 0);
        // It stands among the spots and drifts between them like anyone without work.
        for (int i = 0; i < 2000 && !c->atSpot; ++i) Frames(1);
        EXPECT_TRUE(c->atSpot);
        ExpectEverySpotHeld("after it gave the station up");
    }

    // ---- A figure neither drawn nor clickable

    static void IntoACellOfSix() {
        OfficeMap& map = *V().currentMap;
        // A cell of the central room in view with its six slots filled, as the people at the
        // counter fill them.
        const i32 cx = 82, cy = 76;
        ASSERT_FALSE(map.walk.IsBlocked(2 * cx, 2 * cy));
        ASSERT_FALSE(map.walk.IsBlocked(2 * cx - 2, 2 * cy));
        AnimatedSprite crowd[kCellOccupants];
        MapCell& cell = map.cells[cx][cy];
        while (cell.occupantCount < kCellOccupants)
            map.AddOccupant(cx, cy, &crowd[cell.occupantCount]);
        Character* c = g_characterPool.Allocate();
        ASSERT_NE(c, nullptr);
        c->person = 18;
        c->map = &map;
        c->SetLook(3);
        c->PlaceAt(static_cast<u8>(cx - 1), static_cast<u8>(cy), 0);
        c->EnterCell();
        c->PushOrder(kOrderWalk, static_cast<u32>(2 * cx), static_cast<u32>(2 * cy));
        Frames(200);
        ASSERT_EQ(c->cellX, cx);
        ASSERT_EQ(c->cellY, cy);
        EXPECT_TRUE(map.HasOccupant(cx, cy, c)) << "not in its cell's list";
        // A click on the figure where the view draws it selects it.
        const SpriteFrame* f = c->bank->Frame(c->frame);
        ASSERT_NE(f, nullptr);
        const i32 ax = map.CellScreenX(cx, cy) + 128 + c->x,
                  ay = map.CellScreenY(cx, cy) + 128 + c->y;
        const i32 left = FrameLeft(*f, ax, c->mirrored != 0), top = ay - f->hotY;
        ASSERT_TRUE(left > 0 && left + f->width < 800 && top > 0 && top + f->height < 540)
            << "not in view";
        h().Click(left + f->width / 2, top + f->height / 2);
        EXPECT_EQ(V().selectedCharacter, c);
        for (AnimatedSprite& s : crowd) map.RemoveOccupant(cx, cy, &s);
    }

    // ---- Scroll zones that met

    static void EdgePointsScroll() {
        OfficeMap& m = *V().currentMap;
        struct Point {
            int x, y;
            int dx, dy;  // the scroll's signs
            u16 cursor;
        };
        // The bottom-right corner where the right edge ran over it, then the lines where two
        // zones meet, then the middle of edges.
        const Point points[] = {
            {785, 560, 1, 1, 170}, {785, 540, 1, 1, 170}, {785, 575, 1, 1, 170},
            {799, 589, 1, 1, 170}, {785, 539, 1, 0, 160}, {785, 30, 1, 0, 160},
            {770, 15, 1, -1, 150}, {769, 15, 0, -1, 140}, {30, 15, 0, -1, 140},
            {29, 29, -1, -1, 130}, {400, 29, 0, -1, 140}, {400, 595, 0, 1, 180},
            {1, 300, -1, 0, 120},  {785, 300, 1, 0, 160},
        };
        for (const Point& p : points) {
            SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.y);
            m.viewPositionX = (m.boundMinX + m.boundMaxX) / 2 * 256;
            m.viewPositionY = (m.boundMinY + m.boundMaxY) / 2 * 128;
            h().MoveMouse(p.x, p.y);
            // Frames that take their time: the step is the last frame's length.
            h().RunBusyFrames(2);
            const i32 x = m.viewPositionX, y = m.viewPositionY;
            h().RunBusyFrames(2);
            const auto sign = [](i32 v) { return (v > 0) - (v < 0); };
            EXPECT_EQ(sign(m.viewPositionX - x), p.dx);
            EXPECT_EQ(sign(y - m.viewPositionY), p.dy);
            EXPECT_EQ(g_mouseCursor.shape, p.cursor);
        }
        h().MoveMouse(400, 300);
        Frames(1);
    }
};

TEST_P(OfficeSoundness, Holds) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(
    Faults, OfficeSoundness,
    testing::Values(
        Case{"SpotOfAFigureClickedOntoAnItemOnItsWayThere",
             [] { OfficeSoundness::RedirectedOnItsWay(false); }},
        Case{"SpotOfAFigureClickedOntoADeskOnItsWayThere",
             [] { OfficeSoundness::RedirectedOnItsWay(true); }},
        Case{"SpotsOfAPersonWhoQuitsAsItChoosesItsNextSpot",
             [] { OfficeSoundness::LeavesChoosingItsNextSpot(false); }},
        Case{"SpotsOfAPersonFiredAsItChoosesItsNextSpot",
             [] { OfficeSoundness::LeavesChoosingItsNextSpot(true); }},
        Case{"ASeatRemovedWithNoSpotFreeThenAddedBackHoldsOnePerson",
             OfficeSoundness::SeatRemovedWithNoSpotThenAddedBack},
        Case{"AFigureWalledInInItsTargetsRowArrives",
             [] { OfficeSoundness::WalledInInItsTargetsLine(true); }},
        Case{"AFigureWalledInInItsTargetsColumnArrives",
             [] { OfficeSoundness::WalledInInItsTargetsLine(false); }},
        Case{"AWorkplaceWalledInDuringABreakIsGivenUp", OfficeSoundness::WalledInDuringABreak},
        Case{"AFigureWalkingIntoACellOfSixIsDrawnAndClickable", OfficeSoundness::IntoACellOfSix},
        Case{"EveryPointOfTheScreenEdgeScrollsTheWayOfItsZone", OfficeSoundness::EdgePointsScroll}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
