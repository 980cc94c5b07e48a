/*
 * Has the host name a session and creates it. HandleEvent reads the typed name on OK, and a name
 * that IsListedName refuses only reveals the notice, leaving the player here to try again. An
 * accepted name goes to HostSession, whose result leads to the product line screen or to the
 * network error screen.
 */
#include "screens/lobby/RezoSessionScreens.h"

#include <cstdio>
#include <cstring>

#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "ui/MouseCursor.h"

constinit RezoSessionScreen g_rezoSessionScreen;

void RezoSessionScreen::LoadTexts() {
    RezoScreen::LoadTexts();
    ShowText(prompt, "Enter a name for your session:");
    ShowText(nameField, "My Session ");
    ShowText(notice,
             "The name must begin with a letter: the other players' lists of sessions "
             "show no other.");
}

void RezoSessionScreen::Enter() {
    EnterBackground();
    PlaceLabel(prompt, kPromptFont, 252, 146);
    PlaceLabel(nameField, kTextFont, 262, 171, 184, 19);
    nameField.wrap = 0;
    PlaceLabel(notice, kTextFont, 252, 210, 300, 60);
    // The notice is added as a widget while hidden, so HandleEvent shows or hides it by its flag
    // alone.
    notice.shown = kHidden;
    PlaceButton(ok, 372, 711, 521, kOk);
    PlaceButton(quit, 380, 661, 521, kQuit);
    for (Widget* w :
         {static_cast<Widget*>(&prompt), static_cast<Widget*>(&nameField),
          static_cast<Widget*>(&notice), static_cast<Widget*>(&ok), static_cast<Widget*>(&quit)})
        AddWidget(w);
    g_isHost = 1;
}

void RezoSessionScreen::HandleEvent(const UiEvent* event) {
    if (g_app.exitRequested) return;
    if (event->id == kQuit) {
        QuitGame();
        return;
    }
    if (event->id != kOk) return;
    PlayMenuClick();
    // Holds 19 characters and the terminator; the size passed on is that of this buffer.
    char name[kNameSize];
    ReadTypedText(nameField, name, sizeof name);
    // A session no joiner could list would leave its host waiting alone: the host types another.
    if (!IsListedName(name)) {
        notice.shown = kShown;
        std::fprintf(stderr, "larkmoor: the session name \"%s\" does not begin with a letter\n",
                     name);
        return;
    }
    notice.shown = kHidden;
    ShowWaitCursor();
    if (NetFailed(g_netSession.HostSession(name))) {
        ShowScreen(GameScreen::NetworkError, false);
        return;
    }
    // Where the others reach this session: the typed address with the port the session took.
    char at[64];
    // The address serves only the log line; without it the session goes on just the same.
    if (g_netSession.BoundAddressText(at, sizeof at))
        std::fprintf(stderr, "larkmoor: hosting the session \"%s\" at %s\n", name, at);
    ShowScreen(GameScreen::ProductLine, false);
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
}
