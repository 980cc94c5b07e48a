// Video decoding with FFmpeg, for the programs that play videos: the game and the tests.
#pragma once

#include <memory>

#include "platform/VideoDecoder.h"

namespace plat {

// The file opened and probed by its content; null with a line on stderr.
std::unique_ptr<VideoSource> OpenFfmpegVideo(const char* path);
// Every VideoDecoder opens with FFmpeg from now on.
inline void UseFfmpegVideo() { SetVideoOpener(&OpenFfmpegVideo); }

}  // namespace plat
