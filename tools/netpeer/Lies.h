// The one lie a hostile netpeer tells, as links under an honest session: it does all that an
// honest machine does, but for that.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/NetLinks.h"

namespace netpeer {

enum class Lie : std::uint8_t {
    None,
    Mute,      // sends nothing on its links to one port (it still answers at the link level)
    OnlyHost,  // opens no link but its first and takes none: it keeps only the host's
    NoTaken,   // never says what its game took in
};

struct LieConfig {
    Lie lie = Lie::None;
    std::uint16_t port = 0;  // Mute: the port it says nothing to
};

// Reads "mute:PORT", "only-host" or "no-taken"; false on anything else.
bool ParseLie(const char* text, LieConfig& out);
// Sets the lie the factory's links tell.
void SetLie(const LieConfig& lie);
// ENet links that tell the lie set.
std::unique_ptr<plat::NetLinks> NewLyingLinks();

}  // namespace netpeer
