// Why the game ended, over "z_Messg6": reasons 1 to 5 from the desk's end-of-game checks, 6 for
// a lost session. A click goes on: for 1 to 5 the end video, then the main menu; for 6 the end
// of the program.
#pragma once

#include "screens/menu/MenuScreen.h"
#include "shell/Types.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

class GameOverScreen final : public MenuScreen {
public:
    static constexpr u16 kClick = 350;
    static constexpr i32 kSessionLostReason = 6;

    constexpr GameOverScreen() = default;

    void HandleEvent(const UiEvent* event) override;
    // The message of the reason (its line of "GameOver.src"), the full-screen zone, the spoken
    // clip; the end video waits for the click.
    void Enter() override;
    void Leave() override { LeaveStoppingEveryChannel(); }
    void Draw() override;

    i32 reason = 0;      // given by ShowGameOver
    u32 enterCount = 0;  // how often it was entered, for those who follow a path through it
    TextLabel message;
    HotZone zone;
    char endVideo[16] = {};
};

extern GameOverScreen g_gameOverScreen;

// What a reason leads to: the end video (empty for none) and the voice clip (-1 for none). A
// reason outside 1..6 has neither.
struct GameOverEnding {
    const char* video;
    i32 clip;
};
GameOverEnding EndingOf(i32 reason);
