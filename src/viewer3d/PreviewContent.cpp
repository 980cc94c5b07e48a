/*
 * Turns a product line and a few model ids into the preview's scene, driven by constant tables.
 * LoadProductTypeData fills the mesh array for a line, and ShowPreviewSlots then rebuilds the
 * scene list from the present slots, whose ids select rows of mesh and selector numbers. Meshes
 * and pictures meet through texture slot numbers: a mesh's material names the slot that
 * LoadComponentTexture fills. The mesh array and the preview slots are shared state, and the scene
 * is handed pointers into the array, so the line's meshes have to be loaded before its slots are
 * shown.
 */
#include "viewer3d/PreviewContent.h"

#include <cstdio>
#include <initializer_list>

#include "shell/Surface.h"
#include "viewer3d/ComponentTexts.h"
#include "viewer3d/ModelFiles.h"
#include "viewer3d/Scene3D.h"
#include "viewer3d/SceneModelList.h"

// The index is the column of kMeshes and the number used in the model rows. The scene is given
// addresses of these elements, so a mesh is reloaded in place and the array must not move.
constinit Model3D g_productMeshes[kProductMeshCount];
// Starts in the state InitPreviewSlots sets, so the slots are usable before that call.
constinit PreviewSlot g_previewSlots[kPreviewSlotCount] = {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};

namespace {

// Pictures are asked for with the same folder kind as the meshes.
constexpr int kModelsFolder = 3;

struct MeshEntry {
    const char* file;  // null: the line leaves this mesh alone
    // In the table below, entries of mode 3 name 40 or 41 as their second slot, the two
    // environment pictures, and entries of mode 2 leave it 0.
    u16 drawMode, slot, second;
};

// Mesh k of each product line: file and material.
// clang-format off
constexpr MeshEntry kMeshes[kPreviewLineCount][kProductMeshCount] = {
    {
        {"Cartemeretel.3ds", 2, 1, 0},
        {"Antennetel.3ds", 3, 0, 41},
        {"TEL_CON_3.3ds", 2, 4, 0},
        {"TEL_CON_2.3ds", 2, 3, 0},
        {"TEL_DIS_2.3ds", 3, 6, 40},
        {"TEL_CON_4.3ds", 2, 5, 0},
        {"TEL_OS.3ds", 2, 10, 0},
        {"TEL_DIS_1.3ds", 3, 7, 40},
        {"TEL_BAT_1.3ds", 3, 16, 40},
        {"TEL_BAT_2.3ds", 3, 17, 40},
        {"TEL_DIS_1_complet.3ds", 3, 9, 40},
        {"TEL_DIS_1_complet.3ds", 3, 7, 40},
        {"TEL_DIS_2_complet.3ds", 3, 6, 40},
        {"TEL_DIS_3_complet.3ds", 3, 8, 40},
        {"TEL_DIS_3.3ds", 3, 8, 41},
        {"TEL_CON_1.3ds", 2, 2, 0},
        {"TEL_BAT_4.3ds", 3, 19, 40},
        {"TEL_BAT_3.3ds", 3, 18, 40},
        {nullptr, 0, 0, 0},
    },
    {
        {"con_carte2.3DS", 2, 1, 0},
        {"con_carte.3DS", 2, 0, 0},
        {"con_3d2.3ds", 2, 3, 0},
        {"con_3d1.3ds", 2, 2, 0},
        {"con_3d4.3ds", 2, 5, 0},
        {"con_3d3.3ds", 2, 4, 0},
        {"con_dvd2.3ds", 2, 7, 0},
        {"con_dvd1.3ds", 2, 6, 0},
        {"con_dvd3.3ds", 2, 8, 0},
        {"con_pad1.3ds", 3, 9, 40},
        {"con_capot.3ds", 3, 16, 41},
        {nullptr, 0, 0, 0},
        {"con_mod4.3ds", 2, 15, 0},
        {"con_mod3.3ds", 2, 14, 0},
        {"con_mod2.3ds", 2, 13, 0},
        {"con_mod1.3ds", 2, 12, 0},
        {"con_pad3.3ds", 3, 11, 40},
        {"con_pad2.3ds", 3, 10, 40},
        {nullptr, 0, 0, 0},
    },
    {
        {"Set_devant_back.3ds", 3, 0, 41},
        {"Set_devant.3ds", 3, 33, 41},
        {"set_3d2.3ds", 2, 3, 0},
        {"set_3d1.3ds", 2, 2, 0},
        {"set_3d4.3ds", 2, 25, 0},
        {"set_3d3.3ds", 2, 4, 0},
        {"set_dvd2.3ds", 2, 7, 0},
        {"set_dvd1.3ds", 2, 6, 0},
        {"set_dvd3.3ds", 2, 8, 0},
        {"set_os.3ds", 2, 12, 0},
        {"Set_carte.3ds", 2, 0, 0},
        {"set_capot.3ds", 3, 33, 40},
        {"set_mod4.3ds", 2, 15, 0},
        {"set_mod3.3ds", 2, 14, 0},
        {"set_mod2.3ds", 2, 13, 0},
        {"set_mod1.3ds", 2, 12, 0},
        {nullptr, 0, 0, 0},
        {nullptr, 0, 0, 0},
        {"set_capotq.3ds", 3, 34, 40},
    },
};
// clang-format on

struct Picture {
    const char* file;  // null: no picture for the line
    // A number of its own lets two selectors fill one slot: console selectors 5 and 20 both load
    // into slot 5.
    i16 slot;          // -1: the selector's own number
    bool halve;
};

// One more than the highest selector, 41; it sizes the tables and bounds the check in
// LoadComponentTexture.
constexpr int kSelectorCount = 42;

// The struct lets a constexpr function return the array by value. Starting from an empty one
// leaves a null file in each gap, which reads as no picture.
struct PictureTable {
    Picture at[kSelectorCount];
};

// The two environment textures are the same for every line.
constexpr void AddEnvironment(PictureTable& t) {
    // With -1 the selectors load into slots 40 and 41, the very numbers the mesh table uses as
    // second slots.
    t.at[40] = {"Envir3_B.tga", -1, true};
    t.at[41] = {"texture3.tga", -1, true};
}

constexpr PictureTable PhonePictures() {
    PictureTable t{};
    // The position in this list is the selector number, so a name inserted in the middle would
    // shift the ones after it.
    const char* const names[] = {
        "Antennetel.tga",        "cartemertel.tga", "TELCON_A.tga", "TELCON_B.tga", "TELCON_C.tga",
        "TELCON_D.tga",          "TELDIS_A.tga",    "TELDIS_B.tga", "TELDIS_C.tga", "TELDIS_D.tga",
        "TELOS_A.tga",           "TELOS_B.tga",     "TELOS_C.tga",  "TELOS_D.tga",  "TELOS_E.tga",
        "TELOS_F.tga",           "TELBAT_A.tga",    "TELBAT_B.tga", "TELBAT_C.tga", "TELBAT_D.tga",
        "TEL_DIS_2_COMPLET.tga",
    };
    // The bound matches the 21 names. The tables are built at compile time, so reading past the
    // list would stop the build.
    for (int k = 0; k <= 20; ++k) t.at[k] = {names[k], -1, k >= 16 && k <= 19};
    AddEnvironment(t);
    return t;
}

// The pictures consoles and set-top boxes share for selectors 0..16 and 20..22.
constexpr const char* kBoxNames[] = {
    "cartemere.tga", "cartemere2.tga", "CON_3D1.tga",  "CON_3d2.tga",  "CON_3d3.tga",
    "CON_3d4.tga",   "CON_DVD1.tga",   "CON_DVD2.tga", "CON_DVD3.tga", "CON_PAD1.tga",
    "CON_PAD2.tga",  "CON_PAD3.tga",   "CON_MOD1.tga", "CON_MOD2.tga", "CON_MOD3.tga",
    "CON_MOD4.tga",  "CON_CAPOT.tga",
};

constexpr PictureTable ConsolePictures() {
    PictureTable t{};
    for (int k = 0; k <= 16; ++k) t.at[k] = {kBoxNames[k], -1, k == 10 || k == 11 || k == 16};
    // Row 32 shows mesh 4, whose console material draws from slot 5, so this picture goes there
    // instead of to slot 20.
    t.at[20] = {"CON_3d5.tga", 5, false};
    t.at[21] = {"CON_DVD4.tga", 8, false};
    // Row 34 shows mesh 9, which consoles load with slot 9; selector 22 therefore shares that slot
    // with selector 9.
    t.at[22] = {"CON_PAD4.tga", 9, true};
    AddEnvironment(t);
    return t;
}

// Selectors 17 to 19, 23, 24 and 35 to 39 stay without a picture for this line.
constexpr PictureTable SetTopPictures() {
    PictureTable t{};
    for (int k = 0; k <= 16; ++k) t.at[k] = {kBoxNames[k], -1, true};
    t.at[20] = {"CON_3d5.tga", -1, true};
    // This picture keeps its own slot here, because rows 51 and 52 point meshes 8 and 6 at slot 21
    // by a material change.
    t.at[21] = {"CON_DVD4.tga", -1, true};
    t.at[22] = {"CON_PAD4.tga", 9, true};
    t.at[25] = {"SET_3D4.tga", -1, true};
    const char* const os[] = {"SETOS_PROP.tga",       "SetOS_kelplite.tga", "SETOS_KGB.tga",
                              "SETOS_JAWA_VOICE.tga", "SET_MOD6.tga",       "SET_MOD5.tga",
                              "SETOS_JAWA.tga"};
    // Selector 26 takes os[0] and 32 takes os[6]. Each keeps its own slot, so a row can switch a
    // mesh between them: row 36 loads 26 and points mesh 9 at slot 26.
    for (int k = 26; k <= 32; ++k) t.at[k] = {os[k - 26], -1, false};
    // Slot 33 is the one meshes 1 and 11 are loaded with, and slot 34 below is that of mesh 18.
    t.at[33] = {"Facade1.tga", -1, true};
    t.at[34] = {"Antennetel.tga", -1, true};
    AddEnvironment(t);
    return t;
}

// Selector k of each product line.
constexpr PictureTable kPictures[kPreviewLineCount] = {PhonePictures(), ConsolePictures(),
                                                       SetTopPictures()};

// The new material replaces the mesh's own and stays after the component is gone, so it can show
// in a later preview of the same line.
struct MaterialChange {
    i8 mesh;  // -1: none
    u16 drawMode, slot, second;
};

// Meshes and selectors are paired by position only for the order of loading; which picture a mesh
// wears is decided by its material's slot.
struct ModelRow {
    i8 meshes[4];        // -1 ends the list
    i8 selectors[4];     // -1 ends the list
    bool selectorsLast;  // every selector after every mesh instead of interleaved
    MaterialChange change;
};

// The mesh number -1 switches the change off; the zeros beside it are then not read.
constexpr MaterialChange kNoChange{-1, 0, 0, 0};
// An id with this row appends nothing, loads nothing and still counts as success.
constexpr ModelRow kNoRow{{-1, -1, -1, -1}, {-1, -1, -1, -1}, false, kNoChange};

// Begins from kNoRow so that unused places stay -1: Row({7}, {6}) gives meshes 7, -1, -1, -1. A
// fifth entry would run past the array, which the compile-time table rejects.
constexpr ModelRow Row(std::initializer_list<int> meshes, std::initializer_list<int> selectors,
                       MaterialChange change = kNoChange, bool selectorsLast = false) {
    ModelRow row = kNoRow;
    int i = 0;
    for (int m : meshes) row.meshes[i++] = static_cast<i8>(m);
    i = 0;
    for (int s : selectors) row.selectors[i++] = static_cast<i8>(s);
    row.selectorsLast = selectorsLast;
    row.change = change;
    return row;
}

// Builds a mode 2 material without a second texture: Textured(6, 10) is mesh 6, mode 2, slot 10,
// second 0.
constexpr MaterialChange Textured(int mesh, int slot) {
    return {static_cast<i8>(mesh), 2, static_cast<u16>(slot), 0};
}

// The rows of the model ids 0..73; ids without one show nothing.
// clang-format off
constexpr ModelRow kRows[kLastPreviewModelId + 1] = {
    Row({3, 1}, {2, 0}),              // 0
    Row({2, 1}, {3, 0}),              // 1
    Row({5, 1}, {4, 0}),              // 2
    Row({4, 1}, {5, 0}),              // 3
    Row({7}, {6}),                    // 4
    Row({6}, {7}),                    // 5
    Row({8}, {8}),                    // 6
    Row({9}, {9}),                    // 7
    Row({17}, {10}),                  // 8
    Row({16}, {11}),                  // 9
    Row({15}, {12}),                  // 10
    Row({14}, {13}),                  // 11
    Row({13}, {14}),                  // 12
    Row({12}, {15}),                  // 13
    Row({15, 1, 0}, {2, 0, 1}),       // 14
    Row({3, 1, 0}, {3, 1, 0}),        // 15
    Row({2, 1, 0}, {4, 1, 0}),        // 16
    Row({5, 1, 0}, {5, 1, 0}),        // 17
    Row({4}, {6}),                    // 18
    Row({7}, {7}),                    // 19
    Row({14}, {8}, {14, 3, 8, 40}),   // 20
    Row({14}, {9}, {14, 3, 9, 40}),   // 21
    Row({6}, {10}, Textured(6, 10)),  // 22
    Row({6}, {11}, Textured(6, 11)),  // 23
    Row({6}, {12}, Textured(6, 12)),  // 24
    Row({6}, {13}, Textured(6, 13)),  // 25
    Row({6}, {14}, Textured(6, 14)),  // 26
    Row({6}, {15}, Textured(6, 15)),  // 27
    Row({8}, {16}),                   // 28
    Row({9}, {17}),                   // 29
    Row({17}, {18}),                  // 30
    Row({16}, {19}),                  // 31
    Row({4, 1}, {20, 0}),             // 32
    Row({7}, {21}),                   // 33
    Row({9}, {22}),                   // 34
    Row({3, 1, 0, 10}, {2, 0, 33}),   // 35
    Row({9}, {26}, Textured(9, 26)),  // 36
    Row({15}, {30}),                  // 37
    Row({3, 1, 0, 10}, {2, 0, 33}),   // 38
    Row({2, 1, 0, 10}, {3, 0, 33}),   // 39
    Row({5, 1, 0, 10}, {4, 0, 33}),   // 40
    Row({9}, {27}, Textured(9, 27)),  // 41
    Row({9}, {28}, Textured(9, 28)),  // 42
    Row({9}, {32}, Textured(9, 32)),  // 43
    Row({9}, {27}, Textured(9, 27)),  // 44
    Row({9}, {29}, Textured(9, 29)),  // 45
    Row({15}, {12}),                  // 46
    Row({14}, {13}),                  // 47
    Row({12}, {15}, Textured(12, 15)),  // 48
    Row({12}, {31}, Textured(12, 31)),  // 49
    Row({7}, {6}),                    // 50
    Row({8}, {21}, Textured(8, 21)),  // 51
    Row({6}, {21}, Textured(6, 21)),  // 52
    Row({8}, {8}, Textured(8, 8)),    // 53
    Row({2, 1, 0, 10}, {5, 0, 33}),   // 54
    Row({13}, {14}),                  // 55
    Row({11, 18}, {33, 34}, kNoChange, true),  // 56
    kNoRow, kNoRow, kNoRow,           // 57..59
    Row({10}, {16}),                  // 60
    kNoRow, kNoRow, kNoRow, kNoRow, kNoRow, kNoRow, kNoRow, kNoRow, kNoRow,  // 61..69
    Row({13}, {8}),                   // 70
    Row({12}, {6}),                   // 71
    Row({11}, {7}),                   // 72
    Row({10}, {9}),                   // 73
};
// clang-format on

bool IsLine(i32 productLine) { return productLine >= 0 && productLine < kPreviewLineCount; }

}  // namespace

// Clears the record of components only. The scene list keeps what it shows until ShowPreviewSlots
// runs.
void InitPreviewSlots() {
    for (PreviewSlot& s : g_previewSlots) {
        s.modelId = -1;
        s.present = 0;
    }
}

void InitProductMeshes() {
    for (Model3D& m : g_productMeshes) {
        m.Free();
        // The links are part of the mesh itself, so an emptied mesh must not go on pointing at its
        // old neighbours.
        m.next = nullptr;
        m.previous = nullptr;
    }
}

// Just records the choice; nothing is shown before ShowPreviewSlots. The id is not checked here:
// one outside the rows, even -1, marks the slot present and later adds nothing.
void SetPreviewSlot(i32 slot, i32 modelId) {
    if (slot < 0 || slot >= kPreviewSlotCount) return;
    g_previewSlots[slot].modelId = modelId;
    g_previewSlots[slot].present = 1;
}

// Without a surface behind the object the answer is 5-6-5, so callers get a usable format in
// either case.
PixelFormat PixelFormatOf(const Surface& surface) {
    if (!surface.surface) return PixelFormat::Rgb565();
    const PixelMasks& m = surface.surface->masks;
    return PixelFormat{m.red, m.green, m.blue};
}

// Having nothing to load counts as success, so callers can combine results freely: phone selector
// 30 has no picture and gives true.
bool LoadComponentTexture(i32 selector, i32 productLine, const PixelFormat& format) {
    if (!IsLine(productLine) || selector < 0 || selector >= kSelectorCount) return true;
    const Picture& p = kPictures[productLine].at[selector];
    if (!p.file) return true;
    // Phone selector 12 goes to slot 12, while console selector 20 goes to slot 5.
    const i32 slot = p.slot >= 0 ? p.slot : selector;
    g_sceneModels.LoadTexture(slot, p.file, p.halve, kModelsFolder, format);
    // The outcome is read from the slot after loading: it must hold a texture that has pixels.
    const Texture* t = g_sceneModels.TextureAt(slot);
    return t && t->pixels;
}

// Walks the row in pairs: id 14 appends mesh 15, loads selector 2, then mesh 1 and selector 0,
// then mesh 0 and selector 1. The meshes must already hold the same line's files.
bool AddComponentToScene(i32 modelId, i32 productLine, const PixelFormat& format) {
    if (modelId < 0 || modelId > kLastPreviewModelId) return true;
    const ModelRow& row = kRows[modelId];
    bool ok = true;
    auto mesh = [&](int k) {
        if (k >= 4 || row.meshes[k] < 0) return;
        g_sceneModels.Append(&g_productMeshes[row.meshes[k]]);
    };
    auto picture = [&](int k) {
        if (k >= 4 || row.selectors[k] < 0) return;
        // The load stands left of the && so that it runs even after an earlier failure; the other
        // way round, one unread picture would keep the rest from loading.
        ok = LoadComponentTexture(row.selectors[k], productLine, format) && ok;
    };
    // Row 56 takes this path: meshes 11 and 18 first, then pictures 33 and 34.
    if (row.selectorsLast) {
        for (int k = 0; k < 4; ++k) mesh(k);
        for (int k = 0; k < 4; ++k) picture(k);
    } else {
        for (int k = 0; k < 4; ++k) {
            mesh(k);
            picture(k);
        }
    }
    // Since changes last, row 22 names slot 10, the one phone mesh 6 is loaded with: after row 23
    // has set 11, it puts 10 back.
    if (row.change.mesh >= 0)
        g_productMeshes[row.change.mesh].SetMaterial(row.change.drawMode, row.change.slot,
                                                     row.change.second);
    return ok;
}

// Loads pictures but no meshes, so it follows LoadProductTypeData. With no slot present the list
// ends up empty and the result is true.
bool ShowPreviewSlots(i32 productLine, const PixelFormat& format) {
    // Without this, a second call would add the components to those of the previous preview.
    g_sceneModels.Clear();
    bool ok = true;
    for (const PreviewSlot& s : g_previewSlots)
        if (s.present) ok = AddComponentToScene(s.modelId, productLine, format) && ok;
    return ok;
}

// Replaces the meshes in place and takes the old scene apart first, so ShowPreviewSlots has to run
// afterwards to build the list again.
bool LoadProductTypeData(i32 productLine, const PixelFormat& format) {
    // The meshes are about to be replaced: the scene's face list points into them.
    g_scene3d.ForgetFaces();
    for (Model3D& m : g_productMeshes) m.next = nullptr;
    bool ok = true;
    if (IsLine(productLine)) {
        for (int k = 0; k < kProductMeshCount; ++k) {
            const MeshEntry& e = kMeshes[productLine][k];
            // The mesh is left as it is and does not count as a failure.
            if (!e.file) continue;
            // Loading passes the table's material again, which drops any change a model row made
            // to the mesh.
            ok = LoadModelFile(g_productMeshes[k], e.file, e.drawMode, e.slot, e.second) && ok;
        }
        // No model row lists selectors 40 and 41, so this is where the second textures of the mode
        // 3 meshes come from.
        ok = LoadComponentTexture(41, productLine, format) && ok;
        ok = LoadComponentTexture(40, productLine, format) && ok;
        g_scene3d.SetViewport(200, 250, 160, 200, 40, 50, 360, 450);
    }
    // Stands outside the line check: a number that is no known line still gets its texts read.
    ok = LoadComponentTexts(productLine, g_productTexts) && ok;
    return ok;
}
