/*
 * Puts buttons and the sheet's scroll bar in place and ties them to the commands they post;
 * PlaceButton finishes through ShowButtons, so both leave a button in the same state.
 */
#include "screens/ButtonPlace.h"

void PlaceButton(Button& button, u16 frame, u16 x, u16 y, u16 command, u32 data) {
    button.firstFrame = frame;
    button.SetPosition(x, y);
    button.SetCommand(command, 0, 0, data);
    ShowButtons({&button});
}

void ShowButtons(std::initializer_list<Button*> buttons) {
    for (Button* b : buttons) {
        b->shown = kShown;
        b->state = kStateNormal;
    }
}

void PlaceSheetScrollBar(ScrollBar& bar, u16 command, i32 value) {
    bar.left = bar.right = 589;
    bar.top = 82;
    bar.bottom = 577;
    bar.SetCommand(command);
    bar.SetValue(value);
}
