// The session's own packets: a type byte, then fixed little-endian fields. The reader refuses
// any read past the end, so a short or hostile packet is simply "not well formed".
#pragma once

#include <cstdint>
#include <cstring>

namespace session {

// Every link of a member goes to the host, apart from the standby links it keeps to the machines
// before it in line, so most frames go one way only: "to the host" or "from the host" below.
enum class Frame : std::uint8_t {
    EnumRequest = 1,  // application id
    EnumReply,        // instance id, flags, maximum and current machines, joinable, name
    JoinRequest,      // application id, instance id
    JoinAccept,       // your id, joinable, flags, maximum, name, epoch, version, the view
    JoinRefuse,       // reason
    MemberAdded,      // from the host: id, IPv4 host, port, version
    MemberRemoved,    // from the host: id, reason (Removal), version
    PlayerCreated,    // to the host: name; from the host: id, name
    PlayerDestroyed,  // to the host: nothing; from the host: id
    SessionState,     // from the host: joinable
    Data,             // to the host: seq, count, count ids, bytes; from the host: from, seq, bytes
    Taken,            // to the host: count, count (sender, seq): what the game took of each
    Credit,           // from the host: count, count (receiver, seq): what each took of ours
    Resume,           // from the host after a handover: receiver, received seq, taken seq
    Alive,            // nothing: the link is heard though nothing else is said
    Standby,          // to a machine before this one in line: instance id, id
    Follow,           // the vote, to the machine next in line: instance id, id, epoch, candidate
    FollowAccept,     // from the new host to a voter: epoch, version, the view
    FollowRefuse,     // from the machine voted for: reason, the host to vote for instead (or 0)
    CutOff,           // instance id, id: over a link of its own, the host tells a machine whose
                      // link it lost that it is out of the session
    FollowHold,       // from the machine voted for: the vote is held
    FollowAsk,        // from the machine voted for: will the voter promise to follow it?
    FollowPromise,    // to the machine voted for: it will, till it is let go
    FollowRelease,    // from the machine voted for: the promise is let go
    FollowJoined,     // to the new host, once accepted: player flag, name, count, count (sender,
                      // received seq, taken seq)
    Resumed,          // to the host after a Resume: receiver, the seq it sends again after
    Seen,             // to the host: the version of the view this member has
    Followed,         // to the host a member leaves for a new one: epoch, the new host's id
};
constexpr std::uint32_t kFrameLast = static_cast<std::uint32_t>(Frame::Followed);

// The view, in JoinAccept and FollowAccept: the host's id, the next id, the count, then per
// machine (the host first) its id, IPv4 host, port, player flag and player name.

// Why a machine is out: the reason byte of MemberRemoved.
enum class Removal : std::uint8_t {
    Unheard = 0,  // the host did not hear it for the time-out and two heartbeats
    Stuck = 1,    // it took in nothing of what was sent to it for as long
    Broke = 2,    // it broke the rules
    Left = 3,     // it left
};
constexpr std::uint32_t kRemovalMax = 3;

// Why a join or a follow is refused: the reason byte of JoinRefuse and FollowRefuse.
enum RefuseReason : std::uint8_t {
    kRefusedClosed = 1,
    kRefusedFull = 2,
    kRefusedNoSession = 3,
    kRefusedNotHost = 4,   // a vote: the machine voted for will not take the host's place
    kRefusedUnknown = 5,   // a vote: the voter is not of the session, as that machine knows it
    kRefusedRedirect = 6,  // a vote: another machine took the host's place; vote for it
};

class WireWriter {
public:
    WireWriter(std::uint8_t* buffer, std::uint32_t capacity) : buf_(buffer), cap_(capacity) {}

    void U8(std::uint32_t v) { Put(static_cast<std::uint8_t>(v)); }
    void U16(std::uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(std::uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    void Bytes(const void* data, std::uint32_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        for (std::uint32_t i = 0; i < size; ++i) Put(p[i]);
    }
    // A name: its length byte, then its bytes, cut at `maxLen` and at the first NUL.
    void Name(const char* text, std::uint32_t maxLen) {
        const std::uint32_t len = text ? static_cast<std::uint32_t>(strnlen(text, maxLen)) : 0;
        U8(len);
        Bytes(text, len);
    }
    bool Ok() const { return ok_; }
    std::uint32_t Size() const { return size_; }

private:
    void Put(std::uint8_t b) {
        if (size_ >= cap_) {
            ok_ = false;
            return;
        }
        buf_[size_++] = b;
    }
    std::uint8_t* buf_;
    std::uint32_t cap_;
    std::uint32_t size_ = 0;
    bool ok_ = true;
};

class WireReader {
public:
    WireReader(const std::uint8_t* data, std::uint32_t size) : p_(data), size_(size) {}

    std::uint32_t U8() { return Get(); }
    std::uint32_t U16() {
        const std::uint32_t lo = U8();
        return lo | (U8() << 8);
    }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        return lo | (U16() << 16);
    }
    void Bytes(void* out, std::uint32_t size) {
        auto* o = static_cast<std::uint8_t*>(out);
        for (std::uint32_t i = 0; i < size; ++i) o[i] = Get();
    }
    // Reads a name into `out` (capacity `cap`, NUL-terminated), cut to fit and at a NUL.
    void Name(char* out, std::uint32_t cap) {
        const std::uint32_t len = U8();
        std::uint32_t kept = 0;
        bool ended = false;
        for (std::uint32_t i = 0; i < len; ++i) {
            const std::uint8_t c = Get();
            if (c == 0) ended = true;
            if (!ended && kept + 1 < cap) out[kept++] = static_cast<char>(c);
        }
        if (cap) out[kept] = 0;
    }
    std::uint32_t Left() const { return ok_ ? size_ - pos_ : 0; }
    // Where the bytes not read yet begin: a frame's payload after its fields.
    const std::uint8_t* Rest() const { return p_ + pos_; }
    // Well formed: nothing was read past the end, and nothing is left over.
    bool Done() const { return ok_ && pos_ == size_; }
    bool Ok() const { return ok_; }

private:
    std::uint8_t Get() {
        if (pos_ >= size_) {
            ok_ = false;
            return 0;
        }
        return p_[pos_++];
    }
    const std::uint8_t* p_;
    std::uint32_t size_;
    std::uint32_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace session
