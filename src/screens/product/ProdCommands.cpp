// The product design screen's pages and commands: the overview, a slot's page, the browser with
// its lists and steps, the install into the design and the product's name.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "screens/InterPanel.h"
#include "screens/product/ProdBrowse.h"
#include "screens/product/ProdScreen.h"
#include "screens/ScreenCommands.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "sim/core/Game.h"
#include "sim/core/SimHooks.h"
#include "sim/product/Component.h"
#include "sim/product/Product.h"
#include "sim/product/ProductDesign.h"
#include "viewer3d/ComponentTexts.h"

namespace {

constexpr i32 kHelpVoice = 32;
constexpr const char* kWrongStatus = "mauvaise dispo";

bool IsCatalogueId(i32 id) { return id >= 1 && id <= kLastComponentId; }
bool IsSlotIndex(i32 slot) { return slot >= 0 && slot < kProdSlots; }

// Null and empty texts both clear the label. Longer ones are cut to kTextLength - 1 bytes, and the
// bounded count reads no further than that.
void SetLabel(TextLabel& label, const char* text) {
    const u32 n = text ? static_cast<u32>(strnlen(text, kTextLength - 1)) : 0;
    if (n) label.SetText(text, n);
    else label.Clear();
}

// "%.2f" of the value, as a money amount of the style.
void SetMoney(TextLabel& label, f32 value, u32 style) {
    char digits[64];
    const int n = std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(value));
    label.Clear();
    // snprintf returns the length the full text would need, which may exceed the buffer, so the
    // count is held to the 63 characters that can be in it.
    if (n > 0)
        label.SetAmount(digits, static_cast<u32>(std::min<int>(n, sizeof digits - 1)), 0, style);
}

void SetPlain(TextLabel& label, f32 value) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    label.Clear();
    if (n > 0) label.SetText(text, static_cast<u32>(std::min<int>(n, sizeof text - 1)));
}

void Show(std::initializer_list<Widget*> widgets, bool shown) {
    for (Widget* w : widgets) w->SetShown(shown ? kShown : kHidden);
}

// Sets both fields that HoldDown changes, so it also releases a held button. Where both are used
// on a group, this one comes first.
void Enable(Button& button, bool enabled) {
    button.shown = kShown;
    button.state = enabled ? kStateNormal : kStateDisabled;
}

// Drawn pressed and deaf to the mouse.
void HoldDown(Button& button) {
    button.shown = kShownInert;
    button.state = kStateNormal;
}

i32 OwnCompany() { return g_ownSlot.companyCopy; }

// Null for an id outside the catalogue; callers test it before reading a cost or a model.
const Component* ShownComponent() {
    return IsCatalogueId(g_prodComponent) ? &g_components[g_prodComponent] : nullptr;
}

// The texts of a component, empty for an id outside the catalogue.
const char* NameOf(i32 id) { return IsCatalogueId(id) ? g_productTexts.componentNames[id] : ""; }
const char* AvailabilityOf(i32 id) {
    return IsCatalogueId(id) ? g_productTexts.availabilityTexts[id] : "";
}
const char* DescriptionOf(i32 id, int line) {
    return IsCatalogueId(id) ? g_productTexts.descriptions[id][line] : "";
}
const char* LevelName(i32 level) {
    return level >= 0 && level <= 3 ? g_productTexts.levelNames[level] : "";
}

}  // namespace

// Shows one page's widgets and hides those of the other two, which lie in the same area. It reads
// g_prodListMode to choose between the level buttons and the cost, so the mode must be set before
// the page is shown.
void ProdScreen::SetPage(Page shown) {
    page = shown;
    const bool overview = shown == Page::Overview, slot = shown == Page::Slot,
               browser = shown == Page::Browser;
    Show({&companyPicture, &nameCaption, &nameBacking, &nameField, &unitCostCaption, &unitCost,
          &devCostCaption, &devCost, &statusCaption, &status},
         overview);
    Show({&slotPicture, &slotNameCaption, &slotName, &slotStatusCaption, &slotStatus,
          &progressCaption, &progress, &slotDescriptionCaption, &slotLevelCaption, &slotLevel,
          &slotCostCaption, &slotCost, &changeCaption, &change},
         slot);
    for (TextLabel& l : slotDescription) l.SetShown(slot ? kShown : kHidden);
    Show({&listCaptions[0], &listCaptions[1], &listButtons[0], &listButtons[1], &listBracket,
          &namePointer, &browserNameCaption, &browserName, &previous, &next, &browserStatusCaption,
          &browserStatus, &browserDescriptionCaption, &browserLevelCaption, &browserLevel, &cancel},
         browser);
    for (TextLabel& l : browserDescription) l.SetShown(browser ? kShown : kHidden);
    // Only a component still to be researched takes a level here; only one available shows
    // its cost.
    Show({&levelDown, &levelUp, &levelBacking}, browser && g_prodListMode == kProdListToResearch);
    Show({&browserCostCaption, &browserCost}, browser && g_prodListMode == kProdListAvailable);
    Show({&leftAction}, !overview);
    Enable(back, overview);
    // With the back button and the tabs disabled, the browser's own ways out are install and
    // cancel.
    for (Button& t : tabs) Enable(t, !browser);
    // Each page's change of texts may leave glyphs outside the parts repainted every frame.
    redrawCountdown = kRedrawFrames;
}

void ProdScreen::ShowOverviewTexts() {
    const ProductScreenTexts& t = g_productTexts;
    SetLabel(title, t.pageTitles[4]);
    SetLabel(subtitle, t.overviewSubtitle);
    SetLabel(nameCaption, t.nameCaption);
    SetLabel(unitCostCaption, t.overviewUnitCostCaption);
    SetLabel(devCostCaption, t.developmentCostCaption);
    SetLabel(statusCaption, t.statusCaption);
    // Emptied before the company test, so that without a company slot no amounts from an earlier
    // showing remain.
    unitCost.Clear();
    devCost.Clear();
    status.Clear();
    const i32 own = OwnCompany();
    if (!IsCompanySlot(own)) return;
    SetMoney(unitCost, ComputeProductUnitCost(g_products, g_components, own), 0);
    // The development cost is shown in thousands: 250000 appears as 250.00, in amount style 1
    // instead of 0.
    SetMoney(devCost, ComputeProductDevelopmentCost(g_products, g_components, own) * 0.001f, 1);
    // A latch outside 0 to 2 has no text and leaves the status empty.
    const i32 latch = g_componentAvailability.testLatch[own];
    if (latch >= 0 && latch <= 2) SetLabel(status, t.productStatus[latch]);
}

void ProdScreen::ShowOverview() {
    SetPage(Page::Overview);
    ShowOverviewTexts();
    // Tab k posts kFirstTab + k, and HandleEvent subtracts kFirstTab to get the slot back.
    for (int k = 0; k < kProdSlots; ++k)
        tabs[k].SetCommand(static_cast<u16>(kFirstTab + k), 0, 0, 0);
}

// Turns the shown component's progress for the own company into a whole percentage. Draw calls it
// each frame and ShowSlotPage when the page opens; without a valid component or company the gauge
// stands at 0.
void ProdScreen::ShowProgress() {
    const i32 own = OwnCompany();
    i32 percent = 0;
    if (const Component* c = ShownComponent(); c && IsSlot(own)) {
        // Must run before the read below: c points into this same catalogue and so sees what the
        // call writes there.
        ComputeComponentProgress(g_components);
        // A progress of 0.456 becomes 45.6 and shows as 45, since the cast drops the fraction; 1.2
        // shows as 100.
        const f32 p = c->progress[own] * 100.0f;
        // Held to the bar: a value past the target or not a number shows full or empty.
        percent = p >= 100.0f ? 100 : (p > 0.0f ? static_cast<i32>(p) : 0);
    }
    // The gauge is set again only when the number changes or its label is still empty, which
    // spares the work in most frames.
    if (percent != progress.value || !progress.label.length) progress.SetValue(percent, 0);
}

// Fills the level labels of both pages, so they agree whichever page is showing. A level outside 0
// to 3 empties them.
void ProdScreen::ShowLevel() {
    SetLabel(slotLevel, LevelName(g_prodLevel));
    SetLabel(browserLevel, LevelName(g_prodLevel));
}

// Builds the page from g_prodSlot, g_prodComponent, g_prodListMode and g_prodLevel, which the
// caller must have set beforehand. Installing and opening a slot both end here.
void ProdScreen::ShowSlotPage() {
    SetPage(Page::Slot);
    const ProductScreenTexts& t = g_productTexts;
    const i32 k = IsSlotIndex(g_prodSlot) ? g_prodSlot : 0;
    SetLabel(title, t.pageTitles[k]);
    SetLabel(subtitle, t.slotSubtitle);
    slotPicture.anim.mode = kAnimStopped;
    // The picture is stopped and used as a set of stills, with one frame for each slot.
    slotPicture.anim.frame = static_cast<u8>(k);
    // The tabs are released first, as enabling after HoldDown would undo the pressed look of the
    // current one.
    for (int i = 0; i < kProdSlots; ++i) Enable(tabs[i], true);
    HoldDown(tabs[k]);
    leftAction.SetCommand(kToOverview, 0, 0, 0);

    SetLabel(slotNameCaption, t.slotComponentCaption);
    SetLabel(slotStatusCaption, t.slotAvailabilityCaption);
    SetLabel(progressCaption, t.progressCaption);
    SetLabel(slotDescriptionCaption, t.slotDescriptionCaption);
    SetLabel(slotLevelCaption, t.slotLevelCaption);
    SetLabel(slotCostCaption, t.unitCostCaption);
    SetLabel(changeCaption, t.changeCaption);

    const i32 id = g_prodComponent;
    SetLabel(slotName, NameOf(id));
    // The list mode doubles as the component's status, because OpenSlot and Browse store the
    // status in it. A status of -1, from an id outside the catalogue, ends in the default case.
    switch (g_prodListMode) {
    case kStatusResearched: SetLabel(slotStatus, t.status1Text); break;
    case kStatusDeveloped: SetLabel(slotStatus, t.status2Text); break;
    case kStatusAvailable: SetLabel(slotStatus, AvailabilityOf(id)); break;
    default: SetLabel(slotStatus, kWrongStatus); break;
    }
    for (int i = 0; i < kProdDescriptionLines; ++i)
        SetLabel(slotDescription[i], DescriptionOf(id, i));
    ShowLevel();
    if (const Component* c = ShownComponent()) SetPlain(slotCost, c->unitCost);
    else slotCost.Clear();
    // ShowProgress yields 0 to 100, so -1 differs from any result and makes it set the gauge even
    // when the new component has the same percentage as the last.
    progress.value = -1;  // shown afresh
    ShowProgress();
}

// Shows g_prodComponent as a candidate for the slot without changing the design. The title is not
// set here and stays as the slot's page left it.
void ProdScreen::ShowBrowser() {
    SetPage(Page::Browser);
    const ProductScreenTexts& t = g_productTexts;
    SetLabel(subtitle, t.browserSubtitle);
    // The same button leads to the overview on the slot's page, so both pages must set its command
    // when they open.
    leftAction.SetCommand(kInstall, 0, 0, 0);
    SetLabel(listCaptions[0], t.listCaptions[0]);
    SetLabel(listCaptions[1], t.listCaptions[1]);
    SetLabel(browserNameCaption, t.browserComponentCaption);
    SetLabel(browserStatusCaption, t.browserAvailabilityCaption);
    SetLabel(browserDescriptionCaption, t.browserDescriptionCaption);
    SetLabel(browserLevelCaption, t.browserLevelCaption);
    SetLabel(browserCostCaption, t.unitCostCaption);

    const i32 id = g_prodComponent;
    SetLabel(browserName, NameOf(id));
    ShowLevel();
    for (int i = 0; i < kProdDescriptionLines; ++i)
        SetLabel(browserDescription[i], DescriptionOf(id, i));
    Enable(listButtons[0], true);
    Enable(listButtons[1], true);
    // Cleared before the switch, so a mode that sets no status or cost shows none from the
    // component before.
    browserStatus.Clear();
    browserCost.Clear();
    switch (g_prodListMode) {
    case kProdListToResearch:
        HoldDown(listButtons[0]);
        SetLabel(browserStatus, t.status1Text);
        break;
    case kProdListInResearch:
        HoldDown(listButtons[1]);
        SetLabel(browserStatus, t.status2Text);
        break;
    case kProdListAvailable:
        HoldDown(listButtons[1]);
        SetLabel(browserStatus, AvailabilityOf(id));
        if (const Component* c = ShownComponent()) SetPlain(browserCost, c->unitCost);
        break;
    default: break;
    }
}

// Makes a found component the shown one, in the page and in the preview. The searches answer 0
// when nothing qualifies, and the range test then leaves everything as it was.
void ProdScreen::Browse(i32 id) {
    if (!IsCatalogueId(id)) return;
    const i32 own = OwnCompany();
    g_prodComponent = id;
    // The mode becomes the status found, not the list asked for: a search of list 2 that lands on
    // an available component sets mode 3. Later steps still cover the same components, since
    // StatusInList treats 2 and 3 alike. ShowBrowser needs the new value.
    g_prodListMode = ComponentStatusOf(g_components, id, own);
    // The level shown and installed is the found component's own.
    g_prodLevel = ComponentLevelOf(g_components, id, own);
    ShowBrowser();
    ShowSlotPreview(g_prodSlot, g_components[id].previewModelId, g_game.productLine);
}

// Reloads the shown component, its status and its level from the installed design, which discards
// a choice browsed but not installed. The preview is left to the caller.
void ProdScreen::OpenSlot(i32 slot) {
    const i32 own = OwnCompany();
    if (!IsSlotIndex(slot) || !IsCompanySlot(own)) return;
    g_prodSlot = slot;
    g_prodComponent = g_products[own].componentIds[slot];
    g_prodListMode = ComponentStatusOf(g_components, g_prodComponent, own);
    g_prodLevel = ComponentLevelOf(g_components, g_prodComponent, own);
    ShowSlotPage();
}

// Puts the browsed component into the company's design and restarts development with it. The
// checks come first, so a refused install changes nothing.
void ProdScreen::Install() {
    const i32 own = OwnCompany();
    const i32 slot = g_prodSlot, id = g_prodComponent;
    // Only a component of the slot's own category goes into it: another would break the costs
    // and a design the preview cannot show.
    if (!IsCompanySlot(own) || !IsSlotIndex(slot) || !IsCatalogueId(id) ||
        g_components[id].category != slot) {
        std::fprintf(stderr, "larkmoor: component %d does not fit product slot %d; not installed\n",
                     static_cast<int>(id), static_cast<int>(slot));
        return;
    }
    i32 ids[kProdSlots];
    // Development takes the four ids together, so the current ones are copied and one is replaced:
    // ids 4, 12, 20, 31 with 14 for slot 1 become 4, 14, 20, 31.
    std::memcpy(ids, g_products[own].componentIds, sizeof ids);
    ids[slot] = id;
    StartProductDevelopment(own, ids[0], ids[1], ids[2], ids[3], g_products, g_components,
                            g_componentAvailability);
    SimSetTestDesksIdle();
    g_game.productReady = 0;
    // The mode still holds the status read while browsing, so this runs for a component that had
    // yet to be researched before the install.
    if (g_prodListMode == kProdListToResearch) SimUnhighlightItemFrames(slot);
    PlayEffectSound(kEffectChannel, kEffectConfirm);
    // The level buttons change g_prodLevel alone; here the chosen level reaches the catalogue.
    // That is why cancelling needs no undo for it.
    SetComponentLevel(id, g_components, g_prodLevel, own);
    ShowSlotPage();
}

void ProdScreen::Cancel() {
    PlayEffectSound(kEffectChannel, kEffectCancel);
    const i32 own = OwnCompany();
    if (!IsSlotIndex(g_prodSlot) || !IsCompanySlot(own)) return;
    // Must come before ShownComponent, as it puts the installed component back in place of the
    // browsed one. The preview then returns to that component's model, or gets -1 when the id is
    // outside the catalogue.
    OpenSlot(g_prodSlot);
    const Component* c = ShownComponent();
    ShowSlotPreview(g_prodSlot, c ? c->previewModelId : -1, g_game.productLine);
}

// Copies the edited name into the company's product, then refills the field from the stored copy,
// so that the field shows what was kept, without the caret and cut to length.
void ProdScreen::KeepName() {
    const i32 own = OwnCompany();
    if (!IsCompanySlot(own)) return;
    u32 n = nameField.length;
    // While the edit runs the caret is the text's last byte.
    if (nameField.editState == kEditing && n > 0) --n;
    n = std::min(n, kNameKept);
    char* name = g_products[own].name;
    // The whole field is zeroed, so a shorter name leaves no letters of a longer one behind it.
    std::memset(name, 0, Product::kNameSize);
    if (nameField.text) std::memcpy(name, nameField.text, n);
    // Clearing must wait until the text has been copied out.
    nameField.Clear();
    if (n) nameField.SetText(name, n);
}

// Offers the event to the side panel first, then to the tabs, the help and lost-session answer,
// and the screen's own commands. The order matters: whatever an earlier stage takes does not reach
// a later one.
void ProdScreen::HandleEvent(const UiEvent* event) {
    if (!event || g_interPanel.HandleEvent(event)) return;
    const bool right = event->kind == kEventRightButton;
    const u16 id = event->id;
    if (id >= kFirstTab && id < kFirstTab + kProdSlots) {
        const int k = id - kFirstTab;
        if (right) {
            // A negative number means the tab has no voice; the right click is still used up and
            // does not open the slot.
            if (g_prodTabVoices[k] >= 0) PlayNewsVoice(g_prodTabVoices[k]);
            return;
        }
        PlayEffectSound(kClickChannel, kEffectLeave);
        OpenSlot(k);
        return;
    }
    if (AnswerHelpOrLostSession(*event, kHelpVoice)) return;
    switch (id) {
    case kBack:
    case kBackToo: AnswerBack(*event); return;
    // A held step repeats with whatever kind its button last posted.
    case kPrevious:
    case kNext:
        // Steps through the list of the component now shown, within the slot's category. When no
        // component qualifies, Browse receives 0 and the page stays.
        Browse(StepInList(g_components, g_prodComponent, id == kNext ? 1 : -1, g_prodSlot,
                          g_prodListMode, g_game.GetMonthCount(), OwnCompany()));
        return;
    case kName:
        if (event->kind != kEventReleased) return;
        KeepName();
        g_eventQueue.DropPending();
        return;
    default: break;
    }
    // Stops right clicks before the commands below, while the steps above accept them.
    if (right) return;
    switch (id) {
    case kToOverview:
        PlayEffectSound(kEffectChannel, kEffectConfirm);
        ShowOverview();
        // Replaces the single slot's preview in the scene with the assembled product.
        ShowWholeProduct(g_game.productLine);
        break;
    case kChange: ShowBrowser(); break;
    case kListToResearch:
        // The search starts at the shown component itself, so one already in the list is kept.
        Browse(FindInList(g_components, g_prodComponent, g_prodSlot, kProdListToResearch,
                          OwnCompany()));
        break;
    case kListInResearch:
        Browse(FindInList(g_components, g_prodComponent, g_prodSlot, kProdListInResearch,
                          OwnCompany()));
        break;
    case kLevelDown:
    case kLevelUp:
        // Held to 1 to 3: down from 1 stays at 1, and a level of 0 moves to 1 in either direction.
        g_prodLevel = std::clamp(g_prodLevel + (id == kLevelUp ? 1 : -1), 1, 3);
        ShowLevel();
        break;
    case kInstall: Install(); break;
    case kCancel: Cancel(); break;
    default: break;
    }
}
