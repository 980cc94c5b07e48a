// The gauge: a bar from 0 to 100 drawn from the Jauge art with its value as a label above the
// fill's end; the stepper adds two auto-repeat arrow buttons that post the gauge's command.
#pragma once

#include "ui/Button.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

class JaugeWidget : public Widget {
public:
    static constexpr i32 kFillWidth = 100;
    static constexpr u16 kLabelFont = 7;
    // The label's top above the gauge's: its figures end clear of the trough's rim and of the
    // end piece a full gauge's value stands over.
    static constexpr u16 kLabelRise = 10;

    constexpr JaugeWidget() { shown = kShown; }

    void Draw(Screen* screen) override;
    // Adds the label to the screen after the gauge.
    void Attach(Screen* screen) override;
    void SetShown(u8 value) override;

    // The label shows the value ("%" after it unless noPercent) above the fill's end.
    void SetValue(i32 value, u32 noPercent);

    i32 value = 0;
    u16 style = 0;  // 0, 1 or 2: which four frames of the bank
    TextLabel label;
};

class JaugeStepper : public JaugeWidget {
public:
    static constexpr u16 kRightArrowFrame = 84;
    static constexpr u16 kLeftArrowFrame = 88;

    constexpr JaugeStepper() {
        rightArrow.firstFrame = kRightArrowFrame;
        leftArrow.firstFrame = kLeftArrowFrame;
        rightArrow.shown = kShown;
        leftArrow.shown = kShown;
    }

    // The gauge's, then both arrows, auto-repeating, after the label.
    void Attach(Screen* screen) override;
    void SetShown(u8 value) override;

    // Both arrows post the id, extra 1 from the right arrow and 2 from the left one.
    void SetCommand(u16 id);
    void EnableButtons();
    void DisableButtons();

    Button rightArrow;
    Button leftArrow;
};
