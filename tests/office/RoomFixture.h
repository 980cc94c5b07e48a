// Fixtures of the room tests: a building and a map of their own, and what a cell shows read back
// as set names and frames.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "office/Building.h"
#include "office/OfficeArt.h"
#include "office/OfficeMap.h"
#include "sim/core/Game.h"
#include "sim/core/Random.h"

namespace room_fixture {

// The set a layer shows, "" for none, "?" for a bank outside the catalogue.
inline std::string SetOf(const AnimatedSprite& layer) {
    if (!layer.bank) return "";
    for (int i = 0; i < kArtSetCount; ++i)
        if (layer.bank == &ArtBank(static_cast<ArtSetId>(i)))
            return ArtSetName(static_cast<ArtSetId>(i));
    return "?";
}
inline std::string Show(const AnimatedSprite& layer) {
    const std::string set = SetOf(layer);
    return set.empty() ? "" : set + " " + std::to_string(layer.frame);
}

// A cell's floor, left and right wall, and whether its four sub-cells are all blocked.
struct CellLook {
    std::string floor, left, right;
    bool blocked;
    bool operator==(const CellLook&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const CellLook& c) {
    return os << "{" << c.floor << " | " << c.left << " | " << c.right << " | "
              << (c.blocked ? "blocked" : "open") << "}";
}

inline bool TileBlocked(const OfficeMap& m, i32 cx, i32 cy) {
    for (i32 sx = 2 * cx; sx < 2 * cx + 2; ++sx)
        for (i32 sy = 2 * cy; sy < 2 * cy + 2; ++sy)
            if (!m.walk.IsBlocked(sx, sy)) return false;
    return true;
}
inline bool TileOpen(const OfficeMap& m, i32 cx, i32 cy) {
    for (i32 sx = 2 * cx; sx < 2 * cx + 2; ++sx)
        for (i32 sy = 2 * cy; sy < 2 * cy + 2; ++sy)
            for (int e = 0; e < 4; ++e)
                if (!m.walk.IsOpen(sx, sy, e)) return false;
    return true;
}

inline CellLook Look(const OfficeMap& m, i32 cx, i32 cy) {
    const MapCell& c = m.cells[cx][cy];
    return {Show(c.floor), Show(c.leftWall), Show(c.rightWall), TileBlocked(m, cx, cy)};
}

// Every exit byte of the walk grid, by sub-cell x, then y, then exit.
inline std::vector<u8> WalkBytes(const OfficeMap& m) {
    std::vector<u8> bytes;
    bytes.reserve(size_t{kWalkSize} * kWalkSize * 4);
    for (i32 sx = 0; sx < kWalkSize; ++sx)
        for (i32 sy = 0; sy < kWalkSize; ++sy)
            for (int e = 0; e < 4; ++e) bytes.push_back(m.walk.Exit(sx, sy, e));
    return bytes;
}

// The sub-cells whose exits differ between two walk grids, as "x,y" (at most a few).
inline std::string WalkDifference(const std::vector<u8>& a, const std::vector<u8>& b) {
    std::string out;
    int shown = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i += 4)
        if (std::memcmp(&a[i], &b[i], 4) != 0 && shown++ < 8)
            out += std::to_string(i / 4 / kWalkSize) + "," + std::to_string(i / 4 % kWalkSize) +
                   " ";
    return out;
}

// A map cleared as a rebuild starts it: every exit blocked, the empty ground.
inline std::unique_ptr<OfficeMap> ClearedMap() {
    auto m = std::make_unique<OfficeMap>();
    m->Clear();
    return m;
}

// A building linked to a layout, its rooms sized and laid out.
struct Sizes {
    u16 w[4], h[4];
};
inline std::unique_ptr<Building> LinkedBuilding(i32 layout, const Sizes& s) {
    auto b = std::make_unique<Building>();
    b->LinkRooms(layout);
    for (int k = 0; k < 4; ++k) {
        b->rooms[k].width = s.w[k];
        b->rooms[k].height = s.h[k];
        b->rooms[k].LayoutFurniture();
    }
    return b;
}

inline void StampAll(Building& b, OfficeMap& m) {
    for (Room& r : b.rooms) r.StampFloor(m);
    for (Room& r : b.rooms) r.StampWalls(m);
}

}  // namespace room_fixture
