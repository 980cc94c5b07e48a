/*
 * Shows a network failure as a heading, a message and one button. Entering notes the failure with
 * the application, and the button quits the game; the handler offers no way back to the lobby.
 */
#include "screens/lobby/RezoPlayersScreen.h"

#include "screens/ScreenRegistry.h"
#include "shell/Application.h"

constinit RezoErrorScreen g_rezoErrorScreen;

void RezoErrorScreen::LoadTexts() {
    RezoScreen::LoadTexts();
    ShowText(heading, "Error");
    ShowText(message, "A network error occured...");
}

void RezoErrorScreen::Enter() {
    g_app.NoteFailure();
    EnterBackground();
    PlaceLabel(heading, 25, 252, 146);
    PlaceLabel(message, 24, 262, 171, 284, 229);
    PlaceButton(ok, 380, 711, 521, kOk);
    for (Widget* w : {static_cast<Widget*>(&heading), static_cast<Widget*>(&message),
                      static_cast<Widget*>(&ok)})
        AddWidget(w);
}

void RezoErrorScreen::HandleEvent(const UiEvent* event) {
    // Once an exit is requested, further clicks are ignored.
    if (g_app.exitRequested || event->id != kOk) return;
    PlayMenuClick();
    QuitGame(1);
}
