#include "media/SoundFiles.h"

#include <cerrno>
#include <cstring>

namespace {

// TODO: use OpenDataFile once it lands
// The data directory is the "EDirectory" key of [GAME] in ./larkmoor.ini, read once.
const char* DataDirectory() {
    static char dir[1024];
    static bool read = false;
    if (read) return dir;
    read = true;
    std::FILE* ini = std::fopen("larkmoor.ini", "r");
    if (!ini) return dir;
    char line[1100];
    bool inGame = false;
    while (std::fgets(line, sizeof line, ini)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (line[0] == '[') {
            inGame = std::strncmp(line, "[GAME]", 6) == 0;
            continue;
        }
        const char* key = "EDirectory=";
        if (!inGame || std::strncmp(line, key, std::strlen(key)) != 0) continue;
        const char* value = line + std::strlen(key);
        if (std::strlen(value) < sizeof dir) std::strcpy(dir, value);
        break;
    }
    std::fclose(ini);
    return dir;
}

// TODO: use OpenDataFile once it lands
std::FILE* OpenDataFile(const char* name, const char* mode, int kind) {
    static const char* const kFolders[] = {"",      "Fontes/", "characters/", "3dscr/",
                                           "News/", "Sound/",  "Save/"};
    const char* folder = kind >= 0 && kind < 7 ? kFolders[kind] : "";
    char path[1024];
    const int n = std::snprintf(path, sizeof path, "%s%s%s", DataDirectory(), folder, name);
    if (n < 0 || static_cast<size_t>(n) >= sizeof path) return nullptr;
    for (char* c = path; *c; ++c)
        if (*c == '\\') *c = '/';
    return std::fopen(path, mode);
}

}  // namespace

std::FILE* OpenSoundFile(const char* name, int kind) {
    std::FILE* f = OpenDataFile(name, "rb", kind);
    if (!f)
        std::fprintf(stderr, "larkmoor: cannot open sound file %s: %s\n", name,
                     std::strerror(errno));
    return f;
}
