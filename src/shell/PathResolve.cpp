/*
 * Turns game paths into paths of this file system and makes the folders a path needs. NormaliseDir
 * prepares a base folder; Resolve then appends a relative path one component at a time, trying the
 * exact spelling first and scanning the folder only when that fails. Each step works on the prefix
 * already corrected in the output buffer, so components have to be handled from left to right.
 */
#include "shell/PathResolve.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace paths {

namespace {

bool Exists(const char* path) {
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return ::lstat(path, &st) == 0;
}

// Looks in `dir` (empty: the current directory) for an entry named `name` in any case.
bool FindCaseless(const char* dir, const char* name, char* found, size_t foundSize) {
    DIR* d = ::opendir(dir[0] ? dir : ".");
    if (!d) return false;
    bool ok = false;
    while (dirent* e = ::readdir(d)) {
        // An entry too long for the caller's buffer is passed over, which keeps the copy below
        // within bounds.
        if (::strcasecmp(e->d_name, name) == 0 && std::strlen(e->d_name) < foundSize) {
            std::strcpy(found, e->d_name);
            ok = true;
            break;
        }
    }
    ::closedir(d);
    return ok;
}

}  // namespace

bool NormaliseDir(char* out, size_t outSize, const char* in) {
    size_t n = 0;
    for (const char* p = in ? in : ""; *p; ++p) {
        if (n + 1 >= outSize) {
            out[0] = '\0';
            return false;
        }
        out[n++] = *p == '\\' ? '/' : *p;
    }
    if (n > 0 && out[n - 1] != '/') {
        if (n + 1 >= outSize) {
            out[0] = '\0';
            return false;
        }
        out[n++] = '/';
    }
    out[n] = '\0';
    return true;
}

bool Resolve(const char* base, const char* rel, char* out, size_t outSize, bool& found) {
    found = true;
    // The prefix is copied into a local buffer of kPathSize further down, so the usable size is
    // held to that.
    if (outSize > kPathSize) outSize = kPathSize;
    const size_t baseLen = std::strlen(base);
    if (baseLen >= outSize) return false;
    std::memcpy(out, base, baseLen + 1);
    size_t n = baseLen;
    const char* p = rel;
    while (*p) {
        while (*p == '/' || *p == '\\') ++p;
        const char* end = p;
        while (*end && *end != '/' && *end != '\\') ++end;
        const size_t len = static_cast<size_t>(end - p);
        if (len == 0) break;
        // Trailing separators do not make another component: in "maps/a//" the "a" is last and
        // gets no '/' after it.
        const bool last = *end == '\0' || end[std::strspn(end, "/\\")] == '\0';
        // Counts the '/' to be added and leaves a byte for the terminator: "data/" plus "maps/" is
        // 10 characters, so a size of 10 is refused and 11 fits.
        if (n + len + (last ? 0 : 1) >= outSize) return false;
        std::memcpy(out + n, p, len);
        out[n + len] = '\0';
        // Once a component is missing, nothing below it can exist, so the rest is copied without
        // touching the disk.
        if (found && !Exists(out)) {
            char name[256];
            char dir[kPathSize];
            std::memcpy(dir, out, n);
            dir[n] = '\0';
            if (len < sizeof name) {
                std::memcpy(name, p, len);
                name[len] = '\0';
            }
            char match[256];
            // The match overwrites the name in place, so it must have the same length.
            if (len < sizeof name && FindCaseless(dir, name, match, sizeof match) &&
                std::strlen(match) == len) {
                std::memcpy(out + n, match, len);
            } else {
                found = false;
            }
        }
        n += len;
        if (!last) out[n++] = '/';
        out[n] = '\0';
        p = end;
    }
    return true;
}

bool MakeParentDirs(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (!slash || slash == path) return true;
    std::error_code ec;
    std::filesystem::create_directories(std::string(path, slash), ec);
    return !ec;
}

}  // namespace paths
