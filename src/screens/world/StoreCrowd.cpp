/*
 * Moves and draws the figures of a store: customers on random routes and one guide. A customer
 * with an empty queue gets a start position, a wait and a chain of walks and acts; each update
 * works on the first waypoint and drops it when done, until the queue is empty and a new route is
 * chosen. StoreCrowd::Update must run before the customers can be drawn, since it fills the sorted
 * order the draw calls follow. Walking is timed by g_app.now, waits and acts by counting updates,
 * and the animation advances in the draw call. The route cursor and the last dwell are shared by
 * all customers.
 */
#include "screens/world/StoreCrowd.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "office/OfficeArt.h"
#include "platform/Platform.h"
#include "shell/Application.h"
#include "sim/core/Random.h"
#include "ui/Blitters.h"
#include "ui/ClipRegion.h"

// SpawnCustomer advances the cursor before reading, so after a reset the first route is entry 1,
// kind 2, and entry 0 comes up only when the cursor wraps.
const u8 kRouteCycle[kRouteCycleLength] = {0, 2, 4, 3, 6, 7, 1, 0, 3, 5, 2, 0, 7, 1, 6,
                                           5, 0, 2, 4, 6, 7, 0, 3, 0, 7, 1, 4, 3, 6, 5,
                                           2, 1, 0, 5, 3, 4, 0, 7, 1, 0, 5, 6, 4, 2, 3};

namespace {

constinit i32 g_routeCursor = 0;
constinit i32 g_lastDwell = 0;

constexpr u32 kSetDown = 0, kSetUp = 1, kSetAct = 3, kSetTurn = 4;
constexpr i32 kMinDwellGap = 5;

// floor(k x r / 32767) with the fraction held below 1, so it lies in 0..k - 1 even for 32767.
i32 Part(i32 r, i32 k) {
    // Part(20000, 16) is 320000 / 32767, cut to 9. Part(32767, 16) would be 16 and is held to 15.
    const i32 v =
        static_cast<i32>(static_cast<std::int64_t>(std::clamp(r, 0, kRandMax)) * k / kRandMax);
    return std::min(v, k - 1);
}

}  // namespace

void StoreWalker::Construct() {
    lastTick = 0;
    look = 0;
    // The look has to be set before this call, because UseSet picks the bank by it.
    UseSet(kSetDown);
    x = 0;
    y = 0;
    frame = 0;
    mode = kAnimLooping;
    sequence = &kIdentitySequence;
    count = 10;
    msPerFrame = 30;
    index = 0;
    mirrored = 0;
    ended = 0;
    targetX = 0;
    targetY = 0;
    counter = 0;
    savedMirror = 0;
    direction = 0;
    lastStep = 0;
    waypointCount = 0;
    for (Waypoint& w : waypoints) w = Waypoint{};
}

// Swaps the bank but leaves the frame number alone, so the frame can lie past the end of a smaller
// set; WalkerFrame and DrawWalkerSprite then fall back to frame 0. A missing set leaves no bank,
// and the figure is not drawn.
void StoreWalker::UseSet(u32 set) {
    ArtSet* art = WalkerArt(look, set);
    bank = art ? &art->bank : nullptr;
}

void StoreWalker::Restart(u8 positions, u16 ms) {
    sequence = &kIdentitySequence;
    count = positions;
    msPerFrame = ms;
    mode = kAnimLooping;
    Rewind();
}

void StoreWalker::PushWaypoint(u8 kind, i32 px, i32 py) {
    if (waypointCount >= kMaxQueued) return;
    waypoints[waypointCount++] = Waypoint{kind, 0, px, py};
}

void StoreWalker::CutWalk() {
    // The later slots are not cleared: PushWaypoint rewrites a slot whole, its started flag
    // included.
    if (waypointCount > 0 && waypoints[0].kind == kWaypointWalk) waypointCount = 1;
}

// Slot 0 is the current waypoint, so finishing one shifts the rest down and clears the slot that
// falls free.
void StoreWalker::DropFirst() {
    if (waypointCount == 0) return;
    for (int i = 1; i < waypointCount; ++i) waypoints[i - 1] = waypoints[i];
    waypoints[--waypointCount] = Waypoint{};
}

void StoreWalker::Update() {
    if (waypointCount == 0) return;
    Waypoint* w = &waypoints[0];
    // The kinds are tried in the order walk, wait, turn, act; a finished wait or turn lets the
    // next waypoint start in this update when its kind comes later in that order.
    if (w->kind == kWaypointWalk) {
        if (!w->started) {
            w->started = 1;
            targetX = w->x;
            targetY = w->y;
            // Zero makes the code below take one step at once and count from now, not from the
            // time of an earlier walk.
            lastStep = 0;
            Restart(10, 60);
        }
        const u32 now = g_app.now;
        u32 steps = 0;
        if (lastStep == 0) {
            steps = 1;
            lastStep = now;
        } else {
            // Whole steps are taken and the remainder is kept: after 40 ms the walker makes two
            // steps and lastStep moves on by 32 ms, leaving 8 ms for the next update. Walking
            // speed therefore does not depend on the frame rate.
            steps = (now - lastStep) / kMsPerStep;
            if (steps >= 1) lastStep += kMsPerStep * steps;
        }
        for (u32 i = 0; i < steps; ++i) {
            // Steps left over on arrival are discarded, and the next waypoint starts in the next
            // update.
            if (Step()) {
                DropFirst();
                return;
            }
        }
        return;
    }
    if (w->kind == kWaypointWait) {
        if (!w->started) {
            w->started = 1;
            // A count of 3 ends the wait in the third update after this one; a count of 0 ends it
            // in the very next.
            counter = w->x;
            return;
        }
        if (--counter > 0) return;
        DropFirst();
        if (waypointCount == 0) return;
        w = &waypoints[0];
    }
    if (w->kind == kWaypointTurn) {
        if (!w->started) {
            w->started = 1;
            // The turn is dropped in the next update, but the animation started here runs on into
            // what follows until a walk replaces it. Looks other than the guide's keep their set
            // and only change their mirroring.
            mirrored = w->x == 0 ? 1 : 0;
            if (look == kGuideLook) UseSet(kSetTurn);
            Restart(5, 120);
            return;
        }
        DropFirst();
        if (waypointCount == 0) return;
        w = &waypoints[0];
    }
    if (w->kind == kWaypointAct) {
        if (!w->started) {
            w->started = 1;
            // The pose is a single still frame, mirrored. The old mirroring is saved and put back
            // at the end, while the act bank stays until the next step picks a walking set.
            counter = w->x;
            if (look != kGuideLook) UseSet(kSetAct);
            index = 0;
            frame = 0;
            mode = kAnimStopped;
            savedMirror = mirrored;
            mirrored = 1;
            return;
        }
        if (--counter > 0) return;
        DropFirst();
        mode = kAnimLooping;
        mirrored = static_cast<u8>(savedMirror);
    }
}

bool StoreWalker::Step() {
    // Reaching either the row or the column is enough. The row cannot be skipped, as y changes by
    // one, but x changes by two and can pass over an odd distance. A target off the walker's
    // diagonal therefore ends the walk at the first match, short of the point itself.
    if (x == targetX || y == targetY) return true;
    ChooseDirection();
    switch (direction) {
    case 1: x += 2, y -= 1, UseSet(kSetUp), mirrored = 1; break;
    case 2: x -= 2, y += 1, UseSet(kSetDown), mirrored = 0; break;
    case 3: x += 2, y += 1, UseSet(kSetDown), mirrored = 1; break;
    case 4: x -= 2, y -= 1, UseSet(kSetUp), mirrored = 0; break;
    default: break;
    }
    return false;
}

// Compares the squared distance left after each of the four moves and keeps the smallest; on a tie
// the move tried first wins. With the target 10 right and 5 below, direction 3 leaves 64 + 16 = 80
// and direction 1 leaves 64 + 36 = 100, so 3 is taken.
void StoreWalker::ChooseDirection() {
    const std::int64_t dx = static_cast<std::int64_t>(x) - targetX;
    const std::int64_t dy = static_cast<std::int64_t>(y) - targetY;
    // When all four moves would leave the walker more than about 8096 pixels away, none beats this
    // bound and the previous direction stays.
    std::int64_t best = 65555535;
    const auto consider = [&](u16 d, std::int64_t ex, std::int64_t ey) {
        const std::int64_t v = ex * ex + ey * ey;
        if (v < best) best = v, direction = d;
    };
    consider(2, dx - 2, dy + 1);
    consider(1, dx + 2, dy - 1);
    consider(4, dx - 2, dy - 1);
    consider(3, dx + 2, dy + 1);
}

const SpriteFrame* WalkerFrame(const StoreWalker& walker) {
    const SpriteBank* bank = walker.bank;
    if (!bank) return nullptr;
    if (const SpriteFrame* f = bank->Frame(walker.frame)) return f;
    return bank->Frame(0);
}

// Serves std::sort, so it must remain a strict less-than: two equal tops compare false both ways.
bool CompareWalkerDepth(const StoreWalker* a, const StoreWalker* b) {
    const auto top = [](const StoreWalker* w) {
        const SpriteFrame* f = WalkerFrame(*w);
        return static_cast<std::int64_t>(w->y) - (f ? f->hotY : 0);
    };
    return top(a) < top(b);
}

void DrawWalkerSprite(Surface* target, StoreWalker* walker, const Rect& hidden, bool step) {
    if (!walker) return;
    // Advancing comes before the visibility tests, so a hidden or clipped figure keeps its
    // animation in time.
    if (step) walker->Advance();
    SpriteBank* bank = walker->bank;
    if (!bank) return;
    if (walker->frame >= bank->frameCount) walker->frame = 0;
    const SpriteFrame* f = bank->Frame(walker->frame);
    const SpriteImage* image = bank->image;
    if (!f || !image || !image->loaded || !target || !target->Bits()) return;
    if (f->width == 0 || f->height == 0) return;

    const std::int64_t top = static_cast<std::int64_t>(walker->y) - f->hotY;
    const std::int64_t left = static_cast<std::int64_t>(walker->x) -
                              (walker->mirrored ? f->advance : f->hotX);
    // Far outside the screen: no box test could overflow on it.
    if (top < -100000 || top > 100000 || left < -100000 || left > 100000) return;
    const i32 l = static_cast<i32>(left), t = static_cast<i32>(top);
    // An empty rectangle hides nothing, because the frame is at least one pixel wide and high by
    // now.
    if (l >= hidden.left && t >= hidden.top && l + f->width <= hidden.right &&
        t + f->height <= hidden.bottom)
        return;
    ClipRegion region = ClipToSurface(g_clipRect, *target);
    const int result = region.Clip(l, t, l + f->width, t + f->height);
    if (result == kClipOutside) return;

    const u32 pitch = target->BitsPitch();
    const bool opaque = f->mode == kSpriteOpaque;
    const bool mirrored = walker->mirrored != 0;
    if (result == kClipInside) {
        u16* dest = target->Row(t) + l;
        if (opaque) {
            if (mirrored) BlitRunsMirrored(*f, dest, pitch, *image);
            else BlitRuns(*f, dest, pitch, *image);
        } else {
            if (mirrored) BlitRunsMirroredKeyed(*f, dest, pitch, *image, *target);
            else BlitRunsKeyed(*f, dest, pitch, *image, *target);
        }
        return;
    }
    // For a partly visible figure, writing starts at its first visible pixel: l = -10 in a region
    // starting at 0 begins in column 0. The cuts tell the blitter what to leave out, and cuts that
    // use up the width or height leave nothing to draw.
    const RunCut cut = CutsOf(region);
    if (cut.left + cut.right >= f->width || cut.top + cut.bottom >= f->height) return;
    u16* dest = target->Row(std::max(t, region.top)) + std::max(l, region.left);
    if (opaque) {
        if (mirrored) BlitRunsMirroredClipped(*f, dest, pitch, *image, cut);
        else BlitRunsClipped(*f, dest, pitch, *image, cut);
    } else {
        if (mirrored) BlitRunsMirroredKeyedClipped(*f, dest, pitch, *image, *target, cut);
        else BlitRunsKeyedClipped(*f, dest, pitch, *image, *target, cut);
    }
}

void StoreCrowd::Construct() {
    for (StoreWalker& w : walkers) w.Construct();
    // DrawWalkerSprite skips null entries, so drawing before the first Update shows the guide
    // alone.
    for (StoreWalker*& p : order) p = nullptr;
    guide.Construct();
    SeedRandom(plat::Current().Ticks());
    walkerCount = kWalkers;
    guide.look = StoreWalker::kGuideLook;
    // Its own figure from the start, so what shows of it at the edge is the guide.
    ArtSet* art = WalkerArt(StoreWalker::kGuideLook, kSetDown);
    // guide.Construct chose the bank for look 0, so it is looked up again once the look has
    // changed.
    guide.bank = art ? &art->bank : nullptr;
    guide.x = kGuideHomeX;
    guide.y = kGuideHomeY;
    guide.msPerFrame = kGuideMsPerFrame;
}

void StoreCrowd::Update() {
    const int n = std::min<int>(walkerCount, kCapacity);
    for (int i = 0; i < n; ++i)
        if (walkers[i].waypointCount == 0) SpawnCustomer(&walkers[i]);
    // Sorting comes after new routes have set their start positions and before the moves, so the
    // order reflects where the figures stood as this update began.
    for (int i = 0; i < n; ++i) order[i] = &walkers[i];
    std::sort(order, order + n, CompareWalkerDepth);
    for (int i = 0; i < n; ++i) walkers[i].Update();
    guide.Update();
}

void StoreCrowd::DrawAll(Surface* target, const Rect& hidden) {
    const int n = std::min<int>(walkerCount, kCapacity);
    for (int i = 0; i < n; ++i) DrawWalkerSprite(target, order[i], hidden);
    DrawWalkerSprite(target, &guide, hidden);
}

void StoreCrowd::DrawAllWithin(Surface* target, const ClipRegion* regions, int count) {
    const ClipRegion clip = g_clipRect;
    const auto draw = [&](StoreWalker* walker) {
        for (int r = 0; r < count; ++r) {
            ClipRegion within = clip;
            within.left = std::max(within.left, regions[r].left);
            within.top = std::max(within.top, regions[r].top);
            // A region that misses the clip becomes empty instead of inverted: clip right 800 and
            // region left 900 give left = right = 900.
            within.right = std::max(within.left, std::min(within.right, regions[r].right));
            within.bottom = std::max(within.top, std::min(within.bottom, regions[r].bottom));
            g_clipRect = within;
            // Only the first region steps the animation, so the figure shows the same frame in all
            // of them.
            DrawWalkerSprite(target, walker, Rect{}, r == 0);
        }
        // Without regions nothing is drawn, but the animation still has to advance.
        if (count == 0 && walker) walker->Advance();
    };
    const int n = std::min<int>(walkerCount, kCapacity);
    for (int i = 0; i < n; ++i) draw(order[i]);
    draw(&guide);
    g_clipRect = clip;
}

void StoreCrowd::Reset() {
    const int n = std::min<int>(walkerCount, kCapacity);
    for (int i = 0; i < n; ++i) {
        StoreWalker& w = walkers[i];
        // With lastStep at zero, a walk under way resumes with one step instead of a burst for the
        // whole time away.
        w.lastStep = 0;
        w.Rewind();
    }
}

void StoreCrowd::ResetRoutes() {
    g_routeCursor = 0;
    g_lastDwell = 0;
}

i32 StoreCrowd::RouteCursor() { return g_routeCursor; }
i32 StoreCrowd::LastDwell() { return g_lastDwell; }

void StoreCrowd::SpawnCustomer(StoreWalker* walker) {
    if (!walker) return;
    i32 s = 0;
    // A dwell must differ from the last one by at least 5: after 7, only 0 to 2 and 12 to 15 pass.
    // The range of 16 leaves some value open whatever the last one was, so the loop can end.
    do {
        s = Part(Rand(), 16);
    } while (std::abs(s - g_lastDwell) < kMinDwellGap);
    g_lastDwell = s;
    g_routeCursor = g_routeCursor + 1 > kRouteCycleLength - 1 ? 0 : g_routeCursor + 1;
    const int kind = kRouteCycle[g_routeCursor];
    const i32 L = Part(Rand(), 5);
    const i32 u = Rand();
    const i32 v = Rand();

    // Every lane offset of one route comes from the same u.
    const i32 b = Part(v, 12);
    // The offsets fix diagonals: x + 2y = 2 * P10 or 2 * P25, x - 2y = -2 * Q, and x + 2y = 2 *
    // R5. Many corners are where two of them meet: with d = 10, Q is 80 and R5 is 580, and (500,
    // 330) fits both 500 - 660 = -160 and 500 + 660 = 1160. Moving a waypoint off its diagonal
    // makes Step end the walk early.
    const i32 d = Part(u, 40);
    const i32 Q = 70 + d;
    const i32 R5 = 570 + d;
    const i32 P10 = 305 + Part(u, 10);
    const i32 P25 = 305 + Part(u, 25);
    const i32 Y1 = 160 + Part(u, 150);
    const i32 Y3 = 475 + Part(u, 135);
    const i32 Y4 = 170 + Part(u, 110);
    // For s = 10 and L = 2 the wait is 400 + 100 = 500 updates for kinds 0 and 1, and 480 for the
    // others. The act time T lies between 50 and 200.
    const i32 W = kind <= 1 ? 40 * s + 50 * L : 40 * (L + s);
    const i32 T = 10 * (s + 5);

    StoreWalker& w = *walker;
    w.look = static_cast<u8>(L);
    const auto at = [&](i32 px, i32 py) { w.x = px, w.y = py; };
    const auto walk = [&](i32 px, i32 py) { w.PushWaypoint(kWaypointWalk, px, py); };
    const auto act = [&] { w.PushWaypoint(kWaypointAct, T, 0); };
    w.PushWaypoint(kWaypointWait, W, 0);
    switch (kind) {
    case 0:
        // b moves the start back along the diagonal by up to 11 steps. Here that is the whole
        // walk: b = 5 starts 10 right of and 5 above the target, five steps away.
        at(2 * P10 + 20 + 2 * b, -10 - b);
        walk(2 * P10 + 20, -10);
        break;
    case 1:
        at(2 * P10 + 20 + 2 * b, -10 - b);
        walk(2 * P10 - 2 * Y1, Y1);
        act();
        walk(P10 - Q, (P10 + Q) / 2);
        walk(830, Q + 415);
        break;
    case 2:
        at(-40 - 2 * b, P10 + b + 20);
        walk(2 * P10 - 30, -15);
        break;
    case 3:
        at(-40 - 2 * b, P25 + b + 20);
        walk(2 * P25 - 2 * Y1, Y1);
        act();
        walk(P25 - Q, (P25 + Q) / 2);
        walk(830, Q + 415);
        break;
    case 4:
        // This is the longest route. With the wait it queues nine waypoints, exactly kMaxQueued,
        // so one more would be dropped without notice.
        at(-40 - 2 * b, P25 + b + 20);
        walk(2 * P25 - 2 * Y1, Y1);
        act();
        walk(P25 - Q, (P25 + Q) / 2);
        walk(500, 320 + d);
        walk(2 * R5 - 2 * Y3, Y3);
        act();
        walk(340, 400 + d);
        // The row ends this walk long before the column: about 230 - d steps down and right from
        // (340, 400 + d) reach y = 630, near x = 800 when d is 0.
        walk(2 * R5 + 1260, 630);
        break;
    case 5:
        at(900 + 2 * b - 2 * d, 520 + b);
        walk(500, 320 + d);
        walk(2 * R5 - 2 * Y4, Y4);
        act();
        walk(830, 155 + d);
        break;
    case 6:
        at(980 + 2 * b - 2 * d, 720 + b);
        walk(340, 400 + d);
        walk(500, 320 + d);
        walk(P25 - Q, (P25 + Q) / 2);
        walk(-30, P25 + 15);
        break;
    default:
        // The cycle holds kinds 0 to 7, so this is kind 7. It climbs a single diagonal, x + 2y = 2
        // * R5, from lower left to upper right and stops for two acts on the way.
        at(-40 - 2 * b, 590 + d + b);
        walk(2 * R5 - 2 * Y3, Y3);
        act();
        walk(2 * R5 - 2 * Y4, Y4);
        act();
        walk(830, 155 + d);
        break;
    }
}
