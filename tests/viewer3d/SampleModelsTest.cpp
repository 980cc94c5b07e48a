// The generated sample meshes and textures read back: every file the preview names loads whole,
// the shapes face outwards, and the normals equal those of a plain face-by-face derivation.
#include <gtest/gtest.h>

#include "shell/DataFiles.h"
#include "shell/IniFile.h"

#include <set>
#include <string>

#include "viewer3d/Model3D.h"
#include "viewer3d/ModelFiles.h"
#include "viewer3d/SceneModelList.h"

namespace {

// clang-format off
const char* const kMeshes[] = {
    "Cartemeretel.3ds", "Antennetel.3ds", "TEL_CON_3.3ds", "TEL_CON_2.3ds", "TEL_DIS_2.3ds",
    "TEL_CON_4.3ds", "TEL_OS.3ds", "TEL_DIS_1.3ds", "TEL_BAT_1.3ds", "TEL_BAT_2.3ds",
    "TEL_DIS_1_complet.3ds", "TEL_DIS_2_complet.3ds", "TEL_DIS_3_complet.3ds", "TEL_DIS_3.3ds",
    "TEL_CON_1.3ds", "TEL_BAT_4.3ds", "TEL_BAT_3.3ds",
    "con_carte2.3DS", "con_carte.3DS", "con_3d2.3ds", "con_3d1.3ds", "con_3d4.3ds", "con_3d3.3ds",
    "con_dvd2.3ds", "con_dvd1.3ds", "con_dvd3.3ds", "con_pad1.3ds", "con_capot.3ds", "con_mod4.3ds",
    "con_mod3.3ds", "con_mod2.3ds", "con_mod1.3ds", "con_pad3.3ds", "con_pad2.3ds",
    "Set_devant_back.3ds", "Set_devant.3ds", "set_3d2.3ds", "set_3d1.3ds", "set_3d4.3ds",
    "set_3d3.3ds", "set_dvd2.3ds", "set_dvd1.3ds", "set_dvd3.3ds", "set_os.3ds", "Set_carte.3ds",
    "set_capot.3ds", "set_mod4.3ds", "set_mod3.3ds", "set_mod2.3ds", "set_mod1.3ds",
    "set_capotq.3ds",
};
// clang-format on

const char* const kTextures[] = {
    "Antennetel.tga",        "cartemertel.tga",      "TELCON_A.tga",   "TELCON_B.tga",
    "TELCON_C.tga",          "TELCON_D.tga",         "TELDIS_A.tga",   "TELDIS_B.tga",
    "TELDIS_C.tga",          "TELDIS_D.tga",         "TELOS_A.tga",    "TELOS_B.tga",
    "TELOS_C.tga",           "TELOS_D.tga",          "TELOS_E.tga",    "TELOS_F.tga",
    "TELBAT_A.tga",          "TELBAT_B.tga",         "TELBAT_C.tga",   "TELBAT_D.tga",
    "TEL_DIS_2_COMPLET.tga", "cartemere.tga",        "cartemere2.tga", "CON_3D1.tga",
    "CON_3d2.tga",           "CON_3d3.tga",          "CON_3d4.tga",    "CON_DVD1.tga",
    "CON_DVD2.tga",          "CON_DVD3.tga",         "CON_PAD1.tga",   "CON_PAD2.tga",
    "CON_PAD3.tga",          "CON_MOD1.tga",         "CON_MOD2.tga",   "CON_MOD3.tga",
    "CON_MOD4.tga",          "CON_CAPOT.tga",        "CON_3d5.tga",    "CON_DVD4.tga",
    "CON_PAD4.tga",          "SET_3D4.tga",          "SETOS_PROP.tga", "SetOS_kelplite.tga",
    "SETOS_KGB.tga",         "SETOS_JAWA_VOICE.tga", "SET_MOD6.tga",   "SET_MOD5.tga",
    "SETOS_JAWA.tga",        "Facade1.tga",          "Envir3_B.tga",   "texture3.tga",
};

// Points the global settings and directories at the generated samples, which lets the tests name
// meshes and textures by bare file name. The path is set before the directories are loaded. Both
// globals outlive each test, and every test starts by setting them again.
class SampleModels : public ::testing::Test {
protected:
    void SetUp() override {
        g_iniFile.SetPath(LARKMOOR_SAMPLE_DIR "/larkmoor.ini");
        g_directories.Load();
    }
};

// Exact comparison without tolerance: a derived normal has to match the loader's to the last bit.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The derivation compared corner by corner with every face, as the format's normals are defined.
void ExpectPlainDerivation(const Model3D& m) {
    // Distinct normals in order of first appearance. Positions are compared with the model's
    // indices, so the order of the find calls matters: all face normals first, then corner normals
    // face by face in the order a, b, c.
    std::vector<Vector3> table;
    // Returns the index of the first equal entry, or appends the normal and returns its new index.
    // After six distinct face normals, the first new corner normal gets index 6.
    auto find = [&](const Vector3& n) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (Same(table[i], n)) return i;
        }
        table.push_back(n);
        return table.size() - 1;
    };
    std::vector<std::size_t> faceIndex(m.faceCount);
    for (u16 i = 0; i < m.faceCount; ++i) {
        const Face3D& f = m.faces[i];
        Vector3 n;
        FaceNormal(m.vertices[f.a], m.vertices[f.b], m.vertices[f.c], n);
        faceIndex[i] = find(n);
        // A failed ASSERT leaves only this helper, so the caller's loop still goes on to its next
        // mesh.
        ASSERT_EQ(faceIndex[i], f.faceNormal) << i;
    }
    for (u16 i = 0; i < m.faceCount; ++i) {
        const Face3D& f = m.faces[i];
        const u16 corners[3] = {f.a, f.b, f.c};
        for (int k = 0; k < 3; ++k) {
            Vector3 sum;
            // Faces meet at a corner by position, not by vertex index, so vertices duplicated at
            // one place still share their normals. The || adds a face once even if two of its
            // corners lie there.
            for (u16 j = 0; j < m.faceCount; ++j) {
                const Face3D& g = m.faces[j];
                const Vector3& p = m.vertices[corners[k]];
                if (Same(m.vertices[g.a], p) || Same(m.vertices[g.b], p) ||
                    Same(m.vertices[g.c], p)) {
                    // This reference stays valid because find, which can grow the table and move
                    // its entries, is not called inside this loop.
                    const Vector3& n = table[faceIndex[j]];
                    sum.x += n.x;
                    sum.y += n.y;
                    sum.z += n.z;
                }
            }
            // A copy, since NormalizeVector writes its result into n and must not alter the table
            // entry. It starts as the face's own normal, which stands if the call leaves n alone.
            Vector3 n = table[faceIndex[i]];
            NormalizeVector(sum, n);
            ASSERT_EQ(find(n), f.cornerNormals[k]) << i << "," << k;
        }
    }
    // Catches surplus normals in the model that no face refers to, which the index checks above
    // would miss.
    ASSERT_EQ(table.size(), m.normalCount);
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_TRUE(Same(table[i], m.normals[i])) << i;
}

TEST_F(SampleModels, EveryMeshLoadsWholeAndFacesOutwards) {
    for (const char* name : kMeshes) {
        SCOPED_TRACE(name);
        Model3D m;
        ASSERT_TRUE(LoadModelFile(m, name, 3, 6, 40));
        EXPECT_GT(m.faceCount, 0);
        EXPECT_EQ(m.vertexCount, m.mappingCount);
        for (u16 i = 0; i < m.mappingCount; ++i) {
            EXPECT_GE(m.mapping[i].u, 0);
            // 16711680 is 255 x 65536, or 255.0 in 16.16: the last column or row of a 256-texel
            // texture.
            EXPECT_LE(m.mapping[i].u, 16711680);
            EXPECT_GE(m.mapping[i].v, 0);
            EXPECT_LE(m.mapping[i].v, 16711680);
        }
        // Every part is convex and the scene keeps faces by their normal: each face normal points
        // away from its part's centre. Parts are the vertices' connected groups; a face's centre
        // is compared with the centre of the whole mesh where the mesh is one part.
        Vector3 centre;
        // The mean of a convex part's vertices lies within it, even when duplicated vertices pull
        // it to one side.
        for (u16 i = 0; i < m.vertexCount; ++i) {
            centre.x += m.vertices[i].x / m.vertexCount;
            centre.y += m.vertices[i].y / m.vertexCount;
            centre.z += m.vertices[i].z / m.vertexCount;
        }
        const std::string n = name;
        // The match is case-sensitive and by substring: "complet" covers the three assembled
        // meshes, while set_os.3ds does not match "TEL_OS" and is checked as one part.
        const bool onePart = n.find("pad") == std::string::npos &&
                             n.find("TEL_OS") == std::string::npos &&
                             n.find("complet") == std::string::npos;
        if (!onePart) continue;
        int inward = 0;
        for (u16 i = 0; i < m.faceCount; ++i) {
            const Face3D& f = m.faces[i];
            const Vector3& a = m.vertices[f.a];
            const Vector3& b = m.vertices[f.b];
            const Vector3& c = m.vertices[f.c];
            const Vector3 out{(a.x + b.x + c.x) / 3 - centre.x, (a.y + b.y + c.y) / 3 - centre.y,
                              (a.z + b.z + c.z) / 3 - centre.z};
            // Zero counts as inward too, so a face without a usable normal is also reported.
            if (DotProduct(m.normals[f.faceNormal], out) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST_F(SampleModels, ABoxReadsBackExactly) {
    // The phone's board: a box at (0, 3, 0) with half sizes (45, 1.5, 120), z up in the file, its
    // large sides cut into pieces.
    Model3D m;
    ASSERT_TRUE(LoadModelFile(m, "Cartemeretel.3ds", 2, 1, 0));
    std::set<float> xs, ys, zs;
    for (u16 i = 0; i < m.vertexCount; ++i) {
        xs.insert(m.vertices[i].x);
        ys.insert(m.vertices[i].y);
        zs.insert(m.vertices[i].z);
    }
    // The sets are sorted, so begin and rbegin give the extremes. Cut sides may add values between
    // them, hence only the ends are compared.
    EXPECT_EQ(*xs.begin(), -45.0f);
    EXPECT_EQ(*xs.rbegin(), 45.0f);
    EXPECT_EQ(*ys.begin(), -120.0f);
    EXPECT_EQ(*ys.rbegin(), 120.0f);
    // The file's y of 3 plus or minus 1.5 spans 1.5 to 4.5 and arrives negated as z.
    EXPECT_EQ(zs, (std::set<float>{-4.5f, -1.5f}));
    // Six sides, each one normal however many pieces it has.
    std::set<u16> faceNormals;
    for (u16 i = 0; i < m.faceCount; ++i) faceNormals.insert(m.faces[i].faceNormal);
    EXPECT_EQ(faceNormals.size(), 6u);
    EXPECT_EQ(m.faces[0].textureSlot, 1);
}

TEST_F(SampleModels, NormalsEqualThePlainDerivation) {
    // Two one-part meshes and two of several parts.
    for (const char* name :
         {"TEL_CON_4.3ds", "con_pad2.3ds", "set_dvd3.3ds", "TEL_DIS_2_complet.3ds"}) {
        SCOPED_TRACE(name);
        Model3D m;
        ASSERT_TRUE(LoadModelFile(m, name, 2, 1, 0));
        ExpectPlainDerivation(m);
    }
}

TEST_F(SampleModels, EveryTextureLoadsAt256WithItsMarkerUpright) {
    // Converted with the same format the textures are loaded in, so the comparison is between
    // equal 16-bit words.
    const u16 marker = ConvertPixel(230, 40, 40, PixelFormat::Rgb565(), false);
    for (const char* name : kTextures) {
        SCOPED_TRACE(name);
        g_sceneModels.LoadTexture(7, name, false, 3, PixelFormat::Rgb565());
        const Texture* t = g_sceneModels.TextureAt(7);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->pixels, nullptr);
        EXPECT_EQ(t->width, 256);
        EXPECT_EQ(t->height, 256);
        // One flag for each possible 16-bit pixel value.
        std::vector<bool> seen(65536);
        int colours = 0;
        for (int i = 0; i < 256 * 256; ++i) {
            if (!seen[t->pixels[i]]) seen[t->pixels[i]] = true, ++colours;
        }
        EXPECT_GT(colours, 2);
        const std::string n = name;
        if (n != "Envir3_B.tga" && n != "texture3.tga") {
            // The red marker is in the top-left corner whatever layout the file was written in.
            EXPECT_EQ(t->pixels[20 * 256 + 20], marker);
            // Row 235, column 20 would hold the marker if the image were upside down; row 20,
            // column 235 if it were mirrored.
            EXPECT_NE(t->pixels[(255 - 20) * 256 + 20], marker);
            EXPECT_NE(t->pixels[20 * 256 + 255 - 20], marker);
        }
    }
    // Every name was loaded into slot 7 of the global list, so one release after the loop is
    // enough.
    g_sceneModels.FreeTexture(7);
}

}  // namespace
