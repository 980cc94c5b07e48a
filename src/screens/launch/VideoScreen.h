// Plays one video over the whole screen, in a low display size, then shows the screen its
// opener named. A click anywhere stops it.
#pragma once

#include "shell/Screen.h"
#include "shell/Types.h"
#include "ui/Widget.h"

class VideoScreen final : public Screen {
public:
    static constexpr u16 kStopCommand = 5300;
    static constexpr int kNameBytes = 256;

    void HandleEvent(const UiEvent* event) override;
    void Enter() override;
    void Leave() override;
    void Draw() override;

    // Written by the opener before it switches here.
    Screen* nextScreen = nullptr;
    char fileName[kNameBytes] = {};
    // While 0, entering pauses the music.
    u32 keepMusic = 0;

    // Where the picture's top-left corner lands in the low display size.
    i32 pictureLeft = 0, pictureTop = 0;

private:
    // Back to 800x600 and on to the next screen, pending events dropped.
    void End();
    // Tries the low display sizes in turn; false when none can be shown.
    bool EnterLowMode();
};

extern VideoScreen g_videoScreen;
extern HotZone g_videoHotZone;
