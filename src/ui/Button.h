// The sprite button: its frame follows its state, a click posts its event on release, and an
// auto-repeat button posts while held. The toggle button flips between up and down on press.
#pragma once

#include "ui/Widget.h"

class Button : public Widget {
public:
    static constexpr u32 kFirstRepeatDelay = 400;  // ms before the first repeat
    static constexpr u32 kRepeatDelay = 80;        // ms between the later ones
    static constexpr u32 kRepeatData = 100;        // the event data of a repeat

    constexpr Button() = default;

    void Draw(Screen* screen) override;
    void OnMouseOver() override;
    void OnMouseLeave() override;
    void OnMouseHeld() override;
    void OnMousePress() override;
    void OnMouseRelease() override;

    // Places the button with the size of its first frame in the button bank.
    void SetPosition(u16 x, u16 y);
    // The bank frame its shown and state bytes call for.
    u32 FrameToDraw() const;

    // The repeat all buttons share: none running, the first delay.
    static void ResetRepeat();

    u16 firstFrame = 0;  // the disabled look; +1 normal, +2 highlighted, +3 down
    u16 autoRepeat = 0;

protected:
    // Hidden and inert buttons ignore the mouse.
    bool Active() const { return shown != kHidden && shown != kShownInert; }

private:
    static constinit inline bool repeating_ = false;
    static constinit inline u32 repeatStamp_ = 0;
    static constinit inline u32 repeatDelay_ = kFirstRepeatDelay;
};

class ToggleButton : public Button {
public:
    constexpr ToggleButton() = default;

    // Flips between normal and down, posting the new state in the event data (1 down, 0 up).
    void OnMousePress() override;
    void OnMouseOver() override {}
    void OnMouseLeave() override {}
    void OnMouseHeld() override {}
    void OnMouseRelease() override {}
};
