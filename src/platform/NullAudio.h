// The sound device of the tests: it keeps every sound it is given and records what plays on
// which voice, with the game's levels and the mixer levels they were turned into.
#pragma once

#include <vector>

#include "platform/Audio.h"

namespace plat {

class NullAudio final : public Audio {
public:
    struct Sound {
        bool used = false;
        PcmFormat format;
        std::vector<u8> data;
    };
    struct PlayRecord {
        int voice = 0;
        SoundId sound = 0;
        PcmFormat format;
        u32 bytes = 0;
        i32 centibels = 0;
        int mixerVolume = 0;
        i32 pan = 0;
        u8 left = 0, right = 0;
        bool loop = false;
    };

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
    u32 StreamQueued() override { return streamOpen ? streamQueued : 0; }
    void CloseStream() override { streamOpen = false; }

    // Scripting: the sound on the voice came to its end.
    void Finish(int voice);
    // Sounds held now.
    int LiveSounds() const;
    const Sound* Find(SoundId sound) const;

    bool available = true;  // Open succeeds
    bool failPan = false, failPlay = false, failStop = false;
    bool open = false;
    std::vector<PlayRecord> plays;
    std::vector<int> stops;  // voices stopped, in order
    bool streamOpen = false;
    u32 streamQueued = 0;  // bytes waiting, as if nothing were played yet
    u32 streamTotal = 0;   // bytes ever queued
    u32 streamCapacity = 1u << 20;

private:
    struct Voice {
        SoundId sound = 0;
        bool playing = false;
        i32 centibels = 0;
        i32 pan = 0;
    };
    static bool ValidVoice(int voice) { return voice >= 0 && voice < kVoiceCount; }

    Sound sounds_[kMaxSounds];
    Voice voices_[kVoiceCount];
};

}  // namespace plat
