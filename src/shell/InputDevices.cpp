/*
 * Turns the platform's key events, key table and mouse state into fields that other code reads
 * from one shared object. Create marks both devices present, and Poll acquires them itself when
 * needed before it refreshes the key count, key table, button edges and pointer. An edge comes
 * from comparing the new button state with the held flag left by the previous poll.
 */
#include "shell/InputDevices.h"

#include "platform/Platform.h"

InputDevices g_input;

void InputDevices::Construct() { *this = InputDevices{}; }

bool InputDevices::Create() {
    keyboard_ = mouse_ = true;
    return true;
}

void InputDevices::Acquire() {
    if (!keyboard_ && !mouse_) return;
    if (!acquired_) {
        // What was typed while we did not own the devices is not ours.
        plat::Current().FlushKeyEvents();
    }
    acquired_ = true;
}

void InputDevices::Unacquire() { acquired_ = false; }

void InputDevices::Release() {
    Unacquire();
    keyboard_ = mouse_ = false;
}

void InputDevices::Poll() {
    plat::Platform& platform = plat::Current();
    if (!acquired_) Acquire();
    // After Release neither device is present, so Acquire leaves the flag clear and the poll ends
    // here.
    if (!acquired_) return;

    if (keyboard_) {
        plat::KeyEvent events[kKeyBuffer];
        const int n = platform.ReadKeyEvents(events, kKeyBuffer);
        keysDown = 0;
        // A full buffer means some were lost: the whole reading is dropped.
        if (n < kKeyBuffer)
            for (int i = 0; i < n; ++i) keysDown += events[i].down ? 1 : 0;
        platform.ReadKeyboard(keys);
    }
    if (!mouse_) return;

    const plat::MouseState m = platform.ReadMouse();
    leftPressed = leftReleased = rightReleased = 0;
    if (m.left) {
        if (!leftHeld) leftPressed = 1;
        leftHeld = 1;
    } else if (leftHeld) {
        leftReleased = 1;
        leftHeld = 0;
    }
    if (m.right) {
        rightHeld = 1;
    } else if (rightHeld) {
        rightReleased = 1;
        rightHeld = 0;
    }
    if (m.dx || m.dy) {
        mouseX += m.dx;
        mouseY += m.dy;
        // Both ends are included: x at 790 moved by 25 stops at 800.
        mouseX = mouseX < 0 ? 0 : (mouseX > kMaxX ? kMaxX : mouseX);
        mouseY = mouseY < 0 ? 0 : (mouseY > kMaxY ? kMaxY : mouseY);
    }
}
