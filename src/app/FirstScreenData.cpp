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

// The letters and digits the font does not draw, into `missing` (terminated); how many it draws.
int LettersAndDigitsDrawn(const SpriteBank& font, char (&missing)[64]) {
    int drawn = 0, n = 0;
    for (const char* range : {"09", "AZ", "az"})
        for (int c = range[0]; c <= range[1]; ++c) {
            if (DrawsFrame(font, GlyphOf(static_cast<u8>(c)))) ++drawn;
            else if (n + 1 < static_cast<int>(sizeof missing)) missing[n++] = static_cast<char>(c);
        }
    missing[n] = '\0';
    return drawn;
}

bool DrawsButtons(const SpriteBank& bank) {
    for (u16 first : kButtons)
        for (u16 i = 0; i < kFramesPerButton; ++i)
            if (!DrawsFrame(bank, first + i)) return false;
    return true;
}

// A font that draws some letters and digits still shows the screen: the others are said, once,
// and left blank. One that draws none cannot show it.
void ReadFonts(std::string& misses) {
    for (i32 font : kFonts) {
        const std::string name = std::string("Fontes/") + TitleBankName(font);
        SetRead read = PreloadTitleBank(font);
        char missing[64];
        if (read == SetRead::Read && LettersAndDigitsDrawn(g_titleBanks[font].bank, missing) > 0) {
            if (missing[0])
                std::fprintf(stderr,
                             "larkmoor: the font %s does not draw \"%s\"; those characters are "
                             "left blank\n",
                             name.c_str(), missing);
            continue;
        }
        UnloadTitleBank(font);
        Miss(misses, Named(name, read, "a font"));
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
