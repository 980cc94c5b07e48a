// One video file: pictures in RGB565 at the video's own size, paced by presentation time, and its
// sound queued on the audio device's stream. The decoding itself is a library of its own
// (platform/ffmpeg), which only the programs that play videos link and name with
// SetVideoOpener; elsewhere no video opens.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {

enum class VideoResult { Picture, Waiting, End };

// An open video as a decoder gives it.
class VideoSource {
public:
    virtual ~VideoSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual VideoResult Advance(std::uint32_t elapsedMs, std::uint16_t* dst, int pitchBytes,
                                int maxWidth, int maxHeight) = 0;
    virtual bool DrawLast(std::uint16_t* dst, int pitchBytes, int maxWidth,
                          int maxHeight) const = 0;
    virtual int PicturesShown() const = 0;
};

// Opens and probes a file by its content; null (with a line on stderr) when it cannot.
using VideoOpener = std::unique_ptr<VideoSource> (*)(const char* path);

// The decoder every VideoDecoder opens with from now on; null: none.
void SetVideoOpener(VideoOpener opener);
VideoOpener CurrentVideoOpener();

class VideoDecoder {
public:
    using Result = VideoResult;

    VideoDecoder() = default;
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens and probes the file by its content; false with a line on stderr.
    bool Open(const char* path);
    void Close() { source_.reset(); }
    bool IsOpen() const { return source_ != nullptr; }
    int Width() const { return source_ ? source_->Width() : 0; }
    int Height() const { return source_ ? source_->Height() : 0; }

    // Writes at most one picture, the latest one due `elapsedMs` after the start, into `dst`
    // (cut to `maxWidth` x `maxHeight`). Pictures that fell behind are skipped.
    Result Advance(std::uint32_t elapsedMs, std::uint16_t* dst, int pitchBytes, int maxWidth,
                   int maxHeight) {
        return source_ ? source_->Advance(elapsedMs, dst, pitchBytes, maxWidth, maxHeight)
                       : Result::End;
    }
    // The picture written last, again, cut the same way; false before the first one.
    bool DrawLast(std::uint16_t* dst, int pitchBytes, int maxWidth, int maxHeight) const {
        return source_ && source_->DrawLast(dst, pitchBytes, maxWidth, maxHeight);
    }
    int PicturesShown() const { return source_ ? source_->PicturesShown() : 0; }

private:
    std::unique_ptr<VideoSource> source_;
};

}  // namespace plat
