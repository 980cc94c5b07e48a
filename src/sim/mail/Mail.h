// Every message of the game lives in the one mail store; the inbox lists the ids of those the
// player has received. Every writer of the store and the inbox holds g_netLock: the day step, the
// receive thread (player mail) and the staff pool (quit mails) may all write; the screens read
// them under it too.
#pragma once

#include "sim/core/SimTypes.h"
#include "sim/mail/ScenarioEvent.h"

class TabFile;

constexpr i32 kMailCapacity = 255;
constexpr u32 kFirstMessageId = 501;  // generated and player mails count from here
constexpr u32 kPreparedMailId = 5000;

enum MailKind : u8 {
    kMailInitialReport = 41,
    kMailEmail = 51,  // every generated mail
    kMailOffer = 52,  // asks for an answer
};

// The arrival sounds of MailStore::Notify.
enum MailSound : i32 {
    kMailSoundNew = 0,   // "9.wav"
    kMailSoundTek = 1,   // "7.wav"
    kMailSoundTest = 2,  // "8.wav"
};

struct MailRecord {
    static constexpr i32 kSubjectSize = 255;
    static constexpr i32 kShortTextSize = 255;
    static constexpr i32 kBodySize = 1000;
    static constexpr i32 kSenderSize = 30;
    static constexpr i32 kNumberSize = 32;

    // Empty texts and date 0, as at program start.
    void Construct();
    // Kind, unread, id, date and the five texts; not the delivered word. Each text is cut to its
    // field and terminated, whatever the source holds.
    void CopyFrom(const MailRecord& source);

    u8 kind;  // the tens digit is the inbox category
    u8 unread;
    u32 delivered;
    u32 id;
    i32 day;
    i32 month;
    i32 year;
    char subject[kSubjectSize];
    char shortText[kShortTextSize];
    char body[kBodySize];
    char sender[kSenderSize];
    char number[kNumberSize];
};

// Copies a text into a field of `size` bytes, cut and terminated.
void CopyMailText(char* dest, i32 size, const char* text);

struct MailStore {
    void Construct();

    // Copies the record into the next free slot. A full store first makes room by dropping its
    // oldest mail that was delivered and read (DropOldestRead); when every mail it holds is
    // unread or still due, the record is refused with a line on stderr: false, nothing stored.
    bool Append(const MailRecord& record);
    // The first counted record with that id, or null.
    MailRecord* FindById(u32 id);
    const MailRecord* FindById(u32 id) const;
    // Count, delivery cursor and book 0; the records keep their contents.
    void Clear();
    // The mails of the scheduled events of this month whose day has come join the inbox, each
    // announced with the new-mail sound; 1 when any was due, so the caller re-sorts the inbox.
    // Only the events the book filled are looked at, so its last month is delivered whole. A
    // mail the inbox refuses is not delivered and its event stays due.
    i32 DeliverDue(ScenarioEvent (&events)[kEventCount], i32 today, i32 monthIndex);
    // g_currentMailId = id, then the arrival sound 0, 1 or 2 on channel 1; any other value
    // plays nothing.
    void Notify(u32 id, i32 sound);
    // Reads a scenario book into the store and g_events; see ScenarioBook.h.
    i32 ReadBook(TabFile& file, const char* name);

    // The mail a screen shows: never dropped to make room, read as it is. Release ends it.
    void KeepShown(u32 id);
    void ReleaseShown();

    // The index of the oldest mail (by its date, then its place) that was delivered and read,
    // other than one with the id `keep` and the one shown; an offer still waiting for its answer
    // is never taken. -1 when there is none.
    i32 OldestRead(u32 keep) const;
    // Drops the oldest read mail, other than `keep`: its record, and its id from the inbox. The
    // records after it move down one place; the delivery cursor counts scenario events, not
    // records, and stays. False when there was none to drop.
    bool DropOldestRead(u32 keep);

    i32 deliveryCursor;  // the first scenario event (and book record) the delivery examines
    i32 bookEvents;      // the events the scenario book filled
    i32 shown;           // 1 while a screen shows the mail of id shownId
    u32 shownId;
    MailRecord records[kMailCapacity];
    i32 count;  // 0..255
    // The most records held since the construction: those past it are still as constructed, so
    // the next construction leaves them (and their pages) alone.
    i32 held;
};

// The inbox: ids, newest first once sorted. An id may have no record (a mail read from a file or
// a test); every reader skips it.
struct MailIdList {
    void Construct() { count = 0; }

    // Appends the id. A full inbox first makes room as a full store does (the oldest read mail,
    // record and id); with none to drop the id is refused with a line on stderr: false.
    bool Add(u32 id);
    // Takes the first occurrence of the id out, the later ids moving up; false when not listed.
    bool Remove(u32 id);
    // The record of the i-th id, or null (index outside the list, or no record of that id).
    MailRecord* GetRecord(i32 i) const;
    // The record of the next (previous) id after (before) the first occurrence of `id` that has a
    // record; null when `id` is not listed or none follows (precedes).
    MailRecord* Next(u32 id) const;
    MailRecord* Previous(u32 id) const;
    // Newest first: later year, then month, then day; mails of one date keep their order, and
    // ids without a record go last.
    void SortByDate();
    void Clear();

    u32 ids[kMailCapacity];
    i32 count;  // 0..255
};

// Stores a mail that arrives now (generated, a quit, a player's) and lists its id: true when
// both were done. A mail the store or the inbox refused is neither kept nor listed, so it must
// not be announced.
bool StoreMail(const MailRecord& mail);

// Counts the inbox's additions and removals, so a screen that lists it sees a change that left
// the count as it was (a full inbox that dropped one mail and took another). Read under g_netLock.
u32 MailInboxChanges();

extern MailStore g_mailStore;
extern MailIdList g_mailInbox;
extern u32 g_currentMailId;  // announced last; shown by the side panel
extern u32 g_nextMessageId;  // not reset by a new game

// Filled by the new-game set-up from their template files.
extern MailRecord g_accountingMail;
extern MailRecord g_testReadyMail;
extern MailRecord g_tekReadyMail;
extern MailRecord g_devReadyMail;
extern MailRecord g_quitMail;
