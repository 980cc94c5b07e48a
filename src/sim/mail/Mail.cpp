#include "sim/mail/Mail.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "sim/core/NetLock.h"
#include "sim/core/SimHooks.h"

MailStore g_mailStore;
MailIdList g_mailInbox;
u32 g_currentMailId = 0;
u32 g_nextMessageId = kFirstMessageId;

MailRecord g_accountingMail;
MailRecord g_testReadyMail;
MailRecord g_tekReadyMail;
MailRecord g_devReadyMail;
MailRecord g_quitMail;

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;

u32 g_inboxChanges = 0;

// An offer whose event still waits for the player's answer: the only way to answer it is its
// mail, so it is kept whatever its age.
bool IsOpenOffer(const MailRecord& m) {
    return m.kind == kMailOffer && m.id < static_cast<u32>(kEventCount) &&
           g_events[m.id].answer == 0;
}

bool DatedBefore(const MailRecord& a, const MailRecord& b) {
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    return a.day < b.day;
}

i32 Counted(i32 count) { return count < 0 ? 0 : (count > kMailCapacity ? kMailCapacity : count); }

template <int N>
void CopyField(char (&dest)[N], const char (&source)[N]) {
    // The source may come from a peer or a file: never read past its field.
    const void* end = std::memchr(source, '\0', N);
    const size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - source) : N - 1;
    std::memcpy(dest, source, n);
    dest[n] = '\0';
}

}  // namespace

void CopyMailText(char* dest, i32 size, const char* text) {
    if (!dest || size <= 0) return;
    size_t n = 0;
    if (text)
        while (n + 1 < static_cast<size_t>(size) && text[n] != '\0') ++n;
    if (n) std::memcpy(dest, text, n);
    dest[n] = '\0';
}

void MailRecord::Construct() {
    subject[0] = shortText[0] = sender[0] = number[0] = '\0';
    day = month = year = 0;
}

void MailRecord::CopyFrom(const MailRecord& source) {
    if (&source == this) return;
    kind = source.kind;
    unread = source.unread;
    id = source.id;
    day = source.day;
    month = source.month;
    year = source.year;
    CopyField(subject, source.subject);
    CopyField(shortText, source.shortText);
    CopyField(body, source.body);
    CopyField(sender, source.sender);
    CopyField(number, source.number);
}

void MailStore::Construct() {
    // Also the records a count set from outside names.
    const i32 n = held < 0 || held > kMailCapacity ? kMailCapacity : std::max(held, Counted(count));
    for (i32 i = 0; i < n; ++i) records[i].Construct();
    deliveryCursor = 0;
    bookEvents = 0;
    shown = 0;
    shownId = 0;
    count = 0;
    held = 0;
}

bool MailStore::Append(const MailRecord& record) {
    Hold hold(g_netLock);
    if (count < 0 || count > kMailCapacity) return false;
    if (count == kMailCapacity && !DropOldestRead(record.id)) {
        std::fprintf(stderr,
                     "larkmoor: the mail store is full of unread mail: mail %u \"%.40s\" is not "
                     "kept\n",
                     record.id, record.subject);
        return false;
    }
    MailRecord& slot = records[count];
    slot.CopyFrom(record);
    // A slot reused after a new game must not keep the last game's delivered word.
    slot.delivered = record.delivered;
    ++count;
    if (count > held) held = count;
    return true;
}

i32 MailStore::OldestRead(u32 keep) const {
    i32 oldest = -1;
    for (i32 i = 0; i < Counted(count); ++i) {
        const MailRecord& r = records[i];
        if (!r.delivered || r.unread || r.id == keep || IsOpenOffer(r) ||
            (shown && r.id == shownId))
            continue;
        if (oldest < 0 || DatedBefore(r, records[oldest])) oldest = i;
    }
    return oldest;
}

bool MailStore::DropOldestRead(u32 keep) {
    Hold hold(g_netLock);
    const i32 i = OldestRead(keep);
    if (i < 0) return false;
    const u32 id = records[i].id;
    const i32 n = Counted(count);
    std::memmove(&records[i], &records[i + 1], sizeof(MailRecord) * static_cast<size_t>(n - i - 1));
    count = n - 1;
    g_mailInbox.Remove(id);
    return true;
}

MailRecord* MailStore::FindById(u32 id) {
    const i32 n = Counted(count);
    for (i32 i = 0; i < n; ++i)
        if (records[i].id == id) return &records[i];
    return nullptr;
}

const MailRecord* MailStore::FindById(u32 id) const {
    return const_cast<MailStore*>(this)->FindById(id);
}

void MailStore::Clear() {
    Hold hold(g_netLock);
    count = 0;
    deliveryCursor = 0;
    bookEvents = 0;
}

void MailStore::KeepShown(u32 id) {
    Hold hold(g_netLock);
    shown = 1;
    shownId = id;
}

void MailStore::ReleaseShown() {
    Hold hold(g_netLock);
    shown = 0;
}

void MailStore::Notify(u32 id, i32 sound) {
    g_currentMailId = id;
    if (sound >= kMailSoundNew && sound <= kMailSoundTest) SimPlayMailSound(sound);
}

i32 MailStore::DeliverDue(ScenarioEvent (&events)[kEventCount], i32 today, i32 monthIndex) {
    Hold hold(g_netLock);
    i32 result = 0;
    if (deliveryCursor < 0) deliveryCursor = 0;
    // Event i is the book's record i; the events after the book are empty, of month 0, and
    // would carry the cursor past the mails of the book's last month still to come.
    const i32 end = bookEvents < 0 ? 0 : (bookEvents < kEventCount ? bookEvents : kEventCount);
    for (i32 i = deliveryCursor; i < end; ++i) {
        ScenarioEvent& e = events[i];
        if (e.monthIndex > monthIndex) break;
        if (e.monthIndex < monthIndex) {
            deliveryCursor = i;
            continue;
        }
        if (!e.scheduled || e.day > today) continue;
        result = 1;
        // The book put the event's mail in the slot of the same index; the id decides only when
        // that slot holds another mail.
        const u32 id = static_cast<u32>(e.id);
        auto find = [&] { return i < count && records[i].id == id ? &records[i] : FindById(id); };
        if (!find() || !g_mailInbox.Add(id)) continue;
        // Making room in the inbox may have moved the records down.
        MailRecord* mail = find();
        if (!mail) continue;
        mail->delivered = 1;
        mail->day = e.day;
        Notify(id, kMailSoundNew);
        e.scheduled = 0;
    }
    return result;
}

bool MailIdList::Add(u32 id) {
    Hold hold(g_netLock);
    if (count < 0 || count > kMailCapacity) return false;
    // A dropped mail whose id was not listed leaves the inbox full: drop on.
    while (count == kMailCapacity) {
        if (g_mailStore.DropOldestRead(id)) continue;
        std::fprintf(stderr, "larkmoor: the inbox is full of unread mail: mail %u is not listed\n",
                     id);
        return false;
    }
    ids[count++] = id;
    ++g_inboxChanges;
    return true;
}

bool MailIdList::Remove(u32 id) {
    Hold hold(g_netLock);
    const i32 n = Counted(count);
    for (i32 i = 0; i < n; ++i) {
        if (ids[i] != id) continue;
        std::memmove(&ids[i], &ids[i + 1], sizeof(u32) * static_cast<size_t>(n - i - 1));
        count = n - 1;
        ++g_inboxChanges;
        return true;
    }
    return false;
}

MailRecord* MailIdList::GetRecord(i32 i) const {
    if (i < 0 || i >= count || i >= kMailCapacity) return nullptr;
    return g_mailStore.FindById(ids[i]);
}

MailRecord* MailIdList::Next(u32 id) const {
    const i32 n = count < kMailCapacity ? count : kMailCapacity;
    for (i32 i = 0; i < n; ++i) {
        if (ids[i] != id) continue;
        for (i32 k = i + 1; k < n; ++k)
            if (MailRecord* r = g_mailStore.FindById(ids[k])) return r;
        return nullptr;
    }
    return nullptr;
}

MailRecord* MailIdList::Previous(u32 id) const {
    const i32 n = count < kMailCapacity ? count : kMailCapacity;
    for (i32 i = 0; i < n; ++i) {
        if (ids[i] != id) continue;
        for (i32 k = i - 1; k >= 0; --k)
            if (MailRecord* r = g_mailStore.FindById(ids[k])) return r;
        return nullptr;
    }
    return nullptr;
}

void MailIdList::SortByDate() {
    Hold hold(g_netLock);
    const i32 n = count < 0 ? 0 : (count > kMailCapacity ? kMailCapacity : count);
    // Each id's date is looked up once; an id without a record sorts below every date.
    struct Entry {
        i32 year, month, day, hasRecord;
        u32 id;
    };
    Entry entries[kMailCapacity];
    for (i32 i = 0; i < n; ++i) {
        const MailRecord* r = g_mailStore.FindById(ids[i]);
        entries[i] = r ? Entry{r->year, r->month, r->day, 1, ids[i]} : Entry{0, 0, 0, 0, ids[i]};
    }
    auto newer = [](const Entry& a, const Entry& b) {
        if (a.hasRecord != b.hasRecord) return a.hasRecord > b.hasRecord;
        if (a.year != b.year) return a.year > b.year;
        if (a.month != b.month) return a.month > b.month;
        return a.day > b.day;
    };
    // Insertion sort: stable, in place, and the list is nearly sorted after each new mail.
    for (i32 i = 1; i < n; ++i) {
        const Entry e = entries[i];
        i32 k = i - 1;
        while (k >= 0 && newer(e, entries[k])) {
            entries[k + 1] = entries[k];
            --k;
        }
        entries[k + 1] = e;
    }
    for (i32 i = 0; i < n; ++i) ids[i] = entries[i].id;
}

void MailIdList::Clear() {
    Hold hold(g_netLock);
    count = 0;
    ++g_inboxChanges;
}

bool StoreMail(const MailRecord& mail) {
    Hold hold(g_netLock);
    if (!g_mailStore.Append(mail)) return false;
    if (g_mailInbox.Add(mail.id)) return true;
    // Not listed, so not kept: the inbox's room was made, if at all, below the new record.
    MailStore& s = g_mailStore;
    if (s.count > 0 && s.records[s.count - 1].id == mail.id) --s.count;
    return false;
}

u32 MailInboxChanges() { return g_inboxChanges; }
