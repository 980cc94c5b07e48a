// The use order (seated on a chair or working at an item, through eleven animation stages) and
// the wait order (standing at a spot, moving on to another once the spot's wait is over). Either
// ends on the frame after another order is queued behind it.
#include "office/Building.h"
#include "office/BuildingSpot.h"
#include "office/Character.h"
#include "office/CharacterPool.h"
#include "office/Desk.h"
#include "office/OfficeArt.h"
#include "office/OfficeItem.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "platform/Platform.h"
#include "shell/Application.h"

namespace {

constexpr u8 kAnimPlayOnce = 2;
constexpr u16 kStageMs = 200;
constexpr u32 kLastStage = 10;

constexpr u8 kWorkFrames[20] = {1, 5, 3, 2, 4, 1, 3, 2, 1, 5, 2, 3, 1, 4, 5, 2, 5, 4, 1, 3};
constexpr u8 kRestFrames[15] = {};
constexpr FrameSequence kWorkSequence{kWorkFrames, 20};
constexpr FrameSequence kRest15{kRestFrames, 15};
constexpr FrameSequence kRest9{kRestFrames, 9};
constexpr FrameSequence kRest4{kRestFrames, 4};

const FrameSequence& StageSequence(u32 stage) {
    switch (stage) {
    case 0:
    case 4: return kRest15;
    case 2:
    case 7: return kRest4;
    case 9: return kRest9;
    default: return kWorkSequence;
    }
}

void Play(AnimatedSprite& s, u8 mode, const FrameSequence* sequence, u8 count) {
    s.mode = mode;
    s.sequence = sequence;
    s.count = count;
    s.msPerFrame = kStageMs;
    s.Rewind();
}

void UseSet(Character& c, u32 set) {
    ArtSet* art = StaffArt(c.look, set);
    c.bank = art ? &art->bank : nullptr;
}

BuildingSpot* AsSpot(OfficeItem* item) { return dynamic_cast<BuildingSpot*>(item); }

// Whether the workplace a use or wait order leaves is still the figure's to release: nobody else
// stands there, sits there or walks to that seat since the figure was sent away from it.
bool StillHolds(OfficeItem& w, u32 seat, const Character* self) {
    if (AsSpot(&w) || w.IsPlainItem()) return !w.user || w.user == self;
    const Desk& d = static_cast<const Desk&>(w);
    const Character* sat = d.SeatedCharacter(seat);
    return sat ? sat == self : !d.SeatInUse(seat);
}

// Whether nobody but the figure uses the workplace or sits at the seat.
bool NobodyElseAt(OfficeItem& w, u32 seat, const Character* self) {
    const Character* at = w.IsPlainItem() ? w.user
                                          : static_cast<const Desk&>(w).SeatedCharacter(seat);
    return !at || at == self;
}

u32 Ticks() { return plat::Current().Ticks(); }

// How many sub-cells around a figure without work its search for a free place looks at.
constexpr u32 kStandAsideReach = 4096;

// Whether a figure without work may wait on sub-cell (x, y) of its map: nobody else sits, works
// or stands there, and it is no place someone may be sent to at any moment (a seat, an item's
// place, a standing spot), where that person would come to stand on top of it.
bool FreeToWaitOn(i32 x, i32 y, const void* context) {
    const Character& self = *static_cast<const Character*>(context);
    if (self.map->building &&
        self.map->building->UsedFrom(static_cast<u32>(x), static_cast<u32>(y)))
        return false;
    for (const Character& c : g_characterPool.characters) {
        if (&c == &self || !c.active || c.map != self.map) continue;
        const bool resting = c.HasOrder(kOrderUse) || c.HasOrder(kOrderWait);
        if (resting && c.subCellX == x && c.subCellY == y) return false;
    }
    return true;
}

// A waiting figure heads for its next spot: the spot becomes its workplace (the one before its
// old workplace) and names it as user, the spot's index its seat; a walk there, then a wait in
// the spot's pose.
void HeadFor(Character& c, BuildingSpot& next, u32 index, u32 subCellX, u32 subCellY, u32 pose) {
    c.oldWorkplace = c.workplace;
    c.workplace = &next;
    c.seat = index;
    next.user = &c;
    c.PushOrder(kOrderWalk, subCellX, subCellY);
    c.PushOrder(kOrderWait, pose, 0);
}

}  // namespace

void Character::WorkSwitch() {
    if (!workplace) return;
    if (workplace->working) {
        mode = kAnimPlayOnce;
        return;
    }
    mode = kAnimStopped;
    Rewind();
}

void Character::EndUseOrWait(const Order& order) {
    ApplyMarkerDefaults();
    // An order that never began saved nothing and took no chair.
    if (order.started && order.kind == kOrderUse) PutBackChair();
    direction = kNoDirection;
    if (order.kind == kOrderWait) atSpot = 0;
    if (order.started) RestorePosition();
    ApplyWalkingLook();
    if (oldWorkplace && StillHolds(*oldWorkplace, formerSeat, this))
        oldWorkplace->ReleaseUser(formerSeat);
    formerSeat = seat;
    ShiftOrders();
    marker.x = x;
    marker.y = y - 1;
}

bool Character::Use(Order& order) {
    if (orderCount > 1) {
        EndUseOrWait(order);
        return true;
    }
    if (order.started) {
        if (ended) {
            const u32 stage = order.x >= kLastStage ? 0 : order.x + 1;
            order.x = stage;
            const FrameSequence& s = StageSequence(stage);
            Play(*this, kAnimPlayOnce, &s, s.size);
        }
        WorkSwitch();
        return false;
    }

    SavePosition();
    if (workplace) {
        if (map) map->RemoveOccupant(walkTargetX / 2, walkTargetY / 2, &workplace->highlight);
        workplace->ClearInUse();
        workplace->busy = 1;
        workplace->inUseTime = g_app.now;
        if (selected) {
            g_officeView.selectedCharacter = nullptr;
            OfficeHidePersonPanel();
            if (map) map->RemoveOccupant(cellX, cellY, &marker);
            selected = 0;
        }
        workplace->AssignUser(seat, this);
    }

    struct Seated {
        i32 x, y;
        u8 mirrored;
        i32 markerX, markerY;
        i32 bubbleX, bubbleY;
    };
    static constexpr Seated kChairs[4] = {
        {0, -125, 0, -10, -126, 0, -180},
        {64, -157, 0, 55, -159, 60, -210},
        {0, -126, 1, -5, -127, -15, -180},
        {64, -158, 1, 59, -159, 45, -210},
    };
    int chair = -1;
    for (int k = 0; k < 4 && chair < 0; ++k)
        if (map && map->HasOccupant(cellX, cellY, &g_chairSprites[k])) chair = k;
    if (chair >= 0) {
        map->RemoveOccupant(cellX, cellY, &g_chairSprites[chair]);
        const Seated& s = kChairs[chair];
        UseSet(*this, 2);
        x = s.x, y = s.y;
        mirrored = s.mirrored;
        marker.bank = &ArtBank(kArtSelecass);
        marker.mode = kAnimLooping;
        marker.sequence = ReverseSequence(8);
        marker.count = 9;
        marker.msPerFrame = 30;
        marker.index = 0;
        marker.frame = 0;
        marker.x = s.markerX, marker.y = s.markerY;
        bubble.x = s.bubbleX, bubble.y = s.bubbleY;
    } else {
        UseSet(*this, 3);
        x = 0, y = -96;
        mirrored = 0;
        marker.x = 0, marker.y = -96;
    }
    if (selected && map) {
        map->RemoveOccupant(cellX, cellY, &marker);
        map->AddOccupant(cellX, cellY, &marker);
    }
    order.x = 0;
    order.started = 1;
    Play(*this, kAnimPlayOnce, &kIdentitySequence, 4);
    WorkSwitch();
    return false;
}

bool Character::Wait(Order& order) {
    if (orderCount > 1) {
        EndUseOrWait(order);
        return true;
    }
    BuildingSpot* spot = AsSpot(workplace);
    const bool starting = !order.started;
    if (starting) {
        SavePosition();
        order.started = 1;
        frame = 0;
        atSpot = 1;
        if (spot) spot->reservedAt = Ticks();
        const u32 pose = order.x;
        if (pose <= 3) {
            UseSet(*this, pose <= 1 ? 4 : 5);
            mirrored = pose == 1 || pose == 3;
            Play(*this, kAnimStopped, &kIdentitySequence, 0);
        } else if (pose <= 5) {
            UseSet(*this, 3);
            mirrored = pose == 5;
            Play(*this, kAnimLooping, &kWorkSequence, 20);
        }
    }
    // Sent off without a spot, when none was free: it asks every frame and takes the first it is
    // given, and meanwhile waits where nobody stands and nobody may be sent.
    if (!workplace && map && map->building) {
        if (!starting) {
            u32 cx, cy, sx, sy, pose, index = 0;
            if (BuildingSpot* next =
                    map->building->ReserveRandomSpot(cx, cy, sx, sy, pose, index)) {
                HeadFor(*this, *next, index, sx, sy, pose);
                return false;
            }
        }
        return StandAside(order);
    }
    if (starting) return false;
    if (!spot || !spot->building || Ticks() - spot->reservedAt <= spot->wait) return false;
    u32 cx, cy, sx, sy, pose, index = seat;
    BuildingSpot* next = spot->building->ReserveRandomSpot(cx, cy, sx, sy, pose, index);
    if (!next) return false;  // tried again next frame
    // The fallback found the spot it stands on: it stays there, the spot still its own.
    if (next == spot) {
        spot->reservedAt = Ticks();
        return false;
    }
    HeadFor(*this, *next, index, sx, sy, pose);
    // The spot left is free at once: a person who quits before the wait ends takes no spot
    // with it.
    spot->busy = 0;
    spot->Release(formerSeat);
    return false;
}

bool Character::StandAside(Order& order) {
    const bool blocked = map->walk.IsBlocked(subCellX, subCellY);
    if (!blocked && FreeToWaitOn(subCellX, subCellY, this)) return false;
    i32 x, y;
    // Walled in by a room that shrank: put on the nearest open ground at once, and waits on
    // there; walking out, it would cross the walls.
    if (blocked) {
        if (map->NearestOpenSubCell(subCellX, subCellY, x, y, FreeToWaitOn, this) ||
            map->NearestOpenSubCell(subCellX, subCellY, x, y)) {
            PutOn(x, y);
            SavePosition();
        }
        return false;
    }
    // Someone sits or stands there, or may be sent there: it steps aside to the nearest place
    // free to wait on and waits there. It holds no workplace to give back on its way.
    if (!map->walk.NearestReached(subCellX, subCellY, FreeToWaitOn, this, kStandAsideReach, x, y))
        return false;
    PushOrder(kOrderWalk, static_cast<u32>(x), static_cast<u32>(y));
    PushOrder(kOrderWait, 0, 0);
    oldWorkplace = nullptr;
    EndUseOrWait(order);
    return true;
}

void Character::GiveUpWalk() {
    ShiftOrders();
    direction = kNoDirection;
    if (HasOrder(kOrderWalk)) return;
    const bool toWork = HasOrder(kOrderUse);
    if (workplace && NobodyElseAt(*workplace, seat, this)) {
        workplace->ClearFlags(seat);
        workplace->ReleaseUser(seat);
    }
    while (orderCount > 0) ShiftOrders();
    workplace = oldWorkplace = nullptr;
    seat = formerSeat = 0;
    if (toWork && map && map->building) {
        SendAwayFromSeat(*this, *map->building);
        return;
    }
    // A spot it could not reach: it waits, and takes the next spot that comes free.
    PushOrder(kOrderWait, 0, 0);
}
