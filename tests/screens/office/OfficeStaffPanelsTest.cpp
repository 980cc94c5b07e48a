// The office's staff panels in a started game: the candidate list and its browse, the person
// card, the hire with the figure it places, the person file's salary and the firing.
#include <climits>
#include <cstring>
#include <string>

#include "screens/OfficeGameFixture.h"
#include "office/StaffNames.h"
#include "sim/staff/PersonCard.h"
#include "ui/TextLabel.h"

namespace {

using namespace officefix;

// The helpers prepare the global tables directly, such as g_persons and the salary field, and the
// tests then send the office screen's commands and read back the same tables, the open widget list
// and the figure pool.
class OfficeStaffPanels : public OfficeGame {
protected:
    // Person p as a candidate of the specialty, without an employer.
    static void Candidate(i32 p, i32 specialty, f32 asked = 23000.0f) {
        Person& q = g_persons[p];
        q.company = 0;
        q.specialty = specialty;
        q.askedSalary = asked;
    }
    // Matches on the active flag as well as the person number, because a released pool slot can
    // still be read and may carry an old number. Null means the person has no figure out.
    static Character* FigureOf(i32 p) {
        for (Character& c : g_characterPool.characters)
            if (c.active && c.person == p) return &c;
        return nullptr;
    }
    // True only while the panel slides, so it has to be read right after the command. Once enough
    // frames have run the state is kClosed and this is false again.
    static bool Closing() { return g_interPanel.state == InterPanel::kSlidingOut; }
    // The person file of a figure at the first research station.
    static Character* FileOf(u16 p, f32 salary) {
        // The salary is written before the command because the person file fills its field from
        // g_persons when it opens. Without a figure from Staff, null comes back and nothing is
        // selected.
        Character* c = Staff(p, *PlacedItem(1, 0));
        if (!c) return nullptr;
        g_persons[p].salary = salary;
        Select(c);
        Command(OfficeScreen::kPersonFile);
        return c;
    }
    static void SetField(const char* digits) {
        // Puts the digits in without any key handling. The confirming test goes through OnChar
        // instead, where typed characters can be refused.
        S().salaryField.SetNumber(digits, static_cast<u32>(std::strlen(digits)));
    }
};

// ---- The candidate list.

TEST_F(OfficeStaffPanels, BrowsingVisitsTheMatchingRowsBothWaysAndWraps) {
    Candidate(31, 0);
    Candidate(32, 90);
    Candidate(33, 70);  // another specialty
    Candidate(34, 0);
    g_persons[34].company = 2;  // hired elsewhere
    // Each pair is a row and the person in it. Only rows 5 and 20 can be shown: row 10 has the
    // wrong specialty, row 12 is employed, and row 15 holds a number that must be passed over.
    // Specialties 0 and 90 both count as matches here.
    Candidates({{5, 31}, {10, 33}, {12, 34}, {15, 700}, {20, 32}});
    Command(OfficeScreen::kCandidates);
    EXPECT_EQ(S().candidateRow, 5);
    EXPECT_EQ(S().currentPerson, 31);
    EXPECT_EQ(S().confirm.event.id, OfficeScreen::kHire);
    EXPECT_TRUE(InOpenList(&S().portrait));
    EXPECT_EQ(S().salaryValue, 23000);
    // With two matching rows, either command swaps 5 and 20. Within each pair of steps, one skips
    // the rows between them and the other wraps round the end of the list, so both are covered in
    // both directions.
    const struct {
        u16 command;
        i32 row;
    } walk[] = {{2001, 20}, {2001, 5}, {2000, 20}, {2000, 5}};
    for (const auto& w : walk) {
        Command(w.command, kEventHeld);
        EXPECT_EQ(S().candidateRow, w.row);
    }
    // Hired by another path: nobody matches any more.
    g_persons[31].company = g_persons[32].company = 2;
    // The employers changed while the panel was open, so the browse has to test every row afresh,
    // the current one included, and stop after a full turn instead of searching on.
    Command(OfficeScreen::kNextCandidate, kEventHeld);
    EXPECT_TRUE(InOpenList(&S().noCandidate));
    EXPECT_FALSE(InOpenList(&S().portrait));
}

TEST_F(OfficeStaffPanels, NoCandidateShowsTheMessageClosedByEveryCancel) {
    Candidates({});
    for (u16 cancel :
         {OfficeScreen::kCancel, OfficeScreen::kOpenSpaceCancel, OfficeScreen::kProductCancel}) {
        SCOPED_TRACE(cancel);
        // 30 frames of 20 ms let the panel of the previous pass finish sliding out, so each cancel
        // command starts from a closed panel.
        h().RunFrames(30, 20);
        ASSERT_EQ(g_interPanel.state, InterPanel::kClosed);
        // Taken before opening, since the open panel disables this button and closing must give
        // back the state it had.
        const u8 before = Button(3);
        S().cancel.SetCommand(cancel, 0, 0, 0);  // as the last panel left it
        Command(OfficeScreen::kCandidates);
        EXPECT_TRUE(InOpenList(&S().noCandidate));
        EXPECT_TRUE(InOpenList(&S().cancel));
        EXPECT_FALSE(InOpenList(&S().confirm));
        EXPECT_EQ(Button(3), kStateDisabled);
        // The command is read from the widget, as a click would send it, because opening the panel
        // may have set another than the one left there above.
        Command(S().cancel.event.id);
        EXPECT_TRUE(Closing());
        EXPECT_EQ(Button(3), before);
    }
}

// ---- The person card.

TEST_F(OfficeStaffPanels, TheCardShowsTheTextsAndFaceOfItsCodes) {
    Person& p = g_persons[40];
    for (i32 code = 0; code <= 90; code += 10) {
        p.specialty = code;
        S().FillPersonCard(40);
        // Codes go in tens and each owns two neighbouring texts: code 30 gives texts 6 and 7, code
        // 90 gives 18 and 19.
        EXPECT_EQ(Text(S().specialityLabels[0]), S().specialityTexts[code / 5]) << code;
        EXPECT_EQ(Text(S().specialityLabels[1]), S().specialityTexts[code / 5 + 1]) << code;
    }
    // Portraits 24 and 25 share the last pair, texts 48 and 49.
    const struct { i32 portrait, pair; } minds[] = {{0, 0}, {24, 24}, {25, 24}};
    for (const auto& m : minds) {
        p.portrait = m.portrait;
        S().FillPersonCard(40);
        EXPECT_EQ(Text(S().mindLabels[0]), S().mindTexts[2 * m.pair]) << m.portrait;
        EXPECT_EQ(Text(S().mindLabels[1]), S().mindTexts[2 * m.pair + 1]) << m.portrait;
    }
    for (i32 mood = -2; mood <= 2; ++mood) {
        p.moodState = mood;
        S().FillPersonCard(40);
        // Moods run from -2 to 2, so the index is shifted by 2: -2 reads text 0 and 2 reads text
        // 4.
        EXPECT_EQ(Text(S().moralLabel), S().moralTexts[mood + 2]) << mood;
    }
    const struct {
        i32 mind, frame;
    } faces[] = {{7, 7}, {9, 12}, {18, 24}, {100, 0}, {104, 21}, {107, 23}};
    for (const auto& f : faces) {
        p.mind = f.mind;
        S().FillPersonCard(40);
        EXPECT_EQ(S().portrait.shown, kShown) << f.mind;
        EXPECT_EQ(S().portrait.anim.frame, f.frame) << f.mind;
    }
    // Far beyond a 32-bit integer, where a plain cast from float is undefined. The gauge must
    // saturate.
    p.skill = 1e30f;
    S().FillPersonCard(40);
    EXPECT_EQ(S().skillGauge.value, INT32_MAX);

    // Outside their tables: nothing shown.
    p.specialty = 100;
    p.portrait = 26;
    p.moodState = 3;
    p.surname = 400;
    S().FillPersonCard(40);
    for (const TextLabel* l :
         {&S().specialityLabels[0], &S().specialityLabels[1], &S().mindLabels[0],
          &S().mindLabels[1], &S().moralLabel, &S().nameLabel})
        EXPECT_EQ(Text(*l), "");
    // The portrait is still shown from the calls above, so this checks that person 0 actively
    // hides it.
    S().FillPersonCard(0);
    EXPECT_EQ(S().portrait.shown, kHidden);
    // A face the bank does not hold is not drawn.
    EXPECT_EQ(PortraitFrameIn(104, 21), -1);
    // The second argument is the number of frames in the bank: frame 21 needs 22 of them, as 21
    // end at index 20.
    EXPECT_EQ(PortraitFrameIn(104, 22), 21);
}

TEST(OfficeStaffLooks, LookCodesGiveTheWalkingLooks) {
    const struct {
        i32 code;
        u8 look;
    } cases[] = {{0, 0},  {1, 0}, {2, 2},  {3, 1},  {8, 5},   {14, 6},
                 {15, 7}, {7, 7}, {16, 0}, {-1, 0}, {1000, 0}};
    // Codes without a look of their own, below the table (-1) or above it (16, 1000), give look 0.
    for (const auto& c : cases) EXPECT_EQ(WalkingLookOf(c.code), c.look) << c.code;
}

// ---- Hiring.

TEST_F(OfficeStaffPanels, AHireSeatsTheCandidateWithAFigureAtTheHighlightedItem) {
    Candidate(50, 0, 27000.0f);
    g_persons[50].look = 8;
    Candidates({{0, 50}});
    // Without a highlighted item only the sound plays.
    Command(OfficeScreen::kCandidates);
    // Drops the sounds made so far, so that Effects() lists just what the hire plays.
    h().audio.plays.clear();
    Command(OfficeScreen::kHire);
    EXPECT_EQ(Effects(), std::vector<int>{kEffectConfirm});
    EXPECT_EQ(g_persons[50].company, 0);
    EXPECT_FALSE(Closing());
    Command(OfficeScreen::kCancel);
    h().RunFrames(30, 20);

    OfficeItem* station = PlacedItem(1, 0);
    ClickItem(*station);
    // Copied now because the hire clears the highlight, and the new figure is expected on this
    // very cell.
    const i32 cx = V().highlightCellX, cy = V().highlightCellY;
    Command(OfficeScreen::kCandidates);
    Command(OfficeScreen::kHire);
    const Person& p = g_persons[50];
    EXPECT_EQ(p.company, Own());
    EXPECT_FLOAT_EQ(p.salary, 27000.0f);
    EXPECT_EQ(p.department, kDeptResearch);
    Character* c = FigureOf(50);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->workplace, station);
    EXPECT_EQ(station->user, c);
    // Look code 8 becomes walking look 5, as in the table of look codes above.
    EXPECT_EQ(c->look, 5);
    EXPECT_EQ(c->cellX, cx);
    EXPECT_EQ(c->cellY, cy);
    EXPECT_TRUE(V().currentMap->cells[cx][cy].HasOccupant(c));
    EXPECT_EQ(V().highlightedItem, nullptr);
    EXPECT_TRUE(Closing());
    // The hired person's row in the market is emptied, so the list cannot offer them a second
    // time.
    EXPECT_EQ(g_hiringMarket.candidates[HiringMarket::CandidateIndex(0, Own())], 0);
    // Again: no highlighted item, nothing more.
    const u32 active = g_characterPool.AnyActive();
    Command(OfficeScreen::kHire);
    EXPECT_EQ(g_characterPool.AnyActive(), active);
    EXPECT_EQ(FigureOf(50), c);
}

TEST_F(OfficeStaffPanels, AHireOnTheOpenSpaceBeforeTheLaunchOpensTheProductPanelNextFrame) {
    ShowPremises(0);
    ASSERT_EQ(g_openSpaceRoom->AddSeatA(g_premisesMaps[0], kNoWorkplace), 1u);
    RebuildPremises(0);
    Desk& desk = g_openSpaceRoom->desks[0];
    // Every entry is set, so the list looks for production people whichever one the clicked seat
    // leads it to.
    for (i32& code : V().candidateCodes) code = kSpecProduction;
    Candidate(60, kSpecProduction);
    Candidates({{3, 60}});
    ClickItem(desk, 1);
    ASSERT_EQ(V().highlightedItem, &desk);
    Command(OfficeScreen::kCandidates);
    Command(OfficeScreen::kHire);
    EXPECT_EQ(g_persons[60].company, Own());
    EXPECT_EQ(desk.SeatedCharacter(1), FigureOf(60));
    // Unlike a hire at a research station, this one keeps the panel out, because the product panel
    // takes its place.
    EXPECT_FALSE(Closing());
    // The frames last 0 ms: the switch depends on a frame being run, not on time passing.
    h().RunFrames(2, 0);
    EXPECT_EQ(S().confirm.event.id, OfficeScreen::kProductConfirm);
    EXPECT_TRUE(InOpenList(&S().launchToggle));
}

TEST_F(OfficeStaffPanels, WithEveryFigureOutAHireChangesNothing) {
    Candidate(51, 0);
    Candidates({{0, 51}});
    ClickItem(*PlacedItem(1, 0));
    // Drains the pool, so the hire finds no figure. It must notice this before it writes anything:
    // the person stays a candidate, and the highlight and panel stay for another try.
    for (int i = 0; i < kPoolCharacters; ++i) ASSERT_NE(g_characterPool.Allocate(), nullptr);
    Command(OfficeScreen::kCandidates);
    Command(OfficeScreen::kHire);
    EXPECT_EQ(g_persons[51].company, 0);
    EXPECT_NE(V().highlightedItem, nullptr);
    EXPECT_FALSE(Closing());
    EXPECT_EQ(S().confirm.event.id, OfficeScreen::kHire);
}

// ---- The person file.

TEST_F(OfficeStaffPanels, SalaryStepsHoldTheFloorAndSaturate) {
    ASSERT_NE(FileOf(70, 21000.0f), nullptr);
    EXPECT_EQ(S().ReadSalaryField(), 21000);
    EXPECT_EQ(S().confirm.event.id, OfficeScreen::kSetSalary);
    EXPECT_EQ(S().cancel.event.id, OfficeScreen::kCancel);
    // Steps are 1000. 10500 down would be 9500 and is held at 10000; 2147483000 up would pass
    // INT32_MAX and stops there. An empty field counts as 0: up gives 1000, since the floor
    // applies to steps down only, and down gives 10000.
    const struct {
        const char* field;
        u16 command;
        i32 result;
    } cases[] = {{"10500", 2100, 10000},          {"10000", 2100, 10000}, {"10000", 2101, 11000},
                 {"2147483000", 2101, INT32_MAX}, {"", 2101, 1000},       {"", 2100, 10000}};
    for (const auto& c : cases) {
        SetField(c.field);
        Command(c.command, kEventHeld);
        EXPECT_EQ(S().ReadSalaryField(), c.result) << c.field << " " << c.command;
    }
}

// clang-format off
TEST_F(OfficeStaffPanels, ConfirmingWritesOnlyASalaryInRange) {
    // Both ends of the range, 10000 and 499999, are accepted, and their outer neighbours refused.
    // The 19-digit entry does not fit 32 bits and must not wrap into range.
    const struct {
        const char* typed;
        bool written;
    } cases[] = {{"499999", true}, {"10000", true}, {"9999", false}, {"500000", false},
                 {"1234567890123456789", false}, {"", false}, {"abc", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NE(FileOf(71, 21000.0f), nullptr);
        // Typed into the field as the keys give it: the old digits out, the new in.
        TextInputField& f = S().salaryField;
        f.BeginEdit();
        // Character 8 is backspace. Twelve are more than the five digits of 21000, so the field is
        // surely empty, and the surplus ones must do no harm.
        for (int i = 0; i < 12; ++i) f.OnChar(8);
        for (const char* ch = c.typed; *ch; ++ch) f.OnChar(static_cast<u8>(*ch));
        Command(OfficeScreen::kSetSalary);
        if (c.written) {
            // std::stoi throws on an empty or non-numeric string, so it is called only for the
            // accepted entries.
            EXPECT_FLOAT_EQ(g_persons[71].salary, static_cast<f32>(std::stoi(c.typed)));
            EXPECT_EQ(S().salaryError.shown, kHidden);
            EXPECT_TRUE(Closing());
        } else {
            EXPECT_FLOAT_EQ(g_persons[71].salary, 21000.0f);
            EXPECT_EQ(S().salaryError.shown, kShown);
            EXPECT_FALSE(Closing());
            // The refusal says what a salary may be, whichever way it was wrong, in its room.
            const std::string said = Text(S().salaryError);
            EXPECT_NE(said.find("10,000"), std::string::npos) << said;
            EXPECT_NE(said.find("499,999"), std::string::npos) << said;
            EXPECT_LE(TextWidthOf(S().salaryError), S().salaryError.right - S().salaryError.left) << said;
        }
        // The edit ends, as a click on any other widget ends it: no later test finds it typing.
        f.Validate();
        // Each entry gets a new game, because person 71 is seated at the same station every time
        // and a refusal leaves the panel open. Ending on SetUp keeps the framework's own TearDown
        // paired.
        TearDown();
        SetUp();
    }
}
// clang-format on

TEST_F(OfficeStaffPanels, FiringPaysSixMonthsOnceAndTakesTheFigureOffTheMap) {
    Character* c = FileOf(72, 30000.0f);
    ASSERT_NE(c, nullptr);
    // Station, cell and cash are noted first, since the firing unlinks the figure from all of
    // them.
    OfficeItem* station = c->workplace;
    const u16 cx = c->cellX, cy = c->cellY;
    const f32 cash = g_companies[Own()].cash;
    Command(OfficeScreen::kFire);
    // Six months at 30000 make 180000.
    EXPECT_FLOAT_EQ(g_companies[Own()].cash, cash - 180000.0f);
    EXPECT_EQ(g_persons[72].company, 0);
    EXPECT_EQ(c->active, 0u);
    EXPECT_EQ(c->orderCount, 0);
    EXPECT_FALSE(V().currentMap->cells[cx][cy].HasOccupant(c));
    EXPECT_EQ(station->user, nullptr);
    EXPECT_EQ(V().selectedCharacter, nullptr);
    EXPECT_TRUE(Closing());
    // Fired again, after leaving: refused, nothing paid.
    Command(OfficeScreen::kFire);
    EXPECT_FLOAT_EQ(g_companies[Own()].cash, cash - 180000.0f);
}

TEST_F(OfficeStaffPanels, PanelsOpenedManyTimesKeepEveryListAsItWas) {
    Candidate(80, 0);
    Candidates({{0, 80}});
    ASSERT_NE(FileOf(81, 20000.0f), nullptr);
    Command(OfficeScreen::kCancel);
    // The baseline is taken after one file has been opened and cancelled, so the loop must come
    // back to exactly this count.
    const u16 widgets = S().widgetCount;
    for (int i = 0; i < 80; ++i) {
        Command(OfficeScreen::kCandidates);
        // No frames run between these commands, so each panel opens while the last one is still
        // closing.
        Command(S().cancel.event.id);
        Command(OfficeScreen::kPersonFile);
        Command(OfficeScreen::kCancel);
    }
    EXPECT_EQ(S().widgetCount, widgets);
    const Screen* lists[] = {&S(), &g_interPanel.openList, &g_interPanel.closedList};
    for (const Screen* list : lists) {
        // Exactly one entry is required in each list: 0 means the button was lost, 2 or more that
        // reopening added it again. A total count alone could hide one widget lost and another
        // doubled.
        int desk = 0;
        for (u16 i = 0; i < list->widgetCount; ++i)
            desk += list->widgets[i] == &S().deskButton ? 1 : 0;
        EXPECT_EQ(desk, 1);
    }
}

}  // namespace
