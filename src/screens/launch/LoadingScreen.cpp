#include "screens/launch/LoadingScreen.h"

#include "media/SoundSample.h"
#include "media/SoundSettings.h"
#include "office/OfficeArt.h"
#include "screens/InterPanel.h"
#include "screens/office/TaskNames.h"
#include "screens/ScreenPicture.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/SurfaceImage.h"
#include "sim/core/NewGame.h"
#include "ui/TextFormats.h"

constinit LoadingScreen g_loadingScreen;

namespace {

constexpr const char* kPicture = "Loading.tga";

bool g_pictureReported = false;

void LoadPicture() { LoadScreenPicture(kPicture, g_pictureReported, PictureMiss::BlackUntilEnter); }

}  // namespace

void LoadingScreen::Enter() {
    Screen::Enter();
    LoadPicture();
    // The picture stands in both buffers the player may see while the rest loads.
    for (int i = 0; i < 2; ++i) {
        Draw();
        g_display.Present();
    }

    const Surface* back = &g_display.backBuffer;
    LoadInterfaceBanks(back);
    LoadDeskAnimationBanks(back);
    g_display.pda.ReadFormat();
    for (int i = 0; i < textScreenCount; ++i)
        if (textScreens[i]) textScreens[i]->LoadTexts();
    LoadOfficeBanks(back);

    ReadTextFormats();
    g_interPanel.Init();
    ReadTaskNames();

    const SoundSettings sound = ReadSoundSettings();
    g_effectsVolume = sound.effectsVolume;
    g_musicVolume = sound.musicVolume;
    g_scrollSpeed = sound.scrollOption;
    SetScrollSpeed(g_scrollSpeed);

    if (next) g_app.SwitchScreen(next, false);
}

void LoadingScreen::Draw() {
    Display& d = g_display;
    target = &d.backBuffer;
    if (g_backgroundLoaded) BlitWhole(d.backBuf, d.backBuffer);
    else LoadPicture();
}
