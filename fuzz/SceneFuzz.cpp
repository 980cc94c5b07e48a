// A whole preview frame on a mesh read from any bytes: the transform, the face list and the
// drawing must stay inside their tables and the target whatever the mesh holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "viewer3d/Model3D.h"
#include "viewer3d/Scene3D.h"
#include "viewer3d/SceneModelList.h"

namespace {

// Smaller than the clamp rectangle, so the fillers cut the faces at the target's edges too.
constexpr int kW = 200, kH = 260, kPitch = 208;
constexpr u16 kGuard = 0x5A5A;

std::unique_ptr<Texture> Filled(u16 value) {
    auto t = std::make_unique<Texture>();
    t->pixels.reset(new u16[65536]);
    for (int i = 0; i < 65536; ++i) t->pixels[i] = static_cast<u16>(value + i);
    t->width = t->height = 256;
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = false;
    static auto scene = std::make_unique<Scene3D>();
    static auto list = std::make_unique<SceneModelList>();
    if (!ready) {
        BuildSineTable();
        scene->Construct();
        list->textures[1] = Filled(0x1000);
        list->textures[40] = Filled(0x0101);
        ready = true;
    }
    Model3D mesh;
    mesh.Load3dsBytes(data, size, 3, 1, 40);
    list->Clear();
    list->Append(&mesh);
    std::vector<u16> buffer(kPitch * (kH + 4), kGuard);
    for (i32 line = 0; line < 3; ++line) {
        scene->Transform(*list, 37, line);
        scene->DrawFaces(*list, FillTarget{buffer.data(), kPitch, kW, kH});
    }
    for (int y = 0; y < kH + 4; ++y)
        for (int x = 0; x < kPitch; ++x)
            if ((x >= kW || y >= kH) && buffer[y * kPitch + x] != kGuard) std::abort();
    return 0;
}
