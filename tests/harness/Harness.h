// Runs the real Application on the null platform: a clock that moves only when told, scripted
// input, and the back buffer read back as pictures.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/NullAudio.h"
#include "platform/NullPlatform.h"

class Screen;

namespace harness {

class GameHarness {
public:
    // Constructs the globals in order and binds the hooks; Launch() then starts the game.
    GameHarness();
    // With another settings file and, unless null, another network (ENet between processes);
    // with `requireData`, the data is checked as the game's own start-up checks it.
    GameHarness(const char* settingsPath, plat::NetLinksFactory network, bool requireData = false);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Launches the game; unless `keepLogo`, the logo video is stopped and its screen left, so
    // the test starts on the screen that follows it.
    bool Launch(bool keepLogo = false);
    // Pumps the platform's events, then runs one frame if the window is active.
    void RunFrame();
    void RunFrames(int count, unsigned msPerFrame = 16);
    // Frames that each take `msPerFrame` of the clock between their Update and their Present,
    // as a real frame does: the frame time that the preview's spin reads.
    void RunBusyFrames(int count, unsigned msPerFrame = 16);
    void Advance(unsigned ms) { platform.Advance(ms); }

    void MoveMouse(int x, int y) { platform.MoveMouse(x, y); }
    // Moves there and runs a frame; then the left button goes down for two frames (pressed,
    // then held) and comes up in a third.
    void Click(int x, int y);
    // Moves there and runs a frame; then the left button stays down for `frames` frames (the
    // first a press, the others held) and comes up in one more.
    void Hold(int x, int y, int frames);
    // Moves there and runs a frame; the right button is down for one frame (the widget under it
    // posts its right-button event) and up in the next.
    void RightClick(int x, int y);

    // A running game as the host sees it once launched: the host's set-up and launch for
    // `players` players on the product line, the other players scripted and the seeding time
    // fixed, then the switch the launch event makes to the virtual desk, where a player starts.
    // Launch() first. Later screens that need more of a started game add it here.
    void StartGame(int productLine, int players);
    // After StartGame: this machine hosts a session of the in-process network and its player
    // holds the own slot, with the game counted as launched, so that player mail travels;
    // other machines join at the returned port (0 when the session could not be had) and a
    // test gives them their slots' player ids.
    unsigned short HostSession();
    // A key goes down and up again within one frame, typing `character` (a Windows-1252 byte)
    // when it is not negative; then that frame runs.
    void PressKey(int code, int character = -1);
    // Each byte as a key press with its character, seven keys a frame (eight would fill the
    // keyboard's 16-event buffer, which drops the whole reading); a frame runs after each group.
    void Type(const std::string& text);
    // Only the character events, no keys and no frame: as the window would get them.
    void PushChars(const std::string& text);

    Screen* CurrentScreen() const;
    // The window was closed, or a handler shut the game down.
    bool Quit() const;
    // Whether the globals were all built: false when the start-up refused the data.
    bool Constructed() const { return constructed_; }

    // Writes the back buffer as an RGB PNG; false on failure.
    bool SaveBackBuffer(const std::string& path) const;
    // Compares the back buffer with a golden PNG under tests/golden/; UPDATE_GOLDEN=1 rewrites it.
    // A mismatch says how many pixels differ and where, and names the picture drawn and a
    // difference picture it writes under golden-mismatch/ in the build folder.
    ::testing::AssertionResult MatchesGolden(const std::string& name) const;

    plat::NullPlatform platform;
    plat::NullAudio audio;

private:
    bool quit_ = false;
    bool constructed_ = false;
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
// UPDATE_GOLDEN=1 rewrites it. A mismatch is reported as MatchesGolden's.
::testing::AssertionResult MatchesGolden565(const std::string& name, const unsigned short* pixels,
                                            int width, int height, int pitch);

}  // namespace harness
