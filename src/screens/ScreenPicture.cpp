/*
 * Fills the composition buffer from picture files and copies it on to what the player sees.
 * g_backgroundLoaded ties the functions together: LoadScreenPicture sets it by outcome,
 * RestoreLostPicture clears it, and PictureToRead asks for a new read while it is 0.
 */
#include "screens/ScreenPicture.h"

#include <cstdio>

#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/SurfaceImage.h"
#include "shell/Tga.h"

bool ReadPicture(SurfaceImage& image, const char* file, bool& reported) {
    // After the first failure a missing file is tried again quietly.
    std::FILE* f = reported ? OpenDataFileIfPresent(file, "rb", kDataRoot)
                            : OpenDataFile(file, "rb", kDataRoot);
    bool read = false;
    bool whole = true;
    if (f) {
        read = LoadTga(image, f, &whole);
        std::fclose(f);
    }
    if (f && !read && !reported)
        std::fprintf(stderr, "larkmoor: %s is not a picture the game can show\n", file);
    if (read && !whole)
        std::fprintf(stderr, "larkmoor: %s ends before its last row; the rest is left as it was\n",
                     file);
    reported = !read;
    return read;
}

bool LoadScreenPicture(const char* file, bool& reported, PictureMiss miss) {
    SurfaceImage& bg = g_backgroundImage;
    if (ReadPicture(bg, file, reported)) {
        g_backgroundLoaded = 1;
        return true;
    }
    // No earlier screen's picture shows through, unless the screen keeps it.
    if (bg.surface && miss != PictureMiss::KeepUntilEnter) ColourFill(*bg.surface, 0);
    // With BlackEachFrame the flag stays 0, so PictureToRead asks again at the next frame. The
    // other two count as loaded, which spares a file read at each frame.
    g_backgroundLoaded = miss == PictureMiss::BlackEachFrame ? 0 : 1;
    return false;
}

bool RestoreLostPicture() {
    Surface& buffer = g_display.backBuf;
    if (!buffer.IsLost()) return false;
    buffer.Restore();
    g_backgroundLoaded = 0;
    return true;
}

bool PictureToRead(u8& redrawCountdown, Surface& target) {
    if (!g_backgroundLoaded) {
        // Once the picture counts as loaded, the next three calls copy it whole, at 3, 2 and 1;
        // the fourth copies nothing.
        redrawCountdown = kRedrawFrames;
        return true;
    }
    if (redrawCountdown > 0) {
        BlitWhole(g_display.backBuf, target);
        --redrawCountdown;
    }
    return false;
}

void CopyBackgroundRect(const Rect& r) {
    Display& d = g_display;
    // BlitFast is given just the two surfaces; the rectangle and its place go in through these
    // fields beforehand.
    d.blitRect = r;
    d.blitX = r.left;
    d.blitY = r.top;
    d.BlitFast(d.backBuf, d.backBuffer);
}
