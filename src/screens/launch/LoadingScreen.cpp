/*
 * Does the start-up reading in one go inside Enter, with its picture already on display, and then
 * hands over to the next screen. The start-up must have set the text screens and `next` before the
 * switch here. LoadPicture fills the composition buffer, Draw copies it to the back buffer, and
 * the later steps fill the shared banks, texts and settings.
 */
#include "screens/launch/LoadingScreen.h"

#include <cstdio>
#include <cstring>

#include "media/SoundSample.h"
#include "media/SoundSettings.h"
#include "office/OfficeArt.h"
#include "screens/launch/InterPanel.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/SurfaceImage.h"
#include "shell/Tga.h"
#include "sim/core/NewGame.h"
#include "ui/TextFormats.h"

constinit LoadingScreen g_loadingScreen;
constinit char g_taskNames[kTaskNameCount][kTaskNameSize] = {};

namespace {

constexpr const char* kPicture = "Loading.tga";

void LoadPicture() {
    SurfaceImage& bg = g_backgroundImage;
    bool read = false;
    if (std::FILE* f = OpenDataFile(kPicture, "rb", kDataRoot)) {
        bool whole = false;
        read = LoadTga(bg, f, &whole);
        std::fclose(f);
        if (!read)
            std::fprintf(stderr, "larkmoor: %s is not a picture the loading screen can show\n", kPicture);
        else if (!whole)
            std::fprintf(stderr, "larkmoor: %s ends before its last row; the rest is left as it was\n",
                         kPicture);
    }
    if (!read && bg.surface) ColourFill(*bg.surface, 0);
    // Set after a failure too: Draw then copies the black buffer instead of opening the file again
    // at each frame.
    g_backgroundLoaded = 1;
}

}  // namespace

bool ReadTaskNames() {
    std::FILE* f = OpenDataFile("taches.src", "rb", kDataRoot);
    if (!f) {
        std::fprintf(stderr, "larkmoor: taches.src is missing; the task names keep their values\n");
        return false;
    }
    char line[kTaskNameSize];
    for (char(&name)[kTaskNameSize] : g_taskNames) {
        const int n = ReadLine(f, line, kTaskNameSize);
        // A blank line inside the file also gives 0, but without the end of file, and becomes an
        // empty name. At the end the remaining names keep what they held.
        if (n == 0 && std::feof(f)) break;
        // One byte more than the length takes the terminating zero along.
        std::memcpy(name, line, static_cast<size_t>(n) + 1);
    }
    std::fclose(f);
    return true;
}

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

    // Comes last, so the next screen finds the banks, texts and volumes in place. Without a next
    // screen the loading picture stays up.
    if (next) g_app.SwitchScreen(next, false);
}

void LoadingScreen::Draw() {
    Display& d = g_display;
    target = &d.backBuffer;
    if (g_backgroundLoaded) BlitWhole(d.backBuf, d.backBuffer);
    else LoadPicture();
}
