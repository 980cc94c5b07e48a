/*
 * Shows the credits one page at a time through a single set of labels. LoadTexts reads all the
 * pages into g_creditsTexts; Enter places the labels and lets ShowPage fill them from the page in
 * g_creditsPage. Previous and next change that number and call ShowPage again, so no widget is
 * added or removed while paging. The texts have to be loaded before Enter for the labels to have
 * anything to show.
 */
#include "screens/menu/CreditsScreen.h"

#include <cstdio>
#include <cstring>

#include "media/EffectSounds.h"
#include "screens/ButtonPlace.h"
#include "screens/menu/MenuTexts.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/EventQueue.h"
#include "shell/UiEventIds.h"

constinit CreditsScreen g_creditsScreen;
constinit CreditsTexts g_creditsTexts = {};
constinit i32 g_creditsPage = 0;

namespace {

constexpr const char* kPicture = "z_menu";
constexpr const char* kAnimation = "CRED_TRV";
constexpr i32 kTitleFont = 1, kTextFont = 28;  // "T_Menu00", "T_Menu02"

}  // namespace

void CreditsScreen::LoadTexts() {
    Screen::LoadTexts();
    CreditsTexts& t = g_creditsTexts;
    // Clears what an earlier load left, so that a shorter file cannot show old lines.
    std::memset(&t, 0, sizeof t);
    std::FILE* f = OpenDataFile("Credits.src", "rb", kDataRoot);
    ReadTextLine(f, t.title, kCreditsLineBytes);
    // The texts are read in a fixed order, the title and then eleven for each page, 67 in all. The
    // heading of page 2 is the 24th, so one line too many or too few in the file shifts everything
    // after it.
    for (int p = 0; p < kCreditsPages; ++p) {
        ReadTextLine(f, t.headings[p], kCreditsLineBytes);
        for (char* line : t.lines[p]) ReadTextLine(f, line, kCreditsLineBytes);
    }
    if (f) std::fclose(f);
}

void CreditsScreen::Enter() {
    EnterMenuPicture(kPicture);
    PlaceMenuLabel(title, kTitleFont, 169, 214);
    SetLabelText(title, g_creditsTexts.title);
    AddWidget(&title);
    PlaceMenuLabel(heading, kTextFont, 180, 246);
    AddWidget(&heading);
    for (int i = 0; i < kCreditsLinesPerPage; ++i) {
        // The lines stand 25 pixels apart, from 278 for the first to 503 for the tenth.
        PlaceMenuLabel(lines[i], kTextFont, 180, static_cast<u16>(278 + 25 * i));
        AddWidget(&lines[i]);
    }
    ShowPage();

    // Without its files the picture is not drawn.
    picture.Load(kAnimation, kDataRoot);
    picture.drawX = 169;
    picture.drawY = 143;
    picture.shown = kShown;
    picture.ResetFrames();
    AddWidget(&picture);

    PlaceButton(ok, 424, 592, 543, kOk);
    PlaceButton(back, 428, 650, 543, kBack);
    PlaceButton(previous, 436, 323, 543, kPrevious);
    PlaceButton(next, 432, 441, 543, kNext);
    for (Button* b : {&ok, &back, &previous, &next}) AddWidget(b);
}

// Refills the labels from the current page. A page number outside 0..5 becomes 0 first, which
// keeps the array indexes in range.
void CreditsScreen::ShowPage() {
    if (g_creditsPage < 0 || g_creditsPage >= kCreditsPages) g_creditsPage = 0;
    SetLabelText(heading, g_creditsTexts.headings[g_creditsPage]);
    for (int i = 0; i < kCreditsLinesPerPage; ++i)
        SetLabelText(lines[i], g_creditsTexts.lines[g_creditsPage][i]);
}

void CreditsScreen::Leave() {
    // Enter loads the animation again on each visit, so its images are given up here.
    picture.Unload();
    MenuScreen::Leave();
}

void CreditsScreen::Draw() { DrawMenu(kPicture, true); }

void CreditsScreen::HandleEvent(const UiEvent* event) {
    switch (event->id) {
    case kPrevious:
    case kNext:
        // Going back adds 5 instead of subtracting 1, because -1 % 6 is -1 in C++. From page 0 it
        // gives 5 % 6 = 5, and next from page 5 gives 6 % 6 = 0.
        g_creditsPage = (g_creditsPage + (event->id == kNext ? 1 : kCreditsPages - 1)) %
                        kCreditsPages;
        ShowPage();
        break;
    case kOk:
    case kBack:
        PlayMenuClick(event->id == kOk ? kEffectConfirm : kEffectCancel);
        // The page number is a global and outlives the visit, so it is reset for the next one.
        g_creditsPage = 0;
        g_gameRunning = 1;
        ShowScreen(GameScreen::MainMenu, false);
        break;
    case kSessionLostEvent: EndOnNetworkError(); break;
    default: break;
    }
}
