// The staff pool over the premises a new game lays out: persons who leave (and their quit mail),
// breaks at the standing spots and the way back from them, the open space's people, a selected
// person sent away, and the 300 figures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "FurnitureFixture.h"
#include "office/Building.h"
#include "office/OfficeArt.h"
#include "office/CharacterPool.h"
#include "office/OfficeMap.h"
#include "office/Premises.h"
#include "office/Room.h"
#include "office/StaffNames.h"
#include "sim/company/Company.h"
#include "sim/core/SimHooks.h"
#include "sim/mail/Mail.h"
#include "sim/product/Component.h"

namespace {

using namespace character_fixture;
using namespace furniture_fixture;
using Log = std::vector<std::string>;
using Board = ComponentAvailability;

// Runs the staff pool frame by frame: a test raises a person's flag in g_componentAvailability
// (left, sendToSpot or backToDesk), calls Frame and checks what Update did with the figure, its
// workplace, the person and the company. A flag that is acted on is cleared in the same frame. A
// send changes the workplace and queues its orders at once, while the use in front ends on the
// frame after. Maps, spots and pool are globals, so Clear has to empty them between tests.
class Pool : public FurnitureTest {
protected:
    void SetUp() override {
        FurnitureTest::SetUp();
        // Lays out the rooms, items and spots before a figure can be placed at one.
        OfficeSetupPremises();
        g_characterPool.ResetAll();
        g_componentAvailability.Reset();
        g_companies[1].onBreakCount = 0;
        g_mailStore.Clear();
        g_mailInbox.Clear();
        g_app.now = 20000;
        for (i32 p = 1; p < 10; ++p) g_persons[p].onBreak = g_persons[p].breakTaken = 0;
    }
    void TearDown() override {
        Clear();
        g_componentAvailability.Reset();
        FurnitureTest::TearDown();
    }
    // Every figure out of its map and back in the pool, every spot free.
    static void Clear() {
        // Cells come first: after the reset the pool no longer tells which cells still list a
        // figure. Items are not touched, so a test with several rounds resets those itself.
        for (Character& c : g_characterPool.characters)
            if (c.active) c.LeaveCell();
        g_characterPool.ResetAll();
        for (int k = 0; k < kPremisesCount; ++k)
            for (BuildingSpot& s : g_buildings[k].spots) s.free = 1, s.user = nullptr;
    }

    static OfficeMap& Map(int k) { return g_premisesMaps[k]; }
    static Building& Premises(int k) { return g_buildings[k]; }
    // Item n of room 1 of premises 1 (the research items).
    static OfficeItem& Item(u32 n) { return Premises(1).rooms[1].items[n]; }

    // One frame of the pool, `ms` after the last.
    void Frame(u32 ms = 16) {
        // The walk is timed by g_app.now and the wait at a spot by the platform ticks, so both
        // move before Update. g_app.animClock stays where it is.
        g_app.now += ms;
        h.Advance(ms);
        g_characterPool.Update();
    }
    // Hired at item n and seated (its use begun).
    Character* Seated(u16 person, u32 n) {
        // The frame after hiring begins the use, which claims the item and takes its chair out of
        // the cell.
        Character* c = HireAt(person, Item(n), 0, Map(1));
        Frame();
        return c;
    }
    // Seated, then sent to spot `spot` of premises 1; its use ended, it walks there.
    Character* OnBreak(u16 person, u32 n, int spot) {
        Character* c = Seated(person, n);
        const std::vector<i32> roll = {RandForSpot(spot)};
        Script(roll);
        // The first frame takes this flag and queues a walk and a wait behind the use; the second
        // ends the use, which puts the walk in front.
        g_componentAvailability.sendToSpot[person] = 1;
        Frame();
        Frame();
        return c;
    }

    ScreenLog screen;
};

// Slots are handed out in order, so a comes before b and b before the walker. Update stops at the
// first leaver: b keeps its flag for the next frame, and the walker stands still although 100 ms
// would be 8 units of 12 ms.
TEST_F(Pool, OfTwoLeaversTheFirstGoesOnOneFrameWithNobodyAfterItMovingAndTheSecondOnTheNext) {
    Character* a = Seated(1, 0);
    Character* b = Seated(2, 1);
    Character* walker = Seated(3, 2);
    const BuildingSpot& far = Premises(1).spots[5];
    walker->PushOrder(kOrderWalk, far.walkSubCellX, far.walkSubCellY);
    // One frame ends the use, the next begins the walk.
    Frame();
    Frame();
    ASSERT_EQ(walker->orders[0].kind, kOrderWalk);
    const i32 x = walker->x, y = walker->y;
    // Compared along with the offset, so that a step begun without a visible move would show as
    // well.
    const u16 phase = walker->stepPhaseX + walker->stepPhaseY;

    g_componentAvailability.left[1] = g_componentAvailability.left[2] = 1;
    Frame(100);
    EXPECT_EQ(a->active, 0u);
    EXPECT_EQ(b->active, 1u);
    EXPECT_EQ(g_componentAvailability.left[1], 0);
    EXPECT_EQ(g_componentAvailability.left[2], 1);
    EXPECT_EQ(walker->x, x);
    EXPECT_EQ(walker->y, y);
    EXPECT_EQ(walker->stepPhaseX + walker->stepPhaseY, phase);
    // Out of the map, its chair back where it sat, its item free, one quit mail.
    EXPECT_TRUE(Holders(Map(1), a).empty());
    // No order ended this use, yet leaving gives back the chair and the item as an ending does.
    const OfficeItem& item = Item(0);
    EXPECT_TRUE(
        Map(1).cells[item.cellX][item.cellY].HasOccupant(&g_chairSprites[item.direction - 1]));
    EXPECT_EQ(item.user, nullptr);
    EXPECT_EQ(item.busy, 0);
    EXPECT_EQ(g_mailStore.count, 1);

    Frame();
    EXPECT_EQ(b->active, 0u);
    EXPECT_EQ(g_mailStore.count, 2);
    EXPECT_EQ(walker->active, 1u);
}

// Premises 0 is the open space. Its figures react to left alone: the other two flags stay at 1 and
// the orders go on as they were.
TEST_F(Pool, TheOpenSpacesPeopleLeaveButTheirBreakFlagsAreKeptAndNeverActedOn) {
    Character* c = g_characterPool.Allocate();
    c->person = 4;
    c->map = &Map(0);
    c->PlaceAt(82, 84, 1);
    c->EnterCell();
    c->PushOrder(kOrderUse, 0, 0);
    Frame();
    Board& board = g_componentAvailability;
    board.sendToSpot[4] = 1;
    Frame();
    EXPECT_EQ(board.sendToSpot[4], 1);
    EXPECT_EQ(c->orderCount, 1);
    EXPECT_EQ(c->onBreak, 0u);

    // Set by hand, as the ignored sendToSpot did not set it: the return flag is thus tried on a
    // figure that counts as being on a break.
    c->onBreak = 1;
    c->PushOrder(kOrderWalk, Premises(0).spots[5].walkSubCellX, Premises(0).spots[5].walkSubCellY);
    board.backToDesk[4] = 1;
    Frame();
    Frame();
    EXPECT_EQ(board.backToDesk[4], 1);
    EXPECT_EQ(c->orders[0].kind, kOrderWalk);
    // The walk pushed above ended the use and is the single order left; a return acted on would
    // have queued more.
    EXPECT_EQ(c->orderCount, 1);

    board.left[4] = 1;
    Frame();
    EXPECT_EQ(c->active, 0u);
    EXPECT_TRUE(Holders(Map(0), c).empty());
}

// The item is given up in the frame of the sending, before the use has ended, so somebody else can
// take it during the break. breakWorkplace and breakSeat keep what is needed for the way back.
TEST_F(Pool, ASeatedPersonDueForABreakWalksToAFreeSpotAndIsCountedOnIt) {
    Character* c = Seated(5, 0);
    OfficeItem& item = Item(0);
    const std::vector<i32> roll = {RandForSpot(9)};
    Script(roll);
    g_componentAvailability.sendToSpot[5] = 1;
    Frame();
    BuildingSpot& spot = Premises(1).spots[9];
    EXPECT_EQ(g_componentAvailability.sendToSpot[5], 0);
    EXPECT_EQ(c->workplace, &spot);
    EXPECT_EQ(c->oldWorkplace, &item);
    EXPECT_EQ(c->seat, 9u);
    EXPECT_EQ(c->breakWorkplace, &item);
    EXPECT_EQ(c->breakSeat, 0u);
    EXPECT_EQ(c->onBreak, 1u);
    EXPECT_EQ(spot.user, c);
    EXPECT_EQ(spot.free, 0u);
    EXPECT_EQ(item.user, nullptr);
    EXPECT_EQ(item.busy, 0);
    // The use still stands first here and ends on the next frame.
    ASSERT_EQ(c->orderCount, 3);
    EXPECT_EQ(c->orders[1].kind, kOrderWalk);
    EXPECT_EQ(c->orders[1].x, spot.walkSubCellX);
    EXPECT_EQ(c->orders[1].y, spot.walkSubCellY);
    EXPECT_EQ(c->orders[2].kind, kOrderWait);
    EXPECT_EQ(c->orders[2].x, spot.pose);
    EXPECT_EQ(g_persons[5].onBreak, 1);
    EXPECT_EQ(g_persons[5].breakTaken, 1);
    EXPECT_EQ(g_companies[1].onBreakCount, 1);

    // There it waits.
    for (int i = 0; i < 2000 && !c->atSpot; ++i) Frame();
    // atSpot is set when the wait begins, after the walk. A walk that never arrives fails here
    // after 2000 frames of 16 ms, 32 s, instead of hanging.
    EXPECT_EQ(c->atSpot, 1);
    EXPECT_EQ((CellXY{c->subCellX, c->subCellY}),
              (CellXY{static_cast<i32>(spot.walkSubCellX), static_cast<i32>(spot.walkSubCellY)}));
}

// The request is dropped, not put off: with the flag cleared, a spot that falls free later does
// not send the person. Neither the person nor the company counts a break.
TEST_F(Pool, WithNoSpotFreeTheBreakFlagIsSpentAndThePersonStaysAtWork) {
    Character* c = Seated(5, 0);
    for (BuildingSpot& s : Premises(1).spots) s.free = 0;
    // Each roll names spot 4, which is taken like the rest.
    const std::vector<i32> rolls(17, RandForSpot(4));
    Script(rolls);
    g_componentAvailability.sendToSpot[5] = 1;
    Frame();
    EXPECT_EQ(g_componentAvailability.sendToSpot[5], 0);
    EXPECT_EQ(c->orderCount, 1);
    EXPECT_EQ(c->workplace, &Item(0));
    EXPECT_EQ(g_persons[5].onBreak, 0);
    EXPECT_EQ(g_companies[1].onBreakCount, 0);
    for (BuildingSpot& s : Premises(1).spots) s.free = 1;
}

// The person is called back while still on the way to spot 9, with that walk and a wait queued.
// The wait is dropped and a walk and a use are added, which makes three orders instead of four.
TEST_F(Pool, BackFromABreakToItsFreeWorkplaceThePersonWalksThereAndWorksAgain) {
    Character* c = OnBreak(5, 0, 9);
    OfficeItem& item = Item(0);
    BuildingSpot& spot = Premises(1).spots[9];
    ASSERT_EQ(c->orders[0].kind, kOrderWalk);
    // The day step ends the break.
    g_persons[5].onBreak = 0;
    g_companies[1].onBreakCount = 0;
    g_componentAvailability.backToDesk[5] = 1;
    Frame();
    EXPECT_EQ(g_componentAvailability.backToDesk[5], 0);
    EXPECT_EQ(c->workplace, &item);
    EXPECT_EQ(c->oldWorkplace, &spot);
    EXPECT_EQ(c->breakWorkplace, nullptr);
    EXPECT_EQ(c->onBreak, 0u);
    EXPECT_EQ(c->seat, 0u);
    // inUse holds the item for a person on the way; busy and user follow when the use begins.
    EXPECT_EQ(item.inUse, 1);
    EXPECT_EQ(spot.free, 1u);
    // The item's event fields carry the sub-cell to walk to.
    EXPECT_EQ(c->walkTargetX, item.event.kind);
    EXPECT_EQ(c->walkTargetY, item.event.data);
    ASSERT_EQ(c->orderCount, 3);
    EXPECT_EQ(c->orders[1].kind, kOrderWalk);
    EXPECT_EQ(c->orders[2].kind, kOrderUse);

    // A value to be overwritten: the kDeptResearch read at the end must have been set after this
    // point.
    g_persons[5].department = kUntouched;
    for (int i = 0; i < 4000 && !(c->HasOrder(kOrderUse) && c->orders[0].started); ++i) Frame();
    // The loop waits for a use that is first and also started, since an unstarted one has not
    // claimed the item yet. It gives up after 4000 frames of 16 ms, 64 s.
    ASSERT_TRUE(c->HasOrder(kOrderUse));
    EXPECT_EQ(item.busy, 1);
    EXPECT_EQ(item.user, c);
    EXPECT_EQ(g_persons[5].department, kDeptResearch);
}

// The item is lost during the break, its slot emptied or the item busy. The person then loses
// department and workplace, while the figure keeps spot 9, its orders and even breakWorkplace, and
// the item is not reserved.
TEST_F(Pool, BackFromABreakToAWorkplaceRemovedOrTakenThePersonStaysAmongTheSpotsWithoutWork) {
    for (bool removed : {true, false}) {
        SCOPED_TRACE(removed ? "removed" : "taken");
        Clear();
        OfficeItem& item = Item(0);
        // Clear leaves the items alone, so marks of the last round are wiped before the person is
        // seated again.
        item.user = nullptr, item.busy = item.inUse = 0;
        item.slotIndex = 0;
        Character* c = OnBreak(5, 0, 9);
        // Changed only now, because the person first had to be seated at this item.
        if (removed) item.slotIndex = kEmptySlot;
        else item.busy = 1;
        g_persons[5].onBreak = 0;
        g_componentAvailability.backToDesk[5] = 1;
        // Taken before the frame, which must neither add nor drop an order.
        const u8 orders = c->orderCount;
        Frame();
        EXPECT_EQ(g_componentAvailability.backToDesk[5], 0);
        EXPECT_EQ(g_persons[5].department, kDeptNoWorkplace);
        EXPECT_EQ(g_persons[5].workplace, kNoWorkplace);
        EXPECT_EQ(c->workplace, &Premises(1).spots[9]);
        EXPECT_EQ(c->breakWorkplace, &item);
        EXPECT_EQ(c->orderCount, orders);
        EXPECT_EQ(item.inUse, 0);
        item.slotIndex = 0;
        item.busy = 0;
    }
}

// The highlight passes from the old item to spot 12 whichever premises are shown. The first three
// display calls are made either way, five more only when premises 1 is on view.
TEST_F(Pool, ASelectedPersonSentOnABreakIsDeselectedAndItsSpotTakesTheHighlight) {
    for (bool shownPremises : {true, false}) {
        SCOPED_TRACE(shownPremises ? "its premises shown" : "another shown");
        Clear();
        Character* c = Seated(6, 0);
        OfficeItem& other = Item(2);
        g_officeView.currentMap = shownPremises ? &Map(1) : &Map(2);
        c->OnClick();
        // Item 2 is made the highlighted one by hand, in its cell, in the view and in inUse, so
        // that each of these can be seen to give way.
        Map(1).AddOccupant(other.cellX, other.cellY, &other.highlight);
        g_officeView.highlightedItem = &other;
        g_officeView.highlightMap = &Map(1);
        g_officeView.highlightCellX = other.cellX, g_officeView.highlightCellY = other.cellY;
        other.inUse = 1;
        // Drops what the click logged, so that only the calls of the frame are compared.
        screen.Take();
        shown.clear();

        const std::vector<i32> roll = {RandForSpot(12)};
        Script(roll);
        g_componentAvailability.sendToSpot[6] = 1;
        Frame();
        BuildingSpot* spot = &Premises(1).spots[12];
        // Compared as a list: the order of the calls counts, and button 2, set twice, must appear
        // twice.
        Log expected = {"button 2=8", "hide", "button 2=8"};
        if (shownPremises)
            for (const char* call :
                 {"hide", "button 0=8", "button 1=8", "button 2=8", "button 4=8"})
                expected.push_back(call);
        EXPECT_EQ(screen.Take(), expected);
        EXPECT_EQ(c->selected, 0);
        EXPECT_EQ(g_officeView.selectedCharacter, nullptr);
        EXPECT_EQ(g_officeView.highlightedItem, spot);
        EXPECT_EQ(g_officeView.highlightCellX, static_cast<i32>(spot->spotCellX));
        EXPECT_EQ(other.inUse, 0);
        EXPECT_TRUE(Holders(Map(1), &other.highlight).empty());
        // The spot is named as highlighted in the view, but its sprite is not entered in a cell.
        EXPECT_TRUE(Holders(Map(1), &spot->highlight).empty());
        EXPECT_EQ(shown.back(), (std::pair<i32, OfficeItem*>{1, spot}));
        // Neither this highlight nor the counted break may reach the next round.
        g_officeView.highlightedItem = nullptr;
        g_companies[1].onBreakCount = 0;
    }
}

// Slots go out in array order, and a full pool gives nullptr instead of reusing one. Clearing
// active is enough to give a slot back; Allocate then resets it, so look 5 reads 0 again.
TEST_F(Pool, AllocateHandsOutThreeHundredFiguresAndThenNone) {
    std::vector<Character*> out;
    for (int i = 0; i < kPoolCharacters; ++i) out.push_back(g_characterPool.Allocate());
    for (int i = 0; i < kPoolCharacters; ++i) EXPECT_EQ(out[i], &g_characterPool.characters[i]);
    EXPECT_EQ(g_characterPool.Allocate(), nullptr);
    EXPECT_EQ(g_characterPool.AnyActive(), 1u);
    out[7]->active = 0;
    out[7]->look = 5;
    EXPECT_EQ(g_characterPool.Allocate(), out[7]);
    EXPECT_EQ(out[7]->look, 0);
    EXPECT_EQ(out[7]->active, 1u);
    g_characterPool.ResetAll();
    EXPECT_EQ(g_characterPool.AnyActive(), 0u);
}

// The mail is made from g_quitMail but carries the next id, 900, in place of the prepared one, the
// current day of g_game and the name of the leaver.
TEST_F(Pool, ThePersonWhoLeavesSendsTheQuitMailNewestFirstWithTheNewMailSound) {
    // Static, so that the lambda can reach it without a capture; cleared because it outlives a run
    // of the test.
    static std::vector<i32> sounds;
    sounds.clear();
    const auto bound = g_simHooks.playMailSound;
    g_simHooks.playMailSound = [](i32 s) { sounds.push_back(s); };
    // One byte short, which leaves room for the terminator. The surname alone fills the 29
    // characters of the sender, so no F of the first name appears.
    std::memset(g_surnames[399], 'S', kStaffNameSize - 1);
    std::memset(g_femaleFirstNames[149], 'F', kStaffNameSize - 1);
    g_quitMail.Construct();
    CopyMailText(g_quitMail.subject, MailRecord::kSubjectSize, "Resignation");
    g_quitMail.kind = kMailEmail;
    g_quitMail.id = kPreparedMailId;
    // One mail dated later and one earlier than today.
    MailRecord older, later;
    older.Construct(), later.Construct();
    older.id = 30, older.day = 2, older.month = 1, older.year = 2002;
    later.id = 31, later.day = 9, later.month = 3, later.year = 2002;
    g_mailStore.Append(older), g_mailStore.Append(later);
    // Entered oldest first, yet read newest first below: the new mail of day 4 falls between day 9
    // of the same month and the mail of month 1, giving 31, 900, 30.
    g_mailInbox.Add(30), g_mailInbox.Add(31);
    g_game.dayOfMonth = 4, g_game.month = 3, g_game.year = 2002;
    g_nextMessageId = 900;

    Person& p = g_persons[7];
    p.surname = 399, p.firstName = 149, p.female = 1;
    Seated(7, 0);
    g_componentAvailability.left[7] = 1;
    Frame();
    const MailRecord* mail = g_mailStore.FindById(900);
    ASSERT_NE(mail, nullptr);
    EXPECT_STREQ(mail->subject, "Resignation");
    EXPECT_EQ(std::string(mail->sender), std::string(29, 'S'));
    EXPECT_EQ(mail->day, 4);
    EXPECT_EQ(mail->month, 3);
    EXPECT_EQ(mail->year, 2002);
    EXPECT_EQ(g_nextMessageId, 901u);
    EXPECT_EQ(g_currentMailId, 900u);
    EXPECT_EQ(sounds, std::vector<i32>{kMailSoundNew});
    ASSERT_EQ(g_mailInbox.count, 3);
    EXPECT_EQ((std::vector<u32>{g_mailInbox.ids[0], g_mailInbox.ids[1], g_mailInbox.ids[2]}),
              (std::vector<u32>{31, 900, 30}));
    // Name tables and hook are shared with other tests, so all are put back.
    std::memset(g_surnames[399], 0, kStaffNameSize);
    std::memset(g_femaleFirstNames[149], 0, kStaffNameSize);
    g_simHooks.playMailSound = bound;
}

// The field takes 29 characters and a terminator: "Smith " uses 6, which leaves 23 of the first
// name. An index out of range, such as surname 400, counts as an empty name, but the space between
// stays, as in " John".
TEST(StaffNames, TheSenderJoinsSurnameAndFirstNameWithinTheField) {
    std::strcpy(g_surnames[12], "Smith");
    std::strcpy(g_maleFirstNames[40], "John");
    std::memset(g_femaleFirstNames[40], 'F', kStaffNameSize);  // a full slot, unterminated
    struct Case {
        i32 surname, first;
        bool female;
        std::string sender;
    } cases[] = {
        {12, 40, false, "Smith John"}, {12, 40, true, "Smith " + std::string(23, 'F')},
        {400, 40, false, " John"},     {-1, 150, false, " "},
        {12, -3, true, "Smith "},
    };
    for (const Case& k : cases) {
        char out[MailRecord::kSenderSize];
        // The female flag picks the table, so the same index 40 gives John or the run of F, which
        // must be cut by the size of the field since its slot has no terminator.
        JoinStaffName(out, sizeof out, k.surname, k.first, k.female);
        EXPECT_EQ(std::string(out), k.sender);
    }
    g_surnames[12][0] = g_maleFirstNames[40][0] = '\0';
    std::memset(g_femaleFirstNames[40], 0, kStaffNameSize);
}

}  // namespace
