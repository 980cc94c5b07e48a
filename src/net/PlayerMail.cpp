// Player mail, the only traffic of a running game: sent from the company web sites on the main
// thread, stored on the receive thread. Both inside g_netLock.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "net/NetMessages.h"
#include "net/ProtocolState.h"
#include "net/ProtocolText.h"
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

// Over ten mails in a minute from one slot would fill the store's 255 records within the hour.
bool Flooding(i32 slot, u32 now) {
    const ProtocolState& p = g_protocol;
    if (p.mailCount[slot] < ProtocolState::kMailWindow) return false;
    return now - p.mailTimes[slot][p.mailNext[slot]] < kFloodWindowMs;
}

void NoteMail(i32 slot, u32 now) {
    ProtocolState& p = g_protocol;
    p.mailTimes[slot][p.mailNext[slot]] = now;
    p.mailNext[slot] = (p.mailNext[slot] + 1) % ProtocolState::kMailWindow;
    if (p.mailCount[slot] < ProtocolState::kMailWindow) ++p.mailCount[slot];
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
    if (g_protocol.state != static_cast<i32>(NetLaunchState::Running))
        return Refuse(kPlayerMail, from, "the game is not running");
    const i32 slot = static_cast<i32>(h.slot);
    if (from == 0 || g_companies[slot].playerId != from)
        return Refuse(kPlayerMail, from, "a slot its sender does not hold");
    const u32 now = NetNow();
    if (Flooding(slot, now)) return Refuse(kPlayerMail, from, "over 10 mails in a minute");

    NoteMail(slot, now);
    ReceivePlayerMail(text);
    return NetHandled::Accepted;
}

void ReceivePlayerMail(const char* text) {
    MailHeader h{};
    ReadHeader(text, kHeaderLength, h);
    MailRecord m;
    m.Construct();
    m.kind = kMailEmail;
    m.unread = 1;
    m.delivered = 1;
    m.id = g_nextMessageId++;
    m.day = g_game.dayOfMonth;
    m.month = g_game.month;
    m.year = g_game.year;
    // The lengths of the header alone cut the texts; what follows them is not read.
    CopyPart(m.subject, text + kHeaderLength, h.subject);
    CopyMailText(m.shortText, MailRecord::kShortTextSize, "0");
    CopyPart(m.body, text + kHeaderLength + h.subject, h.body);
    CopyMailText(m.sender, MailRecord::kSenderSize, g_companies[h.slot].name);
    CopyMailText(m.number, MailRecord::kNumberSize, "0");
    g_mailStore.Append(m);
    g_mailInbox.Add(m.id);
    g_mailStore.Notify(m.id, kMailSoundTek);
    g_mailInbox.SortByDate();
}

PlayerMailResult SendPlayerMail(i32 slot, const char* body) {
    Hold hold(g_netLock);
    if (g_protocol.state != static_cast<i32>(NetLaunchState::Running))
        return PlayerMailResult::NotRunning;
    if (!body || !*body) return PlayerMailResult::Empty;
    const u32 own = CurrentNetLink().OwnId();
    // A player who left keeps the id in the company record but not its active flag.
    if (slot < 1 || slot > 8 || slot == g_ownSlot.company || g_companies[slot].playerId == 0 ||
        g_companies[slot].playerId == own || !g_companies[slot].active)
        return PlayerMailResult::NoPlayer;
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
    text[at + bodyLength] = 0;
    return SendTo(slot, text, "player mail") ? PlayerMailResult::Sent
                                             : PlayerMailResult::SendFailed;
}
