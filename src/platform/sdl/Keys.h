// Conversions between SDL's input and the game's: key codes and typed text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// The game's key code (DirectInput scan-code numbering) for an SDL scancode; 0 when unmapped.
std::uint8_t GameKeyFromScancode(int sdlScancode);

// Converts UTF-8 text to Windows-1252 bytes; characters that code page lacks become '?'.
// Returns the number of bytes written, at most `capacity`.
std::size_t Utf8ToCp1252(const char* utf8, std::uint8_t* out, std::size_t capacity);

}  // namespace plat
