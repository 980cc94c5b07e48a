/*
 * Steps animated objects through their positions by the application's animation clock and supplies
 * the frame sequences they can run over. The sequence tables are built at compile time, so
 * pointers into them stay valid for the whole run of the program. A step turns elapsed time into
 * positions, wraps or stops at the end, then looks up the bank frame.
 */
#include "ui/AnimatedSprite.h"

#include <algorithm>

#include "shell/Application.h"
#include "shell/EventQueue.h"

namespace {

constexpr int kSequenceLength = 31;

constexpr struct Tables {
    u8 identity[kSequenceLength];
    u8 descending[kSequenceLength];  // 30 down to 0: run n is its last n + 1 entries
    constexpr Tables() : identity(), descending() {
        for (int i = 0; i < kSequenceLength; ++i) {
            identity[i] = static_cast<u8>(i);
            descending[i] = static_cast<u8>(kSequenceLength - 1 - i);
        }
    }
} kTables;

// Run n starts at entry 30 - n of the shared table: run 5 starts at entry 25, whose value is 5,
// and holds 6 positions.
constexpr struct Reverse {
    FrameSequence runs[kSequenceLength];
    constexpr Reverse() : runs() {
        for (int n = 0; n < kSequenceLength; ++n)
            runs[n] = FrameSequence{kTables.descending + (kSequenceLength - 1 - n),
                                    static_cast<u8>(n + 1)};
    }
} kReverse;

}  // namespace

constinit const FrameSequence kIdentitySequence{kTables.identity, kSequenceLength};

const FrameSequence* ReverseSequence(u8 n) {
    return n < kSequenceLength ? &kReverse.runs[n] : nullptr;
}

void AnimatedSprite::PostEvent() { g_eventQueue.Post(event); }

bool AnimatedSprite::Advance() {
    if (mode == kAnimStopped) return false;
    // Never more positions than the sequence holds.
    u32 positions = count;
    // Null frames count as no positions, so the lookup at the end never reads through them.
    if (sequence) positions = sequence->frames ? std::min<u32>(positions, sequence->size) : 0;
    if (msPerFrame == 0 || positions == 0) return false;

    const u32 clock = g_app.animClock;
    u32 steps;
    if (lastTick == 0) {
        steps = 1;
        lastTick = clock;
    } else {
        // The signed difference makes a clock behind the last tick give no step.
        const i32 elapsed = static_cast<i32>(clock - lastTick);
        steps = elapsed > 0 ? static_cast<u32>(elapsed) / msPerFrame : 0;
        // The rest of the elapsed time is dropped.
        if (steps != 0) lastTick = clock - 1;
    }

    const u8 before = index;
    const u32 next = index + steps;
    // At index 29 of 31 with 3 steps, next is 32: a loop lands on 1, while any other mode holds 30
    // and ends.
    if (next >= positions) {
        if (mode == kAnimLooping) {
            index = static_cast<u8>(next % positions);
        } else {
            index = static_cast<u8>(positions - 1);
            ended = 1;
            mode = kAnimStopped;
        }
    } else {
        index = static_cast<u8>(next);
    }
    if (sequence) frame = sequence->frames[index];
    return index != before;
}
