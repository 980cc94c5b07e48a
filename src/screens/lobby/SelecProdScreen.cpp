#include "screens/lobby/ChoiceScreens.h"

#include <cstring>

#include "media/MusicPlaylist.h"
#include "media/SoundChannels.h"
#include "net/NetProtocol.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/SurfaceImage.h"
#include "sim/core/Game.h"
#include "ui/MouseCursor.h"

constinit SelecProdScreen g_selecProdScreen;
constinit i32 g_selecLine = 0;
constinit i32 g_selecRegion = 0;

namespace {

constexpr i32 kListFont = 17, kDescriptionFont = 25;
// The product picture of each line: frame and place.
constexpr u8 kPictureFrames[SelecProdScreen::kLines] = {1, 0, 2};
constexpr u16 kPictureX[SelecProdScreen::kLines] = {541, 469, 469};
constexpr u16 kPictureY = 88;

}  // namespace

void SelecProdScreen::LoadTexts() {
    RezoScreen::LoadTexts();
    char lines[kStartLineCount][kLineDescriptionSize];
    ReadStartLines(lines);
    CopyStartLine(lineHeadingText, kStartNameSize, lines[0]);
    for (i32 i = 0; i <= kLines; ++i) {
        CopyStartLine(lineNameTexts[i], kStartNameSize, lines[1 + i]);
        CopyStartLine(lineDescriptions[i], kLineDescriptionSize, lines[10 + i]);
    }
    regions.ReadTexts(lines);
}

void SelecProdScreen::Enter() {
    EnterBackground();
    PlaceButton(confirm, 372, 711, 521, kConfirm);
    AddWidget(&confirm);
    // Each entry starts afresh, in step with ChooseLine(0) and regions.Choose(0) below.
    g_selecRegion = g_selecLine = 0;
    PlaceButton(back, 380, 661, 521, kBack);
    if (!g_gameRunning) back.state = kStateDisabled;
    AddWidget(&back);
    PlaceLabel(lineDescription, kDescriptionFont, 100, 214, 320, 66);
    AddWidget(&lineDescription);
    regions.Place(340, 395, 438, 500, 0);
    AddWidget(&regions.description);

    PlaceLabel(lineHeading, kListFont, 37, 117);
    ShowText(lineHeading, lineHeadingText);
    AddWidget(&lineHeading);
    for (i32 j = 0; j < kLines; ++j) {
        const u16 top = static_cast<u16>(147 + 15 * j);
        PlaceLabel(lineNames[j], kListFont, 52, top);
        ShowText(lineNames[j], lineNameTexts[j]);
        AddWidget(&lineNames[j]);
    }
    for (i32 j = 0; j < kLines; ++j) {
        HotZone& z = lineRows[j];
        // Zones are 15 pixels high and meet without gaps: row 0 covers 147 to 162 and row 1 begins
        // at 162. The command encodes the line, which HandleEvent recovers by subtracting
        // kFirstLine.
        z.Place(52, static_cast<u16>(147 + 15 * j), 400, static_cast<u16>(162 + 15 * j),
                static_cast<u16>(kFirstLine + j));
        AddWidget(&z);
    }
    regions.AddList(*this);

    picture.Load("spprod", kDataRoot);
    // The frame is a picture index set by ChooseLine, so the animation must not advance it.
    picture.anim.mode = kAnimStopped;
    picture.shown = kShown;
    regions.map.shown = kShown;
    AddWidget(&picture);
    AddWidget(&regions.map);
    for (i32 j = 0; j < kLines; ++j) {
        // The row arrows borrow the images of arrows[0] instead of loading their own, so that one
        // must stay loaded as long as they are in use.
        regions.arrows[0].ShareImages(lineArrows[j]);
        lineArrows[j].anim.mode = kAnimStopped;
        lineArrows[j].anim.frame = 0;
        lineArrows[j].drawX = 49;
        lineArrows[j].drawY = static_cast<u16>(149 + 15 * j);
        AddWidget(&lineArrows[j]);
    }
    for (SpriteWidget& a : regions.arrows) AddWidget(&a);
    for (HotZone& z : regions.areas) AddWidget(&z);
    ChooseLine(0);
    regions.Choose(0);
    // Both pictures start at frame 1, where phones and region 0 show.
    regions.map.drawX = 495;

    if (g_netScreenHooks.clearVideoKeepMusic) g_netScreenHooks.clearVideoKeepMusic();
    g_musicPlaylist.Reset();
}

void SelecProdScreen::ChooseLine(i32 line) {
    if (line < 0 || line >= kLines) return;
    g_selecLine = line;
    for (i32 j = 0; j < kLines; ++j) lineArrows[j].shown = j == line ? kShown : kHidden;
    picture.anim.frame = kPictureFrames[line];
    picture.drawX = kPictureX[line];
    picture.drawY = kPictureY;
    ShowText(lineDescription, lineDescriptions[line]);
}

void SelecProdScreen::HandleEvent(const UiEvent* event) {
    if (g_app.exitRequested) return;
    const u16 id = event->id;
    if (id >= kFirstLine && id < kFirstLine + kLines) {
        if (event->kind != kEventPressed) return;
        ChooseLine(id - kFirstLine);
        confirm.state = kStateNormal;
        return;
    }
    if (id >= RegionChoice::kFirstCommand && id < RegionChoice::kFirstCommand + kChoiceRegions) {
        if (event->kind != kEventPressed) return;
        g_selecRegion = id - RegionChoice::kFirstCommand;
        regions.Choose(g_selecRegion);
        return;
    }
    if (id == kBack) {
        // Only a running game offers the way back to its desk.
        if (!g_gameRunning || !g_netScreenHooks.launchedScreen) return;
        PlayMenuClick(kEffectCancel);
        ShowWaitCursor();
        g_app.SwitchScreen(g_netScreenHooks.launchedScreen, false);
        return;
    }
    if (id != kConfirm) return;
    PlayMenuClick(kEffectConfirm);
    ShowWaitCursor();
    // The choices are stored before CreatePlayer is called. The region goes to two places, the
    // game and g_startRegion, which the region screen also sets.
    g_game.productLine = g_selecLine;
    g_game.startingRegion = g_selecRegion;
    g_startRegion = g_selecRegion;
    if (NetFailed(g_netSession.CreatePlayer(g_typedCompanyName))) {
        ShowScreen(GameScreen::NetworkError, false);
        return;
    }
    ShowScreen(GameScreen::Lobby, false);
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
}

// The widgets leave the list before their images are unloaded, so none still listed refers to a
// freed image. Unloading arrows[0] also ends the images that the line arrows share.
void SelecProdScreen::Leave() {
    ClearOpen();
    StopSoundChannelsButTheClick();
    RemoveAllWidgets();
    picture.Unload();
    regions.map.Unload();
    regions.arrows[0].Unload();
}

void SelecProdScreen::Draw() {
    Display& d = g_display;
    target = &d.backBuffer;
    // The picture is loaded only when the flag says it is missing. On other frames the kept copy
    // in backBuf covers the previous frame's widgets before they are drawn again.
    if (!g_backgroundLoaded) {
        LoadBackgroundPicture(background_);
        redrawCountdown = kRedrawFrames;
    } else {
        BlitWhole(d.backBuf, d.backBuffer);
    }
    RestoreUnderCursor();
    DrawWidgetsAndCursor();
}
