#include "viewer3d/ModelFiles.h"

#include <cstring>

#include "shell/DataFiles.h"

#include "viewer3d/Model3D.h"

namespace {
constexpr int kModelsFolder = kData3d;
}  // namespace

std::FILE* OpenViewerFile(const char* name, int kind) { return OpenDataFile(name, "rb", kind); }

bool LoadModelFile(Model3D& mesh, const char* name, u16 drawMode, u16 textureSlot, u16 secondSlot) {
    std::FILE* file = OpenViewerFile(name, kModelsFolder);
    if (!file) {
        std::fprintf(stderr, "larkmoor: .3ds: cannot open %s\n", name ? name : "(null)");
        mesh.Free();
        return false;
    }
    // Each fault of the file is said in a line of its own that names it.
    return mesh.Load3ds(file, drawMode, textureSlot, secondSlot, name);
}
