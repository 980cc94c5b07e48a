/*
 * Places the shared back and help buttons and turns their events into a voice clip or a change of
 * screen. AnswerHelpOrLostSession picks its events by id; SpeakOnRightClick, AnswerHelp and
 * AnswerBack look at the kind alone, so a caller matches the id before it calls them. The ways out
 * go through LeaveWithClick, which plays the click before it switches.
 */
#include "screens/ScreenCommands.h"

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "screens/ButtonPlace.h"
#include "ui/MouseCursor.h"

namespace {

constexpr u16 kBackFrame = 0, kHelpFrame = 332;

}  // namespace

void PlaceBackButton(Button& back, u16 command) { PlaceButton(back, kBackFrame, 0, 560, command); }

void PlaceHelpButton(Button& help) { PlaceButton(help, kHelpFrame, 0, 520, kHelpButtonCommand); }

bool SpeakOnRightClick(const UiEvent& event, i32 voice) {
    if (event.kind != kEventRightButton) return false;
    PlayNewsVoice(voice);
    return true;
}

void AnswerHelp(const UiEvent& event, i32 helpVoice) {
    if (event.kind == kEventReleased) PlayNewsVoice(helpVoice);
    else if (event.kind == kEventRightButton) PlayNewsVoice(kSilenceVoice);
}

bool AnswerHelpOrLostSession(const UiEvent& event, i32 helpVoice) {
    switch (event.id) {
    case kHelpButtonCommand: AnswerHelp(event, helpVoice); return true;
    case kSessionLostEvent: EndOnNetworkError(); return true;
    default: return false;
    }
}

void PlayLeaveClick() { PlayEffectSound(kClickChannel, kEffectLeave); }

void LeaveWithClick(GameScreen next, bool dropPending, bool busy) {
    PlayLeaveClick();
    if (busy) ShowWaitCursor();
    ShowScreen(next, dropPending);
}

bool AnswerBack(const UiEvent& event, bool busy, bool dropPending) {
    // False here means the event was used up by the clip and the screen stays as it is.
    if (SpeakOnRightClick(event, kBackVoice)) return false;
    LeaveWithClick(GameScreen::Desk, dropPending, busy);
    return true;
}
