// Office items: the department a user is given by object type, the event a click posts and the
// handle it carries, the lit frames, the bank a direction draws from.
#include <gtest/gtest.h>

#include <memory>

#include "FurnitureFixture.h"
#include "office/Desk.h"
#include "office/OfficeArt.h"
#include "shell/Application.h"

namespace {

using namespace furniture_fixture;

using OfficeItems = FurnitureTest;

// AssignUser takes two paths, chosen by objectType. Most types write department, task and region
// into the person behind the character and drop their workplace; a standing spot's type stores the
// user pointer alone. The loop covers the first path, the block after it the second.
TEST_F(OfficeItems, AUserIsPutIntoTheDepartmentOfTheObjectTypeWithoutAWorkplace) {
    struct Case {
        u8 type;
        i32 department, task, region;
    };
    // Columns are type, department, task, region. The rows fit a task equal to the type in
    // department 1 (3 gives 3) and type + 7 in department 2 (4 gives 11, 7 gives 14). Type 14 is
    // the one row here with a region, and 99 shows that a type far out of range ends in department
    // 0.
    const Case cases[] = {
        {0, 1, 0, 0},   {3, 1, 3, 0},  {4, 2, 11, 0},  {7, 2, 14, 0},
        {8, 11, 0, 0},  {9, 10, 0, 0}, {10, 20, 0, 0}, {14, 20, 0, 4},
        {15, 30, 0, 0}, {16, 0, 0, 0}, {17, 60, 0, 0}, {18, 80, 0, 0},
        {19, 40, 0, 0}, {21, 0, 0, 0}, {23, 0, 0, 0},  {99, 0, 0, 0},
    };
    // Workplace 0 is a real production workplace, held by person 8: nobody takes it from them.
    g_workplaces[0].occupant = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.type});
        Character who;
        MakeCharacter(who, 3);
        // Index 0 is a valid workplace, so finding kNoWorkplace afterwards proves that AssignUser
        // cleared it. It has to be set again each round, because the round before left person 3
        // without one.
        g_persons[3].workplace = 0;
        OfficeItem item;
        item.objectType = c.type;
        item.AssignUser(0, &who);
        EXPECT_EQ(item.user, &who);
        const Person& p = g_persons[3];
        EXPECT_EQ(p.department, c.department);
        EXPECT_EQ(p.task, c.task);
        EXPECT_EQ(p.region, c.region);
        EXPECT_EQ(p.workplace, kNoWorkplace);
        EXPECT_EQ(g_workplaces[0].occupant, 8);
    }

    // A standing spot's type only records the user.
    Character who;
    MakeCharacter(who, 4);
    OfficeItem spot;
    spot.objectType = kTypeStandingSpot;
    spot.AssignUser(0, &who);
    EXPECT_EQ(spot.user, &who);
    // Still holding kUntouched means that neither field was written, not even with a zero.
    EXPECT_EQ(g_persons[4].department, kUntouched);
    EXPECT_EQ(g_persons[4].workplace, kUntouched);
    spot.ReleaseUser(0);
    EXPECT_EQ(spot.user, nullptr);
}

// PrepareEvent doubles the cell and adds 0 or 1 on each axis according to the direction: cell (7,
// 9) covers sub-cells 14..15 by 18..19, and direction 1 picks (14, 19). kind carries the x and
// data the y.
TEST_F(OfficeItems, TheEventNamesTheUseSubCellOfTheDirectionAndMovesTheHighlight) {
    struct Case {
        u8 direction;
        u32 kind, data;
        i32 hx, hy;
    };
    // The item stands in cell (7, 9); direction 0 keeps the highlight where it was.
    const Case cases[] = {
        {1, 14, 19, 0, -126},  {2, 15, 19, 64, -158}, {3, 14, 18, 32, -121},
        {4, 15, 18, 96, -152}, {0, 15, 18, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.direction});
        OfficeItem item;
        item.cellX = 7, item.cellY = 9;
        item.SetDirection(c.direction);
        // Seeded after SetDirection, so a changed position below can only come from PrepareEvent,
        // and direction 0 must leave exactly (5, 6).
        item.highlight.x = 5, item.highlight.y = 6;
        item.event.param = 33;
        item.PrepareEvent(0);
        EXPECT_EQ(item.event.id, 400);
        EXPECT_EQ(item.event.param, 33);
        EXPECT_EQ(item.event.kind, c.kind);
        EXPECT_EQ(item.event.data, c.data);
        EXPECT_EQ(FindOfficeItem(item.event.extra), &item);
        EXPECT_EQ(item.highlight.x, c.hx);
        EXPECT_EQ(item.highlight.y, c.hy);
    }
}

TEST_F(OfficeItems, OnlyAFreeItemAnswersAClickWithOneEventThatTurnsBackIntoIt) {
    Character who;
    MakeCharacter(who, 3);
    struct Case {
        const char* what;
        u8 busy, inUse;
        Character* user;
        bool posts;
    };
    // Each refusing row sets just one of the three conditions, so each must be enough by itself to
    // stop the click.
    const Case cases[] = {
        {"free", 0, 0, nullptr, true},
        {"busy", 1, 0, nullptr, false},
        {"in use", 0, 1, nullptr, false},
        {"with a user", 0, 0, &who, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfficeItem item;
        item.cellX = 3, item.cellY = 4;
        item.SetDirection(2);
        item.busy = c.busy, item.inUse = c.inUse, item.user = c.user;
        // The map's pick reaches the item through the sprite's posting slot.
        AnimatedSprite& picked = item;
        // Called through the base reference, so the item's own version runs only by virtual
        // dispatch.
        picked.PostEvent();
        // The first row does post, so the later rows can find nothing only because taking the
        // events also empties the queue.
        const std::vector<UiEvent> posted = TakePosted();
        if (!c.posts) {
            EXPECT_TRUE(posted.empty());
            continue;
        }
        // An ASSERT, since posted[0] must not be read from an empty list. Cell (3, 4) in direction
        // 2 gives 3 * 2 + 1 = 7 and 4 * 2 + 1 = 9.
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].id, 400);
        EXPECT_EQ(posted[0].kind, 7u);
        EXPECT_EQ(posted[0].data, 9u);
        EXPECT_EQ(FindOfficeItem(posted[0].extra), &item);
    }
}

TEST_F(OfficeItems, AHandleNamingNoLivingItemFindsNothing) {
    auto first = std::make_unique<OfficeItem>();
    const u32 stale = first->Handle();
    ASSERT_NE(stale, 0u);
    EXPECT_EQ(FindOfficeItem(stale), first.get());
    first.reset();
    EXPECT_EQ(FindOfficeItem(stale), nullptr);
    // Items come and go until one takes the freed slot again: the old handle still names nothing.
    std::unique_ptr<OfficeItem> heir;
    // Each item made here dies at the end of its round unless it becomes the heir, so slots keep
    // being freed and taken. The cap ends the loop if the slot never returns, and the ASSERT then
    // reports it.
    for (int n = 0; n < 10000 && !heir; ++n) {
        auto next = std::make_unique<OfficeItem>();
        // The low 16 bits name the slot. The bits above must differ between two holders of one
        // slot, or the stale handle would find the heir.
        if ((next->Handle() & 0xFFFF) == (stale & 0xFFFF)) heir = std::move(next);
    }
    ASSERT_NE(heir, nullptr);
    EXPECT_EQ(FindOfficeItem(stale), nullptr);
    EXPECT_EQ(FindOfficeItem(heir->Handle()), heir.get());
    OfficeItem second;
    Desk desk;
    EXPECT_EQ(FindOfficeItem(second.Handle()), &second);
    EXPECT_EQ(FindOfficeItem(desk.Handle()), &desk);
    // A desk's seat sprite carries the desk's handle in its event, so a click on the seat leads
    // back to the desk.
    EXPECT_EQ(FindOfficeItem(desk.seatSprites[2].event.extra), &desk);
    // The last two keep the low 16 bits of a living item's handle and change only the upper ones,
    // so a matching slot alone must not be enough.
    for (u32 forged :
         {0u, 0xFFFFu, 0x1000u + 1, second.Handle() ^ 0x10000u, second.Handle() + 0x40000000u})
        EXPECT_EQ(FindOfficeItem(forged), nullptr) << forged;
    // The buildings' furniture has handles too, and building them again retires them.
    ASSERT_NE(g_buildings, nullptr);
    const u32 spot = g_buildings[2].spots[5].Handle();
    EXPECT_EQ(FindOfficeItem(spot), &g_buildings[2].spots[5]);
    ConstructBuildings();
    EXPECT_EQ(FindOfficeItem(spot), nullptr);
    EXPECT_EQ(FindOfficeItem(g_buildings[2].spots[5].Handle()), &g_buildings[2].spots[5]);
}

// Lighting adds 10 to the frame, and only if the frame shown equals the given one; dimming takes
// 10 off, and only if it equals the given one plus 10. Repeating either call therefore changes
// nothing: 3 becomes 13, then stays 13. From 250 the sum of 260 would not fit in a u8, so the
// frame stays.
TEST_F(OfficeItems, FramesLightAndDimOnlyFromTheGivenFrame) {
    struct Case {
        const char* what;
        u8 shows;
        bool up;
        u8 given;
        u8 after;
    };
    const Case cases[] = {
        {"up lights the frame shown", 3, true, 3, 13},
        {"up from another frame", 3, true, 4, 3},
        {"up on a lit frame", 13, true, 3, 13},
        {"down dims the lit frame", 13, false, 3, 3},
        {"down from another frame", 13, false, 4, 13},
        {"down on a dim frame", 3, false, 3, 3},
        {"up past the last frame", 250, true, 250, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfficeItem item;
        item.frame = c.shows;
        if (c.up) item.ShiftFrameUp(c.given);
        else item.ShiftFrameDown(c.given);
        EXPECT_EQ(item.frame, c.after);
    }
}

TEST_F(OfficeItems, DirectionsPickTheBankAndEachKindItsPrice) {
    OfficeItem item;
    EXPECT_EQ(item.bank, &ArtBank(kArtFurnitureG));
    // 0 and 9 are outside 1..4, yet they are stored as given and draw from the same bank as 3 and
    // 4.
    for (u8 d : {1, 2, 3, 4, 0, 9}) {
        item.SetDirection(d);
        EXPECT_EQ(item.direction, d);
        EXPECT_EQ(item.bank, &ArtBank(d == 1 || d == 2 ? kArtFurnitureG : kArtFurnitureD))
            << int{d};
    }
    Desk desk;
    BuildingSpot spot;
    // Base pointers, so the desk's differing price and IsPlainItem answer must come through
    // virtual calls.
    OfficeItem* kinds[3] = {&item, &desk, &spot};
    const f32 prices[3] = {10000.0f, 50000.0f, 10000.0f};
    const bool plain[3] = {true, false, true};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(kinds[k]->GetPrice(), prices[k]);
        EXPECT_EQ(kinds[k]->IsPlainItem(), plain[k]);
    }
}

TEST_F(OfficeItems, ResetPutsAUsedSlotBackAndKeepsCellAndRoom) {
    Character who;
    OfficeItem item;
    // Fields get values other than those Reset leaves, so one it skipped would show up below.
    item.objectType = 12, item.frame = 14, item.x = 64, item.y = -160;
    item.layoutCellX = 70, item.cellX = 71, item.cellY = 72;
    item.SetDirection(4);
    item.busy = item.inUse = 1, item.removable = 0, item.status = 9, item.working = 0;
    item.slotIndex = 3, item.user = &who, item.tag = 7;
    item.highlight.x = 96;
    g_app.now = 4321;
    item.MarkInUse(0);
    EXPECT_EQ(item.inUseTime, 4321u);
    item.Reset();
    EXPECT_EQ(item.objectType, 0);
    EXPECT_EQ(item.frame, 0);
    EXPECT_EQ(item.x, 0);
    EXPECT_EQ(item.y, -128);
    EXPECT_EQ(item.layoutCellX, 0);
    EXPECT_EQ(item.bank, &ArtBank(kArtFurnitureG));
    EXPECT_EQ(item.direction, 1);
    EXPECT_EQ(item.busy + item.inUse, 0);
    EXPECT_EQ(item.removable, 1);
    EXPECT_EQ(item.status, 5);
    EXPECT_EQ(item.working, 1);
    EXPECT_EQ(item.user, nullptr);
    EXPECT_EQ(item.slotIndex, kEmptySlot);
    EXPECT_EQ(item.highlight.bank, &ArtBank(kArtSelec10));
    // This is where PrepareEvent puts the highlight for direction 2, not for the direction 1 that
    // Reset sets, so the two are independent until an event is prepared.
    EXPECT_EQ(item.highlight.x, 64);
    EXPECT_EQ(item.highlight.y, -158);
    EXPECT_EQ(item.highlight.mode, kAnimLooping);
    EXPECT_EQ(item.highlight.sequence, ReverseSequence(8));
    EXPECT_EQ(item.highlight.count, 9);
    EXPECT_EQ(item.highlight.msPerFrame, 30);
    // cellX and cellY survive while layoutCellX went back to 0, so the two kinds of cell must not
    // be treated alike in Reset.
    EXPECT_EQ(item.cellX, 71);
    EXPECT_EQ(item.cellY, 72);
    EXPECT_EQ(item.tag, 7);
}

}  // namespace
