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
#include "shell/UiEventIds.h"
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
        kBottomLeftCorner = 207,  // handled, though no zone posts it
        kDeselect = kMapPickedNothing,
        kHelp = kHelpButtonCommand,
        kItemClicked = kItemClickedEvent,
        kDesk = kOfficeBackButtonCommand,
        kPremises2 = 701,
        kPremises3 = 702,
        kPremises0 = 703,
        kPremises1 = 704,
        kRemoveFurniture = 3305,
        kAddFurniture = 3306,
        kCandidates = 3307,
        kPersonFile = 3308,
        kOpenSpacePanel = 3309,
        kProductPanel = 4324,
        kProductCancel = 4325,
        kProductConfirm = 4326,
        kLaunchToggle = 4331,
        kProductAfterHire = 14324,
        kCounter = kCounterClickedEvent,
        kOpenSpaceConfirm = 4002,
        kOpenSpaceCancel = 4004,
        kHire = 2070,
        kSetSalary = 2082,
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
    // Salaries the person file accepts: from the floor up to, not including, the ceiling.
    static constexpr i32 kSalaryFloor = 10000;
    static constexpr i32 kSalaryCeiling = 500000;
    static constexpr i32 kSalaryStep = 1000;
    // The open-space room takes desk changes up to this many placed desks.
    static constexpr i32 kDeskChangeLimit = 29;
    // A left press at this row or below never picks on the map: the side panel's strip.
    static constexpr i32 kPickLimitY = 540;

    // Fonts of the title banks.
    static constexpr i32 kFontD1 = 24;     // "T_PDA_D1"
    static constexpr i32 kFontD2 = 25;     // "T_PDA_D2"
    static constexpr i32 kFontTitle = 26;  // "T_PDA_T"
    static constexpr i32 kFontBar = 27;    // "T_Bar"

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

    // The highlighted item out of the current building (no refund) and the map rebuilt.
    void RemoveAndRebuildMap();
    // A piece like `item` into the current building; when a room took it the map is rebuilt,
    // the selection dropped and the new piece clicked, so that it is highlighted on the next
    // frame. True when it was placed.
    bool PlaceAndRebuildMap(OfficeItem* item);
    // The pool's answer when a person leaves: the selection, the info bar and button 1.
    void DeselectIfSelected(Character* character);

    // The person card of the staff panels for person p; a person outside the table, or an
    // index outside a text table, shows empty texts.
    void FillPersonCard(i32 p);
    // The salary field's digits as a number: up to the first non-digit, saturating at the top
    // of the i32 range; no digits read 0.
    i32 ReadSalaryField() const;
    // The candidate's person index at row r of the own column when it matches the premises'
    // candidate codes (a person 1..600 without an employer), else 0.
    static i32 MatchingCandidate(i32 row);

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
    // Up to 19 digits typed, one byte for the caret.
    static constexpr u8 kSalaryDigits = 21;

    // The commands, by group; each true when it took the event.
    bool HandleEdge(const UiEvent& e);
    bool HandleMapCommand(const UiEvent& e);
    bool HandleBarCommand(const UiEvent& e);
    bool HandlePanelCommand(const UiEvent& e);
    bool HandleStaffCommand(const UiEvent& e);

    void DeselectAll();
    void SendToSpot();
    void ClickFurniture(const UiEvent& e);
    void AddFurniture();
    void SwitchPremises(i32 premises);

    void SaveButtonStates();
    void RestoreButtonStates();
    void DisablePanelButtons();  // 0 to 4
    void OpenOpenSpacePanel();
    void ShowCafeLevel();
    void StepCafe(i32 delta);
    void StepDesks(i32& change, TextLabel& label, i32 delta);
    void ApplyOpenSpace();
    void ChangeOpenSpaceSeats(i32 change, bool kindB);
    void OpenProductPanel(bool slideIn);
    void ShowIncomeEstimate();
    void ApplyProductPanel();

    void OpenCandidates();
    void ShowCandidate(i32 row, i32 person);
    void ShowNoCandidate();
    void BrowseCandidates(i32 step);
    void HireCandidate();
    void OpenPersonFile();
    void StepSalary(i32 delta);
    void SetSalary();
    void FirePerson();
    void SetSalaryField(i32 value);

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

// The walking look a hired person's look code gives (0..7): 1, 3, 4, 5, 6, 8, 14, 15 are looks
// 0..7, a code 0..7 outside those is itself, any other look 0.
u8 WalkingLookOf(i32 lookCode);
// The face of the "tetes" bank for a person's character code; -1 when the bank has no such
// frame.
i32 PortraitFrameIn(i32 mind, u32 bankFrames);

// The office screen's answers to the office world, bound by the start-up.
void BindOfficeScreenHooks();
