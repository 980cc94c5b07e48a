// The sample videos: MPEG-1 with MP2 sound, 25 pictures a second, encoded with libavcodec.
// Each is a flat field of its own colour with a moving block and a label, and a tone.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <cstdio>
#include <string>

#include "Generator.h"
#include "Label.h"
#include "SampleVideos.h"

namespace mkdata {

namespace {

constexpr int kFps = 25;
constexpr int kRate = 44100;

struct Encoder {
    AVFormatContext* out = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;

    ~Encoder() {
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (out) {
            if (out->pb) avio_closep(&out->pb);
            avformat_free_context(out);
        }
    }

    bool Write(AVCodecContext* ctx, AVStream* stream, AVFrame* frame) {
        if (avcodec_send_frame(ctx, frame) < 0) return false;
        for (;;) {
            const int r = avcodec_receive_packet(ctx, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
    }
};

AVCodecContext* MakeCodec(AVCodecID id) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (ctx) ctx->flags |= AV_CODEC_FLAG_BITEXACT;
    return ctx;
}

void PaintPicture(const SampleVideo& v, int index, Picture& pic) {
    pic = Picture(v.width, v.height, v.field);
    const int block = v.height / 5;
    const int x = (index * 4) % (v.width - block);
    pic.FillRect(x, v.height - block - 8, block, block, Rgb{250, 250, 250});
    DrawLabel(pic, v.width / 2, v.height / 3, 22, v.label, Rgb{255, 255, 255}, true, true);
}

void ToYuv(const Picture& pic, AVFrame* f) {
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const Rgb& p = pic.At(x, y);
            const double Y = 16 + 0.257 * p.r + 0.504 * p.g + 0.098 * p.b;
            f->data[0][y * f->linesize[0] + x] = static_cast<uint8_t>(std::lround(Y));
        }
    for (int y = 0; y < pic.height / 2; ++y)
        for (int x = 0; x < pic.width / 2; ++x) {
            const Rgb& p = pic.At(x * 2, y * 2);
            const double U = 128 - 0.148 * p.r - 0.291 * p.g + 0.439 * p.b;
            const double V = 128 + 0.439 * p.r - 0.368 * p.g - 0.071 * p.b;
            f->data[1][y * f->linesize[1] + x] = static_cast<uint8_t>(std::lround(U));
            f->data[2][y * f->linesize[2] + x] = static_cast<uint8_t>(std::lround(V));
        }
}

bool EncodeVideo(const std::filesystem::path& path, const SampleVideo& v) {
    Encoder e;
    if (avformat_alloc_output_context2(&e.out, nullptr, "mpeg", path.c_str()) < 0) return false;
    e.out->flags |= AVFMT_FLAG_BITEXACT;

    e.video = MakeCodec(AV_CODEC_ID_MPEG1VIDEO);
    e.audio = MakeCodec(AV_CODEC_ID_MP2);
    if (!e.video || !e.audio) return false;
    e.video->width = v.width;
    e.video->height = v.height;
    e.video->time_base = AVRational{1, kFps};
    e.video->framerate = AVRational{kFps, 1};
    e.video->pix_fmt = AV_PIX_FMT_YUV420P;
    e.video->gop_size = 12;
    e.video->bit_rate = 800000;
    e.audio->sample_rate = kRate;
    e.audio->sample_fmt = AV_SAMPLE_FMT_S16;
    e.audio->bit_rate = 128000;
    av_channel_layout_default(&e.audio->ch_layout, 1);
    e.audio->time_base = AVRational{1, kRate};
    if (avcodec_open2(e.video, e.video->codec, nullptr) < 0 ||
        avcodec_open2(e.audio, e.audio->codec, nullptr) < 0)
        return false;

    e.videoStream = avformat_new_stream(e.out, nullptr);
    e.audioStream = avformat_new_stream(e.out, nullptr);
    if (!e.videoStream || !e.audioStream) return false;
    avcodec_parameters_from_context(e.videoStream->codecpar, e.video);
    avcodec_parameters_from_context(e.audioStream->codecpar, e.audio);
    e.videoStream->time_base = e.video->time_base;
    e.audioStream->time_base = e.audio->time_base;

    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (avio_open(&e.out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(e.out, nullptr) < 0) return false;

    e.packet = av_packet_alloc();
    e.picture = av_frame_alloc();
    e.sound = av_frame_alloc();
    e.picture->format = AV_PIX_FMT_YUV420P;
    e.picture->width = v.width;
    e.picture->height = v.height;
    e.sound->format = AV_SAMPLE_FMT_S16;
    e.sound->nb_samples = e.audio->frame_size;
    e.sound->sample_rate = kRate;
    av_channel_layout_default(&e.sound->ch_layout, 1);
    if (av_frame_get_buffer(e.picture, 0) < 0 || av_frame_get_buffer(e.sound, 0) < 0) return false;

    const int pictures = v.seconds * kFps;
    const int64_t samples = static_cast<int64_t>(v.seconds) * kRate;
    int64_t soundPts = 0;
    Picture pic;
    for (int i = 0; i < pictures; ++i) {
        // Sound up to this picture's time, so the muxer interleaves the two.
        while (soundPts < samples && soundPts * kFps <= static_cast<int64_t>(i + 1) * kRate) {
            av_frame_make_writable(e.sound);
            auto* s = reinterpret_cast<int16_t*>(e.sound->data[0]);
            for (int k = 0; k < e.sound->nb_samples; ++k) {
                const double t = static_cast<double>(soundPts + k) / kRate;
                s[k] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * v.toneHz * t));
            }
            e.sound->pts = soundPts;
            soundPts += e.sound->nb_samples;
            if (!e.Write(e.audio, e.audioStream, e.sound)) return false;
        }
        av_frame_make_writable(e.picture);
        PaintPicture(v, i, pic);
        ToYuv(pic, e.picture);
        e.picture->pts = i;
        if (!e.Write(e.video, e.videoStream, e.picture)) return false;
    }
    if (!e.Write(e.video, e.videoStream, nullptr) || !e.Write(e.audio, e.audioStream, nullptr))
        return false;
    return av_write_trailer(e.out) == 0;
}

}  // namespace

}  // namespace mkdata

MKDATA_GENERATOR(videos) {
    av_log_set_level(AV_LOG_ERROR);
    for (const mkdata::SampleVideo& v : mkdata::kSampleVideos) {
        if (!mkdata::EncodeVideo(paths.video / v.file, v)) {
            std::fprintf(stderr, "mkdata: cannot encode the video %s\n", v.file);
            return false;
        }
    }
    return true;
}
