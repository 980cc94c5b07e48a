// Sprite widgets: loading a set of their own (or failing to), the animation reset that never
// passes the identity sequence, drawing at a fixed place with and without cuts, refusing a
// place outside the surface, and shared art emptied by its owner.
#include <gtest/gtest.h>

#include <vector>

#include "SpriteFixture.h"
#include "harness/Harness.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Screen.h"
#include "ui/Blitters.h"
#include "ui/SpriteWidget.h"

namespace {

constinit SpriteWidget g_constantSprite;

class SpriteWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        g_directories.Set(LARKMOOR_SAMPLE_DIR "/data/", "", (tmp.Path() + "/u/").c_str());
        ASSERT_TRUE(surface.Create(200, 80));
        surface.ReadFormat();
        screen.target = &surface;
        screen.originX = 30;  // not used by sprite widgets
        screen.originY = 30;
        g_app.animClock = 1000;
    }
    void TearDown() override {
        g_directories.Set("", "", "");
        g_app.animClock = 0;
    }
    std::vector<u16> Drawn(SpriteWidget& w) {
        fixture::Fill(surface, 0x1111);
        w.Draw(&screen);
        return fixture::Pixels(surface);
    }
    // Frame `frame` of the widget's bank drawn keyed at (x, y), less `cutRight` columns.
    std::vector<u16> Expected(const SpriteWidget& w, u32 frame, int x, int y, u16 cutRight = 0) {
        fixture::Fill(surface, 0x1111);
        const SpriteFrame& f = *w.ownBank->Frame(frame);
        BlitRunsKeyedClipped(f, surface.Row(y) + x, surface.BitsPitch(), *w.ownImage, surface,
                             RunCut{0, cutRight, 0, 0});
        return fixture::Pixels(surface);
    }

    harness::TempDir tmp;
    Surface surface;
    Screen screen;
};

TEST_F(SpriteWidgets, AMissingSetStaysUnloadedAndDrawsNothing) {
    SpriteWidget w;
    w.shown = kShown;
    EXPECT_FALSE(w.Load("no_such_set", kDataRoot));
    EXPECT_EQ(w.loaded, 0);
    EXPECT_EQ(w.ownBank, nullptr);
    EXPECT_EQ(w.ownImage, nullptr);
    const auto before = Drawn(w);
    EXPECT_EQ(before, std::vector<u16>(before.size(), 0x1111));

    ASSERT_TRUE(w.Load("Jauge", kDataRoot));
    EXPECT_EQ(w.loaded, 1);
    SpriteBank* first = w.ownBank.get();
    EXPECT_FALSE(w.Load("no_such_set", kDataRoot));
    EXPECT_EQ(w.ownBank, nullptr);
    // Loading later makes fresh objects.
    ASSERT_TRUE(w.Load("Jauge", kDataRoot));
    EXPECT_NE(w.ownBank, nullptr);
    (void)first;
    EXPECT_EQ(g_constantSprite.loaded, 0);
}

TEST_F(SpriteWidgets, LoadResetsAPlayOnceAnimationWithinTheIdentitySequence) {
    SpriteWidget w;
    w.shown = kShown;
    ASSERT_TRUE(w.Load("Jauge", kDataRoot));
    EXPECT_EQ(w.anim.count, 12);
    EXPECT_EQ(w.anim.mode, 2);
    EXPECT_EQ(w.anim.msPerFrame, 200);
    EXPECT_EQ(w.anim.sequence, &kIdentitySequence);
    EXPECT_EQ(w.anim.frame, 0);

    // The button bank has 512 frames; the animation stops at the sequence's last one.
    ASSERT_TRUE(w.Load("buttn", kDataRoot));
    EXPECT_EQ(w.anim.count, kIdentitySequence.size);
    for (int i = 0; i < 100; ++i) {
        g_app.animClock += 250;
        Drawn(w);
        EXPECT_LT(w.anim.frame, kIdentitySequence.size);
    }
    EXPECT_EQ(w.anim.frame, kIdentitySequence.size - 1);
    EXPECT_EQ(w.anim.ended, 1);
    w.ResetFrames();
    EXPECT_EQ(w.anim.count, 0);
    EXPECT_EQ(w.anim.frame, 0);
}

TEST_F(SpriteWidgets, DrawsKeyedAtItsPlaceWithCutsAndNeverOutsideTheSurface) {
    SpriteWidget w;
    w.shown = kShown;
    ASSERT_TRUE(w.Load("Jauge", kDataRoot));
    w.anim.mode = 0;  // hold frame 0
    w.drawX = 12;
    w.drawY = 7;
    EXPECT_EQ(Drawn(w), Expected(w, 0, 12, 7));
    w.cut = 1;
    w.cutRight = 50;
    EXPECT_EQ(Drawn(w), Expected(w, 0, 12, 7, 50));
    // Partly outside on the right: refused, as nothing clips it.
    w.cut = 0;
    w.drawX = 150;
    const auto outside = Drawn(w);
    EXPECT_EQ(outside, std::vector<u16>(outside.size(), 0x1111));
    // Cut enough to fit, it draws.
    w.cut = 1;
    w.cutRight = 80;
    EXPECT_EQ(Drawn(w), Expected(w, 0, 150, 7, 80));
    w.drawY = 75;
    EXPECT_EQ(Drawn(w), outside);
    // Hidden: nothing.
    w.drawY = 7;
    w.shown = kHidden;
    EXPECT_EQ(Drawn(w), outside);
}

TEST_F(SpriteWidgets, SharedArtEmptiedByItsOwnerIsNotDrawn) {
    SpriteWidget a, b;
    a.shown = b.shown = kShown;
    ASSERT_TRUE(a.Load("Jauge", kDataRoot));
    a.ShareImages(b);
    EXPECT_EQ(b.loaded, 1);
    EXPECT_EQ(b.ownBank, a.ownBank);
    b.anim.mode = 0;
    b.drawX = 40;
    b.drawY = 10;
    const auto shared = Drawn(b);
    EXPECT_EQ(shared, Expected(a, 0, 40, 10));
    a.Unload();
    EXPECT_EQ(a.loaded, 0);
    EXPECT_EQ(b.loaded, 1);
    const auto emptied = Drawn(b);
    EXPECT_EQ(emptied, std::vector<u16>(emptied.size(), 0x1111));
    // A new set for the sharer leaves the first widget's objects alone.
    ASSERT_TRUE(a.Load("Jauge", kDataRoot));
    ASSERT_TRUE(b.Load("buttn", kDataRoot));
    EXPECT_NE(a.ownBank, b.ownBank);
    EXPECT_EQ(a.ownBank->frameCount, 12);
    // The widget keeps its art after the owner goes.
    {
        SpriteWidget owner;
        ASSERT_TRUE(owner.Load("Jauge", kDataRoot));
        owner.ShareImages(b);
    }
    b.anim.mode = 0;
    EXPECT_EQ(Drawn(b), Expected(b, 0, 40, 10));
}

}  // namespace
