// The office screen: one of the four premises as the isometric office map with its walking
// staff, scrolled at the screen's edges, with a vertical bar of premises buttons on the left, a
// small info bar in the top-left corner (the selected person's name and skill, or what the
// highlighted furniture is) and the side panel, into which the screen puts its staff, open-space
// and product panels.
//
// The screen's view state (current premises and building, selection, highlight, cafe level,
// candidate codes) is g_officeView, which the furniture and the staff read and write too; the
// screen keeps no copy of it.
#pragma once

#include "shell/Screen.h"
#include "shell/Types.h"
#include "ui/Button.h"
#include "ui/Jauge.h"
#include "ui/SpriteWidget.h"
#include "ui/TextInputField.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

class Character;
class OfficeItem;
struct OfficeView;

inline constexpr int kOfficeTextSize = 30;  // one slot of the staff texts, terminator included
inline constexpr int kSpecialityLines = 20;
inline constexpr int kMindLines = 50;
inline constexpr int kMoralLines = 5;
inline constexpr int kCafeLevels = 3;
inline constexpr int kPositivePrefixSize = 20;
inline constexpr int kNegativePrefixSize = 16;
inline constexpr int kEdgeZones = 8;
inline constexpr int kCvLines = 13;
inline constexpr int kCafeRows = 4;
inline constexpr int kDeskRows = 9;
inline constexpr int kSavedButtons = 6;
// The skill fill's frame is this wide: a skill of 82 or more fills it whole.
inline constexpr i32 kSkillFillWidth = 82;

class OfficeScreen final : public Screen {
public:
    enum Command : u16 {
        kMapArea = 199,
        kTopEdge = 200,
        kBottomEdge = 201,
        kLeftEdge = 202,
        kRightEdge = 203,
        kTopLeftCorner = 204,
        kTopRightCorner = 205,
        kBottomRightCorner = 206,
        kHelp = 333,
        kDesk = 700,
        kPremises2 = 701,
        kPremises3 = 702,
        kPremises0 = 703,
        kPremises1 = 704,
        kSessionLost = 753,
        kRemoveFurniture = 3305,
        kAddFurniture = 3306,
        kCandidates = 3307,
        kPersonFile = 3308,
        kOpenSpacePanel = 3309,
        kProductPanel = 4324,
        kLaunchToggle = 4331,
        kPreviousCandidate = 2000,
        kNextCandidate = 2001,
        kConfirm = 2002,
        kCancel = 2003,
        kFire = 2084,
        kSalaryDown = 2100,
        kSalaryUp = 2101,
        kCafeDown = 4311,
        kCafeUp = 4312,
        kDeskBDown = 4313,
        kDeskBUp = 4314,
        kDeskADown = 4315,
        kDeskAUp = 4316,
    };
    static constexpr i32 kDeskVoice = 41;
    // A left press at this row or below never picks on the map: the side panel's strip.
    static constexpr i32 kPickLimitY = 540;

    // Fonts of the title banks.
    static constexpr i32 kFontD1 = 24;  // "T_PDA_D1"
    static constexpr i32 kFontD2 = 25;  // "T_PDA_D2"
    static constexpr i32 kFontTitle = 26;  // "T_PDA_T"
    static constexpr i32 kFontBar = 27;  // "T_Bar"

    constexpr OfficeScreen() : salaryField(kSalaryDigits) {}

    // The start-up state: no texts, no art, the module state and the ambient index at 0.
    void Construct();

    void HandleEvent(const UiEvent* event) override;
    void LoadTexts() override;
    void Enter() override;
    void Leave() override;
    void Draw() override;

    // The info bar. HidePersonPanel: all of it hidden, side-panel button 1 disabled.
    void HidePersonPanel();
    // The selected character's person: name, skill bar and its fill; button 1 normal, 0 and 4
    // disabled, button 2 normal on the open space, elsewhere disabled unless the figure waits.
    void ShowPersonPanel();
    // Mode 0: the highlighted item (the argument is ignored), the remove button by its flag;
    // mode 1: the given item, in the order lines. Button 2 normal either way.
    void ShowItemInfo(i32 mode, OfficeItem* item);
    // A different figure selected before is toggled off; the argument becomes the selected one
    // and a highlighted item loses its highlight. The caller toggles the new one on.
    void SelectCharacter(Character* character);
    // The counter art of a level (0..2) into the Cafe0 set, in the back buffer's format; the
    // level shown again changes nothing, any other level empties the set.
    void LoadCafeGraphics(i32 level);

    // Side-panel button n takes a state (4 normal, 8 disabled), only while this screen owns the
    // panel: the staff that call in from every screen must not touch another screen's buttons.
    void SetPanelButton(i32 n, u8 state);
    // Buttons 1, 2 (unless on the open space), 0 and 4 disabled.
    void DisableStaffButtons();
    // The pending-income label: the own product's pending income, to the nearest whole amount.
    void SetPendingIncome();

    static OfficeView& View();
    // The premises on show (0..3), or -1 when the current map is none of the four.
    static i32 CurrentPremises();

    // The texts a file left, and whether each of the eight was read whole (for the reports).
    char specialityTexts[kSpecialityLines][kOfficeTextSize] = {};
    char mindTexts[kMindLines][kOfficeTextSize] = {};
    char moralTexts[kMoralLines][kOfficeTextSize] = {};
    char cafeLevelNames[kCafeLevels][kOfficeTextSize] = {};
    char positivePrefix[kPositivePrefixSize] = {};
    char negativePrefix[kNegativePrefixSize] = {};

    f32 scrollFactor = 1.0f;

    // Module state the commands and the staff panels share.
    i32 candidateRow = 0;
    i32 currentPerson = 0;
    i32 salaryValue = 0;
    i32 chosenCafeLevel = 0;
    i32 deskChangeB = 0;
    i32 deskChangeA = 0;
    u8 savedButtonStates[kSavedButtons] = {};
    i32 lastShownDay = 0;

    // The interface bar, the premises buttons by premises number.
    Button premisesButtons[4];
    Button helpButton;
    Button deskButton;
    HotZone edgeZones[kEdgeZones];

    // The info bar.
    SpriteWidget barBackground;
    SpriteWidget strip;
    SpriteWidget secondStrip;
    SpriteWidget skillBar;
    SpriteWidget skillFill;
    TextLabel infoLine1, infoLine2;
    TextLabel orderLine1, orderLine2;

    // The staff panels: the thirteen captions of "CV.src" in their order.
    TextLabel noCandidate, candidateTitle, captionName, captionSpeciality, captionMind;
    TextLabel captionMoral, captionSkill, captionAskedSalary, personFileTitle, captionSalary;
    TextLabel unshownCaption, captionFire, salaryError;
    TextLabel nameLabel;
    TextLabel specialityLabels[2];
    TextLabel mindLabels[2];
    TextLabel moralLabel;
    TextLabel askedSalary;
    NumericInputField salaryField;
    Button salaryDown, salaryUp;
    TextLabel unshownLabel;
    SpriteWidget fieldBacking;
    JaugeWidget skillGauge;
    SpriteWidget portrait;
    Button previousCandidate, nextCandidate, confirm, cancel, fire;

    // The open-space panel.
    TextLabel openSpaceTitle;
    TextLabel cafeRows[kCafeRows];
    TextLabel cafePrice, cafeSecondValue;
    SpriteWidget cafePicture;
    Button cafeDown, cafeUp;
    TextLabel deskRows[kDeskRows];
    TextLabel deskChangeBLabel, deskChangeALabel;
    Button deskBDown, deskBUp, deskADown, deskAUp;
    SpriteWidget deskBPicture, deskAPicture;
    SpriteWidget countBackings[2];

    // The product panel.
    TextLabel productTitle;
    TextLabel unshownProductLabel;
    TextLabel productRows[2];
    TextLabel incomeCaption, incomeEstimate;
    TextLabel pendingCaption, pendingIncome;
    ToggleButton launchToggle;

private:
    static constexpr u8 kSalaryDigits = 10;

    void PlaceInfoBar();
    void PlaceStaffWidgets();
    void PlacePanelWidgets();
};

extern OfficeScreen g_officeScreen;

// The figure's person's first name, a blank and the surname, into `out`; empty for a person
// outside the table. Cut to `size` - 1 bytes.
void OfficePersonName(i32 person, char* out, int size);
// The right cut of the skill fill for a skill: max(0, 82 - skill), truncated and held inside
// the cut's range; a skill that is not finite counts as 0.
u16 SkillFillCut(f32 skill);

// The office's ambient sounds on channel 3: the premises' playlist of fifteen, one entry after
// another on window timer 3, each delay counted from the entry's start. The index goes on
// across premises and visits (0 at start).
inline constexpr u32 kAmbientTimer = 3;
inline constexpr int kAmbientEntries = 15;
extern i32 g_ambientPlaylist[kAmbientEntries];
extern i32 g_ambientDelays[kAmbientEntries];
extern i32 g_ambientIndex;
void StartAmbientPlaylist();
void OnAmbientTimer();
// Forgets which ambient files were reported missing (a new run of the tests).
void ResetAmbientReports();

// The office screen's answers to the office world, bound by the start-up.
void BindOfficeScreenHooks();
