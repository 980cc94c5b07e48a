// The scene's mesh list and its texture slots.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Build3ds.h"
#include "viewer3d/Model3D.h"
#include "viewer3d/ModelFiles.h"
#include "viewer3d/SceneModelList.h"

namespace {

// Gives null when no temporary file can be made. The rewind puts the position back at the start,
// where a reader begins; without it the reader would find the end of the file.
std::FILE* TempFileWith(const std::string& bytes) {
    std::FILE* f = std::tmpfile();
    if (!f) return nullptr;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

// An uncompressed 24-bit picture of one pixel, which ends up as pixels[0] of the texture.
std::string OnePixel(build::Pixel p) { return build::Tga({p}, 1, 1, 2, 24, 0); }

// These tests share the global g_sceneModels, so it is emptied before and after each one: no mesh
// or texture of one test may be seen by the next.
class SceneList : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    // The test's local meshes are already destroyed when this runs, so Clear may drop its pointers
    // but must not follow them.
    void TearDown() override { Reset(); }
    static void Reset() {
        g_sceneModels.Clear();
        for (int i = 0; i < SceneModelList::kTextureSlots; ++i) g_sceneModels.FreeTexture(i);
    }
};

// Stops after ten meshes, so that links forming a ring make a comparison fail instead of looping
// for ever.
std::vector<Model3D*> Walk(const SceneModelList& list) {
    std::vector<Model3D*> out;
    for (Model3D* m = list.head; m && out.size() < 10; m = m->next) out.push_back(m);
    return out;
}

TEST_F(SceneList, AppendLinksAtTheTailAndClearForgetsTheList) {
    Model3D a, b, c;
    g_sceneModels.Append(&a);
    g_sceneModels.Append(&b);
    g_sceneModels.Append(&c);
    EXPECT_EQ(g_sceneModels.count, 3);
    EXPECT_EQ(Walk(g_sceneModels), (std::vector<Model3D*>{&a, &b, &c}));
    EXPECT_EQ(c.previous, &b);
    EXPECT_EQ(a.previous, nullptr);
    EXPECT_EQ(g_sceneModels.tail, &c);

    // Clear leaves the meshes' links; appending one mesh then lists exactly that mesh.
    g_sceneModels.Clear();
    EXPECT_EQ(g_sceneModels.head, nullptr);
    EXPECT_EQ(g_sceneModels.count, 0);
    // The old link is still there. b likewise still points at a and c, so Append has to reset both
    // of its links for the checks below to hold.
    EXPECT_EQ(a.next, &b);
    g_sceneModels.Append(&b);
    EXPECT_EQ(Walk(g_sceneModels), (std::vector<Model3D*>{&b}));
    EXPECT_EQ(b.previous, nullptr);
    EXPECT_EQ(g_sceneModels.count, 1);
}

TEST_F(SceneList, AMeshAppendedTwiceCutsWhatFollowedItsFirstPlace) {
    Model3D a, b, c;
    g_sceneModels.Append(&a);
    g_sceneModels.Append(&b);
    g_sceneModels.Append(&c);
    // The head is still a, and b and c can no longer be reached from it. The count goes up with
    // each Append, whether or not the mesh was listed before.
    g_sceneModels.Append(&a);
    // a's next is rewritten to null: the walk from the head sees a alone, while the count says 4.
    EXPECT_EQ(Walk(g_sceneModels), (std::vector<Model3D*>{&a}));
    EXPECT_EQ(g_sceneModels.count, 4);
    EXPECT_EQ(g_sceneModels.tail, &a);
}

TEST_F(SceneList, SlotsAreTakenModulo256) {
    // 296 - 256 = 40. The halving turns 255 into 127, which leaves 15, 31 and 15 in the 565
    // fields: 0x7BEF.
    g_sceneModels.LoadTexture(296, TempFileWith(OnePixel({255, 255, 255})), true,
                              PixelFormat::Rgb565());
    Texture* t = g_sceneModels.TextureAt(40);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->pixels, nullptr);
    EXPECT_EQ(t->pixels[0], 0x7BEF);
    EXPECT_EQ(g_sceneModels.TextureAt(296), t);
    // The array itself is indexed by the reduced slot; loading, looking up and freeing take the
    // full number and reduce it alike.
    EXPECT_EQ(g_sceneModels.textures[40].get(), t);
    g_sceneModels.FreeTexture(296);
    EXPECT_EQ(g_sceneModels.TextureAt(40), nullptr);
}

TEST_F(SceneList, LoadingASlotAgainReplacesItsTexture) {
    // Red first, then blue in the same slot: 0x001F below is blue, so the second picture was kept.
    g_sceneModels.LoadTexture(3, TempFileWith(OnePixel({255, 0, 0})), false, PixelFormat::Rgb565());
    g_sceneModels.LoadTexture(3, TempFileWith(OnePixel({0, 0, 255})), false, PixelFormat::Rgb565());
    ASSERT_NE(g_sceneModels.TextureAt(3)->pixels, nullptr);
    EXPECT_EQ(g_sceneModels.TextureAt(3)->pixels[0], 0x001F);

    // A picture that does not read, or a file that does not open, leaves an empty texture.
    g_sceneModels.LoadTexture(3, TempFileWith("not a picture at all"), false,
                              PixelFormat::Rgb565());
    // A failed load differs from a freed slot: the texture object is there, but its pixels are
    // null. The earlier blue picture must not survive it.
    ASSERT_NE(g_sceneModels.TextureAt(3), nullptr);
    EXPECT_EQ(g_sceneModels.TextureAt(3)->pixels, nullptr);
    // The slot is filled first, so the missing file has an earlier picture to replace.
    g_sceneModels.LoadTexture(4, TempFileWith(OnePixel({0, 0, 255})), false, PixelFormat::Rgb565());
    g_sceneModels.LoadTexture(4, "missing.tga", false, 3, PixelFormat::Rgb565());
    ASSERT_NE(g_sceneModels.TextureAt(4), nullptr);
    EXPECT_EQ(g_sceneModels.TextureAt(4)->pixels, nullptr);
}

TEST_F(SceneList, AMissingModelFileLeavesTheMeshEmpty) {
    const std::string bytes =
        build::File(build::Object("t", build::VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                           build::Mapping(build::SomeMapping(3)) +
                                           build::FaceList({{0, 1, 2}})));
    Model3D m;
    // A good load comes first, so that the failing one has counts to bring back to 0.
    ASSERT_TRUE(m.Load3ds(TempFileWith(bytes), 2, 0, 0));
    ASSERT_EQ(m.faceCount, 1);
    EXPECT_FALSE(LoadModelFile(m, "missing.3ds", 2, 0, 0));
    EXPECT_EQ(m.faceCount, 0);
    EXPECT_EQ(m.vertexCount, 0);
}

// Each line about a damaged texture or model begins as the game's lines do, then names its
// file, whatever its fault.
TEST_F(SceneList, EveryLineAboutADamagedFileNamesIt) {
    const std::string picture =
        build::Tga(std::vector<build::Pixel>(16, {9, 9, 9}), 4, 4, 2, 24, 0);
    const std::string model =
        build::File(build::Object("t", build::VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                           build::Mapping(build::SomeMapping(3)) +
                                           build::FaceList({{0, 1, 2}})));
    const struct {
        const char* what;
        const char* name;
        std::string bytes;
        bool isModel;
    } kCases[] = {
        {"a picture that ends early", "Tex40.tga", picture.substr(0, picture.size() - 20), false},
        {"a header cut short", "Tex41.tga", picture.substr(0, 10), false},
        {"not a true-colour picture", "Tex42.tga", "not a picture at all, but long enough", false},
        {"a model cut short", "Case01.3ds", model.substr(0, model.size() - 9), true},
        {"not a model", "Case02.3ds", "not a model", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        if (c.isModel) {
            Model3D m;
            m.Load3ds(TempFileWith(c.bytes), 2, 0, 0, c.name);
        } else {
            g_sceneModels.LoadTexture(5, TempFileWith(c.bytes), false, PixelFormat::Rgb565(),
                                      c.name);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        // Without this a silent failure would pass, since the loop below would have no line to
        // look at.
        ASSERT_FALSE(err.empty());
        for (size_t at = 0; at < err.size();) {
            const size_t end = err.find('\n', at);
            const std::string line = err.substr(at, end - at);
            // rfind with position 0 matches at the start of the line only, so this is a test for
            // the prefix.
            EXPECT_EQ(line.rfind(std::string("larkmoor: ") + c.name + ": ", 0), 0u) << line;
            // A last line without a newline ends the loop too; substr has already cut its length
            // to what is left.
            at = end == std::string::npos ? err.size() : end + 1;
        }
    }
}

}  // namespace
