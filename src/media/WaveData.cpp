#include "media/WaveData.h"

#include <cstring>
#include <new>

namespace {

bool Tag(const WaveHeader& h, int at, const char* tag) {
    return std::memcmp(h.bytes + at, tag, 4) == 0;
}

bool Refuse(const char* name, const char* why) {
    std::fprintf(stderr, "larkmoor: %s: %s\n", name, why);
    return false;
}

}  // namespace

bool CheckWaveHeader(const WaveHeader& h, long bytesAfter, const char* name) {
    if (!Tag(h, 0, "RIFF") || !Tag(h, 8, "WAVE") || !Tag(h, 12, "fmt ") || !Tag(h, 36, "data"))
        return Refuse(name, "not a canonical wave file");
    if (h.U32(16) != 16 || h.U16(20) != 1) return Refuse(name, "not plain PCM sound");
    const u16 channels = h.Channels(), bits = h.Bits();
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16))
        return Refuse(name, "only mono or stereo sound of 8 or 16 bits is played");
    if (h.Rate() < 1000 || h.Rate() > 192000) return Refuse(name, "implausible sample rate");
    if (h.BlockAlign() != channels * bits / 8) return Refuse(name, "block align does not match");
    const u32 size = h.DataSize();
    if (size == 0) return Refuse(name, "no sound data");
    if (size > kMaxWaveDataSize) return Refuse(name, "sound data too large");
    if (bytesAfter >= 0 && static_cast<unsigned long>(bytesAfter) < size) {
        std::fprintf(stderr, "larkmoor: %s: truncated: %u bytes of sound stated, %ld present\n",
                     name, static_cast<unsigned>(size), bytesAfter);
        return false;
    }
    return true;
}

bool ReadWaveHeader(std::FILE* file, WaveHeader& header, const char* name) {
    if (std::fread(header.bytes, 1, kWaveHeaderSize, file) != kWaveHeaderSize)
        return Refuse(name, "truncated: shorter than a wave header");
    long after = -1;
    const long here = std::ftell(file);
    if (here >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        if (end >= here) after = end - here;
        if (std::fseek(file, here, SEEK_SET) != 0) return Refuse(name, "cannot seek");
    }
    return CheckWaveHeader(header, after, name);
}

bool ReadWaveSamples(std::FILE* file, u8* out, u32 size, const char* name) {
    if (std::fread(out, 1, size, file) == size) return true;
    return Refuse(name, "truncated: the sound data ends early");
}

i32 WaveData::Read(std::FILE* file, const char* name) {
    Free();
    if (!file) return 0;
    WaveHeader h;
    bool ok = ReadWaveHeader(file, h, name);
    if (ok) {
        samples.reset(new (std::nothrow) u8[h.DataSize()]);
        ok = samples && ReadWaveSamples(file, samples.get(), h.DataSize(), name);
    }
    std::fclose(file);
    if (!ok) {
        Free();
        return 0;
    }
    header = h;
    return 1;
}

void WaveData::Free() {
    samples.reset();
    header = WaveHeader{};
}
