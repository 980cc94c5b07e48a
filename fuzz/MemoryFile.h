// The fuzz input as an open C-library file, as the readers take it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace fuzz {

class MemoryFile {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size) : bytes_(data, data + size) {
        // fmemopen refuses an empty buffer; an empty file is still worth reading.
        file_ = size ? fmemopen(bytes_.data(), size, "rb") : std::fopen("/dev/null", "rb");
    }
    ~MemoryFile() {
        if (file_) std::fclose(file_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::FILE* Get() const { return file_; }
    // For readers that close the file themselves.
    std::FILE* Release() {
        std::FILE* f = file_;
        file_ = nullptr;
        return f;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::FILE* file_ = nullptr;
};

}  // namespace fuzz
