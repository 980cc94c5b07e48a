// A widget that plays a sprite set of its own (portraits, product pictures, illustrations) at
// a fixed place of its screen's surface, without hot spot, origin or clip region.
#pragma once

#include <memory>

#include "ui/AnimatedSprite.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"
#include "ui/Widget.h"

class SpriteWidget : public Widget {
public:
    static constexpr u16 kMsPerFrame = 200;

    constexpr SpriteWidget() = default;

    // Steps the animation and draws its frame keyed at (drawX, drawY), less the cuts when
    // `cut` is set. A frame that would not lie wholly inside the surface is not drawn.
    void Draw(Screen* screen) override;

    // Reads name.gfx, name.bnk and name.dsc from the kind's folder in place of what the widget
    // held; false (bank and image dropped) when they cannot be read.
    bool Load(const char* name, int kind);
    // The other widget plays this one's bank and image, which live while either holds them.
    void ShareImages(SpriteWidget& other);
    void Unload();
    void ResetFrames();
    // Draws at (x, y); the widget's rectangle is that point.
    void PlaceAt(u16 x, u16 y);

    std::shared_ptr<SpriteBank> ownBank;
    std::shared_ptr<SpriteImage> ownImage;
    AnimatedSprite anim;
    u16 drawX = 0;
    u16 drawY = 0;
    u16 cutRight = 0;
    u16 cutBottom = 0;
    u8 loaded = 0;
    u8 cut = 0;

private:
    // Play once from frame 0 over the identity sequence, never past its end.
    void ResetAnimation();
};
