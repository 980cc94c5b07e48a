// The in-game menu the desk's menu object opens: eight texts over "z_menu", of which four
// answer: back to the desk (not once the game has ended), the options (on the hosting machine
// only), the credits, and quit. An item that does not answer is drawn dimmed.
#pragma once

#include "screens/menu/MenuScreen.h"
#include "shell/Types.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

class MainMenuScreen final : public MenuScreen {
public:
    static constexpr int kItemCount = 8;
    static constexpr u16 kBackToDesk = 1210;
    static constexpr u16 kOptions = 1204;
    static constexpr u16 kCredits = 1205;
    static constexpr u16 kQuit = 1206;

    constexpr MainMenuScreen() = default;

    void HandleEvent(const UiEvent* event) override;
    // The eight lines of "menu.src", one an item; a missing line leaves its item empty.
    void LoadTexts() override;
    void Enter() override;
    // The whole background for three frames, then only under the cursor.
    void Draw() override;

    TextLabel texts[kItemCount];
    HotZone zones[kItemCount];
};

extern MainMenuScreen g_mainMenuScreen;
