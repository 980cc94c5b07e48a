/*
 * Loads a sprite set for one widget, steps its animation at each draw and blits the current frame
 * keyed straight onto the screen's surface. Bank and image are held by shared pointers, so several
 * widgets can play the same art, each with its own animation state. Emptying the shared art
 * through one widget reaches the others, which is why Draw tests the bank and the image themselves
 * and not just its own flag.
 */
#include "ui/SpriteWidget.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "shell/Display.h"
#include "shell/Screen.h"
#include "ui/Blitters.h"

void SpriteWidget::ResetAnimation() {
    anim.bank = ownBank.get();
    anim.frame = 0;
    anim.x = 0;
    anim.y = 0;
    anim.mode = 2;
    anim.sequence = &kIdentitySequence;
    // A set of more frames than the sequence holds plays the sequence's frames only.
    const u32 frames = ownBank ? ownBank->frameCount : 0;
    // The minimum is taken before the narrowing to u8; narrowing first would turn 260 frames into
    // 4.
    anim.count = static_cast<u8>(std::min<u32>(frames, kIdentitySequence.size));
    anim.msPerFrame = kMsPerFrame;
    anim.index = 0;
    anim.lastTick = 0;
    anim.ended = 0;
}

bool SpriteWidget::Load(const char* name, int kind) {
    char gfx[256], bnk[256], dsc[256];
    // The three extensions are equally long, so this one length test covers all three names: 251
    // characters fit with extension and terminator, 252 do not.
    const bool named = name && std::snprintf(gfx, sizeof gfx, "%s.gfx", name) <
                                   static_cast<int>(sizeof gfx);
    if (named) {
        std::snprintf(bnk, sizeof bnk, "%s.bnk", name);
        std::snprintf(dsc, sizeof dsc, "%s.dsc", name);
    }
    // Art shared with another widget stays with it; this one starts afresh.
    if (ownBank.use_count() > 1) ownBank.reset();
    if (ownImage.use_count() > 1) ownImage.reset();
    // A loaded bank or image would answer 2 and keep its old content, so what this widget alone
    // holds is emptied before it is reused.
    if (ownBank) ownBank->Unload();
    if (ownImage) ownImage->Unload();
    if (!ownBank) ownBank.reset(new (std::nothrow) SpriteBank);
    if (!ownImage) ownImage.reset(new (std::nothrow) SpriteImage);
    const bool ok = named && ownBank && ownImage && ownImage->Load(gfx, kind) != 0 &&
                    ownBank->Load(bnk, dsc, ownImage.get(), kind) != 0;
    if (!ok) {
        if (ownBank) ownBank->Unload();
        if (ownImage) ownImage->Unload();
        ownBank.reset();
        ownImage.reset();
        anim.bank = nullptr;
        loaded = 0;
        return false;
    }
    const Surface& back = g_display.backBuffer;
    // The conversion takes the pixels as 5-6-5 and works in place, so it must run once per read;
    // here they have just come from the file.
    if (back.Exists() && back.mode != 0) ownImage->ConvertToDisplay(&back);
    ResetAnimation();
    loaded = 1;
    return true;
}

void SpriteWidget::ShareImages(SpriteWidget& other) {
    if (&other == this) return;
    other.ownBank = ownBank;
    other.ownImage = ownImage;
    other.ResetAnimation();
    other.loaded = ownBank ? 1 : 0;
}

// The objects are emptied but not released, so widgets sharing them hold the same emptied bank and
// image.
void SpriteWidget::Unload() {
    if (!loaded) return;
    if (ownImage) ownImage->Unload();
    if (ownBank) ownBank->Unload();
    loaded = 0;
}

void SpriteWidget::PlaceAt(u16 x, u16 y) {
    drawX = x;
    drawY = y;
    left = right = x;
    top = bottom = y;
}

void SpriteWidget::ResetFrames() {
    anim.frame = 0;
    anim.index = 0;
    anim.count = 0;
    anim.lastTick = 0;
}

void SpriteWidget::Draw(Screen* screen) {
    if (!loaded || !shown || !screen || !screen->target) return;
    // A bank another widget emptied draws nothing until it is loaded again.
    const SpriteBank* bank = anim.bank;
    if (!bank || !bank->loaded || !bank->image || !bank->image->loaded) return;
    anim.Advance();
    const SpriteFrame* f = bank->Frame(anim.frame);
    Surface& surface = *screen->target;
    if (!f || !surface.Bits()) return;
    const RunCut cuts{0, cut ? cutRight : u16{0}, 0, cut ? cutBottom : u16{0}};
    // Refuses cuts that leave no column or row. With cutRight 60, a frame 100 wide at drawX 600
    // ends at 640 and just fits a surface of that width. The place is unsigned, so only the right
    // and bottom edges need the test below.
    if (cuts.right >= f->width || cuts.bottom >= f->height) return;
    // Nothing clips this drawing, so the frame must fit the surface.
    if (drawX + f->width - cuts.right > surface.BitsWidth() ||
        drawY + f->height - cuts.bottom > surface.BitsHeight())
        return;
    u16* dest = surface.Row(drawY) + drawX;
    if (cut) BlitRunsKeyedClipped(*f, dest, surface.BitsPitch(), *bank->image, surface, cuts);
    else BlitRunsKeyed(*f, dest, surface.BitsPitch(), *bank->image, surface);
}
