// The inbox: the player's mail newest first, twelve rows at a time with a scroll bar; a row shows
// an envelope by the mail's category and read state, the subject and the month and year. A
// click opens the mail in the reader. The screen notices new mail by itself: whenever the inbox
// count differs from the one it last filled its rows from, it sorts the inbox and refills.
//
// The day step, the receive thread and the staff pool write the store and the inbox under
// g_netLock, so every read and write of them here holds it, briefly.
#pragma once

#include "screens/CursorTrack.h"
#include "shell/Screen.h"
#include "shell/Types.h"
#include "shell/UiEventIds.h"
#include "ui/Button.h"
#include "ui/ScrollBar.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

struct MailRecord;

inline constexpr int kInboxRowCount = 12;

struct InboxRow {
    Button icon;
    HotZone zone;
    TextLabel subject;
    TextLabel date;
};

class InboxScreen final : public Screen {
public:
    static constexpr u16 kBackCommand = kBackButtonCommand;
    static constexpr u16 kHelpCommand = kHelpButtonCommand;
    static constexpr u16 kNetworkCommand = 305;
    static constexpr u16 kRowCommand = 1400;
    static constexpr u16 kScrollCommand = 150;
    static constexpr i32 kLastFirstRow = 255;

    void HandleEvent(const UiEvent* event) override;
    void LoadTexts() override;
    void Enter() override;
    void Leave() override;
    void Draw() override;

    // A new game: the list starts at the newest mail with the bar at the top.
    static void ResetForNewGame();

    u8 redrawCountdown = 0;
    CursorTrack cursorTrack;
    // Set by the reader when it comes back with the scroll position kept; one Enter uses it.
    u16 keepScroll = 0;
};

extern InboxScreen g_inboxScreen;

// The inbox position shown in row 0 (0..255), the inbox count and its changes at the last fill,
// and the scroll value kept while a mail is read.
extern i32 g_inboxFirstRow;
extern i32 g_inboxFilledCount;
extern u32 g_inboxFilledChanges;
extern i32 g_inboxSavedScroll;
extern InboxRow g_inboxRows[kInboxRowCount];
extern ScrollBar g_inboxScrollBar;
extern Button g_inboxBackButton;
extern Button g_inboxHelpButton;
extern Button g_inboxNetworkButton;

// The rows from the inbox, from position g_inboxFirstRow on; the caller holds g_netLock.
void FillInboxRows();

// The envelope's first frame for a mail's kind and read state; -1 for a kind outside the
// categories, whose row keeps the frame it had.
i32 InboxIconFrame(u8 kind, bool unread);
// "Jan 2001": the month's abbreviation and " %i" of the year; the year alone for a month outside
// 0..11. Returns the length written into `out`.
int FormatInboxDate(i32 month, i32 year, char* out, int outSize);
