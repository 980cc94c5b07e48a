// After the set-up the two paths part: the host names its session and creates it; a joining
// player picks one of the sessions found at the address, a list refreshed every 20 seconds, and
// joins it.
#pragma once

#include "screens/lobby/RezoScreen.h"
#include "ui/Button.h"
#include "ui/TextInputField.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

class RezoSessionScreen final : public RezoScreen {
public:
    static constexpr u16 kOk = 1300;
    static constexpr u16 kQuit = 1301;
    static constexpr u32 kNameSize = 20;  // 19 characters and the terminator

    constexpr RezoSessionScreen() : RezoScreen("z_rezo_2") {}

    void HandleEvent(const UiEvent* event) override;
    void LoadTexts() override;
    void Enter() override;

    TextLabel prompt;
    TextInputField nameField{20};
    // Shown when the typed name is refused: no joiner's list could show it.
    TextLabel notice;
    Button ok, quit;
};

class RezoSessionListScreen final : public RezoScreen {
public:
    static constexpr i32 kRows = 15;
    static constexpr u16 kRowCommand = 450;
    static constexpr u16 kRefresh = 1500;
    static constexpr u16 kJoin = 1307;
    static constexpr u16 kQuit = 1301;
    static constexpr u32 kTimerId = 3;
    static constexpr u32 kRefreshMs = 20000;

    constexpr RezoSessionListScreen() : RezoScreen("z_rezo_3") {}

    void HandleEvent(const UiEvent* event) override;
    void LoadTexts() override;
    void Enter() override;

    // Stops timer 3, re-lists the sessions into the rows and arms the timer again for 20 s.
    void RefreshSessions();
    // Timer 3's callback: a refresh, while the list is the screen shown.
    static void OnRefreshTimer();
    // The chosen row on a bar of its own, so the player sees which session OK joins.
    void DrawUnderWidgets() override;

    TextLabel prompt, refreshCaption;
    TextLabel rows[kRows];
    HotZone rowZones[kRows];
    Button refresh, join, quit;
};

extern RezoSessionScreen g_rezoSessionScreen;
extern RezoSessionListScreen g_rezoSessionListScreen;

extern i32 g_sessionRowCount;  // rows in use, at most 15
extern i32 g_selectedSession;  // the chosen row, -1 at program start; never reset
