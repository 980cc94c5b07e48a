#include "app/Startup.h"

#include <cstring>

#include "app/FirstScreenData.h"
#include "app/NetBinding.h"
#include "media/CdAudio.h"
#include "media/EffectSounds.h"
#include "media/MusicPlaylist.h"
#include "media/SoundChannels.h"
#include "net/NetProtocol.h"
#include "net/NetReceiveThread.h"
#include "screens/lobby/NetScreens.h"
#include "net/NetSession.h"
#include "office/Building.h"
#include "office/CharacterPool.h"
#include "office/OfficeArt.h"
#include "office/OfficeMap.h"
#include "office/Premises.h"
#include "office/OfficeView.h"
#include "office/Room.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "screens/mail/ResearchReports.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/Hooks.h"
#include "shell/InputDevices.h"
#include "shell/WindowTimers.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/SimHooks.h"
#include "sim/core/Tables.h"
#include "ui/Button.h"
#include "ui/ButtonBank.h"
#include "ui/ClipRegion.h"
#include "ui/JaugeBank.h"
#include "ui/MouseCursor.h"
#include "ui/TextFormats.h"
#include "ui/TextInputField.h"
#include "ui/TitleBanks.h"
#include "viewer3d/ComponentTexts.h"
#include "viewer3d/Math3D.h"
#include "viewer3d/PreviewContent.h"
#include "viewer3d/Scene3D.h"

namespace startup {

namespace {

const char* g_settingsPath = nullptr;

struct GlobalStep {
    const char* name;
    void (*construct)();
    void (*destroy)();
};

// The game's construction order; destruction runs the table backwards.
const GlobalStep kGlobals[] = {
    {"application", [] { g_app.Construct(); }, nullptr},
    {"sine table", [] { BuildSineTable(); }, nullptr},
    {"network session",
     [] {
         g_netSession.Construct();
         NetProtocolReset();
     },
     [] { g_netSession.Destroy(); }},
    {"display", [] { g_display.Construct(); }, [] { g_display.Destroy(); }},
    {"input devices", [] { g_input.Construct(); }, [] { g_input.Release(); }},
    {"settings file",
     [] {
         g_iniFile.Construct();
         if (g_settingsPath) g_iniFile.SetPath(g_settingsPath);
     },
     nullptr},
    {"registry key", [] { CreateRegistryKey(); }, nullptr},
    {"directories", [] { g_directories.Construct(); }, nullptr},
    {"event queue", [] { g_eventQueue.Reset(); }, nullptr},
    {"mouse cursor", [] { g_mouseCursor.Construct(); }, [] { g_mouseCursor.Destroy(); }},
    {"cd audio", [] { g_cdAudio.Construct(); }, nullptr},
    {"music playlist", [] { g_musicPlaylist.Construct(); }, nullptr},
    {"sound", [] { ConstructSoundObjects(); }, [] { ReleaseSoundObjects(); }},
    {"3d scene",
     [] {
         g_scene3d.Construct();
         InitProductMeshes();
         InitPreviewSlots();
     },
     nullptr},
    {"clip region", [] { g_clipRect = kInitialClipRect; }, nullptr},
    // The caret all fields share starts shown, as at program start.
    {"caret blink", [] { TextInputField::ResetCaretBlink(); }, nullptr},
    {"interface banks", nullptr,
     [] {
         ReleaseJaugeBank();
         ReleaseButtonBank();
     }},
    {"office art", nullptr, [] { ReleaseOfficeArt(); }},
    {"title banks", nullptr, [] { ReleaseTitleBanks(); }},
    {"text formats", [] { ResetTextFormats(); }, nullptr},
    {"buttons",
     [] {
         Button::ResetRepeat();
         // The caret's blink starts afresh, as in a new process.
         TextInputField::ResetCaretBlink();
     },
     nullptr},
    {"screens",
     [] {
         ConstructGameScreens();
         ConstructNetScreens();
     },
     nullptr},
    {"premises maps", [] { ConstructPremisesMaps(); }, nullptr},
    {"buildings", [] { ConstructBuildings(); }, nullptr},
    {"simulation tables", [] { ConstructSimTables(); }, nullptr},
    {"game", [] { g_game.Construct(); }, nullptr},
};

int g_constructed = 0;

// The screens whose texts the loading screen reads, in this order: the virtual desk, office,
// main menu, world map, options, competitor network, web sites, inbox, finance, marketing,
// message reader, the five distribution screens (regions 0, 1, 3, 4, 2), product-line choice,
// credits, then the network set-up, hosting, session list, lobby, region choice and network
// error screens.
Screen* const kTextScreens[] = {
    &g_virtualDeskScreen, &g_officeScreen,      &g_mainMenuScreen,
    &g_mapScreen,         &g_menuConfigScreen,  &g_gNetworkScreen,
    &g_siteScreen,        &g_inboxScreen,       &g_finaScreen,
    &g_marktScreen,       &g_messgScreen,       &g_distribScreens[0],
    &g_distribScreens[1], &g_distribScreens[3], &g_distribScreens[4],
    &g_distribScreens[2], &g_selecProdScreen,   &g_creditsScreen,
    &g_rezoSetupScreen,   &g_rezoSessionScreen, &g_rezoSessionListScreen,
    &g_rezoPlayersScreen, &g_rezoZoneScreen,    &g_rezoErrorScreen,
};

}  // namespace

void SetSettingsPath(const char* path) { g_settingsPath = path; }

bool ConstructGlobals(bool requireData) {
    NoteMainThread();
    for (const GlobalStep& step : kGlobals) {
        if (step.construct) step.construct();
        ++g_constructed;
        // Before anything reads a file: without its data, or with data too damaged for the
        // first screen, the game would open a window that cannot be used and name every file
        // it misses.
        if (requireData && std::strcmp(step.name, "directories") == 0 &&
            (!CheckDataDirectory() || !ReadFirstScreenData()))
            return false;
    }
    return true;
}

void DestroyGlobals() {
    // Nothing may be handled on the receive thread while its tables go.
    NetStopReceiveThread();
    while (g_constructed > 0) {
        const GlobalStep& step = kGlobals[--g_constructed];
        if (step.destroy) step.destroy();
    }
}

void BindHooks() {
    ShellHooks& h = g_shellHooks;
    h = ShellHooks{};
    KillAllWindowTimers();  // no callback outlives the game that set it
    h.characterPoolUpdate = [] { g_characterPool.Update(); };
    h.clockRunning = [] { return g_game.ClockRunningNow(); };
    h.dayInterval = [] { return g_game.GetDayInterval(); };
    h.dayTick = [] { g_game.DayTick(); };
    h.gameReset = [] { g_game.Reset(); };
    h.cdStop = [] { g_cdAudio.Stop(); };
    h.initCdAudio = [] {
        g_cdAudio.Open();
        g_musicPlaylist.FillLaunchEntries();
    };
    h.initSound = [] {
        CreateSoundDevice();
        CreateSoundChannels();
    };
    h.loadEffectSounds = [] { LoadEffectSounds(); };
    h.initInput = [] {
        if (g_input.Create()) g_input.Acquire();
    };
    h.inputPoll = [] { g_input.Poll(); };
    h.handleMouse = [](Screen* screen) { screen->HandleMouse(); };
    h.stopSoundChannels = [] { StopSoundChannels(); };
    h.initCursor = [] { g_mouseCursor.ConvertPixels(&g_display.backBuffer); };
    h.inputAcquire = [] { g_input.Acquire(); };
    h.inputUnacquire = [] { g_input.Unacquire(); };
    h.inputRelease = [] { g_input.Release(); };
    // The logo video, then the loading screen, then the network set-up.
    h.showFirstScreen = [] {
        g_videoScreen.keepMusic = 1;
        PlayVideoScreen("logo.mpg", &g_loadingScreen, false);
    };
    g_loadingScreen.textScreens = kTextScreens;
    g_loadingScreen.textScreenCount =
        static_cast<int>(sizeof kTextScreens / sizeof kTextScreens[0]);
    g_loadingScreen.next = &g_rezoSetupScreen;
    // The lobby's launch leads to the desk; the choice screens stop the logo's music.
    g_netScreenHooks.launchedScreen = &g_virtualDeskScreen;
    g_netScreenHooks.clearVideoKeepMusic = [] { g_videoScreen.keepMusic = 0; };
    // The end-of-game checks ask whether anyone is at work.
    g_deskAnyStaffActive = [] { return g_characterPool.AnyActive() != 0; };

    // The office, screens and sound bind theirs as they land.
    g_simHooks = SimHooks{};
    g_simHooks.resetInterPanel = [] { g_interPanel.Reset(); };
    g_simHooks.resetInboxScreen = [] { InboxScreen::ResetForNewGame(); };
    g_simHooks.loadResearchReports = [](i32 line) { LoadResearchReports(line); };
    // Player mail arrives on the receive thread, whose sounds wait for the next frame.
    g_simHooks.playMailSound = &PlayMailSoundSafely;
    // The mails name components by the product line's name table of the design texts.
    g_simHooks.componentName = [](i32 id) -> const char* {
        return id >= 1 && id < kComponentTextIds ? g_productTexts.componentNames[id] : "";
    };
    // The preview is drawn into the back buffer, so its textures take that surface's format.
    g_simHooks.loadProductTypeData = [](i32 line) {
        LoadProductTypeData(line, PixelFormatOf(g_display.backBuffer));
    };
    g_simHooks.setPreviewSlot = [](i32 slot, i32 modelId) { SetPreviewSlot(slot, modelId); };
    g_simHooks.showPreviewSlots = [](i32 line) {
        ShowPreviewSlots(line, PixelFormatOf(g_display.backBuffer));
    };
    // The office's part of a new game, and the furniture the day step and the world map touch.
    g_simHooks.addRegionItem = [](i32 frame, i32 objectType) {
        return AddRegionItem(frame, objectType);
    };
    g_simHooks.rebuildPremises = [](i32 premises) { RebuildPremises(premises); };
    g_simHooks.resetOfficeFurniture = [] { ResetOfficeFurniture(); };
    g_simHooks.resetOfficeScreen = [] { OfficeResetForNewGame(); };
    // What the furniture and the staff ask of the office screen.
    g_officeScreenHooks = OfficeScreenHooks{};
    BindOfficeScreenHooks();
    g_simHooks.resetCharacterPool = [] { g_characterPool.ResetAll(); };
    // The product's readiness and launch switch the test desk and the open space.
    g_simHooks.setTestDesksWorking = [] {
        if (g_testRoom) g_testRoom->SetDesksWorking();
    };
    g_simHooks.setTestDesksIdle = [] {
        if (g_testRoom) g_testRoom->SetDesksIdle();
    };
    g_simHooks.setOpenSpaceSeatsWorking = [] {
        if (g_openSpaceRoom) g_openSpaceRoom->SetAllSeatsWorking();
    };
    g_simHooks.highlightItemFrames = [](i32 category) {
        if (g_researchRoom && category >= 0 && category <= 255)
            g_researchRoom->HighlightItemFrames(static_cast<u8>(category));
    };
    g_simHooks.unhighlightItemFrames = [](i32 category) {
        if (g_researchRoom && category >= 0 && category <= 255)
            g_researchRoom->UnhighlightItemFrames(static_cast<u8>(category));
    };
    BindNetworkHooks();
}

}  // namespace startup
