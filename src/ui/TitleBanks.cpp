#include "ui/TitleBanks.h"

#include <cstdio>

#include "shell/DataFiles.h"
#include "shell/Display.h"

constinit TitleBank g_titleBanks[kTitleBankCount];

namespace {

constexpr const char* kNames[kTitleBankCount] = {
    "DefaultFont", "T_Menu00", "T_Menu01", "T_Mark00", "T_Mark01", "T_pda00",
    "T_pda10",     "T_pda20",  "T_Info00", "T_BBQ00",  "T_BBQ01",  "T_FD00",
    "T_FD01",      "T_Mess01", "T_Mess02", "T_pcl00",  "T_WR00",   "T_WR01",
    "T_RI00",      "T_RI01",   "T_FINA00", "T_FINA01", "T_FINA02", "T_FINA03",
    "T_PDA_D1",    "T_PDA_D2", "T_PDA_T",  "T_Bar",    "T_Menu02", "T_Menu03",
};

bool Load(TitleBank& t, const char* name) {
    char bnk[64], dsc[64], gfx[64];
    std::snprintf(bnk, sizeof bnk, "%s.bnk", name);
    std::snprintf(dsc, sizeof dsc, "%s.dsc", name);
    std::snprintf(gfx, sizeof gfx, "%s.gfx", name);
    const int image = t.image.Load(gfx, kDataFonts);
    if (image == 0 || t.bank.Load(bnk, dsc, &t.image, kDataFonts) == 0) {
        t.image.Unload();
        t.bank.Unload();
        return false;
    }
    // The files are 5-6-5; a back buffer of another format needs them converted, once.
    const Surface& back = g_display.backBuffer;
    if (image == 1 && back.Exists() && back.mode != 0) t.image.ConvertToDisplay(&back);
    return true;
}

}  // namespace

const char* TitleBankName(i32 index) {
    return index >= 0 && index < kTitleBankCount ? kNames[index] : nullptr;
}

SpriteBank* GetTitleBank(i32 index) {
    if (index < 0 || index >= kTitleBankCount) return nullptr;
    TitleBank& t = g_titleBanks[index];
    if (!t.bank.loaded) Load(t, kNames[index]);
    return &t.bank;
}

void UnloadTitleBank(i32 index) {
    if (index < 0 || index >= kTitleBankCount) return;
    g_titleBanks[index].image.Unload();
    g_titleBanks[index].bank.Unload();
}

void ReleaseTitleBanks() {
    for (i32 i = 0; i < kTitleBankCount; ++i) UnloadTitleBank(i);
}
