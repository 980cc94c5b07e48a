// The product design screen's layout, its Enter and Leave, and its frame: the background, the
// turning model over the widgets, the side panel in its fixed layout.
#include "screens/product/ProdScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "media/SoundChannels.h"
#include "screens/ButtonPlace.h"
#include "screens/InterPanel.h"
#include "screens/ScreenCommands.h"
#include "screens/LabelText.h"
#include "screens/ScreenPicture.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/InputDevices.h"
#include "shell/SurfaceImage.h"
#include "shell/Application.h"
#include "sim/company/CompanyLook.h"
#include "sim/core/Game.h"
#include "sim/product/Component.h"
#include "sim/product/Product.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"
#include "viewer3d/PreviewContent.h"
#include "viewer3d/Scene3D.h"
#include "viewer3d/SceneModelList.h"
#include "ui/NameText.h"

constinit ProdScreen g_prodScreen;
// This and the next three values are the browsing state the commands share: slot, component, level
// and list mode. They are a working choice, and the company's design keeps its own ids until an
// install.
constinit i32 g_prodSlot = 0;
constinit i32 g_prodComponent = 1;
constinit i32 g_prodLevel = 1;
// Starts as the list of available components; opening a slot or browsing overwrites it with the
// component's status.
constinit i32 g_prodListMode = 3;
// Enter replaces these with the row for the product line, or with -1 for a line outside the table.
constinit i32 g_prodTabVoices[kProdSlots] = {33, 35, 34, 36};

namespace {

constexpr const char* kBackground = "z_prod.tga";
constexpr i32 kTitleFont = 26, kCaptionFont = 25, kTextFont = 24;
constexpr i32 kLines = 3;

// One row for each product line and one column for each slot, as in the voices below, so a new
// line needs a row in both.
constexpr u16 kTabFrames[kLines][kProdSlots] = {
    {340, 348, 344, 352},
    {356, 360, 368, 364},
    {356, 344, 364, 376},
};
// The last line has no tab voices; HandleEvent skips negative numbers.
constexpr i32 kTabVoices[kLines][kProdSlots] = {
    {33, 35, 34, 36},
    {37, 38, 40, 39},
    {-1, -1, -1, -1},
};

// The parts of the background every frame repaints: the preview, a strip beside it and the page.
constexpr Rect kRepainted[] = {{0, 0, 360, 450}, {404, 230, 438, 560}, {398, 0, 774, 578}};

bool IsLine(i32 line) { return line >= 0 && line < kLines; }

// Places a label, empties it and adds it to the screen. The texts come later from the page
// functions, so text set before this call would be lost.
void Label(Screen& screen, TextLabel& label, i32 font, u16 left, u16 top, u16 right, u16 bottom,
           bool wrap = false) {
    PlaceLabel(label, font, left, top, right, bottom, wrap ? 1 : 0);
    label.Clear();
    screen.AddWidget(&label);
}

// Adds the button to the screen after the general placing, with repeating switched off. A button
// that should repeat must have it set after this call.
void PlaceButton(Screen& screen, Button& button, u16 frame, u16 x, u16 y, u16 command) {
    ::PlaceButton(button, frame, x, y, command);
    button.autoRepeat = 0;
    screen.AddWidget(&button);
}

void PlaceSprite(Screen& screen, SpriteWidget& sprite, u16 x, u16 y) {
    sprite.PlaceAt(x, y);
    sprite.shown = kShown;
    screen.AddWidget(&sprite);
}

// The frame is held only when the load succeeds.
void LoadSprite(SpriteWidget& sprite, const char* name, u8 frame) {
    if (sprite.Load(name, kDataRoot)) sprite.anim.Hold(frame);
}

}  // namespace

void ShowWholeProduct(i32 productLine) {
    const PixelFormat format = PixelFormatOf(g_display.backBuffer);
    g_sceneModels.Clear();
    switch (productLine) {
    case 0: {
        // The complete phone that goes with the display.
        i32 model = -1;
        // Slot 1's model decides the phone: 18, for instance, shows model 71. A model not listed
        // adds nothing to the cleared scene.
        switch (g_previewSlots[1].modelId) {
        case 20: model = 70; break;
        case 18: model = 71; break;
        case 19: model = 72; break;
        case 21: model = 73; break;
        default: break;
        }
        if (model >= 0) AddComponentToScene(model, productLine, format);
        break;
    }
    case 1:
        // This line combines a fixed model with the one chosen for slot 2.
        AddComponentToScene(60, productLine, format);
        AddComponentToScene(g_previewSlots[2].modelId, productLine, format);
        break;
    case 2: AddComponentToScene(56, productLine, format); break;
    default: break;
    }
}

// Records the slot's model first, because the scene is then built from the preview slots. A
// browsed model thus stays recorded until another call replaces it.
void ShowSlotPreview(i32 slot, i32 modelId, i32 productLine) {
    SetPreviewSlot(slot, modelId);
    ShowPreviewSlots(productLine, PixelFormatOf(g_display.backBuffer));
}

void ProdScreen::LoadBackground() {
    LoadScreenPicture(kBackground, backgroundReported_, PictureMiss::BlackUntilEnter);
}

// Loads the pictures that depend on the company and the product line, and the decorations common
// to both. The first two are unloaded beforehand, so an emblem or line without a picture does not
// show the last one.
void ProdScreen::LoadArt() {
    const i32 line = g_game.productLine;
    // The company's emblem; a look outside the pictures shows none.
    companyPicture.Unload();
    const i32 look = CompanyLookOf(g_ownSlot.companyCopy);
    if (look >= 0) {
        char name[16];
        // Look 3 loads picto13.
        std::snprintf(name, sizeof name, "picto%d", static_cast<int>(10 + look));
        LoadSprite(companyPicture, name, 1);
    }
    slotPicture.Unload();
    if (IsLine(line)) {
        char name[16];
        std::snprintf(name, sizeof name, "compos%d", static_cast<int>(line));
        LoadSprite(slotPicture, name, 0);
    }
    LoadSprite(nameBacking, "widget05", 0);
    // One loaded picture serves two widgets, each holding its own frame. The bracket and the
    // pointer below work the same way, with frames 0 and 1.
    nameBacking.ShareImages(levelBacking);
    levelBacking.anim.Hold(0);
    LoadSprite(listBracket, "widget09", 0);
    listBracket.ShareImages(namePointer);
    namePointer.anim.Hold(1);
}

// Adds the widgets of the three pages together, though they overlap. SetPage must run afterwards
// to leave one page's set visible, which Enter does through ShowOverview.
void ProdScreen::PlaceWidgets() {
    Screen& s = *this;
    Label(s, title, kTitleFont, 420, 150, 750, 165);
    Label(s, subtitle, kTitleFont, 420, 170, 750, 185);

    PlaceSprite(s, companyPicture, 433, 200);
    Label(s, nameCaption, kCaptionFont, 560, 260, 760, 275);
    PlaceSprite(s, nameBacking, 571, 290);
    // The field is its box, the decoration's 108 by 22 pixels.
    PlaceLabel(nameField, kTextFont, 575, 290, 678, 311);
    // This limits what can be typed; KeepName separately limits what is stored.
    nameField.maxLength = 21;
    nameField.mode = kInputAnyText;
    nameField.editState = kEditIdle;
    nameField.SetCommand(kName, 0, 0, 0);
    AddWidget(&nameField);
    Label(s, unitCostCaption, kCaptionFont, 485, 365, 685, 380);
    Label(s, unitCost, kTextFont, 500, 380, 700, 395);
    Label(s, devCostCaption, kCaptionFont, 485, 410, 685, 425);
    Label(s, devCost, kTextFont, 500, 425, 700, 440);
    Label(s, statusCaption, kCaptionFont, 485, 455, 685, 470);
    Label(s, status, kTextFont, 500, 470, 700, 485);

    PlaceSprite(s, slotPicture, 433, 200);
    // The page's sheet ends at x 765: no label runs through its border.
    Label(s, slotNameCaption, kCaptionFont, 565, 205, 760, 220);
    Label(s, slotName, kTextFont, 580, 220, 760, 235);
    Label(s, slotStatusCaption, kCaptionFont, 565, 245, 760, 260);
    Label(s, slotStatus, kTextFont, 580, 260, 760, 275);
    Label(s, progressCaption, kCaptionFont, 565, 280, 760, 295);
    progress.left = 580;
    progress.top = 310;
    progress.value = 0;
    progress.style = 0;
    AddWidget(&progress);
    Label(s, slotDescriptionCaption, kCaptionFont, 430, 350, 630, 365);
    for (int i = 0; i < kProdDescriptionLines; ++i)
        Label(s, slotDescription[i], kTextFont, 445, static_cast<u16>(365 + 15 * i), 760,
              static_cast<u16>(380 + 15 * i));
    Label(s, slotLevelCaption, kCaptionFont, 430, 460, 530, 475);
    Label(s, slotLevel, kTextFont, 445, 475, 545, 490);
    Label(s, slotCostCaption, kCaptionFont, 545, 460, 645, 475);
    Label(s, slotCost, kTextFont, 560, 475, 660, 490);
    PlaceButton(s, change, 92, 440, 516, kChange);
    Label(s, changeCaption, kTextFont, 465, 522, 665, 537);

    // The command given here is a starting value, since the slot's page and the browser each set
    // their own. The button is hidden on the overview.
    PlaceButton(s, leftAction, 308, 698, 532, kInstall);
    PlaceButton(s, cancel, 312, 736, 532, kCancel);

    PlaceSprite(s, listBracket, 416, 208);
    PlaceButton(s, listButtons[0], 92, 430, 202, kListToResearch);
    PlaceButton(s, listButtons[1], 92, 430, 232, kListInResearch);
    Label(s, listCaptions[0], kTextFont, 456, 208, 750, 223);
    Label(s, listCaptions[1], kTextFont, 456, 238, 750, 253);
    Label(s, browserNameCaption, kCaptionFont, 430, 300, 630, 315);
    PlaceSprite(s, namePointer, 436, 320);
    Label(s, browserName, kTextFont, 445, 315, 645, 335);
    PlaceButton(s, previous, 500, 647, 310, kPrevious);
    PlaceButton(s, next, 504, 672, 310, kNext);
    // Set after PlaceButton, which switches repeating off. A held button then keeps stepping
    // through the list.
    previous.autoRepeat = 1;
    next.autoRepeat = 1;
    Label(s, browserStatusCaption, kCaptionFont, 430, 345, 630, 360);
    Label(s, browserStatus, kTextFont, 445, 360, 645, 375);
    Label(s, browserDescriptionCaption, kCaptionFont, 430, 390, 630, 405);
    for (int i = 0; i < kProdDescriptionLines; ++i)
        Label(s, browserDescription[i], kTextFont, 445, static_cast<u16>(405 + 15 * i), 760,
              static_cast<u16>(420 + 15 * i), true);
    Label(s, browserLevelCaption, kCaptionFont, 430, 500, 530, 515);
    PlaceSprite(s, levelBacking, 455, 525);
    Label(s, browserLevel, kTextFont, 460, 515, 545, 530);
    PlaceButton(s, levelDown, 88, 577, 515, kLevelDown);
    PlaceButton(s, levelUp, 84, 602, 515, kLevelUp);
    Label(s, browserCostCaption, kCaptionFont, 545, 500, 645, 515);
    Label(s, browserCost, kTextFont, 560, 515, 660, 530);
}

// Rebuilds the screen from nothing: the panel and background, then the widgets, their pictures and
// the product's name, then the preview. The order counts at the end, where the preview slots are
// filled before the assembled product is drawn from them.
void ProdScreen::Enter() {
    Screen::Enter();
    focus = nullptr;
    hovered = nullptr;
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
    // Opens the clip to the full display, whatever the last screen left in it.
    g_clipRect = ClipRegion{0, 0, Display::kWidth, Display::kHeight};

    // 1. The panel's fixed layout and the picture.
    g_interPanel.SetState(InterPanel::kFixed);
    LoadBackground();
    redrawCountdown = kRedrawFrames;

    // 2. The buttons every page has, the spin and zoom, the tabs of the line.
    PlaceBackButton(back);
    AddWidget(&back);
    PlaceHelpButton(help);
    AddWidget(&help);
    g_scene3d.ResetSpin();
    g_scene3d.StartZoomIn();
    const i32 line = g_game.productLine;
    for (int k = 0; k < kProdSlots; ++k) {
        // A line outside the table gets silent tabs and, below, the first line's tab frames, so
        // the table is not read out of range.
        g_prodTabVoices[k] = IsLine(line) ? kTabVoices[line][k] : -1;
        const u16 frame = IsLine(line) ? kTabFrames[line][k] : kTabFrames[0][k];
        // The tabs stand 44 pixels apart, from x 416 for slot 0 to 548 for slot 3.
        PlaceButton(*this, tabs[k], frame, static_cast<u16>(416 + 44 * k), 83,
                    static_cast<u16>(kFirstTab + k));
    }

    // 3. Every other widget, the art, the overview's texts and the product's name.
    PlaceWidgets();
    LoadArt();
    ShowOverviewTexts();
    const i32 own = g_ownSlot.companyCopy;
    nameField.Clear();
    if (IsCompanySlot(own)) {
        u32 length = 0;
        // The stored name's length comes back through the last argument, and the field is filled
        // by that length.
        const char* name = UnpaddedName(g_products[own].name, kNameKept, length);
        nameField.SetText(name, length);
    }

    // The preview shows the installed design, even after a browse left through the mail line.
    if (IsCompanySlot(own)) {
        // Browsing writes its model into the preview slot at once, so the installed components are
        // put back here before the product is shown.
        for (int k = 0; k < kProdSlots; ++k)
            if (const Component* c = ComponentById(g_components, g_products[own].componentIds[k]);
                c && c->id != 0)
                SetPreviewSlot(k, c->previewModelId);
    }

    // 4. The overview.
    ShowOverview();

    // 5. The whole product, and the panel with no buttons.
    ShowWholeProduct(line);
    g_interPanel.SetButtonCount(0);
    g_interPanel.AttachTo(this);
    g_interPanel.SetOwnerScreen(this);
    g_interPanel.ClearLists();
    g_interPanel.BuildLists();
}

// Undoes Enter: the widgets leave the screen before their pictures are released. The focus and
// hover pointers are cleared because they may point to widgets just removed.
void ProdScreen::Leave() {
    ClearOpen();
    StopSoundChannelsButTheClick();
    RemoveAllWidgets();
    focus = nullptr;
    hovered = nullptr;
    // Widgets that share a picture are unloaded one by one too, since both hold it.
    for (SpriteWidget* s :
         {&listBracket, &namePointer, &nameBacking, &levelBacking, &companyPicture, &slotPicture})
        s->Unload();
}

// Copies part of the background back after cutting the rectangle to the display. A cursor 32 wide
// at x -5 restores 0 to 27; a rectangle wholly outside is skipped.
void ProdScreen::RestoreRect(i32 left, i32 top, i32 right, i32 bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, static_cast<i32>(Display::kWidth));
    bottom = std::min(bottom, static_cast<i32>(Display::kHeight));
    if (left >= right || top >= bottom) return;
    CopyBackgroundRect(Rect{left, top, right, bottom});
}

// Draws one frame: the background is repaired first, then the panel, widgets, model and cursor go
// on in that order. The cursor positions are recorded last for the next frames to clean up.
void ProdScreen::Draw() {
    Display& d = g_display;
    Surface& screen = d.backBuffer;
    target = &screen;

    // 1. The background: restored, read again, or copied whole while the countdown runs.
    if (RestoreLostPicture()) {
        // A restored picture starts the countdown again, so the whole background is renewed and
        // not just the parts below.
        redrawCountdown = kRedrawFrames;
    } else if (PictureToRead(redrawCountdown, screen)) {
        LoadBackground();
    }

    // 2. What the last frames drew over: the cursor, the preview and the page.
    const MouseCursor& cursor = g_mouseCursor;
    // Clears the cursor at both remembered positions, the older first, since either may lie
    // outside the repainted parts.
    for (const i32 x : {0, 1}) {
        const i32 cx = x ? cursorX : previousX, cy = x ? cursorY : previousY;
        RestoreRect(cx, cy, cx + cursor.lastWidth, cy + cursor.lastHeight);
    }
    for (const Rect& r : kRepainted) RestoreRect(r.left, r.top, r.right, r.bottom);

    // 3. The model is drawn over the widgets, the panel's widgets and the cursor over it.
    g_scene3d.Transform(g_sceneModels, g_app.frameTime, g_game.productLine);
    g_interPanel.DrawBackground();
    // The lock spans the drawing from the panel to the cursor, and the panel's background is drawn
    // before it. Keep later drawing calls on the matching side.
    screen.Lock();
    g_interPanel.Draw();
    DrawWidgets();
    g_scene3d.DrawFaces(g_sceneModels, FillTargetOf(screen));
    g_interPanel.DrawWidgets(&screen);
    g_mouseCursor.Draw(g_input.mouseX, g_input.mouseY, target);
    screen.Unlock();

    // 4. The gauge follows the development.
    ShowProgress();

    // The last position moves to previous before the new one overwrites it; swapped, both would
    // hold the same point.
    previousX = cursorX;
    previousY = cursorY;
    // Stores the picture's corner, not the pointer's tip: mouse x 100 with a hot spot of 4 gives
    // 96. The clamp keeps the value within 16 bits.
    cursorX = static_cast<i16>(std::clamp<i32>(g_input.mouseX - cursor.lastHotX, -32768, 32767));
    cursorY = static_cast<i16>(std::clamp<i32>(g_input.mouseY - cursor.lastHotY, -32768, 32767));
}
