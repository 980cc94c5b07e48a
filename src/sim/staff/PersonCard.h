// The face the office's person card shows for a person.
#pragma once

#include "sim/core/SimTypes.h"

constexpr i32 kPortraitFrames = 26;  // the "tetes" bank

// The frame of the "tetes" bank for a portrait code, always a frame of the bank. The codes are
// the mind codes (men 1..19, women 100..107): the bank's faces are split by sex exactly as they
// are. 107 shares the face of 106; a code whose frame would lie outside the bank shows frame 0.
i32 PortraitFrame(i32 code);
