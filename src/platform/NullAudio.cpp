/*
 * Imitates a sound device without making a sound. CreateSound copies the data into a fixed slot
 * whose index plus one is the id, so 0 can mean no sound. Play looks the id up, marks the voice as
 * playing and appends a record of what was asked for. No time passes here, so a voice plays on
 * until it is stopped, finished, loses its sound or the device is closed. The stream side only
 * counts bytes.
 */
#include "platform/NullAudio.h"

#include <cstring>

namespace plat {

bool NullAudio::Open() {
    open = available;
    return open;
}

// The records in plays and stops are kept, so they can still be read after closing.
void NullAudio::Close() {
    for (Sound& s : sounds_) s = Sound{};
    for (Voice& v : voices_) v = Voice{};
    open = false;
}

SoundId NullAudio::CreateSound(const PcmFormat& format, const void* data, u32 bytes) {
    if (!open || !data || !IsPlayableFormat(format)) return 0;
    // Only whole frames are stored: 16-bit stereo has 4-byte frames, so 1003 bytes become 1000,
    // and 3 bytes become 0 and are refused.
    const u32 frame = format.bits / 8u * format.channels;
    bytes -= bytes % frame;
    if (bytes == 0) return 0;
    for (int i = 0; i < kMaxSounds; ++i) {
        Sound& s = sounds_[i];
        if (s.used) continue;
        s.used = true;
        s.format = format;
        s.data.resize(bytes);
        std::memcpy(s.data.data(), data, bytes);
        return static_cast<SoundId>(i + 1);
    }
    return 0;
}

void NullAudio::ReleaseSound(SoundId sound) {
    if (sound == 0 || sound > static_cast<SoundId>(kMaxSounds)) return;
    // Voices must let go before the slot is reused, or they would refer to the next sound given
    // this id. Level and pan belong to the voice and stay.
    for (Voice& v : voices_)
        if (v.sound == sound) v = Voice{0, false, v.centibels, v.pan};
    sounds_[sound - 1] = Sound{};
}

bool NullAudio::SetVolume(int voice, i32 centibels) {
    if (!ValidVoice(voice)) return false;
    voices_[voice].centibels = centibels;
    return true;
}

bool NullAudio::SetPan(int voice, i32 pan) {
    if (!ValidVoice(voice) || failPan) return false;
    voices_[voice].pan = pan;
    return true;
}

bool NullAudio::Play(int voice, SoundId sound, bool loop) {
    const Sound* s = Find(sound);
    if (!ValidVoice(voice) || !s || failPlay) return false;
    Voice& v = voices_[voice];
    v.sound = sound;
    v.playing = true;
    // The record is a snapshot: a later SetVolume or SetPan changes the voice but not this entry.
    PlayRecord r;
    r.voice = voice;
    r.sound = sound;
    r.format = s->format;
    r.bytes = static_cast<u32>(s->data.size());
    r.centibels = v.centibels;
    r.mixerVolume = MixerVolume(v.centibels);
    r.pan = v.pan;
    MixerPan(v.pan, r.left, r.right);
    r.loop = loop;
    plays.push_back(r);
    return true;
}

bool NullAudio::IsPlaying(int voice) { return ValidVoice(voice) && voices_[voice].playing; }

bool NullAudio::Stop(int voice) {
    if (!ValidVoice(voice) || failStop) return false;
    voices_[voice].playing = false;
    stops.push_back(voice);
    return true;
}

// Unlike Stop, this adds nothing to stops, which keeps a natural end distinct from a requested
// one.
void NullAudio::Finish(int voice) {
    if (ValidVoice(voice)) voices_[voice].playing = false;
}

int NullAudio::LiveSounds() const {
    int n = 0;
    for (const Sound& s : sounds_) n += s.used ? 1 : 0;
    return n;
}

const NullAudio::Sound* NullAudio::Find(SoundId sound) const {
    if (sound == 0 || sound > static_cast<SoundId>(kMaxSounds)) return nullptr;
    const Sound& s = sounds_[sound - 1];
    return s.used ? &s : nullptr;
}

bool NullAudio::StreamFormat(PcmFormat& out) {
    if (!open) return false;
    out = PcmFormat{22050, 16, 2};
    return true;
}

bool NullAudio::OpenStream() {
    if (!open) return false;
    streamOpen = true;
    // Only the waiting count restarts; streamTotal runs on across openings.
    streamQueued = 0;
    return true;
}

u32 NullAudio::QueueStream(const void*, u32 bytes) {
    if (!streamOpen) return 0;
    // Takes what fits and reports it: with 576 bytes of room, an offer of 1000 returns 576 and the
    // other 424 stay with the caller.
    const u32 room = streamCapacity - streamQueued;
    const u32 taken = bytes < room ? bytes : room;
    streamQueued += taken;
    streamTotal += taken;
    return taken;
}

}  // namespace plat
