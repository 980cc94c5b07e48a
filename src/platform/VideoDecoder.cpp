#include "platform/VideoDecoder.h"

#include <atomic>
#include <cstdio>

namespace plat {

namespace {
std::atomic<VideoOpener> g_opener{nullptr};
}  // namespace

void SetVideoOpener(VideoOpener opener) { g_opener.store(opener); }
VideoOpener CurrentVideoOpener() { return g_opener.load(); }

bool VideoDecoder::Open(const char* path) {
    Close();
    const VideoOpener open = g_opener.load();
    if (!open) {
        std::fprintf(stderr, "larkmoor: cannot play the video %s: this program decodes none\n",
                     path ? path : "");
        return false;
    }
    source_ = open(path ? path : "");
    return source_ != nullptr;
}

}  // namespace plat
