// The office screen's texts and widget layout, its Enter and Leave, and its frame.
#include "screens/office/OfficeScreen.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "media/SoundFiles.h"
#include "office/Building.h"
#include "office/Character.h"
#include "office/OfficeItem.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "office/Premises.h"
#include "office/StaffNames.h"
#include "screens/InterPanel.h"
#include "screens/LabelText.h"
#include "screens/ScreenCommands.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/InputDevices.h"
#include "shell/WindowTimers.h"
#include "sim/core/Game.h"
#include "sim/product/Product.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"

constinit OfficeScreen g_officeScreen;

namespace {

constexpr ClipRegion kMapClip{0, 0, 800, 568};
constexpr ClipRegion kPanelClip{0, 0, 800, 599};
// The gap between the mail bar and the panel's tab, which neither picture covers.
constexpr i32 kGapLeft = 380, kGapRight = 384, kStripTop = 568;

constexpr i32 kMarkerRows[InterPanel::kMarkerCount] = {497, 577, 276};

// The zones' rectangles end before their right and bottom: a hot zone holds both its edges, and
// a point in two zones would get only their enter and leave events, frame after frame, and
// scroll neither way. The right edge stops where the bottom-right corner starts.
struct ZoneInfo {
    u16 command, left, top, right, bottom;
};
constexpr ZoneInfo kZones[kEdgeZones] = {
    {OfficeScreen::kTopEdge, 30, 0, 770, 30},
    {OfficeScreen::kMapArea, 30, 30, 770, 540},
    {OfficeScreen::kBottomEdge, 30, 590, 770, 600},
    {OfficeScreen::kLeftEdge, 0, 30, 3, 600},
    {OfficeScreen::kRightEdge, 770, 30, 800, 540},
    {OfficeScreen::kTopLeftCorner, 0, 0, 30, 30},
    {OfficeScreen::kTopRightCorner, 770, 0, 800, 30},
    {OfficeScreen::kBottomRightCorner, 770, 540, 800, 590},
};

// The premises buttons by premises number: art frame, row and command.
struct PremisesButtonInfo {
    u16 frame, y, command;
};
constexpr PremisesButtonInfo kPremisesButtons[kPremisesCount] = {
    {8, 457, OfficeScreen::kPremises0},
    {336, 417, OfficeScreen::kPremises1},
    {12, 377, OfficeScreen::kPremises2},
    {16, 337, OfficeScreen::kPremises3},
};
// The order Enter adds them in.
constexpr i32 kPremisesButtonOrder[kPremisesCount] = {2, 3, 0, 1};

constexpr u16 kPanelButtonFrames[5] = {44, 48, 52, 56, 60};
constexpr u16 kPanelButtonCommands[5] = {OfficeScreen::kCandidates, OfficeScreen::kPersonFile,
                                         OfficeScreen::kAddFurniture, OfficeScreen::kOpenSpacePanel,
                                         OfficeScreen::kRemoveFurniture};
constexpr u16 kProductButtonFrame = 324;

constexpr int kLineSize = 100;  // a caption's line, 99 bytes kept
constexpr int kNamePoolFiles = 3;

// One text file read line by line into fixed slots: each line cut to its slot, terminated; a
// missing file or a short one leaves the slots it did not reach empty, with a line on stderr.
class TextFile {
public:
    explicit TextFile(const char* name) : name_(name), file_(OpenDataFile(name, "rb", kDataRoot)) {}
    ~TextFile() {
        if (!file_) return;
        std::fclose(file_);
        if (shortBy_ > 0)
            std::fprintf(stderr, "larkmoor: %s ends %d lines short; the office leaves them empty\n",
                         name_, shortBy_);
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // The next line into `slot` of `size` bytes; false (the slot emptied) past the end.
    bool Next(char* slot, int size) {
        slot[0] = '\0';
        if (!file_ || ended_) {
            if (file_) ++shortBy_;
            return false;
        }
        const int n = ReadLine(file_, slot, size);
        if (n == 0 && std::feof(file_)) {
            ended_ = true;
            ++shortBy_;
            return false;
        }
        return true;
    }
    // One line into each slot of the table, in order.
    template <std::size_t Count, std::size_t Size>
    void Slots(char (&slots)[Count][Size]) {
        for (std::size_t i = 0; i < Count; ++i) Next(slots[i], static_cast<int>(Size));
    }
    // The next line as a label's text (an empty line or none: an empty label).
    void Label(TextLabel& label) {
        char line[kLineSize];
        Next(line, kLineSize);
        SetLabelText(label, line);
    }

private:
    const char* name_;
    std::FILE* file_;
    bool ended_ = false;
    int shortBy_ = 0;
};

void Place(TextLabel& label, i32 font, u16 left, u16 top, u16 right, u16 bottom, u8 wrap = 0) {
    PlaceLabel(label, font, left, top, right, bottom, wrap);
}

// A single line at (left, top): its right and bottom are 0.
void PlaceLine(TextLabel& label, i32 font, u16 left, u16 top) {
    PlaceLabel(label, font, left, top, 0, 0, 0);
}

void PlaceButton(Button& b, u16 frame, u16 x, u16 y, u16 command, bool repeat = false) {
    b.firstFrame = frame;
    b.SetPosition(x, y);
    b.SetCommand(command, 0, 0, 0);
    b.autoRepeat = repeat ? 1 : 0;
}

void Show(Button& b) {
    b.shown = kShown;
    b.state = kStateNormal;
}

// The gap's pixels black; the surface need not be locked (it is a plain buffer).
void ClearGap(Surface& s) {
    if (!s.Bits()) return;
    for (i32 y = kStripTop; y < s.BitsHeight() && y < Display::kHeight; ++y)
        for (i32 x = kGapLeft; x < kGapRight && x < s.BitsWidth(); ++x) s.Row(y)[x] = 0;
}

void SetNumberLabel(TextLabel& label, i32 value) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    if (n > 0) label.SetText(text, static_cast<u32>(n));
}

}  // namespace

void OfficeScreen::Construct() {
    for (SpriteWidget* w : {&barBackground, &strip, &secondStrip, &skillBar, &skillFill,
                            &fieldBacking, &countBackings[0], &countBackings[1], &portrait,
                            &cafePicture, &deskBPicture, &deskAPicture}) {
        w->Unload();
        w->ownBank.reset();
        w->ownImage.reset();
        w->anim.bank = nullptr;
    }
    std::memset(specialityTexts, 0, sizeof specialityTexts);
    std::memset(mindTexts, 0, sizeof mindTexts);
    std::memset(moralTexts, 0, sizeof moralTexts);
    std::memset(cafeLevelNames, 0, sizeof cafeLevelNames);
    std::memset(positivePrefix, 0, sizeof positivePrefix);
    std::memset(negativePrefix, 0, sizeof negativePrefix);
    scrollFactor = 1.0f;
    candidateRow = currentPerson = salaryValue = chosenCafeLevel = deskChangeB = deskChangeA = 0;
    std::memset(savedButtonStates, 0, sizeof savedButtonStates);
    lastShownDay = 0;
    g_ambientIndex = 0;
    ResetAmbientReports();
}

OfficeView& OfficeScreen::View() { return g_officeView; }

i32 OfficeScreen::CurrentPremises() {
    const OfficeMap* m = g_officeView.currentMap;
    if (!m || !g_premisesMaps) return -1;
    for (i32 k = 0; k < kPremisesCount; ++k)
        if (m == &g_premisesMaps[k]) return k;
    return -1;
}

void OfficeScreen::SetPanelButton(i32 n, u8 value) {
    if (n < 0 || n >= InterPanel::kButtonCount || g_interPanel.owner != this) return;
    g_interPanel.buttons[n].state = value;
}

void OfficeScreen::DisableStaffButtons() {
    SetPanelButton(1, kStateDisabled);
    if (CurrentPremises() != kOpenSpacePremises) SetPanelButton(2, kStateDisabled);
    SetPanelButton(0, kStateDisabled);
    SetPanelButton(4, kStateDisabled);
}

void OfficeScreen::SetPendingIncome() {
    const i32 own = g_ownSlot.companyCopy;
    const double stock = IsCompanySlot(own) ? g_products[own].stock : 0.0;
    const double value = std::isfinite(stock) ? stock + 0.5 : 0.0;
    SetLabelAmount(pendingIncome, static_cast<double>(TruncToI64(value)), 0, 2);
}

void OfficeScreen::LoadTexts() {
    Screen::LoadTexts();
    OfficeView& v = View();
    // 1. Nothing selected, the first cafe level.
    v.selectedCharacter = nullptr;
    v.highlightedItem = nullptr;
    v.highlightedSeat = 0;
    v.cafeLevel = 0;

    // 2. Each premises map knows its building.
    if (g_premisesMaps && g_buildings)
        for (i32 k = 0; k < kPremisesCount; ++k) g_premisesMaps[k].building = &g_buildings[k];

    // 3. The name pools the staff and the quit mail read.
    TextFile("TeamNames.src").Slots(g_surnames);
    TextFile("FeminineNames.src").Slots(g_femaleFirstNames);
    TextFile("MasculineNames.src").Slots(g_maleFirstNames);
    static_assert(kNamePoolFiles == 3);

    // 4. The person file's texts.
    TextFile("Speciality.src").Slots(specialityTexts);
    TextFile("Mind.src").Slots(mindTexts);
    TextFile("Moral.src").Slots(moralTexts);

    // 5. The staff panels' captions, and 6. their other labels and the salary field.
    {
        TextFile cv("CV.src");
        TextLabel* const captions[kCvLines] = {&noCandidate,     &candidateTitle,
                                               &captionName,     &captionSpeciality,
                                               &captionMind,     &captionMoral,
                                               &captionSkill,    &captionAskedSalary,
                                               &personFileTitle, &captionSalary,
                                               &unshownCaption,  &captionFire,
                                               &salaryError};
        for (TextLabel* l : captions) cv.Label(*l);
    }
    PlaceStaffWidgets();

    // 7. The open-space and product panels' texts.
    {
        TextFile staff("Staff.src");
        staff.Label(openSpaceTitle);
        staff.Slots(cafeLevelNames);
        for (TextLabel& row : cafeRows) staff.Label(row);
        for (TextLabel& row : deskRows) staff.Label(row);
        staff.Next(positivePrefix, kPositivePrefixSize);
        staff.Next(negativePrefix, kNegativePrefixSize);
        staff.Label(productTitle);
        staff.Label(unshownProductLabel);
        for (TextLabel& row : productRows) staff.Label(row);
        staff.Label(incomeCaption);
        staff.Label(incomeEstimate);
        staff.Label(pendingCaption);
    }
    // 8. Their layout.
    PlacePanelWidgets();
}

void OfficeScreen::PlaceStaffWidgets() {
    Place(noCandidate, kFontD2, 500, 300, 700, 350);
    Place(candidateTitle, kFontTitle, 422, 152, 600, 167);
    Place(captionName, kFontD2, 581, 193, 781, 208);
    Place(captionSpeciality, kFontD2, 581, 233, 781, 248);
    Place(captionMind, kFontD2, 581, 288, 781, 303);
    Place(captionMoral, kFontD2, 581, 343, 781, 358);
    Place(captionSkill, kFontD2, 430, 383, 630, 398);
    Place(captionAskedSalary, kFontD2, 581, 383, 781, 398);
    Place(personFileTitle, kFontTitle, 422, 152, 600, 167);
    Place(captionSalary, kFontD2, 581, 383, 781, 398);
    Place(unshownCaption, kFontD2, 430, 428, 630, 443);
    Place(captionFire, kFontD2, 455, 544, 650, 570);
    Place(salaryError, kFontD1, 455, 494, 650, 520);
    salaryError.shown = kHidden;

    Place(nameLabel, kFontD1, 596, 208, 781, 223);
    Place(specialityLabels[0], kFontD1, 596, 248, 781, 263);
    Place(specialityLabels[1], kFontD1, 596, 263, 781, 278);
    Place(mindLabels[0], kFontD1, 596, 303, 781, 318);
    Place(mindLabels[1], kFontD1, 596, 318, 781, 333);
    Place(moralLabel, kFontD1, 596, 358, 781, 373);
    // The asked salary and the salary field stand in the backing's box (598, 407, 108 by 22).
    Place(askedSalary, kFontD1, 602, 411, 781, 428);
    Place(unshownLabel, kFontD1, 445, 443, 630, 458);
    Place(salaryField, kFontD1, 602, 407, 705, 428);
    salaryField.mode = kInputDigits;
    PlaceButton(salaryDown, 88, 709, 411, kSalaryDown, true);
    PlaceButton(salaryUp, 84, 734, 411, kSalaryUp, true);
}

void OfficeScreen::PlacePanelWidgets() {
    Place(openSpaceTitle, kFontTitle, 420, 150, 750, 165);
    Place(cafeRows[0], kFontD1, 440, 182, 750, 197);
    for (int i = 1; i < kCafeRows; ++i) {
        const u16 top = static_cast<u16>(212 + 15 * (i - 1));
        Place(cafeRows[i], i == 1 ? kFontD1 : kFontD2, 525, top, 750, static_cast<u16>(top + 15));
    }
    if (chosenCafeLevel >= 0 && chosenCafeLevel < kCafeLevels)
        SetLabelField(cafeRows[1], cafeLevelNames[chosenCafeLevel], kOfficeTextSize);
    Place(cafePrice, kFontD2, 625, 227, 750, 242);
    Place(cafeSecondValue, kFontD2, 625, 242, 750, 257);
    cafePicture.PlaceAt(422, 205);
    cafePicture.shown = kShown;
    PlaceButton(cafeDown, 88, 524, 264, kCafeDown, true);
    PlaceButton(cafeUp, 84, 549, 264, kCafeUp, true);

    Place(deskRows[0], kFontD1, 440, 302, 750, 317);
    for (int i = 1; i < kDeskRows; ++i) {
        const u16 top = static_cast<u16>(i <= 4 ? 332 + 15 * (i - 1) : 436 + 15 * (i - 5));
        Place(deskRows[i], i == 1 || i == 5 ? kFontD1 : kFontD2, 525, top, 750,
              static_cast<u16>(top + 15));
    }
    // The desk changes stand in their backings' boxes.
    Place(deskChangeBLabel, kFontD1, 527, 398, 750, 413);
    Place(deskChangeALabel, kFontD1, 527, 502, 750, 517);
    SetNumberLabel(deskChangeBLabel, 0);
    SetNumberLabel(deskChangeALabel, 0);
    PlaceButton(deskBDown, 88, 644, 404, kDeskBDown, true);
    PlaceButton(deskBUp, 84, 669, 404, kDeskBUp, true);
    PlaceButton(deskADown, 88, 644, 504, kDeskADown, true);
    PlaceButton(deskAUp, 84, 669, 504, kDeskAUp, true);
    deskBPicture.PlaceAt(422, 335);
    deskAPicture.PlaceAt(422, 435);
    deskBPicture.shown = deskAPicture.shown = kShown;

    Place(productTitle, kFontTitle, 420, 150, 750, 165);
    Place(productRows[0], kFontD1, 460, 300, 750, 315);
    Place(productRows[1], kFontD2, 440, 330, 750, 345);
    Place(incomeCaption, kFontD1, 440, 390, 750, 420, 1);
    incomeCaption.shown = kHidden;
    Place(incomeEstimate, kFontD1, 440, 420, 750, 460);
    incomeEstimate.shown = kHidden;
    Place(pendingCaption, kFontD2, 440, 200, 750, 215);
    Place(pendingIncome, kFontD1, 455, 220, 750, 235);
    PlaceButton(launchToggle, 92, 438, 295, kLaunchToggle);
}

void OfficeScreen::PlaceInfoBar() {
    // The bar sprites stay loaded from one visit to the next.
    if (!barBackground.loaded) barBackground.Load("barinter", kDataRoot);
    barBackground.anim.Hold(0);
    barBackground.PlaceAt(0, 0);
    if (!strip.loaded) {
        strip.Load("barinter2", kDataRoot);
        strip.ShareImages(secondStrip);
    }
    strip.anim.Hold(2);
    strip.PlaceAt(20, 5);
    secondStrip.anim.Hold(1);
    secondStrip.PlaceAt(20, 29);
    if (!skillBar.loaded) {
        skillBar.Load("barinter1", kDataRoot);
        skillBar.ShareImages(skillFill);
    }
    skillBar.anim.Hold(0);
    skillBar.PlaceAt(50, 15);
    skillFill.anim.Hold(1);
    skillFill.PlaceAt(50, 15);
    PlaceLine(infoLine1, kFontBar, 50, 7);
    PlaceLine(infoLine2, kFontBar, 50, 15);
    PlaceLine(orderLine1, kFontBar, 50, 31);
    PlaceLine(orderLine2, kFontBar, 50, 39);
}

void OfficeScreen::Enter() {
    Screen::Enter();
    focus = nullptr;
    hovered = nullptr;
    OfficeView& v = View();
    InterPanel& panel = g_interPanel;
    const i32 premises = CurrentPremises();

    // 1. Nothing of the last visit stays selected.
    ForgetHighlight(v);
    DropSelectedCharacter(v);

    // 2. The info bar hidden, the staff buttons disabled, the panel closed.
    HidePersonPanel();
    DisableStaffButtons();
    panel.SetState(InterPanel::kClosed);

    // 3. The map's clip, the arrow, the panel's edge markers.
    for (TextLabel* l : {&infoLine1, &infoLine2, &orderLine1, &orderLine2}) l->SetFont(kFontBar);
    g_clipRect = kMapClip;
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
    for (int i = 0; i < InterPanel::kMarkerCount; ++i) panel.markerRows[i] = kMarkerRows[i];

    // 4. The info bar's art and labels.
    PlaceInfoBar();

    // 5. The widgets the mouse sees, in this order.
    for (Widget* w : {static_cast<Widget*>(&barBackground), static_cast<Widget*>(&skillBar),
                      static_cast<Widget*>(&strip), static_cast<Widget*>(&skillFill),
                      static_cast<Widget*>(&infoLine1), static_cast<Widget*>(&infoLine2),
                      static_cast<Widget*>(&orderLine1), static_cast<Widget*>(&orderLine2),
                      static_cast<Widget*>(&secondStrip)})
        AddWidget(w);
    PlaceBackButton(deskButton, kDesk);
    AddWidget(&deskButton);
    PlaceHelpButton(helpButton);
    AddWidget(&helpButton);
    for (i32 k : kPremisesButtonOrder) {
        const PremisesButtonInfo& info = kPremisesButtons[k];
        PlaceButton(premisesButtons[k], info.frame, 0, info.y, info.command);
        Show(premisesButtons[k]);
        AddWidget(&premisesButtons[k]);
    }

    // 6. The origin, the day the pending income was shown for, the edge zones.
    originX = originY = 0;
    lastShownDay = g_game.dayOfMonth;
    for (int i = 0; i < kEdgeZones; ++i) {
        HotZone& z = edgeZones[i];
        const ZoneInfo& info = kZones[i];
        z.Place(info.left, info.top, static_cast<u16>(info.right - 1),
                static_cast<u16>(info.bottom - 1), info.command);
        AddWidget(&z);
    }

    // 7. The pending income.
    SetPendingIncome();

    // 8. The side panel's five buttons, its lists and this screen as its owner.
    for (int i = 0; i < 5; ++i) panel.SetButton(i, kPanelButtonFrames[i], kPanelButtonCommands[i]);
    panel.SetButtonCount(5);
    panel.AttachTo(this);
    panel.SetOwnerScreen(this);
    panel.ClearLists();
    panel.BuildLists();
    DisableStaffButtons();

    // 9. The staff panels' art and buttons.
    if (fieldBacking.Load("widget05", kDataRoot)) {
        fieldBacking.ShareImages(countBackings[0]);
        fieldBacking.ShareImages(countBackings[1]);
    }
    fieldBacking.anim.Hold(0);
    fieldBacking.PlaceAt(598, 407);
    fieldBacking.shown = kShown;
    for (int i = 0; i < 2; ++i) {
        countBackings[i].anim.Hold(0);
        countBackings[i].PlaceAt(522, static_cast<u16>(394 + 104 * i));
        countBackings[i].shown = kShown;
    }
    skillGauge.left = 437;
    skillGauge.top = 412;
    skillGauge.right = 630;
    skillGauge.bottom = 433;
    skillGauge.SetValue(4, 1);
    skillGauge.shown = kShown;
    portrait.Load("tetes", kDataRoot);
    portrait.anim.Hold(0);
    portrait.PlaceAt(414, 183);
    portrait.shown = kShown;
    PlaceButton(previousCandidate, 316, 535, 532, kPreviousCandidate);
    PlaceButton(nextCandidate, 320, 607, 532, kNextCandidate, true);
    PlaceButton(confirm, 308, 698, 532, kConfirm);
    PlaceButton(cancel, 312, 736, 532, kCancel);
    PlaceButton(fire, 92, 430, 540, kFire);

    // 10. The premises on show: its button inert; on the open space, the product panel's
    // button, and the candidates only once the product is ready.
    if (premises == kOpenSpacePremises) {
        panel.SetButton(2, kProductButtonFrame, kProductPanel);
        SetPanelButton(0, g_game.productReady ? kStateNormal : kStateDisabled);
    }
    if (premises >= 0) premisesButtons[premises].shown = kShownInert;

    // 11. Nothing in the info bar.
    HidePersonPanel();
    SetPanelButton(1, kStateDisabled);

    // 12. The office's hum under everything, and 13. its ambient sounds.
    PlayFileSound(kFileSoundChannel, premises == kOpenSpacePremises ? "12.wav" : "11.wav",
                  kSoundFolder, 0, true);
    StartAmbientPlaylist();
}

void OfficeScreen::Leave() {
    open = 0;
    StopSoundChannelsButTheClick();
    portrait.Unload();
    fieldBacking.Unload();
    cafePicture.Unload();
    RemoveAllWidgets();
    focus = nullptr;
    hovered = nullptr;
    KillWindowTimer(kAmbientTimer);
}

void OfficeScreen::Draw() {
    Display& d = g_display;
    Surface& back = d.backBuffer;
    OfficeView& v = View();
    InterPanel& panel = g_interPanel;
    OfficeMap* map = v.currentMap;

    // 1. A left press over the map with the panel closed picks what lies under the mouse.
    if (map && g_input.leftPressed && panel.state == InterPanel::kClosed &&
        g_input.mouseY < kPickLimitY)
        map->pickRequest = 1;

    // 2. The pending income, once a day.
    if (g_game.dayOfMonth != lastShownDay) {
        SetPendingIncome();
        lastShownDay = g_game.dayOfMonth;
    }

    // 3. The map.
    back.Restore();
    back.Lock();
    g_clipRect = kMapClip;
    if (map) {
        map->DrawFloor(back);
        map->DrawObjects(back);
    }
    back.Unlock();

    // 4. Where the widgets draw.
    target = &back;
    panel.openList.target = &back;

    // 5. The side panel, the widgets and the cursor.
    panel.DrawBackground();
    ClearGap(back);
    g_clipRect = kPanelClip;
    back.Lock();
    panel.Draw();
    panel.DrawWidgets(&back);
    DrawWidgets();
    g_mouseCursor.Draw(g_input.mouseX, g_input.mouseY, target);
    g_clipRect = kMapClip;
    back.Unlock();
}
