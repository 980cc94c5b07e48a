// A started game with the office screen current, shared by the command and staff-panel tests:
// one game per test suite, the office entered afresh on a premises for each test, the staff
// pool, the open space and the hiring column put back after it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "media/EffectSounds.h"
#include "office/Building.h"
#include "office/Character.h"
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
#include "shell/EventQueue.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/staff/HiringMarket.h"
#include "sim/staff/Person.h"
#include "sim/staff/Workplace.h"

namespace officefix {

inline std::string Text(const TextLabel& l) {
    return l.text && l.length ? std::string(l.text, l.length) : "";
}

class OfficeGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        copy_ = std::make_unique<screenfix::DataCopy>();
        copy_->DistinctVoices();
        h_ = std::make_unique<harness::GameHarness>();
        copy_->Use();
        ASSERT_TRUE(h_->Launch());
        h_->StartGame(0, 2);
        g_game.clockRunning = 0;
        savedMarket_ = std::make_unique<HiringMarket>(g_hiringMarket);
        savedPersons_.assign(std::begin(g_persons), std::end(g_persons));
    }
    static void TearDownTestSuite() {
        h_.reset();
        copy_.reset();
    }
    void SetUp() override {
        g_game.productReady = 0;
        g_game.productLaunched = 0;
        g_companies[Own()].cash = 5000000.0f;
        ShowPremises(1);
    }
    void TearDown() override {
        g_app.SwitchScreen(&g_virtualDeskScreen, true);
        for (Character& c : g_characterPool.characters)
            if (c.active) c.LeaveCell();
        g_characterPool.ResetAll();
        g_hiringMarket = *savedMarket_;
        std::copy(savedPersons_.begin(), savedPersons_.end(), std::begin(g_persons));
        for (Workplace& w : g_workplaces) w.Reset();
        // The office as a new game lays it out.
        ResetOfficeFurniture();
        OfficeResetForNewGame();
        g_eventQueue.DropPending();
    }

    static harness::GameHarness& h() { return *h_; }
    static OfficeScreen& S() { return g_officeScreen; }
    static OfficeView& V() { return g_officeView; }
    static i32 Own() { return g_ownSlot.companyCopy; }
    static u8 Button(int n) { return g_interPanel.buttons[n].state; }

    static void ShowPremises(i32 k) {
        g_app.SwitchScreen(&g_virtualDeskScreen, true);
        V().currentMap = &g_premisesMaps[k];
        V().currentBuilding = &g_buildings[k];
        g_app.SwitchScreen(&g_officeScreen, true);
        h().RunFrames(1, 0);
        h().audio.plays.clear();
    }
    // The command as its widget posts it (kind 4, a release; 528 the right button).
    static void Command(u16 id, u32 kind = kEventReleased) {
        UiEvent e;
        e.id = id;
        e.kind = kind;
        S().HandleEvent(&e);
    }
    // The click an item (or a desk's seat) posts, delivered at once.
    static void ClickItem(OfficeItem& item, u32 seat = 0) {
        item.PrepareEvent(seat);
        UiEvent e = item.event;
        e.param = static_cast<u16>(seat);
        S().HandleEvent(&e);
    }
    // A placed item of a room of the current building.
    static OfficeItem* PlacedItem(int room, int nth = 0) {
        for (OfficeItem& it : V().currentBuilding->rooms[room].items)
            if (it.slotIndex != kEmptySlot && nth-- == 0) return &it;
        return nullptr;
    }
    static int PlacedItems(int room) {
        int n = 0;
        for (OfficeItem& it : V().currentBuilding->rooms[room].items)
            n += it.slotIndex != kEmptySlot ? 1 : 0;
        return n;
    }
    // A figure of person p at work on the item, as a hire leaves it, then selected.
    static Character* Staff(u16 p, OfficeItem& item, u32 seat = 0) {
        Character* c = g_characterPool.Allocate();
        if (!c) return nullptr;
        g_persons[p].company = Own();
        c->person = p;
        c->map = V().currentMap;
        item.PrepareEvent(seat);
        c->PlaceAt(static_cast<u8>(item.event.kind / 2), static_cast<u8>(item.event.data / 2), 1);
        c->workplace = c->oldWorkplace = &item;
        c->seat = c->formerSeat = seat;
        c->PushOrder(kOrderUse, 0, 0);
        item.AssignUser(seat, c);
        c->EnterCell();
        return c;
    }
    // The open-space panel opened, desk change B and A stepped there, and confirmed.
    static void ApplySeats(i32 changeB, i32 changeA) {
        Command(OfficeScreen::kOpenSpacePanel);
        for (i32 i = 0; i < (changeB < 0 ? -changeB : changeB); ++i)
            Command(changeB < 0 ? OfficeScreen::kDeskBDown : OfficeScreen::kDeskBUp, kEventHeld);
        for (i32 i = 0; i < (changeA < 0 ? -changeA : changeA); ++i)
            Command(changeA < 0 ? OfficeScreen::kDeskADown : OfficeScreen::kDeskAUp, kEventHeld);
        Command(OfficeScreen::kOpenSpaceConfirm);
    }
    static void Select(Character* c) {
        OfficeSelectCharacter(c);
        if (!c->selected) c->ToggleSelected();
    }
    // The effect sounds channel 1 played, by their slot.
    static std::vector<int> Effects(int channel = 1) {
        std::vector<int> out;
        for (const auto& p : h().audio.plays) {
            if (p.voice != channel) continue;
            for (int slot = 0; slot < 4; ++slot)
                if (p.bytes == g_effectSounds[slot].Size()) out.push_back(slot);
        }
        return out;
    }
    // The hiring column of the own company: these persons at these rows, the others empty.
    static void Candidates(std::initializer_list<std::pair<int, i32>> rows) {
        for (int r = 0; r < HiringMarket::kCandidateRows; ++r)
            g_hiringMarket.candidates[HiringMarket::CandidateIndex(r, Own())] = 0;
        for (auto [row, p] : rows)
            g_hiringMarket.candidates[HiringMarket::CandidateIndex(row, Own())] = p;
    }
    static bool InOpenList(const Widget* w) {
        const Screen& l = g_interPanel.openList;
        for (u16 i = 0; i < l.widgetCount; ++i)
            if (l.widgets[i] == w) return true;
        return false;
    }

    static inline std::unique_ptr<screenfix::DataCopy> copy_;
    static inline std::unique_ptr<harness::GameHarness> h_;
    static inline std::unique_ptr<HiringMarket> savedMarket_;
    static inline std::vector<Person> savedPersons_;
};

}  // namespace officefix
