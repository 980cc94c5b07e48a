// What the buttons the management screens share answer, alike on every screen: back to the
// desk, the spoken help, the ways to the inbox and the competitor network. A right click on one
// of them only speaks its clip.
#pragma once

#include "screens/ScreenRegistry.h"
#include "shell/Types.h"
#include "shell/UiEvent.h"
#include "shell/UiEventIds.h"
#include "ui/Button.h"

// The clips of the shared buttons' right clicks.
inline constexpr i32 kBackVoice = 41;
inline constexpr i32 kInboxVoice = 27;
inline constexpr i32 kNetworkVoice = 25;

// The back button at the foot of the left edge and the help button above it, shown and
// enabled; the office's back button posts a command of its own.
void PlaceBackButton(Button& back, u16 command = kBackButtonCommand);
void PlaceHelpButton(Button& help);

// Speaks `voice` at a right click, true then; false, and nothing played, for any other kind.
bool SpeakOnRightClick(const UiEvent& event, i32 voice);
// The help button: its clip when it is let go, the voice silenced at a right click.
void AnswerHelp(const UiEvent& event, i32 helpVoice);
// The help button as AnswerHelp answers it, and the lost session, which ends the game on the
// network error: true when `event` was one of them.
bool AnswerHelpOrLostSession(const UiEvent& event, i32 helpVoice);
// The click of a command that leaves the screen, on the channel that plays on across the
// switch.
void PlayLeaveClick();
// The click, the busy cursor first when `busy` (a screen slow to enter), then the switch.
void LeaveWithClick(GameScreen next, bool dropPending, bool busy = false);
// The back button: its clip at a right click; else the click and the way back to the desk.
// True when it left.
bool AnswerBack(const UiEvent& event, bool busy = false, bool dropPending = false);
