// The product preview's meshes and textures for the three product lines, in the models' folder:
// every .3ds and .tga the preview content names, as small procedural shapes mapped 0..1 and
// 256x256 pictures with a pattern and their name on them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Generator.h"
#include "Mesh3dsWriter.h"
#include "TextureWriter.h"

namespace {

using mkdata::MeshBuilder;
using mkdata::Vec3;

using Shape = std::function<void(MeshBuilder&)>;

// Pads lie flat in front of their console: the slab's front turned to face up.
void FlatFrame(MeshBuilder& m, Vec3 origin) {
    m.SetFrame(origin, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
}

// Phones stand up, front along -y: a 70 x 180 x 18 body.
void PhoneShell(MeshBuilder& m, float radius) { m.AddRoundedSlab({0, 0, 0}, 35, 90, 9, radius, 4); }
void PhoneScreen(MeshBuilder& m, int k) {
    m.AddBox({0, -10.5f, 46 - 4.0f * k}, {22 + 3.0f * k, 1, 24 + 5.0f * k});
}
void PhoneKeys(MeshBuilder& m) {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            m.AddBox({-18 + 18.0f * col, -10.5f, -30 - 14.0f * row}, {7, 1.5f, 4.5f});
        }
    }
}

// Consoles and set-top boxes: a flat box, front along -y, with boards, chips, discs and
// modules inside.
void Chip(MeshBuilder& m, float x, float y, float z, int k) {
    m.AddBox({x, y, z}, {10 + 2.0f * k, 10 + 2.0f * k, 3});
}
void Disc(MeshBuilder& m, float x, float y, float z, int k) {
    m.AddCylinder({x, y, z}, 24 + 3.0f * k, 1.5f + 0.5f * k, 16);
}
void Module(MeshBuilder& m, float y, float z, int k) {
    m.AddBox({-60 + 35.0f * (k - 1), y, z}, {14, 6, 6});
}
void Pad(MeshBuilder& m, int k) {
    const float half = 36 + 4.0f * k;
    FlatFrame(m, {0, -100, -10});
    m.AddRoundedSlab({0, 0, 0}, half, 22, 5, 12, 4);
    m.SetFrame({0, 0, 0});
    m.AddCylinder({-half, -94, -10}, 12, 6, 12);
    m.AddCylinder({half, -94, -10}, 12, 6, 12);
}

struct MeshFile {
    std::string name;
    Shape shape;
};

std::vector<MeshFile> Meshes() {
    std::vector<MeshFile> list = {
        // Phones.
        {"Cartemeretel.3ds",
         [](MeshBuilder& m) {
             m.AddBox({0, 2, 0}, {30, 1, 80});
         }},
        {"Antennetel.3ds",
         [](MeshBuilder& m) {
             m.AddCylinder({22, 0, 100}, 4, 12, 8);
         }},
        {"TEL_CON_1.3ds", [](MeshBuilder& m) { PhoneShell(m, 6); }},
        {"TEL_CON_2.3ds", [](MeshBuilder& m) { PhoneShell(m, 10); }},
        {"TEL_CON_3.3ds", [](MeshBuilder& m) { PhoneShell(m, 14); }},
        {"TEL_CON_4.3ds", [](MeshBuilder& m) { PhoneShell(m, 18); }},
        {"TEL_DIS_1.3ds", [](MeshBuilder& m) { PhoneScreen(m, 1); }},
        {"TEL_DIS_2.3ds", [](MeshBuilder& m) { PhoneScreen(m, 2); }},
        {"TEL_DIS_3.3ds", [](MeshBuilder& m) { PhoneScreen(m, 3); }},
        // The whole phone of each display, as the overview shows it.
        {"TEL_DIS_1_complet.3ds",
         [](MeshBuilder& m) { PhoneShell(m, 10), PhoneScreen(m, 1), PhoneKeys(m); }},
        {"TEL_DIS_2_complet.3ds",
         [](MeshBuilder& m) { PhoneShell(m, 10), PhoneScreen(m, 2), PhoneKeys(m); }},
        {"TEL_DIS_3_complet.3ds",
         [](MeshBuilder& m) { PhoneShell(m, 10), PhoneScreen(m, 3), PhoneKeys(m); }},
        {"TEL_OS.3ds", [](MeshBuilder& m) { PhoneKeys(m); }},
    };
    // Batteries on the back, longer with each model.
    for (int k = 1; k <= 4; ++k) {
        list.push_back({"TEL_BAT_" + std::to_string(k) + ".3ds", [k](MeshBuilder& m) {
                            m.AddBox({0, 11.5f, -20}, {26, 2.5f, 24 + 6.0f * k});
                        }});
    }

    // Consoles: a 180 x 120 x 40 box. Set-top boxes: 220 x 160 x 50, with a front panel.
    struct Line {
        const char* prefix;
        float hx, hy, hz;
    };
    const Line lines[] = {{"con", 90, 60, 20}, {"set", 110, 80, 25}};
    for (const Line& line : lines) {
        const std::string p = line.prefix;
        const float hx = line.hx, hy = line.hy, hz = line.hz;
        for (int k = 1; k <= 4; ++k) {
            list.push_back({p + "_3d" + std::to_string(k) + ".3ds", [=](MeshBuilder& m) {
                                Chip(m, -55 + 26.0f * (k - 1), 5, -hz + 10, k);
                            }});
            list.push_back({p + "_mod" + std::to_string(k) + ".3ds",
                            [=](MeshBuilder& m) { Module(m, hy - 12, -hz + 10, k); }});
        }
        for (int k = 1; k <= 3; ++k) {
            list.push_back({p + "_dvd" + std::to_string(k) + ".3ds",
                            [=](MeshBuilder& m) { Disc(m, hx * 0.45f, 0, -hz + 12, k); }});
        }
        list.push_back({p + "_capot.3ds", [=](MeshBuilder& m) {
                            m.AddBox({0, 0, 0}, {hx, hy, hz});
                        }});
    }
    const std::vector<MeshFile> more = {
        {"con_carte2.3DS",
         [](MeshBuilder& m) {
             m.AddBox({0, 0, -16}, {85, 55, 1.5f});
         }},
        {"con_carte.3DS",
         [](MeshBuilder& m) {
             m.AddBox({0, 0, -12}, {70, 45, 1.5f});
         }},
        {"con_pad1.3ds", [](MeshBuilder& m) { Pad(m, 1); }},
        {"con_pad2.3ds", [](MeshBuilder& m) { Pad(m, 2); }},
        {"con_pad3.3ds", [](MeshBuilder& m) { Pad(m, 3); }},
        {"Set_devant_back.3ds",
         [](MeshBuilder& m) {
             m.AddBox({0, -81, 0}, {110, 2, 25});
         }},
        {"Set_devant.3ds",
         [](MeshBuilder& m) {
             m.AddBox({0, -84, 0}, {108, 1, 23});
         }},
        {"Set_carte.3ds",
         [](MeshBuilder& m) {
             m.AddBox({0, 0, -21}, {100, 70, 1.5f});
         }},
        {"set_os.3ds",
         [](MeshBuilder& m) {
             m.AddBox({60, 25, -12}, {20, 15, 4});
         }},
        {"set_capotq.3ds",
         [](MeshBuilder& m) {
             FlatFrame(m, {0, 0, 27});
             m.AddRoundedSlab({0, 0, 0}, 106, 76, 2, 20, 4);
         }},
    };
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

// clang-format off
const char* const kTextures[] = {
    // Phones.
    "Antennetel.tga", "cartemertel.tga", "TELCON_A.tga", "TELCON_B.tga", "TELCON_C.tga",
    "TELCON_D.tga", "TELDIS_A.tga", "TELDIS_B.tga", "TELDIS_C.tga", "TELDIS_D.tga", "TELOS_A.tga",
    "TELOS_B.tga", "TELOS_C.tga", "TELOS_D.tga", "TELOS_E.tga", "TELOS_F.tga", "TELBAT_A.tga",
    "TELBAT_B.tga", "TELBAT_C.tga", "TELBAT_D.tga", "TEL_DIS_2_COMPLET.tga",
    // Consoles, and the set-top boxes' shared ones.
    "cartemere.tga", "cartemere2.tga", "CON_3D1.tga", "CON_3d2.tga", "CON_3d3.tga", "CON_3d4.tga",
    "CON_DVD1.tga", "CON_DVD2.tga", "CON_DVD3.tga", "CON_PAD1.tga", "CON_PAD2.tga", "CON_PAD3.tga",
    "CON_MOD1.tga", "CON_MOD2.tga", "CON_MOD3.tga", "CON_MOD4.tga", "CON_CAPOT.tga", "CON_3d5.tga",
    "CON_DVD4.tga", "CON_PAD4.tga",
    // Set-top boxes.
    "SET_3D4.tga", "SETOS_PROP.tga", "SetOS_kelplite.tga", "SETOS_KGB.tga", "SETOS_JAWA_VOICE.tga",
    "SET_MOD6.tga", "SET_MOD5.tga", "SETOS_JAWA.tga", "Facade1.tga",
    // The two environment textures.
    "Envir3_B.tga", "texture3.tga",
};
// clang-format on

std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

mkdata::RgbImage Picture(const std::string& file) {
    using mkdata::Rgb;
    mkdata::RgbImage img(256, 256);
    const std::string label = file.substr(0, file.size() - 4);
    const std::uint32_t h = Hash(label);
    const Rgb base{static_cast<std::uint8_t>(60 + (h & 0x7F)),
                   static_cast<std::uint8_t>(60 + ((h >> 8) & 0x7F)),
                   static_cast<std::uint8_t>(60 + ((h >> 16) & 0x7F))};
    const Rgb dark{static_cast<std::uint8_t>(base.r / 2), static_cast<std::uint8_t>(base.g / 2),
                   static_cast<std::uint8_t>(base.b / 2)};

    if (label == "Envir3_B" || label == "texture3") {
        // A soft highlight for environment mapping: bright centre, darker rim.
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const int dx = x - 110, dy = y - 100;
                const int d2 = (dx * dx + dy * dy) / 64;
                const int v = d2 > 200 ? 30 : 230 - d2;
                img.At(x, y) = label == "texture3"
                                   ? Rgb{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                                         static_cast<std::uint8_t>(v / 2 + 40)}
                                   : Rgb{static_cast<std::uint8_t>(v / 2 + 30),
                                         static_cast<std::uint8_t>(v * 3 / 4 + 20),
                                         static_cast<std::uint8_t>(v)};
            }
        }
        return img;
    }

    const int pattern = static_cast<int>((h >> 24) % 3);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            bool on = false;
            if (pattern == 0) on = ((x / 32) + (y / 32)) % 2 == 0;  // checks
            if (pattern == 1) on = ((x + y) / 16) % 2 == 0;         // diagonal stripes
            if (pattern == 2) on = x % 32 < 3 || y % 32 < 3;        // grid, like a board
            img.At(x, y) = on ? dark : base;
        }
    }
    img.FillRect(0, 0, 256, 6, Rgb{255, 255, 255});
    img.FillRect(0, 250, 256, 6, Rgb{255, 255, 255});
    img.FillRect(0, 0, 6, 256, Rgb{255, 255, 255});
    img.FillRect(250, 0, 6, 256, Rgb{255, 255, 255});
    // A dark panel with a vent's slots in the middle, and a red power light in the top-left
    // corner, which also shows which way up the texture lands on a face.
    img.FillRect(64, 96, 128, 64, Rgb{20, 20, 20});
    for (int k = 0; k < 6; ++k) img.FillRect(74 + 19 * k, 106, 10, 44, Rgb{70, 70, 76});
    img.FillRect(12, 12, 24, 24, Rgb{230, 40, 40});
    return img;
}

}  // namespace

MKDATA_GENERATOR(viewer3d_models) {
    bool ok = true;
    for (const MeshFile& f : Meshes()) {
        MeshBuilder mesh;
        // Sized to fill the preview area at the scene's zoom: phones stand, the boxes are wide.
        const char first = f.name[0];
        mesh.SetScale(first == 'c' ? 1.4f : (first == 's' || first == 'S') ? 1.2f : 1.5f);
        f.shape(mesh);
        ok = mkdata::WriteFile(paths.data / "3dscr" / f.name, mkdata::Encode3ds(mesh, f.name)) &&
             ok;
    }
    // Every reader path in turn: types 2 and 10, 24 and 32 bits, bottom-up and top-down rows.
    int index = 0;
    for (const char* name : kTextures) {
        mkdata::TgaLayout layout;
        layout.imageType = (index & 1) ? 10 : 2;
        layout.bitsPerPixel = (index & 2) ? 32 : 24;
        layout.descriptor = (index & 4) ? 0x20 : 0;
        ok = mkdata::WriteFile(paths.data / "3dscr" / name,
                               mkdata::EncodeTextureTga(Picture(name), layout)) &&
             ok;
        ++index;
    }
    return ok;
}
