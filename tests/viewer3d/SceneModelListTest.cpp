// The scene's mesh list and its texture slots.
#include <gtest/gtest.h>

#include <cstdio>

#include "Build3ds.h"
#include "viewer3d/Model3D.h"
#include "viewer3d/ModelFiles.h"
#include "viewer3d/SceneModelList.h"

namespace {

std::FILE* TempFileWith(const std::string& bytes) {
    std::FILE* f = std::tmpfile();
    if (!f) return nullptr;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

std::string OnePixel(build::Pixel p) { return build::Tga({p}, 1, 1, 2, 24, 0); }

class SceneList : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        g_sceneModels.Clear();
        for (int i = 0; i < SceneModelList::kTextureSlots; ++i) g_sceneModels.FreeTexture(i);
    }
};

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
    g_sceneModels.Append(&a);
    // a's next is rewritten to null: the walk from the head sees a alone, while the count says 4.
    EXPECT_EQ(Walk(g_sceneModels), (std::vector<Model3D*>{&a}));
    EXPECT_EQ(g_sceneModels.count, 4);
    EXPECT_EQ(g_sceneModels.tail, &a);
}

TEST_F(SceneList, SlotsAreTakenModulo256) {
    g_sceneModels.LoadTexture(296, TempFileWith(OnePixel({255, 255, 255})), true,
                              PixelFormat::Rgb565());
    Texture* t = g_sceneModels.TextureAt(40);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->pixels, nullptr);
    EXPECT_EQ(t->pixels[0], 0x7BEF);
    EXPECT_EQ(g_sceneModels.TextureAt(296), t);
    EXPECT_EQ(g_sceneModels.textures[40].get(), t);
    g_sceneModels.FreeTexture(296);
    EXPECT_EQ(g_sceneModels.TextureAt(40), nullptr);
}

TEST_F(SceneList, LoadingASlotAgainReplacesItsTexture) {
    g_sceneModels.LoadTexture(3, TempFileWith(OnePixel({255, 0, 0})), false, PixelFormat::Rgb565());
    g_sceneModels.LoadTexture(3, TempFileWith(OnePixel({0, 0, 255})), false, PixelFormat::Rgb565());
    ASSERT_NE(g_sceneModels.TextureAt(3)->pixels, nullptr);
    EXPECT_EQ(g_sceneModels.TextureAt(3)->pixels[0], 0x001F);

    // A picture that does not read, or a file that does not open, leaves an empty texture.
    g_sceneModels.LoadTexture(3, TempFileWith("not a picture at all"), false,
                              PixelFormat::Rgb565());
    ASSERT_NE(g_sceneModels.TextureAt(3), nullptr);
    EXPECT_EQ(g_sceneModels.TextureAt(3)->pixels, nullptr);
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
    ASSERT_TRUE(m.Load3ds(TempFileWith(bytes), 2, 0, 0));
    ASSERT_EQ(m.faceCount, 1);
    EXPECT_FALSE(LoadModelFile(m, "missing.3ds", 2, 0, 0));
    EXPECT_EQ(m.faceCount, 0);
    EXPECT_EQ(m.vertexCount, 0);
}

}  // namespace
