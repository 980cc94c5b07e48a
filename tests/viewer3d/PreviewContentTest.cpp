// The preview content on the generated data: every line loads whole, the catalogue's preview ids
// draw with textures of their own, the table rows' meshes, selectors and material changes, the
// texts of "Components.src", and the whole starting design of each line against a golden picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "shell/DataFiles.h"
#include "shell/IniFile.h"
#include "sim/product/CatalogueFile.h"
#include "sim/product/Component.h"
#include "sim/product/PreviewModels.h"
#include "viewer3d/ComponentTexts.h"
#include "viewer3d/ModelFiles.h"
#include "viewer3d/PreviewContent.h"
#include "viewer3d/Scene3D.h"
#include "viewer3d/SceneModelList.h"

namespace {

// Checks the preview of the three product lines on the generated sample data, from the files to
// the drawn picture. LoadProductTypeData fills the global meshes of a line, AddComponentToScene
// and ShowPreviewSlots link some of them into g_sceneModels and load their textures, and g_scene3d
// transforms and draws that list. These objects are global and keep what a test did to them, so
// the Preview fixture resets them before and after each test. The ComponentTexts tests need none
// of this and read small files written to a temporary directory.
const PixelFormat kFormat = PixelFormat::Rgb565();

// With keepEnvironment set, slots 40 and 41 stay. They come with the line's data and not with a
// component, so freeing them would leave environment-mapped faces without their second texture.
void FreeSlots(bool keepEnvironment = false) {
    for (int s = 0; s < SceneModelList::kTextureSlots; ++s)
        if (!keepEnvironment || (s != 40 && s != 41)) g_sceneModels.FreeTexture(s);
}

class Preview : public ::testing::Test {
protected:
    // The ini path has to be set before the directories are loaded, and both before a test opens a
    // data file. The sine table is built here by hand, because these tests do not start the game
    // harness, which would build it.
    void SetUp() override {
        g_iniFile.SetPath(LARKMOOR_SAMPLE_DIR "/larkmoor.ini");
        g_directories.Load();
        BuildSineTable();
        Reset();
    }
    void TearDown() override { Reset(); }
    // The list is emptied before the meshes are reset, because its links run through those same
    // global meshes.
    static void Reset() {
        g_sceneModels.Clear();
        FreeSlots();
        InitProductMeshes();
        InitPreviewSlots();
        g_scene3d.Construct();
    }
    // Follows the links from the head instead of trusting the list's count. The two can differ
    // when a mesh is appended twice.
    static std::vector<const Model3D*> Walk() {
        std::vector<const Model3D*> out;
        for (const Model3D* m = g_sceneModels.head; m; m = m->next) out.push_back(m);
        return out;
    }
    // The picture as a direct load of the file gives it.
    static bool SlotHolds(i32 slot, const char* file, bool halve) {
        // Loads the file into a list of its own, so the global slots stay untouched, and compares
        // all 65536 pixels. A slot without pixels or a file that fails to load gives false, so
        // EXPECT_FALSE on this function also passes for an empty slot.
        const Texture* have = g_sceneModels.TextureAt(slot);
        auto want = std::make_unique<SceneModelList>();
        want->LoadTexture(0, file, halve, 3, kFormat);
        const Texture* w = want->TextureAt(0);
        return have && have->pixels && w && w->pixels &&
               std::memcmp(have->pixels.get(), w->pixels.get(), 65536 * sizeof(u16)) == 0;
    }
    static const Model3D* M(int k) { return &g_productMeshes[k]; }
};

TEST_F(Preview, EveryLineLoadsWithNoMissingFile) {
    for (i32 line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        // Whatever is written to stderr from here on fails the line at the end of the loop body.
        // The checks in between are of the EXPECT kind, so a failure cannot leave the loop with
        // the capture still open.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(LoadProductTypeData(line, kFormat));
        // Goes two ids past both ends of the range, because an id without a row has to succeed as
        // well and simply add nothing.
        for (i32 id = -2; id <= kLastPreviewModelId + 2; ++id) {
            g_sceneModels.Clear();
            EXPECT_TRUE(AddComponentToScene(id, line, kFormat)) << id;
            if (!IsPreviewModelIdKnown(line, id)) continue;
            // An id the catalogue may give this line shows at least one mesh with faces.
            int faces = 0;
            for (const Model3D* m : Walk()) faces += m->faceCount;
            EXPECT_GT(faces, 0) << id;
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(g_sceneModels.TextureAt(40)->pixels, nullptr);
        EXPECT_NE(g_sceneModels.TextureAt(41)->pixels, nullptr);
        EXPECT_EQ(g_scene3d.centreX, 200);
        EXPECT_EQ(g_scene3d.clampBottom, 450);
    }
}

TEST_F(Preview, TheCataloguesPreviewsDrawWithTexturesOfTheirOwnRow) {
    Component catalogue[kComponentSlots];
    for (i32 line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(LoadProductTypeData(line, kFormat));
        ASSERT_EQ(LoadComponentCatalogue(line, catalogue), 39);
        // The materials as loaded: another id's material change must not count against this one.
        std::vector<std::vector<Face3D>> loaded(kProductMeshCount);
        // Copies the faces by value, since adding a component can rewrite the materials in the
        // global meshes.
        for (int k = 0; k < kProductMeshCount; ++k)
            loaded[k].assign(M(k)->faces.get(), M(k)->faces.get() + M(k)->faceCount);
        // Catalogue records are used from index 1, so 39 components take the indices 1 to 39.
        for (i32 id = 1; id <= 39; ++id) {
            // Alone in the scene, with no texture left over from another component.
            for (int k = 0; k < kProductMeshCount; ++k)
                std::copy(loaded[k].begin(), loaded[k].end(), g_productMeshes[k].faces.get());
            // Has to come before the component is added: a texture found afterwards was then
            // loaded for this component, unless it is one of the two environment slots.
            FreeSlots(true);
            g_sceneModels.Clear();
            const i32 model = catalogue[id].previewModelId;
            ASSERT_TRUE(AddComponentToScene(model, line, kFormat));
            int faces = 0, bare = 0;
            for (const Model3D* m : Walk()) {
                for (u16 i = 0; i < m->faceCount; ++i) {
                    const Face3D& f = m->faces[i];
                    const Texture* t = g_sceneModels.TextureAt(f.textureSlot);
                    const Texture* e = g_sceneModels.TextureAt(f.secondSlot);
                    ++faces;
                    // Adds at most one per face. The second slot matters only in draw mode 3, so
                    // other modes may name an empty one.
                    bare += !t || !t->pixels || (f.drawMode == 3 && (!e || !e->pixels));
                }
            }
            EXPECT_GT(faces, 0) << "component " << id << " model " << model;
            EXPECT_EQ(bare, 0) << "component " << id << " model " << model;
        }
    }
}

TEST_F(Preview, RowsAppendTheirMeshesAndLoadTheirSelectors) {
    ASSERT_TRUE(LoadProductTypeData(2, kFormat));
    {
        SCOPED_TRACE("id 5 on set-top boxes");
        ASSERT_TRUE(AddComponentToScene(5, 2, kFormat));
        EXPECT_EQ(Walk(), std::vector<const Model3D*>{M(6)});
        // A separate load of the same file, to show that mesh 6 holds that model.
        Model3D fresh;
        ASSERT_TRUE(LoadModelFile(fresh, "set_dvd2.3ds", 2, 7, 0));
        EXPECT_EQ(M(6)->vertexCount, fresh.vertexCount);
        EXPECT_EQ(M(6)->faces[0].textureSlot, 7);
        EXPECT_TRUE(SlotHolds(7, "CON_DVD2.tga", true));
        // The same file without halving must not match, which proves that the picture was halved
        // on this line.
        EXPECT_FALSE(SlotHolds(7, "CON_DVD2.tga", false));
    }
    {
        SCOPED_TRACE("selector 20 on set-top boxes");
        FreeSlots();
        ASSERT_TRUE(LoadComponentTexture(20, 2, kFormat));
        EXPECT_TRUE(SlotHolds(20, "CON_3d5.tga", true));
        // On set-top boxes selector 20 fills slot 20 and leaves slot 5 empty; the next block shows
        // the same selector going to slot 5 on consoles.
        EXPECT_EQ(g_sceneModels.TextureAt(5), nullptr);
    }
    {
        SCOPED_TRACE("selectors 20 and 5 on consoles share slot 5");
        ASSERT_TRUE(LoadComponentTexture(5, 1, kFormat));
        EXPECT_TRUE(SlotHolds(5, "CON_3d4.tga", false));
        // The second load replaces the picture in the slot, so on consoles the selector used last
        // wins.
        ASSERT_TRUE(LoadComponentTexture(20, 1, kFormat));
        EXPECT_TRUE(SlotHolds(5, "CON_3d5.tga", false));
    }
    {
        SCOPED_TRACE("selectors without a picture");
        // Starts from empty slots, so that the check over all of them below can tell whether one
        // was filled.
        FreeSlots();
        for (i32 selector : {-1, 17, 23, 35, 39, 42, 1000})
            EXPECT_TRUE(LoadComponentTexture(selector, 1, kFormat));
        // Selector 5 has a picture on consoles, but 7 is not a product line. The call still
        // reports success and loads nothing.
        EXPECT_TRUE(LoadComponentTexture(5, 7, kFormat));
        for (int s = 0; s < SceneModelList::kTextureSlots; ++s)
            EXPECT_EQ(g_sceneModels.TextureAt(s), nullptr) << s;
    }
}

TEST_F(Preview, MaterialChangesLastUntilTheMeshIsLoadedAgain) {
    ASSERT_TRUE(LoadProductTypeData(0, kFormat));
    ASSERT_TRUE(AddComponentToScene(22, 0, kFormat));
    EXPECT_EQ(Walk(), std::vector<const Model3D*>{M(6)});
    EXPECT_TRUE(SlotHolds(10, "TELOS_A.tga", false));
    EXPECT_EQ(M(6)->faces[0].textureSlot, 10);
    // Takes the mesh out of the scene only. The material sits in the mesh's faces and survives
    // this.
    g_sceneModels.Clear();
    ASSERT_TRUE(AddComponentToScene(27, 0, kFormat));
    EXPECT_EQ(Walk(), std::vector<const Model3D*>{M(6)});
    EXPECT_TRUE(SlotHolds(15, "TELOS_F.tga", false));
    EXPECT_EQ(M(6)->faces[0].textureSlot, 15);
    // Looks at the last face as well, because a change of material has to reach the whole mesh and
    // not just its first face.
    EXPECT_EQ(M(6)->faces[M(6)->faceCount - 1].drawMode, 2);
    g_sceneModels.Clear();
    ASSERT_TRUE(AddComponentToScene(22, 0, kFormat));
    // Id 22 brings slot 10 back without a reload, so it sets its own material and does not rely on
    // what the file gave the mesh.
    EXPECT_EQ(M(6)->faces[0].textureSlot, 10);
    // Id 20 turns the phone's display mesh into an environment-mapped one on slot 8.
    ASSERT_TRUE(AddComponentToScene(20, 0, kFormat));
    EXPECT_EQ(M(14)->faces[0].drawMode, 3);
    EXPECT_EQ(M(14)->faces[0].textureSlot, 8);
    EXPECT_EQ(M(14)->faces[0].secondSlot, 40);
    // A new load of the line restores the file's material.
    ASSERT_TRUE(LoadProductTypeData(0, kFormat));
    EXPECT_EQ(M(6)->faces[0].textureSlot, 10);
    // The reload puts the second slot back from 40 to 41, the value that came with the mesh.
    EXPECT_EQ(M(14)->faces[0].secondSlot, 41);
}

TEST_F(Preview, PreviewSlotsShowTheirModelsInSlotOrder) {
    ASSERT_TRUE(LoadProductTypeData(0, kFormat));
    // Nothing present: nothing shown.
    ASSERT_TRUE(ShowPreviewSlots(0, kFormat));
    EXPECT_EQ(g_sceneModels.head, nullptr);
    EXPECT_EQ(g_sceneModels.count, 0);
    // Present slots without a row add nothing.
    SetPreviewSlot(0, -1);
    SetPreviewSlot(1, 57);
    SetPreviewSlot(2, 65);
    SetPreviewSlot(3, 74);
    SetPreviewSlot(4, 22);  // no such slot
    SetPreviewSlot(-1, 22);
    ASSERT_TRUE(ShowPreviewSlots(0, kFormat));
    EXPECT_EQ(g_sceneModels.count, 0);

    InitPreviewSlots();
    // Slot 2 is filled before slot 0 on purpose: the walk gives mesh 8 of id 28 first, so the
    // order comes from the slot number and not from the order of the calls.
    SetPreviewSlot(2, 22);
    SetPreviewSlot(0, 28);
    ASSERT_TRUE(ShowPreviewSlots(0, kFormat));
    EXPECT_EQ(Walk(), (std::vector<const Model3D*>{M(8), M(6)}));

    // Ids 14 and 15 both append mesh 1: its second append relinks it at the tail, which cuts
    // mesh 3 (appended between) out of the walk.
    InitPreviewSlots();
    SetPreviewSlot(0, 14);
    SetPreviewSlot(1, 15);
    // Starts a new list by itself: meshes 8 and 6 of the call before are gone, although the test
    // does not clear the scene.
    ASSERT_TRUE(ShowPreviewSlots(0, kFormat));
    // The count rises with each append, also for a mesh that is already linked, so it says 6 while
    // the walk passes three meshes.
    EXPECT_EQ(g_sceneModels.count, 6);
    EXPECT_EQ(Walk(), (std::vector<const Model3D*>{M(15), M(1), M(0)}));
}

TEST_F(Preview, AnotherLineLoadsNoMeshes) {
    ASSERT_TRUE(LoadProductTypeData(1, kFormat));
    const u16 faces = M(2)->faceCount;
    ASSERT_GT(faces, 0);
    EXPECT_EQ(M(11)->faceCount, 0);  // consoles leave mesh 11 alone
    EXPECT_TRUE(LoadProductTypeData(3, kFormat));
    EXPECT_EQ(M(2)->faceCount, faces);
    // The texts do change: component names belong to a line and are emptied, while the subtitle is
    // shared by the lines and still read.
    EXPECT_EQ(g_productTexts.componentNames[1][0], '\0');
    EXPECT_STREQ(g_productTexts.overviewSubtitle, "Product overview");
}

// "Components.src" with line n reading "L<n>", so each text tells where it came from.
std::string NumberedLines(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "L" + std::to_string(i) + "\n";
    return s;
}

// Keeps the temporary directory alive for as long as the file is needed. Read opens the file anew
// on each call, so one file can be read for several product lines, and closes it itself, since
// ReadComponentTexts leaves that to its caller.
struct TextsFile {
    explicit TextsFile(const std::string& bytes) {
        path = dir.Path() + "/Components.src";
        harness::WriteBytes(path, bytes);
    }
    void Read(i32 line, ProductScreenTexts& t) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        ReadComponentTexts(f, line, t);
        std::fclose(f);
    }
    harness::TempDir dir;
    std::string path;
};

TEST(ComponentTexts, LinesGoToTheirTablesInTheFilesOrder) {
    // The layout in lines: 15 page titles (5 for each of 3 product lines), 28 shared texts, 1
    // separator, then 3 sections of 315, which makes 989.
    TextsFile file(NumberedLines(15 + 28 + 1 + 3 * 315));
    auto t = std::make_unique<ProductScreenTexts>();
    file.Read(1, *t);
    EXPECT_STREQ(t->pageTitles[0], "L5");
    EXPECT_STREQ(t->pageTitles[4], "L9");
    EXPECT_STREQ(t->overviewSubtitle, "L15");
    EXPECT_STREQ(t->statusCaption, "L19");
    EXPECT_STREQ(t->productStatus[0], "L20");
    EXPECT_STREQ(t->productStatus[2], "L22");
    EXPECT_STREQ(t->browserSubtitle, "L23");
    EXPECT_STREQ(t->listCaptions[1], "L25");
    EXPECT_STREQ(t->browserLevelCaption, "L29");
    EXPECT_STREQ(t->unitCostCaption, "L30");
    EXPECT_STREQ(t->slotSubtitle, "L31");
    EXPECT_STREQ(t->changeCaption, "L37");
    EXPECT_STREQ(t->status1Text, "L38");
    EXPECT_STREQ(t->status2Text, "L39");
    // Level names start at index 1, and entry 0 stays empty; component names do the same.
    EXPECT_STREQ(t->levelNames[0], "");
    EXPECT_STREQ(t->levelNames[1], "L40");
    EXPECT_STREQ(t->levelNames[3], "L42");
    // Line 43 separates; the consoles' section starts 315 lines later.
    const int section = 44 + 315;
    EXPECT_STREQ(t->componentNames[0], "");
    EXPECT_STREQ(t->componentNames[1], ("L" + std::to_string(section)).c_str());
    EXPECT_STREQ(t->componentNames[39], ("L" + std::to_string(section + 38)).c_str());
    EXPECT_STREQ(t->availabilityTexts[1], ("L" + std::to_string(section + 40)).c_str());
    // Within a section the names start at 0, the availability texts at 40 and the descriptions at
    // 80, with six lines to a component of which five are kept. The last text of component 39 is
    // therefore at 80 + 38 * 6 + 4 = 312.
    EXPECT_STREQ(t->descriptions[1][0], ("L" + std::to_string(section + 80)).c_str());
    EXPECT_STREQ(t->descriptions[2][0], ("L" + std::to_string(section + 86)).c_str());
    EXPECT_STREQ(t->descriptions[39][4], ("L" + std::to_string(section + 80 + 38 * 6 + 4)).c_str());

    file.Read(2, *t);
    EXPECT_STREQ(t->pageTitles[0], "L10");
    EXPECT_STREQ(t->componentNames[1], ("L" + std::to_string(44 + 630)).c_str());
}

TEST(ComponentTexts, ShortLongAndUnknown) {
    auto t = std::make_unique<ProductScreenTexts>();
    {
        SCOPED_TRACE("a file that ends early leaves the rest empty");
        TextsFile file(NumberedLines(50));
        file.Read(0, *t);
        EXPECT_STREQ(t->levelNames[3], "L42");
        EXPECT_STREQ(t->componentNames[1], "L44");
        // The names start at L44, so 50 lines, L0 to L49, are enough for six of them.
        EXPECT_STREQ(t->componentNames[6], "L49");
        EXPECT_STREQ(t->componentNames[7], "");
        EXPECT_STREQ(t->descriptions[39][4], "");
    }
    {
        SCOPED_TRACE("a line of more than 255 characters is cut, the next one intact");
        TextsFile file("L0\n" + std::string(300, 'x') + "\nL2\n");
        file.Read(0, *t);
        // The 45 characters left over are dropped; otherwise they would turn up as the next title
        // and push L2 down.
        EXPECT_EQ(std::strlen(t->pageTitles[1]), 255u);
        EXPECT_STREQ(t->pageTitles[2], "L2");
        // The block before had filled this title with L3, so a read also clears what the tables
        // held.
        EXPECT_STREQ(t->pageTitles[3], "");
    }
    {
        SCOPED_TRACE("another product line reads only the shared lines");
        // A complete file with all three sections, so the empty texts below come from the line
        // number and not from missing data.
        TextsFile file(NumberedLines(989));
        file.Read(3, *t);
        EXPECT_STREQ(t->pageTitles[0], "");
        EXPECT_STREQ(t->overviewSubtitle, "L15");
        EXPECT_STREQ(t->componentNames[1], "");
        file.Read(-1, *t);
        EXPECT_STREQ(t->unitCostCaption, "L30");
        EXPECT_STREQ(t->componentNames[1], "");
    }
}

TEST_F(Preview, GeneratedTextsNameEachComponentOfTheCatalogue) {
    Component catalogue[kComponentSlots];
    auto t = std::make_unique<ProductScreenTexts>();
    for (i32 line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        ASSERT_EQ(LoadComponentCatalogue(line, catalogue), 39);
        ASSERT_TRUE(LoadComponentTexts(line, *t));
        EXPECT_STRNE(t->overviewSubtitle, "");
        EXPECT_STRNE(t->levelNames[3], "");
        for (i32 id = 1; id <= 39; ++id) {
            const std::string name = t->componentNames[id];
            // The component's category picks the page title, which ties the text file to the
            // catalogue file.
            const std::string slot = t->pageTitles[catalogue[id].category];
            // Each name ends with the title of the slot its catalogue record fits.
            ASSERT_GT(name.size(), slot.size()) << id;
            EXPECT_EQ(name.substr(name.size() - slot.size()), slot) << id;
            EXPECT_STRNE(t->availabilityTexts[id], "") << id;
            for (const auto& d : t->descriptions[id]) EXPECT_STRNE(d, "") << id;
            // The description says which slot the component fits.
            EXPECT_NE(std::string(t->descriptions[id][1]).find(slot), std::string::npos) << id;
        }
    }
}

// The starting design of each line, as the new-game set-up puts it in the preview slots.
TEST_F(Preview, TheStartingDesignOfEachLineMatchesItsGolden) {
    // The four numbers are catalogue ids, one for each preview slot. They are turned into preview
    // model ids through the catalogue before they go into the slots.
    struct Case {
        i32 line;
        i32 components[4];
        const char* golden;
    };
    const Case cases[] = {{0, {16, 21, 25, 28}, "viewer3d/preview_phone"},
                          {1, {15, 20, 24, 28}, "viewer3d/preview_console"},
                          {2, {4, 8, 16, 21}, "viewer3d/preview_settop"}};
    Component catalogue[kComponentSlots];
    for (const Case& k : cases) {
        SCOPED_TRACE(k.golden);
        // The lines share the global meshes, slots and scene, so each design has to start from a
        // clean state to match its golden picture.
        Reset();
        ASSERT_TRUE(LoadProductTypeData(k.line, kFormat));
        ASSERT_EQ(LoadComponentCatalogue(k.line, catalogue), 39);
        for (int slot = 0; slot < 4; ++slot)
            SetPreviewSlot(slot, catalogue[k.components[slot]].previewModelId);
        ASSERT_TRUE(ShowPreviewSlots(k.line, kFormat));
        // Comes before the angle is set, since a reset afterwards would undo the fixed view.
        g_scene3d.ResetSpin();
        g_scene3d.spinAngle = 150.0f;  // a fixed three-quarter view
        g_scene3d.Transform(g_sceneModels, 0, k.line);
        EXPECT_GT(g_scene3d.faceCount, 50);
        constexpr int kW = 400, kH = 500;
        // The background is not black, so black parts of the model still count as drawn below.
        std::vector<u16> pixels(kW * kH, 0x2104);
        g_scene3d.DrawFaces(g_sceneModels, FillTarget{pixels.data(), kW, kW, kH});
        int drawn = 0;
        for (u16 p : pixels) drawn += p != 0x2104;
        // 5000 of the 200000 pixels is 2.5 percent: enough to catch an empty or nearly empty
        // picture even if the golden file were just as empty.
        EXPECT_GT(drawn, 5000);
        EXPECT_TRUE(harness::MatchesGolden565(k.golden, pixels.data(), kW, kH, kW));
    }
}

}  // namespace
