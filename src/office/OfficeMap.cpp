#include "office/OfficeMap.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "office/OfficeArt.h"

namespace {

// Static storage, built by the start-up rather than before main. Its cells are built as they are
// used (MapCells), so the pages of those never used are never touched.
struct PremisesMaps {
    OfficeMap maps[4];
};
alignas(PremisesMaps) unsigned char g_mapStorage[sizeof(PremisesMaps)];

}  // namespace

OfficeMap* g_premisesMaps = nullptr;

void ConstructPremisesMaps() {
    if (!g_premisesMaps) {
        g_premisesMaps = (new (g_mapStorage) PremisesMaps)->maps;
        return;
    }
    for (int k = 0; k < 4; ++k) g_premisesMaps[k].Construct();
}

// ---- Walk grid

namespace {

struct FillColumns {
    WalkCell open[kWalkSize];
    WalkCell blocked[kWalkSize];
};
constexpr FillColumns MakeFillColumns() {
    FillColumns f{};
    for (i32 sy = 0; sy < kWalkSize; ++sy)
        for (int e = 0; e < 4; ++e) {
            f.open[sy].exit[e] = kOpenExits[e];
            f.blocked[sy].exit[e] = kExitBlocked;
        }
    return f;
}
constexpr FillColumns kFillColumns = MakeFillColumns();

}  // namespace

u8 WalkGrid::Exit(i32 sx, i32 sy, int exit) const {
    if (!Inside(sx, sy) || exit < 0 || exit > 3) return kExitBlocked;
    return Column(sx)[sy].exit[exit];
}

bool WalkGrid::IsBlocked(i32 sx, i32 sy) const {
    for (int e = 0; e < 4; ++e)
        if (IsOpen(sx, sy, e)) return false;
    return true;
}

WalkCell& WalkGrid::Write(i32 sx, i32 sy) {
    Changed();
    if (!built_[sx]) {
        std::copy(fill_, fill_ + kWalkSize, cells_[sx]);
        built_[sx] = true;
    }
    return cells_[sx][sy];
}

void WalkGrid::CloseExit(i32 sx, i32 sy, int exit) {
    if (Inside(sx, sy) && exit >= 0 && exit <= 3) Write(sx, sy).exit[exit] = kExitBlocked;
}

void WalkGrid::OpenExit(i32 sx, i32 sy, int exit) {
    if (Inside(sx, sy) && exit >= 0 && exit <= 3) Write(sx, sy).exit[exit] = kOpenExits[exit];
}

void WalkGrid::BlockSubCell(i32 sx, i32 sy) {
    if (Inside(sx, sy)) std::memset(Write(sx, sy).exit, kExitBlocked, 4);
}

void WalkGrid::OpenSubCell(i32 sx, i32 sy) {
    if (Inside(sx, sy)) std::memcpy(Write(sx, sy).exit, kOpenExits, 4);
}

void WalkGrid::Fill(const WalkCell* column) {
    Changed();
    fill_ = column;
    std::fill(std::begin(built_), std::end(built_), false);
}

void WalkGrid::OpenAll() { Fill(kFillColumns.open); }

void WalkGrid::BlockAll() { Fill(kFillColumns.blocked); }

namespace {

// The search's marks, shared by the four grids: a sub-cell is seen in the search whose round its
// mark holds, so that no search clears them. Static and touched only where a search goes.
u16 g_reachMarks[kWalkSize][kWalkSize];
u16 g_reachRound = 0;
u32 g_reachQueue[kWalkSize * kWalkSize];  // sub-cells as x * kWalkSize + y

// Steps through open exits from (sx, sy), nearest first, until `found` accepts a sub-cell it
// reaches (the start itself is not offered); false when none is accepted.
template <typename Found>
bool SearchFrom(const WalkGrid& grid, i32 sx, i32 sy, Found&& found) {
    if (++g_reachRound == 0) {
        std::memset(g_reachMarks, 0, sizeof g_reachMarks);
        g_reachRound = 1;
    }
    u32 head = 0, tail = 0;
    g_reachMarks[sx][sy] = g_reachRound;
    g_reachQueue[tail++] = static_cast<u32>(sx * kWalkSize + sy);
    while (head < tail) {
        const i32 x = static_cast<i32>(g_reachQueue[head] / kWalkSize),
                  y = static_cast<i32>(g_reachQueue[head] % kWalkSize);
        ++head;
        for (int e = 0; e < 4; ++e) {
            if (!grid.IsOpen(x, y, e)) continue;
            // The move an open exit names, as a walking figure takes it.
            i32 nx = x, ny = y;
            switch (grid.Exit(x, y, e)) {
            case kDirXPlus: ++nx; break;
            case kDirXMinus: --nx; break;
            case kDirYPlus: ++ny; break;
            case kDirYMinus: --ny; break;
            default: continue;
            }
            if (!WalkGrid::Inside(nx, ny) || g_reachMarks[nx][ny] == g_reachRound) continue;
            if (found(nx, ny)) return true;
            g_reachMarks[nx][ny] = g_reachRound;
            g_reachQueue[tail++] = static_cast<u32>(nx * kWalkSize + ny);
        }
    }
    return false;
}

}  // namespace

bool WalkGrid::Reaches(i32 sx, i32 sy, i32 tx, i32 ty) const {
    if (!Inside(sx, sy) || !Inside(tx, ty)) return false;
    if (sx == tx && sy == ty) return true;
    return SearchFrom(*this, sx, sy, [&](i32 x, i32 y) { return x == tx && y == ty; });
}

bool WalkGrid::NearestReached(i32 sx, i32 sy, SubCellTest takes, const void* context, u32 reach,
                              i32& ox, i32& oy) const {
    if (!Inside(sx, sy) || !takes) return false;
    u32 met = 0;
    bool found = false;
    SearchFrom(*this, sx, sy, [&](i32 x, i32 y) {
        // Past its reach the search ends at the next sub-cell it meets.
        if (++met > reach) return true;
        if (!takes(x, y, context)) return false;
        ox = x, oy = y;
        found = true;
        return true;
    });
    return found;
}

// ---- Cells

MapCell::MapCell() : occupants{}, occupantCount(0), needsSorting(0), spilled(0) {}

void MapCell::AddOccupant(AnimatedSprite* sprite) {
    // A full cell is refused before its slots are looked at: slot [count] does not exist then.
    if (occupantCount >= kCellOccupants) return;
    int slot = occupants[occupantCount] ? -1 : occupantCount;
    for (int i = 0; slot < 0 && i < kCellOccupants; ++i)
        if (!occupants[i]) slot = i;
    if (slot < 0) return;
    occupants[slot] = sprite;
    ++occupantCount;
    needsSorting = 1;
}

void MapCell::RemoveOccupant(AnimatedSprite* sprite) {
    if (!sprite) return;
    for (AnimatedSprite*& s : occupants) {
        if (s != sprite) continue;
        s = nullptr;
        if (occupantCount) --occupantCount;
        needsSorting = 1;
    }
}

bool MapCell::HasOccupant(const AnimatedSprite* sprite) const {
    return std::find(std::begin(occupants), std::end(occupants), sprite) != std::end(occupants);
}

void MapCell::ClearOccupants() {
    std::fill(std::begin(occupants), std::end(occupants), nullptr);
    occupantCount = 0;
    needsSorting = 0;
    spilled = 0;
}

std::int64_t OccupantDepthKey(const AnimatedSprite* sprite) {
    using Limits = std::numeric_limits<std::int64_t>;
    if (!sprite) return Limits::max();
    if (sprite->bank == &ArtBank(kArtSmiley)) return Limits::max() - 1;
    if (sprite->bank == &ArtBank(kArtSelection)) return Limits::min();
    return sprite->y;
}

void MapCell::SortOccupants() {
    if (!needsSorting) return;
    // Six slots: an insertion sort on keys taken once, stable for equal depths.
    std::int64_t keys[kCellOccupants];
    for (int i = 0; i < kCellOccupants; ++i) keys[i] = OccupantDepthKey(occupants[i]);
    for (int i = 1; i < kCellOccupants; ++i) {
        const std::int64_t key = keys[i];
        AnimatedSprite* const sprite = occupants[i];
        int j = i;
        for (; j > 0 && keys[j - 1] > key; --j) {
            keys[j] = keys[j - 1];
            occupants[j] = occupants[j - 1];
        }
        keys[j] = key;
        occupants[j] = sprite;
    }
    needsSorting = 0;
}

// ---- The cells

void MapCells::Clear(MapCell& c, bool occupantsToo) {
    c.floor.bank = &ArtBank(kArtMursExt);
    c.floor.frame = 4;
    c.leftWall.bank = nullptr;
    c.rightWall.bank = nullptr;
    if (occupantsToo) c.ClearOccupants();
}

void MapCells::Unbuild() {
    std::fill(std::begin(built_), std::end(built_), std::uint64_t{0});
    cleared_ = false;
}

MapCell& MapCells::Build(i32 x, i32 y) {
    const i32 run = y / kRun;
    for (i32 at = run * kRun; at < std::min(kMapCells, (run + 1) * kRun); ++at) {
        MapCell& c = *new (&At(x, at)) MapCell();
        if (cleared_) Clear(c, true);
    }
    built_[x] |= std::uint64_t{1} << run;
    return At(x, y);
}

const MapCell& MapCells::Blank(bool cleared) {
    // One cell of each kind, shared by every map.
    static const struct Blanks {
        MapCell kind[2];
        Blanks() { Clear(kind[1], true); }
    } blanks;
    return blanks.kind[cleared ? 1 : 0];
}

// ---- The map

// The cells are built empty by their own constructors.
OfficeMap::OfficeMap() { StartView(); }

void OfficeMap::Construct() {
    cells.Unbuild();
    StartView();
}

void OfficeMap::StartView() {
    viewCellX = 5;
    viewPixelX = viewCellY = viewPixelY = 0;
    pickRequest = 0;
    boundMinX = boundMinY = boundMaxX = boundMaxY = 0;
    viewPositionX = viewPositionY = 0;
    spillCount = 0;
    walk.OpenAll();
    spriteUnderMouse = nullptr;
    building = nullptr;
    // Empty cells are not clear ones: their floors have no ground yet.
    usedMinX_ = usedMinY_ = 0;
    usedMaxX_ = usedMaxY_ = kMapCells - 1;
}

namespace {

void SetLayer(AnimatedSprite& layer, SpriteBank* bank, u8 frame) {
    layer.bank = bank;
    layer.frame = frame;
}

}  // namespace

void OfficeMap::SetFloor(i32 cx, i32 cy, SpriteBank* bank, u8 frame) {
    if (MapCell* c = CellAt(cx, cy)) SetLayer(c->floor, bank, frame);
}

void OfficeMap::SetLeftWall(i32 cx, i32 cy, SpriteBank* bank, u8 frame) {
    if (MapCell* c = CellAt(cx, cy)) SetLayer(c->leftWall, bank, frame);
}

void OfficeMap::SetRightWall(i32 cx, i32 cy, SpriteBank* bank, u8 frame) {
    if (MapCell* c = CellAt(cx, cy)) SetLayer(c->rightWall, bank, frame);
}

void OfficeMap::AddOccupant(i32 cx, i32 cy, AnimatedSprite* sprite) {
    MapCell* c = CellAt(cx, cy);
    if (!c) return;
    if (c->occupantCount < kCellOccupants) {
        c->AddOccupant(sprite);
        return;
    }
    // Only past every figure of the pool twice over would a sprite find no room.
    if (!sprite || spillCount >= kSpilledOccupants) return;
    spill[spillCount++] = SpilledOccupant{static_cast<u8>(cx), static_cast<u8>(cy), sprite};
    ++c->spilled;
}

void OfficeMap::RemoveOccupant(i32 cx, i32 cy, AnimatedSprite* sprite) {
    MapCell* c = CellAt(cx, cy);
    if (!c || !sprite) return;
    c->RemoveOccupant(sprite);
    if (!c->spilled) return;
    // The spill keeps no order: the last entry fills a gap.
    for (u16 i = 0; i < spillCount;) {
        SpilledOccupant& e = spill[i];
        const bool here = e.cx == cx && e.cy == cy;
        if (here && (e.sprite == sprite || c->occupantCount < kCellOccupants)) {
            if (e.sprite != sprite) c->AddOccupant(e.sprite);  // up into the slot that came free
            --c->spilled;
            e = spill[--spillCount];
            if (!c->spilled) return;
            continue;
        }
        ++i;
    }
}

bool OfficeMap::HasOccupant(i32 cx, i32 cy, const AnimatedSprite* sprite) const {
    const MapCell* c = CellAt(cx, cy);
    if (!c || !sprite) return false;
    if (c->HasOccupant(sprite)) return true;
    for (u16 i = 0; c->spilled && i < spillCount; ++i)
        if (spill[i].cx == cx && spill[i].cy == cy && spill[i].sprite == sprite) return true;
    return false;
}

void OfficeMap::Scroll(i32 dx, i32 dy) {
    // In 64 bits, so no bound or step a caller passes can overflow.
    using i64 = std::int64_t;
    const i64 px = viewPositionX, py = viewPositionY;
    const i64 minX = i64{boundMinX} * 256, maxX = i64{boundMaxX} * 256;
    const i64 minY = i64{boundMinY} * 128, maxY = i64{boundMaxY} * 128;
    i64 mx = dx, my = dy;
    if (px + mx > maxX) mx = maxX - px - 1;
    if (px + mx < minX) mx = minX - px;
    if (py - my > maxY) my = py - maxY;
    if (py - my < minY) my = py - minY;
    const auto narrow = [](i64 v) {
        return static_cast<i32>(
            std::clamp<i64>(v, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
    };
    i64 pixelX = i64{viewPixelX} + mx, pixelY = i64{viewPixelY} + my;
    i64 cellX = viewCellX, cellY = viewCellY;
    viewPositionX = narrow(px + mx);
    viewPositionY = narrow(py - my);
    // The view cell moves one cell per 128 (y) or 256 (x) pixels; exactly 128 and 256 stay.
    if (pixelY < 0) {
        const i64 n = (-pixelY + 127) / 128;
        pixelY += 128 * n, cellY -= n, cellX += n;
    } else if (pixelY > 128) {
        const i64 n = (pixelY - 1) / 128;
        pixelY -= 128 * n, cellY += n, cellX -= n;
    }
    if (pixelX > 256) {
        const i64 n = (pixelX - 1) / 256;
        pixelX -= 256 * n, cellX += n, cellY += n;
    } else if (pixelX < 0) {
        const i64 n = (-pixelX + 255) / 256;
        pixelX += 256 * n, cellX -= n, cellY -= n;
    }
    viewPixelX = static_cast<i32>(pixelX);
    viewPixelY = static_cast<i32>(pixelY);
    viewCellX = narrow(cellX);
    viewCellY = narrow(cellY);
}

void OfficeMap::ClearLayers(bool occupantsToo) {
    // One pass over the cells: the first clear after the construction visits every cell built.
    for (i32 x = usedMinX_; x <= usedMaxX_; ++x)
        for (i32 y = usedMinY_; y <= usedMaxY_; ++y)
            if (cells.Built(x, y)) MapCells::Clear(cells[x][y], occupantsToo);
    cells.MarkCleared();
    walk.BlockAll();
}

void OfficeMap::Clear() {
    // The occupants stay, so the cells written stay the ones to visit next time.
    ClearLayers();
    boundMinX = boundMinY = 600;
    boundMaxX = boundMaxY = 0;
}

void OfficeMap::ClearAll() {
    ClearLayers(true);
    spillCount = 0;
    usedMinX_ = usedMinY_ = kMapCells;
    usedMaxX_ = usedMaxY_ = -1;
}

namespace {

// A cell's four sub-cells, by their offset from its first.
struct SubCell {
    i32 dx, dy;
};
constexpr SubCell kSubCells[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

// The neighbouring sub-cells' exits that lead into a cell's four, by the neighbour's offset from
// the cell's first sub-cell.
struct WayIn {
    i32 dx, dy;
    int exit;
};
constexpr WayIn kWaysIn[] = {
    {0, -1, kExitYPlus}, {1, -1, kExitYPlus}, {0, 2, kExitYMinus}, {1, 2, kExitYMinus},
    {2, 0, kExitXMinus}, {2, 1, kExitXMinus}, {-1, 0, kExitXPlus}, {-1, 1, kExitXPlus},
};

}  // namespace

void OfficeMap::BlockTile(i32 cx, i32 cy) {
    if (!InMap(cx, cy)) return;
    const i32 x = 2 * cx, y = 2 * cy;
    for (const SubCell& s : kSubCells) walk.BlockSubCell(x + s.dx, y + s.dy);
    // The ways in from the neighbours; those beyond the grid's edge do not exist.
    for (const WayIn& w : kWaysIn) walk.CloseExit(x + w.dx, y + w.dy, w.exit);
}

void OfficeMap::OpenCellSubCells(i32 cx, i32 cy) {
    if (!InMap(cx, cy)) return;
    const i32 x = 2 * cx, y = 2 * cy;
    for (const SubCell& s : kSubCells) walk.OpenSubCell(x + s.dx, y + s.dy);
}

void OfficeMap::OpenTile(i32 cx, i32 cy) {
    if (!InMap(cx, cy)) return;
    OpenCellSubCells(cx, cy);
    const i32 x = 2 * cx, y = 2 * cy;
    for (const WayIn& w : kWaysIn) walk.OpenExit(x + w.dx, y + w.dy, w.exit);
}

bool OfficeMap::NearestOpenSubCell(i32 sx, i32 sy, i32& ox, i32& oy, WalkGrid::SubCellTest takes,
                                   const void* context) const {
    const auto open = [&](i32 x, i32 y) {
        return WalkGrid::Inside(x, y) && !walk.IsBlocked(x, y) && (!takes || takes(x, y, context));
    };
    for (i32 r = 0; r < kWalkSize; ++r)
        for (i32 d = -r; d <= r; ++d) {
            // The ring's four sides: its top and bottom rows, then its left and right columns.
            const i32 xs[4] = {sx + d, sx + d, sx - r, sx + r},
                      ys[4] = {sy - r, sy + r, sy + d, sy + d};
            for (int k = 0; k < 4; ++k)
                if (open(xs[k], ys[k])) {
                    ox = xs[k], oy = ys[k];
                    return true;
                }
        }
    return false;
}
