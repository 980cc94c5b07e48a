#include "ui/ButtonBank.h"

#include "shell/DataFiles.h"

constinit SpriteBank g_buttonBank;
constinit SpriteImage g_buttonImage;

void LoadButtonBank(const Surface* surface) {
    g_buttonBank.Load("buttn.bnk", "buttn.dsc", &g_buttonImage, kDataRoot);
    // A .gfx that reads is already in the display's format; only a .gf2 is converted.
    LoadOrConvertSpriteImage(g_buttonImage, "buttn", kDataRoot, surface);
}

void ReleaseButtonBank() {
    g_buttonImage.Unload();
    g_buttonBank.Unload();
}
