// What the shell needs of a screen: its nine operations, in the game's order.
#pragma once

#include "shell/UiEvent.h"

class Screen {
public:
    virtual ~Screen() = default;

    virtual void HandleEvent(const UiEvent* event) { (void)event; }
    virtual void LoadTexts() {}
    virtual void Enter() {}
    virtual void Leave() {}
    virtual void ClearOpen() {}
    virtual void Update() {}
    virtual void Draw() {}
    virtual void BeforePresent() {}
    virtual void RequestRedraw() {}

    // The screen of the layer after this one, set by Application::SyncLayers.
    Screen* nextLayer = nullptr;
};
