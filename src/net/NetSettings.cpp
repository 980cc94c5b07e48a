#include "net/NetSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/IniFile.h"

namespace {

// The refused value last reported for each setting: a setting is read again and again (each
// address typed, each launch), and a refusal is said once, until the value changes.
struct Reported {
    const char* key;
    char text[64];
};
Reported g_reported[] = {{kNetPortKey, ""}, {kNetTimeoutKey, ""}, {kNetLaunchTimeoutKey, ""}};

// Notes what `key` holds now (null: nothing to refuse); true when it is a new refusal.
bool FirstRefusal(const char* key, const char* refused) {
    for (Reported& r : g_reported) {
        if (std::strcmp(r.key, key) != 0) continue;
        const char* text = refused ? refused : "";
        if (std::strncmp(r.text, text, sizeof r.text - 1) == 0) return false;
        std::snprintf(r.text, sizeof r.text, "%s", text);
        return refused != nullptr;
    }
    return refused != nullptr;
}

// The number `key` holds, or `fallback` when it is missing, not a number, or out of range; the
// last two are said on standard error, since the player meant something by them.
long Setting(const char* key, long low, long high, long fallback) {
    const char* text = g_iniFile.GetValue(key);
    if (!text || !*text) {
        FirstRefusal(key, nullptr);
        return fallback;
    }
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) {
        if (FirstRefusal(key, text))
            std::fprintf(stderr,
                         "larkmoor: the setting %s=%.40s is not a whole number from %ld to %ld; "
                         "%ld is used\n",
                         key, text, low, high, fallback);
        return fallback;
    }
    FirstRefusal(key, nullptr);
    return value;
}

}  // namespace

u16 NetPort() { return static_cast<u16>(Setting(kNetPortKey, 1, 65535, kNetDefaultPort)); }

u32 NetTimeoutMs() {
    return static_cast<u32>(
        Setting(kNetTimeoutKey, kNetMinTimeoutMs, kNetMaxTimeoutMs, kNetDefaultTimeoutMs));
}

u32 NetLaunchTimeoutMs() {
    return static_cast<u32>(Setting(kNetLaunchTimeoutKey, kNetMinLaunchTimeoutMs, kNetMaxTimeoutMs,
                                    kNetDefaultLaunchTimeoutMs));
}
