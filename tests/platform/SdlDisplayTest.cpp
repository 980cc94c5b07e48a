// The real display on SDL's dummy video driver: pictures of each size the game presents, each in
// a buffer of exactly its rows, upload and show (memcheck sees any read past them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/SdlPlatform.h"

namespace {

TEST(SdlDisplay, PicturesOfEachSizeAndPitchArePresented) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::SdlPlatform platform;
    ASSERT_TRUE(platform.OpenWindow("Larkmoor", 800, 600, false));
    struct Case {
        int width, height, pitchPixels, logicalW, logicalH;
    } cases[] = {
        {800, 600, 800, 800, 600},  // a tight back buffer
        {800, 600, 808, 800, 600},  // rows padded as the game's surfaces are
        {330, 248, 400, 330, 248},  // the top-left part, as the video screen shows it
        {639, 479, 639, 640, 480},  // odd sizes, rows of no round length
        {1, 1, 1, 800, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ASSERT_TRUE(platform.SetLogicalSize(c.logicalW, c.logicalH));
        std::vector<plat::u16> pixels(static_cast<size_t>(c.pitchPixels) * c.height, 0xF81F);
        for (int frame = 0; frame < 2; ++frame)
            platform.Present(pixels.data(), c.width, c.height, c.pitchPixels * 2);
    }
    platform.Present(nullptr, 800, 600, 1600);  // nothing to show is no fault
    platform.CloseWindow();
}

}  // namespace
