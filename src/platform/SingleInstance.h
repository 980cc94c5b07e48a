// Only one copy of the game runs per user and runtime directory.
#pragma once

#include <string>

namespace plat {

class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the only copy; false when another holds the lock, or it cannot be made
    // safely (the reason goes to standard error).
    bool Acquire();
    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

// The directory the lock lives in: $XDG_RUNTIME_DIR, else /tmp/larkmoor-$UID made 0700 and
// checked to belong to this user. Empty when neither is usable.
std::string RuntimeDirectory();

}  // namespace plat
