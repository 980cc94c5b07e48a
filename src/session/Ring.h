// A first-in first-out queue of byte messages in storage allocated once: a ring of bytes and a
// ring of headers. Not locked: its owner guards it.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

namespace session {

// The ring reads only `size`; the other fields pass through untouched and mean what the owner
// makes of them. The outbox puts the receiver in `a`; the inbox puts the sender there and the
// sequence number in `c`.
struct RingHeader {
    std::uint8_t type = 0;
    std::uint32_t a = 0, b = 0, c = 0;
    std::uint32_t size = 0;
};

class NetRing {
public:
    NetRing(std::uint32_t bytes, std::uint32_t slots)
        : bytes_(new std::uint8_t[bytes]),
          headers_(new RingHeader[slots]),
          byteCap_(bytes),
          slotCap_(slots) {}

    std::uint32_t Count() const { return count_; }
    std::uint32_t FreeSlots() const { return slotCap_ - count_; }
    // A push that passes leaves at least `reserveSlots` slots free: with 8 slots and 2 reserved,
    // the sixth message goes in and the seventh is refused.
    bool Fits(std::uint32_t size, std::uint32_t reserveSlots = 0) const {
        return count_ + reserveSlots < slotCap_ && size <= byteCap_ - used_;
    }

    bool Push(const RingHeader& h, const std::uint8_t* data, std::uint32_t reserveSlots = 0) {
        return PushParts(h, data, h.size, nullptr, 0, reserveSlots);
    }
    // One message made of two runs of bytes; `h.size` must be their sum.
    bool PushParts(const RingHeader& h, const std::uint8_t* first, std::uint32_t firstSize,
                   const std::uint8_t* second, std::uint32_t secondSize,
                   std::uint32_t reserveSlots = 0) {
        // Checked before anything is written, so a refusal leaves the ring as it was.
        if (h.size != firstSize + secondSize || !Fits(h.size, reserveSlots)) return false;
        headers_[(first_ + count_) % slotCap_] = h;
        Copy(first, firstSize);
        Copy(second, secondSize);
        ++count_;
        return true;
    }

    // Points into the ring: read it before Pop, since a later Push may reuse the slot.
    const RingHeader* Front() const { return count_ ? &headers_[first_] : nullptr; }

    // Copies the front message's bytes (up to `capacity`) out and removes it.
    void Pop(std::uint8_t* out, std::uint32_t capacity) {
        if (!count_) return;
        const std::uint32_t size = headers_[first_].size;
        // Walks the whole message even when `out` is null or too small, so that `read_` lands on
        // the next message's first byte.
        for (std::uint32_t done = 0; done < size;) {
            const std::uint32_t run = Min(size - done, byteCap_ - read_);
            if (out && done < capacity)
                std::memcpy(out + done, bytes_.get() + read_, Min(run, capacity - done));
            done += run;
            read_ = (read_ + run) % byteCap_;
        }
        used_ -= size;
        first_ = (first_ + 1) % slotCap_;
        --count_;
    }

    void Clear() {
        while (count_) Pop(nullptr, 0);
    }

private:
    static std::uint32_t Min(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }
    void Copy(const std::uint8_t* data, std::uint32_t size) {
        // Appends behind the bytes in use and wraps: with 10 bytes, `read_` 7 and `used_` 2, four
        // bytes go one to index 9 and three from index 0. The caller has checked the room.
        std::uint32_t write = (read_ + used_) % byteCap_;
        for (std::uint32_t done = 0; done < size;) {
            const std::uint32_t run = Min(size - done, byteCap_ - write);
            std::memcpy(bytes_.get() + write, data + done, run);
            done += run;
            write = (write + run) % byteCap_;
        }
        // Advanced here, so that PushParts' second run lands right behind its first.
        used_ += size;
    }

    std::unique_ptr<std::uint8_t[]> bytes_;
    std::unique_ptr<RingHeader[]> headers_;
    std::uint32_t byteCap_, slotCap_;
    std::uint32_t read_ = 0, used_ = 0;
    std::uint32_t first_ = 0, count_ = 0;
};

}  // namespace session
