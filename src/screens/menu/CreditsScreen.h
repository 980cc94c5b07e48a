// The credits over "z_menu": a title, six pages of a heading and ten lines, the "CRED_TRV"
// animation above them, previous and next with the wrap round, OK and back to the menu.
#pragma once

#include "screens/menu/MenuScreen.h"
#include "shell/Types.h"
#include "ui/Button.h"
#include "ui/SpriteWidget.h"
#include "ui/TextLabel.h"

inline constexpr int kCreditsPages = 6;
inline constexpr int kCreditsLinesPerPage = 10;
inline constexpr int kCreditsLineBytes = 80;  // at most 79 characters and a terminator

class CreditsScreen final : public MenuScreen {
public:
    static constexpr u16 kOk = 1300;
    static constexpr u16 kBack = 1301;
    static constexpr u16 kPrevious = 1500;
    static constexpr u16 kNext = 1501;

    constexpr CreditsScreen() = default;

    void HandleEvent(const UiEvent* event) override;
    // "Credits.src": the title, then each page's heading and its ten lines; what the file lacks
    // stays empty.
    void LoadTexts() override;
    void Enter() override;
    void Leave() override;
    void Draw() override;

    TextLabel title, heading;
    TextLabel lines[kCreditsLinesPerPage];
    SpriteWidget picture;
    Button ok, back, previous, next;

private:
    void ShowPage();
};

extern CreditsScreen g_creditsScreen;

struct CreditsTexts {
    char title[kCreditsLineBytes];
    char headings[kCreditsPages][kCreditsLineBytes];
    char lines[kCreditsPages][kCreditsLinesPerPage][kCreditsLineBytes];
};
extern CreditsTexts g_creditsTexts;
// The page shown, 0..5; 0 again after every return to the menu.
extern i32 g_creditsPage;
