// The start-up on damaged data. Data too damaged for the first screen (the network set-up's
// picture, its fonts, its buttons) ends the game at once with one line naming what did not read
// and exit code 1; a damaged file the game can do without, a set-up font missing a letter among
// them, is said in one line, and the game goes on to the set-up screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "harness/Process.h"
#include "screens/lobby/RezoSetupScreen.h"
#include "ui/GlyphMap.h"
#include "ui/SpriteBank.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kDummy = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
const std::string kSample = LARKMOOR_SAMPLE_DIR;

enum class Damage { Cut, Zeroed, Overwritten, GlyphQ, GlyphAMode };

// Half the bytes; as many zeros; every bit turned over; in a font's frame table, the frame of
// 'q' pointed past its pixels, or that of 'a' given a drawing mode no blitter has.
std::string Damaged(std::string bytes, Damage damage) {
    switch (damage) {
    case Damage::Cut: bytes.resize(bytes.size() / 2); break;
    case Damage::Zeroed: std::fill(bytes.begin(), bytes.end(), '\0'); break;
    case Damage::Overwritten:
        for (char& c : bytes) c = static_cast<char>(~c);
        break;
    case Damage::GlyphQ: {
        const size_t offset = size_t{GlyphOf('q')} * SpriteBank::kRecordSize + 9;
        if (bytes.size() >= offset + 4) bytes.replace(offset, 4, "\xff\xff\xff\x7f", 4);
        break;
    }
    case Damage::GlyphAMode: {
        const size_t offset = size_t{GlyphOf('a')} * SpriteBank::kRecordSize + 8;
        if (bytes.size() > offset) bytes[offset] = 7;
        break;
    }
    }
    return bytes;
}

size_t Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// A data folder of the test's own: the sample's files, those `damaged` picks written damaged,
// the others linked; and a settings file naming it.
class DamagedCopy {
public:
    DamagedCopy(const std::function<bool(const std::string&)>& damaged, Damage damage) {
        data_ = tmp_.Path() + "/data/";
        const fs::path from = kSample + "/data";
        for (const auto& entry : fs::recursive_directory_iterator(from)) {
            if (!entry.is_regular_file()) continue;
            const std::string rel = fs::relative(entry.path(), from).string();
            fs::create_directories(fs::path(data_ + rel).parent_path());
            if (damaged(rel))
                harness::WriteBytes(data_ + rel,
                                    Damaged(harness::ReadBytes(entry.path().string()), damage));
            else fs::create_symlink(entry.path(), data_ + rel);
        }
        harness::WriteBytes(Ini(),
                            "[GAME]\nEDirectory=" + data_ + "\nVideo=" + kSample + "/video/\n");
    }
    const std::string& Data() const { return data_; }
    std::string Work() const { return tmp_.Path(); }
    std::string Ini() const { return tmp_.Path() + "/larkmoor.ini"; }

private:
    harness::TempDir tmp_;
    std::string data_;
};

bool IsSpriteDescription(const std::string& rel) {
    return rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".dsc") == 0;
}

TEST(DamagedData, AllDamagedEndsTheGameWithOneLineAndExitCodeOne) {
    const auto every = [](const std::string&) { return true; };
    const struct {
        const char* name;
        std::function<bool(const std::string&)> which;
        Damage damage;
    } kCases[] = {
        {"every file cut", every, Damage::Cut},
        {"every file zeroed", every, Damage::Zeroed},
        {"every file overwritten", every, Damage::Overwritten},
        {"every sprite description cut", IsSpriteDescription, Damage::Cut},
        {"every sprite description zeroed", IsSpriteDescription, Damage::Zeroed},
        {"every sprite description overwritten", IsSpriteDescription, Damage::Overwritten},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const DamagedCopy copy(c.which, c.damage);
        harness::GameProcess game(copy.Work(), kDummy);
        ASSERT_TRUE(game.Start());
        int code = 0;
        ASSERT_TRUE(game.Wait(20000, code)) << game.StdErr();
        EXPECT_EQ(code, 1);
        const std::string err = game.StdErr();
        EXPECT_EQ(Lines(err), 1u) << err;
        EXPECT_NE(err.find("cannot start"), std::string::npos) << err;
        EXPECT_NE(err.find(copy.Data()), std::string::npos) << err;
        // Every font of the set-up and its buttons are damaged in each case.
        for (const char* named : {"Fontes/T_PDA_D1", "Fontes/T_PDA_D2", "Fontes/T_PDA_T", "buttn"})
            EXPECT_NE(err.find(named), std::string::npos) << named << ": " << err;
    }
}

// One file of what the set-up screen cannot do without, damaged: the start-up stops before the
// game opens, with one line naming that file.
TEST(DamagedData, EachFileTheSetUpNeedsIsNamedWhenItDoesNotRead) {
    const struct {
        const char* file;
        Damage damage;
        const char* named;
    } kCases[] = {
        {"z_rezo_1.tga", Damage::Zeroed, "z_rezo_1.tga (the picture)"},
        {"z_rezo_1.tga", Damage::Overwritten, "z_rezo_1.tga (the picture)"},
        {"Fontes/T_PDA_D1.gfx", Damage::Cut, "Fontes/T_PDA_D1.gfx (a font)"},
        {"Fontes/T_PDA_D2.dsc", Damage::Cut, "Fontes/T_PDA_D2.dsc or .bnk (a font)"},
        {"Fontes/T_PDA_T.bnk", Damage::Zeroed, "Fontes/T_PDA_T (a font, whose frames do not draw)"},
        {"buttn.gfx", Damage::Zeroed, "buttn (the buttons, whose frames do not draw)"},
        {"buttn.gfx", Damage::Cut, "buttn.gfx or .gf2 (the buttons)"},
        {"buttn.bnk", Damage::Cut, "buttn.dsc or .bnk (the buttons)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(static_cast<int>(c.damage)));
        const DamagedCopy copy([&](const std::string& rel) { return rel == c.file; }, c.damage);
        testing::internal::CaptureStderr();
        bool constructed = true;
        {
            harness::GameHarness h(copy.Ini().c_str(), nullptr, true);
            constructed = h.Constructed();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(constructed);
        EXPECT_EQ(Lines(err), 1u) << err;
        EXPECT_EQ(harness::LinesNotTheGames(err), "");
        EXPECT_NE(err.find(std::string(": ") + c.named + "\n"), std::string::npos) << err;
    }
}

// A damaged file the game can do without: its one line, the launch's own line, and the set-up
// screen, as on whole data.
TEST(DamagedData, ADamagedFileTheGameCanDoWithoutIsSaidOnceAndTheSetUpIsReached) {
    const struct {
        const char* file;
        Damage damage;
        const char* named;
    } kCases[] = {
        {"", Damage::Cut, ""},  // nothing damaged
        {"Sound/7.wav", Damage::Cut, "7.wav"},
        {"Jauge.gfx", Damage::Cut, "Jauge.gfx"},
        {"Cafe0.gfx", Damage::Cut, "Cafe0.gfx"},
        {"MursExt.gfx", Damage::Overwritten, "MursExt.gfx"},
        {"Fontes/T_pda00.dsc", Damage::Cut, "T_pda00.dsc"},
        {"mouse.gfx", Damage::Zeroed, "cursor art mouse"},
        {"mouse.dsc", Damage::Cut, "cursor art mouse.dsc"},
        {"Loading.tga", Damage::Overwritten, "Loading.tga"},
        {"z_rezo_1.tga", Damage::Cut, "z_rezo_1.tga"},
        {"Fontes/T_PDA_D1.bnk", Damage::GlyphQ, "the font Fontes/T_PDA_D1 does not draw \"q\""},
        {"Fontes/T_PDA_D1.bnk", Damage::GlyphAMode, "the font Fontes/T_PDA_D1 does not draw \"a\""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        const DamagedCopy copy([&](const std::string& rel) { return rel == c.file; }, c.damage);
        testing::internal::CaptureStderr();
        bool constructed = false, launched = false;
        Screen* reached = nullptr;
        {
            harness::GameHarness h(copy.Ini().c_str(), nullptr, true);
            constructed = h.Constructed();
            launched = constructed && h.Launch();
            if (launched) h.RunFrames(2);
            reached = launched ? h.CurrentScreen() : nullptr;
        }
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(constructed) << err;
        EXPECT_TRUE(launched);
        EXPECT_EQ(reached, &g_rezoSetupScreen);
        EXPECT_EQ(Lines(err), c.file[0] ? 2u : 1u) << err;
        EXPECT_EQ(harness::LinesNotTheGames(err), "");
        EXPECT_NE(err.find("effect sounds loaded"), std::string::npos) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
    }
}

// The fonts and buttons the start-up read for its check are the ones the set-up draws with.
TEST(DamagedData, TheSetUpDrawsFromWhatTheStartUpRead) {
    harness::GameHarness h(LARKMOOR_SAMPLE_DIR "/larkmoor.ini", nullptr, true);
    ASSERT_TRUE(h.Constructed());
    ASSERT_TRUE(h.Launch(true));
    for (int i = 0; i < 500 && h.CurrentScreen() != &g_rezoSetupScreen; ++i) h.RunFrames(1, 40);
    ASSERT_EQ(h.CurrentScreen(), &g_rezoSetupScreen);
    h.MoveMouse(600, 420);
    h.RunFrames(2);
    EXPECT_TRUE(h.MatchesGolden("screens/network_setup_after_loading"));
}

}  // namespace
