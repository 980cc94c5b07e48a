// One open-space desk of three seats and its people while its seats change under them, through
// the office screen: a seat removed while its person walks there, added back, then asked for by a
// second person or a hire, and removed again. After every step: at most one figure a seat, no two
// persons on one workplace, nobody at work on a seat that is gone.
#include <string>
#include <vector>

#include "screens/OfficeGameFixture.h"

namespace {

using namespace officefix;

enum Op {
    kHire,      // the seat clicked with nobody selected, a new person hired onto it
    kHireOnto,  // a new person hired onto the seat highlighted as it stands
    kSend,      // figure `who` clicked onto the seat
    kCounter,   // figure `who` sent to the counter
    kRemove,    // the last seat of the desk removed through the open-space panel
    kAdd,       // a seat added back
    kArrive,    // frames until nobody walks to the desk any more
};

struct Step {
    Op op;
    int who = 0;  // the figure, by the order of the hires
    u32 seat = 0;
};

struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<u32> seated;  // the seat each hired figure works at in the end, 0 for none
};

// The department of the people of a stopped production line.
constexpr i32 kDeptStopped = 100;

class OfficeSeats : public OfficeGame {
protected:
    static Desk& TheDesk() { return g_openSpaceRoom->desks[0]; }

    // The next person of the market that has no figure yet.
    static i32 Unemployed() {
        for (i32 p = 1; p < kPersonRecords; ++p) {
            if (g_persons[p].company != 0) continue;
            bool figure = false;
            for (const Character& c : g_characterPool.characters)
                figure = figure || (c.active && c.person == p);
            if (!figure) return p;
        }
        return 0;
    }
    static int Active() {
        int n = 0;
        for (const Character& c : g_characterPool.characters) n += c.active ? 1 : 0;
        return n;
    }
    // Whoever heads for the desk, or sits at it.
    static bool Walking() {
        for (const Character& c : g_characterPool.characters)
            if (c.active && c.workplace == &TheDesk() && c.HasOrder(kOrderWalk)) return true;
        return false;
    }

    void Run(const Step& s) {
        Character* c = s.who < static_cast<int>(figures_.size()) ? figures_[s.who] : nullptr;
        switch (s.op) {
        case kHire:
        case kHireOnto: {
            if (s.op == kHire) {
                Command(OfficeScreen::kDeselect);
                ClickItem(TheDesk(), s.seat);
            } else {
                // Left by the last click that sent a figure there.
                ASSERT_EQ(V().highlightedItem, &TheDesk());
                ASSERT_EQ(V().highlightedSeat, s.seat);
            }
            Command(OfficeScreen::kCandidates);
            S().currentPerson = Unemployed();
            const int before = Active();
            Command(OfficeScreen::kHire);
            g_eventQueue.DropPending();
            if (g_interPanel.state != InterPanel::kClosed) Command(OfficeScreen::kProductCancel);
            Character* hired = nullptr;
            if (Active() > before)
                for (Character& f : g_characterPool.characters)
                    if (f.active && f.person == S().currentPerson) hired = &f;
            figures_.push_back(hired);
            return;
        }
        case kSend:
            ASSERT_NE(c, nullptr);
            Select(c);
            ClickItem(TheDesk(), s.seat);
            return;
        case kCounter:
            ASSERT_NE(c, nullptr);
            Select(c);
            Command(OfficeScreen::kCounter);
            return;
        case kRemove: ApplySeats(0, -1); return;
        case kAdd: ApplySeats(0, 1); return;
        case kArrive:
            h().RunFrames(2, 16);
            for (int i = 0; i < 3000 && Walking(); ++i) h().RunFrames(1, 16);
            EXPECT_FALSE(Walking()) << "still on the way after 48 s";
            return;
        }
    }

    // The seat the figure works at, 0 when it works at none of the desk's (a use with an order
    // behind it ends on the next frame).
    static u32 SeatedAt(const Character* c) {
        if (!c || !c->active || c->workplace != &TheDesk() || !c->HasOrder(kOrderUse) ||
            !c->orders[0].started || c->orderCount > 1)
            return 0;
        return c->seat;
    }

    static void Check() {
        const Desk& d = TheDesk();
        for (u32 s = 1; s <= kDeskSeats; ++s) {
            int holders = 0;
            for (const Character& c : g_characterPool.characters)
                holders += c.active && c.workplace == &d && c.seat == s ? 1 : 0;
            EXPECT_LE(holders, 1) << "seat " << s << " held by " << holders;
        }
        for (const Character& c : g_characterPool.characters) {
            const u32 s = SeatedAt(&c);
            if (!s) continue;
            EXPECT_TRUE(d.slotIndex != kEmptySlot && s <= d.seatCount)
                << "person " << c.person << " works at seat " << s << " that is gone";
            EXPECT_EQ(d.SeatedCharacter(s), &c) << "the desk does not know who sits at " << s;
            EXPECT_EQ(g_persons[c.person].workplace, d.SeatWorkplace(s))
                << "person " << c.person << " works at another workplace than its seat's";
        }
        // Each workplace of the company's production has one person at most, and only one that
        // the company still owns.
        std::vector<i32> held;
        for (i32 p = 1; p < kPersonRecords; ++p) {
            const Person& person = g_persons[p];
            if (person.company != Own() ||
                (person.department != kDeptProduction && person.department != kDeptStopped))
                continue;
            EXPECT_TRUE(NamesWorkplace(person.workplace) &&
                        g_workplaces[person.workplace].company == Own())
                << "person " << p << " works at a workplace sold with its seat";
            for (i32 w : held) EXPECT_NE(w, person.workplace) << "two persons on workplace " << w;
            held.push_back(person.workplace);
        }
    }

    std::vector<Character*> figures_;
};

TEST_F(OfficeSeats, ASeatRemovedUnderItsWalkerHasOnePersonAtMostWhateverFollows) {
    const Step hireTwo[] = {{kHire, 0, 1}, {kHire, 1, 2}, {kArrive}, {kSend, 0, 3}};
    const auto with = [&](std::vector<Step> rest) {
        std::vector<Step> steps(std::begin(hireTwo), std::end(hireTwo));
        steps.insert(steps.end(), rest.begin(), rest.end());
        return steps;
    };
    const Case cases[] = {
        {"removed while walking, then the arrival, removed again",
         with({{kRemove}, {kArrive}, {kRemove}, {kArrive}}),
         {0, 0}},
        {"removed, added back, a second figure sent to it, removed again",
         with({{kRemove}, {kAdd}, {kSend, 1, 3}, {kArrive}, {kRemove}, {kArrive}}),
         {0, 2}},
        {"removed, added back, a hire onto it, removed again",
         with({{kRemove}, {kAdd}, {kHire, 2, 3}, {kArrive}, {kRemove}, {kArrive}}),
         {0, 2, 0}},
        {"removed, added back, a hire onto it as it stayed highlighted, removed again",
         with({{kRemove}, {kAdd}, {kHireOnto, 2, 3}, {kArrive}, {kRemove}, {kArrive}}),
         {0, 2, 0}},
        {"removed, added back, the walker sits there, removed again",
         with({{kRemove}, {kAdd}, {kArrive}, {kSend, 1, 1}, {kArrive}, {kRemove}, {kArrive}}),
         {0, 1}},
        {"three figures: one at the counter sent to the seat added back",
         {{kHire, 0, 1},
          {kHire, 1, 2},
          {kHire, 2, 3},
          {kArrive},
          {kCounter, 2},
          {kSend, 0, 3},
          {kRemove},
          {kAdd},
          {kSend, 2, 3},
          {kArrive},
          {kRemove},
          {kArrive}},
         {0, 2, 0}},
        {"three figures: the seated one removed, added back, the hire takes it",
         {{kHire, 0, 1},
          {kHire, 1, 2},
          {kHire, 2, 3},
          {kArrive},
          {kRemove},
          {kAdd},
          {kHire, 3, 3},
          {kArrive}},
         {1, 2, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        figures_.clear();
        ShowPremises(kOpenSpacePremises);
        ApplySeats(0, 3);
        ASSERT_EQ(TheDesk().seatCount, 3);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            Run(c.steps[i]);
            Check();
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(figures_.size(), c.seated.size());
        for (size_t i = 0; i < figures_.size(); ++i)
            EXPECT_EQ(SeatedAt(figures_[i]), c.seated[i]) << "figure " << i;
    }
}

}  // namespace
