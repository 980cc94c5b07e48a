/*
 * Keeps the chain of meshes and owns the textures, but not the meshes. Append rewrites both links
 * of the mesh it is given, so links left over after Clear do no harm.
 */
#include "viewer3d/SceneModelList.h"

#include "viewer3d/Model3D.h"
#include "viewer3d/ModelFiles.h"

constinit SceneModelList g_sceneModels;

void SceneModelList::Append(Model3D* mesh) {
    if (!mesh) return;
    if (count == 0) {
        count = 1;
        head = tail = mesh;
        mesh->previous = nullptr;
        mesh->next = nullptr;
        return;
    }
    mesh->previous = tail;
    tail->next = mesh;
    tail = mesh;
    // Has to come after the tail's link is set: when the mesh is already the tail, that step
    // pointed it at itself, and this ends the chain again.
    mesh->next = nullptr;
    ++count;
}

void SceneModelList::Clear() {
    head = nullptr;
    tail = nullptr;
    count = 0;
}

void SceneModelList::FreeTexture(i32 slot) { textures[SlotIndex(slot)].reset(); }

void SceneModelList::LoadTexture(i32 slot, std::FILE* file, bool halve, const PixelFormat& format,
                                 const char* name) {
    std::unique_ptr<Texture>& held = textures[SlotIndex(slot)];
    held.reset();
    // The slot gets a texture object even without a file, so users must test its pixels too.
    held = std::make_unique<Texture>();
    if (!file) return;
    held->ReadTga(format, file, halve, name);
    std::fclose(file);
}

void SceneModelList::LoadTexture(i32 slot, const char* name, bool halve, int kind,
                                 const PixelFormat& format) {
    std::FILE* file = OpenViewerFile(name, kind);
    if (!file) std::fprintf(stderr, "larkmoor: texture: cannot open %s\n", name ? name : "(null)");
    LoadTexture(slot, file, halve, format, name);
}
