/*
 * Implements VideoSource with FFmpeg: OpenFfmpegVideo() builds the object stage by stage and hands
 * it over only when its pictures can be decoded. From then on Advance() is the motor: it reads
 * packets until it has the picture due at the given time, and the sound packets in between go
 * through the resampler to the audio stream. Decoded pictures pass from `next` to `pending`, are
 * converted into `picture`, and are copied from there to the caller. DrawLast() repeats that last
 * copy without decoding. The members are shared by all these steps without locking, so calls on
 * one object must not overlap.
 */
#include "platform/ffmpeg/FfmpegVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Audio.h"

namespace plat {

namespace {
// A picture this far behind its time is skipped; at most this many in one step.
constexpr int kMaxSkips = 8;
constexpr int kMaxSide = 4096;
}  // namespace

// The members are public because OpenFfmpegVideo(), a free function, fills them in. The end flags
// and the start time are set once and not reset, so an object plays its file through a single
// time.
class FfmpegVideo final : public VideoSource {
public:
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoIndex = -1, audioIndex = -1;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* pending = nullptr;  // decoded, not shown yet
    AVFrame* next = nullptr;
    AVFrame* sound = nullptr;
    // These, and not the frame pointers, tell whether a slot is filled: both frames stay allocated
    // for the life of the object.
    bool havePending = false, haveNext = false;
    bool demuxEnded = false, videoEnded = false;
    int width = 0, height = 0;
    int64_t startPts = AV_NOPTS_VALUE;
    // The whole converted picture, laid out as the scaler wants it: rows longer than the
    // video is wide, and padding after the last, which it writes whole words into.
    AVFrame* picture = nullptr;
    std::vector<uint8_t> pcm;        // resampled sound waiting for room on the stream
    std::vector<uint8_t> converted;  // one decoded frame of sound, resampled
    // Counts the waiting bytes from the start of `pcm`, whose size is the limit and not the amount
    // waiting.
    size_t pcmLen = 0;
    PcmFormat out{};
    // The sound the resampler was made for; frames of another shape are passed over.
    int inChannels = 0, inRate = 0, inFormat = -1;
    bool streaming = false;
    int shown = 0;

    // Members are null until their stage of opening is reached, and the free calls below accept
    // that, so a partly opened video can be destroyed too. The audio stream is closed only if this
    // object opened it.
    ~FfmpegVideo() override {
        if (streaming)
            if (Audio* a = CurrentAudio()) a->CloseStream();
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_frame_free(&pending);
        av_frame_free(&next);
        av_frame_free(&sound);
        av_frame_free(&picture);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }

    // Makes a decoder for one stream from the parameters in the file. The result belongs to the
    // caller, which stores it in `video` or `audio` for the destructor to free; on failure the
    // half-made context is freed here.
    AVCodecContext* OpenCodec(int index) {
        const AVCodecParameters* par = format->streams[index]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        if (!codec) return nullptr;
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        if (!ctx) return nullptr;
        if (avcodec_parameters_to_context(ctx, par) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
            avcodec_free_context(&ctx);
            return nullptr;
        }
        return ctx;
    }

    // Needs `audio` set first and an audio device that reports its format. If either is missing,
    // or the resampler cannot be made, `resampler` is null and DecodeSound() discards what it
    // decodes.
    void SetUpSound() {
        Audio* a = CurrentAudio();
        if (!audio || !a || !a->StreamFormat(out)) return;
        AVChannelLayout layout{};
        av_channel_layout_default(&layout, out.channels);
        // Copying into a layout first frees what it holds: it must hold nothing, not garbage.
        AVChannelLayout in{};
        if (audio->ch_layout.nb_channels > 0) av_channel_layout_copy(&in, &audio->ch_layout);
        else av_channel_layout_default(&in, 1);
        // Has to come before the layout is released below; it is the channel count that later
        // frames must match.
        inChannels = in.nb_channels;
        inRate = audio->sample_rate;
        inFormat = audio->sample_fmt;
        const int made = swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_S16,
                                             static_cast<int>(out.rate), &in, audio->sample_fmt,
                                             audio->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        if (made < 0 || swr_init(resampler) < 0) {
            // Sets the pointer back to null, which is what DecodeSound() tests.
            swr_free(&resampler);
            return;
        }
        pcm.resize(static_cast<size_t>(out.rate) * out.channels * 2);  // one second
        // Room for 16384 sample frames, so DecodeSound() seldom has to grow it.
        converted.resize(16384u * out.channels * 2);
        streaming = a->OpenStream();
    }

    // Passes on resampled sound in order and stores what the stream has no room for. Null data
    // means there is nothing new, just another try for the backlog.
    void QueueSound(const uint8_t* data, size_t bytes) {
        Audio* a = CurrentAudio();
        if (!a || !streaming) return;
        // What waits goes first, so the sound stays in order.
        if (pcmLen) {
            const u32 took = a->QueueStream(pcm.data(), static_cast<u32>(pcmLen));
            // Closes the gap at the front, so waiting sound again begins at pcm[0]. The ranges can
            // overlap, hence memmove.
            std::memmove(pcm.data(), pcm.data() + took, pcmLen - took);
            pcmLen -= took;
        }
        if (!data) return;
        size_t took = pcmLen ? 0 : a->QueueStream(data, static_cast<u32>(bytes));
        // When the backlog is full the end of the new sound is lost and the older sound kept: with
        // 500 bytes of room and 800 left over, 300 are dropped.
        const size_t rest = std::min(bytes - took, pcm.size() - pcmLen);  // overflow is dropped
        std::memcpy(pcm.data() + pcmLen, data + took, rest);
        pcmLen += rest;
    }

    // Called after each sound packet the decoder accepts, and runs until it has no frame left to
    // give.
    void DecodeSound() {
        while (avcodec_receive_frame(audio, sound) == 0) {
            // A stream whose sound changes shape mid-way (a damaged or hostile file) would have
            // the resampler read planes the frame does not have.
            const bool sameShape = sound->ch_layout.nb_channels == inChannels &&
                                   sound->sample_rate == inRate && sound->format == inFormat;
            if (resampler && sameShape) {
                const size_t frameBytes = static_cast<size_t>(out.channels) * 2;
                // The resampler may hold samples back and release them later, so the space needed
                // can exceed what this frame alone would give.
                const int capacity = swr_get_out_samples(resampler, sound->nb_samples);
                if (capacity > 0 && static_cast<size_t>(capacity) * frameBytes > converted.size())
                    converted.resize(static_cast<size_t>(capacity) * frameBytes);  // rare
                uint8_t* buf = converted.data();
                // The output is interleaved, so one buffer pointer is enough; the input may have a
                // plane for each channel.
                const int n = capacity > 0
                                  ? swr_convert(resampler, &buf, capacity,
                                                const_cast<const uint8_t**>(sound->extended_data),
                                                sound->nb_samples)
                                  : 0;
                if (n > 0) QueueSound(buf, static_cast<size_t>(n) * frameBytes);
            }
            av_frame_unref(sound);
        }
    }

    // Decodes the next picture into `frame`; false at the end of the stream or on an error.
    bool DecodePicture(AVFrame* frame) {
        for (;;) {
            // Output is taken before more input is sent, as the decoder may have several pictures
            // ready. EAGAIN is the one result that leads on to reading a packet.
            const int r = avcodec_receive_frame(video, frame);
            if (r == 0) {
                // The scaler and `picture` were made for one size and pixel format, so a frame
                // that differs cannot be converted with them.
                if (frame->width != width || frame->height != height ||
                    frame->format != video->pix_fmt) {
                    av_frame_unref(frame);  // a stream that changes shape mid-way is not ours
                    continue;
                }
                return true;
            }
            if (r != AVERROR(EAGAIN)) return false;
            // Without this check, a decoder asking for input after the file has ended would send
            // the loop round to read again.
            if (demuxEnded) return false;
            if (av_read_frame(format, packet) < 0) {
                demuxEnded = true;
                // Decoders hold pictures back to put them in display order; the null packet makes
                // them hand over the rest.
                avcodec_send_packet(video, nullptr);  // drain what the decoder holds
                continue;
            }
            if (packet->stream_index == videoIndex) {
                if (avcodec_send_packet(video, packet) < 0 && packet->size > 0) {
                    // A damaged packet: skip it, as a player would.
                }
            } else if (packet->stream_index == audioIndex && audio) {
                if (avcodec_send_packet(audio, packet) == 0) DecodeSound();
            }
            av_packet_unref(packet);
        }
    }

    // Turns a picture's timestamp into milliseconds since the first one, so that files whose
    // timestamps do not begin at 0 still start at once. With a time base of 1/25, a start of 10
    // and a timestamp of 35, the 25 units between make 1000 ms.
    int64_t PtsMs(const AVFrame* frame) {
        int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = frame->pts;
        // Returns before the start is set, so a picture without a timestamp cannot become the
        // origin.
        if (pts == AV_NOPTS_VALUE) return 0;
        if (startPts == AV_NOPTS_VALUE) startPts = pts;
        const AVRational tb = format->streams[videoIndex]->time_base;
        return av_rescale_q(pts - startPts, tb, AVRational{1, 1000});
    }

    // Decodes into the slot if it is empty. A slot that is already full costs nothing, which lets
    // Advance() ask again on each call.
    bool Fetch(AVFrame*& slot, bool& have) {
        if (have) return true;
        if (videoEnded) return false;
        have = DecodePicture(slot);
        if (!have) videoEnded = true;
        return have;
    }

    int Width() const override { return width; }
    int Height() const override { return height; }
    int PicturesShown() const override { return shown; }
    VideoResult Advance(std::uint32_t elapsedMs, std::uint16_t* dst, int pitchBytes, int maxWidth,
                        int maxHeight) override;
    bool DrawLast(std::uint16_t* dst, int pitchBytes, int maxWidth, int maxHeight) const override;
};

std::unique_ptr<VideoSource> OpenFfmpegVideo(const char* path) {
    // Owned from the start by the smart pointer, so a failed opening frees whatever was made so
    // far.
    auto d = std::make_unique<FfmpegVideo>();
    av_log_set_level(AV_LOG_QUIET);
    bool ok = avformat_open_input(&d->format, path, nullptr, nullptr) == 0 &&
              avformat_find_stream_info(d->format, nullptr) >= 0;
    if (ok) {
        d->videoIndex = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        ok = d->videoIndex >= 0 && (d->video = d->OpenCodec(d->videoIndex)) != nullptr;
    }
    // The limits come before any buffer is sized from these numbers, which are read from the file.
    if (ok) {
        d->width = d->video->width;
        d->height = d->video->height;
        ok = d->width > 0 && d->height > 0 && d->width <= kMaxSide && d->height <= kMaxSide &&
             d->video->pix_fmt != AV_PIX_FMT_NONE;
    }
    if (ok) {
        d->scaler = sws_getContext(d->width, d->height, d->video->pix_fmt, d->width, d->height,
                                   AV_PIX_FMT_RGB565LE, SWS_POINT, nullptr, nullptr, nullptr);
        d->packet = av_packet_alloc();
        d->pending = av_frame_alloc();
        d->next = av_frame_alloc();
        d->sound = av_frame_alloc();
        d->picture = av_frame_alloc();
        ok = d->scaler && d->packet && d->pending && d->next && d->sound && d->picture;
    }
    if (ok) {
        d->picture->format = AV_PIX_FMT_RGB565LE;
        d->picture->width = d->width;
        d->picture->height = d->height;
        // The format and size set above tell FFmpeg how much to allocate; 0 lets it choose the row
        // alignment, so the row length has to be read from linesize.
        ok = av_frame_get_buffer(d->picture, 0) == 0;
    }
    if (!ok) {
        std::fprintf(stderr, "larkmoor: cannot play the video %s\n", path);
        return nullptr;
    }
    // From here on nothing makes the opening fail: a file without usable sound plays silently.
    d->audioIndex = av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (d->audioIndex >= 0) d->audio = d->OpenCodec(d->audioIndex);
    d->SetUpSound();
    return d;
}

VideoResult FfmpegVideo::Advance(std::uint32_t elapsedMs, std::uint16_t* dst, int pitchBytes,
                                 int maxWidth, int maxHeight) {
    using Result = VideoResult;
    FfmpegVideo* d = this;
    d->QueueSound(nullptr, 0);
    // End comes one call after the last picture has been shown, when the empty slot cannot be
    // filled again.
    if (!d->Fetch(d->pending, d->havePending)) return Result::End;
    if (d->PtsMs(d->pending) > static_cast<int64_t>(elapsedMs)) return Result::Waiting;

    // Looks one picture ahead and drops `pending` while its successor is due as well. If every
    // skip is used up, the ninth picture taken is shown although more may be late, so one call
    // decodes a bounded number and the screen still changes.
    for (int skips = 0; skips < kMaxSkips; ++skips) {
        if (!d->Fetch(d->next, d->haveNext)) break;
        if (d->PtsMs(d->next) > static_cast<int64_t>(elapsedMs)) break;
        // Swaps the pointers instead of copying pixels; the dropped picture is then in `next` and
        // is released there.
        std::swap(d->pending, d->next);
        av_frame_unref(d->next);
        d->haveNext = false;
    }

    // Converts the whole picture, not the part that fits `dst`, so that a later DrawLast() may use
    // other limits.
    sws_scale(d->scaler, d->pending->data, d->pending->linesize, 0, d->height, d->picture->data,
              d->picture->linesize);
    av_frame_unref(d->pending);
    d->havePending = false;
    // Set when the loop stopped at a picture still in the future. It is kept as the one to wait
    // for on the next call.
    if (d->haveNext) {
        std::swap(d->pending, d->next);
        d->havePending = true;
        d->haveNext = false;
    }

    // Must go up before DrawLast(), which refuses to draw while the count is 0.
    ++d->shown;
    DrawLast(dst, pitchBytes, maxWidth, maxHeight);
    return Result::Picture;
}

// Copies from the top left corner, cut to the smaller of video and limits. For a 640 x 480 video
// and limits of 320 x 200, that is 200 rows of 640 bytes. `dst` needs room for those rows at
// `pitchBytes` apart.
bool FfmpegVideo::DrawLast(std::uint16_t* dst, int pitchBytes, int maxWidth, int maxHeight) const {
    const FfmpegVideo* d = this;
    if (d->shown == 0 || !dst) return false;
    const int w = std::min(d->width, maxWidth);
    const int h = std::min(d->height, maxHeight);
    if (w <= 0 || h <= 0) return false;
    // Only the video's own pixels of each row, never the scaler's padding.
    const uint8_t* src = d->picture->data[0];
    // The row length of `picture` may be more than width * 2 bytes, so source and target each
    // advance by their own pitch.
    const size_t srcPitch = static_cast<size_t>(d->picture->linesize[0]);
    for (int y = 0; y < h; ++y)
        std::memcpy(reinterpret_cast<uint8_t*>(dst) + static_cast<size_t>(y) * pitchBytes,
                    src + static_cast<size_t>(y) * srcPitch, static_cast<size_t>(w) * 2);
    return true;
}

}  // namespace plat
