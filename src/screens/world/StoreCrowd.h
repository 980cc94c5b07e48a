// The shoppers of a distribution screen's store and its guide. Each figure works through a
// queue of waypoints (walk, wait, act, turn); the crowd gives every customer whose queue ran
// empty a new random route, moves all figures once a frame and draws them back to front.
//
// The store is a 2:1 isometric floor: every step moves a figure 2 pixels across and 1 up or
// down. Positions are the screen pixels of a figure's feet (its frame's hot spot); routes start
// and mostly end outside the visible 800 x 600.
#pragma once

#include "shell/Rect.h"
#include "shell/Surface.h"
#include "shell/Types.h"
#include "ui/AnimatedSprite.h"
#include "ui/ClipRegion.h"

enum WaypointKind : u8 {
    kWaypointAct = 1,   // x: updates to hold the act pose
    kWaypointWalk = 2,  // to (x, y)
    kWaypointWait = 3,  // x: updates to stand
    kWaypointTurn = 5,  // x 0 faces one way, any other value the other
};

struct Waypoint {
    u8 kind = 0;
    u8 started = 0;
    i32 x = 0;
    i32 y = 0;
};

class StoreWalker : public AnimatedSprite {
public:
    static constexpr int kQueueSlots = 10;
    static constexpr int kMaxQueued = 9;
    static constexpr u32 kMsPerStep = 16;
    static constexpr u8 kGuideLook = 7;

    constexpr StoreWalker() = default;

    // The start-up state: the man02 walking-down set, at (0, 0), looping the identity sequence
    // of 10 positions at 30 ms, look 0, an empty queue.
    void Construct();

    // Ignored when 9 are queued.
    void PushWaypoint(u8 kind, i32 x, i32 y);
    // When the current waypoint is a walk, only that walk remains; otherwise nothing changes.
    void CutWalk();
    // Runs the current waypoint for one frame.
    void Update();
    // True when the walker shares a column or a row with its target (no move); otherwise one
    // step toward it and false.
    bool Step();
    void ChooseDirection();

    u8 look = 0;
    i32 targetX = 0;
    i32 targetY = 0;
    i32 counter = 0;
    i32 savedMirror = 0;
    u16 direction = 0;  // of the last step, 1..4
    Waypoint waypoints[kQueueSlots];
    u8 waypointCount = 0;
    u32 lastStep = 0;  // g_app.now up to which steps are counted; 0: take one step and start

private:
    void DropFirst();
    // The look's set: 0 walking down, 1 walking up, 3 the act pose, 4 the guide's turn.
    void UseSet(u32 set);
    void Restart(u8 positions, u16 ms);
};

// The frame a walker draws: its own when the set holds it, else frame 0; null when the set has
// no frames (nothing is drawn, and it sorts by its y alone).
const SpriteFrame* WalkerFrame(const StoreWalker& walker);

// Ascending by the top edge of the figure as drawn (y less the frame's hotY).
bool CompareWalkerDepth(const StoreWalker* a, const StoreWalker* b);

// Steps the animation and draws the figure with the run blitters, clipped by g_clipRect; the
// caller has set the region and the target's memory is the back buffer's. A figure wholly
// inside `hidden` (what the caller draws over later) is stepped but not drawn. Without `step`
// the figure is drawn as it stands (the same frame into a second region).
void DrawWalkerSprite(Surface* target, StoreWalker* walker, const Rect& hidden = Rect{},
                      bool step = true);

class StoreCrowd {
public:
    static constexpr int kCapacity = 20;
    static constexpr u16 kWalkers = 10;
    static constexpr i32 kGuideHomeX = -30;
    static constexpr i32 kGuideHomeY = 645;
    static constexpr u16 kGuideMsPerFrame = 55;

    constexpr StoreCrowd() = default;

    // The customers and the guide set up, the shared generator seeded from the platform's
    // millisecond clock; ten customers in use; the guide (look 7) at (-30, 645).
    void Construct();
    // One frame: routes for the idle customers, the drawing order, every figure moved.
    void Update();
    // The customers in drawing order, then the guide over them; see DrawWalkerSprite for
    // `hidden`.
    void DrawAll(Surface* target, const Rect& hidden = Rect{});
    // The same, each figure stepped once and drawn into each of the regions (the clip region
    // cut to each in turn), so that nothing is drawn outside them.
    void DrawAllWithin(Surface* target, const ClipRegion* regions, int count);
    // Freezes the customers' animation and step clocks, so that nothing catches up on the time
    // spent away; positions and queues stay.
    void Reset();

    // A new random route for a customer.
    static void SpawnCustomer(StoreWalker* walker);
    // The shared route cursor and last dwell back to their start (tests, a new run).
    static void ResetRoutes();
    static i32 RouteCursor();
    static i32 LastDwell();

    StoreWalker walkers[kCapacity];
    StoreWalker* order[kCapacity] = {};
    StoreWalker guide;
    u16 walkerCount = 0;
};

// The 45 route kinds successive spawns take in turn.
inline constexpr int kRouteCycleLength = 45;
extern const u8 kRouteCycle[kRouteCycleLength];
