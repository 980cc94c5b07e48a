// The office screen's staff panels in the side panel: the candidate list, from which a person
// is hired onto the highlighted workplace and given a walking figure there, and the person file
// of the selected figure, where the salary is changed or the person fired. Both show the person
// card.
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "office/Character.h"
#include "office/CharacterPool.h"
#include "office/Desk.h"
#include "office/OfficeItem.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "office/Premises.h"
#include "office/StaffNames.h"
#include "screens/ButtonPlace.h"
#include "screens/InterPanel.h"
#include "screens/LabelText.h"
#include "screens/office/OfficeScreen.h"
#include "shell/EventQueue.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/product/Product.h"
#include "sim/staff/HiringMarket.h"
#include "sim/staff/Person.h"
#include "sim/staff/PersonCard.h"

namespace {

// A right click on the candidates or person file button plays one of these news voices in place of
// opening the panel.
constexpr i32 kCandidatesVoice = 11;
constexpr i32 kPersonFileVoice = 12;
constexpr i32 kMoodStates = 5;
constexpr i32 kSpecialityStep = 5;

// A hired figure faces its workplace: a desk from corner 1, an item by its direction 1..4.
constexpr u8 kDeskCorner = 1;
// Indexed by the item's direction. Entry 0 stands in for a direction of 0 or above 4 and gives the
// same corner as direction 1.
constexpr u8 kCornerByDirection[5] = {3, 3, 2, 0, 1};

// The walking looks by look code.
struct LookCode {
    i32 code;
    u8 look;
};
// Looks are not unique to a code: codes 2 and 4 both give look 2, since 2 is not listed and passes
// through as itself.
constexpr LookCode kLookCodes[] = {{1, 0}, {3, 1}, {4, 2},  {5, 3},
                                   {6, 4}, {8, 5}, {14, 6}, {15, 7}};

// A line outside the table blanks the label, so callers pass -1 for a value they cannot show.
void SetLine(TextLabel& label, const char (*table)[kOfficeTextSize], i32 count, i32 line) {
    SetLabelField(label, line >= 0 && line < count ? table[line] : "", kOfficeTextSize);
}

// Sixteen bytes hold the longest i32, "-2147483648", with its terminator.
void SetNumberText(TextInputField& field, i32 value) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    if (n > 0) field.SetNumber(text, static_cast<u32>(n));
}

i32 Saturated(std::int64_t v) {
    return static_cast<i32>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
}

}  // namespace

// The table is searched before the pass-through, so a listed code below 8 gets its table look:
// code 1 gives look 0, not 1.
u8 WalkingLookOf(i32 code) {
    for (const LookCode& l : kLookCodes)
        if (l.code == code) return l.look;
    return code >= 0 && code < 8 ? static_cast<u8>(code) : 0;
}

// The sign is tested before the cast, as a negative frame would turn into a large unsigned number.
// A bank of 0 frames gives -1 for any code.
i32 PortraitFrameIn(i32 mind, u32 bankFrames) {
    const i32 frame = PortraitFrame(mind);
    return frame >= 0 && static_cast<u32>(frame) < bankFrames ? frame : -1;
}

// The market, the employer and the premises' codes are read afresh on each call, so a row can stop
// matching while the list is open. The 0 for "no match" is never a person, which lets callers use
// the result as a test.
i32 OfficeScreen::MatchingCandidate(i32 row) {
    const i32 own = g_ownSlot.companyCopy;
    if (row < 0 || row >= HiringMarket::kListedRows || !IsCompanySlot(own)) return 0;
    const i32 p = g_hiringMarket.candidates[HiringMarket::CandidateIndex(row, own)];
    if (!IsPersonIndex(p) || g_persons[p].company != 0) return 0;
    for (i32 code : g_officeView.candidateCodes)
        if (g_persons[p].specialty == code) return p;
    return 0;
}

// Shared by ShowCandidate and OpenPersonFile, which add the salary part themselves. A person
// outside the table becomes a null pointer here, and each field below then falls to its blank,
// zero or hidden form.
void OfficeScreen::FillPersonCard(i32 p) {
    const Person* person = IsPersonIndex(p) ? &g_persons[p] : nullptr;
    char name[2 * kStaffNameSize];
    OfficePersonName(p, name, sizeof name);
    SetLabelText(nameLabel, name);

    // Speciality pair s = specialty / 5 (a code 10q gives lines 2q, 2q + 1); mind pair by the
    // person's portrait field, the generator's top value 25 showing the last pair.
    const i32 s = person && person->specialty >= 0 ? person->specialty / kSpecialityStep : -1;
    SetLine(specialityLabels[0], specialityTexts, kSpecialityLines, s);
    SetLine(specialityLabels[1], specialityTexts, kSpecialityLines, s < 0 ? -1 : s + 1);
    i32 m = person ? person->portrait : -1;
    if (m == kMindLines / 2) m = kMindLines / 2 - 1;
    const bool mindKnown = m >= 0 && m < kMindLines / 2;
    SetLine(mindLabels[0], mindTexts, kMindLines, mindKnown ? 2 * m : -1);
    SetLine(mindLabels[1], mindTexts, kMindLines, mindKnown ? 2 * m + 1 : -1);
    const i32 mood =
        person && person->moodState >= -2 && person->moodState <= 2 ? person->moodState + 2 : -1;
    SetLine(moralLabel, moralTexts, kMoodStates, mood);

    skillGauge.SetValue(person ? TruncToI32(person->skill) : 0, 1);

    // The face by the character code; none beyond the bank.
    const u32 frames = portrait.ownBank ? portrait.ownBank->frameCount : 0;
    const i32 face = person ? PortraitFrameIn(person->mind, frames) : -1;
    if (face >= 0) {
        portrait.anim.Hold(static_cast<u8>(face));
        portrait.shown = kShown;
    } else {
        portrait.shown = kHidden;
    }
}

// Reading stops at the first character that is not a digit, so the caret ends the number, and a
// null or empty text gives 0.
i32 OfficeScreen::ReadSalaryField() const {
    // While typing, the text holds the digits and the caret; once validated, the digits.
    const char* digits = salaryField.editState == kEditing ? salaryField.text : salaryField.digits;
    std::int64_t value = 0;
    for (u32 i = 0; digits && digits[i] >= '0' && digits[i] <= '9'; ++i) {
        value = value * 10 + (digits[i] - '0');
        // Tested after each digit, so the value is never more than ten times the i32 range plus 9
        // and a long typing cannot overflow the 64 bits.
        if (value > INT32_MAX) return INT32_MAX;
    }
    return static_cast<i32>(value);
}

// Anything typed must be read before this call, as the figure replaces it; StepSalary reads the
// field first for that reason.
void OfficeScreen::SetSalaryField(i32 value) {
    // A typing left open (a refused salary, a file closed while typing, a step of the arrows)
    // ends first: the field then shows the figure, not the typing with a caret at its end.
    if (salaryField.editState == kEditing) salaryField.Validate();
    salaryValue = value;
    SetNumberText(salaryField, value);
}

// Only the candidates, hire and person file commands look at the mouse button. A right click on
// hire is taken without effect, so it is not offered to another handler.
bool OfficeScreen::HandleStaffCommand(const UiEvent& e) {
    const bool right = e.kind == kEventRightButton;
    switch (e.id) {
    case kCandidates:
        if (right) PlayNewsVoice(kCandidatesVoice);
        else OpenCandidates();
        return true;
    case kPreviousCandidate: BrowseCandidates(-1); return true;
    case kNextCandidate: BrowseCandidates(1); return true;
    case kHire:
        if (!right) HireCandidate();
        return true;
    case kPersonFile:
        if (right) PlayNewsVoice(kPersonFileVoice);
        else OpenPersonFile();
        return true;
    case kSalaryDown: StepSalary(-kSalaryStep); return true;
    case kSalaryUp: StepSalary(kSalaryStep); return true;
    case kSetSalary: SetSalary(); return true;
    case kFire: FirePerson(); return true;
    default: return false;
    }
}

void OfficeScreen::OpenCandidates() {
    PlayEffectSound(kEffectChannel, kEffectItem);
    i32 row = 0, person = 0;
    // The row is stepped once more after the hit, before the loop ends: a match in row 3 leaves
    // row at 4, hence the row - 1 below.
    for (; row < HiringMarket::kListedRows && !person; ++row) person = MatchingCandidate(row);
    // Saved before the disabling, so that RestoreButtonStates later brings back the states from
    // before the panel opened.
    SaveButtonStates();
    DisablePanelButtons();
    if (!person) {
        ShowNoCandidate();
        return;
    }
    ShowCandidate(row - 1, person);
    InterPanel& panel = g_interPanel;
    panel.ClearLists();
    for (Widget* w : {static_cast<Widget*>(&candidateTitle),
                      static_cast<Widget*>(&captionName),
                      static_cast<Widget*>(&captionSpeciality),
                      static_cast<Widget*>(&captionMind),
                      static_cast<Widget*>(&captionMoral),
                      static_cast<Widget*>(&captionSkill),
                      static_cast<Widget*>(&captionAskedSalary),
                      static_cast<Widget*>(&nameLabel),
                      static_cast<Widget*>(&specialityLabels[0]),
                      static_cast<Widget*>(&specialityLabels[1]),
                      static_cast<Widget*>(&mindLabels[0]),
                      static_cast<Widget*>(&mindLabels[1]),
                      static_cast<Widget*>(&moralLabel),
                      static_cast<Widget*>(&fieldBacking),
                      static_cast<Widget*>(&askedSalary),
                      static_cast<Widget*>(&skillGauge),
                      static_cast<Widget*>(&portrait),
                      static_cast<Widget*>(&previousCandidate),
                      static_cast<Widget*>(&nextCandidate),
                      static_cast<Widget*>(&confirm),
                      static_cast<Widget*>(&cancel)})
        panel.AddWidget(w);
    // The confirm button is shared with the person file, so each opening gives it its own command.
    confirm.SetCommand(kHire, 0, 0, 0);
    ShowButtons({&previousCandidate, &nextCandidate, &confirm, &cancel});
    panel.AddWidgetToAll(&deskButton);
    panel.BuildLists();
    panel.SlideIn();
}

// Sets the state the other commands work from: BrowseCandidates goes on from candidateRow and
// HireCandidate takes currentPerson.
void OfficeScreen::ShowCandidate(i32 row, i32 person) {
    candidateRow = row;
    currentPerson = person;
    FillPersonCard(person);
    const f32 asked = IsPersonIndex(person) ? g_persons[person].askedSalary : 0.0f;
    salaryValue = TruncToI32(asked);
    SetLabelAmount(askedSalary, asked, 0, 0);
}

void OfficeScreen::ShowNoCandidate() {
    InterPanel& panel = g_interPanel;
    panel.ClearLists();
    panel.AddWidget(&noCandidate);
    panel.AddWidget(&cancel);
    ShowButtons({&cancel});
    panel.BuildLists();
    panel.SlideIn();
}

// Walks the rows in one direction, round the ends, to the next match. The starting row is tried
// last: a sole candidate is found again, and with no match left the list gives way to the "no
// candidate" panel.
void OfficeScreen::BrowseCandidates(i32 step) {
    constexpr i32 rows = HiringMarket::kListedRows;
    const i32 start = candidateRow >= 0 && candidateRow < rows ? candidateRow : 0;
    i32 row = start;
    do {
        // Adding rows keeps the remainder from going negative: a step of -1 from row 0 lands on
        // the last row.
        row = (row + step + rows) % rows;
    } while (row != start && !MatchingCandidate(row));
    const i32 own = g_ownSlot.companyCopy;
    candidateRow = row;
    currentPerson =
        IsCompanySlot(own) ? g_hiringMarket.candidates[HiringMarket::CandidateIndex(row, own)] : 0;
    if (const i32 p = MatchingCandidate(row)) ShowCandidate(row, p);
    else ShowNoCandidate();
}

// Puts currentPerson on the highlighted workplace. All the checks come before the figure is
// allocated, so a refused hire leaves nothing to undo; the panel stays open with its buttons as
// they were.
void OfficeScreen::HireCandidate() {
    PlayEffectSound(kEffectChannel, kEffectConfirm);
    OfficeView& v = View();
    OfficeItem* item = v.highlightedItem;
    const i32 own = g_ownSlot.companyCopy;
    const i32 p = currentPerson;
    // Only a person still on the market, onto a workplace that is there.
    if (!item || !v.currentMap || !IsCompanySlot(own) || !IsPersonIndex(p) ||
        g_persons[p].company != 0)
        return;
    // Nor onto a seat that somebody holds or walks to, or that was removed since it was
    // highlighted: one person a seat.
    if (!item->IsPlainItem()) {
        // Seats count from 1 to seatCount, so a highlighted seat of 0 is refused as well.
        const Desk& d = static_cast<const Desk&>(*item);
        const u32 seat = v.highlightedSeat;
        if (d.slotIndex == kEmptySlot || seat < 1 || seat > d.seatCount || d.SeatTaken(seat) ||
            d.SeatInUse(seat))
            return;
    }
    Character* c = g_characterPool.Allocate();
    if (!c) return;
    c->person = static_cast<u16>(p);
    c->map = v.currentMap;
    c->SetLook(WalkingLookOf(g_persons[p].look));
    // Restored before HidePersonPanel and DisableStaffButtons run below; done after them, it would
    // bring back buttons they have just disabled.
    RestoreButtonStates();

    const u32 seat = v.highlightedSeat;
    const bool desk = !item->IsPlainItem();
    const u8 corner = desk ? kDeskCorner
                           : kCornerByDirection[item->direction <= 4 ? item->direction : 0];
    c->PlaceAt(static_cast<u8>(v.highlightCellX), static_cast<u8>(v.highlightCellY), corner);
    c->CutWalk();
    // The old workplace and seat start equal to the new ones, as a newly hired figure has no
    // earlier place.
    c->workplace = c->oldWorkplace = item;
    c->seat = c->formerSeat = seat;
    c->PushOrder(kOrderUse, 0, 0);
    item->AssignUser(seat, c);
    g_hiringMarket.Hire(g_persons, own, p, g_persons[p].department, g_products, g_companies);

    c->EnterCell();
    // The highlight gave the cell, the seat and the item above, so it is dropped only once the
    // figure is in place.
    ForgetHighlight(v);
    DropSelectedCharacter(v);
    HidePersonPanel();
    DisableStaffButtons();
    // The pending events are dropped before the post, which would otherwise be lost with them. The
    // panel is not slid out here, because the product panel follows in it.
    if (CurrentPremises() == kOpenSpacePremises && !g_game.productLaunched) {
        // The product panel takes the candidate list's place.
        g_eventQueue.DropPending();
        g_eventQueue.PostFields(kProductAfterHire, 0, 0, 0, 0);
    } else {
        g_interPanel.SlideOut();
    }
}

// Without a selected figure nothing happens, not even the sound. The person is copied to
// currentPerson, and SetSalary and FirePerson act on that copy rather than on the selection.
void OfficeScreen::OpenPersonFile() {
    Character* c = View().selectedCharacter;
    if (!c) return;
    PlayEffectSound(kEffectChannel, kEffectItem);
    SaveButtonStates();
    DisablePanelButtons();
    currentPerson = c->person;
    FillPersonCard(currentPerson);
    SetSalaryField(IsPersonIndex(currentPerson) ? TruncToI32(g_persons[currentPerson].salary) : 0);
    // Clears the message of an earlier refusal. The label still joins the panel's list below, so
    // SetSalary only has to show it.
    salaryError.shown = kHidden;

    InterPanel& panel = g_interPanel;
    panel.ClearLists();
    for (Widget* w : {static_cast<Widget*>(&captionName),
                      static_cast<Widget*>(&captionSpeciality),
                      static_cast<Widget*>(&captionMind),
                      static_cast<Widget*>(&captionMoral),
                      static_cast<Widget*>(&captionSkill),
                      static_cast<Widget*>(&nameLabel),
                      static_cast<Widget*>(&specialityLabels[0]),
                      static_cast<Widget*>(&specialityLabels[1]),
                      static_cast<Widget*>(&mindLabels[0]),
                      static_cast<Widget*>(&mindLabels[1]),
                      static_cast<Widget*>(&moralLabel),
                      static_cast<Widget*>(&fieldBacking),
                      static_cast<Widget*>(&skillGauge),
                      static_cast<Widget*>(&portrait),
                      static_cast<Widget*>(&personFileTitle),
                      static_cast<Widget*>(&captionSalary),
                      static_cast<Widget*>(&salaryField),
                      static_cast<Widget*>(&fire),
                      static_cast<Widget*>(&captionFire),
                      static_cast<Widget*>(&salaryError),
                      static_cast<Widget*>(&salaryDown),
                      static_cast<Widget*>(&salaryUp),
                      static_cast<Widget*>(&confirm),
                      static_cast<Widget*>(&cancel)})
        panel.AddWidget(w);
    confirm.SetCommand(kSetSalary, 0, 0, 0);
    cancel.SetCommand(kCancel, 0, 0, 0);
    ShowButtons({&fire, &salaryDown, &salaryUp, &confirm, &cancel});
    panel.AddWidgetToAll(&deskButton);
    panel.BuildLists();
    panel.SlideIn();
}

// Steps from what the field shows, typed digits included, not from the person's stored salary. At
// 10500 a step down gives 9500, which is raised to 10000; a step up may pass the ceiling, and
// SetSalary then refuses it.
void OfficeScreen::StepSalary(i32 delta) {
    i32 value = Saturated(std::int64_t{ReadSalaryField()} + delta);
    // Down stops at the floor; up has no ceiling.
    if (delta < 0 && value < kSalaryFloor) value = kSalaryFloor;
    SetSalaryField(value);
}

void OfficeScreen::SetSalary() {
    PlayEffectSound(kEffectChannel, kEffectConfirm);
    const i32 value = ReadSalaryField();
    salaryValue = value;
    // 10000 and 499999 are accepted, 9999 and 500000 refused. A refusal shows the error and leaves
    // the panel open, with the person's salary unchanged.
    if (value < kSalaryFloor || value >= kSalaryCeiling || !IsPersonIndex(currentPerson)) {
        salaryError.shown = kShown;
        return;
    }
    // Whole amounts below the ceiling are held exactly by an f32.
    g_persons[currentPerson].salary = static_cast<f32>(value);
    RestoreButtonStates();
    salaryError.shown = kHidden;
    g_interPanel.SlideOut();
}

// The panel closes and the info bar is hidden whether or not Person::Fire succeeds. As in
// HireCandidate, the saved button states come back before the staff buttons are disabled.
void OfficeScreen::FirePerson() {
    OfficeView& v = View();
    RestoreButtonStates();
    // A person who has left already is not fired again; its figure goes with the pool.
    if (Person::Fire(currentPerson, g_persons, g_companies)) {
        Character* c = v.selectedCharacter;
        // Only the figure of the fired person is taken off the map; a selection that has moved to
        // somebody else is left alone.
        if (c && c->person == currentPerson) {
            // The seat is given up while the figure still knows its workplace and seat number; a
            // figure without a workplace skips this.
            if (c->workplace) {
                c->workplace->ClearFlags(c->seat);
                c->workplace->ReleaseUser(c->seat);
            }
            c->LeaveCell();
            c->active = 0;
            c->bubbleShown = 0;
            c->orderCount = 0;
            c->selected = 0;
            // The view must not keep pointing at a figure that is no longer active, as
            // OpenPersonFile would open its file.
            v.selectedCharacter = nullptr;
        }
    }
    g_interPanel.SlideOut();
    HidePersonPanel();
    DisableStaffButtons();
}
