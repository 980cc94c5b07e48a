/*
 * Fills the shared name table from its data file, one line per slot in file order.
 */
#include "screens/office/TaskNames.h"

#include <cstdio>
#include <cstring>

#include "shell/DataFiles.h"

constinit char g_taskNames[kTaskNameCount][kTaskNameSize] = {};

bool ReadTaskNames() {
    std::FILE* f = OpenDataFile("taches.src", "rb", kDataRoot);
    if (!f) {
        std::fprintf(stderr, "larkmoor: taches.src is missing; the task names keep their values\n");
        return false;
    }
    char line[kTaskNameSize];
    for (char(&name)[kTaskNameSize] : g_taskNames) {
        const int n = ReadLine(f, line, kTaskNameSize);
        // A length of 0 alone is an empty line and blanks its slot.
        if (n == 0 && std::feof(f)) break;
        std::memcpy(name, line, static_cast<size_t>(n) + 1);
    }
    std::fclose(f);
    return true;
}
