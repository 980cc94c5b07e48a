// Player mail, the only traffic of a running game: sent from the company web sites on the main
// thread, stored on the receive thread, both inside g_netLock. The receiver answers each mail
// of a player with whether it kept it: "24 S N A", S the answering machine's own slot, N the
// mail's number among those its sender sent to this machine (1, 2, ...) and A 1 stored, 0
// refused. The links lose, double and reorder nothing, so both sides count alike. Nobody waits
// for the answer: the sender's form, or a notice mail, tells the player what became of the mail
// when it comes, or when the addressee left or said nothing for the link's time-out.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "net/NetMessages.h"
#include "net/NetResult.h"
#include "net/NetSettings.h"
#include "net/ProtocolState.h"
#include "net/ProtocolText.h"
#include "platform/NetLog.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "sim/mail/Mail.h"

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;

constexpr u32 kHeaderLength = 12;
constexpr i64 kSubjectMax = 99;
constexpr i64 kBodyMax = 999;
constexpr u32 kFloodWindowMs = 60000;

struct MailHeader {
    i64 slot, subject, body;
};

bool ReadHeader(const char* text, u32 length, MailHeader& h) {
    u32 pos = 3;
    if (!ReadNumber(text, length, pos, h.slot)) return false;
    pos = 5;
    if (!ReadNumber(text, length, pos, h.subject)) return false;
    pos = 8;
    return ReadNumber(text, length, pos, h.body);
}

i32 FormatHeader(char* out, size_t size, i32 slot, i32 subject, i32 body) {
    return std::snprintf(out, size, "%d %d %-2d %-3d ", kPlayerMail, slot, subject, body);
}

constexpr u32 kMailTextMax = kHeaderLength + kSubjectMax + kBodyMax;

std::atomic<u32> g_answerLimitMs{kNetDefaultTimeoutMs};

// Mails that came while the launch was under way here: stored, or refused, once the game
// runs. An honest sender has one mail at a time on its way to this machine, so a few suffice.
constexpr i32 kHeldMax = 32;
struct HeldMail {
    u32 from, length;
    char text[kMailTextMax];
};
HeldMail g_held[kHeldMax];
i32 g_heldCount = 0;

// Answers the network did not take at once, per sender slot, in their order: sent when it can.
constexpr i32 kUnsentMax = 16;
struct UnsentAnswers {
    u32 to;  // the player they are for: gone, they are let go
    u32 number[kUnsentMax];
    u8 stored[kUnsentMax];
    i32 head, count;
};
UnsentAnswers g_unsent[9];

// The last mail to each slot: its outcome (read without the lock), whether it was told, whether
// its sender watches for it, and what the notice of it says (under g_netLock).
struct Outgoing {
    std::atomic<i32> outcome{static_cast<i32>(PlayerMailResult::Sent)};
    std::atomic<bool> told{true};
    std::atomic<bool> watched{false};
    char body[kPlayerMailBodyMax + 1] = {};
};
Outgoing g_outgoing[9];

bool Concluded(PlayerMailResult r) {
    return r == PlayerMailResult::Sent || r == PlayerMailResult::Refused ||
           r == PlayerMailResult::NoPlayer || r == PlayerMailResult::NoAnswer;
}

// Over ten mails in a minute from one slot would fill the store's 255 records within the hour.
// The ring of times: the receiver's per sender, the sender's own per addressee.
bool Flooding(const u32 (&times)[ProtocolState::kMailWindow], i32 count, i32 next, u32 now) {
    if (count < ProtocolState::kMailWindow) return false;
    return now - times[next] < kFloodWindowMs;
}

void Note(u32 (&times)[ProtocolState::kMailWindow], i32& count, i32& next, u32 now) {
    times[next] = now;
    next = (next + 1) % ProtocolState::kMailWindow;
    if (count < ProtocolState::kMailWindow) ++count;
}

// The count of mails between this machine and the player of `slot`, one way: it starts again
// with another player in the slot.
u32& CountFor(u32 (&counts)[9], u32 (&ids)[9], i32 slot) {
    if (ids[slot] != g_companies[slot].playerId) {
        ids[slot] = g_companies[slot].playerId;
        counts[slot] = 0;
    }
    return counts[slot];
}

// The company name of `slot` without the blanks that right-justify it on the wire.
void NameOf(i32 slot, char* out, size_t size) {
    const char* name = g_companies[slot].name;
    size_t n = strnlen(name, sizeof g_companies[slot].name);
    size_t first = 0;
    while (first < n && name[first] == ' ') ++first;
    std::snprintf(out, size, "%.*s", static_cast<int>(n - first), name + first);
}

// An unread e-mail of today, with the next message id and no texts yet.
MailRecord TodaysMail() {
    MailRecord m;
    m.Construct();
    m.kind = kMailEmail;
    m.unread = 1;
    m.delivered = 1;
    m.id = g_nextMessageId++;
    m.day = g_game.dayOfMonth;
    m.month = g_game.month;
    m.year = g_game.year;
    return m;
}

// A mail in the inbox telling what became of the player's mail to `slot`, its text kept.
void FileNotice(i32 slot, PlayerMailResult outcome) {
    char to[24];
    NameOf(slot, to, sizeof to);
    MailRecord m = TodaysMail();
    const bool sent = outcome == PlayerMailResult::Sent;
    const bool unknown = outcome == PlayerMailResult::NoAnswer;
    std::snprintf(m.subject, sizeof m.subject, "%s: your mail to %s",
                  sent      ? "Delivered"
                  : unknown ? "No answer"
                            : "Not delivered",
                  to[0] ? to : "another player");
    const char* why = sent ? "It reached the other player."
                      : outcome == PlayerMailResult::Refused
                          ? "The other player's machine did not keep it: its mail store is full, "
                            "or too many mails came to it at once."
                      : unknown ? "The other player's machine did not say whether it kept it: "
                                  "it may not have arrived."
                                : "The other player left before it arrived.";
    std::snprintf(m.body, sizeof m.body, "%s\n\nYour mail:\n%s", why, g_outgoing[slot].body);
    CopyMailText(m.shortText, MailRecord::kShortTextSize, "0");
    CopyMailText(m.sender, MailRecord::kSenderSize, to);
    CopyMailText(m.number, MailRecord::kNumberSize, "0");
    if (!StoreMail(m)) {
        // The store keeps its unread mail; what became of the mail is said here instead.
        std::fprintf(stderr,
                     "larkmoor: the notice \"%s\" was not kept: the mail store is full of unread "
                     "mail\n",
                     m.subject);
        return;
    }
    g_mailStore.Notify(m.id, kMailSoundTek);
    g_mailInbox.SortByDate();
}

// The mail to `slot` has its outcome; with g_netLock held. Told by a notice unless its sender
// watches for it.
void Conclude(i32 slot, PlayerMailResult outcome) {
    Outgoing& o = g_outgoing[slot];
    o.outcome.store(static_cast<i32>(outcome), std::memory_order_release);
    bool untold = false;
    if (!o.watched.load(std::memory_order_acquire) &&
        o.told.compare_exchange_strong(untold, true, std::memory_order_acq_rel))
        FileNotice(slot, outcome);
}

bool SendAnswer(i32 slot, u32 number, bool stored) {
    // A slot with no player would mean every player.
    if (g_companies[slot].playerId == 0) return false;
    char text[40];
    std::snprintf(text, sizeof text, "%i %i %u %i", static_cast<i32>(kMailAnswer),
                  g_ownSlot.company, number, stored ? 1 : 0);
    return !NetFailed(CurrentNetLink().Send(slot, text));
}

// The answers not sent yet go first, in their order; with the player gone they are let go.
void SendUnsentAnswers(i32 slot) {
    UnsentAnswers& u = g_unsent[slot];
    if (u.count && (u.to == 0 || g_companies[slot].playerId != u.to || !g_companies[slot].active))
        u.count = 0;
    while (u.count && SendAnswer(slot, u.number[u.head], u.stored[u.head])) {
        u.head = (u.head + 1) % kUnsentMax;
        --u.count;
    }
}

void Answer(i32 slot, u32 number, bool stored) {
    UnsentAnswers& u = g_unsent[slot];
    SendUnsentAnswers(slot);
    if (u.count == 0 && SendAnswer(slot, number, stored)) return;
    if (u.count == 0) {
        plat::NetLog("the answer to mail %u from slot %d could not be sent yet; it goes when it can",
                     number, slot);
        u.to = g_companies[slot].playerId;
        u.head = 0;
    }
    if (u.count == kUnsentMax) {
        plat::NetLog("answers to slot %d pile up; the oldest is let go", slot);
        u.head = (u.head + 1) % kUnsentMax;
        --u.count;
    }
    const i32 at = (u.head + u.count) % kUnsentMax;
    u.number[at] = number;
    u.stored[at] = stored ? 1 : 0;
    ++u.count;
}

// A mail during the launch: kept to be read once the game runs.
NetHandled HoldMail(const char* text, u32 length, u32 from) {
    if (g_heldCount == kHeldMax)
        return Refuse(kPlayerMail, from, "too many mails before the game runs here");
    HeldMail& h = g_held[g_heldCount++];
    h.from = from;
    h.length = length < kMailTextMax ? length : kMailTextMax;
    std::memcpy(h.text, text, h.length);
    return NetHandled::Accepted;
}

void CopyPart(char* field, const char* from, i64 length) {
    std::memcpy(field, from, static_cast<size_t>(length));
    field[length] = 0;
}

}  // namespace

NetHandled HandlePlayerMail(const char* text, u32 length, u32 from) {
    MailHeader h{};
    if (length < kHeaderLength || !ReadHeader(text, length, h))
        return Refuse(kPlayerMail, from, "not its format");
    if (h.slot < 1 || h.slot > 8) return Refuse(kPlayerMail, from, "sender slot outside 1..8");
    if (h.subject < 0 || h.subject > kSubjectMax || h.body < 0 || h.body > kBodyMax)
        return Refuse(kPlayerMail, from, "lengths outside 0..99 and 0..999");
    char expected[24];
    const i32 size = FormatHeader(expected, sizeof expected, static_cast<i32>(h.slot),
                                  static_cast<i32>(h.subject), static_cast<i32>(h.body));
    if (size != static_cast<i32>(kHeaderLength) || std::memcmp(expected, text, kHeaderLength) != 0)
        return Refuse(kPlayerMail, from, "not its format");
    if (kHeaderLength + h.subject + h.body > length)
        return Refuse(kPlayerMail, from, "lengths past the text");
    // No player sends before its own game runs, which is after this machine's launch began.
    if (g_protocol.state == static_cast<i32>(NetLaunchState::Launching))
        return HoldMail(text, kHeaderLength + static_cast<u32>(h.subject + h.body), from);
    if (g_protocol.state != static_cast<i32>(NetLaunchState::Running))
        return Refuse(kPlayerMail, from, "the game is not running");
    const i32 slot = static_cast<i32>(h.slot);
    if (from == 0 || g_companies[slot].playerId != from)
        return Refuse(kPlayerMail, from, "a slot its sender does not hold");
    // From here on the sender is a player of the game: it is told what became of its mail.
    ProtocolState& p = g_protocol;
    const u32 number = ++CountFor(p.mailsFrom, p.mailsFromId, slot);
    const u32 now = NetNow();
    if (Flooding(p.mailTimes[slot], p.mailCount[slot], p.mailNext[slot], now)) {
        Answer(slot, number, false);
        return Refuse(kPlayerMail, from, "over 10 mails in a minute");
    }
    if (!ReceivePlayerMail(text)) {
        Answer(slot, number, false);
        return Refuse(kPlayerMail, from, "the mail store is full of unread mail");
    }
    Note(p.mailTimes[slot], p.mailCount[slot], p.mailNext[slot], now);
    Answer(slot, number, true);
    return NetHandled::Accepted;
}

NetHandled HandleMailAnswer(const char* text, u32 length, u32 from) {
    u32 pos = 3;
    i64 slot = 0, number = 0, stored = 0;
    if (!ReadNumber(text, length, pos, slot) || !ReadNumber(text, length, pos, number) ||
        !ReadNumber(text, length, pos, stored) || slot < 1 || slot > 8 || number < 1 ||
        number > 0xFFFFFFFFll || (stored != 0 && stored != 1))
        return Refuse(kMailAnswer, from, "not its format");
    char expected[40];
    const int size = std::snprintf(expected, sizeof expected, "%i %i %u %i",
                                   static_cast<i32>(kMailAnswer), static_cast<i32>(slot),
                                   static_cast<u32>(number), static_cast<i32>(stored));
    if (!IsText(text, length, expected, size)) return Refuse(kMailAnswer, from, "not its format");
    if (g_protocol.state != static_cast<i32>(NetLaunchState::Running))
        return Refuse(kMailAnswer, from, "the game is not running");
    const i32 k = static_cast<i32>(slot);
    if (from == 0 || g_companies[k].playerId != from)
        return Refuse(kMailAnswer, from, "a slot its sender does not hold");
    ProtocolState& p = g_protocol;
    if (p.awaitedMail[k] == 0 || p.awaitedMail[k] != static_cast<u32>(number))
        return Refuse(kMailAnswer, from, "no mail of this machine waits for it");
    p.awaitedMail[k] = 0;
    p.mailAnswer[k] = static_cast<i32>(stored);
    Conclude(k, stored ? PlayerMailResult::Sent : PlayerMailResult::Refused);
    return NetHandled::Accepted;
}

void PlayerMailTick() {
    ProtocolState& p = g_protocol;
    if (p.state != static_cast<i32>(NetLaunchState::Running)) return;
    const u32 now = NetNow();
    const u32 limit = MailAnswerLimitMs();
    NetProtocolLink& link = CurrentNetLink();
    const bool handingOver = link.HandingOver();
    const u32 epoch = link.Epoch();
    for (i32 k = 1; k <= 8; ++k) {
        SendUnsentAnswers(k);
        if (p.awaitedMail[k] == 0) continue;
        // An answer on its way across a handover comes through the new host, once the machines
        // follow it: the wait starts again when the handover is over.
        if (handingOver || p.awaitedEpoch[k] != epoch) {
            p.awaitedSince[k] = now;
            p.awaitedEpoch[k] = epoch;
            continue;
        }
        if (now - p.awaitedSince[k] < limit) continue;
        // Heard by the host all this while, or it would be out: its answer is not coming.
        plat::NetLog("no answer to mail %u to slot %d within %u ms", p.awaitedMail[k], k, limit);
        p.awaitedMail[k] = 0;
        p.mailAnswer[k] = 0;
        Conclude(k, PlayerMailResult::NoAnswer);
    }
}

void PlayerMailLaunchEnded() {
    const i32 held = g_heldCount;
    g_heldCount = 0;
    if (g_protocol.state != static_cast<i32>(NetLaunchState::Running)) {
        if (held) plat::NetLogSession("%d mails that came during the launch are let go: it failed", held);
        return;
    }
    // In the order they came; none is held again, for the game runs.
    for (i32 i = 0; i < held; ++i)
        HandlePlayerMail(g_held[i].text, g_held[i].length, g_held[i].from);
}

u32 MailAnswerLimitMs() { return g_answerLimitMs.load(std::memory_order_relaxed); }

void SetMailAnswerLimitMs(u32 ms) { g_answerLimitMs.store(ms, std::memory_order_relaxed); }

void MailAddresseeGone(i32 slot) {
    ProtocolState& p = g_protocol;
    for (i32 k = slot ? slot : 1; k <= (slot ? slot : 8); ++k) {
        if (k < 1 || k > 8 || p.awaitedMail[k] == 0) continue;
        // An answer that comes after this is refused with its line: nobody waits for it.
        p.awaitedMail[k] = 0;
        p.mailAnswer[k] = 0;
        Conclude(k, PlayerMailResult::NoPlayer);
    }
}

void PlayerMailReset() {
    g_heldCount = 0;
    for (UnsentAnswers& u : g_unsent) u.count = 0;
    for (Outgoing& o : g_outgoing) {
        o.outcome.store(static_cast<i32>(PlayerMailResult::Sent));
        o.told.store(true);
        o.watched.store(false);
        o.body[0] = 0;
    }
}

bool ReceivePlayerMail(const char* text) {
    MailHeader h{};
    ReadHeader(text, kHeaderLength, h);
    MailRecord m = TodaysMail();
    // The lengths of the header alone cut the texts; what follows them is not read.
    CopyPart(m.subject, text + kHeaderLength, h.subject);
    CopyMailText(m.shortText, MailRecord::kShortTextSize, "0");
    CopyPart(m.body, text + kHeaderLength + h.subject, h.body);
    CopyMailText(m.sender, MailRecord::kSenderSize, g_companies[h.slot].name);
    CopyMailText(m.number, MailRecord::kNumberSize, "0");
    if (!StoreMail(m)) return false;
    g_mailStore.Notify(m.id, kMailSoundTek);
    g_mailInbox.SortByDate();
    return true;
}

PlayerMailResult SendPlayerMail(i32 slot, const char* body, bool watch) {
    {
        Hold hold(g_netLock);
        if (g_protocol.state != static_cast<i32>(NetLaunchState::Running))
            return PlayerMailResult::NotRunning;
        if (!body || !*body) return PlayerMailResult::Empty;
        const u32 own = CurrentNetLink().OwnId();
        // A player who left keeps the id in the company record but not its active flag.
        if (slot < 1 || slot > 8 || slot == g_ownSlot.company || g_companies[slot].playerId == 0 ||
            g_companies[slot].playerId == own || !g_companies[slot].active)
            return PlayerMailResult::NoPlayer;
        ProtocolState& p = g_protocol;
        // One mail on its way to a player at a time, so each answer names one mail.
        if (p.awaitedMail[slot] != 0) return PlayerMailResult::Waiting;
        const u32 now = NetNow();
        if (Flooding(p.sentTimes[slot], p.sentCount[slot], p.sentNext[slot], now)) {
            plat::NetLog("no mail to slot %d: ten went there within the last minute", slot);
            return PlayerMailResult::TooMany;
        }
        // The name is read within its field, terminated or not: at most 26 characters in all.
        char subject[40];
        const i32 subjectLength = std::snprintf(subject, sizeof subject, "mail from %.16s",
                                                g_companies[g_ownSlot.company].name);
        const i32 bodyLength = static_cast<i32>(strnlen(body, kPlayerMailBodyMax));
        char text[kHeaderLength + sizeof subject + kPlayerMailBodyMax + 1];
        i32 at = FormatHeader(text, sizeof text, g_ownSlot.company, subjectLength, bodyLength);
        std::memcpy(text + at, subject, static_cast<size_t>(subjectLength));
        at += subjectLength;
        std::memcpy(text + at, body, static_cast<size_t>(bodyLength));
        at += bodyLength;
        text[at] = 0;
        // Awaited and watched before it goes: the answer may come back at once.
        Outgoing& o = g_outgoing[slot];
        const PlayerMailResult before = static_cast<PlayerMailResult>(o.outcome.load());
        const bool toldBefore = o.told.load();
        const bool watchedBefore = o.watched.load();
        u32& sent = CountFor(p.mailsTo, p.mailsToId, slot);
        p.awaitedMail[slot] = sent + 1;
        p.awaitedSince[slot] = now;
        p.awaitedEpoch[slot] = CurrentNetLink().Epoch();
        p.mailAnswer[slot] = -1;
        std::memcpy(o.body, body, static_cast<size_t>(bodyLength));
        o.body[bodyLength] = 0;
        o.told.store(false, std::memory_order_release);
        o.watched.store(watch || watchedBefore, std::memory_order_release);
        o.outcome.store(static_cast<i32>(PlayerMailResult::OnItsWay), std::memory_order_release);
        if (!SendTo(slot, text, "player mail")) {
            // Nothing went: what was known of the mail before stands.
            p.awaitedMail[slot] = 0;
            o.outcome.store(static_cast<i32>(before));
            o.told.store(toldBefore);
            o.watched.store(watchedBefore);
            return PlayerMailResult::SendFailed;
        }
        ++sent;
        Note(p.sentTimes[slot], p.sentCount[slot], p.sentNext[slot], now);
    }
    return PlayerMailResult::OnItsWay;
}

PlayerMailResult PlayerMailOutcome(i32 slot) {
    if (slot < 1 || slot > 8) return PlayerMailResult::NoPlayer;
    return static_cast<PlayerMailResult>(g_outgoing[slot].outcome.load(std::memory_order_acquire));
}

void WatchPlayerMail(i32 slot, bool watch) {
    if (slot < 1 || slot > 8) return;
    Outgoing& o = g_outgoing[slot];
    o.watched.store(watch, std::memory_order_release);
    if (watch) return;
    // An outcome that came while it was watched, but was not shown, is told now.
    Hold hold(g_netLock);
    const PlayerMailResult outcome = PlayerMailOutcome(slot);
    bool untold = false;
    if (Concluded(outcome) && o.told.compare_exchange_strong(untold, true))
        FileNotice(slot, outcome);
}

bool TakePlayerMailOutcome(i32 slot, PlayerMailResult& outcome) {
    if (slot < 1 || slot > 8) return false;
    Outgoing& o = g_outgoing[slot];
    outcome = PlayerMailOutcome(slot);
    bool untold = false;
    return Concluded(outcome) && o.told.compare_exchange_strong(untold, true);
}
