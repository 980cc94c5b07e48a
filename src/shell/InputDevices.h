// Keyboard and mouse, read once a frame: a pointer kept inside the screen, button edges, and
// how many keys went down.
#pragma once

#include "shell/Types.h"

class InputDevices {
public:
    static constexpr int kKeyBuffer = 16;
    static constexpr i32 kMaxX = 800;
    static constexpr i32 kMaxY = 600;

    void Construct();
    bool Create();
    void Acquire();
    void Unacquire();
    void Release();
    void Poll();

    i32 mouseX = 0, mouseY = 0;
    u8 keysDown = 0;
    u8 leftHeld = 0, rightHeld = 0;
    u8 leftPressed = 0;
    u8 leftReleased = 0, rightReleased = 0;

    // The keyboard's state by game key code (0x80 = down), from the last poll.
    u8 keys[256] = {};

private:
    bool keyboard_ = false, mouse_ = false;
    bool acquired_ = false;
};

extern InputDevices g_input;
