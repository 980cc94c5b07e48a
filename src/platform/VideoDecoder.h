// One video file decoded with FFmpeg: pictures in RGB565 at the video's own size, paced by
// presentation time, and its sound queued on the audio device's stream.
#pragma once

#include <cstdint>

namespace plat {

class VideoDecoder {
public:
    enum class Result { Picture, Waiting, End };

    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens and probes the file by its content; false with a line on stderr.
    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return impl_ != nullptr; }
    int Width() const;
    int Height() const;

    // Writes at most one picture, the latest one due `elapsedMs` after the start, into `dst`
    // (cut to `maxWidth` x `maxHeight`). Pictures that fell behind are skipped.
    Result Advance(std::uint32_t elapsedMs, std::uint16_t* dst, int pitchBytes, int maxWidth,
                   int maxHeight);
    // The picture written last, again, cut the same way; false before the first one.
    bool DrawLast(std::uint16_t* dst, int pitchBytes, int maxWidth, int maxHeight) const;
    int PicturesShown() const;

private:
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace plat
