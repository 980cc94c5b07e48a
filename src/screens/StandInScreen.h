// A screen that is not built yet, so that every path of the game can be walked: its name in
// large letters over a cleared back buffer, and the cursor. A click goes back to the desk or,
// for the screens that end a path, nowhere; on the screens of a running game event 753 (the session was lost)
// opens the game over with reason 6.
//
// A stand-in reads no texts. To replace one, build the real screen under the same global name
// and put its header in place of the stand-in's line in screens/GameScreens.h.
#pragma once

#include "shell/Screen.h"
#include "shell/Types.h"
#include "ui/Widget.h"

class StandInScreen : public Screen {
public:
    // Where a click leads.
    enum class Back : u8 { Desk, Stay };

    static constexpr u16 kClickCommand = 9900;
    static constexpr u16 kSessionLost = 753;

    constexpr StandInScreen(const char* name, Back way, bool inGame)
        : title(name), back(way), runningGame(inGame) {}

    void HandleEvent(const UiEvent* event) override;
    void Enter() override;
    void Leave() override;
    void Draw() override;

    const char* title;
    Back back;
    bool runningGame;
    u32 enterCount = 0;  // how often it was entered, for those who follow a path through it

protected:
    // A line under the title; empty by default.
    virtual void Detail(char* out, int size) const;

private:
    HotZone zone_;
};

// Text drawn at twice a font's size, its top-left at (x, y); returns the width it took.
i32 DrawLargeText(i32 font, const char* text, Surface& target, i32 x, i32 y);
// The width a text takes at twice the font's size.
i32 LargeTextWidth(i32 font, const char* text);
