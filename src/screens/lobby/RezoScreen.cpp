#include "screens/lobby/RezoScreen.h"

#include <cctype>
#include <cstring>

#include "screens/lobby/NetScreens.h"
#include "screens/ScreenPicture.h"
#include "shell/Display.h"
#include "shell/SurfaceImage.h"
#include "sim/company/CompanyLook.h"
#include "ui/ClipRegion.h"

NetScreenHooks g_netScreenHooks;

void RezoScreen::EnterBackground() {
    Screen::Enter();
    g_clipRect = ClipRegion{0, 0, Display::kWidth, Display::kHeight};
    LoadBackgroundPicture(background_);
    redrawCountdown = kRedrawFrames;
}

void RezoScreen::Draw() {
    Display& d = g_display;
    target = &d.backBuffer;
    BlitWhole(d.backBuf, d.backBuffer);
    if (!g_backgroundLoaded) {
        LoadBackgroundPicture(background_);
        redrawCountdown = kRedrawFrames;
    } else if (redrawCountdown > 0) {
        BlitWhole(d.backBuf, d.backBuffer);
        --redrawCountdown;
    }
    RestoreUnderCursor();
    DrawWidgetsAndCursor();
}

i32 CountListedNames(const NetName* names, i32 limit) {
    i32 n = 0;
    while (n < limit && n < kNetListSize && std::isalpha(static_cast<unsigned char>(names[n][0])))
        ++n;
    return n;
}

void PlaceLabel(TextLabel& label, i32 font, u16 x, u16 y, u16 width, u16 height) {
    label.SetFont(font);
    label.left = x;
    label.top = y;
    label.right = static_cast<u16>(x + width);
    label.bottom = static_cast<u16>(y + height);
    label.wrap = width ? 1 : 0;
    label.shown = kShown;
    label.state = kStateNormal;
}

void ShowText(TextLabel& label, const char* text) {
    const u32 n = text ? static_cast<u32>(std::strlen(text)) : 0;
    if (n) label.SetText(text, n);
    else label.Clear();
}

void PlaceButton(Button& b, u16 frame, u16 x, u16 y, u16 command) {
    b.firstFrame = frame;
    b.SetPosition(x, y);
    b.SetCommand(command, 0, 0, 0);
    b.shown = kShown;
    b.state = kStateNormal;
}

namespace {

void Forget(Screen& s) {
    for (Widget*& w : s.widgets) w = nullptr;
    s.widgetCount = 0;
    s.focus = nullptr;
    s.hovered = nullptr;
    s.open = 0;
}

}  // namespace

void ConstructNetScreens() {
    for (Screen* s : {static_cast<Screen*>(&g_rezoSetupScreen), static_cast<Screen*>(&g_rezoSessionScreen),
                      static_cast<Screen*>(&g_rezoSessionListScreen), static_cast<Screen*>(&g_selecProdScreen),
                      static_cast<Screen*>(&g_rezoZoneScreen), static_cast<Screen*>(&g_rezoPlayersScreen),
                      static_cast<Screen*>(&g_rezoErrorScreen)})
        Forget(*s);
    g_netScreenHooks = NetScreenHooks{};
    g_isHost = 0;
    g_gameRunning = 0;
    g_connectionCount = 0;
    g_selectedConnection = 0;
    g_joinChosen = 0;
    g_sessionRowCount = 0;
    g_selectedSession = -1;
    g_selecLine = 0;
    g_selecRegion = 0;
    g_zoneRegion = 0;
    g_lobbyRowCount = 0;
    ResetCompanyLooks();
}
