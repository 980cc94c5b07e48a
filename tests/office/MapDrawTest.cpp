// The office map drawn: where each layer and occupant lands, the pick on the null platform's
// mouse, damaged art kept inside the clip region, and a whole view from the sample's art.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "OfficeFixture.h"
#include "office/OfficeMap.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/InputDevices.h"
#include "shell/Screen.h"
#include "ui/ClipRegion.h"

namespace {

using namespace office_fixture;
namespace fs = std::filesystem;

constexpr ClipRegion kOfficeClip{0, 0, 800, 568};

class EventLog : public Screen {
public:
    void HandleEvent(const UiEvent* e) override { ids.push_back(e->id); }
    std::vector<u16> ids;
};

// The ids posted since the last call.
std::vector<u16> TakePosted() {
    EventLog log;
    Screen* before = g_eventQueue.handler;
    g_eventQueue.Swap();
    g_eventQueue.handler = &log;
    g_eventQueue.Dispatch();
    g_eventQueue.handler = before;
    return log.ids;
}

void Fill(Surface& s, u16 colour) {
    for (int y = 0; y < s.BitsHeight(); ++y)
        for (u32 x = 0; x < s.BitsPitch() / 2; ++x) s.Row(y)[x] = colour;
}

class MapDraw : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        map = std::make_unique<OfficeMap>();
        // Cell (80, 80) has its rectangle at (640, 156), (78, 79) at (256, 220).
        map->viewCellX = 79, map->viewCellY = 75, map->viewPixelX = 0, map->viewPixelY = 100;
        g_clipRect = kOfficeClip;
        TakePosted();
    }
    void TearDown() override { g_clipRect = kInitialClipRect; }

    void Mouse(int x, int y) {
        h.MoveMouse(x, y);
        g_input.Poll();
    }
    void Draw(Surface& target) {
        map->DrawFloor(target);
        map->DrawObjects(target);
    }
    Surface& Back() { return g_display.backBuffer; }
    // Two frames of the bank in turn, 10 ms each.
    static void Looping(AnimatedSprite& s, SpriteBank& bank) {
        s.bank = &bank;
        s.mode = kAnimLooping;
        s.count = 2;
        s.msPerFrame = 10;
        s.sequence = &kIdentitySequence;
    }
    u16 At(int x, int y) { return Back().Row(y)[x]; }

    harness::GameHarness h;
    std::unique_ptr<OfficeMap> map;
};

TEST_F(MapDraw, TheStartUpBuildsTheFourPremisesMapsAndBuildsThemAgain) {
    ASSERT_NE(g_premisesMaps, nullptr);
    AnimatedSprite figure;
    for (int k = 0; k < 4; ++k) {
        OfficeMap& m = g_premisesMaps[k];
        EXPECT_EQ(m.viewCellX, 5);
        m.viewCellX = 79;
        m.AddOccupant(80, 80, &figure);
        m.BlockTile(80, 80);
    }
    ConstructPremisesMaps();
    for (int k = 0; k < 4; ++k) {
        const OfficeMap& m = g_premisesMaps[k];
        EXPECT_EQ(m.viewCellX, 5);
        EXPECT_EQ(m.cells[80][80].occupantCount, 0);
        EXPECT_TRUE(m.walk.IsOpen(160, 160, kExitXPlus));
        EXPECT_EQ(m.building, nullptr);
    }
}

TEST_F(MapDraw, LayersAndOccupantsLandWhereTheCellPutsThem) {
    constexpr u16 kBlank = 0x0000;
    SolidBank art(
        {{256, 128, 0, 0, 0, 0x1111}, {4, 4, 0, 0, 0, 0x2222}, {10, 10, 2, 3, 2, 0x3333}});
    struct Case {
        const char* what;
        int layer;  // 0 floor, 1 left wall, 2 right wall, 3 occupant, 4 mirrored occupant
        int left, top;
        u16 colour;
    };
    // Cell (78, 79): rectangle at (256, 220), anchor (384, 348).
    const Case cases[] = {
        {"floor at the rectangle", 0, 256, 220, 0x1111},
        {"left wall 176 above", 1, 256, 44, 0x2222},
        {"right wall 128 right of it", 2, 384, 44, 0x2222},
        {"occupant: anchor + offset - hot spot", 3, 384 + 5 - 2, 348 - 7 - 3, 0x3333},
        {"mirrored: the hot spot counts from the right", 4, 384 + 5 - 8, 348 - 7 - 3, 0x3333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map->Construct();
        map->viewCellX = 79, map->viewCellY = 75, map->viewPixelY = 100;
        AnimatedSprite sprite;
        sprite.bank = &art.bank;
        sprite.frame = 2;
        sprite.x = 5, sprite.y = -7;
        sprite.mirrored = c.layer == 4;
        switch (c.layer) {
        case 0: map->SetFloor(78, 79, &art.bank, 0); break;
        case 1: map->SetLeftWall(78, 79, &art.bank, 1); break;
        case 2: map->SetRightWall(78, 79, &art.bank, 1); break;
        default: map->AddOccupant(78, 79, &sprite); break;
        }
        Fill(Back(), kBlank);
        Draw(Back());
        EXPECT_EQ(At(c.left, c.top), c.colour);
        EXPECT_EQ(At(c.left - 1, c.top), kBlank);
        EXPECT_EQ(At(c.left, c.top - 1), kBlank);
    }
    // The anchor of cell (80, 80) in this view, found by a one-pixel occupant without offset.
    SolidBank dot({{1, 1, 0, 0, 2, 0x5555}});
    AnimatedSprite point;
    point.bank = &dot.bank;
    map->ClearAll();
    map->AddOccupant(80, 80, &point);
    Fill(Back(), kBlank);
    Draw(Back());
    EXPECT_EQ(At(768, 284), 0x5555);
}

TEST_F(MapDraw, ThePickAnswersTheRequestWithTheFrontMostSpriteOrEvent307) {
    SolidBank art({{40, 40, 20, 40, 2, 0x4444}});
    AnimatedSprite back, front, low;
    for (AnimatedSprite* s : {&back, &front, &low}) Looping(*s, art.bank);
    // In cell (78, 79), anchor (384, 348): back covers (364..404, 244..284), front 10 right and
    // deeper; low stands below the clip region's bottom (568) but inside the screen.
    back.y = -64, back.event.id = 501;
    front.x = 10, front.y = -60, front.event.id = 502;
    low.y = 260, low.event.id = 503;
    struct Case {
        const char* what;
        u8 request;
        bool frontPickable;
        int mx, my;
        std::vector<u16> posted;
    };
    const Case cases[] = {
        {"a request over nothing", 1, true, 100, 100, {307}},
        {"no request over a sprite", 0, true, 385, 270, {}},
        {"overlap: the one drawn later", 1, true, 385, 270, {502}},
        {"overlap with the front one not pickable", 1, false, 385, 270, {501}},
        {"back alone", 1, true, 370, 270, {501}},
        {"on the left edge", 1, true, 364, 270, {307}},
        {"on the top edge", 1, true, 370, 244, {307}},
        {"outside the clip region", 1, true, 384, 590, {503}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map->ClearAll();
        for (AnimatedSprite* s : {&back, &front, &low}) {
            s->index = 0, s->lastTick = 0, s->frame = 0;
            map->AddOccupant(78, 79, s);
        }
        front.pickable = c.frontPickable;
        map->pickRequest = c.request;
        Mouse(c.mx, c.my);
        Draw(Back());
        EXPECT_EQ(TakePosted(), c.posted);
        EXPECT_EQ(map->pickRequest, 0);
        EXPECT_EQ(map->spriteUnderMouse == nullptr, c.posted.empty() || c.posted[0] == 307);
        // Drawn sprites step their animation; the one outside the region does not.
        EXPECT_EQ(back.index, 1);
        EXPECT_EQ(low.index, 0);
        EXPECT_EQ(low.lastTick, 0u);
    }
}

// Past a cell's six slots the map holds the sprites in its spill: drawn and picked in depth order
// with the cell's own, whatever order they came in, and moved up into a slot that comes free.
TEST_F(MapDraw, ACellsSeventhAndEighthSpritesAreDrawnAndPickedInDepthOrder) {
    SolidBank art({{40, 40, 20, 40, 2, 0x4444}});
    AnimatedSprite back, front, crowd[kCellOccupants];
    for (AnimatedSprite* s : {&back, &front}) Looping(*s, art.bank);
    back.y = -64, back.event.id = 501;
    front.x = 10, front.y = -60, front.event.id = 502;
    MapCell& cell = map->cells[78][79];
    for (const bool frontFirst : {false, true}) {
        SCOPED_TRACE(frontFirst ? "the front one spilled first" : "the back one spilled first");
        map->ClearAll();
        ASSERT_EQ(map->spillCount, 0);
        for (AnimatedSprite& s : crowd) map->AddOccupant(78, 79, &s);
        map->AddOccupant(78, 79, frontFirst ? &front : &back);
        map->AddOccupant(78, 79, frontFirst ? &back : &front);
        EXPECT_EQ(cell.occupantCount, kCellOccupants);
        EXPECT_EQ(map->spillCount, 2);
        EXPECT_TRUE(map->HasOccupant(78, 79, &back) && map->HasOccupant(78, 79, &front));
        EXPECT_FALSE(map->HasOccupant(78, 80, &back));
        for (AnimatedSprite* s : {&back, &front}) s->index = 0, s->lastTick = 0, s->frame = 0;
        map->pickRequest = 1;
        Mouse(385, 270);
        Draw(Back());
        EXPECT_EQ(TakePosted(), std::vector<u16>{502});
        EXPECT_EQ(back.index, 1);  // drawn: its animation stepped
        EXPECT_EQ(front.index, 1);
    }
    // A slot freed takes a spilled sprite; the other stays in the spill until it leaves.
    map->RemoveOccupant(78, 79, &crowd[2]);
    EXPECT_EQ(cell.occupantCount, kCellOccupants);
    EXPECT_EQ(map->spillCount, 1);
    map->RemoveOccupant(78, 79, &back);
    map->RemoveOccupant(78, 79, &front);
    EXPECT_EQ(map->spillCount, 0);
    EXPECT_EQ(cell.occupantCount, kCellOccupants - 1);
    EXPECT_FALSE(map->HasOccupant(78, 79, &back) || map->HasOccupant(78, 79, &front));
    map->pickRequest = 1;
    Draw(Back());
    EXPECT_EQ(TakePosted(), std::vector<u16>{307});
}

// Damaged copies of the sample: each bad set is named once on stderr and left empty (or, when
// short of frames, kept), the rest loads, and a map drawn from them writes nothing outside the
// clip region.
TEST_F(MapDraw, DamagedArtIsReportedAndNeverDrawnOutsideTheClipRegion) {
    harness::TempDir tmp;
    const std::string data = tmp.Path() + "/data/";
    CopyAllOfficeSets(data);
    const auto cut = [&](const std::string& file, size_t keep) {
        std::string bytes = harness::ReadBytes(data + file);
        ASSERT_GT(bytes.size(), keep);
        ASSERT_TRUE(harness::WriteBytes(data + file, bytes.substr(0, keep)));
    };
    cut("Wallg.bnk", 20);
    cut("Walld.gfx", harness::ReadBytes(data + "Walld.gfx").size() / 2);
    ASSERT_TRUE(
        harness::WriteBytes(data + "characters/man03_00.dsc", std::string("\xF4\x01", 2)));  // 500
    ASSERT_TRUE(harness::WriteBytes(data + "characters/smiley.dsc", std::string("\x03\x00", 2)));
    for (const char* ext : {".dsc", ".bnk", ".gfx"}) fs::remove(data + "Selection" + ext);
    // floor0 frame 0 claims 300 x 400: it still fits the pixels, so it loads and must be cut.
    std::string table = harness::ReadBytes(data + "floor0.bnk");
    table[0] = static_cast<char>(300 & 0xFF), table[1] = static_cast<char>(300 >> 8);
    table[2] = static_cast<char>(400 & 0xFF), table[3] = static_cast<char>(400 >> 8);
    ASSERT_TRUE(harness::WriteBytes(data + "floor0.bnk", table));

    DataDirs dirs(data, tmp.Path() + "/user/");
    testing::internal::CaptureStderr();
    LoadOfficeBanks(&Back());
    const std::string err = testing::internal::GetCapturedStderr();
    std::multiset<std::string> named;
    const std::regex line("office art (\\S+) ");
    for (auto it = std::sregex_iterator(err.begin(), err.end(), line); it != std::sregex_iterator();
         ++it)
        named.insert((*it)[1]);
    EXPECT_EQ(named,
              (std::multiset<std::string>{"Selection", "Walld", "Wallg", "man03_00", "smiley"}));
    // Only those lines: the readers below say nothing of their own.
    EXPECT_EQ(static_cast<size_t>(std::count(err.begin(), err.end(), '\n')), named.size()) << err;
    for (ArtSetId id :
         {kArtWallg, kArtWalld, kArtSelection, static_cast<ArtSetId>(kArtStaffFirst + 6)}) {
        EXPECT_EQ(ArtBank(id).frameCount, 0) << ArtSetName(id);
        EXPECT_FALSE(Art(id).image.loaded) << ArtSetName(id);
    }
    EXPECT_EQ(ArtBank(kArtSmiley).frameCount, 3);
    EXPECT_EQ(ArtBank(kArtFloor0).Frame(0)->width, 300);
    EXPECT_EQ(ArtBank(kArtWallg1).frameCount, 6);
    EXPECT_EQ(StaffArt(0, 0)->bank.frameCount, 10);

    // A view of every kind of layer and occupant from the damaged sets, in a clip region well
    // inside the back buffer.
    AnimatedSprite figures[4], bubble, ring;
    figures[0].bank = &StaffArt(1, 0)->bank;  // man03_00: empty
    figures[1].bank = &StaffArt(0, 0)->bank;
    figures[2].bank = &StaffArt(0, 1)->bank;
    figures[2].mirrored = 1;
    figures[3].bank = &ArtBank(kArtMursExt);
    figures[3].frame = 9;
    bubble.bank = &ArtBank(kArtSmiley);
    bubble.frame = 4;  // beyond its three frames
    ring.bank = &ArtBank(kArtSelection);
    for (i32 cx = 60; cx < 100; ++cx)
        for (i32 cy = 60; cy < 100; ++cy) {
            map->SetFloor(cx, cy, &ArtBank(kArtFloor0), (cx + cy) % 5);
            map->SetLeftWall(cx, cy, &ArtBank((cx % 2) ? kArtWallg : kArtWallg1), cy % 6);
            map->SetRightWall(cx, cy, &ArtBank((cy % 2) ? kArtWalld : kArtMursExt), 6);
            map->AddOccupant(cx, cy, &figures[(cx + cy) % 4]);
            map->AddOccupant(cx, cy, &bubble);
            map->AddOccupant(cx, cy, &ring);
        }
    constexpr u16 kSentinel = 0x0841;
    const ClipRegion clip{90, 70, 710, 510};
    Fill(Back(), kSentinel);
    g_clipRect = clip;
    Draw(Back());
    int outside = 0, inside = 0;
    for (int y = 0; y < Back().BitsHeight(); ++y)
        for (u32 x = 0; x < Back().BitsPitch() / 2; ++x) {
            const bool in = static_cast<i32>(x) >= clip.left && static_cast<i32>(x) < clip.right &&
                            y >= clip.top && y < clip.bottom;
            if (At(static_cast<int>(x), y) == kSentinel) continue;
            (in ? inside : outside) += 1;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, (clip.right - clip.left) * (clip.bottom - clip.top) / 2);
}

// The whole map view as the office shows it, from the generated art: every floor style, the
// carpet and the ground, both wall layers with their pictures and the exterior walls, the
// furniture of both banks with chairs and seated users, walking staff plain and mirrored with
// their rings and bubbles, a desk and the counter, and cells cut by each edge of the 800 x 568
// clip region.
TEST_F(MapDraw, AViewOfEveryLayerFromTheSampleArt) {
    DataDirs dirs(SampleData(), "");
    LoadOfficeBanks(&Back());
    LoadDeskAnimationBanks(&Back());
    LoadDeskBanks(&Back(), 0);
    OfficeMap& m = *map;
    constexpr i32 vx = 80, vy = 74;
    m.viewCellX = vx + 1, m.viewCellY = vy - 1, m.viewPixelX = 0, m.viewPixelY = 40;
    // Cells by screen column s (centre x 128 s) and row d (centre y 64 d + 152); s and d have
    // the same parity.
    const auto at = [&](i32 s, i32 d) { return std::pair{vx + (s - d) / 2, vy + (s + d) / 2}; };

    // A room whose back corner is the cell at (4, 0): its left walls run down to the left
    // along one row of cells, its right walls down to the right along one column. Outside it
    // lies the ground; inside, a floor style a screen column, the carpet under the walls.
    for (i32 s = -1; s <= 8; ++s)
        for (i32 d = (s % 2 + 2) % 2 - 4; d <= 9; d += 2) {
            const auto [cx, cy] = at(s, d);
            if (s - d > 4 || s + d < 4)
                m.SetFloor(cx, cy, &ArtBank(kArtMursExt),
                           static_cast<u8>(s + d < 2 ? 4 : (s + 8) % 4));
            else if (s - d == 4 || s + d == 4)
                m.SetFloor(cx, cy, &ArtBank(kArtMoquette), static_cast<u8>(d % 5));
            else m.SetFloor(cx, cy, &ArtBank(kArtFloor0), static_cast<u8>(std::clamp(s - 1, 0, 4)));
        }
    const struct {
        i32 k;
        ArtSetId left, right;
        u8 leftFrame, rightFrame;
    } kWalls[4] = {{0, kArtWallg, kArtWalld, 1, 2},
                   {1, kArtWallg2, kArtWalld3, 3, 4},
                   {2, kArtWallg3, kArtMursExt, 5, 6},
                   {3, kArtMursExt, kArtWalld1, 5, 0}};
    for (const auto& w : kWalls) {
        const auto [lx, ly] = at(4 - w.k, w.k);
        m.SetLeftWall(lx, ly, &ArtBank(w.left), w.leftFrame);
        const auto [rx, ry] = at(4 + w.k, w.k);
        m.SetRightWall(rx, ry, &ArtBank(w.right), w.rightFrame);
    }

    std::vector<std::unique_ptr<AnimatedSprite>> sprites;
    const auto put = [&](std::pair<i32, i32> cell, SpriteBank* bank, u8 frame, i32 x, i32 y,
                         u8 mirrored = 0) {
        sprites.push_back(std::make_unique<AnimatedSprite>());
        AnimatedSprite& s = *sprites.back();
        s.bank = bank, s.frame = frame, s.x = x, s.y = y, s.mirrored = mirrored;
        m.AddOccupant(cell.first, cell.second, &s);
    };
    const auto chair = [&](std::pair<i32, i32> cell, int direction) {
        m.AddOccupant(cell.first, cell.second, &g_chairSprites[direction - 1]);
    };
    // The furniture, facing each of the four ways: the first and third with their chairs, in
    // the second and fourth a user sits where the chair stood, mirrored in the fourth.
    put(at(4, 2), &ArtBank(kArtFurnitureG), 0, 0, -128);
    chair(at(4, 2), 1);
    put(at(3, 5), &ArtBank(kArtFurnitureG), 14, 64, -160);
    put(at(3, 5), &StaffArt(2, 2)->bank, 3, 64, -157);
    put(at(3, 5), &ArtBank(kArtSelecass), 0, 55, -159);
    put(at(3, 5), &ArtBank(kArtSmiley), 4, 60, -210);
    put(at(6, 4), &ArtBank(kArtFurnitureD), 3, 0, -128);
    chair(at(6, 4), 3);
    put(at(1, 5), &ArtBank(kArtFurnitureD), 17, 64, -160);
    put(at(1, 5), &StaffArt(3, 2)->bank, 1, 64, -158, 1);
    // The test desk cut by the right edge, two counter pieces and a figure cut by the left
    // one, an open-space desk and its stock.
    put(at(6, 6), &ArtBank(kArtDeskG20), 3, 0, -128);
    put(at(0, 6), &ArtBank(kArtCafe0), 3, 0, -125);
    put(at(0, 6), &StaffArt(7, 4)->bank, 0, 0, -32);
    put(at(1, 7), &ArtBank(kArtCafe0), 6, 0, -125);
    put(at(4, 6), &ArtBank(kArtDeskG30), 2, 0, -128);
    put(at(5, 7), &ArtBank(kArtStock), 0, 0, -127);
    // Walking staff: toward the viewer with its ring and bubble, away and mirrored, toward
    // and mirrored, and one cut by the clip region's bottom.
    put(at(2, 4), &ArtBank(kArtSelection), 0, -64, -64);
    put(at(2, 4), &StaffArt(0, 0)->bank, 2, -64, -64);
    put(at(2, 4), &ArtBank(kArtSmiley), 2, 0, -204);
    put(at(4, 4), &StaffArt(5, 1)->bank, 6, 0, -96, 1);
    put(at(5, 3), &StaffArt(6, 0)->bank, 4, 64, -64, 1);
    put(at(3, 7), &StaffArt(1, 3)->bank, 2, -64, -64);

    Fill(Back(), 0x18C3);  // the rows under the clip region keep it
    Draw(Back());
    EXPECT_TRUE(h.MatchesGolden("office/map_view_every_layer"));
}

}  // namespace
