/*
 * Fills and empties the two globals that gauges draw from: the pixels first, then the frame table,
 * which is loaded against that image.
 */
#include "ui/JaugeBank.h"

#include "shell/DataFiles.h"

constinit SpriteBank g_jaugeBank;
constinit SpriteImage g_jaugeImage;

void LoadJaugeBank(const Surface* surface) {
    if (g_jaugeImage.Load("Jauge.gfx", kDataRoot) == 1 && surface && surface->mode != 0)
        g_jaugeImage.ConvertToDisplay(surface);
    g_jaugeBank.Load("Jauge.bnk", "Jauge.dsc", &g_jaugeImage, kDataRoot);
}

void ReleaseJaugeBank() {
    g_jaugeImage.Unload();
    g_jaugeBank.Unload();
}
