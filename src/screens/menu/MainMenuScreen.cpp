#include "screens/menu/MainMenuScreen.h"

#include <cstdio>

#include "screens/menu/MenuTexts.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/EventQueue.h"
#include "shell/UiEventIds.h"

constinit MainMenuScreen g_mainMenuScreen;

namespace {

constexpr const char* kPicture = "z_menu";
constexpr i32 kFont = 1, kFontLit = 2;  // "T_Menu00", "T_Menu01": the same shapes, lit

struct MenuItem {
    u16 textX, textY;
    u16 left, top, right, bottom;
    u16 command;
};
// The commands of items 1, 3, 4 and 5 lead to screens the game does not offer: their zones are
// never added, and their texts are drawn dimmed.
constexpr MenuItem kItems[MainMenuScreen::kItemCount] = {
    {273, 210, 273, 200, 600, 250, 1200},
    {273, 250, 273, 240, 600, 279, MainMenuScreen::kBackToDesk},
    {273, 290, 273, 280, 600, 315, 1201},
    {273, 330, 273, 320, 600, 355, 1202},
    {273, 370, 273, 360, 600, 400, 1203},
    {273, 410, 273, 400, 600, 439, MainMenuScreen::kOptions},
    {273, 450, 273, 440, 600, 470, MainMenuScreen::kCredits},
    {273, 490, 273, 480, 600, 515, MainMenuScreen::kQuit},
};
constexpr int kDeskItem = 1;

// The item whose zone posts `command`, or -1.
int ItemOf(u16 command) {
    for (int i = 0; i < MainMenuScreen::kItemCount; ++i)
        if (kItems[i].command == command) return i;
    return -1;
}

bool ItemAnswers(int item) {
    switch (kItems[item].command) {
    case MainMenuScreen::kBackToDesk:
    case MainMenuScreen::kCredits:
    case MainMenuScreen::kQuit: return true;
    case MainMenuScreen::kOptions: return g_isHost != 0;
    default: return false;
    }
}

}  // namespace

void QuitGame(int exitCode) {
    g_app.ShutDown();
    g_app.RequestExit(exitCode);
}

void MainMenuScreen::LoadTexts() {
    Screen::LoadTexts();
    std::FILE* f = OpenDataFile("menu.src", "rb", kDataRoot);
    for (TextLabel& t : texts) {
        char line[256];
        if (ReadTextLine(f, line, sizeof line) > 0) SetLabelText(t, line);
    }
    if (f) std::fclose(f);
}

void MainMenuScreen::Enter() {
    EnterMenuPicture(kPicture);
    for (int i = 0; i < kItemCount; ++i) {
        const MenuItem& m = kItems[i];
        PlaceMenuLabel(texts[i], kFont, m.textX, m.textY);
        HotZone& z = zones[i];
        z.left = m.left;
        z.top = m.top;
        z.right = m.right;
        z.bottom = m.bottom;
        z.state = kStateNormal;
        z.SetCommand(m.command, 0, 0, 0);
        AddWidget(&texts[i]);
    }
    // Every item is drawn; one that does not answer here is drawn dimmed, so that the player
    // sees it is not offered: the desk once the game has ended, the options on a machine that
    // joined, and the items that lead nowhere.
    for (int i = 0; i < kItemCount; ++i) {
        if (ItemAnswers(i)) AddWidget(&zones[i]);
        if (!ItemAnswers(i) || (i == kDeskItem && g_gameOver)) texts[i].state = kStateDisabled;
    }
}

void MainMenuScreen::Draw() { DrawMenu(kPicture, false); }

void MainMenuScreen::HandleEvent(const UiEvent* event) {
    if (g_app.exitRequested) return;
    if (event->id == kSessionLostEvent) {
        EndOnNetworkError();
        return;
    }
    const int item = ItemOf(event->id);
    // Only the zones on the screen post; an event of another id or a stray one changes nothing.
    if (item < 0 || !ItemAnswers(item)) return;
    const bool deskClosed = item == kDeskItem && g_gameOver;
    switch (event->kind) {
    case kEventOver:
        if (!deskClosed) texts[item].SetFont(kFontLit);
        return;
    case kEventLeft: texts[item].SetFont(kFont); return;
    default: break;
    }
    if (event->id == kQuit) {
        if (event->kind != kEventPressed && event->kind != kEventHeld) return;
        g_eventQueue.DropPending();
        QuitGame();
        return;
    }
    if (event->kind != kEventReleased || deskClosed) return;
    const GameScreen next = event->id == kBackToDesk ? GameScreen::Desk
                            : event->id == kOptions  ? GameScreen::Options
                                                     : GameScreen::Credits;
    PlayMenuClick();
    ShowScreen(next, true);
}
