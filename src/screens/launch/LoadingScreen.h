// The screen after the logo: it shows "Loading.tga" while it reads the interface and office
// art, has every screen read its texts, reads the shared text files and the sound settings and
// readies the side panel; then it puts the next screen in place. It is entered once a run and
// never shown again.
#pragma once

#include "shell/Screen.h"
#include "shell/Types.h"

class LoadingScreen final : public Screen {
public:
    void HandleEvent(const UiEvent* event) override { (void)event; }
    void Enter() override;
    void Draw() override;

    // The screens whose texts are read, in their order, and the screen that follows; the
    // start-up sets them, since it reaches every layer. A screen built later takes its place in
    // the start-up's table.
    Screen* const* textScreens = nullptr;
    int textScreenCount = 0;
    Screen* next = nullptr;
};

extern LoadingScreen g_loadingScreen;
