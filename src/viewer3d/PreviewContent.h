// What turns the four components of a product into the turning preview: per product line the 19
// meshes and their materials, the texture selectors and the slots they load, and per preview
// model id (the number a catalogue component carries) the meshes shown, the textures they need
// and the material changes they make. The product line and the display's pixel format are given
// by the caller.
#pragma once

#include "shell/Types.h"
#include "viewer3d/Model3D.h"
#include "viewer3d/Texture.h"

class Surface;

constexpr int kProductMeshCount = 19;
constexpr int kPreviewLineCount = 3;  // 0 phones, 1 consoles, 2 set-top boxes
constexpr int kPreviewSlotCount = 4;  // one per component slot of the product
// Model ids from 0 up to this one may have a row; any other id shows nothing.
constexpr i32 kLastPreviewModelId = 73;

extern Model3D g_productMeshes[kProductMeshCount];

struct PreviewSlot {
    i32 modelId;
    i32 present;
};
extern PreviewSlot g_previewSlots[kPreviewSlotCount];

// Start-up: every model id -1, nothing present.
void InitPreviewSlots();
// Start-up: the 19 meshes empty and unlinked.
void InitProductMeshes();
// Slot 0..3 gets the id and is marked present; any other slot is ignored.
void SetPreviewSlot(i32 slot, i32 modelId);

// The display format a texture must be converted to: that of this surface.
PixelFormat PixelFormatOf(const Surface& surface);

// Loads the line's meshes and its two environment textures, sets the scene's viewport and reads
// the line's texts from "Components.src". Another line loads nothing but the shared texts. False
// when a file was missing or not read whole (each one named on stderr); the rest still loads.
bool LoadProductTypeData(i32 productLine, const PixelFormat& format);
// Loads the selector's picture for the line into its slot; a selector without a picture for the
// line loads nothing. False only when the picture did not read.
bool LoadComponentTexture(i32 selector, i32 productLine, const PixelFormat& format);
// Appends the id's meshes to g_sceneModels, loads their textures and makes the id's material
// changes, which last until the mesh is loaded again. An id without a row adds nothing. False
// when a picture did not read.
bool AddComponentToScene(i32 modelId, i32 productLine, const PixelFormat& format);
// Rebuilds the scene list from the present preview slots, in slot order.
bool ShowPreviewSlots(i32 productLine, const PixelFormat& format);
