// Fixtures of the office tests: data folders made from the sample's sets, synthetic banks of
// solid frames, and the sets' pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "office/OfficeArt.h"
#include "shell/DataFiles.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"

namespace office_fixture {

inline std::string SampleData() { return LARKMOOR_SAMPLE_DIR "/data/"; }

// The data files come from `data`; a read-only data folder writes under `user`. Everything
// loaded is released and the folders reset when it goes.
class DataDirs {
public:
    DataDirs(const std::string& data, const std::string& user) {
        ReleaseOfficeArt();
        g_directories.Set(data.c_str(), "", user.c_str());
    }
    ~DataDirs() {
        ReleaseOfficeArt();
        ForceDirectoryWritable(WritableAnswer::System);
        g_directories.Set("", "", "");
    }
};

// Copies each named set's files (those of .dsc, .bnk, .gfx, .gf2 that exist) from the sample;
// names with a folder ("characters/man01_00") keep it.
inline void CopySets(const std::string& to, std::initializer_list<std::string> names) {
    namespace fs = std::filesystem;
    for (const std::string& name : names)
        for (const char* ext : {".dsc", ".bnk", ".gfx", ".gf2"}) {
            const fs::path from = fs::path(SampleData()) / (name + ext);
            if (!fs::exists(from)) continue;
            const fs::path dest = fs::path(to) / (name + ext);
            fs::create_directories(dest.parent_path());
            fs::copy_file(from, dest, fs::copy_options::overwrite_existing);
        }
}

// Every set of the catalogue, by its files' names (the furniture of all three lines, the cafe
// levels and Walld3, which has no table of its own).
inline std::vector<std::string> AllOfficeSetFiles() {
    std::vector<std::string> names;
    for (int i = 0; i < kArtSetCount; ++i) {
        const ArtSetId id = static_cast<ArtSetId>(i);
        if (id == kArtFurnitureG || id == kArtFurnitureD || id == kArtInter000) continue;
        const bool characters = id == kArtSmiley || id >= kArtStaffFirst;
        names.push_back((characters ? "characters/" : "") + std::string(ArtSetName(id)));
    }
    for (const char* n :
         {"Deskg", "Deskd", "Deskg1", "Deskd1", "Deskg3", "Deskd3", "Cafe1", "Cafe2"})
        names.push_back(n);
    return names;
}

inline void CopyAllOfficeSets(const std::string& to) {
    for (const std::string& name : AllOfficeSetFiles()) CopySets(to, {name});
}

inline std::vector<u16> PixelsOf(const SpriteImage& image) {
    if (!image.data) return {};
    return std::vector<u16>(image.data.get(), image.data.get() + image.size);
}

// The pixels of a .gfx as a fresh load reads them, converted to `surface` when given.
inline std::vector<u16> FilePixels(const char* name, int kind, const Surface* surface = nullptr) {
    SpriteImage image;
    if (image.Load(name, kind) != 1) return {};
    if (surface) image.ConvertToDisplay(surface);
    return PixelsOf(image);
}

// A bank of solid frames, each one run a row of its colour.
struct SolidFrame {
    u16 width, height, hotX, hotY;
    u8 mode;
    u16 colour;
};

class SolidBank {
public:
    explicit SolidBank(std::initializer_list<SolidFrame> frames) {
        std::vector<u16> words;
        std::vector<SpriteFrame> table;
        for (const SolidFrame& f : frames) {
            SpriteFrame s;
            s.offset = static_cast<u32>(words.size() * 2);
            s.width = f.width, s.height = f.height, s.hotX = f.hotX, s.hotY = f.hotY,
            s.mode = f.mode;
            s.advance = static_cast<u16>(f.width - f.hotX);
            table.push_back(s);
            for (int y = 0; y < f.height; ++y) {
                words.push_back(0);
                words.push_back(f.width);
                words.insert(words.end(), f.width, f.colour);
            }
        }
        image.data.reset(new u16[words.empty() ? 1 : words.size()]);
        std::copy(words.begin(), words.end(), image.data.get());
        image.size = static_cast<u32>(words.size());
        image.loaded = 1;
        bank.frames.reset(new SpriteFrame[table.empty() ? 1 : table.size()]);
        std::copy(table.begin(), table.end(), bank.frames.get());
        bank.frameCount = static_cast<u16>(table.size());
        bank.image = &image;
        bank.loaded = 1;
    }
    SolidBank(const SolidBank&) = delete;

    SpriteBank bank;
    SpriteImage image;
};

}  // namespace office_fixture
