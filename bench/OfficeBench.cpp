// The office map's two drawing passes over a full view of the sample art and over each of the
// four premises at the view a new game starts it on, beside a plain full-screen copy, the
// memory-bandwidth floor any frame stands on. The goal: both passes at most ten times the copy.
// Also the new game's set-up of the four premises and one rebuild of a premises map; and the
// walking staff: the pool's frame with 300 figures walking over the four premises, and the office
// frame (that update and both passes, as many figures in view as its cells hold). The goals: the
// pool under 0.2 ms, the office frame under 2 ms and at most twenty times the copy. Last, the
// office screen's whole frame in a game, premises 1 furnished to the full and all 300 figures on
// it (the pool, the map, the side panel, the widgets and the cursor), with the allocations it
// makes (none) and a copy of the composition buffer in the same game beside it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <memory>
#include <utility>
#include <vector>

#include "office/Building.h"
#include "office/CharacterPool.h"
#include "office/Desk.h"
#include "office/OfficeArt.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "office/Premises.h"
#include "office/Room.h"
#include "media/VideoStream.h"
#include "platform/Platform.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/Surface.h"
#include "sim/core/Random.h"
#include "sim/staff/Workplace.h"
#include "ui/ClipRegion.h"
#include "wholegame/HeadlessGame.h"

// Every allocation of the process is counted, so a frame can show that it makes none.
static std::atomic<unsigned long> g_allocations{0};

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
            if (v.cy == kViewY + 3)
                m.SetLeftWall(v.cx, v.cy, &ArtBank(kArtWallg), static_cast<u8>(v.cx % 6));
            if (v.cx == kViewX + 2)
                m.SetRightWall(v.cx, v.cy, &ArtBank(kArtWalld), static_cast<u8>(v.cy % 6));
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
    state.counters["frames_per_s"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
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
    state.counters["frames_per_s"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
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
                    out.emplace_back(static_cast<u16>(w.event.kind),
                                     static_cast<u16>(w.event.data));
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
            n += c.HasOrder(kOrderWalk) &&
                 (c.stepPhaseX != c.stepTargetX || c.stepPhaseY != c.stepTargetY);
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
            const u16 ax = static_cast<u16>(x + (corner == 1 || corner == 2)),
                      ay = static_cast<u16>(y + (corner >= 2));
            if (!staff.Add(1, ax, ay, static_cast<u16>(x + (corner == 0 || corner == 3)), ay))
                break;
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
    state.counters["frames_per_s"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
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
    state.counters["frames_per_s"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// Every figure out of its cell and back in the pool.
void ClearPool() {
    for (Character& c : g_characterPool.characters)
        if (c.active) c.LeaveCell();
    g_characterPool.ResetAll();
}

// A game at the office screen on premises 1: the launch and the loading screen once, a game of
// phones, every room of premises 1 furnished to the most its layout takes, the premises rebuilt.
bool EnterFurnishedOffice() {
    static headless::Session session(LARKMOOR_SAMPLE_DIR "/larkmoor.ini");
    static bool ready = false;
    if (ready) return g_app.layers[0] == &g_officeScreen;
    if (!g_app.Launch()) return false;
    plat::Event e;
    while (plat::Current().PollEvent(e)) g_app.HandleWindowEvent(e);
    g_videoStream.Stop();
    g_app.Update();
    g_app.Draw();
    headless::FixRandomTime(1000);
    headless::GameOptions options;
    options.playHost = false;
    headless::StartGame(options);
    LoadDeskBanks(&g_display.backBuffer, 0);
    g_game.clockRunning = 0;
    ClearPool();
    OfficeMap& map = g_premisesMaps[1];
    Building& b = g_buildings[1];
    for (Room& r : b.rooms) {
        if (r.type == 4 || r.type == 0) continue;
        for (u32 n = 0; n < kRoomSlots; ++n) {
            if (r.UsesDesks()) {
                if (r.desks[n].slotIndex == kEmptySlot) r.AddFurniture(map, r.desks[n], 1);
            } else {
                OfficeItem model;
                model.frame = static_cast<u8>(n % 4);
                model.objectType = r.items[0].objectType;
                model.room = &r;
                r.AddFurniture(map, model, 1);
            }
        }
    }
    RebuildPremises(1);
    g_officeView.currentMap = &map;
    g_officeView.currentBuilding = &b;
    g_app.SwitchScreen(&g_officeScreen, true);
    ready = true;
    return g_app.layers[0] == &g_officeScreen;
}

// The office screen's frame on premises 1: all 300 figures active there, as many in the view as
// its open cells hold and the others walking between the premises' places; the pool's update,
// then the screen's Update and Draw (map, side panel, widgets, cursor) into the back buffer, the
// clock moved 16 ms. Counts the allocations the frames made.
void BM_OfficeScreenFrame(benchmark::State& state) {
    if (!EnterFurnishedOffice()) {
        state.SkipWithError("the office screen did not open");
        return;
    }
    OfficeMap& map = g_premisesMaps[1];
    WalkingStaff staff;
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
            const u16 ax = static_cast<u16>(x + (corner == 1 || corner == 2)),
                      ay = static_cast<u16>(y + (corner >= 2));
            if (!staff.Add(1, ax, ay, static_cast<u16>(x + (corner == 0 || corner == 3)), ay))
                break;
            ++inView;
        }
    }
    const auto places = WalkingStaff::Places(1);
    for (size_t i = 0; staff.walkers.size() < static_cast<size_t>(kPoolCharacters); ++i) {
        const auto& a = places[i % places.size()];
        const auto& b = places[(i * 7 + 5) % places.size()];
        if (!staff.Add(1, a.first, a.second, b.first, b.second)) break;
    }
    for (int i = 0; i < 50; ++i) {  // the walks under way, the lists sorted once
        staff.TopUp();
        g_app.now += 16;
        g_app.animClock = g_app.now;
        g_characterPool.Update();
        g_officeScreen.Update();
        g_officeScreen.Draw();
    }
    const unsigned long before = g_allocations.load();
    for (auto _ : state) {
        staff.TopUp();
        g_app.now += 16;
        g_app.animClock = g_app.now;
        g_characterPool.Update();
        g_officeScreen.Update();
        g_officeScreen.Draw();
        benchmark::ClobberMemory();
    }
    const unsigned long allocations = g_allocations.load() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["in_view"] = inView;
    state.counters["figures"] = static_cast<double>(staff.walkers.size());
    state.counters["mid_step"] = staff.MidStep();
    ClearPool();
}

// Beside it, in the same game: one copy of the whole composition buffer to the back buffer.
void BM_CompositionBufferCopy(benchmark::State& state) {
    if (!EnterFurnishedOffice()) {
        state.SkipWithError("the office screen did not open");
        return;
    }
    for (auto _ : state) {
        BlitWhole(g_display.backBuf, g_display.backBuffer);
        benchmark::ClobberMemory();
    }
}

// The open-space panel's confirm with +29 desks of kind B into an empty open space: the map
// taken apart, 29 workplaces bought and their seats placed on ten new desks, the map stamped
// again. The goal: under 16 ms, so a click never costs a frame. Between runs the room is emptied
// again, outside the timing.
void BM_OpenSpaceApply29(benchmark::State& state) {
    if (!EnterFurnishedOffice() || !g_openSpaceRoom) {
        state.SkipWithError("the office screen did not open");
        return;
    }
    g_officeView.currentMap = &g_premisesMaps[kOpenSpacePremises];
    g_officeView.currentBuilding = &g_buildings[kOpenSpacePremises];
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
    g_app.SwitchScreen(&g_officeScreen, true);
    const auto command = [](u16 id) {
        UiEvent e;
        e.id = id;
        e.kind = kEventHeld;
        g_officeScreen.HandleEvent(&e);
    };
    for (auto _ : state) {
        state.PauseTiming();
        for (Desk& d : g_openSpaceRoom->desks) d.Reset();
        for (Workplace& w : g_workplaces) w.Reset();
        RebuildPremises(kOpenSpacePremises);
        g_interPanel.SetState(InterPanel::kClosed);
        command(OfficeScreen::kOpenSpacePanel);
        for (int i = 0; i < 29; ++i) command(OfficeScreen::kDeskBUp);
        state.ResumeTiming();
        command(OfficeScreen::kOpenSpaceConfirm);
        benchmark::ClobberMemory();
    }
    state.counters["desks"] = g_openSpaceRoom->CountPlacedDesks();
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
BENCHMARK(BM_OfficeScreenFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompositionBufferCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSpaceApply29)->Unit(benchmark::kMicrosecond);
