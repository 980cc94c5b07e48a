/*
 * Shows the message for the end of a game and decides where a click leads. Enter turns the stored
 * reason into a message, a click zone, a video name and a voice clip. HandleEvent later takes its
 * route from the same reason and the video name Enter kept.
 */
#include "screens/menu/GameOverScreen.h"

#include <cstdio>

#include "media/SoundChannels.h"
#include "screens/menu/MenuTexts.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/EventQueue.h"

constinit GameOverScreen g_gameOverScreen;

// The reason is stored before the switch, because Enter reads it to choose the message and the
// ending.
void ShowGameOver(i32 reason, bool dropPending) {
    g_gameOverScreen.reason = reason;
    g_app.SwitchScreen(&g_gameOverScreen, dropPending);
}

// The common way out for screens that receive kSessionLostEvent, such as the credits and the
// options.
void EndOnNetworkError() { ShowGameOver(GameOverScreen::kSessionLostReason, true); }

namespace {

constexpr const char* kPicture = "z_Messg6";
constexpr i32 kMessageFont = 9;  // "T_BBQ00"
constexpr u16 kMessageLeft = 162, kMessageTop = 240, kMessageRight = 576;
constexpr const char* kSessionLostText = "Network error... exiting!";

// Indexed by reason - 1. The numbers do not rise with the reason: reason 3 has "28" and 63, reason
// 4 has "27" and 62.
constexpr GameOverEnding kEndings[] = {
    {"25", 60}, {"26", 61}, {"28", 63}, {"27", 62}, {"29", -1}, {"", -1},
};

bool FromTheChecks(i32 reason) { return reason >= 1 && reason <= 5; }

}  // namespace

GameOverEnding EndingOf(i32 reason) {
    // Keeps the index below within 0..5, whatever reason the caller passes.
    if (reason < 1 || reason > GameOverScreen::kSessionLostReason) return {"", -1};
    return kEndings[reason - 1];
}

void GameOverScreen::Enter() {
    EnterMenuPicture(kPicture);
    ++enterCount;

    char text[256] = "";
    if (FromTheChecks(reason)) {
        // The reason's line; a file too short for it leaves the message empty.
        if (std::FILE* f = OpenDataFile("GameOver.src", "rb", kDataRoot)) {
            // Each read overwrites the last, so for reason 3 the third line is what remains.
            for (i32 i = 1; i <= reason; ++i) ReadTextLine(f, text, sizeof text);
            std::fclose(f);
        }
    } else if (reason == kSessionLostReason) {
        std::snprintf(text, sizeof text, "%s", kSessionLostText);
    }
    PlaceMenuLabel(message, kMessageFont, kMessageLeft, kMessageTop, kMessageRight);
    SetLabelText(message, text);
    AddWidget(&message);

    // The zone covers 800 by 600 pixels, so a click anywhere on that area goes on.
    zone.left = 0;
    zone.top = 0;
    zone.right = 800;
    zone.bottom = 600;
    zone.state = kStateNormal;
    zone.SetCommand(kClick, 0, 0, 0);
    AddWidget(&zone);

    const GameOverEnding ending = EndingOf(reason);
    // Kept in the screen for HandleEvent, which needs it at the click; a name over 15 characters
    // would be cut.
    std::snprintf(endVideo, sizeof endVideo, "%s", ending.video);
    if (ending.clip >= 0) PlayNewsVoice(ending.clip);
}

void GameOverScreen::Draw() { DrawMenu(kPicture, true); }

void GameOverScreen::HandleEvent(const UiEvent* event) {
    // Acts on the release alone, and no longer once the program has been asked to exit.
    if (g_app.exitRequested || event->id != kClick || event->kind != kEventReleased) return;
    if (reason == kSessionLostReason) {
        QuitGame();
        return;
    }
    // A reason outside 1..6 gets past both tests and goes straight to the main menu.
    if (FromTheChecks(reason) && endVideo[0]) {
        PlayVideoScreen(endVideo, ScreenOf(GameScreen::MainMenu), true);
        return;
    }
    ShowScreen(GameScreen::MainMenu, true);
}
