// The record every widget, sprite, office item and the network thread posts.
#pragma once

#include "shell/Types.h"

// What happened, in UiEvent::kind.
enum UiEventKind : u32 {
    kEventHeld = 2,
    kEventReleased = 4,
    kEventOver = 16,
    kEventPressed = 32,
    kEventLeft = 64,
    kEventEntered = 128,
    kEventValidated = 256,
    kEventRightButton = 528,
};

struct UiEvent {
    u16 id = 0;     // only ids above 100 are delivered
    u16 param = 0;  // a second number chosen with the id
    u32 kind = 0;
    u32 data = 0;
    u32 extra = 0;  // which part of a compound widget posted
};
