// There is no CD device; the playlist keeps its fixed entries all the same.
#include <gtest/gtest.h>

#include "media/CdAudio.h"
#include "media/MusicPlaylist.h"
#include "platform/NullPlatform.h"

namespace {

// Open returns zero tracks here, and Pause and Stop are then called with nothing playing, so the
// test also shows that both return normally in that state.
TEST(CdAudio, OpeningFindsNoTracks) {
    CdAudio cd;
    cd.Construct();
    EXPECT_EQ(cd.Open(), 0);
    EXPECT_EQ(cd.trackCount, 0);
    cd.Pause();
    cd.Stop();
}

TEST(MusicPlaylist, SetTrackCountsUpToTheHighestIndex) {
    MusicPlaylist p;
    p.Construct();
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(p.current, 0);
    // The count is the highest index set plus one, so index 14 gives 15 although entries 0 to 13
    // were not set.
    EXPECT_TRUE(p.SetTrack(14, 3, 274000));
    EXPECT_EQ(p.count, 15);
    EXPECT_EQ(p.tracks[14], 3);
    EXPECT_EQ(p.durations[14], 274000u);
    EXPECT_TRUE(p.SetTrack(2, 4, 213000));
    EXPECT_EQ(p.count, 15) << "a lower index does not shrink it";
    EXPECT_TRUE(p.SetTrack(19, 1, 1));
    EXPECT_EQ(p.count, 20);
}

TEST(MusicPlaylist, IndexOutsideTheTableIsRefused) {
    MusicPlaylist p;
    p.Construct();
    // 20 is the first index past the table, since 19 is accepted above. A refused index must leave
    // the count at 0 as well.
    for (i32 index : {20, 21, 1000, -1}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(p.SetTrack(index, 9, 9));
        EXPECT_EQ(p.count, 0);
    }
}

TEST(MusicPlaylist, LaunchFillsFifteenEntries) {
    MusicPlaylist p;
    p.Construct();
    p.FillLaunchEntries();
    EXPECT_EQ(p.count, 15);
    const u8 tracks[15] = {6, 3, 4, 5, 2, 4, 2, 6, 3, 5, 6, 4, 5, 2, 3};
    // Tracks 0 and 1 do not occur in the list, so their zeros are never compared. Entry 0 is track
    // 6, which gives 200000.
    const u32 ms[7] = {0, 0, 214000, 274000, 213000, 193000, 200000};  // by track
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.tracks[i], tracks[i]);
        EXPECT_EQ(p.durations[i], ms[tracks[i]]);
    }
}

TEST(MusicPlaylist, PauseStopsTheMusicTimerAndResetForgetsTheEntry) {
    plat::NullPlatform platform;
    plat::SetCurrent(&platform);
    platform.SetTimer(MusicPlaylist::kTimerId, 100);
    // This second timer has the same delay, so the first event polled after Pause shows which of
    // the two survived.
    platform.SetTimer(3, 100);
    MusicPlaylist p;
    p.Construct();
    platform.Advance(5000);
    p.Pause();
    EXPECT_EQ(p.pauseTime, platform.clock);
    plat::Event e;
    ASSERT_TRUE(platform.PollEvent(e));
    EXPECT_EQ(e.type, plat::EventType::Timer);
    EXPECT_EQ(e.value, 3u) << "only the music's timer is killed";
    p.Reset();
    EXPECT_EQ(p.current, MusicPlaylist::kNone);
    // The platform is a local object, so the global pointer must be cleared before it goes out of
    // scope.
    plat::SetCurrent(nullptr);
}

}  // namespace
