// The store's figures: the waypoint queue and its steps on the 2:1 floor, the random routes of
// the customers, their drawing order and the drawing of one figure with the run blitters.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mkdata/SpriteFormats.h"
#include "platform/NullPlatform.h"
#include "screens/world/StoreCrowd.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "sim/core/Random.h"
#include "ui/ClipRegion.h"

namespace {

// A sprite set held in memory, as the catalogue would hold it once read.
struct MemorySet {
    explicit MemorySet(const std::vector<mkdata::SpriteArt>& frames) {
        mkdata::SpriteSetFiles files = mkdata::BuildSpriteSet(frames);
        std::FILE* gfx = fmemopen(files.gfx.data(), files.gfx.size(), "rb");
        std::FILE* dsc = fmemopen(files.dsc.data(), files.dsc.size(), "rb");
        std::FILE* bnk = fmemopen(files.bnk.data(), files.bnk.size(), "rb");
        EXPECT_TRUE(image.ReadFrom(gfx));
        EXPECT_TRUE(bank.ReadFrom(dsc, bnk));
        std::fclose(gfx), std::fclose(dsc), std::fclose(bnk);
        image.loaded = 1;
        bank.loaded = 1;
        bank.image = &image;
    }
    SpriteImage image;
    SpriteBank bank;
};

// A solid block of one colour with its hot spot.
mkdata::SpriteArt Block(int w, int h, int hotX, int hotY, u16 colour, u8 mode = 2) {
    mkdata::SpriteArt a(w, h, colour);
    a.hotX = hotX;
    a.hotY = hotY;
    a.mode = mode;
    return a;
}

class Walkers : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_app.now;
        plat::SetCurrent(&platform_);
        StoreCrowd::ResetRoutes();
    }
    void TearDown() override {
        g_app.now = saved_;
        SetRandomScript(nullptr, 0);
        plat::SetCurrent(nullptr);
    }
    plat::NullPlatform platform_;
    u32 saved_ = 0;
};

std::vector<u8> Kinds(const StoreWalker& w) {
    std::vector<u8> kinds;
    for (int i = 0; i < w.waypointCount; ++i) kinds.push_back(w.waypoints[i].kind);
    return kinds;
}

TEST_F(Walkers, TheQueueRunsItsWaypointsUpdateByUpdate) {
    struct Case {
        const char* what;
        i32 x, y;
        std::vector<Waypoint> queue;
        bool cut;
        int updates;
        u32 msApart;
        i32 endX, endY;
        std::vector<u8> left;  // the kinds still queued
        u8 firstStarted;
    };
    const Waypoint walkTo10{kWaypointWalk, 0, 10, 10};
    // clang-format off
    const Case cases[] = {
        {"five steps up and to the right reach the target", 100, 100, {{kWaypointWalk, 0, 110, 95}}, false, 5, 16,
         110, 95, {kWaypointWalk}, 1},
        {"the sixth finds it there and ends the walk", 100, 100, {{kWaypointWalk, 0, 110, 95}}, false, 6, 16,
         110, 95, {}, 0},
        {"a target off the grid is met in a zig-zag", 0, 0, {{kWaypointWalk, 0, 3, 10}}, false, 3, 16, 2, 3,
         {kWaypointWalk}, 1},
        {"and the walk ends on the target's row", 0, 0, {{kWaypointWalk, 0, 3, 10}}, false, 11, 16, 4, 10, {}, 0},
        // 1 step, then 40 ms give 2 and carry 8, so 40 more give 3: six steps of (2, 1).
        {"steps are counted by 16 ms with the rest carried", 0, 0, {{kWaypointWalk, 0, 100, 50}}, false, 3, 40,
         12, 6, {kWaypointWalk}, 1},
        {"the guide sent to the form stops on its row", -30, 645, {{kWaypointWalk, 0, 300, 500}}, false, 146, 16,
         260, 500, {}, 0},
        {"cutting a wait changes nothing", 0, 0, {{kWaypointWait, 0, 5, 0}, walkTo10}, true, 0, 16, 0, 0,
         {kWaypointWait, kWaypointWalk}, 0},
        {"cutting a walk leaves that walk only", 0, 0, {walkTo10, {kWaypointTurn, 0, 0, 0}, walkTo10}, true, 0, 16,
         0, 0, {kWaypointWalk}, 0},
        {"an act after a wait starts in the update the wait ends", 0, 0,
         {{kWaypointWait, 0, 1, 0}, {kWaypointAct, 0, 50, 0}}, false, 2, 16, 0, 0, {kWaypointAct}, 1},
        {"a walk after a wait waits for the next update", 0, 0, {{kWaypointWait, 0, 1, 0}, walkTo10}, false, 2, 16,
         0, 0, {kWaypointWalk}, 0},
        {"and takes its first step there", 0, 0, {{kWaypointWait, 0, 1, 0}, walkTo10}, false, 3, 16, 2, 1,
         {kWaypointWalk}, 1},
        {"a wait of 0 ends like a wait of 1", 0, 0, {{kWaypointWait, 0, 0, 0}, walkTo10}, false, 2, 16, 0, 0,
         {kWaypointWalk}, 0},
        {"a turn lasts one update; an act after it starts as it ends", 0, 0,
         {{kWaypointTurn, 0, 0, 0}, {kWaypointAct, 0, 50, 0}}, false, 2, 16, 0, 0, {kWaypointAct}, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreWalker w;
        w.Construct();
        w.x = c.x;
        w.y = c.y;
        for (const Waypoint& p : c.queue) w.PushWaypoint(p.kind, p.x, p.y);
        if (c.cut) w.CutWalk();
        for (int i = 0; i < c.updates; ++i) {
            g_app.now = 1000 + c.msApart * static_cast<u32>(i);
            w.Update();
        }
        EXPECT_EQ(w.x, c.endX);
        EXPECT_EQ(w.y, c.endY);
        EXPECT_EQ(Kinds(w), c.left);
        if (!c.left.empty()) {
            EXPECT_EQ(w.waypoints[0].started, c.firstStarted);
        }
    }
}

TEST_F(Walkers, ZigZagAndActPoseFollowTheirRules) {
    StoreWalker w;
    w.Construct();
    w.PushWaypoint(kWaypointWalk, 3, 10);
    std::vector<std::pair<i32, i32>> path;
    for (int i = 0; i < 4; ++i) {
        g_app.now = 1000 + 16 * static_cast<u32>(i);
        w.Update();
        path.emplace_back(w.x, w.y);
    }
    EXPECT_EQ(path, (std::vector<std::pair<i32, i32>>{{2, 1}, {4, 2}, {2, 3}, {4, 4}}));
    EXPECT_EQ(w.direction, 3);  // the last step down and to the right, drawn mirrored
    EXPECT_EQ(w.mirrored, 1);

    // The act holds its pose mirrored and stopped, then gives the mirror back.
    StoreWalker a;
    a.Construct();
    a.PushWaypoint(kWaypointAct, 2, 0);
    a.Update();
    EXPECT_EQ(a.mode, kAnimStopped);
    EXPECT_EQ(a.mirrored, 1);
    a.Update();
    a.Update();
    EXPECT_EQ(a.waypointCount, 0);
    EXPECT_EQ(a.mode, kAnimLooping);
    EXPECT_EQ(a.mirrored, 0);
}

TEST_F(Walkers, SpawnsFollowTheRouteCycleWithDwellsFarApart) {
    StoreWalker w;
    w.Construct();
    // R: dwell 2 (too close to the start's 0, drawn again), dwell 9, look 1, u = v = 0.
    const i32 script[] = {2 * 32767 / 16 + 1, 9 * 32767 / 16 + 1, 32767 / 5 + 1, 0, 0};
    SetRandomScript(script, 5);
    StoreCrowd::SpawnCustomer(&w);
    EXPECT_EQ(StoreCrowd::RouteCursor(), 1);
    EXPECT_EQ(StoreCrowd::LastDwell(), 9);
    // Entry 1 is route 2: in from the left at lane 305, out over the top.
    EXPECT_EQ(w.look, 1);
    EXPECT_EQ(w.x, -40);
    EXPECT_EQ(w.y, 325);
    ASSERT_EQ(Kinds(w), (std::vector<u8>{kWaypointWait, kWaypointWalk}));
    EXPECT_EQ(w.waypoints[0].x, 40 * (1 + 9));
    EXPECT_EQ(w.waypoints[1].x, 580);
    EXPECT_EQ(w.waypoints[1].y, -15);

    // Entry 2 is route 4, which fills the queue; a tenth waypoint is ignored.
    StoreWalker full;
    full.Construct();
    StoreCrowd::SpawnCustomer(&full);
    EXPECT_EQ(StoreCrowd::RouteCursor(), 2);
    ASSERT_EQ(full.waypointCount, 9);
    const Waypoint last = full.waypoints[8];
    full.PushWaypoint(kWaypointWait, 7, 7);
    EXPECT_EQ(full.waypointCount, 9);
    EXPECT_EQ(full.waypoints[8].x, last.x);
    EXPECT_EQ(full.waypoints[8].y, 630);

    // The generator on its own: no two dwells in a row closer than 5, and after entry 44
    // comes entry 0.
    SeedRandom(77);
    i32 dwell = StoreCrowd::LastDwell();
    for (int i = 3; i <= 45; ++i) {
        StoreWalker s;
        s.Construct();
        StoreCrowd::SpawnCustomer(&s);
        EXPECT_GE(std::abs(StoreCrowd::LastDwell() - dwell), 5);
        dwell = StoreCrowd::LastDwell();
        EXPECT_EQ(StoreCrowd::RouteCursor(), i % 45);
    }
}

TEST_F(Walkers, TheLargestDrawStaysInsideEachRange) {
    // R = 32767: dwell 15, look 4, b 11 on entry 1 (route 2, lane P10 = 314).
    const i32 first[] = {32767, 32767, 32767, 32767};
    StoreWalker w;
    w.Construct();
    SetRandomScript(first, 4);
    StoreCrowd::SpawnCustomer(&w);
    EXPECT_EQ(StoreCrowd::LastDwell(), 15);
    EXPECT_EQ(w.look, 4);
    EXPECT_EQ(w.x, -40 - 2 * 11);
    EXPECT_EQ(w.y, 314 + 11 + 20);
    EXPECT_EQ(w.waypoints[0].x, 40 * (4 + 15));

    // Entry 2, route 4, with dwell 0 and u = v at their largest: d 39 and the last lanes.
    const i32 second[] = {0, 32767, 32767, 32767};
    StoreWalker r;
    r.Construct();
    SetRandomScript(second, 4);
    StoreCrowd::SpawnCustomer(&r);
    ASSERT_EQ(r.waypointCount, 9);
    const i32 P25 = 305 + 24, Y1 = 160 + 149, Q = 70 + 39, R5 = 570 + 39, Y3 = 475 + 134;
    EXPECT_EQ(r.x, -40 - 2 * 11);
    EXPECT_EQ(r.y, P25 + 11 + 20);
    const std::vector<std::pair<i32, i32>> expected = {
        {40 * 4, 0},         {2 * P25 - 2 * Y1, Y1}, {50, 0}, {P25 - Q, (P25 + Q) / 2},
        {500, 320 + 39},     {2 * R5 - 2 * Y3, Y3},  {50, 0}, {340, 400 + 39},
        {2 * R5 + 1260, 630}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(r.waypoints[i].x, expected[static_cast<size_t>(i)].first) << i;
        EXPECT_EQ(r.waypoints[i].y, expected[static_cast<size_t>(i)].second) << i;
    }
}

TEST_F(Walkers, DrawingKeepsToTheSetAndTheClipRegion) {
    const u16 red = 0xF800, blue = 0x001F;
    MemorySet one({Block(4, 3, 1, 2, red)});
    Surface s;
    ASSERT_TRUE(s.Create(20, 10));
    const ClipRegion saved = g_clipRect;
    g_clipRect = ClipRegion{0, 0, 20, 10};

    // A frame number past the set's last draws frame 0, which it becomes.
    StoreWalker w;
    w.Construct();
    w.bank = &one.bank;
    w.mode = kAnimStopped;
    w.frame = 5;
    w.x = 5;
    w.y = 5;
    DrawWalkerSprite(&s, &w);
    EXPECT_EQ(w.frame, 0);
    EXPECT_EQ(s.Row(3)[4], red);  // the box from (5 - 1, 5 - 2)
    EXPECT_EQ(s.Row(5)[7], red);
    EXPECT_EQ(s.Row(5)[8], 0);
    EXPECT_EQ(s.Row(2)[4], 0);

    // Mirrored and cut by the region's left edge: the box turns about the hot spot
    // (x - advance) and only its visible columns are written.
    mkdata::SpriteArt striped(4, 1, red);
    striped.At(0, 0) = blue;  // blue on the left, mirrored to the right
    MemorySet three({striped});
    ColourFill(s, 0);
    w.bank = &three.bank;
    w.frame = 0;
    w.mirrored = 1;
    w.x = 1;  // advance 4: the box is x -3 .. 0
    w.y = 0;
    DrawWalkerSprite(&s, &w);
    EXPECT_EQ(s.Row(0)[0], blue);
    EXPECT_EQ(s.Row(0)[1], 0);

    // A figure wholly inside the area the caller covers later is stepped but not drawn; one
    // reaching out of it is drawn.
    ColourFill(s, 0);
    w.bank = &one.bank;
    w.mirrored = 0;
    w.mode = kAnimLooping;
    w.sequence = &kIdentitySequence;
    w.count = 10;
    w.msPerFrame = 30;
    w.lastTick = 0;
    w.index = 4;
    w.x = 5;
    w.y = 5;
    DrawWalkerSprite(&s, &w, Rect{4, 3, 8, 6});
    EXPECT_EQ(w.index, 5);
    EXPECT_EQ(s.Row(3)[4], 0);
    DrawWalkerSprite(&s, &w, Rect{5, 3, 8, 6});
    EXPECT_EQ(s.Row(3)[4], red);

    // A set without frames draws nothing.
    SpriteBank empty;
    w.bank = &empty;
    w.x = 10;
    ColourFill(s, 0);
    DrawWalkerSprite(&s, &w);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(s.Row(0)[x], 0);
    g_clipRect = saved;
}

TEST_F(Walkers, TheCrowdDrawsByTheFiguresTopEdges) {
    MemorySet tall({Block(2, 2, 0, 100, 0xFFFF)});
    MemorySet flat({Block(2, 2, 0, 10, 0xFFFF)});
    SpriteBank none;
    StoreCrowd crowd;
    crowd.Construct();
    // Each customer waits long, so no route is drawn for it; keys are y - hotY.
    const struct {
        i32 y;
        SpriteBank* bank;
    } figures[StoreCrowd::kWalkers] = {{300, &tall.bank}, {150, &flat.bank}, {205, &tall.bank},
                                       {120, &none},      {400, &flat.bank}, {50, &flat.bank},
                                       {260, &tall.bank}, {90, &none},       {500, &tall.bank},
                                       {130, &flat.bank}};
    for (int i = 0; i < StoreCrowd::kWalkers; ++i) {
        crowd.walkers[i].y = figures[i].y;
        crowd.walkers[i].bank = figures[i].bank;
        crowd.walkers[i].frame = 3;  // past each set: frame 0 counts
        crowd.walkers[i].PushWaypoint(kWaypointWait, 1000, 0);
    }
    crowd.Update();
    std::vector<int> order;
    for (int i = 0; i < StoreCrowd::kWalkers; ++i)
        order.push_back(static_cast<int>(crowd.order[i] - crowd.walkers));
    // Keys: 200, 140, 105, 120, 390, 40, 160, 90, 400, 120.
    EXPECT_EQ(order[0], 5);
    EXPECT_EQ(order[1], 7);
    EXPECT_EQ(order[2], 2);
    EXPECT_EQ(order[5], 1);
    EXPECT_EQ(order[6], 6);
    EXPECT_EQ(order[7], 0);
    EXPECT_EQ(order[8], 4);
    EXPECT_EQ(order[9], 8);
    // The guide stands at home and is not among them.
    EXPECT_EQ(crowd.guide.look, StoreWalker::kGuideLook);
    EXPECT_EQ(crowd.guide.x, -30);
    EXPECT_EQ(crowd.guide.y, 645);
}

}  // namespace
