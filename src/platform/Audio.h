// The game's view of the sound device: PCM sounds copied in once, played on numbered voices.
// The game speaks in hundredths of a decibel for volume and pan; only this layer turns those
// into the mixer's levels. Two implementations: SDL2_mixer, and a null one that records.
#pragma once

#include <cstdint>

namespace plat {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using i32 = std::int32_t;

struct PcmFormat {
    u32 rate = 0;      // frames per second
    u16 bits = 0;      // 8 (unsigned) or 16 (signed, little-endian)
    u16 channels = 0;  // 1 or 2, interleaved
};

// A sound held by the device; 0 is none.
using SoundId = u32;

// The game's level units: 0 is full volume, -10000 silence; pan -10000 is left only, 10000
// right only.
constexpr i32 kVolumeMin = -10000;
constexpr i32 kVolumeMax = 0;
constexpr i32 kPanLeft = -10000;
constexpr i32 kPanRight = 10000;

// Mixer volume 0..128 for a level in hundredths of a decibel.
int MixerVolume(i32 centibels);
// Mixer side gains 0..255 for a pan in hundredths of a decibel: the far side is attenuated.
void MixerPan(i32 pan, u8& left, u8& right);
// Whether the device can take PCM of this shape.
bool IsPlayableFormat(const PcmFormat& format);

class Audio {
public:
    static constexpr int kVoiceCount = 8;
    static constexpr int kMaxSounds = 16;

    virtual ~Audio() = default;

    // Starts the output device; false (with a line on stderr) when there is none.
    virtual bool Open() = 0;
    virtual void Close() = 0;

    // Copies `bytes` of PCM and converts it to the output's format; 0 when it cannot.
    virtual SoundId CreateSound(const PcmFormat& format, const void* data, u32 bytes) = 0;
    // Halts any voice playing the sound, then frees it.
    virtual void ReleaseSound(SoundId sound) = 0;

    virtual bool SetVolume(int voice, i32 centibels) = 0;
    virtual bool SetPan(int voice, i32 pan) = 0;
    // Plays the sound from its start on the voice, once or looping.
    virtual bool Play(int voice, SoundId sound, bool loop) = 0;
    virtual bool IsPlaying(int voice) = 0;
    virtual bool Stop(int voice) = 0;

    // One stream of PCM in the output's own format, queued as it is decoded (a video's sound).
    // StreamFormat is false without a device.
    virtual bool StreamFormat(PcmFormat& out) = 0;
    virtual bool OpenStream() = 0;
    // Takes as many whole bytes as fit; returns how many it took.
    virtual u32 QueueStream(const void* data, u32 bytes) = 0;
    virtual u32 StreamQueued() = 0;
    virtual void CloseStream() = 0;
};

// The sound device the game uses; null when none was given (no sound at all).
Audio* CurrentAudio();
void SetCurrentAudio(Audio* audio);

}  // namespace plat
