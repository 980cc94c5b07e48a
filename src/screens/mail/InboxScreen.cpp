/*
 * Shows the mail inbox as a scrolling window of rows onto g_mailInbox. FillInboxRows maps each row
 * to the record at g_inboxFirstRow plus its index and notes the inbox state it saw; Draw compares
 * that note with the present state, and sorts and refills when they differ. A click opens the mail
 * in the reader, and ShowInboxAsLeft brings the player back to the same scroll position. Mail data
 * is read under g_netLock, which FillInboxRows expects its callers to hold.
 */
#include "screens/mail/InboxScreen.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "screens/ButtonPlace.h"
#include "screens/ScreenCommands.h"
#include "screens/CursorTrack.h"
#include "screens/LabelText.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/InputDevices.h"
#include "shell/SurfaceImage.h"
#include "sim/core/NetLock.h"
#include "sim/mail/Mail.h"
#include "ui/ClipRegion.h"
#include "ui/GlyphMap.h"
#include "ui/MouseCursor.h"
#include "ui/TextFormats.h"
#include "ui/NameText.h"

constinit InboxScreen g_inboxScreen;

void ShowInboxAsLeft(bool dropPending) {
    // Must be set before the switch, because Enter reads the flag and clears it. It therefore
    // holds for one entry only.
    g_inboxScreen.keepScroll = 1;
    g_app.SwitchScreen(&g_inboxScreen, dropPending);
}
constinit i32 g_inboxFirstRow = 0;
// This count and the change number below record what the rows were last filled from.
constinit i32 g_inboxFilledCount = 0;
constinit u32 g_inboxFilledChanges = 0;
// The bar's value when a mail was opened, put back by Enter when the scroll is kept.
constinit i32 g_inboxSavedScroll = 0;
constinit InboxRow g_inboxRows[kInboxRowCount];
constinit ScrollBar g_inboxScrollBar;
constinit Button g_inboxBackButton;
constinit Button g_inboxHelpButton;
constinit Button g_inboxNetworkButton;

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;

constexpr const char* kBackground = "z_messg2.tga";
constexpr const char* kReloadBackground = "z_Messg2.tga";
constexpr i32 kUnreadFont = 13;  // "T_Mess01"
constexpr i32 kReadFont = 14;    // "T_Mess02"
constexpr i32 kRowPitch = 30;
constexpr u16 kIconX = 144, kIconY = 183;
constexpr u16 kZoneLeft = 175, kZoneTop = 184, kZoneRight = 578, kZoneBottom = 203;
constexpr u16 kSubjectX = 184, kDateX = 495, kLabelY = 186;
// A subject stops short of the date column.
constexpr i32 kSubjectWidth = kDateX - kSubjectX - 8;
constexpr u16 kOffScreen = 900;
constexpr u16 kDefaultIcon = 148;
constexpr i32 kHelpVoice = 24;

struct IconFrames {
    u8 firstKind;
    u16 unread, read;
};
// By the tens digit of the kind.
constexpr IconFrames kIcons[] = {
    {11, 148, 168}, {21, 156, 176}, {31, 152, 172}, {41, 144, 164}, {51, 160, 180},
};

// How many bytes of the text fit `width` pixels of the label's font.
u32 FittingLength(const TextLabel& label, const char* text, u32 n) {
    // Adds up the glyph advances, width less hotX, and returns the number of bytes before the one
    // that passes 303 pixels. With advances of 10, the 31st glyph reaches 310, so 30 bytes fit.
    // Without a font the whole length is returned, and a byte without a glyph takes no room.
    const SpriteBank* font = label.font;
    if (!font) return n;
    i32 pen = 0;
    for (u32 i = 0; i < n; ++i) {
        const SpriteFrame* f = font->Frame(GlyphOf(static_cast<u8>(text[i])));
        if (!f) continue;
        pen += static_cast<i32>(f->width) - f->hotX;
        if (pen > kSubjectWidth) return i;
    }
    return n;
}

// Places row i 30 pixels below the one before: row 2 has its icon at y 243 and its zone from 244
// to 263.
void ShowRow(InboxRow& row, int i, const MailRecord& mail) {
    const u16 y = static_cast<u16>(kIconY + kRowPitch * i);
    row.zone.left = kZoneLeft;
    row.zone.top = static_cast<u16>(kZoneTop + kRowPitch * i);
    row.zone.right = kZoneRight;
    row.zone.bottom = static_cast<u16>(kZoneBottom + kRowPitch * i);
    // The events carry the mail's id, not its position, so a click still finds the right record
    // after the inbox has been sorted.
    row.zone.event.extra = mail.id;
    row.icon.event.extra = mail.id;
    row.icon.shown = kShown;

    const bool unread = mail.unread != 0;
    const i32 frame = InboxIconFrame(mail.kind, unread);
    // A kind without an icon yields -1, and the row keeps the frame it had.
    if (frame >= 0) row.icon.firstFrame = static_cast<u16>(frame);
    row.icon.SetPosition(kIconX, y);
    const i32 font = unread ? kUnreadFont : kReadFont;
    // The font must be set before FittingLength, which measures with the label's current one.
    // Unread and read mails use different fonts.
    row.subject.SetFont(font);
    row.date.SetFont(font);

    // The store's text may be unterminated only if a writer broke it: never read past it. A
    // company's name in it reads without the blanks the launch pads it with.
    char subject[MailRecord::kSubjectSize];
    const u32 n = UnpaddedText(mail.subject, sizeof mail.subject - 1, subject, sizeof subject);
    const u32 shown = FittingLength(row.subject, subject, n);
    if (shown) row.subject.SetText(subject, shown);
    else SetLabelText(row.subject, " ");

    char date[24];
    FormatInboxDate(mail.month, mail.year, date, sizeof date);
    SetLabelText(row.date, date);
}

// The zone is not hidden but shrunk to a single point at 900, away from the rows. ShowRow sets all
// four edges again when the row is next used.
void HideRow(InboxRow& row) {
    row.icon.shown = kHidden;
    row.zone.left = row.zone.top = row.zone.right = row.zone.bottom = kOffScreen;
    SetLabelText(row.subject, " ");
    SetLabelText(row.date, " ");
}

bool g_pictureReported = false;

void LoadBackground(const char* name) {
    LoadScreenPicture(name, g_pictureReported, PictureMiss::BlackUntilEnter);
}

// The bar shows the first row as a percentage of the mail count: row 5 of 20 gives 25. An empty
// inbox gives 100, which also avoids dividing by zero.
void SetBarFromRows() {
    const i32 count = g_mailInbox.count;
    g_inboxScrollBar.SetValue(count > 0 ? g_inboxFirstRow * 100 / count : 100);
}

}  // namespace

// Each entry covers nine kinds from its first one. Kind 25 falls in 21 to 29 and gives 156 unread
// or 176 read; kind 30 lies between two ranges and gives -1.
i32 InboxIconFrame(u8 kind, bool unread) {
    for (const IconFrames& f : kIcons)
        if (kind >= f.firstKind && kind <= f.firstKind + 8) return unread ? f.unread : f.read;
    return -1;
}

// Months count from 0. The result is the first three letters of the month and the year, or the
// year alone when the month is out of range. The return value is snprintf's, so for a cut text it
// is the full length needed, not the length written.
int FormatInboxDate(i32 month, i32 year, char* out, int outSize) {
    if (!out || outSize <= 0) return 0;
    if (month < 0 || month >= kMonthCount)
        return std::snprintf(out, static_cast<size_t>(outSize), "%i", static_cast<int>(year));
    char name[kMonthNameSize] = {};
    std::memcpy(name, g_monthNames[month], 3);
    return std::snprintf(out, static_cast<size_t>(outSize), "%s %i", name, static_cast<int>(year));
}

void FillInboxRows() {
    // The inbox state is noted in the same locked stretch that reads the records, so a later
    // change shows up as a difference in Draw.
    g_inboxFilledCount = g_mailInbox.count;
    g_inboxFilledChanges = MailInboxChanges();
    for (int i = 0; i < kInboxRowCount; ++i) {
        InboxRow& row = g_inboxRows[i];
        // Positions past the last mail give null, and those rows are blanked.
        if (const MailRecord* mail = g_mailInbox.GetRecord(g_inboxFirstRow + i))
            ShowRow(row, i, *mail);
        else HideRow(row);
    }
}

void InboxScreen::ResetForNewGame() {
    g_inboxScreen.keepScroll = 0;
    g_inboxSavedScroll = 0;
}

void InboxScreen::LoadTexts() {
    Screen::LoadTexts();
    keepScroll = 0;
}

void InboxScreen::Enter() {
    Screen::Enter();
    // The flag is copied and cleared at once, so the next ordinary entry starts at the top again.
    const bool kept = keepScroll != 0;
    keepScroll = 0;
    if (!kept) g_inboxFirstRow = 0;
    g_clipRect = ClipRegion{0, 0, Display::kWidth, Display::kHeight};
    LoadBackground(kBackground);
    redrawCountdown = 3;

    PlaceBackButton(g_inboxBackButton);
    PlaceHelpButton(g_inboxHelpButton);
    AddWidget(&g_inboxBackButton);
    AddWidget(&g_inboxHelpButton);
    g_mouseCursor.shape = MouseCursor::kShapeArrow;

    for (int i = 0; i < kInboxRowCount; ++i) {
        InboxRow& row = g_inboxRows[i];
        const u16 y = static_cast<u16>(kLabelY + kRowPitch * i);
        for (TextLabel* label : {&row.subject, &row.date}) {
            // Fonts, icon frames and ids set in this loop are starting values; FillInboxRows
            // replaces them for rows that hold a mail.
            label->SetFont(kUnreadFont);
            label->wrap = 0;
            label->shown = kShown;
        }
        row.subject.SetOrigin(kSubjectX, y);
        row.date.SetOrigin(kDateX, y);
        row.zone.SetCommand(kRowCommand, 0, 0, static_cast<u32>(i));
        row.zone.shown = kShown;
        row.zone.state = kStateNormal;
        row.icon.firstFrame = kDefaultIcon;
        row.icon.SetCommand(kRowCommand, 0, 0, 0);
        row.icon.shown = kShown;
        row.icon.state = kStateNormal;
        AddWidget(&row.subject);
        AddWidget(&row.date);
        AddWidget(&row.zone);
        AddWidget(&row.icon);
    }
    {
        Hold hold(g_netLock);
        FillInboxRows();
    }

    // A kept scroll restores the saved bar value, matching g_inboxFirstRow, which was left
    // untouched above.
    PlaceSheetScrollBar(g_inboxScrollBar, kScrollCommand, kept ? g_inboxSavedScroll : 0);
    AddWidget(&g_inboxScrollBar);

    PlaceButton(g_inboxNetworkButton, 128, 181, 6, kNetworkCommand);
    AddWidget(&g_inboxNetworkButton);
}

void InboxScreen::HandleEvent(const UiEvent* event) {
    if (AnswerHelpOrLostSession(*event, kHelpVoice)) return;
    switch (event->id) {
    case kBackCommand: AnswerBack(*event, true); return;
    case kNetworkCommand:
        // A right click only speaks the button's help; any other click leaves for the network
        // screen.
        if (!SpeakOnRightClick(*event, kNetworkVoice)) LeaveWithClick(GameScreen::Network, false);
        return;
    case kRowCommand:
        if (event->kind == kEventReleased) {
            // Held until the reader has copied the record: a mail arriving in a full store may
            // move the records.
            Hold hold(g_netLock);
            MailRecord* mail = g_mailStore.FindById(event->extra);
            ShowWaitCursor();
            // Saved before the reader opens, for the return through ShowInboxAsLeft.
            g_inboxSavedScroll = g_inboxScrollBar.value;
            ShowReader(mail, this);
        } else if (event->kind == kEventEntered || event->kind == kEventLeft) {
            // Here data is the row index, while a release uses extra, the mail's id. The bound
            // check protects g_inboxRows.
            if (event->data < static_cast<u32>(kInboxRowCount))
                g_inboxRows[event->data].icon.state = event->kind == kEventEntered ? kStateHighlight
                                                                                   : kStateNormal;
        }
        return;
    case kScrollCommand: {
        Hold hold(g_netLock);
        if (event->extra == ScrollBar::kExtraUp) {
            if (g_inboxFirstRow > 0) --g_inboxFirstRow;
            SetBarFromRows();
            FillInboxRows();
        } else if (event->extra == ScrollBar::kExtraDown) {
            // The limit is the fixed kLastFirstRow, not the mail count, so scrolling can go past
            // the last mail and show blank rows.
            if (g_inboxFirstRow < kLastFirstRow) ++g_inboxFirstRow;
            FillInboxRows();
            SetBarFromRows();
        }
        return;
    }
    default: return;
    }
}

void InboxScreen::Draw() {
    {
        // The lock covers the comparison, sort and refill, and is released before any drawing.
        Hold hold(g_netLock);
        // The count alone would miss a change that leaves the number of mails the same, so the
        // change number is compared too.
        if (g_mailInbox.count != g_inboxFilledCount || MailInboxChanges() != g_inboxFilledChanges) {
            // Sorting comes first because rows are filled by position. The fill then notes the
            // state after the sort, so the sort itself does not cause another refill on the next
            // frame.
            g_mailInbox.SortByDate();
            FillInboxRows();
        }
    }
    Display& d = g_display;
    Surface& back = d.backBuffer;
    target = &back;
    RestoreLostPicture();
    if (!g_backgroundLoaded) LoadBackground(kReloadBackground);
    BlitWhole(d.backBuf, back);
    DrawWidgetsAndCursor(*this, cursorTrack);
}

void InboxScreen::Leave() {
    StopSoundChannelsButTheClick();
    RemoveAllWidgets();
}
