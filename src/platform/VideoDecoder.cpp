/*
 * Plays one video through FFmpeg: it demuxes the file, turns its pictures into RGB565 and feeds
 * its sound to the current audio device's stream. Advance() drives the decoding by reading packets
 * until a picture comes out; sound packets met on the way are decoded, resampled and queued as a
 * side effect. Two picture slots, `pending` and `next`, let it look one picture ahead and pass
 * over those already late. Open() has to succeed first, and the converted picture is kept so that
 * DrawLast() can copy it again.
 */
#include "platform/VideoDecoder.h"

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

// Holds what one open video owns. The two have flags tell whether a slot holds a picture, and the
// end flags are not reset once set, so each file gets a fresh Impl.
struct VideoDecoder::Impl {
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
    bool havePending = false, haveNext = false;
    bool demuxEnded = false, videoEnded = false;
    int width = 0, height = 0;
    int stride = 0;  // pixels a row of `picture` holds: the width rounded up for the scaler
    int64_t startPts = AV_NOPTS_VALUE;
    std::vector<uint16_t> picture;  // the whole converted picture
    std::vector<uint8_t> pcm;       // resampled sound waiting for room on the stream
    std::vector<uint8_t> converted; // one decoded frame of sound, resampled
    // Bytes in use at the front of `pcm`; it cannot pass pcm.size(), as QueueSound() cuts what it
    // appends to the room left.
    size_t pcmLen = 0;
    PcmFormat out{};
    // The sound the resampler was made for; frames of another shape are passed over.
    int inChannels = 0, inRate = 0, inFormat = -1;
    bool streaming = false;
    int shown = 0;

    // Also runs for a video that Open() gave up half-way: the FFmpeg free functions used here
    // accept pointers that are still null.
    ~Impl() {
        if (streaming)
            if (Audio* a = CurrentAudio()) a->CloseStream();
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_frame_free(&pending);
        av_frame_free(&next);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }

    // Gives an opened decoder that the caller must free, or null. Open() fails on null for the
    // picture stream, but takes null for the sound stream as a silent video.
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

    // Prepares the resampler from the file's sound to 16-bit samples at the device's rate and
    // channel count. On an early return `streaming` stays false, and the video plays without
    // sound.
    void SetUpSound() {
        Audio* a = CurrentAudio();
        if (!audio || !a || !a->StreamFormat(out)) return;
        AVChannelLayout layout;
        av_channel_layout_default(&layout, out.channels);
        // The copy frees what its target held first: the target starts empty.
        AVChannelLayout in{};
        // A decoder that reports no channels is taken as mono.
        if (audio->ch_layout.nb_channels > 0) av_channel_layout_copy(&in, &audio->ch_layout);
        else av_channel_layout_default(&in, 1);
        // Noted before `in` is released below, for DecodeSound() to compare with each frame.
        inChannels = in.nb_channels;
        inRate = audio->sample_rate;
        inFormat = audio->sample_fmt;
        const int made = swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_S16,
                                static_cast<int>(out.rate), &in, audio->sample_fmt,
                                audio->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        if (made < 0 ||
            swr_init(resampler) < 0) {
            swr_free(&resampler);
            return;
        }
        // Two bytes a sample: at 44100 Hz in stereo this is 44100 * 2 * 2 = 176400 bytes.
        pcm.resize(static_cast<size_t>(out.rate) * out.channels * 2);  // one second
        converted.resize(16384u * out.channels * 2);
        streaming = a->OpenStream();
    }

    // Sends sound to the stream and keeps what the stream does not take. Called with null data it
    // just retries what is waiting, as Advance() does at the start of each step.
    void QueueSound(const uint8_t* data, size_t bytes) {
        Audio* a = CurrentAudio();
        if (!a || !streaming) return;
        // What waits goes first, so the sound stays in order.
        if (pcmLen) {
            const u32 took = a->QueueStream(pcm.data(), static_cast<u32>(pcmLen));
            std::memmove(pcm.data(), pcm.data() + took, pcmLen - took);
            pcmLen -= took;
        }
        if (!data) return;
        // While older sound still waits, new sound must not overtake it, so all of it goes behind
        // the backlog. With 1000 bytes waiting and 600 taken, 400 remain, and 2000 new bytes make
        // the backlog 2400 if there is room.
        size_t took = pcmLen ? 0 : a->QueueStream(data, static_cast<u32>(bytes));
        const size_t rest = std::min(bytes - took, pcm.size() - pcmLen);  // overflow is dropped
        std::memcpy(pcm.data() + pcmLen, data + took, rest);
        pcmLen += rest;
    }

    // Empties the sound decoder after each packet, so that it has room for the next one. Frames
    // are taken out and released even when there is no resampler.
    void DecodeSound() {
        while (avcodec_receive_frame(audio, sound) == 0) {
            // A stream whose sound changes shape mid-way (a damaged or hostile file) would have
            // the resampler read planes the frame does not have.
            const bool sameShape = sound->ch_layout.nb_channels == inChannels &&
                                   sound->sample_rate == inRate && sound->format == inFormat;
            if (resampler && sameShape) {
                const size_t frameBytes = static_cast<size_t>(out.channels) * 2;
                // An upper bound that counts samples the resampler still holds from earlier
                // frames; `n` below is the number it really wrote per channel.
                const int capacity = swr_get_out_samples(resampler, sound->nb_samples);
                if (capacity > 0 && static_cast<size_t>(capacity) * frameBytes > converted.size())
                    converted.resize(static_cast<size_t>(capacity) * frameBytes);  // rare
                // Taken after the resize, which may move the storage.
                uint8_t* buf = converted.data();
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
            // Asks for a picture before feeding a packet, since one packet may yield several
            // pictures or none. EAGAIN means the decoder wants more input; any other error ends
            // the video.
            const int r = avcodec_receive_frame(video, frame);
            if (r == 0) {
                if (frame->width != width || frame->height != height ||
                    frame->format != video->pix_fmt) {
                    av_frame_unref(frame);  // a stream that changes shape mid-way is not ours
                    continue;
                }
                return true;
            }
            if (r != AVERROR(EAGAIN)) return false;
            // After the draining packet no more input can come, so a decoder still asking for some
            // is treated as finished.
            if (demuxEnded) return false;
            // A read error counts as the end of the file: pictures already inside the decoder
            // still come out.
            if (av_read_frame(format, packet) < 0) {
                demuxEnded = true;
                avcodec_send_packet(video, nullptr);  // drain what the decoder holds
                continue;
            }
            if (packet->stream_index == videoIndex) {
                if (avcodec_send_packet(video, packet) < 0 && packet->size > 0) {
                    // A damaged packet: skip it, as a player would.
                }
            } else if (packet->stream_index == audioIndex && audio) {
                // Sound is decoded only as far as the search for pictures reads the file.
                if (avcodec_send_packet(audio, packet) == 0) DecodeSound();
            }
            // The packet is reused for each read, so its data is released whichever stream it
            // belonged to.
            av_packet_unref(packet);
        }
    }

    // Time of a picture in milliseconds after the first timestamp seen. With a time base of
    // 1/90000, a start of 9000 and a timestamp of 99000, the difference of 90000 gives 1000 ms. A
    // picture with no timestamp gets 0 and is due at once.
    int64_t PtsMs(const AVFrame* frame) {
        int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = frame->pts;
        if (pts == AV_NOPTS_VALUE) return 0;
        if (startPts == AV_NOPTS_VALUE) startPts = pts;
        const AVRational tb = format->streams[videoIndex]->time_base;
        return av_rescale_q(pts - startPts, tb, AVRational{1, 1000});
    }

    // Fills a slot unless it already holds a picture, so repeated calls while waiting decode
    // nothing more. The first failure is final: later calls return false without asking the
    // decoder again.
    bool Fetch(AVFrame*& slot, bool& have) {
        if (have) return true;
        if (videoEnded) return false;
        have = DecodePicture(slot);
        if (!have) videoEnded = true;
        return have;
    }
};

VideoDecoder::~VideoDecoder() { Close(); }

bool VideoDecoder::Open(const char* path) {
    // The old video goes first, so a failed Open() leaves none open.
    Close();
    auto* d = new Impl;
    av_log_set_level(AV_LOG_QUIET);
    // Each stage below runs only if the one before it succeeded, and a failure anywhere ends in
    // the single exit that deletes `d`.
    bool ok = avformat_open_input(&d->format, path, nullptr, nullptr) == 0 &&
              avformat_find_stream_info(d->format, nullptr) >= 0;
    if (ok) {
        d->videoIndex = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        ok = d->videoIndex >= 0 && (d->video = d->OpenCodec(d->videoIndex)) != nullptr;
    }
    if (ok) {
        d->width = d->video->width;
        d->height = d->video->height;
        ok = d->width > 0 && d->height > 0 && d->width <= kMaxSide && d->height <= kMaxSide &&
             d->video->pix_fmt != AV_PIX_FMT_NONE;
    }
    if (ok) {
        // Source and target sizes are equal: this converts the pixel format and does not resize.
        d->scaler = sws_getContext(d->width, d->height, d->video->pix_fmt, d->width, d->height,
                                   AV_PIX_FMT_RGB565LE, SWS_POINT, nullptr, nullptr, nullptr);
        d->packet = av_packet_alloc();
        d->pending = av_frame_alloc();
        d->next = av_frame_alloc();
        d->sound = av_frame_alloc();
        ok = d->scaler && d->packet && d->pending && d->next && d->sound;
    }
    if (!ok) {
        std::fprintf(stderr, "larkmoor: cannot play the video %s\n", path);
        delete d;
        return false;
    }
    // Sound is set up once the picture is known to work, so a video that fails does not open the
    // audio stream. A missing or unreadable sound track is not an error.
    d->audioIndex = av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (d->audioIndex >= 0) d->audio = d->OpenCodec(d->audioIndex);
    // The scaler writes whole blocks of 16 bytes and more: rows of a multiple of 32 pixels and a
    // spare row keep its last writes inside the picture.
    d->stride = (d->width + 31) & ~31;
    d->picture.resize(static_cast<size_t>(d->stride) * (d->height + 1));
    d->SetUpSound();
    impl_ = d;
    return true;
}

void VideoDecoder::Close() {
    delete impl_;
    impl_ = nullptr;
}

int VideoDecoder::Width() const { return impl_ ? impl_->width : 0; }
int VideoDecoder::Height() const { return impl_ ? impl_->height : 0; }
int VideoDecoder::PicturesShown() const { return impl_ ? impl_->shown : 0; }

VideoDecoder::Result VideoDecoder::Advance(std::uint32_t elapsedMs, std::uint16_t* dst,
                                           int pitchBytes, int maxWidth, int maxHeight) {
    Impl* d = impl_;
    if (!d) return Result::End;
    // Waiting sound is pushed on before any return below, so it keeps flowing when no picture is
    // due.
    d->QueueSound(nullptr, 0);
    if (!d->Fetch(d->pending, d->havePending)) return Result::End;
    // The picture stays in `pending` for a later call. This call also fixes the start time, from
    // the first picture.
    if (d->PtsMs(d->pending) > static_cast<int64_t>(elapsedMs)) return Result::Waiting;

    // Moves on while the following picture is due too. With pictures at 0, 40, 80 and 120 ms and
    // 100 ms elapsed, 40 and then 80 replace `pending`, 120 stops the loop, and 80 is shown.
    for (int skips = 0; skips < kMaxSkips; ++skips) {
        if (!d->Fetch(d->next, d->haveNext)) break;
        if (d->PtsMs(d->next) > static_cast<int64_t>(elapsedMs)) break;
        std::swap(d->pending, d->next);
        // After the swap `next` holds the skipped picture, which must be released before the slot
        // is filled again.
        av_frame_unref(d->next);
        d->haveNext = false;
    }

    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(d->picture.data()), nullptr, nullptr, nullptr};
    // FFmpeg counts strides in bytes, `stride` counts 16-bit pixels.
    int strides[4] = {d->stride * 2, 0, 0, 0};
    sws_scale(d->scaler, d->pending->data, d->pending->linesize, 0, d->height, planes, strides);
    av_frame_unref(d->pending);
    d->havePending = false;
    // The picture that was fetched but not yet due becomes the one to show next; dropping it would
    // lose a picture.
    if (d->haveNext) {
        std::swap(d->pending, d->next);
        d->havePending = true;
        d->haveNext = false;
    }

    ++d->shown;
    // The result is ignored: a null `dst` still counts as a picture shown, and the time line moves
    // on.
    DrawLast(dst, pitchBytes, maxWidth, maxHeight);
    return Result::Picture;
}

// Copies the top left part that fits both the video and the limits; the rest of `dst` is left as
// it was. `pitchBytes` is in bytes, while the index into `picture` is in pixels.
bool VideoDecoder::DrawLast(std::uint16_t* dst, int pitchBytes, int maxWidth, int maxHeight) const {
    const Impl* d = impl_;
    if (!d || d->shown == 0 || !dst) return false;
    const int w = std::min(d->width, maxWidth);
    const int h = std::min(d->height, maxHeight);
    if (w <= 0 || h <= 0) return false;
    for (int y = 0; y < h; ++y)
        std::memcpy(reinterpret_cast<uint8_t*>(dst) + static_cast<size_t>(y) * pitchBytes,
                    &d->picture[static_cast<size_t>(y) * d->stride], static_cast<size_t>(w) * 2);
    return true;
}

}  // namespace plat
