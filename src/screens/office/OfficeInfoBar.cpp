// The office screen's info bar (the selected person, or what the highlighted furniture is), the
// selection, the cafe art, and the answers the office world gets from the screen.
#include <cmath>
#include <cstring>

#include "office/Character.h"
#include "office/OfficeArt.h"
#include "office/OfficeItem.h"
#include "office/OfficeView.h"
#include "office/Premises.h"
#include "office/StaffNames.h"
#include "screens/InterPanel.h"
#include "screens/LabelText.h"
#include "screens/office/OfficeScreen.h"
#include "screens/office/TaskNames.h"
#include "shell/Display.h"
#include "sim/core/Game.h"
#include "sim/staff/Person.h"

namespace {

constexpr i32 kObjectTypes = 24;
constexpr i32 kWaitOrder = 5;
constexpr const char* kCafeArt[kCafeLevels] = {"Cafe0", "Cafe1", "Cafe2"};

// Which entries of the task names an object type shows: text A, and text B as a fixed entry
// or (research and development) an entry of the product line's four; -1 none.
struct ItemTexts {
    i8 a;
    i8 b;
    i8 lineComponent;  // 0..3: text B is entry 16 + 4P + this
};
constexpr ItemTexts kItemTexts[kObjectTypes] = {
    {0, -1, 0},   {0, -1, 1},   {0, -1, 2},  {0, -1, 3},                // research
    {1, -1, 0},   {1, -1, 1},   {1, -1, 2},  {1, -1, 3},                // development
    {4, 15, -1},  {4, 14, -1},                                          // marketing
    {3, 9, -1},   {3, 10, -1},  {3, 11, -1}, {3, 12, -1}, {3, 13, -1},  // distribution by region
    {5, -1, -1},  {2, -1, -1},  {7, -1, -1}, {8, -1, -1}, {6, -1, -1},
    {28, -1, -1},                // a standing spot
    {30, 32, -1}, {30, 31, -1},  // open-space desks A and B
    {29, -1, -1},                // the test desk
};
constexpr i32 kFirstLineEntry = 16;

const char* TaskName(i32 entry) {
    return entry >= 0 && entry < kTaskNameCount ? g_taskNames[entry] : "";
}

void SetTaskLine(TextLabel& label, const char* text) { SetLabelField(label, text, kTaskNameSize); }

bool Empty(const char* text) { return !text || !text[0]; }

}  // namespace

u16 SkillFillCut(f32 skill) {
    const double s = std::isfinite(skill) ? static_cast<double>(skill) : 0.0;
    const i32 cut = TruncToI32(static_cast<double>(kSkillFillWidth) - s);
    if (cut <= 0) return 0;
    return cut > 65535 ? u16{65535} : static_cast<u16>(cut);
}

void OfficePersonName(i32 person, char* out, int size) {
    if (!out || size <= 0) return;
    out[0] = '\0';
    if (!IsPersonIndex(person)) return;
    const Person& p = g_persons[person];
    if (p.firstName < 0 || p.firstName >= kFirstNameCount || p.surname < 0 ||
        p.surname >= kSurnameCount)
        return;
    const char* first = FirstNameOf(p.firstName, p.female != 0);
    const char* last = SurnameOf(p.surname);
    const std::size_t a = StaffNameLength(first), b = StaffNameLength(last);
    std::size_t n = 0;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    for (std::size_t i = 0; i < a && n < room; ++i) out[n++] = first[i];
    if (n < room) out[n++] = ' ';
    for (std::size_t i = 0; i < b && n < room; ++i) out[n++] = last[i];
    out[n] = '\0';
}

void OfficeScreen::HidePersonPanel() {
    SetPanelButton(1, kStateDisabled);
    for (Widget* w : {static_cast<Widget*>(&barBackground), static_cast<Widget*>(&strip),
                      static_cast<Widget*>(&secondStrip), static_cast<Widget*>(&skillBar),
                      static_cast<Widget*>(&skillFill), static_cast<Widget*>(&infoLine1),
                      static_cast<Widget*>(&infoLine2), static_cast<Widget*>(&orderLine1),
                      static_cast<Widget*>(&orderLine2)})
        w->shown = kHidden;
}

void OfficeScreen::ShowPersonPanel() {
    Character* c = View().selectedCharacter;
    // 1. Only the first line and the skill.
    for (Widget* w : {static_cast<Widget*>(&infoLine2), static_cast<Widget*>(&skillBar),
                      static_cast<Widget*>(&skillFill), static_cast<Widget*>(&orderLine1),
                      static_cast<Widget*>(&orderLine2), static_cast<Widget*>(&secondStrip)})
        w->shown = kHidden;
    SetPanelButton(1, kStateDisabled);
    if (!c) return;

    // 2. The name.
    barBackground.anim.frame = 0;
    barBackground.shown = kShown;
    strip.anim.frame = 0;
    strip.shown = kShown;
    char name[2 * kStaffNameSize];
    OfficePersonName(c->person, name, sizeof name);
    SetLabelText(infoLine1, name);
    infoLine1.shown = kShown;

    // 3. The skill: the fill cut from the right.
    const Person* p = c->PersonRecord();
    skillFill.cut = 1;
    skillFill.cutRight = SkillFillCut(p ? p->skill : 0.0f);
    skillFill.cutBottom = 0;
    skillBar.shown = kShown;
    skillFill.shown = kShown;

    // 4. The person file; furniture only for a figure that waits, or on the open space.
    SetPanelButton(1, kStateNormal);
    SetPanelButton(4, kStateDisabled);
    SetPanelButton(0, kStateDisabled);
    if (CurrentPremises() == kOpenSpacePremises) SetPanelButton(2, kStateNormal);
    else if (!c->HasOrder(kWaitOrder)) SetPanelButton(2, kStateDisabled);
}

void OfficeScreen::ShowItemInfo(i32 mode, OfficeItem* item) {
    OfficeView& v = View();
    // 1. The item, and the remove button for the highlighted one.
    if (mode == 0) {
        item = v.highlightedItem;
        SetPanelButton(4, item && item->removable ? kStateNormal : kStateDisabled);
    }
    SetPanelButton(2, kStateNormal);

    // 2. Its two texts.
    const char* a = "";
    const char* b = "";
    const i32 type = item ? item->objectType : -1;
    if (type >= 0 && type < kObjectTypes) {
        const ItemTexts& t = kItemTexts[type];
        a = TaskName(t.a);
        if (t.b >= 0) b = TaskName(t.b);
        else if (t.lineComponent >= 0)
            b = TaskName(kFirstLineEntry + 4 * g_game.productLine + t.lineComponent);
    }

    if (mode == 1) {
        // 3. Under the person: the order lines.
        barBackground.anim.frame = 1;
        SetTaskLine(orderLine1, a);
        orderLine1.shown = kShown;
        secondStrip.anim.frame = 1;
        secondStrip.shown = kShown;
        SetTaskLine(orderLine2, b);
        orderLine2.shown = Empty(b) ? kHidden : kShown;
    } else {
        // 4. Alone in the bar.
        HidePersonPanel();
        barBackground.anim.frame = 0;
        barBackground.shown = kShown;
        strip.anim.frame = 1;
        strip.shown = kShown;
        SetTaskLine(infoLine1, a);
        infoLine1.shown = Empty(a) ? kHidden : kShown;
        SetTaskLine(infoLine2, b);
        infoLine2.shown = Empty(b) ? kHidden : kShown;
    }

    // 5. Open-space desks go with their seats, not by the remove button.
    if (type == 21 || type == 22) SetPanelButton(4, kStateDisabled);
}

void OfficeScreen::SelectCharacter(Character* character) { SelectCharacterInView(character); }

void OfficeScreen::LoadCafeGraphics(i32 level) {
    OfficeView& v = View();
    if (level == v.cafeLevel) return;
    v.cafeLevel = level;
    ReleaseArtSet(kArtCafe0);
    if (level >= 0 && level < kCafeLevels)
        LoadArtSetFrom(kArtCafe0, kCafeArt[level], &g_display.backBuffer);
}

void BindOfficeScreenHooks() {
    OfficeScreenHooks& h = g_officeScreenHooks;
    h.showItemInfo = [](i32 mode, OfficeItem* item) { g_officeScreen.ShowItemInfo(mode, item); };
    h.loadCafeGraphics = [](i32 level) { g_officeScreen.LoadCafeGraphics(level); };
    h.selectCharacter = [](Character* c) { g_officeScreen.SelectCharacter(c); };
    h.deselectIfSelected = [](Character* c) { g_officeScreen.DeselectIfSelected(c); };
    h.showPersonPanel = [] { g_officeScreen.ShowPersonPanel(); };
    h.hidePersonPanel = [] { g_officeScreen.HidePersonPanel(); };
    h.setPanelButtonState = [](i32 button, u16 state) {
        const u8 narrow = state <= 255 ? static_cast<u8>(state) : u8{kStateDisabled};
        g_officeScreen.SetPanelButton(button, narrow);
    };
}
