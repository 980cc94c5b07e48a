// Fixtures of the screen tests: a data directory of the test's own that links in the sample data
// so a test replaces only the files it is about, voice clips told apart by their length, and
// the back buffer read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness/Harness.h"
#include "platform/NullAudio.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"

namespace screenfix {

class DataCopy {
public:
    DataCopy() {
        namespace fs = std::filesystem;
        data_ = tmp_.Path() + "/data";
        fs::create_directories(data_);
        for (const auto& entry : fs::directory_iterator(LARKMOOR_SAMPLE_DIR "/data"))
            fs::create_symlink(entry.path(), data_ + "/" + entry.path().filename().string());
    }
    const std::string& Data() const { return data_; }
    std::string User() const { return tmp_.Path() + "/user/"; }

    // The game reads this copy from now on.
    void Use() const {
        g_directories.Set((data_ + "/").c_str(), LARKMOOR_SAMPLE_DIR "/video/", User().c_str());
    }

    void Write(const std::string& name, const std::string& bytes) const {
        Remove(name);
        ASSERT_TRUE(harness::WriteBytes(data_ + "/" + name, bytes)) << name;
    }
    void Remove(const std::string& name) const {
        std::error_code ec;
        std::filesystem::remove(data_ + "/" + name, ec);
    }

    // The folder becomes one of the copy's own, linking the sample's files, so a test may add
    // or replace files in it without touching the sample data.
    void OwnFolder(const std::string& name) const {
        namespace fs = std::filesystem;
        Remove(name);
        fs::create_directories(data_ + "/" + name);
        for (const auto& entry : fs::directory_iterator(LARKMOOR_SAMPLE_DIR "/data/" + name))
            fs::create_symlink(entry.path(),
                               data_ + "/" + name + "/" + entry.path().filename().string());
    }

    // A News folder whose clip Hn holds 100 + n frames, so a play tells which clip it was.
    void DistinctVoices() const {
        Remove("News");
        for (int n = 1; n <= 63; ++n) Write("News/H" + std::to_string(n), Wave(100 + n));
    }

private:
    static std::string Wave(unsigned frames) {
        auto put = [](std::string& s, unsigned v, int bytes) {
            for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        std::string s = "RIFF";
        put(s, 36 + frames, 4);
        s += "WAVEfmt ";
        put(s, 16, 4), put(s, 1, 2), put(s, 1, 2), put(s, 11025, 4), put(s, 11025, 4);
        put(s, 1, 2), put(s, 8, 2);
        s += "data";
        put(s, frames, 4);
        s.append(frames, static_cast<char>(0x80));
        return s;
    }

    harness::TempDir tmp_;
    std::string data_;
};

// The voice clips played on the voice channel since the recording was last cleared, by number.
inline std::vector<int> VoicesPlayed(const plat::NullAudio& audio) {
    std::vector<int> clips;
    for (const auto& p : audio.plays)
        if (p.voice == 5) clips.push_back(static_cast<int>(p.bytes) - 100);
    return clips;
}

inline u16 Pixel(int x, int y) { return g_display.backBuffer.Row(y)[x]; }

}  // namespace screenfix
