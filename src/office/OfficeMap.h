// The isometric ground of one premises: 130 x 130 cells, each with a floor, two upright walls
// and six slots for the sprites standing on it (the map spills any more into a list of its own),
// and a 260 x 260 walk grid of sub-cells whose exits tell the walking staff which moves are open.
// Four maps exist, one per premises.
//
// Geometry. A cell is a 256 x 128 diamond. Cell x + 1 lies 128 pixels right and 64 up, cell
// y + 1 128 right and 64 down. Cell (x, y) owns sub-cells 2x and 2x + 1 by 2y and 2y + 1:
// (2x, 2y) its left quarter, (2x + 1, 2y) the top, (2x + 1, 2y + 1) the right, (2x, 2y + 1) the
// bottom. A cell's anchor is the bottom corner of its diamond; an occupant is drawn with its
// frame's hot spot at the anchor plus its draw offset (the AnimatedSprite's x and y), and its
// y offset is its depth inside the cell.
//
// Safety. Every index is checked: writes outside cells 0..129 and sub-cells 0..259 are ignored,
// and reads there answer "no cell" or "fully blocked". Drawing cuts every frame to the clip
// region and the surface, whatever size a bank claims.
#pragma once

#include <cstdint>
#include <new>

#include "shell/Surface.h"
#include "shell/Types.h"
#include "shell/UiEventIds.h"
#include "ui/AnimatedSprite.h"

class Building;  // the premises' building, set up by the buildings code
struct ClipRegion;

inline constexpr i32 kMapCells = 130;
inline constexpr i32 kWalkSize = 260;
inline constexpr int kCellOccupants = 6;
// Room for the sprites of full cells: every figure of the staff pool with its bubble, twice over.
inline constexpr int kSpilledOccupants = 1200;
// Cells drawn for one view, in drawing order.
inline constexpr int kViewCells = 87;

// The exits of a sub-cell, in their stored order.
enum WalkExit : int { kExitXPlus = 0, kExitYPlus = 1, kExitYMinus = 2, kExitXMinus = 3 };
// An open exit holds the direction code of its move; a blocked one 255.
enum WalkDirection : u8 { kDirXPlus = 1, kDirXMinus = 2, kDirYPlus = 3, kDirYMinus = 4 };
inline constexpr u8 kExitBlocked = 255;
inline constexpr u8 kOpenExits[4] = {kDirXPlus, kDirYPlus, kDirYMinus, kDirXMinus};

struct WalkCell {
    u8 exit[4];  // by WalkExit; open when the byte, read as signed, is above 0
};

// The walk grid, indexed [sub-cell x][sub-cell y], built a column at a time when first written:
// a premises walks on a small part of it, and setting every exit of the four grids (1 MB) would
// fault in and write every page of them at every start and every new game. A column not built
// reads as the fill the last OpenAll or BlockAll set.
class WalkGrid {
public:
    WalkGrid() { OpenAll(); }

    static bool Inside(i32 sx, i32 sy) {
        return sx >= 0 && sy >= 0 && sx < kWalkSize && sy < kWalkSize;
    }

    // The exit's byte; blocked outside the grid.
    u8 Exit(i32 sx, i32 sy, int exit) const;
    bool IsOpen(i32 sx, i32 sy, int exit) const { return static_cast<i8>(Exit(sx, sy, exit)) > 0; }
    // Whether all four exits are blocked (true outside the grid).
    bool IsBlocked(i32 sx, i32 sy) const;
    // Single exits and whole sub-cells; ignored outside the grid.
    void CloseExit(i32 sx, i32 sy, int exit);
    void OpenExit(i32 sx, i32 sy, int exit);
    void BlockSubCell(i32 sx, i32 sy);
    void OpenSubCell(i32 sx, i32 sy);
    void OpenAll();
    void BlockAll();
    // Column sx (inside the grid) as read, by sub-cell y.
    const WalkCell* Column(i32 sx) const { return built_[sx] ? cells_[sx] : fill_; }

    // Moves on with every write: a walk that found its way checks again once it changed. Never 0.
    u32 Generation() const { return generation_; }
    // Whether steps through open exits lead from (sx, sy) to (tx, ty); false for a sub-cell
    // off the grid. A search of the sub-cells the start reaches; the four grids share its marks,
    // so one search runs at a time (the staff pool's, under its lock).
    bool Reaches(i32 sx, i32 sy, i32 tx, i32 ty) const;
    // A test of a sub-cell with what the caller needs to know of it.
    using SubCellTest = bool (*)(i32 sx, i32 sy, const void* context);
    // The sub-cell nearest (sx, sy) in steps through open exits, (sx, sy) itself left out, that
    // `takes` accepts among the first `reach` the search meets; false, leaving the outputs
    // alone, when none is. The same search.
    bool NearestReached(i32 sx, i32 sy, SubCellTest takes, const void* context, u32 reach, i32& ox,
                        i32& oy) const;

private:
    // The sub-cell for writing, its column built first.
    WalkCell& Write(i32 sx, i32 sy);
    void Fill(const WalkCell* column);
    void Changed() {
        if (++generation_ == 0) generation_ = 1;
    }

    WalkCell cells_[kWalkSize][kWalkSize];
    bool built_[kWalkSize] = {};
    const WalkCell* fill_;  // a column not built: all open or all blocked, shared by every grid
    u32 generation_ = 1;
};

// One cell. The layers show a fixed frame of their bank (the map never advances them); a layer
// without a bank is empty.
struct MapCell {
    MapCell();

    // Into the slot at the count when it is free, else the first free slot; nothing when all
    // six are taken. A sprite may stand in a cell twice.
    void AddOccupant(AnimatedSprite* sprite);
    // Empties every slot holding the sprite; nothing for null.
    void RemoveOccupant(AnimatedSprite* sprite);
    bool HasOccupant(const AnimatedSprite* sprite) const;
    void ClearOccupants();
    // When marked: occupants by CompareOccupantDepth, empty slots last; equal depths keep their
    // slot order.
    void SortOccupants();

    AnimatedSprite floor;      // 256 x 128, drawn at the cell's rectangle
    AnimatedSprite leftWall;   // over the cell's upper-left edge
    AnimatedSprite rightWall;  // over its upper-right edge
    AnimatedSprite* occupants[kCellOccupants];
    u8 occupantCount;
    u8 needsSorting;
    u16 spilled;  // sprites of this cell in its map's spill list, beyond the six slots
};

// A sprite that stands in a full cell, held by the map beside the cell's own six.
struct SpilledOccupant {
    u8 cx, cy;
    AnimatedSprite* sprite;
};

// The sort key of an occupant: a selection ring before everything, a mood bubble after
// everything, the others by their y offset; empty slots last.
std::int64_t OccupantDepthKey(const AnimatedSprite* sprite);
// Whether a goes before b.
inline bool CompareOccupantDepth(const AnimatedSprite* a, const AnimatedSprite* b) {
    return OccupantDepthKey(a) < OccupantDepthKey(b);
}

// The 130 x 130 cells of a map, indexed [x][y], built four cells of a column at a time when
// first reached for writing: a premises uses a few hundred of the cells, and building the whole
// of the four maps (19 MB) would fault in and write every page of them at every start. A cell
// not built reads as it would be: constructed, or clear once the map has been cleared.
class MapCells {
public:
    static constexpr i32 kRun = 4;  // cells of a column built together

    class Column {
    public:
        MapCell& operator[](i32 y) {
            return cells_.Built(x_, y) ? cells_.At(x_, y) : cells_.Build(x_, y);
        }

    private:
        friend class MapCells;
        Column(MapCells& cells, i32 x) : cells_(cells), x_(x) {}
        MapCells& cells_;
        i32 x_;
    };
    class ConstColumn {
    public:
        const MapCell& operator[](i32 y) const {
            return cells_.Built(x_, y) ? cells_.At(x_, y) : Blank(cells_.cleared_);
        }

    private:
        friend class MapCells;
        ConstColumn(const MapCells& cells, i32 x) : cells_(cells), x_(x) {}
        const MapCells& cells_;
        i32 x_;
    };

    MapCells() = default;
    MapCells(const MapCells&) = delete;
    MapCells& operator=(const MapCells&) = delete;

    Column operator[](i32 x) { return Column(*this, x); }
    ConstColumn operator[](i32 x) const { return ConstColumn(*this, x); }
    bool Built(i32 x, i32 y) const { return built_[x] >> (y / kRun) & 1; }

    // No cell built; those built from now on start as constructed cells.
    void Unbuild();
    // Cells built from now on (and those not built, as read) are clear ones.
    void MarkCleared() { cleared_ = true; }

    // A cell as a clear of the map leaves it: the empty ground, no walls and, with
    // `occupantsToo`, no occupants.
    static void Clear(MapCell& c, bool occupantsToo);

private:
    MapCell& At(i32 x, i32 y) {
        return std::launder(reinterpret_cast<MapCell*>(storage_))[x * kMapCells + y];
    }
    const MapCell& At(i32 x, i32 y) const {
        return std::launder(reinterpret_cast<const MapCell*>(storage_))[x * kMapCells + y];
    }
    // Builds the run of cells holding (x, y); returns that cell.
    MapCell& Build(i32 x, i32 y);
    static const MapCell& Blank(bool cleared);

    alignas(MapCell) unsigned char storage_[sizeof(MapCell) * kMapCells * kMapCells];
    std::uint64_t built_[kMapCells] = {};  // by column, a bit for each run of cells
    static_assert((kMapCells + kRun - 1) / kRun <= 64, "a column's runs fit its word");
    bool cleared_ = false;
};

// A visible cell: its indices and the top-left corner of its 256 x 128 rectangle on screen.
struct ViewCell {
    i32 cx, cy;
    i32 x, y;
};

class OfficeMap {
public:
    OfficeMap();
    OfficeMap(const OfficeMap&) = delete;
    OfficeMap& operator=(const OfficeMap&) = delete;

    // The constructed state: cells emptied, every exit open, view cell (5, 0), pixel offsets,
    // pick request, bounds and positions 0, no building.
    void Construct();

    static bool InMap(i32 cx, i32 cy) {
        return cx >= 0 && cy >= 0 && cx < kMapCells && cy < kMapCells;
    }
    // Null outside the map. A cell reached for writing joins the area the next clear visits.
    MapCell* CellAt(i32 cx, i32 cy) {
        if (!InMap(cx, cy)) return nullptr;
        Use(cx, cy);
        return &cells[cx][cy];
    }
    const MapCell* CellAt(i32 cx, i32 cy) const { return InMap(cx, cy) ? &cells[cx][cy] : nullptr; }

    // Layer pictures and occupants by cell; ignored outside the map.
    void SetFloor(i32 cx, i32 cy, SpriteBank* bank, u8 frame);
    void SetLeftWall(i32 cx, i32 cy, SpriteBank* bank, u8 frame);
    void SetRightWall(i32 cx, i32 cy, SpriteBank* bank, u8 frame);
    // Into the cell; a cell whose six slots are taken spills the sprite into the map's list, so
    // however many share a cell each is drawn, in depth order with the others, and picked.
    void AddOccupant(i32 cx, i32 cy, AnimatedSprite* sprite);
    // Out of the cell and its spill; a spilled sprite moves up into a slot that came free.
    void RemoveOccupant(i32 cx, i32 cy, AnimatedSprite* sprite);
    // In one of the cell's slots or in its spill.
    bool HasOccupant(i32 cx, i32 cy, const AnimatedSprite* sprite) const;

    // Moves the view by (dx, dy) pixels, held within the scroll bounds: the view position x
    // from min x x 256 to one pixel short of max x x 256, the position y (which dy lowers)
    // from min y x 128 to max y x 128. The pixel offsets are brought back into their ranges
    // by moving the view cell.
    void Scroll(i32 dx, i32 dy);

    // The screen rectangle of a cell for the current view (its top-left corner; the anchor is
    // 128 right and 128 down of it).
    i32 CellScreenX(i32 cx, i32 cy) const {
        return 128 * ((cx - viewCellX) + (cy - viewCellY)) - 128 - viewPixelX;
    }
    i32 CellScreenY(i32 cx, i32 cy) const {
        return 64 * ((cy - viewCellY) - (cx - viewCellX)) - viewPixelY;
    }
    // The cells both drawing passes visit, back to front: eleven rows of constant y, each from
    // its highest x down, less those off the map or wholly left of the screen. Returns the count.
    int VisibleCells(ViewCell (&out)[kViewCells]) const;

    // The floors of the visible cells; also sorts their occupant lists. The target is locked by
    // the caller and the clip region (g_clipRect) set.
    void DrawFloor(Surface& target);
    // Walls and occupants of the visible cells, advancing the occupants' animations, then the
    // pick: with the pick request set, the front-most pickable sprite under the mouse gets its
    // PostEvent (items and staff override it with their click); with none, UiEvent 307 is
    // posted. The request is cleared either way.
    void DrawObjects(Surface& target);

    // Every floor becomes the empty ground (MursExt frame 4), walls lose their bank, every exit
    // is blocked and the bounds become min 600, 600, max 0, 0. Occupants stay.
    void Clear();
    // As Clear, and every occupant list (spills too) is emptied; the bounds are left as they are.
    void ClearAll();
    // Both visit only the cells written (through the map's operations or CellAt) since the last
    // ClearAll, in the columns built: every other cell is already clear. Cells written through
    // `cells` directly must not be left for them.
    // Blocks a cell: the four exits of its four sub-cells and the eight exits that lead into it.
    void BlockTile(i32 cx, i32 cy);
    // Undoes BlockTile: the same sixteen and eight exits open again.
    void OpenTile(i32 cx, i32 cy);
    // The four sub-cells of a cell with all their exits open; the ways in are left alone.
    void OpenCellSubCells(i32 cx, i32 cy);
    // The sub-cell nearest (sx, sy), ring by ring, with an open exit (and that `takes` accepts,
    // when given): (sx, sy) itself when it has one. False, leaving the outputs alone, when there
    // is none on the grid.
    bool NearestOpenSubCell(i32 sx, i32 sy, i32& ox, i32& oy, WalkGrid::SubCellTest takes = nullptr,
                            const void* context = nullptr) const;

    i32 viewCellX;
    i32 viewPixelX;  // kept in 0..256
    i32 viewCellY;
    i32 viewPixelY;  // kept in 0..128
    u8 pickRequest;
    i32 boundMinX, boundMinY, boundMaxX, boundMaxY;  // in cells
    i32 viewPositionX, viewPositionY;  // pixels: 256 a unit of the x bounds, 128 of the y bounds
    MapCells cells;                    // [x][y]
    SpilledOccupant spill[kSpilledOccupants];  // the sprites beyond full cells' slots, any order
    u16 spillCount;
    WalkGrid walk;
    AnimatedSprite* spriteUnderMouse;
    Building* building;

private:
    void ClearLayers(bool occupantsToo = false);
    void StartView();
    // The cell's sprites, its slots and its spill, in drawing order; the count.
    int SpilledCellSprites(i32 cx, i32 cy, AnimatedSprite** out) const;
    // One occupant of the cell at (x, y) on screen: picked and drawn.
    void DrawOccupant(Surface& target, const ClipRegion& region, AnimatedSprite* s, i32 x, i32 y);
    void Use(i32 cx, i32 cy) {
        if (cx < usedMinX_) usedMinX_ = static_cast<i16>(cx);
        if (cx > usedMaxX_) usedMaxX_ = static_cast<i16>(cx);
        if (cy < usedMinY_) usedMinY_ = static_cast<i16>(cy);
        if (cy > usedMaxY_) usedMaxY_ = static_cast<i16>(cy);
    }

    // The cells that may differ from the cleared state (none when min > max): premises use a
    // small part of the map, which a new game's clear would otherwise write whole (19 MB).
    i16 usedMinX_ = 0, usedMinY_ = 0, usedMaxX_ = kMapCells - 1, usedMaxY_ = kMapCells - 1;
};

// The four premises maps, indexed by premises 0..3: null until ConstructPremisesMaps (the
// start-up) builds them in their static storage; a later call puts them back to their
// constructed state.
extern OfficeMap* g_premisesMaps;
void ConstructPremisesMaps();
