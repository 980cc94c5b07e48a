#include "screens/ButtonPlace.h"

void PlaceButton(Button& button, u16 frame, u16 x, u16 y, u16 command) {
    button.firstFrame = frame;
    button.SetPosition(x, y);
    button.SetCommand(command, 0, 0, 0);
    button.shown = kShown;
    button.state = kStateNormal;
}
