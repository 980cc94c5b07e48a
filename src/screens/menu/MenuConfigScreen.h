// The options, opened from the main menu on the hosting machine: the music volume on a gauge,
// the game speed and the office's scroll speed, three choices each. OK makes them the game's
// and writes "sound.src"; back forgets them.
#pragma once

#include "screens/menu/MenuScreen.h"
#include "shell/Types.h"
#include "ui/Button.h"
#include "ui/Jauge.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

class MenuConfigScreen final : public MenuScreen {
public:
    static constexpr int kLineCount = 11;
    static constexpr int kChoiceCount = 3;
    static constexpr u16 kMusicGauge = 1500;
    static constexpr u16 kFirstSpeed = 1250;
    static constexpr u16 kFirstScroll = 1255;
    static constexpr u16 kOk = 1300;
    static constexpr u16 kBack = 1301;
    static constexpr i32 kChosenFont = 29;  // "T_Menu03"
    static constexpr i32 kChoiceFont = 28;  // "T_Menu02"

    constexpr MenuConfigScreen() = default;

    void HandleEvent(const UiEvent* event) override;
    // The eleven lines of "MenuConfig.src"; the third, the effects caption, is kept unshown.
    void LoadTexts() override;
    void Enter() override;
    void Leave() override { LeaveStoppingEveryChannel(); }
    void Draw() override;

    TextLabel title, musicCaption, effectsCaption, speedCaption, scrollCaption;
    TextLabel speedChoices[kChoiceCount], scrollChoices[kChoiceCount];
    HotZone speedZones[kChoiceCount], scrollZones[kChoiceCount];
    JaugeStepper musicGauge;
    Button ok, back;

private:
    // The chosen entry of each group in the chosen font, the others in the plain one; a value
    // outside the group (a speed set elsewhere) marks none.
    void ShowChoices();
};

extern MenuConfigScreen g_menuConfigScreen;

// The screen's working values, kept between visits: the music gauge 0..100, the effects level
// (50 from the start; the screen offers no gauge for it), the scroll and speed choices.
extern i32 g_optMusicLevel;
extern i32 g_optEffectsLevel;
extern i32 g_optScroll;
extern i32 g_optSpeed;

// A gauge level for a volume in hundredths of a decibel (-4000..0), within 0..100 whatever the
// volume; and the volume of a level.
i32 GaugeLevelOfVolume(i32 volume);
i32 VolumeOfGaugeLevel(i32 level);
