// The distribution screen of one sales region, drawn as a shop: shelves of product boxes shared
// among the companies by their distribution score there, a stand for each company with a shelf
// tier, and the crowd of shoppers. In the side panel the player sets, for the own product in
// this region, the share of the price the shops keep and the distribution budget. One screen
// object per region; the five share one set of buttons and form widgets.
#pragma once

#include "screens/world/StoreCrowd.h"
#include "shell/Screen.h"
#include "shell/Types.h"
#include "shell/UiEventIds.h"
#include "ui/Button.h"
#include "ui/Jauge.h"
#include "ui/SpriteWidget.h"
#include "ui/TextInputField.h"
#include "ui/TextLabel.h"

inline constexpr int kShelfPlaces = 60;
inline constexpr int kStandPlaces = 8;
inline constexpr i32 kEmptyShelfPlace = 8;  // the box owner of an empty place

// The top-left of shelf place i (0..59) and of stand place p (0..7).
void ShelfPlace(int i, i32& x, i32& y);
void StandPlace(int p, i32& x, i32& y);

// The budget the field's digits say, as "%d" would read them but without overflow: an optional
// sign, the digits up to the first other byte, held to the i32 range; no digits read as 0.
i32 ReadBudgetDigits(const char* digits);

class DistribScreen final : public Screen {
public:
    static constexpr u16 kDeskCommand = kBackButtonCommand;
    static constexpr u16 kFormCommand = 301;
    static constexpr u16 kHelpCommand = kHelpButtonCommand;
    static constexpr u16 kMapCommand = 1300;
    static constexpr u16 kStepperCommand = 1500;
    static constexpr u16 kConfirmCommand = 2000;
    static constexpr u16 kCancelCommand = 2001;

    constexpr explicit DistribScreen(i32 r) : region(r) {}

    void HandleEvent(const UiEvent* event) override;
    void LoadTexts() override;
    void Enter() override;
    void Leave() override;
    void Draw() override;

    // The box owners and counts from the distribution scores, the stands from the shelf tiers.
    void FillShelves();
    // The boxes and the stands into the background picture.
    void DrawSprites();

    // Top-left of the cursor's box in the last frame and in the one before; signed, since the
    // hot spot can put it left of or above the screen.
    i32 cursorX = 0, cursorY = 0, previousX = 0, previousY = 0;
    i32 boxCounts[8] = {};
    i32 boxOwners[kShelfPlaces] = {};
    i32 region = 0;
    // Stand 0 holds the "distrib" art and never shows; stand k is company slot k's.
    SpriteWidget stands[9];
    // Box 0 holds the "pboites" art; all 60 show its frames.
    SpriteWidget boxes[kShelfPlaces];
    StoreCrowd crowd;
    // Whether FillShelves gave stand k a place.
    bool standPlaced[9] = {};

    // While the side panel stays open or closed, the background and the panel's picture are
    // kept composed and copied whole each frame (tests switch it off to compare).
    static inline bool composeBackground = true;

private:
    void LoadBackground();
    // The kept composition, made again when the background, the picture or the panel's state
    // changed; false when there is none to use this frame.
    bool ComposedBackground();
    void LeaveFor(Screen* next, bool releaseWalkers);
    void Step(const UiEvent* event);
    void Confirm();

    bool backgroundReported_ = false;
};

extern DistribScreen g_distribScreens[5];

// The widgets the five screens share.
struct DistribWidgets {
    Button deskButton;
    Button helpButton;
    Button mapButton;
    TextLabel title;
    TextLabel shareCaption;
    TextLabel budgetCaption;
    TextLabel line1;
    TextLabel line2;
    TextLabel block;
    SpriteWidget portrait;
    JaugeStepper stepper;
    NumericInputField budget{21};
    SpriteWidget fieldBacking;
    Button confirm;
    Button cancel;
};

extern DistribWidgets g_distribWidgets;

// Builds each region's crowd; the start-up calls it once.
void ConstructDistribScreens();
