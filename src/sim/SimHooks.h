// What the simulation asks of the layers above it (the office, the screens, the sound). The
// start-up binds these; tests bind recording fakes. A hook left empty is skipped.
#pragma once

#include "shell/Types.h"

struct SimHooks {
    // Office: the research room (type 1) of premises 1 lights the item frames of a category.
    void (*highlightItemFrames)(i32 category) = nullptr;
    // Office: the desks of the office room of premises 1 start testing, or stop.
    void (*setTestDesksWorking)() = nullptr;
    void (*setTestDesksIdle)() = nullptr;
    // Office: every seat of the open-space room of premises 0 goes back to work.
    void (*setOpenSpaceSeatsWorking)() = nullptr;

    // Sound: a mail's arrival sound (0 new mail, 1 and 2 the two others).
    void (*playMailSound)(i32 sound) = nullptr;

    // 3D viewer: the name of a catalogue component in the product line's name table (null or
    // unbound: no name).
    const char* (*componentName)(i32 componentId) = nullptr;
};

extern SimHooks g_simHooks;

inline void SimHighlightItemFrames(i32 category) {
    if (g_simHooks.highlightItemFrames) g_simHooks.highlightItemFrames(category);
}
inline void SimSetTestDesksWorking() {
    if (g_simHooks.setTestDesksWorking) g_simHooks.setTestDesksWorking();
}
inline void SimSetTestDesksIdle() {
    if (g_simHooks.setTestDesksIdle) g_simHooks.setTestDesksIdle();
}
inline void SimSetOpenSpaceSeatsWorking() {
    if (g_simHooks.setOpenSpaceSeatsWorking) g_simHooks.setOpenSpaceSeatsWorking();
}
inline void SimPlayMailSound(i32 sound) {
    if (g_simHooks.playMailSound) g_simHooks.playMailSound(sound);
}
// Never null: "" when no name is known.
inline const char* SimComponentName(i32 componentId) {
    const char* name = g_simHooks.componentName ? g_simHooks.componentName(componentId) : nullptr;
    return name ? name : "";
}
