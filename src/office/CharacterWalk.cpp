// One frame of a figure's behaviour, and its walk: 12 ms units of frame time, a greedy choice
// of the next sub-cell at each sub-cell boundary, and the passing from cell to cell.
#include "office/Character.h"
#include "office/OfficeArt.h"
#include "office/OfficeMap.h"
#include "shell/Application.h"
#include "sim/staff/Person.h"

namespace {

constexpr u32 kBubbleMs = 2000;
constexpr u32 kUnitMs = 12;
// The walk counts units as elapsed ms times this single-precision constant, truncated.
constexpr f32 kUnitsPerMs = 1.0f / 12.0f;
constexpr i32 kBlockedCost = 655535;
constexpr i32 kNoCost = 65535;
constexpr u16 kPhaseEnd = 32;

// Whether frame time `when` lies before `now` (the clock wraps).
bool Before(u32 when, u32 now) { return static_cast<i32>(now - when) > 0; }

}  // namespace

void Character::UpdateBubble() {
    const u32 now = g_app.now;
    if (bubbleShown && Before(bubbleTime, now)) {
        if (map) map->RemoveOccupant(cellX, cellY, &bubble);
        bubbleShown = 0;
    }
    const Person* p = PersonRecord();
    if (!p) return;
    const i32 band = p->moodState < -2 ? -2 : p->moodState > 2 ? 2 : p->moodState;
    const u8 wanted = static_cast<u8>(band + 2);
    if (bubble.frame == wanted) return;
    bubble.frame = wanted;
    bubbleTime = now + kBubbleMs;
    if (!bubbleShown) {
        if (map) map->AddOccupant(cellX, cellY, &bubble);
        bubbleShown = 1;
    }
}

void Character::Behave() {
    if (orderCount == 0) return;
    UpdateBubble();
    Order& order = orders[0];
    bool finished = false;
    switch (order.kind) {
    case kOrderWalk: finished = Walk(order); break;
    case kOrderUse: finished = Use(order); break;
    case kOrderWait: finished = Wait(order); break;
    default: break;
    }
    if (finished) return;
    if (map && HasOrder(kOrderWalk) && map->walk.IsBlocked(subCellX, subCellY) &&
        subCellX != walkTargetX && subCellY != walkTargetY)
        Unstick();
}

bool Character::Walk(Order& order) {
    if (!order.started) {
        walkClock = 0;
        walkGridSeen = 0;
        order.started = 1;
        walkTargetX = static_cast<u16>(order.x);
        walkTargetY = static_cast<u16>(order.y);
    }
    const u32 now = g_app.now;
    u32 units;
    if (walkClock == 0) {
        units = 1;
        walkClock = now;
    } else {
        const i32 elapsed = static_cast<i32>(now - walkClock);
        units = elapsed > 0 ? static_cast<u32>(static_cast<f32>(elapsed) * kUnitsPerMs) : 0;
        walkClock += kUnitMs * units;
    }
    for (u32 u = 0; u < units; ++u) {
        if (stepPhaseX == stepTargetX && stepPhaseY == stepTargetY) {
            if (subCellX == walkTargetX && subCellY == walkTargetY) {
                ShiftOrders();
                direction = kNoDirection;
                return true;
            }
            if (!WalkGoesOn()) return true;
            WalkStep();
        }
        i32 dx, dy, bx;
        switch (direction) {
        case kDirXPlus: ++stepPhaseX, dx = 2, dy = -1, bx = -5; break;
        case kDirXMinus: --stepPhaseX, dx = -2, dy = 1, bx = -13; break;
        case kDirYPlus: ++stepPhaseY, dx = 2, dy = 1, bx = -4; break;
        case kDirYMinus: --stepPhaseY, dx = -2, dy = -1, bx = -14; break;
        default: continue;
        }
        MoveTo(x + dx, y + dy);
        bubble.x = x + bx;
        bubble.y = y - 140;
    }
    return false;
}

bool Character::WalkStep() {
    if (subCellX == walkTargetX && subCellY == walkTargetY) return true;
    stepPhaseX = stepPhaseY = 0;
    ChooseStep();
    i32 nx = subCellX, ny = subCellY;
    switch (direction) {
    case kDirXPlus: ++nx; break;
    case kDirXMinus: --nx; break;
    case kDirYPlus: ++ny; break;
    case kDirYMinus: --ny; break;
    default: return false;
    }
    // Stepping on through blocked sub-cells can lead off the grid: the figure is put back.
    if (!WalkGrid::Inside(nx, ny)) {
        Unstick();
        return false;
    }
    const bool away = direction == kDirXPlus || direction == kDirYMinus;
    ArtSet* art = StaffArt(look, away ? 1 : 0);
    bank = art ? &art->bank : nullptr;
    mirrored = direction == kDirXPlus || direction == kDirYPlus;
    subCellX = static_cast<u16>(nx);
    subCellY = static_cast<u16>(ny);
    stepTargetX = stepTargetY = 0;
    switch (direction) {
    case kDirXPlus: stepTargetX = kPhaseEnd; break;
    case kDirXMinus: stepPhaseX = kPhaseEnd; break;
    case kDirYPlus: stepTargetY = kPhaseEnd; break;
    default: stepPhaseY = kPhaseEnd; break;
    }
    return false;
}

i32 Character::ChooseStep() {
    const i32 dx = i32{subCellX} - walkTargetX, dy = i32{subCellY} - walkTargetY;
    struct Exit {
        int exit;
        u8 reverse;  // the direction whose reverse this exit is
        i32 cost;
    };
    // In the order they are tried.
    Exit exits[4] = {
        {kExitXMinus, kDirXPlus, (dx - 1) * (dx - 1) + dy * dy},
        {kExitXPlus, kDirXMinus, (dx + 1) * (dx + 1) + dy * dy},
        {kExitYMinus, kDirYPlus, dx * dx + (dy - 1) * (dy - 1)},
        {kExitYPlus, kDirYMinus, dx * dx + (dy + 1) * (dy + 1)},
    };
    const WalkGrid* grid = map ? &map->walk : nullptr;
    const u16 current = direction;
    i32 currentCost = -1;  // no current direction never matches
    i32 best = kNoCost;
    for (Exit& e : exits) {
        const bool open = grid && grid->IsOpen(subCellX, subCellY, e.exit) && current != e.reverse;
        if (!open) e.cost = kBlockedCost;
        if (current == kOpenExits[e.exit]) currentCost = e.cost;
        if (e.cost < best) {
            best = e.cost;
            direction = grid->Exit(subCellX, subCellY, e.exit);
        }
    }
    if (best == currentCost) direction = current;
    // Walled in on every side, in the target's own row or column: the stuck check leaves such a
    // figure be, so it heads straight for the target through the blocked sub-cells until it
    // stands where it can walk again.
    if (best == kNoCost && grid && grid->IsBlocked(subCellX, subCellY) && (dx == 0) != (dy == 0)) {
        if (dx == 0) direction = dy > 0 ? kDirYMinus : kDirYPlus;
        else direction = dx > 0 ? kDirXMinus : kDirXPlus;
    }
    return best;
}

void Character::MoveTo(i32 px, i32 py) {
    i32 ncx = cellX, ncy = cellY, ox = px, oy = py;
    bool pass = true;
    if (py >= -64) {
        if (px < 2 * py) --ncx, ox = px + 128, oy = py - 64;
        else if (px > -2 * py) ++ncy, ox = px - 128, oy = py - 64;
        else pass = false;
    } else {
        if (px < -2 * (py + 128)) --ncy, ox = px + 128, oy = py + 64;
        else if (px > 2 * py + 256) ++ncx, ox = px - 128, oy = py + 64;
        else pass = false;
    }
    if (!pass) {
        x = px, y = py;
        marker.x = px, marker.y = py - 1;
        return;
    }
    LeaveSprites();
    x = marker.x = ox;
    y = marker.y = oy;
    // Past the map's edge the index stays and the sprites stand in no cell.
    if (!OfficeMap::InMap(ncx, ncy)) return;
    cellX = static_cast<u16>(ncx);
    cellY = static_cast<u16>(ncy);
    EnterSprites();
}

bool Character::WalkGoesOn() {
    if (!map) return true;
    const WalkGrid& grid = map->walk;
    // From a blocked sub-cell the stuck check or the straight heading lead it out first.
    if (walkGridSeen == grid.Generation() || grid.IsBlocked(subCellX, subCellY)) return true;
    walkGridSeen = grid.Generation();
    if (grid.Reaches(subCellX, subCellY, walkTargetX, walkTargetY)) return true;
    constexpr i32 kCentre = 2 * kUnstickCell;
    if (grid.Reaches(kCentre, kCentre, walkTargetX, walkTargetY)) {
        Unstick();
        return false;
    }
    GiveUpWalk();
    return false;
}

void Character::Unstick() { PutOn(2 * kUnstickCell, 2 * kUnstickCell); }

void Character::PutOn(i32 sx, i32 sy) {
    static constexpr u8 kCorner[2][2] = {{0, 3}, {1, 2}};  // [x odd][y odd]
    LeaveSprites();
    stepPhaseX = stepPhaseY = 0;
    walkClock = 0;
    PlaceAt(static_cast<u8>(sx / 2), static_cast<u8>(sy / 2), kCorner[sx % 2][sy % 2]);
    EnterSprites();
    direction = kNoDirection;
    stepTargetX = stepTargetY = 0;
}
