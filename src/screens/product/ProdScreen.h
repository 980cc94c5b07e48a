// The product design screen: the own product's four components, one per slot, its name and
// costs, and the product turning as a 3D model on the left. Three pages share one background:
// the overview, the page of one slot with its installed component, and the browser of the
// components that fit that slot, from which one is installed into the design.
#pragma once

#include "shell/Screen.h"
#include "shell/Types.h"
#include "shell/UiEventIds.h"
#include "ui/Button.h"
#include "ui/Jauge.h"
#include "ui/SpriteWidget.h"
#include "ui/TextInputField.h"
#include "ui/TextLabel.h"

inline constexpr int kProdSlots = 4;
inline constexpr int kProdDescriptionLines = 5;

// The slot whose page or browser shows (0..3, the component category), the component shown
// there (1..39), the level shown and installed with it (1..3) and the list the browser walks.
// They outlive the screen's Leave.
extern i32 g_prodSlot;
extern i32 g_prodComponent;
extern i32 g_prodLevel;
extern i32 g_prodListMode;
// The voice clip of each slot tab's right click, set by Enter from the product line; -1 none.
extern i32 g_prodTabVoices[kProdSlots];

class ProdScreen final : public Screen {
public:
    enum Command : u16 {
        kBack = kBackButtonCommand,
        kBackToo = 1300,
        kHelp = kHelpButtonCommand,
        kListToResearch = 1001,
        kListInResearch = 1002,
        kPrevious = 1004,
        kNext = 1005,
        kChange = 1006,
        kLevelDown = 1007,
        kLevelUp = 1008,
        kToOverview = 1050,
        kFirstTab = 1096,  // to 1099
        kInstall = 1100,
        kCancel = 1101,
        kName = 5509,
    };
    // What Product::name keeps of a typed name.
    static constexpr u32 kNameKept = 15;

    enum class Page : u8 { Overview, Slot, Browser };

    constexpr ProdScreen() : nameField(21) {}

    void HandleEvent(const UiEvent* event) override;
    void Enter() override;
    void Leave() override;
    void Draw() override;
    void LoadTexts() override {}

    Page page = Page::Overview;
    u8 redrawCountdown = 0;
    // Where the cursor's box was drawn in the last frame and in the one before; off the screen
    // at its edges, so they are signed.
    i16 cursorX = 0, cursorY = 0, previousX = 0, previousY = 0;

    Button back;
    Button help;
    Button tabs[kProdSlots];
    TextLabel title;
    TextLabel subtitle;

    // The overview.
    SpriteWidget companyPicture;
    TextLabel nameCaption;
    SpriteWidget nameBacking;
    TextInputField nameField;
    TextLabel unitCostCaption, unitCost;
    TextLabel devCostCaption, devCost;
    TextLabel statusCaption, status;

    // The slot page.
    SpriteWidget slotPicture;
    TextLabel slotNameCaption, slotName;
    TextLabel slotStatusCaption, slotStatus;
    TextLabel progressCaption;
    JaugeWidget progress;
    TextLabel slotDescriptionCaption;
    TextLabel slotDescription[kProdDescriptionLines];
    TextLabel slotLevelCaption, slotLevel;
    TextLabel slotCostCaption, slotCost;
    TextLabel changeCaption;
    Button change;

    // The slot page's return to the overview and the browser's install.
    Button leftAction;

    // The browser.
    Button cancel;
    TextLabel listCaptions[2];
    Button listButtons[2];
    SpriteWidget listBracket;
    SpriteWidget namePointer;
    TextLabel browserNameCaption, browserName;
    Button previous, next;
    TextLabel browserStatusCaption, browserStatus;
    TextLabel browserDescriptionCaption;
    TextLabel browserDescription[kProdDescriptionLines];
    TextLabel browserLevelCaption, browserLevel;
    Button levelDown, levelUp;
    SpriteWidget levelBacking;
    TextLabel browserCostCaption, browserCost;

private:
    void PlaceWidgets();
    void ShowOverview();
    // The slot page of g_prodSlot with g_prodComponent, its status text by g_prodListMode.
    void ShowSlotPage();
    void ShowBrowser();
    void ShowOverviewTexts();
    void ShowProgress();
    void ShowLevel();
    // A browse step found `id` (0: nothing, and nothing changes).
    void Browse(i32 id);
    void OpenSlot(i32 slot);
    void Install();
    void Cancel();
    void KeepName();
    void SetPage(Page shown);
    void LoadArt();
    void LoadBackground();
    void RestoreRect(i32 left, i32 top, i32 right, i32 bottom);

    bool backgroundReported_ = false;
};

extern ProdScreen g_prodScreen;

// The whole product on the scene list, as the overview shows it: consoles the casing and the
// pad of preview slot 2, set-top boxes their casing, phones the complete phone of the display in
// preview slot 1; any other display shows nothing.
void ShowWholeProduct(i32 productLine);
// The browser's picture: the component's preview model in the slot, then every present slot.
void ShowSlotPreview(i32 slot, i32 modelId, i32 productLine);
