// The scroll bar: an up arrow, a down arrow and a thumb whose place shows a value of 0 to 100.
// It draws nothing itself; the screen that owns it moves its view on the buttons' events.
#pragma once

#include "ui/Button.h"
#include "ui/Widget.h"

class ScrollBar : public Widget {
public:
    static constexpr u16 kUpArrowFrame = 96;
    static constexpr u16 kDownArrowFrame = 100;
    static constexpr u16 kThumbFrame = 104;
    // Event extras of the three buttons.
    static constexpr u32 kExtraUp = 12;
    static constexpr u32 kExtraDown = 11;
    static constexpr u32 kExtraThumb = 10;

    constexpr ScrollBar() {
        upArrow.firstFrame = kUpArrowFrame;
        downArrow.firstFrame = kDownArrowFrame;
        thumb.firstFrame = kThumbFrame;
    }

    // Places and shows the three buttons and adds them, up, down, thumb; the bar's own owner
    // stays unset.
    void Attach(Screen* screen) override;
    void SetCommand(u16 id);
    void SetValue(i32 v);
    // Returns the change applied once the value is kept in 0..100.
    i32 AddValue(i32 delta);
    // The thumb's distance below its top place.
    i32 ThumbOffset() const;

    i32 value = 0;
    Button upArrow;
    Button downArrow;
    Button thumb;

private:
    void PlaceThumb();
};
