// The hub of a running game: a picture of a desk with seven animated hotspots, one for each
// management screen and one for the main menu, a spoken-help button and a help bubble naming
// the hovered hotspot. Every Enter runs the end-of-game checks, which may go on at once to the
// game over with a reason code 1 to 5.
#pragma once

#include "shell/Screen.h"
#include "shell/Types.h"
#include "shell/UiEventIds.h"
#include "ui/AnimatedSprite.h"
#include "ui/Button.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

inline constexpr int kDeskHotspotCount = 7;
inline constexpr int kDeskHelpLineCount = 7;
inline constexpr int kDeskHelpLineSize = 100;  // 99 characters and a terminator

struct DeskHotspot {
    HotZone zone;
    AnimatedSprite sprite;
    SpriteBank bank;
    SpriteImage image;
};

// The fixed description of one hotspot.
struct DeskHotspotInfo {
    u16 command;
    const char* set;               // the sprite set's name
    i32 x, y;                      // the sprite frame's top-left pixel
    u16 left, top, right, bottom;  // the hot rectangle, edges included
    u8 frames;                     // of the opening; the inbox plays its own loop instead
    u16 msPerStep;
    const char* hoverSound;
    i32 helpLine;  // 1..7
    i32 voice;     // played on a right click
};

// In the order of their commands 7200..7206: finance, world map, product design, office, inbox,
// main menu, marketing.
extern const DeskHotspotInfo kDeskHotspots[kDeskHotspotCount];
inline constexpr int kDeskInbox = 4;

class VirtualDeskScreen final : public Screen {
public:
    static constexpr u16 kHelpCommand = kHelpButtonCommand;
    // The inbox's loop: its 13 frames, then frame 0 for 26 more steps.
    static constexpr u8 kInboxLoopSteps = 39;

    void HandleEvent(const UiEvent* event) override;
    void LoadTexts() override;
    void Enter() override;
    void Leave() override;
    void Draw() override;

    u8 redrawCountdown = 0;
    // Where the cursor's box was drawn in the last frame and in the one before.
    u16 cursorX = 0, cursorY = 0, previousX = 0, previousY = 0;

private:
    void HoverHotspot(int i, bool entering);
    void RunEndOfGameChecks();
};

extern VirtualDeskScreen g_virtualDeskScreen;
extern DeskHotspot g_deskHotspots[kDeskHotspotCount];
extern Button g_deskHelpButton;
extern SpriteBank g_deskHelpBank;
extern SpriteImage g_deskHelpImage;
extern TextLabel g_deskHelpLabel;
// Help line k (1..7) is g_deskHelpLines[k - 1].
extern char g_deskHelpLines[kDeskHelpLineCount][kDeskHelpLineSize];
extern i32 g_deskHelpIndex;  // the hovered hotspot's help line, 0 when none

// Whether any member of staff is at work, asked by the end-of-game checks. The start-up binds it
// to the walking-staff pool; left unbound it answers yes, so no game ends for lack of staff.
using DeskStaffQuery = bool (*)();
extern DeskStaffQuery g_deskAnyStaffActive;
