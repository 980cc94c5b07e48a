#include "shell/Screen.h"

#include "shell/Hooks.h"

void Screen::HandleEvent(const UiEvent* event) { (void)event; }

void Screen::LoadTexts() {
    focus = nullptr;
    hovered = nullptr;
}

void Screen::Enter() { open = 1; }

void Screen::Leave() {
    open = 0;
    // The sound layer sits above the shell; the start-up binds the hook.
    if (g_shellHooks.stopSoundChannels) g_shellHooks.stopSoundChannels();
}

void Screen::ClearOpen() { open = 0; }
void Screen::Update() {}
void Screen::Draw() {}
void Screen::BeforePresent() {}
void Screen::RequestRedraw() {}
