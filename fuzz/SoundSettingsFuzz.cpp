// The sound settings file on any bytes, read from the data directory as the loading screen reads
// it: whatever it holds, the volumes come out within -4000..0 and the scroll option 0..2, and the
// file read gives what its bytes parse to; written back in one step, it reads the same again.
#include <cstdint>
#include <cstdlib>

#include "TempData.h"
#include "media/SoundSettings.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::TempData& temp = fuzz::TempData::Get();
    if (!temp.Write(kSoundSettingsFile, data, size)) return 0;
    const SoundSettings read = ReadSoundSettings();
    for (i32 volume : {read.effectsVolume, read.musicVolume})
        Check(volume >= SoundSettings::kMinVolume && volume <= SoundSettings::kMaxVolume);
    Check(read.scrollOption >= 0 && read.scrollOption < SoundSettings::kScrollOptions);
    const SoundSettings parsed =
        ParseSoundSettings(data, static_cast<int>(size < 64 ? size : 64), kSoundSettingsFile);
    Check(parsed.effectsVolume == read.effectsVolume && parsed.musicVolume == read.musicVolume &&
          parsed.scrollOption == read.scrollOption);
    Check(WriteSoundSettings(read));
    const SoundSettings again = ReadSoundSettings();
    Check(again.effectsVolume == read.effectsVolume && again.musicVolume == read.musicVolume &&
          again.scrollOption == read.scrollOption);
    return 0;
}
