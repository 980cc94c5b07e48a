// Small wave files built in the test, and a fixture with the recording sound device.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "platform/NullAudio.h"
#include "platform/NullPlatform.h"

namespace wavetest {

inline void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
inline void Put32(std::string& s, unsigned v) {
    Put16(s, v & 0xffff);
    Put16(s, v >> 16);
}

// A canonical PCM wave of `frames` frames; each byte of data is `fill`.
inline std::string Wave(unsigned rate, unsigned bits, unsigned channels, unsigned frames,
                        char fill = 7) {
    const unsigned align = bits / 8 * channels, size = frames * align;
    std::string s = "RIFF";
    Put32(s, 36 + size);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, channels);
    Put32(s, rate);
    Put32(s, rate * align);
    Put16(s, align);
    Put16(s, bits);
    s += "data";
    Put32(s, size);
    s.append(size, fill);
    return s;
}

// An open file holding the bytes, positioned at its start.
inline std::FILE* FileOf(const std::string& bytes) {
    std::FILE* f = std::tmpfile();
    if (!f) return nullptr;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

// The game's sound objects on the recording device, opened.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetCurrent(&platform);
        plat::SetCurrentAudio(&audio);
        ConstructSoundObjects();
        ASSERT_TRUE(CreateSoundDevice());
        CreateSoundChannels();
    }
    void TearDown() override {
        ReleaseSoundObjects();
        plat::SetCurrentAudio(nullptr);
        plat::SetCurrent(nullptr);
    }

    plat::NullPlatform platform;
    plat::NullAudio audio;
};

}  // namespace wavetest
