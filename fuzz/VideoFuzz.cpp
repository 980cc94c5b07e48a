// The video decoder on any file: opened by its content as the video screen opens one, then
// played through, its pictures cut into a screen-sized buffer and its sound queued on the null
// audio device's stream. The pictures it reports fit the limits it keeps.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "TempData.h"
#include "platform/NullAudio.h"
#include "platform/VideoDecoder.h"
#include "platform/ffmpeg/FfmpegVideo.h"

namespace {

constexpr int kScreenW = 400, kScreenH = 300;
// Enough steps to reach the end of any seed; a longer stream is left there.
constexpr int kMaxSteps = 400;

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static plat::NullAudio* audio = [] {
        auto* a = new plat::NullAudio;
        a->Open();
        plat::SetCurrentAudio(a);
        plat::UseFfmpegVideo();
        return a;
    }();
    const fuzz::TempData& temp = fuzz::TempData::Get();
    if (!temp.Write("video.mpg", data, size)) return 0;

    plat::VideoDecoder video;
    if (!video.Open(temp.Path("video.mpg").c_str())) return 0;
    Check(video.Width() > 0 && video.Width() <= 4096);
    Check(video.Height() > 0 && video.Height() <= 4096);
    static std::vector<std::uint16_t> screen(kScreenW * kScreenH);
    std::uint32_t elapsed = 0;
    for (int step = 0; step < kMaxSteps; ++step, elapsed += 40) {
        const plat::VideoDecoder::Result r =
            video.Advance(elapsed, screen.data(), kScreenW * 2, kScreenW, kScreenH);
        if (r == plat::VideoDecoder::Result::End) break;
        // The stream reads what was queued, as the mixer would.
        audio->streamQueued = 0;
    }
    Check(video.PicturesShown() <= kMaxSteps);
    video.Close();
    Check(!audio->streamOpen);
    return 0;
}
