// The real sound device: SDL2_mixer, one mixer channel per voice.
#pragma once

#include <mutex>

#include "platform/Audio.h"

// Holds the device's state, the sound slots and the streaming ring behind the Audio interface. The
// game's calls and the mixer's callback meet in the ring, so stream_, streamRead_ and streamCount_
// are touched only under streamLock_. The other members have no lock.
struct Mix_Chunk;

namespace plat {

class SdlAudio final : public Audio {
public:
    ~SdlAudio() override;

    bool Open() override;
    void Close() override;
    SoundId CreateSound(const PcmFormat& format, const void* data, u32 bytes) override;
    void ReleaseSound(SoundId sound) override;
    bool SetVolume(int voice, i32 centibels) override;
    bool SetPan(int voice, i32 pan) override;
    bool Play(int voice, SoundId sound, bool loop) override;
    bool IsPlaying(int voice) override;
    bool Stop(int voice) override;

    bool StreamFormat(PcmFormat& out) override;
    bool OpenStream() override;
    u32 QueueStream(const void* data, u32 bytes) override;
    u32 StreamQueued() override;
    void CloseStream() override;

private:
    static void FeedStream(void* self, u8* out, int len);

    struct Sound {
        Mix_Chunk* chunk = nullptr;
        u8* samples = nullptr;  // the converted PCM the chunk plays from
    };
    static bool ValidVoice(int voice) { return voice >= 0 && voice < kVoiceCount; }
    Mix_Chunk* Chunk(SoundId sound) const;

    bool open_ = false;
    int rate_ = 0, channels_ = 0;
    u16 format_ = 0;
    Sound sounds_[kMaxSounds];
    // The sound last started on each voice, 0 for none; it stays set after the sound ends.
    SoundId voiceSound_[kVoiceCount] = {};

    // The stream's ring, read by the mixer's thread.
    static constexpr u32 kStreamBytes = 1u << 18;
    std::mutex streamLock_;
    u8* stream_ = nullptr;
    // The offset of the oldest unread byte and the number of unread bytes; their sum modulo
    // kStreamBytes is where the next write goes.
    u32 streamRead_ = 0, streamCount_ = 0;
};

}  // namespace plat
