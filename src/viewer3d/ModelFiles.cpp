#include "viewer3d/ModelFiles.h"

#include <cstring>

#include "viewer3d/Model3D.h"

namespace {

constexpr int kModelsFolder = 3;

constexpr std::size_t kPathBytes = 1024;
char g_viewerDataDir[kPathBytes] = {};

// TODO: use OpenDataFile once it lands
std::FILE* OpenDataFile(const char* name, const char* mode, int kind) {
    static const char* const kFolders[] = {"", "Fontes/", "characters/", "3dscr/",
                                           "News/", "Sound/", "Save/"};
    if (!name) return nullptr;
    const char* folder = (kind >= 0 && kind < 7) ? kFolders[kind] : "";
    char path[kPathBytes];
    const int n = std::snprintf(path, sizeof path, "%s%s%s", g_viewerDataDir, folder, name);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) return nullptr;
    for (char* ch = path; *ch; ++ch) {
        if (*ch == '\\') *ch = '/';
    }
    return std::fopen(path, mode);
}

}  // namespace

// The directory is used as a prefix exactly as given, so it ends with a separator.
void SetViewerDataDir(const char* dir) {
    std::snprintf(g_viewerDataDir, sizeof g_viewerDataDir, "%s", dir ? dir : "");
}

std::FILE* OpenViewerFile(const char* name, int kind) { return OpenDataFile(name, "rb", kind); }

bool LoadModelFile(Model3D& mesh, const char* name, u16 drawMode, u16 textureSlot, u16 secondSlot) {
    std::FILE* file = OpenViewerFile(name, kModelsFolder);
    if (!file) {
        std::fprintf(stderr, ".3ds: cannot open %s\n", name ? name : "(null)");
        mesh.Free();
        return false;
    }
    if (mesh.Load3ds(file, drawMode, textureSlot, secondSlot)) return true;
    std::fprintf(stderr, ".3ds: %s was not read whole\n", name);
    return false;
}
