/*
 * Wraps a binary file in a custom stdio stream whose callbacks convert line ends as bytes are
 * read. OpenTextMode hands the raw file and a byte count to the stream, and closing the stream
 * frees both through Close.
 */
#include "shell/TextMode.h"

#include <sys/types.h>

#include <new>

namespace {

struct TextStream {
    std::FILE* raw;
    off64_t position;  // bytes handed out since the start
};

ssize_t Read(void* cookie, char* buffer, size_t size) {
    auto* t = static_cast<TextStream*>(cookie);
    size_t n = 0;
    while (n < size) {
        int c = std::getc(t->raw);
        if (c == EOF) break;
        if (c == '\r') {
            // Looks one byte ahead, since only CR followed by LF is folded; a lone CR is kept and
            // the other byte is put back.
            const int next = std::getc(t->raw);
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, t->raw);
        }
        buffer[n++] = static_cast<char>(c);
    }
    // Counts converted bytes: "a\r\nb" is four in the file but advances this by three.
    t->position += static_cast<off64_t>(n);
    return static_cast<ssize_t>(n);
}

int Seek(void* cookie, off64_t* offset, int whence) {
    auto* t = static_cast<TextStream*>(cookie);
    if (whence == SEEK_CUR && *offset == 0) {
        *offset = t->position;
        return 0;
    }
    if (whence == SEEK_SET && *offset == 0) {
        std::rewind(t->raw);
        t->position = 0;
        return 0;
    }
    return -1;
}

int Close(void* cookie) {
    auto* t = static_cast<TextStream*>(cookie);
    const int rc = std::fclose(t->raw);
    delete t;
    return rc;
}

}  // namespace

std::FILE* OpenTextMode(const char* path) {
    std::FILE* raw = std::fopen(path, "rb");
    if (!raw) return nullptr;
    auto* t = new (std::nothrow) TextStream{raw, 0};
    if (!t) {
        std::fclose(raw);
        return nullptr;
    }
    cookie_io_functions_t io{};
    io.read = Read;
    io.seek = Seek;
    io.close = Close;
    std::FILE* f = fopencookie(t, "r", io);
    // Without a stream nobody else would call Close, so the raw file and the state are released
    // here.
    if (!f) Close(t);
    return f;
}
