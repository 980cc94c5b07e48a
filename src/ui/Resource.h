// Base of the loadable art: only a loaded flag.
#pragma once

#include "shell/Types.h"

class Resource {
public:
    constexpr Resource() = default;
    virtual ~Resource() { loaded = 0; }
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    virtual void MarkLoaded(int unused) {
        (void)unused;
        loaded = 1;
    }
    virtual bool Unload() {
        loaded = 0;
        return true;
    }

    u8 loaded = 1;
};
