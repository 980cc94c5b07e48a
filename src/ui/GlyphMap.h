// Which frame of a font draws a character: printable ASCII in order, the accented letters of
// Windows-1252 after them. Header-only, so the data generator draws the very same glyphs.
#pragma once

#include "shell/Types.h"

// Frames a complete font holds.
inline constexpr u32 kFontGlyphCount = 154;

namespace glyphmap {

struct Pair {
    u8 code;
    u8 glyph;
};

// Codes of 123 and above that draw something; every other one of them is the blank.
inline constexpr Pair kHigh[] = {
    {0x7B, 59},  {0x7C, 60},  {0x7D, 61},  {0x7E, 64},  {0x92, 64},  {0x93, 64},  {0x94, 2},
    {0x95, 2},   {0x96, 14},  {0x9D, 143}, {0xA0, 139}, {0xA1, 151}, {0xA3, 62},  {0xA9, 2},
    {0xB5, 7},   {0xB9, 12},  {0xBF, 152}, {0xC0, 112}, {0xC1, 113}, {0xC2, 114}, {0xC3, 115},
    {0xC4, 116}, {0xC5, 117}, {0xC6, 118}, {0xC8, 119}, {0xC9, 120}, {0xCA, 121}, {0xCB, 122},
    {0xCC, 123}, {0xCD, 124}, {0xCE, 125}, {0xCF, 126}, {0xD1, 127}, {0xD2, 128}, {0xD3, 129},
    {0xD4, 130}, {0xD5, 131}, {0xD6, 132}, {0xD8, 133}, {0xD9, 134}, {0xDA, 135}, {0xDB, 136},
    {0xDC, 137}, {0xDD, 138}, {0xDF, 111}, {0xE0, 92},  {0xE1, 91},  {0xE2, 93},  {0xE3, 153},
    {0xE4, 94},  {0xE5, 144}, {0xE6, 145}, {0xE7, 62},  {0xE8, 96},  {0xE9, 95},  {0xEA, 97},
    {0xEB, 98},  {0xEC, 99},  {0xED, 100}, {0xEE, 101}, {0xEF, 102}, {0xF1, 146}, {0xF2, 103},
    {0xF3, 104}, {0xF4, 105}, {0xF5, 147}, {0xF6, 106}, {0xF8, 148}, {0xF9, 108}, {0xFA, 107},
    {0xFB, 109}, {0xFC, 110}, {0xFD, 149}, {0xFF, 150},
};

struct Table {
    u8 glyph[256];
    constexpr Table() : glyph() {
        for (int c = 0; c < 256; ++c)
            glyph[c] = c < 32 ? 0 : c <= 122 ? static_cast<u8>(c - 32) : 0;
        for (const Pair& p : kHigh) glyph[p.code] = p.glyph;
    }
};

inline constexpr Table kTable;

}  // namespace glyphmap

// Control codes draw as the blank (glyph 0).
constexpr u8 GlyphOf(u8 code) { return glyphmap::kTable.glyph[code]; }
