// Runs the real Application on the null platform: a clock that moves only when told, scripted
// input, and the back buffer read back as pictures.
#pragma once

#include <string>

#include "platform/NullAudio.h"
#include "platform/NullPlatform.h"

class Screen;

namespace harness {

class GameHarness {
public:
    // Constructs the globals in order and binds the hooks; Launch() then starts the game.
    GameHarness();
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    bool Launch();
    // Pumps the platform's events, then runs one frame if the window is active.
    void RunFrame();
    void RunFrames(int count, unsigned msPerFrame = 16);
    void Advance(unsigned ms) { platform.Advance(ms); }

    void MoveMouse(int x, int y) { platform.MoveMouse(x, y); }
    void Click(int x, int y);
    void Type(const std::string& text);

    Screen* CurrentScreen() const;
    bool Quit() const { return quit_; }

    // Writes the back buffer as an RGB PNG; false on failure.
    bool SaveBackBuffer(const std::string& path) const;
    // Compares the back buffer with a golden PNG under tests/golden/; UPDATE_GOLDEN=1 rewrites it.
    bool MatchesGolden(const std::string& name) const;

    plat::NullPlatform platform;
    plat::NullAudio audio;

private:
    bool quit_ = false;
};

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Writes bytes to a file, making its folders; reads a whole file ("" when missing).
bool WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// Writes an RGB565 picture as a PNG.
bool WritePng565(const std::string& path, const unsigned short* pixels, int width, int height);

// Compares an RGB565 picture (rows `pitch` pixels apart) with a golden PNG under tests/golden/;
// UPDATE_GOLDEN=1 rewrites it.
bool MatchesGolden565(const std::string& name, const unsigned short* pixels, int width, int height,
                      int pitch);

}  // namespace harness
