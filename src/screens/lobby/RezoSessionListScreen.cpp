/*
 * Shows a joining player the sessions found and joins the one picked. Enter lays out hidden rows,
 * and RefreshSessions then reveals one for each listed name and arms a timer that calls it again.
 * A row click stores its index in g_selectedSession, which DrawUnderWidgets highlights and the
 * join button passes to JoinSession. That index outlives the screen, so it is checked against the
 * current row count before use in drawing.
 */
#include "screens/lobby/RezoSessionScreens.h"

#include <cstring>

#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/WindowTimers.h"
#include "ui/MouseCursor.h"

constinit RezoSessionListScreen g_rezoSessionListScreen;
constinit i32 g_sessionRowCount = 0;
constinit i32 g_selectedSession = -1;

namespace {

constexpr i32 kRowFont = 25, kChosenRowFont = 24;

NetName* EnumSessions() {
    return g_netScreenHooks.enumSessions ? g_netScreenHooks.enumSessions()
                                         : g_netSession.EnumSessions();
}

}  // namespace

void RezoSessionListScreen::LoadTexts() {
    RezoScreen::LoadTexts();
    ShowText(prompt, "Select the session to join");
    ShowText(refreshCaption, "Refresh the list");
}

void RezoSessionListScreen::Enter() {
    EnterBackground();
    PlaceLabel(prompt, kPromptFont, 252, 146);
    AddWidget(&prompt);
    // The flag is settled on entry; RezoSessionScreen::Enter sets it to 1 for the host.
    g_isHost = 0;
    for (i32 i = 0; i < kRows; ++i) {
        // Rows are 18 pixels apart: row 2 adds 36, which puts its label at y 206 and its zone from
        // 204 to 220.
        const u16 y = static_cast<u16>(18 * i);
        PlaceLabel(rows[i], kRowFont, 262, static_cast<u16>(170 + y));
        rows[i].shown = kHidden;
        HotZone& z = rowZones[i];
        z.Place(260, static_cast<u16>(168 + y), 450, static_cast<u16>(184 + y), kRowCommand);
        // The row index travels with the event, and HandleEvent reads it back as the selection.
        z.event.extra = static_cast<u32>(i);
        z.shown = kHidden;
        AddWidget(&rows[i]);
        AddWidget(&z);
    }
    RefreshSessions();
    PlaceLabel(refreshCaption, kTextFont, 295, 500);
    PlaceButton(refresh, 92, 270, 496, kRefresh);
    PlaceButton(join, 372, 711, 521, kJoin);
    if (g_selectedSession < 0 || g_selectedSession >= g_sessionRowCount)
        join.state = kStateDisabled;
    PlaceButton(quit, 380, 661, 521, kQuit);
    for (Widget* w : {static_cast<Widget*>(&refreshCaption), static_cast<Widget*>(&refresh),
                      static_cast<Widget*>(&join), static_cast<Widget*>(&quit)})
        AddWidget(w);
}

// When the enumeration returns null, the rows and their count stay as they were, but the timer is
// still armed, so the next round tries again. This method can disable join but never enables it.
void RezoSessionListScreen::RefreshSessions() {
    KillWindowTimer(kTimerId);
    if (NetName* names = EnumSessions()) {
        g_sessionRowCount = CountListedNames(names, kRows);
        for (i32 i = 0; i < kRows; ++i) {
            const u8 filled = i < g_sessionRowCount ? kShown : kHidden;
            if (filled) ShowText(rows[i], names[i]);
            rows[i].shown = filled;
            rowZones[i].shown = filled;
        }
        // A chosen row the list no longer shows would join a session the player never saw.
        if (g_selectedSession >= g_sessionRowCount) join.state = kStateDisabled;
    }
    SetWindowTimer(kTimerId, kRefreshMs, &OnRefreshTimer);
}

void RezoSessionListScreen::OnRefreshTimer() {
    // A timer event queued before the join finds another screen shown.
    if (g_app.layers[0] == &g_rezoSessionListScreen) g_rezoSessionListScreen.RefreshSessions();
}

void RezoSessionListScreen::DrawUnderWidgets() {
    if (g_selectedSession < 0 || g_selectedSession >= g_sessionRowCount || !target) return;
    const HotZone& z = rowZones[g_selectedSession];
    Surface& s = *target;
    // For row 0 the bar spans 260 to 451 by 168 to 186. The second fill is inset by one pixel,
    // leaving a lighter frame.
    const Rect bar{z.left, z.top, z.right + 1, z.bottom + 2};
    ColourFillRect(s, bar, s.Colour(150, 190, 240));
    ColourFillRect(s, Rect{bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1},
                   s.Colour(40, 70, 130));
}

void RezoSessionListScreen::HandleEvent(const UiEvent* event) {
    if (g_app.exitRequested) return;
    switch (event->id) {
    case kRowCommand: {
        // The unsigned comparison keeps the index inside rows before it is used.
        if (event->kind != kEventReleased || event->extra >= static_cast<u32>(kRows)) return;
        for (TextLabel& row : rows) row.SetFont(kRowFont);
        g_selectedSession = static_cast<i32>(event->extra);
        rows[g_selectedSession].SetFont(kChosenRowFont);
        join.state = kStateNormal;
        g_eventQueue.DropPending();
        break;
    }
    case kRefresh:
        if (event->kind != kEventReleased) return;
        ShowWaitCursor();
        RefreshSessions();
        g_mouseCursor.shape = MouseCursor::kShapeArrow;
        Draw();
        refresh.shown = kShown;
        refresh.state = kStateNormal;
        // Input queued while the list was being fetched is dropped, so a click meant for the old
        // rows cannot pick a new one.
        g_eventQueue.DropPending();
        break;
    case kJoin:
        PlayMenuClick();
        ShowWaitCursor();
        // The timer stops before the join, so no new refresh falls due while it runs.
        KillWindowTimer(kTimerId);
        GoOnAfterNetStep(g_netSession.JoinSession(g_selectedSession), GameScreen::Region);
        break;
    case kQuit: QuitGame(); break;
    default: break;
    }
}
