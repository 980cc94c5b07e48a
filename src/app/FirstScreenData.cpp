#include "app/FirstScreenData.h"

#include <cstdio>
#include <string>

#include "screens/lobby/RezoSetupScreen.h"
#include "shell/DataFiles.h"
#include "shell/Tga.h"
#include "ui/ButtonBank.h"
#include "ui/GlyphMap.h"
#include "ui/TitleBanks.h"

namespace startup {

namespace {

constexpr i32 kFonts[] = {RezoScreen::kTextFont, RezoScreen::kPromptFont, RezoScreen::kTitleFont};
constexpr u16 kButtons[] = {RezoSetupScreen::kNextFrame, RezoSetupScreen::kPreviousFrame,
                            RezoSetupScreen::kChoiceFrame, RezoSetupScreen::kOkFrame,
                            RezoSetupScreen::kQuitFrame};

void Miss(std::string& misses, const std::string& what) {
    if (!misses.empty()) misses += ", ";
    misses += what;
}

// What a set that did not read is called in the line: its files, and what it is for.
std::string Named(const std::string& base, SetRead read, const char* role) {
    switch (read) {
    case SetRead::NoPixels: return base + ".gfx (" + role + ")";
    case SetRead::NoFrameTable: return base + ".dsc or .bnk (" + role + ")";
    case SetRead::Read: break;
    }
    return base + " (" + role + ", whose frames do not draw)";
}

// The picture is read into the display's buffer when the screen is entered; here only its
// header, which is what a picture the screen cannot show fails on.
bool PictureReads(const std::string& file) {
    std::FILE* f = OpenDataFileQuietly(file.c_str(), "rb", kDataRoot);
    const bool read = f && TgaHeaderReads(f);
    if (f) std::fclose(f);
    return read;
}

bool DrawsLettersAndDigits(const SpriteBank& font) {
    for (const char* range : {"09", "AZ", "az"})
        for (int c = range[0]; c <= range[1]; ++c)
            if (!DrawsFrame(font, GlyphOf(static_cast<u8>(c)))) return false;
    return true;
}

bool DrawsButtons(const SpriteBank& bank) {
    for (u16 first : kButtons)
        for (u16 i = 0; i < kFramesPerButton; ++i)
            if (!DrawsFrame(bank, first + i)) return false;
    return true;
}

void ReadFonts(std::string& misses) {
    for (i32 font : kFonts) {
        SetRead read = PreloadTitleBank(font);
        if (read == SetRead::Read && DrawsLettersAndDigits(g_titleBanks[font].bank)) continue;
        UnloadTitleBank(font);
        Miss(misses, Named(std::string("Fontes/") + TitleBankName(font), read, "a font"));
    }
}

// As the loading screen finds them: the .gfx as stored, kept for the game; failing that the
// .gf2, which the loading screen converts and writes back, so it is only looked at here.
void ReadButtons(std::string& misses) {
    SetRead read = ReadSpriteSetQuietly(g_buttonBank, g_buttonImage, "buttn.gfx", "buttn.dsc",
                                        "buttn.bnk", kDataRoot);
    if (read == SetRead::Read && DrawsButtons(g_buttonBank)) return;
    ReleaseButtonBank();
    if (read == SetRead::NoPixels) {
        SpriteImage image;
        SpriteBank bank;
        read = ReadSpriteSetQuietly(bank, image, "buttn.gf2", "buttn.dsc", "buttn.bnk", kDataRoot);
        if (read == SetRead::Read && DrawsButtons(bank)) return;
        if (read == SetRead::NoPixels) {
            Miss(misses, "buttn.gfx or .gf2 (the buttons)");
            return;
        }
    }
    Miss(misses, Named("buttn", read, "the buttons"));
}

}  // namespace

bool ReadFirstScreenData() {
    std::string misses;
    const std::string picture = std::string(g_rezoSetupScreen.Background()) + ".tga";
    if (!PictureReads(picture)) Miss(misses, picture + " (the picture)");
    ReadFonts(misses);
    ReadButtons(misses);
    if (misses.empty()) return true;

    for (i32 font : kFonts) UnloadTitleBank(font);
    ReleaseButtonBank();
    const char* dir = g_directories.dataDir;
    std::fprintf(stderr,
                 "larkmoor: cannot start: the network set-up screen cannot be shown from the data "
                 "in %s: %s\n",
                 dir[0] ? dir : "the current folder", misses.c_str());
    return false;
}

}  // namespace startup
