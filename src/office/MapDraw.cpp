// The two drawing passes of the office map and the pick that the second one answers.
#include <algorithm>
#include <cstdint>

#include "office/OfficeMap.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/InputDevices.h"
#include "ui/Blitters.h"
#include "ui/ClipRegion.h"

namespace {

// The rows of the view: constant cy = view y + row, cx from view x + first down to view x + last.
struct ViewRow {
    i32 first, last;
};
constexpr ViewRow kViewRows[11] = {{1, 0},  {2, -1}, {3, -2}, {4, -3}, {4, -8}, {4, -9},
                                   {3, -8}, {2, -7}, {1, -6}, {0, -5}, {-1, -4}};

static_assert([] {
    int n = 0;
    for (const ViewRow& r : kViewRows) n += r.first - r.last + 1;
    return n == kViewCells;
}());

// Far-off offsets must not overflow the box arithmetic; nothing that far can be on screen.
constexpr std::int64_t kFar = 1 << 24;

// A layer's fixed frame with its box's corner at (x, y), cut by DrawRuns to the clip region
// and the surface whatever size the bank gives it.
void DrawLayer(Surface& target, const AnimatedSprite& layer, i32 x, i32 y, RunStyle style) {
    const SpriteBank* bank = layer.bank;
    if (!bank || !bank->image) return;
    const SpriteFrame* frame = bank->Frame(layer.frame);
    if (frame) DrawRuns(target, *bank->image, *frame, x, y, style, false);
}

// Whether the fixed box (x1, y1) to (x2, y2) shows anything of the clip region: it only
// chooses whether a layer is drawn; the frame's own box does the cutting.
bool Shows(const ClipRegion& region, i32 x1, i32 y1, i32 x2, i32 y2) {
    ClipRegion r = region;
    return r.Clip(x1, y1, x2, y2) != kClipOutside;
}

}  // namespace

int OfficeMap::VisibleCells(ViewCell (&out)[kViewCells]) const {
    int n = 0;
    for (int row = 0; row < 11; ++row) {
        const i32 cy = viewCellY + row;
        for (i32 cx = viewCellX + kViewRows[row].first; cx >= viewCellX + kViewRows[row].last;
             --cx) {
            if (!InMap(cx, cy)) continue;
            const i32 x = CellScreenX(cx, cy);
            if (x <= -256) continue;
            out[n++] = ViewCell{cx, cy, x, CellScreenY(cx, cy)};
        }
    }
    return n;
}

void OfficeMap::DrawFloor(Surface& target) {
    if (!target.Bits()) return;
    const ClipRegion region = ClipToSurface(g_clipRect, target);
    ViewCell view[kViewCells];
    const int n = VisibleCells(view);
    // A floor whose art did not read draws nothing, and the last frame's picture (another
    // screen's, perhaps) would show through it: the view is cleared first then.
    for (int i = 0; i < n; ++i) {
        const AnimatedSprite& floor = cells[view[i].cx][view[i].cy].floor;
        if (floor.bank && DrawsFrame(*floor.bank, floor.frame)) continue;
        ColourFillRect(target, Rect{region.left, region.top, region.right, region.bottom}, 0);
        break;
    }
    for (int i = 0; i < n; ++i) {
        const ViewCell& v = view[i];
        if (!Shows(region, v.x, v.y, v.x + 256, v.y + 127)) continue;
        MapCell& cell = cells[v.cx][v.cy];
        cell.SortOccupants();
        DrawLayer(target, cell.floor, v.x, v.y, RunStyle::Tile);
    }
}

void OfficeMap::DrawOccupant(Surface& target, const ClipRegion& region, AnimatedSprite* s, i32 x,
                             i32 y) {
    if (!s || !s->bank || !s->bank->image) return;
    const SpriteFrame* f = s->bank->Frame(s->frame);
    if (!f) return;
    const bool mirrored = s->mirrored != 0;
    const std::int64_t hx = std::int64_t{x} + 128 + s->x, hy = std::int64_t{y} + 128 + s->y;
    if (hx < -kFar || hx > kFar || hy < -kFar || hy > kFar) return;
    const i32 left = FrameLeft(*f, static_cast<i32>(hx), mirrored);
    const i32 top = static_cast<i32>(hy) - f->hotY;
    const i32 right = left + f->width, bottom = top + f->height;
    // Picked whether or not it shows; a later sprite, drawn in front, wins.
    const i32 mouseX = g_input.mouseX, mouseY = g_input.mouseY;
    if (pickRequest && s->pickable && left < mouseX && mouseX < right && top < mouseY &&
        mouseY < bottom)
        spriteUnderMouse = s;
    if (!Shows(region, left, top, right, bottom)) return;
    s->Advance();
    const SpriteFrame* now = s->bank->Frame(s->frame);
    if (!now) return;
    DrawRuns(target, *s->bank->image, *now, left, top,
             now->mode == kSpriteOpaque ? RunStyle::Opaque : RunStyle::Keyed, mirrored);
}

int OfficeMap::SpilledCellSprites(i32 cx, i32 cy, AnimatedSprite** out) const {
    const MapCell& cell = cells[cx][cy];
    int n = 0;
    for (int k = 0; k < cell.occupantCount && k < kCellOccupants; ++k)
        if (cell.occupants[k]) out[n++] = cell.occupants[k];
    for (u16 i = 0; i < spillCount; ++i)
        if (spill[i].cx == cx && spill[i].cy == cy) out[n++] = spill[i].sprite;
    // Into the order of a cell's own sort: an insertion sort, stable for equal depths.
    for (int i = 1; i < n; ++i) {
        AnimatedSprite* const sprite = out[i];
        const std::int64_t key = OccupantDepthKey(sprite);
        int j = i;
        for (; j > 0 && OccupantDepthKey(out[j - 1]) > key; --j) out[j] = out[j - 1];
        out[j] = sprite;
    }
    return n;
}

void OfficeMap::DrawObjects(Surface& target) {
    spriteUnderMouse = nullptr;
    if (target.Bits()) {
        const ClipRegion region = ClipToSurface(g_clipRect, target);
        ViewCell view[kViewCells];
        const int n = VisibleCells(view);
        for (int i = 0; i < n; ++i) {
            const ViewCell& v = view[i];
            MapCell& cell = cells[v.cx][v.cy];
            if (cell.leftWall.bank && Shows(region, v.x, v.y - 176, v.x + 129, v.y + 63))
                DrawLayer(target, cell.leftWall, v.x, v.y - 176, RunStyle::Opaque);
            if (cell.rightWall.bank && Shows(region, v.x + 128, v.y - 176, v.x + 257, v.y + 63))
                DrawLayer(target, cell.rightWall, v.x + 128, v.y - 176, RunStyle::Opaque);
            if (cell.occupantCount == 0) continue;
            cell.SortOccupants();
            if (cell.spilled) {
                AnimatedSprite* sprites[kCellOccupants + kSpilledOccupants];
                const int count = SpilledCellSprites(v.cx, v.cy, sprites);
                for (int k = 0; k < count; ++k) DrawOccupant(target, region, sprites[k], v.x, v.y);
                continue;
            }
            for (int k = 0; k < cell.occupantCount && k < kCellOccupants; ++k)
                DrawOccupant(target, region, cell.occupants[k], v.x, v.y);
        }
    }
    if (spriteUnderMouse) {
        spriteUnderMouse->PostEvent();
        pickRequest = 0;
    } else if (pickRequest) {
        g_eventQueue.Post(UiEvent{kMapPickedNothing, 0, 0, 0, 0});
        pickRequest = 0;
    }
}
