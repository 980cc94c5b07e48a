// The network settings of the settings file.
#pragma once

#include "shell/Types.h"

// The port sessions are hosted at and looked for, when a typed address names none.
constexpr u16 kNetDefaultPort = 48200;
constexpr const char* kNetPortKey = "NetPort";  // in the GAME section

u16 NetPort();
