/*
 * Turns mouse events on rectangles laid over the continents into opening a region's store or
 * buying the region, and paints the map with its company markers. Enter builds the widgets and
 * loads the continent art, event handling changes the cursor shape or the hover code, and Draw
 * reads both, so the current mode lives in g_mouseCursor.shape. The picture stays in one back
 * buffer between frames: whatever must disappear is copied back from the background, or
 * redrawCountdown is set so that the picture is read again. Leave releases the continent art that
 * Enter loaded.
 */
#include "screens/world/MapScreen.h"

#include <algorithm>
#include <cstdio>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "screens/InterPanel.h"
#include "screens/ScreenCommands.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/InputDevices.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/company/CompanyLook.h"
#include "sim/core/Game.h"
#include "sim/core/SimHooks.h"
#include "sim/market/Distribution.h"
#include "ui/Blitters.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"

constinit MapScreen g_mapScreen;
constinit i32 g_mapHoverRegion = 0;
constinit SpriteBank g_continentsBank;
constinit SpriteImage g_continentsImage;
constinit SpriteWidget g_mapMarkers[kMapMarkerCount];
constinit HotZone g_mapZones[kMapZoneCount];
constinit Button g_mapBackButton;
constinit Button g_mapHelpButton;

// Several rectangles can carry one command, which approximates an irregular outline: 701 has six,
// 702 three. The first entry covers the whole 800 x 600 with 699, a command without a row in
// kMapContinents, so ContinentOf finds nothing for it.
const MapZoneInfo kMapZones[kMapZoneCount] = {
    {699, 0, 0, 800, 600},     {700, 344, 266, 516, 354}, {701, 408, 354, 522, 458},
    {701, 443, 107, 710, 222}, {701, 443, 177, 681, 316}, {701, 413, 192, 525, 242},
    {701, 646, 80, 799, 200},  {701, 175, 290, 316, 528}, {702, 0, 85, 181, 317},
    {702, 180, 75, 213, 288},  {702, 212, 129, 255, 289}, {703, 323, 129, 424, 260},
    {704, 705, 194, 799, 457}, {704, 609, 311, 704, 439}, {705, 0, 350, 144, 450},
};

// Commands 700 and 701 are two parts of one continent and repeat the same hover code, region,
// frames and voice. Hover codes and regions are separate numberings: 702 has hover 2 but region 1,
// 704 has hover 4 but region 2.
const MapContinentInfo kMapContinents[6] = {
    {700, 1, 3, {0, 1}, {340, 152}, {69, 270}, 51}, {701, 1, 3, {0, 1}, {340, 152}, {69, 270}, 51},
    {702, 2, 1, {2, -1}, {0, 0}, {61, 0}, 48},      {703, 3, 0, {3, -1}, {205, 0}, {66, 0}, 49},
    {704, 4, 2, {4, -1}, {594, 0}, {181, 0}, 50},   {705, 5, 4, {5, -1}, {1, 0}, {255, 0}, 52},
};

namespace {

constexpr const char* kBackground = "Z_MAP.tga";
constexpr const char* kMarkerArt = "PICTOSMAP";
constexpr const char* kContinents = "continents";
constexpr u16 kOpenRegionFrame = 120, kBrowseFrame = 60;
constexpr i32 kHelpVoice = 29;
// A region's regional office: frame 4 + r and object type 10 + r of the office items.
constexpr i32 kRegionItemFrame = 4, kRegionItemType = 10;
constexpr ClipRegion kWholeScreen{0, 0, Display::kWidth, Display::kHeight};

struct MarkerOrigin {
    i32 x, y;
};
constexpr MarkerOrigin kMarkerOrigins[4] = {{338, 188}, {100, 200}, {680, 380}, {400, 300}};
constexpr MarkerOrigin kInternetMarkers[8] = {{66, 458}, {89, 458}, {112, 458}, {132, 458},
                                              {57, 482}, {79, 482}, {104, 482}, {127, 482}};

const MapContinentInfo* ContinentOf(u16 command) {
    for (const MapContinentInfo& c : kMapContinents)
        if (c.command == command) return &c;
    return nullptr;
}

// The background copied back over a rectangle, cut to the screen.
void Restore(i32 left, i32 top, i32 width, i32 height) {
    // Cutting keeps the copy on the screen when the cursor's box hangs over an edge: left -3 with
    // width 32 becomes 0 to 29.
    Rect r{std::max(left, 0), std::max(top, 0), std::min(left + width, Display::kWidth),
           std::min(top + height, Display::kHeight)};
    if (r.right <= r.left || r.bottom <= r.top) return;
    CopyBackgroundRect(r);
}

// Slot 0 gets no marker, since k counts from 0 and slots from 1. The flag must be exactly 1 here,
// whereas OpenRegionFor takes any nonzero value as already open.
bool MarkerShown(int region, int k) {
    const i32 slot = k + 1;
    const Company& c = g_companies[slot];
    return CompanyLookOf(slot) >= 0 && IsCompanyActive(slot) && c.regionPresent[region] == 1;
}

}  // namespace

// Regions 0 to 3 set their markers in rows of four, 20 pixels apart, from the region's origin:
// region 1 with k = 6 gives x = 100 + 20 * 2 = 140 and y = 200 + 20 * 1 = 220. An index out of
// range yields (0, 0).
void MapMarkerPlace(int region, int k, i32& x, i32& y) {
    x = y = 0;
    if (k < 0 || k >= 8 || region < 0 || region >= kRegionCount) return;
    // Region 4 has to return before the grid, because kMarkerOrigins holds entries for regions 0
    // to 3 only.
    if (region == 4) {
        x = kInternetMarkers[k].x;
        y = kInternetMarkers[k].y;
        return;
    }
    x = kMarkerOrigins[region].x + 20 * (k % 4);
    y = kMarkerOrigins[region].y + 20 * (k / 4);
}

void MapScreen::LoadTexts() {
    Screen::LoadTexts();
    // Only the first marker loads the art. Enter shares its images with the other 39, so this must
    // have run by then.
    g_mapMarkers[0].Load(kMarkerArt, kDataRoot);
}

void MapScreen::LoadBackground() {
    // A picture that cannot be read leaves the one the buffer held.
    LoadScreenPicture(kBackground, backgroundReported_, PictureMiss::KeepUntilEnter);
}

// The hover code, cursor shape and clip rectangle are globals that outlast a visit, so they are
// set afresh before any widget is added.
void MapScreen::Enter() {
    Screen::Enter();
    g_mouseCursor.shape = kShapeBrowse;
    RemoveAllWidgets();
    g_mapHoverRegion = 0;
    redrawCountdown = kRedrawFrames;
    g_interPanel.SetState(InterPanel::kClosed);
    g_clipRect = kWholeScreen;

    for (int i = 0; i < kMapZoneCount; ++i) {
        const MapZoneInfo& info = kMapZones[i];
        HotZone& z = g_mapZones[i];
        z.Place(info.left, info.top, info.right, info.bottom, info.command);
        AddWidget(&z);
    }

    InterPanel& panel = g_interPanel;
    panel.SetButton(0, kOpenRegionFrame, kOpenRegionCommand);
    panel.SetButton(1, kBrowseFrame, kBrowseCommand);
    panel.SetButtonCount(2);
    panel.AttachTo(this);
    panel.SetOwnerScreen(this);
    panel.markerRows[0] = 577;
    panel.markerRows[1] = 577;
    panel.markerRows[2] = 460;
    panel.ClearLists();
    PlaceBackButton(g_mapBackButton);
    // The back button goes into the panel's lists, between ClearLists and BuildLists, while the
    // help button is added to this screen itself.
    panel.AddWidgetToAll(&g_mapBackButton);
    panel.BuildLists();

    for (int i = 0; i < kMapMarkerCount; ++i) {
        SpriteWidget& m = g_mapMarkers[i];
        if (i > 0) g_mapMarkers[0].ShareImages(m);
        // Forty markers are five regions of eight companies: i = 13 is region 1, k = 5, and so
        // company slot 6.
        const int region = i / 8, k = i % 8;
        const i32 look = CompanyLookOf(k + 1);
        m.anim.mode = kAnimStopped;
        // The look picks the frame. A slot without one gets frame 0 and stays hidden, since
        // MarkerShown also asks for a look of 0 or more. Draw refreshes only the shown flag, so a
        // look that changes during a visit appears at the next Enter.
        m.anim.frame = static_cast<u8>(look >= 0 ? look : 0);
        i32 x, y;
        MapMarkerPlace(region, k, x, y);
        m.drawX = static_cast<u16>(x);
        m.drawY = static_cast<u16>(y);
        AddWidget(&m);
        m.shown = MarkerShown(region, k) ? kShown : kHidden;
    }

    LoadBackground();
    PlaceHelpButton(g_mapHelpButton);
    AddWidget(&g_mapHelpButton);

    char gfx[32], bnk[32], dsc[32];
    std::snprintf(gfx, sizeof gfx, "%s.gfx", kContinents);
    std::snprintf(bnk, sizeof bnk, "%s.bnk", kContinents);
    std::snprintf(dsc, sizeof dsc, "%s.dsc", kContinents);
    // The image comes first because the bank is given a pointer to it.
    const int image = g_continentsImage.Load(gfx, kDataRoot);
    g_continentsBank.Load(bnk, dsc, &g_continentsImage, kDataRoot);
    const Surface& back = g_display.backBuffer;
    if (image == 1 && back.Exists() && back.mode != 0) g_continentsImage.ConvertToDisplay(&back);
}

void MapScreen::Leave() {
    ClearOpen();
    StopSoundChannelsButTheClick();
    RemoveAllWidgets();
    g_continentsImage.Unload();
    g_continentsBank.Unload();
}

void MapScreen::HandleEvent(const UiEvent* event) {
    // An event taken by the panel, or by the help and lost-session handling after it, does not
    // reach the map.
    if (g_interPanel.HandleEvent(event) || AnswerHelpOrLostSession(*event, kHelpVoice)) return;
    const bool right = event->kind == kEventRightButton;
    switch (event->id) {
    case kBackCommand:
        if (AnswerBack(*event)) g_mouseCursor.shape = kShapeBrowse;
        return;
    case kOpenRegionCommand:
        // Open-region mode starts from the browsing shape only, so the button does nothing while
        // another shape is set. kBrowseCommand has no such test and leads back from any shape.
        if (right || g_mouseCursor.shape != kShapeBrowse) return;
        PlayEffectSound(kEffectChannel, kEffectItem);
        g_mouseCursor.shape = kShapeOpenRegion;
        return;
    case kBrowseCommand:
        if (right) return;
        PlayEffectSound(kEffectChannel, kEffectItem);
        g_mouseCursor.shape = kShapeBrowse;
        return;
    default: break;
    }
    if (const MapContinentInfo* c = ContinentOf(event->id)) OnContinent(*c, event);
}

void MapScreen::OnContinent(const MapContinentInfo& c, const UiEvent* event) {
    switch (event->kind) {
    case kEventRightButton: PlayNewsVoice(c.voice); return;
    case kEventEntered: g_mapHoverRegion = c.hover; return;
    // The highlight was painted into the picture itself, so clearing the hover code is not enough:
    // the countdown makes Draw bring the background back. Entering needs no such step, as the
    // highlight goes on top.
    case kEventLeft:
        g_mapHoverRegion = 0;
        redrawCountdown = kRedrawFrames;
        return;
    case kEventPressed:
    case kEventHeld: break;
    default: return;
    }
    // A held button arrives here like a press. With any cursor shape other than these two, nothing
    // happens.
    if (g_mouseCursor.shape == kShapeBrowse) {
        PlayLeaveClick();
        ShowWaitCursor();
        ShowDistrib(c.region, true);
    } else if (g_mouseCursor.shape == kShapeOpenRegion) {
        OpenRegionFor(c);
    }
}

// The cursor keeps its open-region shape after a purchase, so several regions can be bought in a
// row until the browse button or a right-button release ends the mode.
void MapScreen::OpenRegionFor(const MapContinentInfo& c) {
    const i32 own = g_ownSlot.companyCopy;
    if (!IsCompanySlot(own) || !IsRegion(c.region)) return;
    // Opening charges whatever it is asked: only a region the company lacks is bought.
    if (g_companies[own].regionPresent[c.region] != 0) return;
    PlayEffectSound(kEffectChannel, kEffectConfirm);
    OpenRegion(g_companies, own, c.region);
    // Frame and type follow the region number: region 3 adds an item with frame 7 and type 13. The
    // premises are rebuilt only when the item was added.
    if (SimAddRegionItem(kRegionItemFrame + c.region, kRegionItemType + c.region))
        SimRebuildPremises(kOfficePremises);
}

// Reports only a marker that went from shown to hidden. A newly shown one is drawn over the
// picture by DrawWidgets and needs no fresh background.
bool MapScreen::RefreshMarkers() {
    bool hidden = false;
    for (int i = 0; i < kMapMarkerCount; ++i) {
        SpriteWidget& m = g_mapMarkers[i];
        const bool show = MarkerShown(i / 8, i % 8);
        if (m.shown && !show) hidden = true;
        m.shown = show ? kShown : kHidden;
    }
    return hidden;
}

void MapScreen::Draw() {
    Display& d = g_display;
    Surface& back = d.backBuffer;
    target = &back;
    if (g_input.rightReleased) g_mouseCursor.shape = kShapeBrowse;
    // A marker that went away is painted over with the rest of the picture.
    if (RefreshMarkers()) redrawCountdown = kRedrawFrames;

    // Runs after the marker check, so that a countdown set there counts in this frame, and before
    // all other drawing, which the picture would cover.
    if (PictureToRead(redrawCountdown, back)) LoadBackground();
    // One buffer holds the picture: the cursor of both earlier frames is wiped.
    const MouseCursor& cursor = g_mouseCursor;
    Restore(previousX, previousY, cursor.lastWidth, cursor.lastHeight);
    Restore(cursorX, cursorY, cursor.lastWidth, cursor.lastHeight);

    g_clipRect = kWholeScreen;
    if (g_mapHoverRegion >= 1 && g_mapHoverRegion <= 5 && g_continentsBank.loaded &&
        g_continentsImage.loaded) {
        // Two rows share hover 1 and the same frames, so the loop stops at the first match instead
        // of drawing that highlight twice.
        for (const MapContinentInfo& c : kMapContinents) {
            if (c.hover != g_mapHoverRegion) continue;
            for (int j = 0; j < 2; ++j) {
                const SpriteFrame* f = c.frames[j] >= 0
                                           ? g_continentsBank.Frame(static_cast<u32>(c.frames[j]))
                                           : nullptr;
                if (f)
                    DrawRuns(back, g_continentsImage, *f, c.x[j], c.y[j], RunStyle::Keyed, false);
            }
            break;
        }
    }

    g_interPanel.DrawBackground();
    DrawWidgets();
    g_interPanel.Draw();
    g_interPanel.DrawWidgets(&back);
    // The cursor is drawn last and with the whole screen as its clip, so it can appear over the
    // panel too.
    g_clipRect = kWholeScreen;
    g_mouseCursor.Draw(g_input.mouseX, g_input.mouseY, &back);
    // The boxes shift only once the cursor is drawn, so the next frame wipes this one and the one
    // before. A mouse at 5 with a hot spot of 8 gives -3, which Restore cuts.
    previousX = cursorX;
    previousY = cursorY;
    cursorX = g_input.mouseX - cursor.lastHotX;
    cursorY = g_input.mouseY - cursor.lastHotY;
}
