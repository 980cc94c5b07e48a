// The base of every animated object: a bank, a position, a sequence of bank frames stepped in
// real time, and a UI event it can post.
#pragma once

#include "shell/Types.h"
#include "shell/UiEvent.h"
#include "ui/SpriteBank.h"

// A sequence of frame numbers with its length, so no step reads past it.
struct FrameSequence {
    const u8* frames = nullptr;
    u8 size = 0;
};

// Frame i at position i, for i = 0..30: most animations run over it.
extern const FrameSequence kIdentitySequence;
// The descending run n, n - 1, ..., 0 (n + 1 positions) for n = 0..30; null for larger n.
// The objects that play backwards use n = 5, 7, 8, 10, 11, 12 and 15.
const FrameSequence* ReverseSequence(u8 n);

enum AnimationMode : u8 {
    kAnimStopped = 0,
    kAnimLooping = 4,
    // any other mode plays once
};

class AnimatedSprite {
public:
    constexpr AnimatedSprite() = default;
    virtual ~AnimatedSprite() = default;

    // Posts `event` to the UI event queue.
    virtual void PostEvent();

    // One step by the application's animation clock; true when the position changed. A sprite
    // with no frame time or no positions never steps.
    bool Advance();
    // Back at the sequence's first position on frame 0, never stepped, not ended.
    void Rewind() {
        index = 0;
        frame = 0;
        lastTick = 0;
        ended = 0;
    }
    // Stopped on bank frame `f`, back at the sequence's first position.
    void Hold(u8 f) {
        mode = kAnimStopped;
        index = 0;
        frame = f;
    }

    u32 lastTick = 0;  // animation clock at the last step; 0 = never stepped
    SpriteBank* bank = nullptr;
    i32 x = 0;  // draw offset of the frame's hot spot, used by the objects that place it
    i32 y = 0;
    UiEvent event;
    u16 msPerFrame = 0;
    u8 mode = kAnimStopped;
    u8 frame = 0;  // the bank frame to draw
    u8 index = 0;  // position in the sequence
    u8 count = 0;  // positions in the sequence
    const FrameSequence* sequence = nullptr;
    u8 mirrored = 0;
    u8 ended = 0;  // a play-once animation reached its last position
    u8 pickable = 1;
};
