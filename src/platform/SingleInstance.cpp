/*
 * Keeps a second copy from running by holding an exclusive lock on a file in the user's runtime
 * directory. Acquire() finds the directory, opens the file and locks it; the open descriptor
 * carries the lock until the destructor closes it.
 */
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

std::string RuntimeDirectory() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/') return xdg;
    std::string dir = "/tmp/larkmoor-" + std::to_string(getuid());
    // EEXIST is accepted because an earlier run may have left the directory; the checks below then
    // decide whether it will do.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    // A directory someone else planted, or a link, is not ours to lock in.
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return dir;
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) close(fd_);
}

bool SingleInstance::Acquire() {
    const std::string dir = RuntimeDirectory();
    if (dir.empty()) {
        std::fprintf(stderr, "larkmoor: no safe runtime directory for the lock file\n");
        return false;
    }
    path_ = dir + "/larkmoor.lock";
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        std::fprintf(stderr, "larkmoor: cannot open %s: %s\n", path_.c_str(), std::strerror(errno));
        return false;
    }
    // LOCK_NB makes a second copy fail at once instead of waiting for the first to quit.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

}  // namespace plat
