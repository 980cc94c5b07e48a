// Little-endian reads from a byte range that never step outside it: a read past the end fails
// and leaves the position where it was.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "shell/Types.h"

class ByteReader {
public:
    ByteReader(const u8* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Pos() const { return pos_; }
    std::size_t Size() const { return size_; }
    std::size_t Left() const { return size_ - pos_; }
    // Moves to an absolute position; false (position kept) beyond the end.
    bool Seek(std::size_t pos) {
        if (pos > size_) return false;
        pos_ = pos;
        return true;
    }
    bool Skip(std::size_t count) { return count <= Left() && Seek(pos_ + count); }

    bool U8(u8& v) {
        if (Left() < 1) return false;
        v = data_[pos_++];
        return true;
    }
    bool U16(u16& v) {
        if (Left() < 2) return false;
        v = static_cast<u16>(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool U32(u32& v) {
        if (Left() < 4) return false;
        v = static_cast<u32>(data_[pos_]) | static_cast<u32>(data_[pos_ + 1]) << 8 |
            static_cast<u32>(data_[pos_ + 2]) << 16 | static_cast<u32>(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return true;
    }
    bool F32(f32& v) {
        u32 bits = 0;
        if (!U32(bits)) return false;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
    const u8* At(std::size_t pos) const { return data_ + pos; }

private:
    const u8* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Reads an open file from its position to its end, at most maxBytes; false on a read error.
// A larger file gives its first maxBytes, which the readers then see as a truncated file.
inline bool ReadWholeFile(std::FILE* file, std::size_t maxBytes, std::vector<u8>& out) {
    out.clear();
    // Size the buffer once where the file can tell its length.
    const long start = std::ftell(file);
    if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        if (end > start) out.reserve(std::min(static_cast<std::size_t>(end - start), maxBytes));
        std::fseek(file, start, SEEK_SET);
    }
    u8 block[16384];
    while (out.size() < maxBytes) {
        const std::size_t want = std::min(sizeof block, maxBytes - out.size());
        const std::size_t got = std::fread(block, 1, want, file);
        out.insert(out.end(), block, block + got);
        if (got < want) return !std::ferror(file);
    }
    return true;
}
