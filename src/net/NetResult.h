// Result codes of the session operations: 0 is success, and every failure has the sign bit set,
// so callers test "below zero" as they would a system result.
#pragma once

#include "shell/Types.h"

constexpr i32 kNetOk = 0;
constexpr i32 kNetFail = static_cast<i32>(0x80004005u);           // E_FAIL
constexpr i32 kNetInvalidParams = static_cast<i32>(0x80070057u);  // E_INVALIDARG
constexpr i32 kNetBufferTooSmall = static_cast<i32>(0x8877001Eu);
// The transport's own failures.
constexpr i32 kNetNoSession = static_cast<i32>(0x88770101u);
constexpr i32 kNetRefused = static_cast<i32>(0x88770102u);  // closed to joins
constexpr i32 kNetSessionFull = static_cast<i32>(0x88770103u);
constexpr i32 kNetTimedOut = static_cast<i32>(0x88770104u);
constexpr i32 kNetNotHost = static_cast<i32>(0x88770105u);
constexpr i32 kNetBusy = static_cast<i32>(0x88770106u);
constexpr i32 kNetNoMessages = static_cast<i32>(0x88770107u);

inline bool NetFailed(i32 result) { return result < 0; }
