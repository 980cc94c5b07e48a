// Fixtures of the walking-staff tests: where a sprite stands on a map, sub-cells walled off, a
// figure walked unit by unit, and the office screen's calls recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "office/Character.h"
#include "office/CharacterPool.h"
#include "office/OfficeItem.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "shell/Application.h"

namespace character_fixture {

struct CellXY {
    i32 x, y;
    bool operator==(const CellXY&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const CellXY& c) {
    return os << "(" << c.x << ", " << c.y << ")";
}

// Every cell whose occupant list holds the sprite, once per slot.
inline std::vector<CellXY> Holders(const OfficeMap& m, const AnimatedSprite* s) {
    std::vector<CellXY> out;
    for (i32 x = 0; x < kMapCells; ++x)
        for (i32 y = 0; y < kMapCells; ++y)
            for (const AnimatedSprite* o : m.cells[x][y].occupants)
                if (o == s) out.push_back({x, y});
    return out;
}

// A blocked sub-cell that nothing walks into.
inline void Wall(OfficeMap& m, i32 sx, i32 sy) {
    m.walk.BlockSubCell(sx, sy);
    m.walk.CloseExit(sx - 1, sy, kExitXPlus);
    m.walk.CloseExit(sx + 1, sy, kExitXMinus);
    m.walk.CloseExit(sx, sy - 1, kExitYPlus);
    m.walk.CloseExit(sx, sy + 1, kExitYMinus);
}

// A figure on its own map, standing on a cell corner, entered into the cell.
struct Walker {
    std::unique_ptr<OfficeMap> map = std::make_unique<OfficeMap>();
    Character c;

    Walker(u8 cellX, u8 cellY, u8 corner) {
        c.map = map.get();
        c.PlaceAt(cellX, cellY, corner);
        c.EnterCell();
    }
    // One frame `ms` after the last.
    void Frame(u32 ms) {
        g_app.now += ms;
        c.Behave();
    }
};

// A person hired onto a workplace of a premises as the office screen hires: a figure from the
// pool, placed on the seat's tile (a desk) or on the item's standing tile facing by the item's
// direction, a use order, the workplace's AssignUser, entered into its cell. Null when the pool
// is empty.
inline Character* HireAt(u16 person, OfficeItem& w, u32 seat, OfficeMap& map) {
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

// What the office screen was asked, in order: "select", "show", "hide", "deselect", "button b=s".
class ScreenLog {
public:
    ScreenLog() {
        log_ = &calls;
        OfficeScreenHooks& h = g_officeScreenHooks;
        h.selectCharacter = [](Character* c) {
            log_->push_back("select");
            SelectCharacterInView(c);
        };
        h.deselectIfSelected = [](Character* c) {
            log_->push_back("deselect");
            DeselectInView(c);
        };
        h.showPersonPanel = [] { log_->push_back("show"); };
        h.hidePersonPanel = [] { log_->push_back("hide"); };
        h.setPanelButtonState = [](i32 b, u16 s) {
            log_->push_back("button " + std::to_string(b) + "=" + std::to_string(s));
        };
    }
    ~ScreenLog() {
        OfficeScreenHooks& h = g_officeScreenHooks;
        h.selectCharacter = nullptr;
        h.deselectIfSelected = nullptr;
        h.showPersonPanel = h.hidePersonPanel = nullptr;
        h.setPanelButtonState = nullptr;
        log_ = nullptr;
    }
    ScreenLog(const ScreenLog&) = delete;

    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;

private:
    static inline std::vector<std::string>* log_ = nullptr;
};

}  // namespace character_fixture
