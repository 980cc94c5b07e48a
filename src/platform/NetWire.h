// The session transport's own packets: a type byte, then fixed little-endian fields. The reader
// refuses any read past the end, so a short or hostile packet is simply "not well formed".
#pragma once

#include <cstdint>
#include <cstring>

namespace plat {

enum class Frame : std::uint8_t {
    EnumRequest = 1,  // application id
    EnumReply,        // instance id, flags, maximum and current machines, joinable, name
    JoinRequest,      // application id, instance id
    JoinAccept,       // your id, host id, joinable, flags, maximum, next id, host's player, members
    JoinRefuse,       // reason
    MemberAdded,      // id, IPv4 host, port (host to the members)
    Hello,            // instance id, id, player (a newcomer to a member)
    HelloAck,         // player (the member's answer)
    PlayerCreated,    // name
    SessionState,     // joinable (host to the members)
    Data,             // the game's bytes
    PlayerDestroyed,  // nothing more: the sender's player is gone, the machine stays
    MemberRemoved,    // id, reason: from the host, that machine is out of the session; from
                      // another member, a report to the host that it no longer reaches it
    Taken,            // bytes: of the data the receiver got from the sender, how much it has
                      // taken in, in all (modulo 2^32); the sender may have its bound beyond it
    CutOff,           // instance id, id: over a link of its own, the host tells a machine whose
                      // link it lost that it is out of the session
    Probe,            // nothing more: counted as data, so the receiver says it took it
};

// Why a machine is out, or reported: the third byte of MemberRemoved.
enum class Removal : std::uint8_t {
    Unheard = 0,  // its link went silent, or was closed without a word
    Stuck = 1,    // it took in nothing of what was sent to it for a whole time-out
    Broke = 2,    // it broke the rules (host's word only)
    Left = 3,     // it left (host's answer to a report only)
};
constexpr std::uint32_t kRemovalMax = 3;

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

}  // namespace plat
