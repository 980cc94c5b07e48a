// The product design screen: its browser's walks on a small catalogue, the install into the
// design with the office told through its hooks, the preview it builds, the product's name, its
// tabs and voices, the way out through the mail line and back, bad data, and the walk of each
// product line through the real screen with its pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "screens/ScreenFixture.h"
#include "media/EffectSounds.h"
#include "office/CharacterPool.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "sim/company/CompanyLook.h"
#include "sim/core/Game.h"
#include "sim/core/SimHooks.h"
#include "sim/mail/Mail.h"
#include "sim/product/Component.h"
#include "sim/product/Product.h"
#include "ui/TextLabel.h"
#include "viewer3d/ComponentTexts.h"
#include "viewer3d/PreviewContent.h"
#include "viewer3d/Scene3D.h"
#include "viewer3d/SceneModelList.h"

namespace {

constexpr int kTabY = 98;
// Inside the name field's box, under the slot page's hidden progress caption, which takes
// nothing from it.
constexpr int kNameX = 610, kNameY = 292;
int TabX(int k) { return 436 + 44 * k; }

// What the office was asked to do.
struct OfficeCalls {
    int desksIdle = 0;
    std::vector<i32> unlit;
};
OfficeCalls g_office;

void BindRecordingOffice() {
    g_office = OfficeCalls{};
    g_simHooks.setTestDesksIdle = [] { ++g_office.desksIdle; };
    g_simHooks.unhighlightItemFrames = [](i32 category) { g_office.unlit.push_back(category); };
}

void Command(u16 id, u32 kind = kEventReleased) {
    UiEvent e;
    e.id = id;
    e.kind = kind;
    g_prodScreen.HandleEvent(&e);
}

std::string Text(const TextLabel& label) {
    return label.text ? std::string(label.text, label.length) : "";
}

// The meshes of the scene list from its head.
std::vector<int> SceneMeshes() {
    std::vector<int> meshes;
    for (const Model3D* m = g_sceneModels.head; m && meshes.size() < 16; m = m->next)
        meshes.push_back(static_cast<int>(m - g_productMeshes));
    return meshes;
}

bool PlayedEffect(const plat::NullAudio& audio, int channel, int slot) {
    for (const auto& p : audio.plays)
        if (p.voice == channel && p.bytes == g_effectSounds[slot].Size()) return true;
    return false;
}

class ProdTest : public ::testing::Test {
protected:
    void SetUp() override {
        ForceDirectoryWritable(WritableAnswer::Yes);
        copy.DistinctVoices();
        PrepareData();
        copy.Use();
        ASSERT_TRUE(h.Launch());
        h.StartGame(Line(), 2);
        BindRecordingOffice();
        own = g_ownSlot.companyCopy;
        // Someone at work, so the desk lets the tests set any month without the game ending for
        // lack of staff.
        ASSERT_NE(g_characterPool.Allocate(), nullptr);
    }
    void TearDown() override { ForceDirectoryWritable(WritableAnswer::System); }
    virtual int Line() const { return 0; }
    virtual void PrepareData() {}

    // A click, and the frames that deliver what it posted.
    void Press(int x, int y) {
        h.Click(x, y);
        h.RunFrames(2);
    }
    // Into the screen through the desk's product hotspot.
    void EnterFromDesk() {
        Press(595, 330);
        ASSERT_EQ(h.CurrentScreen(), &g_prodScreen);
    }

    screenfix::DataCopy copy;
    harness::GameHarness h;
    i32 own = 1;
};

// Component ids 1..39 of one slot for the own company, the others in no slot at all.
struct Entry {
    i32 id, category, status, level, month;
};
constexpr Entry kCatalogue[] = {
    {1, 1, 2, 1, 0},  {2, 1, 1, 1, 0},  {5, 1, 2, 2, 0},  {9, 1, 3, 3, 0},  {12, 1, 1, 2, 5},
    {20, 0, 1, 1, 0}, {30, 1, 0, 1, 0}, {38, 1, 3, 1, 5}, {39, 1, 2, 3, 0},
};

void UseCatalogue(i32 own) {
    for (i32 id = 1; id <= kLastComponentId; ++id) {
        g_components[id].category = 9;
        g_components[id].status[own] = 0;
    }
    for (const Entry& e : kCatalogue) {
        Component& c = g_components[e.id];
        c.category = e.category;
        c.status[own] = e.status;
        c.level[own] = e.level;
        c.firstMonth = e.month;
    }
}

TEST_F(ProdTest, BrowserWalksTheSlotsListsFromTheShownComponent) {
    EnterFromDesk();
    UseCatalogue(own);
    constexpr i32 kUnset = 7;  // a level no component has
    const struct {
        i32 slot, list, start;
        u16 command;
        i32 month;
        i32 component, mode, level;
    } kCases[] = {
        // The list buttons search from the start itself, round the catalogue.
        {1, 1, 2, 1001, 0, 2, 1, 1},
        {1, 3, 3, 1001, 0, 12, 1, 2},
        {1, 1, 13, 1001, 0, 2, 1, 1},  // 39 wraps to 1
        {1, 2, 5, 1002, 0, 5, 2, 2},
        {1, 1, 10, 1002, 0, 38, 3, 1},
        // The steps move off the start and skip what is not offered yet.
        {1, 2, 5, 1005, 0, 9, 3, 3},
        {1, 3, 9, 1005, 0, 39, 2, 3},
        {1, 3, 9, 1005, 5, 38, 3, 1},
        {1, 2, 39, 1005, 0, 1, 2, 1},  // 39 to 1
        {1, 2, 1, 1004, 0, 39, 2, 3},  // 1 to 39
        {1, 1, 12, 1004, 0, 2, 1, 1},
        {1, 1, 2, 1005, 0, 2, 1, 1},  // round to itself
        // Nothing qualifies: nothing changes.
        {3, 1, 2, 1005, 0, 2, 1, kUnset},
        {3, 2, 2, 1004, 9, 2, 2, kUnset},
        {3, 1, 2, 1001, 0, 2, 1, kUnset},
        {3, 2, 2, 1002, 0, 2, 2, kUnset},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << "slot " << c.slot << " list " << c.list << " from " << c.start
                     << " command " << c.command << " month " << c.month);
        g_prodSlot = c.slot;
        g_prodComponent = c.start;
        g_prodListMode = c.list;
        g_prodLevel = kUnset;
        g_game.monthsElapsed = c.month;
        Command(c.command);
        EXPECT_EQ(g_prodComponent, c.component);
        EXPECT_EQ(g_prodListMode, c.mode);
        EXPECT_EQ(g_prodLevel, c.level);
    }

    // The level buttons stop at 1 and 3.
    for (const auto& [from, command, to] : {std::tuple{1, 1007, 1}, std::tuple{3, 1008, 3},
                                            std::tuple{2, 1008, 3}, std::tuple{2, 1007, 1}}) {
        g_prodLevel = from;
        Command(static_cast<u16>(command));
        EXPECT_EQ(g_prodLevel, to) << from << " " << command;
    }
}

TEST_F(ProdTest, InstallPutsTheComponentIntoItsSlotAndRestartsDevelopment) {
    EnterFromDesk();
    Product& p = g_products[own];
    const i32 design[4] = {p.componentIds[0], p.componentIds[1], p.componentIds[2],
                           p.componentIds[3]};
    // Another component of slot 1 in each list.
    i32 other = 0;
    for (i32 id = 1; id <= kLastComponentId && !other; ++id)
        if (g_components[id].category == 1 && id != design[1]) other = id;
    ASSERT_NE(other, 0);
    for (const i32 list : {1, 2, 3}) {
        SCOPED_TRACE(list);
        std::memcpy(p.componentIds, design, sizeof design);
        g_office = OfficeCalls{};
        g_game.productReady = 1;
        g_componentAvailability.testLatch[own] = 2;
        g_components[other].status[own] = list;
        g_prodSlot = 1;
        g_prodComponent = other;
        g_prodListMode = list;
        g_prodLevel = 3;
        Command(1100);
        EXPECT_EQ(p.componentIds[0], design[0]);
        EXPECT_EQ(p.componentIds[1], other);
        EXPECT_EQ(p.componentIds[2], design[2]);
        EXPECT_EQ(p.componentIds[3], design[3]);
        EXPECT_EQ(p.inDevelopment, 1);
        EXPECT_EQ(g_componentAvailability.testLatch[own], 0);
        EXPECT_EQ(g_game.productReady, 0);
        EXPECT_EQ(g_components[other].level[own], 3);
        EXPECT_EQ(g_office.desksIdle, 1);
        EXPECT_EQ(g_office.unlit, list == 1 ? std::vector<i32>{1} : std::vector<i32>{});
        EXPECT_EQ(g_prodScreen.page, ProdScreen::Page::Slot);
        EXPECT_EQ(g_prodListMode, list);
    }

    // Cancel shows the installed component again and gives its slot its picture back.
    std::memcpy(p.componentIds, design, sizeof design);
    g_prodSlot = 1;
    g_prodComponent = other;
    g_prodListMode = 3;
    Command(1006);
    SetPreviewSlot(1, -1);
    Command(1101);
    EXPECT_EQ(g_prodComponent, design[1]);
    EXPECT_EQ(g_previewSlots[1].modelId, g_components[design[1]].previewModelId);
    EXPECT_EQ(g_prodScreen.page, ProdScreen::Page::Slot);

    // What does not fit the slot is refused with a line saying so; the office hears nothing.
    for (const i32 wrong : {design[0], 0, 40}) {
        SCOPED_TRACE(wrong);
        g_office = OfficeCalls{};
        g_prodSlot = 1;
        g_prodComponent = wrong;
        testing::internal::CaptureStderr();
        Command(1100);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("not installed"), std::string::npos);
        EXPECT_EQ(p.componentIds[1], design[1]);
        EXPECT_EQ(g_office.desksIdle, 0);
    }
}

TEST_F(ProdTest, ThePreviewShowsTheWholeProductOrTheSlots) {
    const PixelFormat format = PixelFormatOf(g_display.backBuffer);
    // Phones: the complete phone of the display in slot 1.
    for (const auto& [display, meshes] :
         {std::pair{20, std::vector<int>{13}}, std::pair{18, std::vector<int>{12}},
          std::pair{19, std::vector<int>{11}}, std::pair{21, std::vector<int>{10}},
          std::pair{14, std::vector<int>{}}}) {
        g_previewSlots[1].modelId = display;
        ShowWholeProduct(0);
        EXPECT_EQ(SceneMeshes(), meshes) << display;
    }
    // The slots in slot order, whatever order they were set in; an id without a row adds nothing.
    InitPreviewSlots();
    SetPreviewSlot(3, 28);
    SetPreviewSlot(2, 58);
    ShowSlotPreview(0, 18, 0);
    EXPECT_EQ(SceneMeshes(), (std::vector<int>{4, 8}));

    // Consoles: the casing and the pad of slot 2; set-top boxes their casing.
    ASSERT_TRUE(LoadProductTypeData(1, format));
    g_previewSlots[2].modelId = 7;
    ShowWholeProduct(1);
    EXPECT_EQ(SceneMeshes(), (std::vector<int>{10, 9}));
    ASSERT_TRUE(LoadProductTypeData(2, format));
    ShowWholeProduct(2);
    EXPECT_EQ(SceneMeshes(), (std::vector<int>{11, 18}));
}

TEST_F(ProdTest, ANameKeepsFifteenCharactersWithoutItsCaret) {
    // A joiner's own name comes back from the launch right-aligned: the field shows it from its
    // first letter.
    std::snprintf(g_products[own].name, Product::kNameSize, "%14s", "Fen Phone");
    EnterFromDesk();
    EXPECT_EQ(Text(g_prodScreen.nameField), "Fen Phone");
    Command(300);
    g_products[own].name[0] = '\0';
    EnterFromDesk();
    h.Hold(kNameX, kNameY, 3);
    ASSERT_EQ(g_prodScreen.focus, &g_prodScreen.nameField);
    h.Type("Larkmoor Phone XL");
    h.Type("Z");
    h.PressKey(0x1C, 13);
    // A tab's click right behind the name is dropped with it.
    g_eventQueue.PostFields(1097, 0, kEventReleased, 0, 0);
    h.RunFrames(3);
    EXPECT_STREQ(g_products[own].name, "Larkmoor Phone ");
    EXPECT_EQ(Text(g_prodScreen.nameField), "Larkmoor Phone ");
    EXPECT_EQ(g_prodScreen.page, ProdScreen::Page::Overview);
}

TEST_F(ProdTest, TabsKeepTheWidgetListAndTheBackButtonFollowsThePage) {
    EnterFromDesk();
    const u16 widgets = g_prodScreen.widgetCount;
    for (int i = 0; i < 50; ++i) Command(static_cast<u16>(1096 + i % 4));
    EXPECT_EQ(g_prodScreen.widgetCount, widgets);
    int pictures = 0;
    for (u16 i = 0; i < g_prodScreen.widgetCount; ++i)
        if (g_prodScreen.widgets[i] == &g_prodScreen.slotPicture) ++pictures;
    EXPECT_EQ(pictures, 1);

    // The last click was tab 1: held down, the others free, no way back but the overview.
    EXPECT_EQ(g_prodSlot, 1);
    EXPECT_EQ(g_prodScreen.tabs[1].shown, kShownInert);
    EXPECT_EQ(g_prodScreen.tabs[2].state, kStateNormal);
    EXPECT_EQ(g_prodScreen.back.state, kStateDisabled);
    EXPECT_EQ(g_prodScreen.slotPicture.anim.frame, 1);
    Command(1006);
    for (const Button& t : g_prodScreen.tabs) EXPECT_EQ(t.state, kStateDisabled);
    Command(1101);
    Command(1050);
    EXPECT_EQ(g_prodScreen.back.state, kStateNormal);
    for (const Button& t : g_prodScreen.tabs) EXPECT_EQ(t.shown, kShown);
}

TEST_F(ProdTest, BackAndHelp) {
    EnterFromDesk();
    h.audio.plays.clear();
    Command(300, kEventRightButton);
    Command(333);
    Command(333, kEventRightButton);  // stops the voice, plays none
    EXPECT_EQ(screenfix::VoicesPlayed(h.audio), (std::vector<int>{41, 32}));
    EXPECT_EQ(h.CurrentScreen(), &g_prodScreen);
    Command(1300);
    EXPECT_TRUE(PlayedEffect(h.audio, 4, kEffectLeave));
    EXPECT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
}

TEST_F(ProdTest, OutThroughTheMailLineFromTheBrowserAndBackToAWorkingOverview) {
    ASSERT_NE(g_mailStore.FindById(g_currentMailId), nullptr);
    EnterFromDesk();
    Press(TabX(1), kTabY);
    Press(451, 527);  // change
    ASSERT_EQ(g_prodScreen.page, ProdScreen::Page::Browser);
    // The mail line opens the reader as it is pressed; the reader's return button comes back.
    h.MoveMouse(150, 578);
    h.RunFrames(1);
    h.platform.SetButtons(true, false);
    h.RunFrames(3);
    ASSERT_EQ(h.CurrentScreen(), &g_messgScreen);
    h.platform.SetButtons(false, false);
    h.RunFrames(3);
    EXPECT_EQ(h.CurrentScreen(), &g_messgScreen);
    h.Click(20, 540);
    h.RunFrames(2);
    ASSERT_EQ(h.CurrentScreen(), &g_prodScreen);
    EXPECT_EQ(g_prodScreen.page, ProdScreen::Page::Overview);
    EXPECT_EQ(g_interPanel.state, InterPanel::kFixed);
    Press(TabX(2), kTabY);
    EXPECT_EQ(g_prodScreen.page, ProdScreen::Page::Slot);
    EXPECT_EQ(g_prodSlot, 2);
    Press(716, 550);  // to the overview
    Press(20, 579);   // back
    h.RunFrames(2);
    EXPECT_EQ(h.CurrentScreen(), &g_virtualDeskScreen);
}

TEST_F(ProdTest, IndicesOutsideTheirTablesShowNothing) {
    g_companyLook[own - 1] = 9;
    g_componentAvailability.testLatch[own] = 5;
    g_products[own].componentIds[2] = 45;
    EnterFromDesk();
    EXPECT_EQ(g_prodScreen.companyPicture.loaded, 0);
    EXPECT_EQ(Text(g_prodScreen.status), "");
    Command(1098);
    EXPECT_EQ(Text(g_prodScreen.slotName), "");
    EXPECT_EQ(Text(g_prodScreen.slotLevel), "");
    EXPECT_EQ(Text(g_prodScreen.slotStatus), "mauvaise dispo");

    // Past its target the gauge is full, short of its minimum empty.
    const i32 id = g_products[own].componentIds[0];
    Component& c = g_components[id];
    Command(1096);
    c.currentValue[own] = c.targetValue[own] + (c.targetValue[own] - c.minimum);
    h.RunFrames(1);
    EXPECT_EQ(g_prodScreen.progress.value, 100);
    c.currentValue[own] = c.minimum - 1.0f;
    h.RunFrames(1);
    EXPECT_EQ(g_prodScreen.progress.value, 0);
    ResetCompanyLooks();
}

// A data set without the background, a slot picture set and the browser's decorations.
class ProdBadDataTest : public ProdTest {
    void PrepareData() override {
        for (const char* name : {"z_prod.tga", "compos0.gfx", "widget09.gfx"}) copy.Remove(name);
    }
};

TEST_F(ProdBadDataTest, WhatIsMissingIsNamedOnceAndEveryCommandStillWorks) {
    g_game.monthsElapsed = 12;
    testing::internal::CaptureStderr();
    EnterFromDesk();
    h.RunFrames(3);
    Press(20, 579);
    h.RunFrames(2);
    EnterFromDesk();
    const std::string said = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (size_t at = said.find("z_prod.tga"); at != std::string::npos;
         at = said.find("z_prod.tga", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << said;
    EXPECT_NE(said.find("compos0.gfx"), std::string::npos);
    EXPECT_NE(said.find("widget09.gfx"), std::string::npos);

    Press(TabX(1), kTabY);
    Press(451, 527);
    Press(683, 321);  // next
    const i32 browsed = g_prodComponent;
    Press(716, 550);  // install
    EXPECT_EQ(g_products[own].componentIds[1], browsed);
    EXPECT_EQ(g_prodScreen.page, ProdScreen::Page::Slot);
}

// The walk of each product line through the real screen.
class ProdLineTest : public ProdTest, public ::testing::WithParamInterface<int> {
protected:
    int Line() const override { return GetParam(); }
};

TEST_P(ProdLineTest, TheWalkFromTheDeskThroughEveryPage) {
    const int line = GetParam();
    static const char* const kNames[] = {"phones", "consoles", "set_top_boxes"};
    g_products[own].name[0] = '\0';
    // Late enough for the better components of the catalogue to be offered.
    g_game.monthsElapsed = 12;
    EnterFromDesk();
    h.MoveMouse(380, 470);
    h.RunBusyFrames(100, 16);
    EXPECT_EQ(g_scene3d.zoomIn, 0);
    EXPECT_GT(g_scene3d.spinAngle, 0.0f);
    EXPECT_GT(g_scene3d.faceCount, 0);
    EXPECT_TRUE(h.MatchesGolden(std::string("screens/prod_overview_") + kNames[line]));

    // A tab's voice on a right click, none for set-top boxes.
    h.audio.plays.clear();
    h.RightClick(TabX(1), kTabY);
    h.RunFrames(2);
    EXPECT_EQ(screenfix::VoicesPlayed(h.audio),
              line == 2 ? std::vector<int>{} : std::vector<int>{g_prodTabVoices[1]});
    EXPECT_EQ(g_prodTabVoices[1], (std::vector<i32>{35, 38, -1})[line]);

    h.audio.plays.clear();
    Press(TabX(1), kTabY);
    EXPECT_EQ(g_prodScreen.page, ProdScreen::Page::Slot);
    EXPECT_TRUE(PlayedEffect(h.audio, 4, kEffectLeave));
    const i32 installed = g_products[own].componentIds[1];
    EXPECT_EQ(g_prodComponent, installed);

    Press(451, 527);  // change
    EXPECT_EQ(g_prodScreen.page, ProdScreen::Page::Browser);
    Press(683, 321);  // next
    const i32 browsed = g_prodComponent;
    EXPECT_NE(browsed, installed);
    EXPECT_EQ(g_components[browsed].category, 1);
    EXPECT_EQ(g_previewSlots[1].modelId, g_components[browsed].previewModelId);
    if (line == 1) {
        h.MoveMouse(380, 470);
        h.RunBusyFrames(10, 16);
        EXPECT_TRUE(h.MatchesGolden("screens/prod_browser_consoles"));
    }

    h.audio.plays.clear();
    Press(716, 550);  // install
    EXPECT_EQ(g_products[own].componentIds[1], browsed);
    EXPECT_EQ(g_prodScreen.page, ProdScreen::Page::Slot);
    EXPECT_TRUE(PlayedEffect(h.audio, 1, kEffectConfirm));
    Press(716, 550);  // to the overview
    EXPECT_EQ(g_prodScreen.page, ProdScreen::Page::Overview);

    h.Hold(kNameX, kNameY, 3);
    h.Type("Nova");
    h.PressKey(0x1C, 13);
    h.RunFrames(2);
    EXPECT_STREQ(g_products[own].name, "Nova");
}

// The width a text takes in a label's font.
int Wide(const TextLabel& label, const char* text) {
    return label.font ? TextRunWidth(*label.font, text, static_cast<u32>(std::strlen(text))) : 0;
}

TEST_P(ProdLineTest, EveryComponentsTextsFitTheirLinesInsideThePage) {
    EnterFromDesk();
    // The page's sheet ends at x 765; its labels end before it.
    constexpr int kPageRight = 762;
    ProdScreen& s = g_prodScreen;
    for (const TextLabel* l : {&s.slotName, &s.slotStatus, &s.browserName, &s.browserStatus,
                               &s.slotDescription[0], &s.browserDescription[0]})
        EXPECT_LE(l->right, kPageRight);
    for (int id = 1; id < kComponentTextIds; ++id) {
        SCOPED_TRACE(id);
        const auto& t = g_productTexts;
        EXPECT_LE(Wide(s.slotName, t.componentNames[id]), s.slotName.right - s.slotName.left)
            << t.componentNames[id];
        EXPECT_LE(Wide(s.browserName, t.componentNames[id]),
                  s.browserName.right - s.browserName.left);
        EXPECT_LE(Wide(s.slotStatus, t.availabilityTexts[id]),
                  s.slotStatus.right - s.slotStatus.left);
        for (int i = 0; i < kProdDescriptionLines; ++i) {
            const char* line = t.descriptions[id][i];
            // One line each: a wrapped line would print over the next.
            EXPECT_LE(Wide(s.slotDescription[i], line),
                      s.slotDescription[i].right - s.slotDescription[i].left)
                << line;
            EXPECT_LE(Wide(s.browserDescription[i], line),
                      s.browserDescription[i].right - s.browserDescription[i].left)
                << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ProdLineTest, ::testing::Values(0, 1, 2));

}  // namespace
