// The queues the session keeps of messages on their way: each sender's copy of what a receiver
// has not said it took, and the host's account of what it passed on between two machines. Both
// are allocated once, at their bound; a message's place in them is its sequence number.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

namespace session {

// Sequence numbers count each sender's messages from 1, modulo 2^32.
inline bool SeqAfter(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a - b) > 0;
}

// The messages one machine sent another and may have to send again: after a handover, the new
// host is told how far the receiver got, and the rest goes again.
class SendLog {
public:
    SendLog(std::uint32_t byteCap, std::uint32_t slotCap)
        : bytes_(new std::uint8_t[byteCap ? byteCap : 1]),
          entries_(new Entry[slotCap ? slotCap : 1]),
          byteCap_(byteCap),
          slotCap_(slotCap) {}

    std::uint32_t Count() const { return count_; }
    std::uint32_t Bytes() const { return used_; }
    bool Fits(std::uint32_t size) const { return count_ < slotCap_ && size <= byteCap_ - used_; }

    bool Push(std::uint32_t seq, const std::uint8_t* data, std::uint32_t size) {
        if (!Fits(size)) return false;
        Entry& e = entries_[(first_ + count_) % slotCap_];
        e.seq = seq;
        e.size = size;
        e.at = (read_ + used_) % byteCap_;
        for (std::uint32_t done = 0, at = e.at; done < size;) {
            const std::uint32_t run = Min(size - done, byteCap_ - at);
            std::memcpy(bytes_.get() + at, data + done, run);
            done += run;
            at = (at + run) % byteCap_;
        }
        used_ += size;
        ++count_;
        return true;
    }

    // Drops the messages up to `seq`: the receiver has taken them.
    void Release(std::uint32_t seq) {
        while (count_ && !SeqAfter(entries_[first_].seq, seq)) {
            const Entry& e = entries_[first_];
            used_ -= e.size;
            read_ = (read_ + e.size) % byteCap_;
            first_ = (first_ + 1) % slotCap_;
            --count_;
        }
        if (!count_) read_ = used_ = 0;
    }

    // Calls `fn(seq, data, size)` for each message after `seq`, oldest first, its bytes copied
    // whole into `scratch` (room for the largest message).
    template <class Fn>
    void ForEachAfter(std::uint32_t seq, std::uint8_t* scratch, Fn fn) const {
        for (std::uint32_t i = 0; i < count_; ++i) {
            const Entry& e = entries_[(first_ + i) % slotCap_];
            if (!SeqAfter(e.seq, seq)) continue;
            for (std::uint32_t done = 0, at = e.at; done < e.size;) {
                const std::uint32_t run = Min(e.size - done, byteCap_ - at);
                std::memcpy(scratch + done, bytes_.get() + at, run);
                done += run;
                at = (at + run) % byteCap_;
            }
            fn(e.seq, static_cast<const std::uint8_t*>(scratch), e.size);
        }
    }

    void Clear() { first_ = count_ = read_ = used_ = 0; }

private:
    struct Entry {
        std::uint32_t seq = 0, size = 0, at = 0;
    };
    static std::uint32_t Min(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }

    std::unique_ptr<std::uint8_t[]> bytes_;
    std::unique_ptr<Entry[]> entries_;
    std::uint32_t byteCap_, slotCap_;
    std::uint32_t first_ = 0, count_ = 0, read_ = 0, used_ = 0;
};

// The host's account of one sender's messages it passed on to one receiver and the receiver has
// not said it took: it holds the sender to its bound, and tells it what the receiver took.
class PassedOn {
public:
    void Bind(std::uint32_t slotCap, std::uint32_t byteCap) {
        entries_.reset(new Entry[slotCap ? slotCap : 1]);
        slotCap_ = slotCap;
        byteCap_ = byteCap;
        Clear();
    }
    std::uint32_t Count() const { return count_; }
    std::uint32_t Bytes() const { return used_; }
    bool Fits(std::uint32_t size) const { return count_ < slotCap_ && size <= byteCap_ - used_; }
    bool Push(std::uint32_t seq, std::uint32_t size) {
        if (!Fits(size)) return false;
        entries_[(first_ + count_) % slotCap_] = Entry{seq, size};
        used_ += size;
        ++count_;
        last_ = seq;
        any_ = true;
        return true;
    }
    // Drops what the receiver took, up to `seq`; how many went (and, given `bytes`, their size
    // added to it).
    std::uint32_t Release(std::uint32_t seq, std::uint32_t* bytes = nullptr) {
        std::uint32_t n = 0;
        while (count_ && !SeqAfter(entries_[first_].seq, seq)) {
            if (bytes) *bytes += entries_[first_].size;
            used_ -= entries_[first_].size;
            first_ = (first_ + 1) % slotCap_;
            --count_;
            ++n;
        }
        return n;
    }
    // Lets go of every entry, as when the receiver's player went and its senders dropped their
    // copies; what was passed on before still counts as passed on.
    void Drop() { first_ = count_ = used_ = 0; }
    // The last message passed on, if any was.
    bool Last(std::uint32_t& seq) const {
        seq = last_;
        return any_;
    }
    void Clear() {
        first_ = count_ = used_ = last_ = 0;
        any_ = false;
    }

private:
    struct Entry {
        std::uint32_t seq = 0, size = 0;
    };
    std::unique_ptr<Entry[]> entries_;
    std::uint32_t slotCap_ = 0, byteCap_ = 0;
    std::uint32_t first_ = 0, count_ = 0, used_ = 0, last_ = 0;
    bool any_ = false;
};

}  // namespace session
