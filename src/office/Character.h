// The figure of one employed person on an office map: an animated sprite that walks the walk
// grid, sits, works or stands, with a selection marker and a mood bubble, driven by a queue of
// up to nine orders (walk to a sub-cell, use the workplace, wait at a standing spot). The
// furniture, the staff pool and the office screen append orders and set the workplace fields
// directly; the staff pool runs Behave on every active figure once a frame.
//
// Positions. The draw offset is measured from the anchor of the figure's cell (the bottom corner
// of its diamond, whose other corners lie at (-128, -64), (0, -128) and (128, -64)); a sub-cell
// step moves the figure 64 pixels sideways and 32 up or down in 32 units of (2, 1) pixels, one
// unit per 12 ms of frame time whatever the frame rate.
//
// Safety. The figure never leaves the walk grid: a step that would is not taken and the figure
// is put back on the map's centre cell, and a walk order to a target off the grid is refused.
// Its person is read only when it names a person record (and a board entry, for the flags).
#pragma once

#include "shell/Types.h"
#include "ui/AnimatedSprite.h"

class OfficeItem;
class OfficeMap;
struct Person;

enum OrderKind : u8 {
    kOrderNone = 0,
    kOrderUse = 1,   // x: the animation stage once begun
    kOrderWalk = 2,  // x, y: the target sub-cell
    kOrderWait = 5,  // x: the pose 0..5
};

struct Order {
    u8 kind = kOrderNone;
    u8 started = 0;
    u32 x = 0;  // x and y hold 16-bit values
    u32 y = 0;
};

inline constexpr int kOrderCapacity = 9;
// The walking direction when there is none (1 x+1, 2 x-1, 3 y+1, 4 y-1 otherwise).
inline constexpr u16 kNoDirection = 65500;
// Where a figure that got stuck is put back: the map's centre cell, corner 0.
inline constexpr u8 kUnstickCell = 80;

// Where a use or wait order found the figure, put back when the order ends.
struct SavedPosition {
    u16 cellX = 0, cellY = 0;
    u16 subCellX = 0, subCellY = 0;
    u16 stepPhaseX = 0, stepPhaseY = 0;
    i32 offsetX = 0, offsetY = 0;
    u16 stepTargetX = 0, stepTargetY = 0;
    u16 walkTargetX = 0, walkTargetY = 0;
};

class Character : public AnimatedSprite {
public:
    // The three sprites pickable (the marker and the bubble post their empty event when
    // picked), then Reset.
    Character() { Reset(); }

    // Everything back to a fresh hand-out: the walking look of look 0 at offset (0, 0), the
    // marker and bubble defaults, cell (1, 1), no map, no orders, no workplace, not active,
    // not selected. The break workplace and seat, the seat and the former seat keep their values.
    void Reset();

    // The map's pick lands here.
    void PostEvent() override { OnClick(); }
    // Selects the figure (marker, bubble for two seconds, the person panel and the workplace's
    // info) or deselects it.
    void OnClick();

    // Looks 0..7: the look and set _00 of it at offset (0, 0), frame 0. Others are refused.
    void SetLook(u8 look);
    // The cell, and by corner 0..3 its sub-cell and the offsets of the three sprites; any other
    // corner changes only the cell. The caller enters the figure afterwards.
    void PlaceAt(u8 cellX, u8 cellY, u8 corner);
    // The figure into its cell's occupant list, with the bubble when shown and the marker when
    // selected.
    void EnterCell();
    // Marker, figure and bubble out of the cell, the bubble hidden; a started use order gives its
    // chair back to the cell.
    void LeaveCell();
    // Selected: the marker leaves the cell. Not selected: the marker stands in it once.
    void ToggleSelected();

    // Appends {kind, not started, x, y} when fewer than nine orders wait; a full queue drops it,
    // and so is a walk to a sub-cell off the grid.
    void PushOrder(u8 kind, u32 x, u32 y);
    // When order 0 is a walk, the queue is cut to it alone and the walk's target row becomes
    // the current sub-cell row (the target column stays). Callers cut, then append.
    void CutWalk();

    // One frame: the mood bubble, then order 0 (walk, use or wait), then the stuck check. A wait
    // without a workplace (sent off a seat that went while no spot was free) asks its map's
    // building for a spot every frame and takes the first it is given, and meanwhile leaves a
    // sub-cell that is walled in, where another figure sits or stands, or where someone may be
    // sent (a seat, an item's place, a spot), so that no two figures come to rest on one.
    void Behave();
    // The next sub-cell step at a sub-cell boundary; true when at the walk target.
    bool WalkStep();
    // The greedy choice of the next direction among the sub-cell's exits; the best cost. A
    // figure walled in on every side in its target's row or column heads straight for it.
    i32 ChooseStep();
    // Moves the figure to offset (x, y) of its cell, passing into a neighbouring cell when the
    // point lies beyond one of the diamond's edges.
    void MoveTo(i32 x, i32 y);
    // Back to the map's centre cell, the walk going on from there.
    void Unstick();
    // At a sub-cell boundary, when the walk starts and whenever the walk grid changed since:
    // whether the walk goes on. A target no way leads to, from a sub-cell with a way out, is
    // given up; a figure shut in where it stands, the target open from the centre cell, is put
    // back there as a stuck one is. False when the orders or the place changed.
    bool WalkGoesOn();
    // The walk is dropped; the one after it, if any, goes on. A use or a wait behind it goes
    // too, and the workplace or spot it led to is freed while nobody else holds it: a figure
    // sent to work goes to a standing spot without work, or waits for one where it stands, as
    // a person whose seat was removed does; one sent to a spot waits for another.
    void GiveUpWalk();
    // A started use order's figure sits where a chair stood: rebuilding a premises entered the
    // chairs again, and this takes them out of the figure's cell.
    void RemoveOverlays();

    // Set _00 of the look, looping the ascending sequence over 10 frames at 50 ms, from frame 0.
    void ApplyWalkingLook();
    // The marker's defaults: the Selection ring at (0, 0), looping 16 frames at 15 ms.
    void ApplyMarkerDefaults();

    // The person record when `person` names one, else null.
    Person* PersonRecord() const;
    bool HasOrder(u8 kind) const { return orderCount > 0 && orders[0].kind == kind; }

    u8 look = 0;         // 0..7, the staff art
    u8 bubbleShown = 0;  // 0 hidden; 1 or 2 while the bubble stands in the cell
    u16 cellX = 0, cellY = 0;
    u16 subCellX = 0, subCellY = 0;
    u16 stepPhaseX = 0, stepPhaseY = 0;  // 0..32 along the current sub-cell step
    SavedPosition saved;
    u32 active = 0;  // handed out by the staff pool
    u16 stepTargetX = 0, stepTargetY = 0;
    u32 bubbleTime = 0;  // frame time at which a shown bubble goes
    Order orders[kOrderCapacity];
    u8 orderCount = 0;
    u32 walkClock = 0;  // frame time up to which walking is accounted; 0 = not started
    AnimatedSprite marker;
    AnimatedSprite bubble;
    OfficeMap* map = nullptr;
    u16 direction = kNoDirection;
    u16 walkTargetX = 0, walkTargetY = 0;
    u16 person = 0;  // index into g_persons
    u16 selected = 0;
    OfficeItem* workplace = nullptr;     // the desk, item or spot used or walked to
    OfficeItem* oldWorkplace = nullptr;  // released when a use or wait order ends
    OfficeItem* breakWorkplace = nullptr;
    u32 breakSeat = 0;
    u16 atSpot = 0;  // a wait order runs
    u32 formerSeat = 0;
    u32 seat = 0;  // 1..3 at a desk, 0 at an item, the spot's index 0..17 at a standing spot
    u32 onBreak = 0;

private:
    u32 walkGridSeen = 0;  // the walk grid's generation the current walk last found its way in
    // Onto sub-cell (sx, sy) of the grid, on its corner of its cell, standing: out of the old
    // cell's list and into the new one's.
    void PutOn(i32 sx, i32 sy);
    // Order 0 finished: the queue moves up one place.
    void ShiftOrders();
    void SavePosition();
    void RestorePosition();
    // The chair the seated offset names back into the cell (chairs 1 and 2 clear the mirror).
    void PutBackChair();
    // The sprites that stand in the cell now, in and out of it.
    void EnterSprites();
    void LeaveSprites();
    // Each true when the order ended and Behave returns.
    bool Walk(Order& order);
    bool Use(Order& order);
    bool Wait(Order& order);
    // The end of a use or wait order that has another queued behind it.
    void EndUseOrWait(const Order& order);
    // A wait without a workplace: true when it ended, the figure stepping aside from where
    // it may not wait.
    bool StandAside(Order& order);
    void WorkSwitch();
    void UpdateBubble();
};
