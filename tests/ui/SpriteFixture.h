// Small fixtures of the sprite tests: images made from row words, frames, and surfaces read back.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell/Surface.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"

namespace fixture {

// An image holding exactly these words, marked loaded.
inline void SetImage(SpriteImage& image, const std::vector<u16>& words) {
    image.data.reset(new u16[words.empty() ? 1 : words.size()]);
    if (!words.empty()) std::memcpy(image.data.get(), words.data(), words.size() * 2);
    image.size = static_cast<u32>(words.size());
    image.loaded = 1;
}

inline SpriteFrame Frame(u16 width, u16 height, u32 offset = 0, u8 mode = 2, u16 hotX = 0,
                         u16 hotY = 0) {
    SpriteFrame f;
    f.width = width;
    f.height = height;
    f.offset = offset;
    f.mode = mode;
    f.hotX = hotX;
    f.hotY = hotY;
    f.advance = static_cast<u16>(width - hotX);
    return f;
}

inline void Fill(Surface& s, u16 colour) {
    for (int y = 0; y < s.BitsHeight(); ++y)
        for (u32 x = 0; x < s.BitsPitch() / 2; ++x) s.Row(y)[x] = colour;  // padding too
}

// Row y, padding included, so writes past the width show.
inline std::vector<u16> RowOf(const Surface& s, int y) {
    const u16* r = s.Row(y);
    return std::vector<u16>(r, r + s.BitsPitch() / 2);
}

inline std::vector<u16> Pixels(const Surface& s) {
    std::vector<u16> all;
    for (int y = 0; y < s.BitsHeight(); ++y) {
        const auto r = RowOf(s, y);
        all.insert(all.end(), r.begin(), r.end());
    }
    return all;
}

}  // namespace fixture
