// The loading screen's background, "Loading.tga": 800 by 600, 24-bit, uncompressed.
#include "Formats.h"
#include "Generator.h"
#include "Label.h"

MKDATA_GENERATOR(loading_picture) {
    using mkdata::Rgb;
    // The gradient covers the whole picture, so it has to come before everything else.
    mkdata::Picture p(800, 600);
    p.VerticalGradient(Rgb{16, 32, 72}, Rgb{4, 8, 24});
    p.FillRect(0, 0, 800, 6, Rgb{200, 160, 40});
    p.FillRect(0, 594, 800, 6, Rgb{200, 160, 40});
    p.FrameRect(200, 420, 400, 28, 2, Rgb{200, 200, 220});
    // The bar sits 6 pixels inside the frame on each side: 400 - 12 = 388 wide, 28 - 12 = 16 high.
    p.FillRect(206, 426, 388, 16, Rgb{40, 60, 120});
    mkdata::DrawLabel(p, 400, 250, 72, "Larkmoor", Rgb{240, 220, 150}, true, true);
    mkdata::DrawLabel(p, 400, 400, 28, "Loading...", Rgb{220, 220, 230}, true);
    return mkdata::WriteFile(paths.data / "Loading.tga", mkdata::TgaFile(p));
}
