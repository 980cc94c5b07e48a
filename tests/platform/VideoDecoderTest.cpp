// The sample videos decoded on the fake clock: picture count, size, colour, sound and the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "mkdata/SampleVideos.h"
#include "platform/NullAudio.h"
#include "platform/VideoDecoder.h"

namespace {

// LARKMOOR_SAMPLE_DIR must be a string literal, since it is joined to "/video/" at compile time.
std::string VideoPath(const char* name) {
    return std::string(LARKMOOR_SAMPLE_DIR "/video/") + name;
}

// Within MPEG's loss of the colour the picture was made with.
void ExpectNear565(std::uint16_t p, mkdata::Rgb want) {
    // Spreads 5, 6 and 5 bits over 0 to 255: 0xF81F gives 255, 0, 255. One step of a 5-bit channel
    // is about 8, so the tolerance of 24 is some three steps.
    const int r = (p >> 11) * 255 / 31, g = ((p >> 5) & 63) * 255 / 63, b = (p & 31) * 255 / 31;
    EXPECT_NEAR(r, want.r, 24);
    EXPECT_NEAR(g, want.g, 24);
    EXPECT_NEAR(b, want.b, 24);
}

// PlayAll stops at the first End, so ends is 1 for a video that finished and 0 for one still going
// when the time ran out.
struct Played {
    int pictures = 0;
    int ends = 0;
};

// Runs the decoder on a made-up clock from 0, stepMs at a time, to its end or to 60 s, so a
// decoder that never ends fails a count instead of hanging the test. stepMs must be above 0, or
// the clock stands still. An Advance counts at most one picture, however many fell due.
Played PlayAll(plat::VideoDecoder& d, std::vector<std::uint16_t>& buffer, int stepMs) {
    Played p;
    for (std::uint32_t t = 0; t < 60000 && p.ends == 0; t += static_cast<std::uint32_t>(stepMs)) {
        switch (d.Advance(t, buffer.data(), 800 * 2, 800, 600)) {
        case plat::VideoDecoder::Result::Picture: ++p.pictures; break;
        case plat::VideoDecoder::Result::End: ++p.ends; break;
        case plat::VideoDecoder::Result::Waiting: break;
        }
    }
    return p;
}

class Video : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetCurrentAudio(&audio);
        ASSERT_TRUE(audio.Open());
    }
    // The fixture owns the audio device, so the global pointer is cleared before the device is
    // destroyed.
    void TearDown() override { plat::SetCurrentAudio(nullptr); }
    plat::NullAudio audio;
    std::vector<std::uint16_t> buffer = std::vector<std::uint16_t>(800 * 600, 0);
};

TEST_F(Video, EverySampleDecodesAtItsSizeAndPace) {
    for (const mkdata::SampleVideo& v : mkdata::kSampleVideos) {
        SCOPED_TRACE(v.file);
        // Clears the sample before, whose pixels could otherwise lie outside a smaller picture and
        // fail the checks for 0 below.
        std::fill(buffer.begin(), buffer.end(), 0);
        plat::VideoDecoder d;
        ASSERT_TRUE(d.Open(VideoPath(v.file).c_str()));
        EXPECT_EQ(d.Width(), v.width);
        EXPECT_EQ(d.Height(), v.height);
        // One Draw per picture time: every picture shown once, then the end.
        const Played p = PlayAll(d, buffer, 1000 / mkdata::kSampleVideoFps);
        EXPECT_EQ(p.pictures, v.seconds * mkdata::kSampleVideoFps);
        EXPECT_EQ(p.ends, 1);
        // The flat field lands at the video's size, nothing beyond it.
        ExpectNear565(buffer[10 * 800 + 10], v.field);
        ExpectNear565(buffer[(v.height - 1) * 800 + 2], v.field);
        // The first pixel right of the picture, and next the first row below it. A sample must be
        // narrower than 800 and lower than 600, or these probes would hit the next row or leave
        // the buffer.
        EXPECT_EQ(buffer[10 * 800 + v.width], 0);
        EXPECT_EQ(buffer[v.height * 800 + 10], 0);
        // The end is lasting: a later call says End again.
        EXPECT_EQ(d.Advance(999999, buffer.data(), 1600, 800, 600),
                  plat::VideoDecoder::Result::End);
    }
    // Summed over all samples, so it shows that sound reached the current audio device, not that
    // every sample has some.
    EXPECT_GT(audio.streamTotal, 0u);
}

TEST_F(Video, SlowDrawsSkipLatePictures) {
    plat::VideoDecoder d;
    ASSERT_TRUE(d.Open(VideoPath("logo.mpg").c_str()));
    EXPECT_EQ(d.Advance(0, buffer.data(), 1600, 800, 600), plat::VideoDecoder::Result::Picture);
    // The first picture is due at 0 and the next only after 40 ms, so at 10 there is nothing new.
    EXPECT_EQ(d.Advance(10, buffer.data(), 1600, 800, 600), plat::VideoDecoder::Result::Waiting);
    const Played p = PlayAll(d, buffer, 200);  // five picture times a Draw
    // Steps of 200 ms can show at most five pictures a second out of 25, so the late ones must be
    // dropped, not queued, for the video to keep its time.
    EXPECT_LT(p.pictures, 20);
    EXPECT_EQ(p.ends, 1);
}

TEST_F(Video, TheLastPictureCanBeShownAgainBetweenPictures) {
    plat::VideoDecoder d;
    ASSERT_TRUE(d.Open(VideoPath("logo.mpg").c_str()));
    EXPECT_FALSE(d.DrawLast(buffer.data(), 1600, 800, 600));  // none yet
    ASSERT_EQ(d.Advance(0, buffer.data(), 1600, 800, 600), plat::VideoDecoder::Result::Picture);
    const std::vector<std::uint16_t> shown = buffer;
    // Starts at 0 like the fixture's buffer, so the whole buffers can be compared, the part
    // outside the picture included.
    std::vector<std::uint16_t> again(800 * 600, 0);
    ASSERT_EQ(d.Advance(10, again.data(), 1600, 800, 600), plat::VideoDecoder::Result::Waiting);
    EXPECT_TRUE(d.DrawLast(again.data(), 1600, 800, 600));
    EXPECT_EQ(again, shown);
    // Drawing the last picture again does not count as showing one.
    EXPECT_EQ(d.PicturesShown(), 1);
}

TEST_F(Video, APictureIsCutToTheRoomGiven) {
    plat::VideoDecoder d;
    ASSERT_TRUE(d.Open(VideoPath("logo.mpg").c_str()));
    // Room for 100 by 50 pixels and one guard pixel after them, which a write running past the
    // last row would change.
    std::vector<std::uint16_t> small(100 * 50 + 1, 0xABCD);
    ASSERT_EQ(d.Advance(0, small.data(), 100 * 2, 100, 50), plat::VideoDecoder::Result::Picture);
    EXPECT_EQ(small.back(), 0xABCD);  // nothing past the room
}

TEST_F(Video, BadFilesEndCleanly) {
    harness::TempDir dir;
    const std::string whole = VideoPath("logo.mpg");
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes sure the cuts below are real ones and that damage starting at byte 2048 hits at least
    // 22 bytes.
    ASSERT_GT(bytes.size(), 4096u);
    struct Case {
        const char* name;
        std::string content;
    };
    std::string flipped = bytes;
    // The first 2048 bytes stay whole, so the damage falls in the data after the start of the file
    // instead of spoiling its opening.
    for (size_t i = 2048; i < flipped.size(); i += 97) flipped[i] = static_cast<char>(~flipped[i]);
    const Case cases[] = {{"empty", ""},
                          {"garbage", std::string(5000, '\x5a')},
                          {"cut", bytes.substr(0, bytes.size() / 3)},
                          {"header only", bytes.substr(0, 100)},
                          {"damaged", flipped}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Path() + "/" + c.name;
        // The unnamed stream closes at the end of this statement, so the file is fully written
        // before Open reads it.
        std::ofstream(path, std::ios::binary) << c.content;
        plat::VideoDecoder d;
        // Keeps the decoder's complaints out of the test's output. GoogleTest allows one capture
        // at a time, so each must be ended before the next; an ASSERT in between could skip that.
        testing::internal::CaptureStderr();
        // Open may refuse a bad file or take it; one that it takes must still come to its end.
        if (d.Open(path.c_str())) {
            const Played p = PlayAll(d, buffer, 40);
            EXPECT_EQ(p.ends, 1);
            EXPECT_LE(p.pictures, 50);
        }
        testing::internal::GetCapturedStderr();
    }
    plat::VideoDecoder missing;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(missing.Open((dir.Path() + "/none.mpg").c_str()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("none.mpg"), std::string::npos);
}

TEST(VideoDecoder, AProgramWithoutADecoderPlaysNoVideo) {
    // The opener is shared by the whole program, so it is put back below. Between the two calls
    // only EXPECT is used: a failed ASSERT would return early and leave later tests without a
    // decoder.
    const plat::VideoOpener was = plat::CurrentVideoOpener();
    ASSERT_NE(was, nullptr);  // every test program decodes, as the game does
    plat::SetVideoOpener(nullptr);
    plat::VideoDecoder d;
    std::vector<std::uint16_t> buffer(800 * 600);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(d.Open(LARKMOOR_SAMPLE_DIR "/video/logo.mpg"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("logo.mpg"), std::string::npos);
    EXPECT_FALSE(d.IsOpen());
    // Without an open video the answer is End, not Waiting, so a loop that plays until the end
    // stops at once.
    EXPECT_EQ(d.Advance(0, buffer.data(), 1600, 800, 600), plat::VideoDecoder::Result::End);
    EXPECT_FALSE(d.DrawLast(buffer.data(), 1600, 800, 600));
    plat::SetVideoOpener(was);
    // The same object opens once the opener is back, so a failed Open does not spoil it.
    EXPECT_TRUE(d.Open(LARKMOOR_SAMPLE_DIR "/video/logo.mpg"));
}

}  // namespace
