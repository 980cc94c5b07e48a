// The game's messages on the wire: the kind each text begins with, and what both sides of the
// launch write and read. Every writer and reader of the protocol takes them from here.
#pragma once

#include "shell/Types.h"

enum NetMessageKind : i32 {
    kSlotAssign = 0,     // host to a joiner: the slot it plays
    kGameLaunch = 5,     // host to all: every player's block; the game starts
    kLobbyLaunch = 7,    // host to all: the lobby closes and the launch begins
    kPlayerDetails = 8,  // joiner to host: its slot's names and flags
    kJoinRequest = 9,    // joiner to host, answering the lobby launch
    kPlayerMail = 22,    // a web site's mail to another player
    kMailAnswer = 24,    // its addressee to the sender: kept or refused
    kLaunchFailed = 25,  // host to all: the launch failed here, so it fails everywhere
};

// The host holds slot 1 and names it in every launch message.
inline constexpr i32 kHostSlot = 1;
// The presence flag every launched company has besides its starting region.
inline constexpr i32 kAllRegions = 4;
inline constexpr f32 kLaunchCash = 5000000.0f;
// The game launch: its whole length, and one player's block of it.
inline constexpr i32 kGameLaunchLength = 428;
inline constexpr i32 kBlockLength = 53;
