// The floor and wall stampers of the rooms, the central room's walk grid under the counter and
// its counter sprites.
//
// Carpet k is the moquette floor of frame k, exterior k the MursExt floor of frame k; blocking
// is OfficeMap::BlockTile. Ranges written a .. b below include both ends.
#include "office/BuildingSpot.h"
#include "office/OfficeArt.h"
#include "office/OfficeMap.h"
#include "office/Room.h"

namespace {

// StyleOf picks one per room type. The floor stampers and two of the three edge wall stampers draw
// from it, while the west-south walls choose their own banks and corner pieces.
struct Style {
    u8 innerFrame;      // floor0 frame of the room's inside
    ArtSetId leftWall;  // the wall banks of the style
    ArtSetId rightWall;
    u8 corner;  // MursExt frame of the outer corner
};

Style StyleOf(u16 type) {
    switch (type) {
    case 1: return {0, kArtWallg, kArtWalld, 10};
    case 2: return {0, kArtWallg, kArtWalld, 5};
    case 3: return {1, kArtWallg, kArtWalld, 6};
    case 6: return {2, kArtWallg2, kArtWalld2, 17};
    case 7: return {2, kArtWallg2, kArtWalld2, 17};
    case 8: return {2, kArtWallg2, kArtWalld2, 18};
    case 9: return {3, kArtWallg3, kArtWalld3, 23};
    case 10: return {3, kArtWallg3, kArtWalld3, 24};
    // One wall stamper serves 7 and 11: the 11-room has style-2 walls over its style-3 floor.
    case 11: return {3, kArtWallg2, kArtWalld2, 17};
    case 12: return {1, kArtWallg1, kArtWalld1, 12};
    default: return {4, kArtWallg, kArtWalld, 0};
    }
}

// The brushes of the stampers over one map.
class Paint {
public:
    explicit Paint(OfficeMap& map) : m_(map) {}

    void Inner(i32 x, i32 y, u8 frame) { m_.SetFloor(x, y, &ArtBank(kArtFloor0), frame); }
    void Carpet(i32 x, i32 y, u8 k) { m_.SetFloor(x, y, &ArtBank(kArtMoquette), k); }
    void Exterior(i32 x, i32 y, u8 k) { m_.SetFloor(x, y, &ArtBank(kArtMursExt), k); }
    void Left(i32 x, i32 y, ArtSetId set, u8 frame) { m_.SetLeftWall(x, y, &ArtBank(set), frame); }
    void Right(i32 x, i32 y, ArtSetId set, u8 frame) {
        m_.SetRightWall(x, y, &ArtBank(set), frame);
    }
    void Block(i32 x, i32 y) { m_.BlockTile(x, y); }
    void Open(i32 x, i32 y) { m_.OpenCellSubCells(x, y); }

private:
    OfficeMap& m_;
};

// x1 and y1 lie one past the last cell: a box with x0 = 10 and x1 = 14 covers columns 10..13, and
// column 14 is already outside.
struct Box {
    i32 x0, y0, x1, y1;
};

// A room with cells: its footprint.
bool CellsOf(const Room& room, Box& box) {
    // On false the box holds nothing to rely on, so callers return or skip before reading it.
    if (room.type == kRoomEmpty || room.width == 0 || room.height == 0) return false;
    return room.GetFootprint(box.x0, box.y0, box.x1, box.y1);
}

// A neighbour slot that holds a room with cells.
bool Neighbour(const Room& room, int slot, Box& box) {
    const Room* n = room.neighbours[slot];
    return n && CellsOf(*n, box);
}

// Runs before the edge stampers, which repaint and block part of these cells. Run after them, it
// would open their blocked cells again.
void FloorInside(Paint& p, const Box& r, u8 frame) {
    for (i32 x = r.x0; x < r.x1; ++x)
        for (i32 y = r.y0; y < r.y1; ++y) {
            p.Inner(x, y, frame);
            p.Open(x, y);
        }
}

void EastSouthFloor(Paint& p, const Box& r, const Room& room, const Style& s) {
    // Stops one short of the east column, whose cells are painted and blocked next. With x0 = 10
    // and x1 = 14 this opens columns 10..12 and leaves 13 to the wall.
    for (i32 x = r.x0; x <= r.x1 - 2; ++x) {
        p.Carpet(x, r.y1 - 1, 0);
        p.Open(x, r.y1 - 1);
    }
    for (i32 y = r.y0; y < r.y1; ++y) {
        p.Carpet(r.x1 - 1, y, 2);
        p.Right(r.x1 - 1, y, s.rightWall, room.DecorRow1(y - r.y0));
        p.Block(r.x1 - 1, y);
    }
    // The exterior strip lies on row y1, just outside the box, and is blocked, unlike the south
    // strip of WestSouthFloor.
    for (i32 x = r.x0; x < r.x1; ++x) {
        p.Exterior(x, r.y1, 0);
        p.Block(x, r.y1);
    }
    p.Right(r.x1 - 1, r.y1, kArtMursExt, s.corner);
    p.Block(r.x1 - 1, r.y1);
}

// The open space's west border, from the central room's first row down: the doorway from the
// central room's last row is its one open cell.
void OpenSpaceBorder(Paint& p, const Box& r, const Box& central) {
    for (i32 y = central.y0; y < r.y1; ++y) {
        // Frame 1 goes on the central room's last row and on this room's last row, frame 2 on the
        // rows between and above.
        p.Carpet(r.x0 - 1, y, y == central.y1 - 1 || y == r.y1 - 1 ? 1 : 2);
        p.Exterior(r.x0 - 2, y, 2);
    }
    p.Left(r.x0 - 1, central.y0, kArtWallg, 0);
    p.Left(r.x0 - 2, central.y0, kArtMursExt, 5);
    p.Exterior(r.x0 - 1, r.y1, 0);
    p.Exterior(r.x0 - 2, r.y1, 3);
    p.Open(r.x0 - 1, central.y1 - 1);
}

// The wall runs along the room's own first row, so that row is blocked and the carpets of the
// sides start at y0 + 1. The exterior strip stands in column x0 - 1, outside the box.
void WestNorthFloor(Paint& p, const Box& r, const Room& room, const Style& s) {
    for (i32 x = r.x0; x < r.x1; ++x) {
        p.Carpet(x, r.y0, x == r.x1 - 1 ? 3 : 0);
        p.Left(x, r.y0, s.leftWall, room.DecorRow2(x - r.x0));
        p.Block(x, r.y0);
    }
    for (i32 y = r.y0 + 1; y <= r.y1 - 1; ++y) p.Carpet(r.x0, y, y == r.y1 - 1 ? 1 : 2);
    for (i32 y = r.y0 + 1; y <= r.y1 - 1; ++y) p.Carpet(r.x1 - 1, y, 2);
    for (i32 x = r.x0 + 1; x <= r.x1 - 2; ++x) p.Carpet(x, r.y1 - 1, 0);
    for (i32 y = r.y0; y < r.y1; ++y) {
        p.Exterior(r.x0 - 1, y, 2);
        p.Block(r.x0 - 1, y);
    }
    p.Left(r.x0 - 1, r.y0, kArtMursExt, s.corner);
}

void WestSouthFloor(Paint& p, const Box& r, u16 type) {
    for (i32 y = r.y0; y < r.y1; ++y) p.Carpet(r.x0, y, y == r.y1 - 1 ? 1 : 2);
    for (i32 y = r.y0; y < r.y1; ++y) p.Carpet(r.x1 - 1, y, 2);
    for (i32 x = r.x0 + 1; x <= r.x1 - 2; ++x) p.Carpet(x, r.y1 - 1, 0);
    // FloorInside opened this row; it is blocked again here, while the exterior row below it is
    // opened.
    for (i32 x = r.x0; x < r.x1; ++x) p.Block(x, r.y1 - 1);
    for (i32 x = r.x0; x < r.x1; ++x) {
        p.Exterior(x, r.y1, 0);
        p.Open(x, r.y1);
    }
    for (i32 y = r.y0; y < r.y1; ++y) {
        p.Exterior(r.x0 - 1, y, 2);
        p.Block(r.x0 - 1, y);
    }
    p.Exterior(r.x0 - 1, r.y1, 3);
    // The outer corner cell is open for this one type, so that it joins the open row y1; for the
    // others it stays blocked.
    if (type == kRoomRegion) p.Open(r.x0 - 1, r.y1);
    else p.Block(r.x0 - 1, r.y1);
}

// The walls are drawn on the room's own cells, but the blocked cells are those beyond them: row y0
// - 1 and column x1. The last row gets no right wall here; CentralWalls adds one when its
// condition holds.
void CentralFloor(Paint& p, const Box& r, const Room& room) {
    for (i32 x = r.x0; x < r.x1; ++x) p.Carpet(x, r.y1 - 1, 0);
    for (i32 x = r.x0; x < r.x1; ++x) {
        p.Left(x, r.y0, kArtWallg, room.DecorRow2(x - r.x0));
        p.Block(x, r.y0 - 1);
    }
    for (i32 y = r.y0; y <= r.y1 - 2; ++y) {
        p.Right(r.x1 - 1, y, kArtWalld, 0);
        p.Block(r.x1, y + 1);
    }
    // These sprites are global, one set for whatever map is stamped. Bank, frame and click event
    // are set here; PlaceCentralSprites later puts them on the map and fills in the rest of the
    // event for two of them.
    for (int k = 0; k < kCentralRoomSprites; ++k) {
        AnimatedSprite& s = g_centralRoomSprites[k];
        s.bank = &ArtBank(kArtCafe0);
        s.frame = static_cast<u8>(k);
        s.x = 0;
        s.y = -125;
        s.event.id = kCounterClickedEvent;
    }
}

void WestNorthWalls(Paint& p, const Box& r, const Room& room, const Style& s) {
    Box c;
    if (Neighbour(room, 0, c)) {
        // Only the rows above the neighbour's first row need a wall. With y0 = 5 and c.y0 = 8
        // these are rows 5..7, with decor 0..2. A room that starts lower than its neighbour gets
        // nothing here.
        if (r.y0 < c.y0) {
            for (i32 y = r.y0; y <= c.y0 - 1; ++y) {
                p.Right(r.x1 - 1, y, s.rightWall, room.DecorRow1(y - r.y0));
                p.Block(r.x1 - 1, y);
            }
            p.Carpet(r.x1 - 1, r.y1 - 1, 1);
        } else if (r.y0 == c.y0) {
            p.Carpet(r.x1 - 1, r.y0, 0);
            p.Carpet(r.x1 - 1, r.y0 - 1, 1);
        }
    }
    Box n;
    if (Neighbour(room, 1, n)) {
        // Closes the part of the south edge that the neighbour does not cover. With x0 = 10 and
        // n.x0 = 14, frame 3 goes to column 9, frame 0 to 10..12 and frame 1 to 13. When the
        // difference is 1 the loop is empty and frame 1 lands on x0.
        if (n.x0 > r.x0) {
            p.Exterior(r.x0 - 1, r.y1, 3);
            p.Block(r.x0 - 1, r.y1);
            for (i32 x = r.x0; x <= n.x0 - 2; ++x) {
                p.Exterior(x, r.y1, 0);
                p.Block(x, r.y1);
            }
            p.Exterior(n.x0 - 1, r.y1, 1);
            p.Block(n.x0 - 1, r.y1);
        } else if (n.x0 < r.x0) {
            for (i32 y : {r.y1 - 1, r.y1 - 2}) {
                p.Carpet(r.x0 - 1, y, 4);
                p.Block(r.x0 - 1, y);
            }
        }
    }
}

void EastSouthWalls(Paint& p, const Box& r, const Room& room, const Style& s) {
    Box c;
    // The room reaches further east than the one in slot 3, so the row above it needs a wall. With
    // c.x1 = 10 and x1 = 14 that is columns 10..13, with decor 0..3; column 13 is then repainted
    // as the corner and also gets a right wall.
    if (Neighbour(room, 3, c) && c.x1 < r.x1) {
        for (i32 x = c.x1; x <= r.x1 - 1; ++x) {
            p.Carpet(x, r.y0 - 1, 0);
            p.Left(x, r.y0 - 1, s.leftWall, room.DecorRow2(x - c.x1));
            p.Block(x, r.y0 - 1);
        }
        p.Carpet(r.x1 - 1, r.y0 - 1, 3);
        p.Right(r.x1 - 1, r.y0 - 1, s.rightWall, room.DecorRow1(r.x1 - c.x1));
    }
    Box n;
    if (!Neighbour(room, 2, n)) return;
    // The room reaches further south than the one in slot 2, which leaves its lower west side
    // bare. With n.y1 = 20 and y1 = 24 the loop does rows 21..23, and the exterior row is 24.
    if (r.y1 > n.y1) {
        p.Exterior(r.x0 - 2, r.y1, 3);
        p.Block(r.x0 - 2, r.y1);
        p.Exterior(r.x0 - 1, r.y1, 0);
        p.Block(r.x0 - 1, r.y1);
        for (i32 y = n.y1 + 1; y <= r.y1 - 1; ++y) {
            p.Exterior(r.x0 - 2, y, 2);
            p.Block(r.x0 - 2, y);
            p.Carpet(r.x0 - 1, y, 2);
            p.Block(r.x0 - 1, y);
        }
        // Must follow the loop, which gave this last row frame 2.
        p.Carpet(r.x0 - 1, r.y1 - 1, 1);
    } else if (r.y1 < n.y1) {
        p.Carpet(r.x0, r.y1, 4);
    }
}

// The exterior corner pieces e1..e6 of the west-south rooms.
struct WestSouthPieces {
    ArtSetId left, right;
    u8 e[7];  // e[1] .. e[6]
};

// Slot 3 gives the wall on the row above the room, slot 0 the east side. The blocks on row y1 have
// to come after WestSouthFloor, which opens that row.
void WestSouthWalls(Paint& p, const Box& r, const Room& room) {
    const bool style1 = room.type == 1;
    const WestSouthPieces w =
        style1 ? WestSouthPieces{kArtWallg, kArtWalld, {0, 5, 9, 7, 8, 10, 6}}
               : WestSouthPieces{kArtWallg2, kArtWalld2, {0, 17, 21, 19, 20, 22, 18}};
    Box a;
    if (Neighbour(room, 3, a) && r.x0 < a.x0) {
        const i32 y = r.y0 - 1;
        p.Exterior(r.x0 - 1, y, 2);
        // With a difference of 1, the cells for e[1] at x0 - 1 and e[3] at a.x0 - 2 are the same,
        // so a single piece e[2] stands for both.
        if (a.x0 - r.x0 == 1) {
            p.Left(r.x0 - 1, y, kArtMursExt, w.e[2]);
            p.Block(r.x0 - 1, y);
        } else {
            p.Left(r.x0 - 1, y, kArtMursExt, w.e[1]);
            p.Block(r.x0 - 1, y);
            // With x0 = 10 and a.x0 = 14, e[1] is at 9, walls with decor 0 and 1 at 10 and 11, and
            // e[3] at 12. With a difference of 2 there is no wall between the two pieces.
            for (i32 x = r.x0; x <= a.x0 - 3; ++x) {
                p.Carpet(x, y, 0);
                p.Left(x, y, w.left, room.DecorRow2(x - r.x0));
                p.Block(x, y);
            }
            p.Carpet(a.x0 - 2, y, 0);
            p.Left(a.x0 - 2, y, kArtMursExt, w.e[3]);
            p.Block(a.x0 - 2, y);
        }
    }
    Box b;
    if (!Neighbour(room, 0, b)) return;
    const i32 x = r.x1 - 1;
    if (r.y1 < b.y1) {
        // Frame 1 when the neighbour ends just one row further down, frame 2 when its edge goes
        // on.
        p.Carpet(x, r.y1, b.y1 - r.y1 == 1 ? 1 : 2);
        p.Exterior(r.x1 - 2, r.y1, 1);
        p.Block(r.x1 - 2, r.y1);
        if (!style1) p.Block(x, r.y1);
    } else if (r.y1 == b.y1) {
        p.Carpet(x, r.y1 - 1, 1);
        p.Block(x, r.y1 - 1);
    } else {
        p.Carpet(x, b.y1 - 1, 1);
        p.Carpet(x, b.y1, 4);
        // Here b.y1 + 1 and y1 are the same row, so e[5] replaces the pair e[4] and e[6].
        if (r.y1 - b.y1 == 1) {
            p.Right(x, r.y1, kArtMursExt, w.e[5]);
            p.Block(x, r.y1);
            return;
        }
        p.Right(x, b.y1 + 1, kArtMursExt, w.e[4]);
        p.Block(x, b.y1 + 1);
        // With b.y1 = 20 and y1 = 24, e[4] is on row 21, walls with decor 0 and 1 on rows 22 and
        // 23, and e[6] on row 24.
        for (i32 y = b.y1 + 2; y <= r.y1 - 1; ++y) {
            p.Carpet(x, y, 2);
            p.Right(x, y, w.right, room.DecorRow1(y - b.y1 - 2));
            p.Block(x, y);
        }
        p.Right(x, r.y1, kArtMursExt, w.e[6]);
        p.Block(x, r.y1);
    }
}

// The central room's door: only where the room in its slot 1 ends at the same x.
void CentralWalls(Paint& p, const Box& r, const Room& room) {
    Box n;
    if (!Neighbour(room, 1, n) || n.x1 != r.x1) return;
    p.Right(r.x1 - 1, r.y1 - 1, kArtWalld, room.DecorRow1(0));
    p.Block(r.x1 - 1, r.y1 - 1);
    p.Carpet(r.x1 - 1, r.y1 - 1, 2);
}

}  // namespace

// Lays the inside first, then the edges for the kind of room, then widens the map's bounds.
// StampWalls works on top of this and also writes cells outside its own box, so the floors of
// adjoining rooms belong before it.
void Room::StampFloor(OfficeMap& map) {
    Box r;
    if (!CellsOf(*this, r)) return;
    Paint p(map);
    const Style s = StyleOf(type);
    FloorInside(p, r, s.innerFrame);
    if (IsEastSouthRoom(type) || type == kRoomOpenSpace) {
        EastSouthFloor(p, r, *this, s);
        Box central;
        if (type == kRoomOpenSpace && Neighbour(*this, 3, central)) OpenSpaceBorder(p, r, central);
    } else if (IsWestNorthRoom(type)) {
        WestNorthFloor(p, r, *this, s);
    } else if (IsWestSouthRoom(type)) {
        WestSouthFloor(p, r, type);
    } else if (type == kRoomCentral) {
        CentralFloor(p, r, *this);
    }

    i32 a, b, d, e;
    if (!GetBounds(a, b, d, e)) return;
    // The open-space premises lets the view run further over its open space.
    if (type == kRoomOpenSpace && g_premisesMaps && &map == &g_premisesMaps[0]) {
        // Both values are scaled away from zero: e = 200 becomes 220 and b = -100 becomes -140. A
        // positive b would move the other way and narrow the view.
        e += static_cast<i32>(e * 0.1);
        b += static_cast<i32>(b * 0.4);
    }
    // A zero in any of the four final values leaves the map's bounds as they were, so b = 2 or e =
    // 4 also skips the room.
    if (b - 2 == 0 || a == 0 || e - 4 == 0 || d == 0) return;
    // The bounds only grow, so they end up enclosing every room stamped on the map that gets this
    // far.
    if (a < map.boundMinX) map.boundMinX = a;
    if (b - 2 < map.boundMinY) map.boundMinY = b - 2;
    if (d > map.boundMaxX) map.boundMaxX = d;
    if (e - 4 > map.boundMaxY) map.boundMaxY = e - 4;
}

// Compares the room's edges with those of its neighbours and closes what sticks out. A missing or
// empty neighbour adds no walls on that side.
void Room::StampWalls(OfficeMap& map) {
    Box r;
    if (!CellsOf(*this, r)) return;
    Paint p(map);
    if (IsWestNorthRoom(type)) WestNorthWalls(p, r, *this, StyleOf(type));
    else if (IsEastSouthRoom(type) || type == kRoomOpenSpace)
        EastSouthWalls(p, r, *this, StyleOf(type));
    else if (IsWestSouthRoom(type)) WestSouthWalls(p, r, *this);
    else if (type == kRoomCentral) CentralWalls(p, r, *this);
}

void Room::StampCentralWalkGrid(OfficeMap& map) {
    Box r;
    if (type != kRoomCentral || !CellsOf(*this, r)) return;
    WalkGrid& g = map.walk;
    // The walk grid has two sub-cells per cell each way, so cell (10, 20) starts at sub-cell (20,
    // 40). The offsets below are fixed and do not follow the room's width or height.
    const i32 X = 2 * r.x0, Y = 2 * r.y0;
    for (i32 i = 0; i <= 7; ++i) g.BlockSubCell(X + i, Y);
    for (i32 j = 1; j <= 7; ++j) g.BlockSubCell(X + 7, Y + j);
    g.BlockSubCell(X + 3, Y + 4);

    // Closes the steps from adjoining sub-cells into the blocked top row and right column: each
    // exit is named from the sub-cell being left, so this one bars the step from X - 1 to X.
    g.CloseExit(X - 1, Y, kExitXPlus);
    for (i32 i = 0; i <= 6; ++i) g.CloseExit(X + i, Y + 1, kExitYMinus);
    g.CloseExit(X + 7, Y + 8, kExitYMinus);
    for (i32 j = 1; j <= 7; ++j) g.CloseExit(X + 6, Y + j, kExitXPlus);
    // From here on, the exits leading into four sub-cells, X + 1 and X + 3 on rows Y + 4 and Y +
    // 6, are closed from all four sides. They lie in the cells where PlaceCentralSprites puts
    // sprites 7 and 8.
    g.CloseExit(X, Y + 4, kExitXPlus);
    g.CloseExit(X, Y + 6, kExitXPlus);
    for (const i32 dx : {2, 4})
        for (const i32 dy : {4, 6}) g.CloseExit(X + dx, Y + dy, kExitXMinus);
    g.CloseExit(X + 8, Y, kExitXMinus);
    g.CloseExit(X + 2, Y + 4, kExitXPlus);
    g.CloseExit(X + 2, Y + 6, kExitXPlus);
    for (const i32 dx : {1, 3}) {
        g.CloseExit(X + dx, Y + 3, kExitYPlus);
        g.CloseExit(X + dx, Y + 5, kExitYPlus);
        g.CloseExit(X + dx, Y + 5, kExitYMinus);
        g.CloseExit(X + dx, Y + 7, kExitYMinus);
    }
}

void Room::PlaceCentralSprites(OfficeMap& map) {
    Box r;
    if (type != kRoomCentral || !CellsOf(*this, r)) return;
    struct Piece {
        i32 dx, dy;
        int sprite;
    };
    // Offsets are in cells from the room's first cell. Sprites 7 and 8 each appear twice, so both
    // places share one object and any change to it shows at both.
    static constexpr Piece kPieces[] = {
        {0, 0, 2}, {1, 0, 1}, {2, 0, 0}, {3, 0, 5}, {3, 1, 3}, {3, 2, 4},
        {3, 3, 6}, {1, 2, 7}, {0, 3, 7}, {0, 2, 8}, {1, 3, 8},
    };
    for (const Piece& piece : kPieces)
        map.AddOccupant(r.x0 + piece.dx, r.y0 + piece.dy, &g_centralRoomSprites[piece.sprite]);
    // The counter's front pieces name where a person stands before it.
    g_centralRoomSprites[2].event.kind = static_cast<u32>(2 * r.x0);
    // Sprite 2 stands on the room's first cell and sprite 1 on the next one east, so each event
    // carries its own cell's first sub-cell: with x0 = 10, x is 20 and 22.
    g_centralRoomSprites[2].event.data = static_cast<u32>(2 * r.y0);
    g_centralRoomSprites[1].event.kind = static_cast<u32>(2 * r.x0 + 2);
    g_centralRoomSprites[1].event.data = static_cast<u32>(2 * r.y0);
}
