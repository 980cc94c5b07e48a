// The base of the network set-up and lobby screens: a full-screen background picture of their
// own, drawn by the common draw of these screens, and what they need of the screens beyond the
// network, which the start-up binds (the network layer sees no other screen).
#pragma once

#include "screens/ButtonPlace.h"
#include "screens/ScreenRegistry.h"
#include "screens/menu/MenuScreen.h"
#include "net/NetSession.h"
#include "shell/Types.h"
#include "ui/Button.h"
#include "ui/TextInputField.h"
#include "ui/TextLabel.h"

class RezoScreen : public MenuScreen {
public:
    // The fonts of these screens: the heading, the prompts, the texts beside them.
    static constexpr i32 kTitleFont = 26;
    static constexpr i32 kPromptFont = 25;
    static constexpr i32 kTextFont = 24;

    // A `titled` screen shows the heading "NETWORK ACCESS" (all but the product line's).
    constexpr explicit RezoScreen(const char* background, bool titled = true)
        : background_(background), titled_(titled) {}

    // The heading's text.
    void LoadTexts() override;

    // Each frame: the whole background to the back buffer; a background marked unloaded (the
    // surfaces were made again) is read again and copied for three more frames; then the
    // widgets and the cursor.
    void Draw() override;

    const char* Background() const { return background_; }

    TextLabel title;

protected:
    // What every Enter of these screens starts with: the background read, the countdown, the
    // clip region over the whole screen; then the heading placed, the first widget listed.
    void EnterBackground();
    // The end of a network step that leads on to `next`: the error screen when it failed;
    // else what was queued dropped, `next` shown and the arrow back.
    static void GoOnAfterNetStep(i32 result, GameScreen next);
    // What a screen draws over its background, under its widgets.
    virtual void DrawUnderWidgets() {}

    const char* background_;
    bool titled_;
};

struct NetScreenHooks {
    // Where the launched game begins: the virtual desk.
    Screen* launchedScreen = nullptr;
    // The video screen's flag that keeps the music playing across a video.
    void (*clearVideoKeepMusic)() = nullptr;
    // The lists the set-up screen and the session list show; unbound, the session's own
    // (EnumConnections, EnumSessions). Tests put lists of their own here.
    NetName* (*enumConnections)() = nullptr;
    NetName* (*enumSessions)() = nullptr;
};

extern NetScreenHooks g_netScreenHooks;

// Whether a list of names shows this one: it begins with a letter.
bool IsListedName(const char* name);
// The number of names from the first until one that is empty or does not begin with a letter,
// at most `limit`.
i32 CountListedNames(const NetName* names, i32 limit);

// A label of one line at (x, y) in a title-bank font; with a width and height, its text wraps
// within them.
void PlaceLabel(TextLabel& label, i32 font, u16 x, u16 y, u16 width = 0, u16 height = 0);
// The label's text, or an empty label for an empty one (SetText keeps the old text then).
void ShowText(TextLabel& label, const char* text);
// A field's text as the player typed it: without its last byte, the edit caret or the default's
// closing blank; cut to fit `out`.
void ReadTypedText(const TextInputField& field, char* out, u32 size);
