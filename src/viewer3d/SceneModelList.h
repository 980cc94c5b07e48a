// The meshes to draw this frame, linked through their own next/previous fields, and the 256
// texture slots their faces refer to.
#pragma once

#include <cstdio>
#include <memory>

#include "shell/Types.h"
#include "viewer3d/Texture.h"

class Model3D;

class SceneModelList {
public:
    static constexpr int kTextureSlots = 256;

    // Relinks the mesh at the tail. A mesh appended twice is relinked at its second place, which
    // cuts the meshes after its first place out of the walk from the head.
    void Append(Model3D* mesh);
    // Forgets the list; the meshes and their links are left as they are.
    void Clear();

    // The slot is taken modulo 256. The old texture is freed first; a file that is missing or
    // not a supported picture leaves an empty texture (no pixels) in the slot. The file version
    // closes the file.
    void LoadTexture(i32 slot, const char* name, bool halve, int kind, const PixelFormat& format);
    void LoadTexture(i32 slot, std::FILE* file, bool halve, const PixelFormat& format,
                     const char* name = nullptr);
    void FreeTexture(i32 slot);
    // The slot's texture, null when empty.
    Texture* TextureAt(i32 slot) const { return textures[SlotIndex(slot)].get(); }
    static int SlotIndex(i32 slot) {
        return static_cast<int>(static_cast<u32>(slot) % kTextureSlots);
    }

    Model3D* head = nullptr;
    Model3D* tail = nullptr;
    u16 count = 0;
    std::unique_ptr<Texture> textures[kTextureSlots];
};

extern SceneModelList g_sceneModels;
