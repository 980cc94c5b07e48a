/*
 * Lets the player change the music level, the game speed and the scroll speed, and keeps the
 * changes apart until they are confirmed. Enter copies the current settings into g_optMusicLevel,
 * g_optSpeed and g_optScroll; HandleEvent changes these copies and updates the widgets. OK writes
 * them to the game and the sound settings, while Back returns to the menu without doing so. The
 * gauge works in levels from 0 to 100, and two functions convert between these and the stored
 * volumes.
 */
#include "screens/menu/MenuConfigScreen.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "media/SoundSample.h"
#include "media/SoundSettings.h"
#include "screens/ButtonPlace.h"
#include "screens/menu/MenuTexts.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/EventQueue.h"
#include "shell/UiEventIds.h"
#include "sim/core/Game.h"
#include "sim/core/NewGame.h"

constinit MenuConfigScreen g_menuConfigScreen;
constinit i32 g_optMusicLevel = 0;
constinit i32 g_optEffectsLevel = 50;
constinit i32 g_optScroll = 0;
constinit i32 g_optSpeed = 0;

namespace {

constexpr const char* kPicture = "z_menu";
constexpr i32 kTitleFont = 1;  // "T_Menu00"
// The first index is the group, 0 for speed and 1 for scroll, as in kZoneRows and in Enter's loop.
constexpr u16 kChoiceTops[2][MenuConfigScreen::kChoiceCount] = {{289, 312, 334}, {400, 422, 444}};
struct ZoneRows {
    u16 top, bottom;
};
// Each zone's rows enclose the top of its text in kChoiceTops: the first speed text starts at 289
// inside 280..307. Moving a text means moving its zone too.
constexpr ZoneRows kZoneRows[2][MenuConfigScreen::kChoiceCount] = {
    {{280, 307}, {308, 327}, {328, 349}}, {{390, 414}, {417, 437}, {439, 458}}};
constexpr u16 kChoiceX = 249, kZoneLeft = 229, kZoneRight = 367;
constexpr i32 kSteps = 1, kRepeatSteps = 4;

}  // namespace

// One level is 40 units of volume, and 0 is the loudest: -2000 gives 100 - 50 = 50. The division
// drops the remainder towards zero, so -2039 also gives 50. Volumes below -4000 give 0.
i32 GaugeLevelOfVolume(i32 volume) { return std::clamp<i32>(100 + volume / 40, 0, 100); }

// The inverse on whole levels: 50 gives 2000 - 4000 = -2000, which GaugeLevelOfVolume turns back
// into 50. The level is clamped first, so the result stays within -4000..0.
i32 VolumeOfGaugeLevel(i32 level) { return 40 * std::clamp<i32>(level, 0, 100) - 4000; }

void MenuConfigScreen::LoadTexts() {
    Screen::LoadTexts();
    // The order of the lines in "MenuConfig.src", which is not the order on the screen: the speed
    // choices come before their caption. Reordering this array gives the labels each other's
    // texts.
    TextLabel* const lines[kLineCount] = {
        &title,           &musicCaption,    &effectsCaption, &scrollCaption,    &speedChoices[0],
        &speedChoices[1], &speedChoices[2], &speedCaption,   &scrollChoices[0], &scrollChoices[1],
        &scrollChoices[2]};
    std::FILE* f = OpenDataFile("MenuConfig.src", "rb", kDataRoot);
    for (TextLabel* label : lines) {
        char line[256];
        // An empty or missing line leaves the label's text as it was.
        if (ReadTextLine(f, line, sizeof line) > 0) SetLabelText(*label, line);
    }
    if (f) std::fclose(f);
}

void MenuConfigScreen::Enter() {
    EnterMenuPicture(kPicture);
    // The copies are taken afresh on each visit, so choices dropped with Back do not come back.
    g_optScroll = g_scrollSpeed;
    g_optSpeed = g_game.speedIndex;
    g_optMusicLevel = GaugeLevelOfVolume(g_musicVolume);

    PlaceMenuLabel(title, kTitleFont, 168, 212);
    PlaceMenuLabel(musicCaption, kChoiceFont, 460, 267);
    PlaceMenuLabel(speedCaption, kChoiceFont, 188, 267);
    PlaceMenuLabel(scrollCaption, kChoiceFont, 188, 377);
    AddWidget(&title);
    AddWidget(&musicCaption);

    musicGauge.style = 1;
    musicGauge.SetOrigin(522, 308);
    musicGauge.SetCommand(kMusicGauge);
    AddWidget(&musicGauge);
    musicGauge.SetShown(kShown);
    musicGauge.EnableButtons();
    musicGauge.SetValue(g_optMusicLevel, 1);
    musicGauge.label.shown = kHidden;

    AddWidget(&scrollCaption);
    for (int group = 0; group < 2; ++group) {
        TextLabel* choices = group == 0 ? speedChoices : scrollChoices;
        HotZone* zones = group == 0 ? speedZones : scrollZones;
        // A zone's command is the group's first number plus the choice's index, and HandleEvent
        // subtracts the first number to get the index back. The two ranges of three commands must
        // therefore not overlap.
        const u16 first = group == 0 ? kFirstSpeed : kFirstScroll;
        for (int i = 0; i < kChoiceCount; ++i) {
            PlaceMenuLabel(choices[i], kChoiceFont, kChoiceX, kChoiceTops[group][i]);
            HotZone& z = zones[i];
            z.left = kZoneLeft;
            z.right = kZoneRight;
            z.top = kZoneRows[group][i].top;
            z.bottom = kZoneRows[group][i].bottom;
            z.state = kStateNormal;
            z.SetCommand(static_cast<u16>(first + i), 0, 0, 0);
            AddWidget(&choices[i]);
            AddWidget(&z);
        }
        if (group == 0) AddWidget(&speedCaption);
    }
    // Has to follow the placing above, which gives every choice the plain font.
    ShowChoices();
    PlaceButton(ok, 424, 592, 543, kOk);
    PlaceButton(back, 428, 650, 543, kBack);
    AddWidget(&ok);
    AddWidget(&back);
}

void MenuConfigScreen::ShowChoices() {
    for (int i = 0; i < kChoiceCount; ++i) {
        speedChoices[i].SetFont(i == g_optSpeed ? kChosenFont : kChoiceFont);
        scrollChoices[i].SetFont(i == g_optScroll ? kChosenFont : kChoiceFont);
    }
}

void MenuConfigScreen::Draw() { DrawMenu(kPicture, true); }

void MenuConfigScreen::HandleEvent(const UiEvent* event) {
    const u16 id = event->id;
    if (id == kSessionLostEvent) {
        EndOnNetworkError();
        return;
    }
    if (id == kMusicGauge) {
        // An extra of 1 raises the level, and any other value lowers it.
        i32 delta = event->extra == 1 ? kSteps : -kSteps;
        // A repeat event moves the level by 4 instead of 1. From 98 upwards that would be 102,
        // which the clamp below cuts to 100.
        if (event->data == Button::kRepeatData) delta *= kRepeatSteps;
        g_optMusicLevel = std::clamp<i32>(g_optMusicLevel + delta, 0, 100);
        musicGauge.SetValue(g_optMusicLevel, 1);
        // The music has no volume of its own to set (CD audio is only counted), so the level
        // only waits for OK.
        g_eventQueue.DropPending();
        return;
    }
    const bool pressed = event->kind == kEventPressed || event->kind == kEventHeld;
    // A choice of the speed or the scroll group is taken as it is pressed.
    const std::pair<u16, i32*> groups[] = {{kFirstSpeed, &g_optSpeed},
                                           {kFirstScroll, &g_optScroll}};
    for (const auto& [first, chosen] : groups) {
        if (id < first || id >= first + kChoiceCount) continue;
        // Other events of a choice's zone, such as its release, end here without changing
        // anything.
        if (!pressed) return;
        *chosen = id - first;
        ShowChoices();
        g_eventQueue.DropPending();
        return;
    }
    if (id == kOk) {
        // From here on the copies become the settings in use, first in the globals and then in the
        // file. The scroll speed is also passed to SetScrollSpeed.
        g_game.SetSpeedIndex(g_optSpeed);
        g_effectsVolume = VolumeOfGaugeLevel(g_optEffectsLevel);
        g_musicVolume = VolumeOfGaugeLevel(g_optMusicLevel);
        g_scrollSpeed = g_optScroll;
        SoundSettings s;
        s.effectsVolume = g_effectsVolume;
        s.musicVolume = g_musicVolume;
        s.scrollOption = g_scrollSpeed;
        // Unwritten, the settings still hold for this run.
        WriteSoundSettings(s);
        SetScrollSpeed(g_scrollSpeed);
        g_gameRunning = 1;
        ShowScreen(GameScreen::MainMenu, false);
        return;
    }
    // Nothing is copied back here, so the speed, scroll and volume settings keep the values they
    // had on entry.
    if (id == kBack) {
        g_gameRunning = 1;
        ShowScreen(GameScreen::MainMenu, false);
    }
}
