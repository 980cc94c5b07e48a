// Months of a full office, run as a player runs it: the staff pool's 300 figures hired through the
// office screen onto the furniture of the four premises, moved to other workplaces, sent to the
// counter and fired; breaks and quits from the day step; furniture added to the furnished rooms and
// removed, the open space's seats changed every week, and seats removed under the people walking
// to them and added back, then asked for by others and by hires. After every frame: every reserved
// standing spot has its holder, no seat is held twice, nobody works at a seat that is gone or at a
// workplace sold with it, no figure stands on a blocked cell or off its map, stays still away from
// where it walks or walks for longer than two minutes, every figure stands in its cell's list,
// so the view draws it and a click finds it, and no two figures sit, work or stand on one
// sub-cell. Five seeds, 48 days each; LARKMOOR_OFFICE_DAYS=620 plays a whole game's worth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "office/Building.h"
#include "office/BuildingSpot.h"
#include "office/Character.h"
#include "office/CharacterPool.h"
#include "office/Desk.h"
#include "office/OfficeItem.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "office/Premises.h"
#include "office/Room.h"
#include "screens/GameScreens.h"
#include "screens/ScreenFixture.h"
#include "screens/InterPanel.h"
#include "screens/office/OfficeScreen.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/Random.h"
#include "sim/staff/Person.h"
#include "sim/staff/Workplace.h"

namespace {

constexpr int kDays = 48;          // a little over two months
constexpr unsigned kFrameMs = 20;  // 300 frames a day at the speed of 6 s a day
constexpr u32 kStillMs = 4000;     // longer than any figure rests on its way
constexpr u32 kLongestWalkMs = 120000;
constexpr int kSpotsPerBuilding = kBuildingSpots;

struct Place {
    OfficeItem* item;
    u32 seat;  // 0 for an item
};

// What the run did, for the record.
struct Tally {
    int frames = 0, days = 0, hires = 0, firings = 0, quits = 0, redirects = 0, counter = 0;
    int seatChanges = 0, added = 0, removed = 0;
    int reAdded = 0;    // seats added back while the person sent there was still on the way
    int contested = 0;  // clicks and hires onto seats held by walking figures, all refused
    int walled = 0;  // workplaces a figure holds or comes back to, walled in by a furniture change
    u32 longestWalk = 0;
};

// Where a figure stands, to tell whether it moved.
struct Pose {
    u16 cellX, cellY, subX, subY, phaseX, phaseY;
    i32 x, y;
    OfficeMap* map;
    bool operator==(const Pose&) const = default;
};

Pose PoseOf(const Character& c) {
    return {c.cellX, c.cellY, c.subCellX, c.subCellY, c.stepPhaseX, c.stepPhaseY, c.x, c.y, c.map};
}

class OfficeLongRun : public testing::TestWithParam<u32> {
protected:
    void SetUp() override {
        copy_.Use();
        ASSERT_TRUE(h_.Launch());
        h_.StartGame(0, 2);
        SeedRandom(GetParam());
        rng_.seed(GetParam());
        g_game.clockRunning = 1;
        ASSERT_TRUE(g_game.SetSpeedIndex(2));
        ASSERT_EQ(g_game.GetDayInterval(), 6000);
        own_ = g_ownSlot.companyCopy;
        Rich();
        ShowPremises(1);
    }
    void TearDown() override {
        for (Character& c : g_characterPool.characters)
            if (c.active) c.LeaveCell();
        g_characterPool.ResetAll();
    }

    // ---- The player's side

    static OfficeScreen& S() { return g_officeScreen; }
    static OfficeView& V() { return g_officeView; }
    void Rich() { g_companies[own_].cash = 1.0e9f; }

    static void Command(u16 id, u32 kind = kEventReleased) {
        UiEvent e;
        e.id = id;
        e.kind = kind;
        S().HandleEvent(&e);
    }
    static void ClickPlace(const Place& p) {
        p.item->PrepareEvent(p.seat);
        UiEvent e = p.item->event;
        e.param = static_cast<u16>(p.seat);
        S().HandleEvent(&e);
    }
    void ShowPremises(i32 k) {
        static constexpr u16 kButton[kPremisesCount] = {OfficeScreen::kPremises0,
                                                        OfficeScreen::kPremises1,
                                                        OfficeScreen::kPremises2,
                                                        OfficeScreen::kPremises3};
        if (h_.CurrentScreen() != &g_officeScreen) {
            V().currentMap = &g_premisesMaps[k];
            V().currentBuilding = &g_buildings[k];
            g_app.SwitchScreen(&g_officeScreen, true);
        } else if (OfficeScreen::CurrentPremises() != k) {
            Command(kButton[k]);
        }
    }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    static bool Holds(const Character& c, OfficeItem* item, u32 seat) {
        return c.active && c.workplace == item && (item->IsPlainItem() || c.seat == seat);
    }
    static bool Taken(OfficeItem* item, u32 seat) {
        for (const Character& c : g_characterPool.characters)
            if (Holds(c, item, seat) || (c.active && c.breakWorkplace == item)) return true;
        return false;
    }
    // The furniture of premises k that nobody holds, walks to or comes back to, seat by seat.
    static std::vector<Place> FreePlaces(i32 k) {
        std::vector<Place> out;
        for (Room& r : g_buildings[k].rooms) {
            if (r.UsesDesks()) {
                for (Desk& d : r.desks) {
                    if (d.slotIndex == kEmptySlot || !d.placed) continue;
                    const u32 seats = d.objectType == kTypeOfficeDesk ? 1 : d.seatCount;
                    for (u32 s = 1; s <= seats; ++s)
                        if (!d.SeatTaken(s) && !d.SeatInUse(s) && !Taken(&d, s))
                            out.push_back({&d, s});
                }
            } else if (r.type != kRoomCentral) {
                for (OfficeItem& it : r.items)
                    if (it.slotIndex != kEmptySlot && !it.busy && !it.inUse && !it.user &&
                        !Taken(&it, 0))
                        out.push_back({&it, 0});
            }
        }
        return out;
    }
    std::vector<Character*> Figures(i32 k) {
        std::vector<Character*> out;
        for (Character& c : g_characterPool.characters)
            if (c.active && c.map == &g_premisesMaps[k]) out.push_back(&c);
        return out;
    }
    i32 Unemployed() {
        std::vector<i32> free;
        for (i32 p = 1; p < kPersonRecords; ++p) {
            if (g_persons[p].company != 0) continue;
            bool figure = false;
            for (const Character& c : g_characterPool.characters)
                figure = figure || (c.active && c.person == p);
            if (!figure) free.push_back(p);
        }
        return free.empty() ? 0 : free[static_cast<size_t>(Pick(static_cast<int>(free.size())))];
    }
    static int Active() {
        int n = 0;
        for (const Character& c : g_characterPool.characters) n += c.active ? 1 : 0;
        return n;
    }

    // A free workplace highlighted, the candidate list opened and a person of the market hired onto
    // it.
    void Hire(i32 k) {
        const std::vector<Place> places = FreePlaces(k);
        const i32 p = Unemployed();
        if (places.empty() || !p) return;
        ShowPremises(k);
        HireOnto(places[static_cast<size_t>(Pick(static_cast<int>(places.size())))], p);
    }
    // The place clicked with nobody selected, and the person hired onto it when that highlighted
    // it.
    void HireOnto(const Place& place, i32 person) {
        Command(OfficeScreen::kDeselect);
        ClickPlace(place);
        if (!V().highlightedItem) return;
        Command(OfficeScreen::kCandidates);
        S().currentPerson = person;
        const int before = Active();
        Command(OfficeScreen::kHire);
        tally_.hires += Active() - before;
        // The open space's product panel follows a hire there: closed again.
        g_eventQueue.DropPending();
        if (g_interPanel.state != InterPanel::kClosed) Command(OfficeScreen::kProductCancel);
    }
    // A figure of premises k, picked on the map.
    Character* Select(i32 k) {
        std::vector<Character*> figures = Figures(k);
        if (figures.empty()) return nullptr;
        ShowPremises(k);
        Command(OfficeScreen::kDeselect);
        Character* c = figures[static_cast<size_t>(Pick(static_cast<int>(figures.size())))];
        c->OnClick();
        return V().selectedCharacter == c ? c : nullptr;
    }
    // The open space's desk of the kind whose last seat a removal takes, or null.
    static Desk* LastDesk(bool kindB) {
        for (int n = kRoomSlots - 1; n >= 0; --n) {
            Desk& d = g_openSpaceRoom->desks[n];
            if (d.slotIndex != kEmptySlot &&
                d.objectType == (kindB ? kTypeOpenSpaceDeskB : kTypeOpenSpaceDeskA))
                return &d;
        }
        return nullptr;
    }
    static Character* WalkerTo(const Desk* d, u32 seat) {
        for (Character& c : g_characterPool.characters)
            if (c.active && c.workplace == d && c.seat == seat && c.HasOrder(kOrderWalk)) return &c;
        return nullptr;
    }
    // The last seat of a kind taken from under the person walking there (one is sent there when
    // nobody is), and added back now or after a few frames.
    void RemoveUnderWalker() {
        const bool kindB = Chance(0.5);
        Desk* d = LastDesk(kindB);
        if (!d || reAddAt_ >= 0) return;
        const u32 seat = d->seatCount;
        if (!WalkerTo(d, seat)) {
            if (d->SeatTaken(seat) || d->SeatInUse(seat) || Taken(d, seat)) return;
            Character* c = Select(kOpenSpacePremises);
            if (!c) return;
            ClickPlace({d, seat});
            if (!WalkerTo(d, seat)) return;
        }
        ChangeSeats(kindB ? -1 : 0, kindB ? 0 : -1);
        reAddKindB_ = kindB;
        reAddDesk_ = d;
        reAddSeat_ = seat;
        reAddAt_ = tally_.frames + Pick(3) * Pick(20);
        if (reAddAt_ == tally_.frames) ReAdd();
    }
    void ReAdd() {
        reAddAt_ = -1;
        ChangeSeats(reAddKindB_ ? 1 : 0, reAddKindB_ ? 0 : 1);
        Desk* d = reAddDesk_;
        if (d->slotIndex == kEmptySlot || d->seatCount < reAddSeat_ || !WalkerTo(d, reAddSeat_))
            return;
        ++tally_.reAdded;
        Contest(kOpenSpacePremises);
    }
    // A seat of premises k that a figure walks to, clicked for another figure and for a hire.
    void Contest(i32 k) {
        std::vector<Place> held;
        for (Room& r : g_buildings[k].rooms) {
            if (!r.UsesDesks()) continue;
            for (Desk& d : r.desks)
                for (u32 s = 1; s <= d.seatCount && d.slotIndex != kEmptySlot && d.placed; ++s)
                    if (WalkerTo(&d, s)) held.push_back({&d, s});
        }
        if (held.empty()) return;
        const Place p = held[static_cast<size_t>(Pick(static_cast<int>(held.size())))];
        ++tally_.contested;
        if (Select(k)) ClickPlace(p);
        if (const i32 person = Unemployed(); person && Active() < kPoolCharacters)
            HireOnto(p, person);
    }
    void Redirect(i32 k) {
        Character* c = Select(k);
        const std::vector<Place> places = FreePlaces(k);
        if (!c || places.empty()) return;
        ClickPlace(places[static_cast<size_t>(Pick(static_cast<int>(places.size())))]);
        tally_.redirects += c->workplace && !c->selected ? 1 : 0;
    }
    void Counter(i32 k) {
        Character* c = Select(k);
        if (!c || c->atSpot) return;
        Command(OfficeScreen::kCounter);
        tally_.counter += V().selectedCharacter == nullptr ? 1 : 0;
    }
    void Fire(i32 k) {
        Character* c = Select(k);
        if (!c) return;
        Command(OfficeScreen::kPersonFile);
        Command(OfficeScreen::kFire);
        tally_.firings += c->active ? 0 : 1;
    }
    // A person's pay cut to nothing: the mood collapses and the person quits within a day.
    void Underpay() {
        std::vector<Character*> all;
        for (Character& c : g_characterPool.characters)
            if (c.active && IsPersonIndex(c.person) && g_persons[c.person].company == own_)
                all.push_back(&c);
        if (!all.empty())
            g_persons[all[static_cast<size_t>(Pick(static_cast<int>(all.size())))]->person].salary =
                100.0f;
    }
    // A placed item (or a free office desk) highlighted and another like it added beside the
    // others.
    void AddFurniture(i32 k) {
        std::vector<Place> items;
        for (const Place& p : FreePlaces(k))
            if (!p.item->IsPlainItem() && static_cast<Desk*>(p.item)->objectType == kTypeOfficeDesk)
                items.push_back(p);
        for (Room& r : g_buildings[k].rooms)
            for (OfficeItem& it : r.items)
                if (!r.UsesDesks() && r.type != kRoomCentral && it.slotIndex != kEmptySlot)
                    items.push_back({&it, 0});
        if (items.empty()) return;
        ShowPremises(k);
        Command(OfficeScreen::kDeselect);
        ClickPlace(items[static_cast<size_t>(Pick(static_cast<int>(items.size())))]);
        const int before = PlacedItems(k);
        const int walled = WalledIn(k);
        Command(OfficeScreen::kAddFurniture);
        tally_.added += PlacedItems(k) - before;
        tally_.walled += std::max(0, WalledIn(k) - walled);
    }
    // The figures of premises k whose workplace, or the one they come back to after a break, no
    // way leads to from the counter.
    static int WalledIn(i32 k) {
        const OfficeMap& map = g_premisesMaps[k];
        const BuildingSpot& counter = g_buildings[k].spots[0];
        int n = 0;
        for (Character& c : g_characterPool.characters) {
            if (!c.active || c.map != &map) continue;
            OfficeItem* w = c.breakWorkplace ? c.breakWorkplace : c.workplace;
            if (!w || dynamic_cast<BuildingSpot*>(w) || w->slotIndex == kEmptySlot) continue;
            w->PrepareEvent(c.breakWorkplace ? c.breakSeat : c.seat);
            n += map.walk.Reaches(static_cast<i32>(counter.walkSubCellX),
                                  static_cast<i32>(counter.walkSubCellY),
                                  static_cast<i32>(w->event.kind), static_cast<i32>(w->event.data))
                     ? 0
                     : 1;
        }
        return n;
    }
    // A removable piece that nobody holds, highlighted and removed.
    void RemoveFurniture(i32 k) {
        std::vector<Place> items;
        for (const Place& p : FreePlaces(k))
            if (p.item->IsPlainItem() && p.item->removable) items.push_back(p);
        if (items.empty()) return;
        ShowPremises(k);
        Command(OfficeScreen::kDeselect);
        ClickPlace(items[static_cast<size_t>(Pick(static_cast<int>(items.size())))]);
        const int before = PlacedItems(k);
        const int walled = WalledIn(k);
        Command(OfficeScreen::kRemoveFurniture);
        tally_.removed += before - PlacedItems(k);
        tally_.walled += std::max(0, WalledIn(k) - walled);
    }
    static int PlacedItems(i32 k) {
        int n = 0;
        for (Room& r : g_buildings[k].rooms)
            for (u32 i = 0; i < kRoomSlots; ++i)
                n += (r.UsesDesks() ? r.desks[i].slotIndex : r.items[i].slotIndex) != kEmptySlot
                         ? 1
                         : 0;
        return n;
    }
    static int Seats() {
        int n = 0;
        for (const Desk& d : g_openSpaceRoom->desks)
            n += d.slotIndex != kEmptySlot ? d.seatCount : 0;
        return n;
    }
    // The open-space panel: seats of kind B and A added or removed, and confirmed.
    void ChangeSeats(i32 changeB, i32 changeA) {
        ShowPremises(kOpenSpacePremises);
        Command(OfficeScreen::kDeselect);
        Command(OfficeScreen::kOpenSpacePanel);
        for (i32 i = 0; i < (changeB < 0 ? -changeB : changeB); ++i)
            Command(changeB < 0 ? OfficeScreen::kDeskBDown : OfficeScreen::kDeskBUp, kEventHeld);
        for (i32 i = 0; i < (changeA < 0 ? -changeA : changeA); ++i)
            Command(changeA < 0 ? OfficeScreen::kDeskADown : OfficeScreen::kDeskAUp, kEventHeld);
        const int before = Seats();
        const int walled = WalledIn(kOpenSpacePremises);
        Command(OfficeScreen::kOpenSpaceConfirm);
        tally_.seatChanges += std::abs(Seats() - before);
        tally_.walled += std::max(0, WalledIn(kOpenSpacePremises) - walled);
    }

    // One of the player's doings, now and then. Until the office is full, a hire or a piece of
    // furniture to hire onto nearly every frame.
    void Play() {
        const i32 k = Pick(kPremisesCount);
        const int staff = Active();
        if (staff < kPoolCharacters && Chance(0.6)) {
            if (!FreePlaces(k).empty()) return Hire(k);
            if (k != kOpenSpacePremises) return AddFurniture(k);
            return;
        }
        if (!Chance(0.12)) return;
        switch (Pick(11)) {
        case 0:
        case 1: return Redirect(k);
        case 2: return Counter(k);
        case 3:
            if (staff > 250) Fire(k);
            return;
        case 4:
            if (staff > 250) Underpay();
            return;
        case 5: return AddFurniture(k);
        case 6: return RemoveFurniture(k);
        case 7: return RemoveUnderWalker();
        case 8: return Contest(k);
        case 9: return AddFurniture(k == kOpenSpacePremises ? 1 + Pick(3) : k);
        default: return ShowPremises(k);
        }
    }
    // The weekly change of the open space's seats, after it was filled on the first day.
    void Weekly() { ChangeSeats(Pick(9) - 4, Pick(9) - 4); }

    // ---- What must hold after every frame

    void Check() {
        CheckSpots();
        CheckSeats();
        CheckFigures();
        CheckOneFigurePerSubCell();
    }
    // Nobody sits, works or stands where another already does: walkers pass one another, but
    // two figures at rest never share a sub-cell.
    void CheckOneFigurePerSubCell() {
        resting_.clear();
        for (const Character& c : g_characterPool.characters) {
            if (!c.active || c.orderCount == 0 || !c.orders[0].started) continue;
            if (c.orders[0].kind != kOrderUse && c.orders[0].kind != kOrderWait) continue;
            resting_.push_back({{c.map, (static_cast<u32>(c.subCellX) << 16) | c.subCellY}, &c});
        }
        std::sort(resting_.begin(), resting_.end());
        for (size_t i = 1; i < resting_.size(); ++i) {
            if (resting_[i].first != resting_[i - 1].first) continue;
            const Character& a = *resting_[i - 1].second;
            const Character& b = *resting_[i].second;
            FAIL() << Where() << "persons " << a.person << " and " << b.person
                   << " both at rest on sub-cell (" << a.subCellX << ", " << a.subCellY << ")"
                   << Describe(a) << Describe(b);
        }
    }
    // The holder of a spot is the figure whose workplace it is: it stands there or walks there.
    void CheckSpots() {
        const Character* holders[kPremisesCount][kSpotsPerBuilding] = {};
        for (const Character& c : g_characterPool.characters) {
            const auto* spot = c.active ? dynamic_cast<const BuildingSpot*>(c.workplace) : nullptr;
            if (!spot || !spot->building) continue;
            const i32 k = static_cast<i32>(spot->building - g_buildings);
            const u32 i = spot->building->SpotIndex(spot);
            ASSERT_TRUE(k >= 0 && k < kPremisesCount && i < kSpotsPerBuilding) << Where();
            ASSERT_EQ(holders[k][i], nullptr)
                << Where() << "premises " << k << " spot " << i << " held twice";
            holders[k][i] = &c;
            ASSERT_FALSE(spot->free)
                << Where() << "person " << c.person << " at a spot it has not reserved";
        }
        for (i32 k = 0; k < kPremisesCount; ++k)
            for (int i = 0; i < kSpotsPerBuilding; ++i) {
                const BuildingSpot& s = g_buildings[k].spots[i];
                if (s.free) continue;
                ASSERT_NE(holders[k][i], nullptr) << Where() << "premises " << k << " spot " << i
                                                  << " reserved, but nobody stands or walks there";
                ASSERT_TRUE(!s.user || s.user == holders[k][i])
                    << Where() << "premises " << k << " spot " << i
                    << " names another person than its holder";
            }
    }
    void CheckSeats() {
        held_.clear();
        for (Character& c : g_characterPool.characters) {
            if (!c.active || !c.workplace || c.workplace->IsPlainItem()) continue;
            held_.push_back({c.workplace, c.seat});
            // Whoever sits at a desk sits at a seat there is, and the desk knows it. A use with an
            // order behind it has not ended yet when a leaver earlier in the pool kept the figure
            // from behaving this frame: its workplace is already the next one.
            if (!c.HasOrder(kOrderUse) || !c.orders[0].started || c.orderCount > 1) continue;
            const Desk& d = static_cast<const Desk&>(*c.workplace);
            ASSERT_TRUE(d.slotIndex != kEmptySlot && c.seat >= 1 && c.seat <= d.seatCount)
                << Where() << "person " << c.person << " works at a seat that is gone"
                << Describe(c);
            ASSERT_EQ(d.SeatedCharacter(c.seat), &c)
                << Where() << "a desk does not know who sits at it" << Describe(c);
            // At an open-space seat its person works at the seat's workplace, which the company
            // still owns.
            if (d.objectType == kTypeOfficeDesk) continue;
            const Person& p = g_persons[c.person];
            const i32 w = d.SeatWorkplace(c.seat);
            ASSERT_TRUE(NamesWorkplace(w) && g_workplaces[w].company == own_ && p.workplace == w)
                << Where() << "person " << c.person << " works at workplace " << p.workplace
                << ", its seat's is " << w;
        }
        std::sort(held_.begin(), held_.end());
        ASSERT_EQ(std::adjacent_find(held_.begin(), held_.end()), held_.end())
            << Where() << "a seat held twice";
        for (i32 k = 0; k < kPremisesCount; ++k)
            for (Room& r : g_buildings[k].rooms) {
                if (!r.UsesDesks()) continue;
                for (Desk& d : r.desks) {
                    if (d.slotIndex == kEmptySlot) continue;
                    // A removed seat may still name whoever arrived after it went.
                    for (u32 s = 1; s <= d.seatCount; ++s) {
                        const Character* sat = d.SeatedCharacter(s);
                        ASSERT_TRUE(!sat || (sat->active && sat->workplace == &d && sat->seat == s))
                            << Where() << "a seat records a figure gone elsewhere";
                    }
                }
            }
    }
    void CheckFigures() {
        const u32 now = g_app.now;
        for (int i = 0; i < kPoolCharacters; ++i) {
            const Character& c = g_characterPool.characters[i];
            if (!c.active) {
                watch_[i].valid = false;
                continue;
            }
            ASSERT_NE(c.map, nullptr) << Where();
            ASSERT_TRUE(OfficeMap::InMap(c.cellX, c.cellY))
                << Where() << "person " << c.person << " off the map";
            ASSERT_TRUE(WalkGrid::Inside(c.subCellX, c.subCellY))
                << Where() << "person " << c.person << " off the grid";
            ASSERT_GT(c.orderCount, 0) << Where() << "person " << c.person << " has nothing to do";
            ASSERT_TRUE(c.map->HasOccupant(c.cellX, c.cellY, &c))
                << Where() << "person " << c.person
                << " is not in its cell's list: neither drawn nor clickable";
            ASSERT_TRUE(c.bank && c.bank->image && c.bank->Frame(c.frame))
                << Where() << "person " << c.person << " has no picture to be drawn with";
            Watch& w = watch_[i];
            const Pose pose = PoseOf(c);
            const bool blocked = c.map->walk.IsBlocked(c.subCellX, c.subCellY);
            if (!w.valid) w.blockedSince = now;
            const bool walking = c.HasOrder(kOrderWalk);
            // Only a walk that does not move is still away from its target.
            if (!w.valid || !(w.pose == pose) || !walking) {
                w.valid = true;
                w.pose = pose;
                w.since = now;
            }
            if (!blocked) w.blockedSince = now;
            // A walk is timed from its first frame to its end; the walk after it starts anew.
            if (!walking || !w.walking || w.targetX != c.walkTargetX || w.targetY != c.walkTargetY)
                w.walkSince = now;
            w.walking = walking;
            w.targetX = c.walkTargetX;
            w.targetY = c.walkTargetY;
            tally_.longestWalk = std::max(tally_.longestWalk, now - w.walkSince);
            ASSERT_FALSE(now - w.walkSince > kLongestWalkMs)
                << Where() << "person " << c.person << " walking for " << now - w.walkSince
                << " ms, at sub-cell (" << c.subCellX << ", " << c.subCellY << ") to ("
                << c.walkTargetX << ", " << c.walkTargetY << ")" << Describe(c);
            ASSERT_FALSE(walking && now - w.since > kStillMs)
                << Where() << "person " << c.person << " still for " << now - w.since
                << " ms at sub-cell (" << c.subCellX << ", " << c.subCellY << "), walking to ("
                << c.walkTargetX << ", " << c.walkTargetY << ")" << Describe(c);
            ASSERT_FALSE(now - w.blockedSince > kStillMs)
                << Where() << "person " << c.person << " on a blocked sub-cell (" << c.subCellX
                << ", " << c.subCellY << ") for " << now - w.blockedSince << " ms" << Describe(c);
        }
    }
    static std::string Describe(const Character& c) {
        std::string s = " [dir " + std::to_string(c.direction) + " phase " +
                        std::to_string(c.stepPhaseX) + "," + std::to_string(c.stepPhaseY) +
                        " target " + std::to_string(c.stepTargetX) + "," +
                        std::to_string(c.stepTargetY) + " orders";
        for (int i = 0; i < c.orderCount; ++i)
            s += " " + std::to_string(c.orders[i].kind) + (c.orders[i].started ? "s" : "") + "(" +
                 std::to_string(c.orders[i].x) + "," + std::to_string(c.orders[i].y) + ")";
        s += " map " + std::to_string(c.map - g_premisesMaps) + " onBreak " +
             std::to_string(c.onBreak) + "]";
        return s;
    }
    std::string Where() const {
        return "frame " + std::to_string(tally_.frames) + ", day " + std::to_string(tally_.days) +
               " (" + std::to_string(tally_.hires) + " hires, " + std::to_string(tally_.quits) +
               " quits, " + std::to_string(tally_.firings) + " firings): ";
    }

    struct Watch {
        bool valid = false;
        Pose pose{};
        u32 since = 0, blockedSince = 0;
        bool walking = false;
        u16 targetX = 0, targetY = 0;
        u32 walkSince = 0;
    };

    screenfix::DataCopy copy_;
    harness::GameHarness h_;
    std::mt19937 rng_;
    i32 own_ = 1;
    Tally tally_;
    Watch watch_[kPoolCharacters];
    std::vector<std::pair<const OfficeItem*, u32>> held_;
    std::vector<std::pair<std::pair<const OfficeMap*, u32>, const Character*>> resting_;
    // A seat removed under its walker, to be added back at frame reAddAt_ (-1: none).
    int reAddAt_ = -1;
    bool reAddKindB_ = false;
    Desk* reAddDesk_ = nullptr;
    u32 reAddSeat_ = 0;
};

TEST_P(OfficeLongRun, MonthsOfAFullOfficeKeepEverySpotSeatAndFigureSound) {
    ChangeSeats(21, 21);
    i32 lastDay = g_game.dayOfMonth;
    int dayCount = 0;
    const char* daysSet = std::getenv("LARKMOOR_OFFICE_DAYS");
    const int days = daysSet && std::atoi(daysSet) > 0 ? std::atoi(daysSet) : kDays;
    while (dayCount < days) {
        Play();
        if (reAddAt_ >= 0 && tally_.frames >= reAddAt_) ReAdd();
        const int staff = Active();
        h_.RunFrames(1, kFrameMs);
        ++tally_.frames;
        tally_.quits += staff - Active();
        if (g_game.dayOfMonth != lastDay) {
            lastDay = g_game.dayOfMonth;
            ++dayCount;
            tally_.days = dayCount;
            Rich();
            if (dayCount % 7 == 0) Weekly();
        }
        ASSERT_EQ(h_.CurrentScreen(), &g_officeScreen) << Where();
        Check();
        if (HasFatalFailure()) return;
    }
    int freeSpots = 0;
    for (i32 k = 0; k < kPremisesCount; ++k)
        for (const BuildingSpot& s : g_buildings[k].spots) freeSpots += s.free ? 1 : 0;
    int held = 0;
    for (const Character& c : g_characterPool.characters)
        held += c.active && c.workplace && dynamic_cast<const BuildingSpot*>(c.workplace) ? 1 : 0;
    // For the record: what the run did, and the spots free and held at its end.
    std::printf(
        "seed %u: %d frames, %d days, %d hires, %d firings, %d quits, %d redirects, %d sends to the counter, "
        "%d seat changes, %d seats added back under their walkers, %d held seats asked for, "
        "%d pieces added, %d removed, %d walls built around figures, longest walk %u ms; %d figures; "
        "spots %d free, %d held, of %d\n",
        GetParam(), tally_.frames, tally_.days, tally_.hires, tally_.firings, tally_.quits,
        tally_.redirects, tally_.counter, tally_.seatChanges, tally_.reAdded, tally_.contested,
        tally_.added, tally_.removed, tally_.walled, tally_.longestWalk, Active(), freeSpots, held,
        kPremisesCount * kSpotsPerBuilding);
    EXPECT_EQ(freeSpots + held, kPremisesCount * kSpotsPerBuilding);
}

INSTANTIATE_TEST_SUITE_P(Seeds, OfficeLongRun, testing::Values(11u, 22u, 33u, 44u, 55u));

}  // namespace
