// The sample videos: MPEG-1 with MP2 sound, 25 pictures a second, encoded with libavcodec.
// Each is a flat field of its own colour with its caption, a tone and a small scene: a block
// moving along the foot (the logo, the news), or what a game's end was (a shop closing, cash
// falling, the company's badge onto the podium).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Generator.h"
#include "Label.h"
#include "SampleVideos.h"

namespace mkdata {

namespace {

// These two rates are also the time bases: a picture's pts counts 1/25 s and a sound block's pts
// counts samples, so one picture spans 44100 / 25 = 1764 samples.
constexpr int kFps = 25;
constexpr int kRate = 44100;

// Owns what EncodeVideo allocates, so its early returns need no cleanup. The free calls accept
// null, which covers a failure halfway through the setup. The two streams belong to `out` and go
// with it, so they are not freed separately.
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
            // Freeing the format context does not close its file, and `pb` is reached through that
            // context, so the close has to come first.
            if (out->pb) avio_closep(&out->pb);
            avformat_free_context(out);
        }
    }

    // Sends one frame and muxes whatever packets come back, which may be none, because an encoder
    // can hold pictures back. EAGAIN (wants more input) and EOF (fully drained) both count as
    // success. A null frame starts the draining, after which that codec takes no more frames.
    bool Write(AVCodecContext* ctx, AVStream* stream, AVFrame* frame) {
        if (avcodec_send_frame(ctx, frame) < 0) return false;
        for (;;) {
            const int r = avcodec_receive_packet(ctx, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // The muxer may replace the stream's time base when the header is written, so packets
            // are converted from codec units here. MPEG counts in 1/90000 s, which turns picture 1
            // into 3600.
            av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
    }
};

// Returns an unopened context that the caller owns, or null if libavcodec has no such encoder or
// the allocation fails.
AVCodecContext* MakeCodec(AVCodecID id) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (ctx) ctx->flags |= AV_CODEC_FLAG_BITEXACT;
    return ctx;
}

const Rgb kWhite{250, 250, 250}, kInk{30, 30, 40}, kGold{240, 200, 60};

// A company's round badge, as the game's pictures show one.
void Badge(Picture& pic, int cx, int cy, int r, Rgb colour) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const int d = x * x + y * y;
            if (d > r * r) continue;
            const int px = cx + x, py = cy + y;
            // Podium starts its badge below the picture, so pixels outside must be skipped.
            if (px < 0 || py < 0 || px >= pic.width || py >= pic.height) continue;
            // Squared distances avoid a root: with r = 16, values above 14 * 14 = 196 and up to
            // 256 form the dark rim, about two pixels wide.
            pic.At(px, py) = d > (r - 2) * (r - 2) ? kInk : colour;
        }
}

// Three steps, the highest in the middle; `step` 0 (top) .. 2 is where the own badge lands, at
// `t` from 0 (below the picture) to 1 (on its step).
void Podium(Picture& pic, double t, int step) {
    const int base = pic.height - 20, cx = pic.width / 2, w = 56;
    const int heights[3] = {70, 46, 30};
    // Indexed by rank, not from left to right: the first step is in the middle, the second on its
    // left, the third on its right.
    const int lefts[3] = {cx - w / 2, cx - w / 2 - w, cx + w / 2};
    for (int s = 0; s < 3; ++s) {
        pic.FillRect(lefts[s], base - heights[s], w, heights[s], Rgb{220, 220, 230});
        pic.FrameRect(lefts[s], base - heights[s], w, heights[s], 2, kInk);
        DrawLabel(pic, lefts[s] + w / 2, base - heights[s] + 22, 18, std::to_string(s + 1), kInk,
                  true, true);
    }
    // When the own badge lands lower, another one already stands on the top step.
    if (step != 0) Badge(pic, cx, base - heights[0] - 18, 16, Rgb{60, 110, 210});
    // The badge's radius of 16 plus a gap of 2 above the step.
    const int landed = base - heights[step] - 18;
    // At t = 0 the centre is 20 below the picture, which hides the radius of 16 completely. With a
    // height of 240 and step 0, y runs from 260 to 132 and is 196 at t = 0.5.
    const int y = static_cast<int>(std::lround(pic.height + 20 + (landed - pic.height - 20) * t));
    Badge(pic, lefts[step] + w / 2, y, 16, Rgb{210, 60, 60});
    if (step == 0 && t >= 1.0) {
        // The cup above the winner.
        pic.FillRect(cx - 10, landed - 44, 20, 14, kGold);
        pic.FillRect(cx - 3, landed - 30, 6, 6, kGold);
        pic.FillRect(cx - 8, landed - 24, 16, 3, kGold);
    }
}

void PaintPicture(const SampleVideo& v, int index, Picture& pic) {
    pic = Picture(v.width, v.height, v.field);
    const int last = v.seconds * kFps - 1;
    // The movement ends after four fifths of the video and the final state is held. For 4 seconds
    // `last` is 99, so picture 79 gives 0.997 and picture 80 is capped at exactly 1.0, which
    // Podium's cup test relies on. A video too short to divide by `last` shows the final state.
    const double t = last > 0 ? std::min(1.0, 1.25 * index / last) : 1.0;
    const int w = v.width, h = v.height;
    switch (v.scene) {
    case VideoScene::Title: {
        const int block = h / 5;
        // Four pixels a picture, starting again at the left edge before the block would leave on
        // the right. The width must be greater than the block, or the remainder has no valid
        // divisor.
        const int x = (index * 4) % (w - block);
        pic.FillRect(x, h - block - 8, block, block, kWhite);
        break;
    }
    case VideoScene::Closed: {
        // A shop front whose shutter comes down over its window and door.
        const int left = w / 2 - 80, top = h / 2 - 20, fw = 160, fh = 100;
        pic.FillRect(left - 6, top - 16, fw + 12, 16, Rgb{90, 60, 40});
        pic.FillRect(left, top, fw, fh, Rgb{200, 220, 235});
        pic.FillRect(left + fw - 46, top + 30, 34, fh - 30, Rgb{120, 80, 40});
        const int shutter = static_cast<int>(std::lround(fh * t));
        pic.FillRect(left, top, fw, shutter, Rgb{150, 150, 160});
        // Slats are drawn down to the shutter's present lower edge, 8 pixels apart, so more appear
        // as it falls.
        for (int y = top + 6; y < top + shutter; y += 8) pic.FillRect(left, y, fw, 1, kInk);
        pic.FrameRect(left, top, fw, fh, 2, kInk);
        break;
    }
    case VideoScene::Bankrupt: {
        // Axes, then a line of cash drawn month by month, falling below the zero line.
        const int left = 40, top = 70, right = w - 30, bottom = h - 30, zero = top + 90;
        pic.FillRect(left, top, 2, bottom - top, kWhite);
        pic.FillRect(left, zero, right - left, 2, kWhite);
        const int end = left + static_cast<int>(std::lround((right - left) * t));
        for (int x = left; x < end; ++x) {
            // Depends on the column and not on `t`, so the part already drawn stays the same from
            // picture to picture while `end` moves right.
            const double u = static_cast<double>(x - left) / (right - left);
            // The square makes the fall slow at first and then steep. With a height of 240, y goes
            // from 80 towards 200 and passes the zero line at 160 when u is about 0.82.
            const int y = top + 10 + static_cast<int>(std::lround((bottom - top - 20) * u * u));
            pic.FillRect(x, y, 2, 3, y > zero ? Rgb{255, 110, 90} : kWhite);
        }
        break;
    }
    case VideoScene::Leader: Podium(pic, t, 0); break;
    case VideoScene::Behind: Podium(pic, t, 1); break;
    }
    // Drawn last so that the scene cannot cover the caption.
    DrawLabel(pic, w / 2, v.scene == VideoScene::Title ? h / 3 : 40, 22, v.label,
              Rgb{255, 255, 255}, true, true);
}

void ToYuv(const Picture& pic, AVFrame* f) {
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const Rgb& p = pic.At(x, y);
            // Video range luma: black gives 16 and full white 235, so the result fits a byte
            // without clamping.
            const double Y = 16 + 0.257 * p.r + 0.504 * p.g + 0.098 * p.b;
            // Rows are stepped by linesize because the frame's buffer may pad them beyond the
            // picture's width.
            f->data[0][y * f->linesize[0] + x] = static_cast<uint8_t>(std::lround(Y));
        }
    for (int y = 0; y < pic.height / 2; ++y)
        for (int x = 0; x < pic.width / 2; ++x) {
            // Colour has half the resolution both ways; the top-left pixel of each 2 x 2 block
            // stands for the block.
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
    // Opening must precede the copying of the parameters to the streams and the reading of
    // `frame_size`, since the encoder settles these values when it opens.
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
    // The error code is not examined: if the folder is missing, avio_open fails and reports it.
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
    // The MP2 encoder takes blocks of a fixed size, 1152 samples. Format, size and layout must be
    // set before av_frame_get_buffer, which works out the allocation from them.
    e.sound->nb_samples = e.audio->frame_size;
    e.sound->sample_rate = kRate;
    av_channel_layout_default(&e.sound->ch_layout, 1);
    if (av_frame_get_buffer(e.picture, 0) < 0 || av_frame_get_buffer(e.sound, 0) < 0) return false;

    const int pictures = v.seconds * kFps;
    const int64_t samples = static_cast<int64_t>(v.seconds) * kRate;
    // Position of the next sound block in samples. Picture 0 gets the blocks at 0 and 1152, as
    // 2304 * 25 exceeds 44100; picture 1 gets two more and picture 2 one. Blocks are whole, so the
    // sound can run slightly past the pictures: one second takes 39 blocks, or 44928 samples.
    int64_t soundPts = 0;
    Picture pic;
    for (int i = 0; i < pictures; ++i) {
        // Sound up to this picture's time, so the muxer interleaves the two.
        while (soundPts < samples && soundPts * kFps <= static_cast<int64_t>(i + 1) * kRate) {
            // The encoder may still hold a reference to the previous block's buffer, so it must
            // not be overwritten in place.
            av_frame_make_writable(e.sound);
            auto* s = reinterpret_cast<int16_t*>(e.sound->data[0]);
            for (int k = 0; k < e.sound->nb_samples; ++k) {
                // Time is taken from the running sample position, which keeps the sine continuous
                // across block borders.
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
    // Drains both encoders; packets they still hold must reach the muxer before the trailer is
    // written.
    if (!e.Write(e.video, e.videoStream, nullptr) || !e.Write(e.audio, e.audioStream, nullptr))
        return false;
    return av_write_trailer(e.out) == 0;
}

}  // namespace

}  // namespace mkdata

MKDATA_GENERATOR(videos) {
    av_log_set_level(AV_LOG_ERROR);
    // Stops at the first video that fails; those written before it stay on disk.
    for (const mkdata::SampleVideo& v : mkdata::kSampleVideos) {
        if (!mkdata::EncodeVideo(paths.video / v.file, v)) {
            std::fprintf(stderr, "mkdata: cannot encode the video %s\n", v.file);
            return false;
        }
    }
    return true;
}
