/*
 * Plays short sounds on mixer channels, and one PCM stream fed by the game, through SDL_mixer.
 * Open must succeed first; CreateSound then converts samples to the device's format and keeps them
 * in a slot, from which Play starts them on a voice. The stream takes another path: QueueStream
 * copies bytes into a ring and FeedStream empties it on the mixer's thread, with streamLock_
 * guarding the ring between them. Close takes down the stream, the voices, the sounds and then the
 * device.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sdl/LibraryLines.h"

namespace plat {

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
    if (open_) return true;
    QuietLibraryLines();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "larkmoor: no sound device: %s\n", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "larkmoor: no sound device: %s\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may run at another rate or channel count than asked for, so CreateSound and
    // StreamFormat work from what is read back here.
    Mix_QuerySpec(&rate_, &format_, &channels_);
    Mix_AllocateChannels(kVoiceCount);
    open_ = true;
    return true;
}

void SdlAudio::Close() {
    if (!open_) return;
    // This has to come while open_ is still true, since CloseStream does nothing otherwise and the
    // hook and the ring would remain.
    CloseStream();
    Mix_HaltChannel(-1);
    for (int i = 0; i < kMaxSounds; ++i) ReleaseSound(static_cast<SoundId>(i + 1));
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

SoundId SdlAudio::CreateSound(const PcmFormat& format, const void* data, u32 bytes) {
    if (!open_ || !data || !IsPlayableFormat(format)) return 0;
    int slot = -1;
    for (int i = 0; i < kMaxSounds && slot < 0; ++i)
        if (!sounds_[i].chunk) slot = i;
    if (slot < 0) return 0;

    const u32 frame = format.bits / 8u * format.channels;
    // A partial frame at the end is cut off: 1003 bytes of 16-bit stereo, at 4 bytes a frame,
    // become 1000.
    bytes -= bytes % frame;
    if (bytes == 0 || bytes > 0x7fffffffu / 16u) return 0;

    SDL_AudioCVT cvt;
    const SDL_AudioFormat from = format.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(format.channels),
                          static_cast<int>(format.rate), format_, static_cast<Uint8>(channels_),
                          rate_) < 0) {
        std::fprintf(stderr, "larkmoor: cannot convert a sound: %s\n", SDL_GetError());
        return 0;
    }
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place, so the buffer must hold len times len_mult bytes and not only the
    // source.
    cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * cvt.len_mult));
    if (!cvt.buf) return 0;
    std::memcpy(cvt.buf, data, bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        std::fprintf(stderr, "larkmoor: cannot convert a sound: %s\n", SDL_GetError());
        SDL_free(cvt.buf);
        return 0;
    }
    const Uint32 converted = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    // The chunk only points at the buffer and does not own it, so the slot keeps both for
    // ReleaseSound to free.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, converted);
    if (!chunk) {
        SDL_free(cvt.buf);
        return 0;
    }
    sounds_[slot] = Sound{chunk, cvt.buf};
    return static_cast<SoundId>(slot + 1);
}

void SdlAudio::ReleaseSound(SoundId sound) {
    if (!Chunk(sound)) return;
    // Voices are halted before the samples are freed, as the mixer reads straight from them. Their
    // ids are cleared because the slot, and with it the id, may go to the next sound created.
    for (int v = 0; v < kVoiceCount; ++v) {
        if (voiceSound_[v] != sound) continue;
        Mix_HaltChannel(v);
        voiceSound_[v] = 0;
    }
    Sound& s = sounds_[sound - 1];
    Mix_FreeChunk(s.chunk);
    SDL_free(s.samples);
    s = Sound{};
}

bool SdlAudio::SetVolume(int voice, i32 centibels) {
    if (!open_ || !ValidVoice(voice)) return false;
    Mix_Volume(voice, MixerVolume(centibels));
    return true;
}

bool SdlAudio::SetPan(int voice, i32 pan) {
    if (!open_ || !ValidVoice(voice)) return false;
    if (channels_ < 2) return true;  // a mono output has no sides
    u8 left = 255, right = 255;
    MixerPan(pan, left, right);
    return Mix_SetPanning(voice, left, right) != 0;
}

bool SdlAudio::Play(int voice, SoundId sound, bool loop) {
    Mix_Chunk* chunk = Chunk(sound);
    if (!open_ || !ValidVoice(voice) || !chunk) return false;
    if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) != voice) return false;
    voiceSound_[voice] = sound;
    return true;
}

bool SdlAudio::IsPlaying(int voice) {
    // voiceSound_ keeps its id after a sound ends or is stopped, so the mixer has to be asked as
    // well.
    return open_ && ValidVoice(voice) && voiceSound_[voice] && Mix_Playing(voice) != 0;
}

bool SdlAudio::Stop(int voice) {
    if (!open_ || !ValidVoice(voice)) return false;
    Mix_HaltChannel(voice);
    return true;
}

Mix_Chunk* SdlAudio::Chunk(SoundId sound) const {
    if (sound == 0 || sound > static_cast<SoundId>(kMaxSounds)) return nullptr;
    return sounds_[sound - 1].chunk;
}

bool SdlAudio::StreamFormat(PcmFormat& out) {
    // Queued bytes reach the output unconverted, so the stream is offered only when the device
    // takes native 16-bit samples.
    if (!open_ || format_ != AUDIO_S16SYS) return false;
    out = PcmFormat{static_cast<u32>(rate_), 16, static_cast<u16>(channels_)};
    return true;
}

bool SdlAudio::OpenStream() {
    PcmFormat f;
    if (!StreamFormat(f)) return false;
    CloseStream();
    {
        std::lock_guard<std::mutex> guard(streamLock_);
        stream_ = new u8[kStreamBytes];
        streamRead_ = streamCount_ = 0;
    }
    // Hooked after the guard is released: SDL_mixer locks its audio here, and the callback takes
    // streamLock_ while that lock is held, so taking the two in the opposite order could deadlock.
    Mix_HookMusic(&SdlAudio::FeedStream, this);
    return true;
}

void SdlAudio::FeedStream(void* self, u8* out, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    std::lock_guard<std::mutex> guard(a->streamLock_);
    u32 want = static_cast<u32>(len);
    u32 done = 0;
    while (a->stream_ && done < want && a->streamCount_ > 0) {
        // A run stops at the ring's end: with streamRead_ at 262100 and enough queued, a want of
        // 100 is served as 44 bytes and then 56 from the start.
        const u32 run = std::min({want - done, a->streamCount_, kStreamBytes - a->streamRead_});
        std::memcpy(out + done, a->stream_ + a->streamRead_, run);
        a->streamRead_ = (a->streamRead_ + run) % kStreamBytes;
        a->streamCount_ -= run;
        done += run;
    }
    // Running dry plays silence rather than noise.
    if (done < want) std::memset(out + done, 0, want - done);
}

u32 SdlAudio::QueueStream(const void* data, u32 bytes) {
    std::lock_guard<std::mutex> guard(streamLock_);
    if (!stream_) return 0;
    const u32 frame = 2u * static_cast<u32>(channels_);
    u32 room = kStreamBytes - streamCount_;
    // Only whole frames are accepted, which keeps left and right from changing places; the count
    // returned tells the caller what is still to be offered again.
    room -= room % frame;
    const u32 taken = std::min(bytes - bytes % frame, room);
    const auto* src = static_cast<const u8*>(data);
    u32 done = 0;
    while (done < taken) {
        const u32 write = (streamRead_ + streamCount_) % kStreamBytes;
        const u32 run = std::min(taken - done, kStreamBytes - write);
        std::memcpy(stream_ + write, src + done, run);
        streamCount_ += run;
        done += run;
    }
    return taken;
}

u32 SdlAudio::StreamQueued() {
    std::lock_guard<std::mutex> guard(streamLock_);
    return stream_ ? streamCount_ : 0;
}

void SdlAudio::CloseStream() {
    if (!open_) return;
    // This must come before the guard is taken, or a callback waiting for streamLock_ would never
    // leave.
    Mix_HookMusic(nullptr, nullptr);  // waits for the mixer to leave the callback
    std::lock_guard<std::mutex> guard(streamLock_);
    delete[] stream_;
    stream_ = nullptr;
    streamRead_ = streamCount_ = 0;
}

}  // namespace plat
