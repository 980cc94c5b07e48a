// Linked into every test program: videos decode with FFmpeg, as in the game.
#include "platform/ffmpeg/FfmpegVideo.h"

namespace {

struct UseFfmpegVideo {
    UseFfmpegVideo() { plat::UseFfmpegVideo(); }
} g_useFfmpegVideo;

}  // namespace
