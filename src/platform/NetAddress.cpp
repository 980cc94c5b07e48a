/*
 * Turns typed text into an IPv4 address with a port, and such an address back into text. Hosts are
 * kept in host byte order, which lets the formatter pick the four numbers out by shifting.
 */
#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/NetLinks.h"

namespace plat {

// `out` is written only once the whole text has passed, so a false return leaves it as it was.
bool ParseNetAddress(const char* text, std::uint16_t defaultPort, NetAddress& out) {
    if (!text) return false;
    // Leading and trailing blanks come from typed fields.
    while (*text == ' ') ++text;
    char buf[64];
    std::size_t len = std::strlen(text);
    while (len > 0 && text[len - 1] == ' ') --len;
    if (len >= sizeof buf) return false;
    std::memcpy(buf, text, len);
    buf[len] = 0;

    std::uint16_t port = defaultPort;
    if (char* colon = std::strchr(buf, ':')) {
        *colon = 0;
        const char* digits = colon + 1;
        // Five digits keep strtol far from overflow; 99999 still gets through here and is refused
        // by the range check.
        if (!*digits || std::strlen(digits) > 5) return false;
        for (const char* d = digits; *d; ++d)
            if (*d < '0' || *d > '9') return false;
        const long value = std::strtol(digits, nullptr, 10);
        if (value > 65535) return false;
        port = static_cast<std::uint16_t>(value);
    }

    // An empty host means this machine, so ":2300" gives loopback with port 2300.
    if (!buf[0] || std::strcmp(buf, "localhost") == 0) {
        out.host = kLoopbackHost;
    } else {
        in_addr addr{};
        if (inet_pton(AF_INET, buf, &addr) != 1) return false;
        out.host = ntohl(addr.s_addr);
    }
    out.port = port;
    return true;
}

void FormatNetAddress(const NetAddress& a, char* out, std::size_t size) {
    std::snprintf(out, size, "%u.%u.%u.%u:%u", a.host >> 24, (a.host >> 16) & 255,
                  (a.host >> 8) & 255, a.host & 255, a.port);
}

}  // namespace plat
