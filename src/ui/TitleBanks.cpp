/*
 * A fixed table of banks is filled on demand: a request loads a bank's image and descriptions if
 * needed, then converts its pixels once a back buffer exists. Two flags per bank carry what is
 * still open between requests, a conversion to make up and a failure already reported. Preloading
 * reads the same files early and leaves the conversion to the first request.
 */
#include "ui/TitleBanks.h"

#include <cstdio>

#include "shell/DataFiles.h"
#include "shell/Display.h"

constinit TitleBank g_titleBanks[kTitleBankCount];

namespace {

// The position in this list is the bank's index, so reordering it changes the font behind every
// index in use.
constexpr const char* kNames[kTitleBankCount] = {
    "DefaultFont", "T_Menu00", "T_Menu01", "T_Mark00", "T_Mark01", "T_pda00",
    "T_pda10",     "T_pda20",  "T_Info00", "T_BBQ00",  "T_BBQ01",  "T_FD00",
    "T_FD01",      "T_Mess01", "T_Mess02", "T_pcl00",  "T_WR00",   "T_WR01",
    "T_RI00",      "T_RI01",   "T_FINA00", "T_FINA01", "T_FINA02", "T_FINA03",
    "T_PDA_D1",    "T_PDA_D2", "T_PDA_T",  "T_Bar",    "T_Menu02", "T_Menu03",
};

struct FileNames {
    char bnk[64], dsc[64], gfx[64];
    explicit FileNames(const char* name) {
        std::snprintf(bnk, sizeof bnk, "%s.bnk", name);
        std::snprintf(dsc, sizeof dsc, "%s.dsc", name);
        std::snprintf(gfx, sizeof gfx, "%s.gfx", name);
    }
};

// The files are 5-6-5; a back buffer of another format needs them converted, once.
void ConvertOnce(TitleBank& t) {
    const Surface& back = g_display.backBuffer;
    if (!back.Exists() || back.mode == 0) {
        // GetTitleBank sees the flag and tries again at each request until the buffer is there.
        t.unconverted = true;
        return;
    }
    t.image.ConvertToDisplay(&back);
    t.unconverted = false;
}

void Load(TitleBank& t, const char* name) {
    const FileNames files(name);
    const bool quiet = t.reported;
    const int image = t.image.Load(files.gfx, kDataFonts, quiet);
    // The image comes first because the bank is loaded against it. If either fails both are
    // unloaded, so no half-loaded bank remains.
    if (image == 0 || t.bank.Load(files.bnk, files.dsc, &t.image, kDataFonts, quiet) == 0) {
        t.image.Unload();
        t.bank.Unload();
        t.reported = true;
        return;
    }
    t.reported = false;
    if (image == 1) ConvertOnce(t);
}

}  // namespace

const char* TitleBankName(i32 index) {
    return index >= 0 && index < kTitleBankCount ? kNames[index] : nullptr;
}

SpriteBank* GetTitleBank(i32 index) {
    if (index < 0 || index >= kTitleBankCount) return nullptr;
    TitleBank& t = g_titleBanks[index];
    if (!t.bank.loaded) Load(t, kNames[index]);
    else if (t.unconverted) ConvertOnce(t);
    // Returned even when loading failed: callers must test loaded before drawing, as the labels
    // do.
    return &t.bank;
}

SetRead PreloadTitleBank(i32 index) {
    if (index < 0 || index >= kTitleBankCount) return SetRead::NoPixels;
    // Starts from an empty bank with both flags cleared.
    UnloadTitleBank(index);
    TitleBank& t = g_titleBanks[index];
    const FileNames files(kNames[index]);
    const SetRead read =
        ReadSpriteSetQuietly(t.bank, t.image, files.gfx, files.dsc, files.bnk, kDataFonts);
    if (read != SetRead::Read) UnloadTitleBank(index);
    else t.unconverted = true;
    return read;
}

void UnloadTitleBank(i32 index) {
    if (index < 0 || index >= kTitleBankCount) return;
    TitleBank& t = g_titleBanks[index];
    t.image.Unload();
    t.bank.Unload();
    t.unconverted = false;
    // The next failure to load is reported again.
    t.reported = false;
}

void ReleaseTitleBanks() {
    for (i32 i = 0; i < kTitleBankCount; ++i) UnloadTitleBank(i);
}
