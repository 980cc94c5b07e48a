// The office map's two drawing passes over a full view of the sample art and over each of the
// four premises at the view a new game starts it on, beside a plain full-screen copy, the
// memory-bandwidth floor any frame stands on. The goal: both passes at most ten times the copy.
// Also the new game's set-up of the four premises and one rebuild of a premises map; and the
// walking staff: the pool's frame with 300 figures walking over the four premises, and the office
// frame (that update and both passes, as many figures in view as its cells hold). The goals: the
// pool under 0.2 ms, the office frame under 2 ms and at most twenty times the copy.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "office/Building.h"
#include "office/CharacterPool.h"
#include "office/OfficeArt.h"
#include "office/OfficeMap.h"
#include "office/Premises.h"
#include "office/Room.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/Surface.h"
#include "sim/core/Random.h"
#include "ui/ClipRegion.h"

namespace {

constexpr int kScreenW = 800, kScreenH = 600;
constexpr i32 kViewX = 60, kViewY = 60;

// A room seen from its back corner, as the office starts: every cell of the view floored,
// left walls along one edge and right walls along the other, and in each cell a piece of
// furniture (the ten pictures of a furniture bank in turn) and a figure standing before it,
// both keyed.
struct OfficeView {
    std::unique_ptr<OfficeMap> map = std::make_unique<OfficeMap>();
    AnimatedSprite items[kViewCells], figures[kViewCells];
    int cells = 0;

    explicit OfficeView(Surface& screen) {
        g_directories.Set(LARKMOOR_SAMPLE_DIR "/data/", "", "");
        LoadOfficeBanks(&screen);
        LoadDeskBanks(&screen, 0);
        OfficeMap& m = *map;
        m.viewCellX = kViewX, m.viewCellY = kViewY, m.viewPixelX = 0, m.viewPixelY = 100;
        ViewCell view[kViewCells];
        cells = m.VisibleCells(view);
        for (int i = 0; i < cells; ++i) {
            const ViewCell& v = view[i];
            m.SetFloor(v.cx, v.cy, &ArtBank(kArtFloor0), static_cast<u8>((v.cx + v.cy) % 5));
            if (v.cy == kViewY + 3) m.SetLeftWall(v.cx, v.cy, &ArtBank(kArtWallg), static_cast<u8>(v.cx % 6));
            if (v.cx == kViewX + 2) m.SetRightWall(v.cx, v.cy, &ArtBank(kArtWalld), static_cast<u8>(v.cy % 6));
            items[i].bank = &ArtBank(kArtFurnitureG);
            items[i].frame = static_cast<u8>(i % 10);
            items[i].y = -128;
            figures[i].bank = &StaffArt(static_cast<u32>(i % 8), 0)->bank;
            figures[i].frame = static_cast<u8>(i % 10);
            figures[i].x = 0, figures[i].y = -32;
            figures[i].mirrored = static_cast<u8>(i % 2);
            m.AddOccupant(v.cx, v.cy, &items[i]);
            m.AddOccupant(v.cx, v.cy, &figures[i]);
        }
    }
    ~OfficeView() {
        ReleaseOfficeArt();
        g_directories.Set("", "", "");
    }
};

void BM_OfficeMapBothPasses(benchmark::State& state) {
    Surface screen;
    screen.Create(kScreenW, kScreenH);
    OfficeView view(screen);
    g_clipRect = ClipRegion{0, 0, 800, 568};
    for (auto _ : state) {
        view.map->DrawFloor(screen);
        view.map->DrawObjects(screen);
        benchmark::DoNotOptimize(screen.Bits());
        benchmark::ClobberMemory();
    }
    g_clipRect = kInitialClipRect;
    state.counters["cells"] = view.cells;
    state.counters["frames_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OfficeMapFloor(benchmark::State& state) {
    Surface screen;
    screen.Create(kScreenW, kScreenH);
    OfficeView view(screen);
    g_clipRect = ClipRegion{0, 0, 800, 568};
    for (auto _ : state) {
        view.map->DrawFloor(screen);
        benchmark::DoNotOptimize(screen.Bits());
        benchmark::ClobberMemory();
    }
    g_clipRect = kInitialClipRect;
}

// The four premises laid out as a new game starts them, with the sample art loaded.
struct StartedPremises {
    explicit StartedPremises(Surface& screen) {
        g_directories.Set(LARKMOOR_SAMPLE_DIR "/data/", "", "");
        LoadOfficeBanks(&screen);
        LoadDeskAnimationBanks(&screen);
        LoadDeskBanks(&screen, 0);
        ConstructPremisesMaps();
        ConstructBuildings();
        SeedRandom(2001);
        OfficeResetForNewGame();
    }
    ~StartedPremises() {
        ReleaseOfficeArt();
        g_directories.Set("", "", "");
    }
};

void BM_PremisesStartView(benchmark::State& state) {
    Surface screen;
    screen.Create(kScreenW, kScreenH);
    StartedPremises premises(screen);
    OfficeMap& map = g_premisesMaps[state.range(0)];
    g_clipRect = ClipRegion{0, 0, 800, 568};
    for (auto _ : state) {
        map.DrawFloor(screen);
        map.DrawObjects(screen);
        benchmark::DoNotOptimize(screen.Bits());
        benchmark::ClobberMemory();
    }
    g_clipRect = kInitialClipRect;
    state.counters["frames_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// Clearing the four maps, stamping their rooms and placing the preset furniture.
void BM_SetupPremises(benchmark::State& state) {
    Surface screen;
    screen.Create(kScreenW, kScreenH);
    StartedPremises premises(screen);
    for (auto _ : state) {
        OfficeSetupPremises();
        benchmark::ClobberMemory();
    }
}

// What every furniture change costs: premises 1, its four rooms furnished.
void BM_RebuildPremises(benchmark::State& state) {
    Surface screen;
    screen.Create(kScreenW, kScreenH);
    StartedPremises premises(screen);
    for (auto _ : state) {
        RebuildPremises(1);
        benchmark::ClobberMemory();
    }
}

// Staff walking to and fro between two sub-cells each, their walks topped up as they go.
struct WalkingStaff {
    struct Walker {
        Character* c;
        u16 ax, ay, bx, by;
    };
    std::vector<Walker> walkers;

    // A figure of the pool on premises k standing at sub-cell a, walking to b and back.
    bool Add(int k, u16 ax, u16 ay, u16 bx, u16 by) {
        Character* c = g_characterPool.Allocate();
        if (!c) return false;
        c->person = static_cast<u16>(walkers.size() + 1);
        c->map = &g_premisesMaps[k];
        c->SetLook(static_cast<u8>(walkers.size() % 8));
        static constexpr u8 kCorner[2][2] = {{0, 3}, {1, 2}};  // [x odd][y odd]
        c->PlaceAt(static_cast<u8>(ax / 2), static_cast<u8>(ay / 2), kCorner[ax % 2][ay % 2]);
        c->EnterCell();
        walkers.push_back({c, ax, ay, bx, by});
        return true;
    }
    void TopUp() {
        for (Walker& w : walkers)
            if (w.c->orderCount < 2) {
                w.c->PushOrder(kOrderWalk, w.bx, w.by);
                w.c->PushOrder(kOrderWalk, w.ax, w.ay);
            }
    }
    // Where people go on premises k: its standing spots and its workplaces' use sub-cells.
    static std::vector<std::pair<u16, u16>> Places(int k) {
        std::vector<std::pair<u16, u16>> out;
        Building& b = g_buildings[k];
        for (const BuildingSpot& s : b.spots)
            out.emplace_back(static_cast<u16>(s.walkSubCellX), static_cast<u16>(s.walkSubCellY));
        for (Room& r : b.rooms)
            for (u32 n = 0; n < kRoomSlots; ++n) {
                OfficeItem& w = r.UsesDesks() ? static_cast<OfficeItem&>(r.desks[n]) : r.items[n];
                if (w.slotIndex == kEmptySlot) continue;
                const u32 seats = r.UsesDesks() ? r.desks[n].seatCount : 1;
                for (u32 seat = r.UsesDesks() ? 1 : 0; seat <= seats; ++seat) {
                    w.PrepareEvent(seat);
                    out.emplace_back(static_cast<u16>(w.event.kind), static_cast<u16>(w.event.data));
                    if (!r.UsesDesks()) break;
                }
            }
        return out;
    }
    // Up to `count` figures over the premises from `first` on, each between two of its places.
    void Spread(int count, int first) {
        std::vector<std::pair<u16, u16>> places[kPremisesCount];
        for (int k = first; k < kPremisesCount; ++k) places[k] = Places(k);
        for (int i = 0; i < count; ++i) {
            const int k = first + i % (kPremisesCount - first);
            const auto& p = places[k];
            const auto& a = p[static_cast<size_t>(i) % p.size()];
            const auto& b = p[(static_cast<size_t>(i) * 7 + 5) % p.size()];
            if (!Add(k, a.first, a.second, b.first, b.second)) return;
        }
    }
    // How many figures are between two sub-cells at the end: the walks really ran.
    double MidStep() const {
        int n = 0;
        for (const Walker& w : walkers) {
            const Character& c = *w.c;
            n += c.HasOrder(kOrderWalk) && (c.stepPhaseX != c.stepTargetX || c.stepPhaseY != c.stepTargetY);
        }
        return n;
    }
};

// The premises of a new game with the open space's fifteen desks, every figure back in the pool.
struct StaffedPremises : StartedPremises {
    explicit StaffedPremises(Surface& screen) : StartedPremises(screen) {
        g_characterPool.ResetAll();
        for (i32 w = 0; w < 45; ++w) g_openSpaceRoom->AddSeatA(g_premisesMaps[0], w);
        RebuildPremises(0);
        g_app.now = 1000;
    }
    ~StaffedPremises() { g_characterPool.ResetAll(); }
};

// CharacterPool::Update with its 300 figures walking over the four premises, 16 ms a frame.
void BM_CharacterPoolUpdate(benchmark::State& state) {
    Surface screen;
    screen.Create(kScreenW, kScreenH);
    StaffedPremises premises(screen);
    WalkingStaff staff;
    staff.Spread(kPoolCharacters, 0);
    for (auto _ : state) {
        staff.TopUp();
        g_app.now += 16;
        g_characterPool.Update();
        benchmark::ClobberMemory();
    }
    state.counters["figures"] = static_cast<double>(staff.walkers.size());
    state.counters["mid_step"] = staff.MidStep();
}

// The office frame on premises 1 at its starting view: the pool's update, then both passes, with
// as many figures in the view as its open cells hold (each stepping within its cell) and the
// rest of the 300 walking on the other premises.
void BM_OfficeFrameWithStaff(benchmark::State& state) {
    Surface screen;
    screen.Create(kScreenW, kScreenH);
    StaffedPremises premises(screen);
    WalkingStaff staff;
    OfficeMap& map = g_premisesMaps[1];
    ViewCell view[kViewCells];
    const int n = map.VisibleCells(view);
    int inView = 0;
    for (int i = 0; i < n; ++i) {
        const i32 x = 2 * view[i].cx, y = 2 * view[i].cy;
        bool open = true;
        for (int s = 0; s < 4; ++s) open = open && !map.walk.IsBlocked(x + s % 2, y + s / 2);
        if (!open) continue;
        MapCell& cell = map.cells[view[i].cx][view[i].cy];
        for (int corner = 0; cell.occupantCount < kCellOccupants && corner < 4; ++corner) {
            const u16 ax = static_cast<u16>(x + (corner == 1 || corner == 2)), ay = static_cast<u16>(y + (corner >= 2));
            if (!staff.Add(1, ax, ay, static_cast<u16>(x + (corner == 0 || corner == 3)), ay)) break;
            ++inView;
        }
    }
    staff.Spread(kPoolCharacters - inView, 2);
    g_clipRect = ClipRegion{0, 0, 800, 568};
    for (auto _ : state) {
        staff.TopUp();
        g_app.now += 16;
        g_app.animClock = g_app.now;
        g_characterPool.Update();
        map.DrawFloor(screen);
        map.DrawObjects(screen);
        benchmark::DoNotOptimize(screen.Bits());
        benchmark::ClobberMemory();
    }
    g_clipRect = kInitialClipRect;
    state.counters["in_view"] = inView;
    state.counters["figures"] = static_cast<double>(staff.walkers.size());
    state.counters["mid_step"] = staff.MidStep();
    state.counters["frames_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// The floor: one full-screen surface copy, as a background is put on the back buffer.
void BM_FullScreenCopy(benchmark::State& state) {
    Surface from, to;
    from.Create(kScreenW, kScreenH);
    to.Create(kScreenW, kScreenH);
    for (auto _ : state) {
        BlitWhole(from, to);
        benchmark::DoNotOptimize(to.Bits());
        benchmark::ClobberMemory();
    }
    state.counters["frames_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_FullScreenCopy);
BENCHMARK(BM_OfficeMapBothPasses);
BENCHMARK(BM_OfficeMapFloor);
BENCHMARK(BM_PremisesStartView)->DenseRange(0, 3);
BENCHMARK(BM_SetupPremises)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildPremises)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharacterPoolUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OfficeFrameWithStaff)->Unit(benchmark::kMicrosecond);
