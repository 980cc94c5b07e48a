/*
 * Lets the player choose a starting region and then creates the player in the session. A region
 * click updates g_zoneRegion and the display, while OK copies the choice to g_startRegion and
 * moves on to the lobby if CreatePlayer succeeds.
 */
#include "screens/lobby/ChoiceScreens.h"

#include <cstring>

#include "media/MusicPlaylist.h"
#include "net/NetProtocol.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "sim/core/NewGame.h"
#include "ui/MouseCursor.h"

constinit RezoZoneScreen g_rezoZoneScreen;
constinit i32 g_zoneRegion = 0;

void RezoZoneScreen::LoadTexts() {
    RezoScreen::LoadTexts();
    char lines[kStartLineCount][kLineDescriptionSize];
    ReadStartLines(lines);
    regions.ReadTexts(lines);
}

void RezoZoneScreen::Enter() {
    EnterBackground();
    regions.Place(117, 420, 214, 280, -100);
    AddWidget(&regions.description);
    regions.AddList(*this);
    for (SpriteWidget& a : regions.arrows) AddWidget(&a);
    regions.map.shown = kShown;
    regions.AddMap(*this);
    regions.Choose(0);
    ShowText(regions.description, regions.descriptions[g_zoneRegion]);
    regions.map.drawX = 495;
    // The hook is optional and is skipped when none is installed.
    if (g_netScreenHooks.clearVideoKeepMusic) g_netScreenHooks.clearVideoKeepMusic();
    g_musicPlaylist.Reset();
    PlaceButton(ok, 372, 711, 521, kOk);
    AddWidget(&ok);
}

void RezoZoneScreen::HandleEvent(const UiEvent* event) {
    if (g_app.exitRequested) return;
    const u16 id = event->id;
    if (id >= RegionChoice::kFirstCommand && id < RegionChoice::kFirstCommand + kChoiceRegions) {
        if (event->kind != kEventPressed) return;
        // Region commands are consecutive, so the offset from the first one is the region index.
        g_zoneRegion = id - RegionChoice::kFirstCommand;
        regions.Choose(g_zoneRegion);
        return;
    }
    if (id != kOk) return;
    PlayMenuClick();
    // The start region changes only on OK; clicks before that touch g_zoneRegion alone.
    g_startRegion = g_zoneRegion;
    ShowWaitCursor();
    // The other screens are reset before the player is created and the lobby is shown.
    ResetScreensForNewGame();
    GoOnAfterNetStep(g_netSession.CreatePlayer(g_typedCompanyName), GameScreen::Lobby);
}

void RezoZoneScreen::Leave() {
    MenuScreen::Leave();
    regions.map.Unload();
    regions.arrows[0].Unload();
}
