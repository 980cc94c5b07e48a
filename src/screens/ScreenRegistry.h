// How one screen reaches another: by its name here, without seeing the other's type, so that a
// change to one screen's header rebuilds that screen alone. A screen includes its own header,
// the parts it shares with others and this; the start-up, the registry's own file and the tests
// see every screen's header through screens/GameScreens.h.
#pragma once

#include "shell/Types.h"

class Screen;
struct MailRecord;

// The screens the game switches to; the five regions' distribution screens are reached by
// region.
enum class GameScreen : u8 {
    Video,
    Loading,
    Desk,
    Office,
    Finance,
    Marketing,
    Design,
    Map,
    Inbox,
    Reader,
    Network,
    Site,
    MainMenu,
    Options,
    Credits,
    GameOver,
    NetworkSetup,
    Hosting,
    SessionList,
    ProductLine,
    Region,
    Lobby,
    NetworkError,
    // Not a screen: the number of those above. The registry's table holds a row for each, in
    // this order, or the build fails.
    Count,
};
inline constexpr int kGameScreenCount = static_cast<int>(GameScreen::Count);

// The screen of `id`; null, with a line on stderr, for a value that names no screen.
Screen* ScreenOf(GameScreen id);
// The distribution screen of region 0..4; region 0's for any other.
Screen& DistribScreenOf(i32 region);

// The screen becomes current (Application::SwitchScreen), the pending events dropped when
// asked. False for a value that names no screen: nothing switches, nothing is dropped.
bool ShowScreen(GameScreen id, bool dropPending);

// The switches that hand the next screen something first; each screen defines its own.
void ShowDistrib(i32 region, bool dropPending);
// The web site of company slot `company`.
void ShowSite(u8 company, bool dropPending);
// The game over with its reason: 1 to 5 from the desk's end-of-game checks, 6 a lost session.
void ShowGameOver(i32 reason, bool dropPending);
// The reader on `mail`, its return button leading to `returnTo` (null: the inbox); the
// pending events dropped.
void ShowReader(MailRecord* mail, Screen* returnTo);
// The inbox at the scroll position it was left at, as the reader goes back to it.
void ShowInboxAsLeft(bool dropPending);
// The video screen on `name`, to be followed by `next`; nothing without a `next`.
void PlayVideoScreen(const char* name, Screen* next, bool dropPending);
// The session is gone: whatever screen is up ends the game on the network error, dropping what
// was queued.
void EndOnNetworkError();
// The end of the program from a screen: the shutdown (the network thread first, the screens
// left, the game reset, the devices released), then the loop ends with `exitCode`.
void QuitGame(int exitCode = 0);

// Set when the game has ended (the company gone or the final ranking); the main menu then no
// longer leads back to the desk.
extern i32 g_gameOver;
