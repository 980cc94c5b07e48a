// The distribution screen: shelves shared by score, stands by tier and look, the side-panel form
// and what it writes, the ways out, and what bad data leaves of it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "screens/ScreenFixture.h"
#include "media/EffectSounds.h"
#include "office/OfficeArt.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/company/CompanyLook.h"
#include "sim/core/Game.h"
#include "sim/market/ResearchTable.h"
#include "sim/product/Product.h"
#include "ui/MouseCursor.h"

namespace {

using screenfix::VoicesPlayed;

// Both values stand for bad data. Two kHuge scores add up to infinity in f32, which is how a case
// below makes a total leave the float range while each score on its own is finite.
constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
constexpr f32 kHuge = std::numeric_limits<f32>::max();

// Entry k - 1 of the array belongs to company slot k, since slots count from 1; index 0 of
// g_products is left alone. The reference to an array of eight makes a list of another length fail
// to compile.
void SetScores(int region, const f32 (&scores)[8]) {
    for (int k = 1; k <= 8; ++k) g_products[k].scoreDistribution[region] = scores[k - 1];
}

// The indices run the other way round than in SetScores: shelfTier takes the slot first and the
// region second.
void SetTiers(int region, const i32 (&tiers)[8]) {
    for (int k = 1; k <= 8; ++k) g_research.shelfTier[k][region] = tiers[k - 1];
}

// Calls FillShelves straight on a screen object, with no game launched. The looks are reset first
// because the expected owners assume that slot k + 1 has look k.
TEST(DistribShelves, BoxesAreSharedByScoreAndBadScoresCountAsNone) {
    ResetCompanyLooks();
    struct Case {
        const char* what;
        f32 scores[8];
        i32 counts[8];
    };
    // The counts are each score's part of 60 boxes, rounded down. 50 of a total of 100 gives 30.
    // With scores 1 to 8 the total is 36, so score 2 gives 3.33 and gets 3, score 8 gives 13.33
    // and gets 13; the counts add up to 57 and three places stay empty. The -50 must not lower the
    // total either: the two 30s then get 30 boxes each.
    const Case cases[] = {
        {"50, 30, 20", {50, 30, 20, 0, 0, 0, 0, 0}, {30, 18, 12, 0, 0, 0, 0, 0}},
        {"1, 1, 1", {1, 1, 1, 0, 0, 0, 0, 0}, {20, 20, 20, 0, 0, 0, 0, 0}},
        {"all 0", {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a negative score", {-50, 30, 30, 0, 0, 0, 0, 0}, {0, 30, 30, 0, 0, 0, 0, 0}},
        {"a NaN score", {kNaN, 0, 10, 10, 0, 0, 0, 0}, {0, 0, 30, 30, 0, 0, 0, 0}},
        {"a total past the float range", {kHuge, kHuge, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"eight companies", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 3, 5, 6, 8, 10, 11, 13}},
    };
    DistribScreen& s = g_distribScreens[1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetScores(1, c.scores);
        s.FillShelves();
        // The places are compared as one flat run: the boxes of slot 1 first, then those of slot 2
        // and so on, with no gaps between companies.
        std::vector<i32> owners(s.boxOwners, s.boxOwners + kShelfPlaces);
        std::vector<i32> expected;
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(s.boxCounts[k], c.counts[k]) << "slot " << k + 1;
            expected.insert(expected.end(), static_cast<size_t>(c.counts[k]),
                            k);  // slot k + 1 has look k
        }
        // Whatever rounding leaves over lies at the end of the shelves: three places in the last
        // case, all of them when no score counts.
        expected.resize(kShelfPlaces, kEmptyShelfPlace);
        EXPECT_EQ(owners, expected);
    }
}

// The cases show one place for tier 1, two each for tiers 2 and 3, and three for tier 4; lower
// slots take theirs first. The expected frame is ten times the look plus a number that goes with
// the place: look 2 at tier 1 gives 29, while at tier 2 look 1 gives 12 on the first place and
// look 4 gives 43 on the second.
TEST(DistribShelves, StandsGoToTheirTiersPlacesInSlotOrder) {
    struct Stand {
        bool placed;
        u8 frame;
        i32 x, y;
    };
    struct Case {
        const char* what;
        i32 tiers[8];
        i32 looks[8];
        Stand stands[8];
    };
    const Stand none{false, 0, 0, 0};
    // clang-format off
    const Case cases[] = {
        {"look 2 at tier 1", {0, 0, 1, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7},
         {none, none, {true, 29, 671, 252}, none, none, none, none, none}},
        {"two tier-2 companies, then a third with no place", {0, 2, 0, 0, 2, 2, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7},
         {none, {true, 12, 450, 102}, none, none, {true, 43, 285, 0}, none, none, none}},
        {"tiers 3 and 4 fill their places", {3, 4, 4, 3, 4, 0, 0, 1}, {7, 6, 5, 4, 3, 2, 1, 0},
         {{true, 70, 72, 376}, {true, 65, 551, 25}, {true, 55, 0, 45}, {true, 40, 120, 86},
          {true, 35, 114, 264}, none, none, {true, 9, 671, 252}}},
        {"a look of 9 and a tier of 7 get none", {1, 7, -1, 2, 0, 0, 0, 0}, {9, 1, 2, 3, 4, 5, 6, 7},
         {none, none, none, {true, 32, 450, 102}, none, none, none, none}},
    };
    // clang-format on
    DistribScreen& s = g_distribScreens[3];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetTiers(3, c.tiers);
        // g_companyLook counts from 0, so entry k is the look of slot k + 1, unlike the tiers,
        // which SetTiers stores under the slot number itself.
        for (int k = 0; k < 8; ++k) g_companyLook[k] = c.looks[k];
        s.FillShelves();
        for (int k = 1; k <= 8; ++k) {
            const Stand& want = c.stands[k - 1];
            EXPECT_EQ(s.standPlaced[k], want.placed) << "slot " << k;
            // A stand without a place is judged by its flag alone; the zeros in `none` are fillers
            // and are not compared.
            if (!want.placed) continue;
            EXPECT_EQ(s.stands[k].anim.frame, want.frame) << "slot " << k;
            EXPECT_EQ(s.stands[k].drawX, want.x) << "slot " << k;
            EXPECT_EQ(s.stands[k].drawY, want.y) << "slot " << k;
        }
    }
    // The broken look leaves its company's shelf places empty, never another's boxes.
    const f32 scores[8] = {10, 10, 0, 0, 0, 0, 0, 0};
    // This leans on the looks of the last case, which are still set: slot 1 has look 9, slot 2
    // look 1. Equal scores give each 30 boxes, so places 0 to 29 stay empty and place 30 is the
    // first with look 1. A case added at the end of the table would change that.
    SetScores(3, scores);
    s.FillShelves();
    EXPECT_EQ(s.boxOwners[0], kEmptyShelfPlace);
    EXPECT_EQ(s.boxOwners[30], 1);
    ResetCompanyLooks();
}

// clang-format off
TEST(DistribShelves, PlacesAndBudgetDigits) {
    i32 x, y;
    ShelfPlace(13, x, y);
    EXPECT_EQ(x, 190);
    EXPECT_EQ(y, 109);
    ShelfPlace(59, x, y);
    EXPECT_EQ(x, 672 + 64);
    EXPECT_EQ(y, 123 - 72 - 32);
    StandPlace(7, x, y);
    EXPECT_EQ(x, 114);
    EXPECT_EQ(y, 264);

    // Values beyond i32 are held at its nearer limit, and reading stops at the first character
    // that is no digit, so "12x3" gives 12. The lower limit is written as a subtraction because
    // 2147483648 does not fit an int before the minus is applied.
    const struct {
        const char* digits;
        i32 value;
    } budgets[] = {{"", 0}, {"0", 0}, {"123", 123}, {"9999999999999999999999999", 2147483647},
                   {"2147483648", 2147483647}, {"-99999999999", -2147483647 - 1}, {"12x3", 12}};
    for (const auto& b : budgets) EXPECT_EQ(ReadBudgetDigits(b.digits), b.value) << b.digits;
}
// clang-format on

// The screens of a running game, started once for the suite.
class DistribScreenTest : public ::testing::Test {
protected:
    // The order counts: the data copy is prepared before the harness exists, and put to use before
    // Launch, so that the game starts on the copied files. The clock is stopped because the tests
    // set the months themselves.
    static void SetUpTestSuite() {
        ForceDirectoryWritable(WritableAnswer::Yes);
        copy_ = std::make_unique<screenfix::DataCopy>();
        copy_->DistinctVoices();
        h_ = std::make_unique<harness::GameHarness>();
        copy_->Use();
        ASSERT_TRUE(h_->Launch());
        h_->StartGame(0, 3);
        g_game.clockRunning = 0;
    }
    // The harness goes before the data copy it was launched on, and the forced answer about the
    // directory is taken back so that later suites get the system's own.
    static void TearDownTestSuite() {
        h_.reset();
        copy_.reset();
        ForceDirectoryWritable(WritableAnswer::System);
    }
    // All tests of the suite share one running game, so what they change carries over. Starting
    // from the desk makes the next Enter a real change of screen; the month and the presence are
    // put back because some tests alter them.
    void SetUp() override {
        g_app.SwitchScreen(&g_virtualDeskScreen, true);
        h_->RunFrames(2);
        g_game.monthsElapsed = 1;
        g_companies[1].regionPresent[kRegion] = 1;
        // The guide at rest: the test before may have left it on its way.
        StoreWalker& guide = g_distribScreens[kRegion].crowd.guide;
        for (Waypoint& w : guide.waypoints) w = Waypoint{};
        guide.waypointCount = 0;
    }
    // Into the store of the test's region, its figures set first.
    void Enter() {
        g_app.SwitchScreen(&g_distribScreens[kRegion], true);
        h_->RunFrames(2);
    }
    // The 20 frames give the panel time to open fully before a test clicks inside it. A failed
    // ASSERT here leaves only this helper; the calling test goes on.
    void OpenForm() {
        h_->Click(436, 572);
        h_->RunFrames(20);
        ASSERT_EQ(g_interPanel.state, InterPanel::kOpen);
    }
    // A recorded play is matched by its voice and its length in bytes, which is compared with the
    // loaded effect's size. The test of `slot` comes before the indexing, so a file name with no
    // slot gives false.
    static bool Played(int voice, const char* file) {
        const int slot = EffectSlotOf(file);
        for (const auto& p : h_->audio.plays)
            if (p.voice == voice && slot >= 0 && p.bytes == g_effectSounds[slot].Size())
                return true;
        return false;
    }

    static constexpr int kRegion = 0;
    static inline std::unique_ptr<screenfix::DataCopy> copy_;
    static inline std::unique_ptr<harness::GameHarness> h_;
};

// Each round sets the figures before entering and checks what the form and shelves then show. The
// walker banks are released beforehand, so the first entry has to load them.
TEST_F(DistribScreenTest, EnterShowsTheFiguresOfTheMoment) {
    const f32 scores[8] = {50, 30, 20, 0, 0, 0, 0, 0};
    const i32 tiers[8] = {1, 2, 0, 0, 0, 0, 0, 0};
    SetScores(kRegion, scores);
    SetTiers(kRegion, tiers);
    ReleaseStoreWalkerBanks();
    struct Case {
        i32 months;
        f32 share, budget;
        i32 shownShare;
        const char* shownBudget;
        bool stands;
    };
    // In month 0 the stands stay hidden although slots 1 and 2 have tiers. The form holds the
    // share in 0 to 100, with NaN shown as 0, and the budget within i32.
    const Case cases[] = {
        {0, 25, 1000, 25, "1000", false},
        {1, 250, 1e12f, 100, "2147483647", true},
        {3, kNaN, -5e12f, 0, "-2147483648", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.months);
        g_game.monthsElapsed = c.months;
        g_products[1].retailerShare[kRegion] = c.share;
        g_products[1].distributionBudget[kRegion] = c.budget;
        h_->audio.plays.clear();
        Enter();
        DistribScreen& s = g_distribScreens[kRegion];
        EXPECT_EQ(g_walkerBanksLoaded, 1u);
        EXPECT_EQ(g_distribWidgets.stepper.value, c.shownShare);
        EXPECT_STREQ(g_distribWidgets.budget.GetValue(), c.shownBudget);
        EXPECT_EQ(s.stands[1].shown != 0, c.stands);
        EXPECT_EQ(s.stands[2].shown != 0, c.stands);
        EXPECT_FALSE(s.stands[3].shown);
        EXPECT_EQ(s.boxes[13].drawX, 190);
        EXPECT_EQ(s.boxes[13].drawY, 109);
        // Scores 50, 30 and 20 give 30, 18 and 12 boxes: place 13 falls to slot 1 with look 0,
        // place 59 to slot 3 with look 2. The box frame is the look.
        EXPECT_EQ(s.boxes[13].anim.frame, 0);
        EXPECT_EQ(s.boxes[59].anim.frame, 2);
        bool murmur = false;
        for (const auto& p : h_->audio.plays) murmur = murmur || (p.voice == 2 && p.loop);
        EXPECT_TRUE(murmur);
        // Leaving for the desk makes the next round's Enter read the figures afresh.
        g_app.SwitchScreen(&g_virtualDeskScreen, true);
        h_->RunFrames(1);
    }
}

TEST_F(DistribScreenTest, TheShareStepperMovesByOneThenByFourAndStaysIn0To100) {
    // x 601 steps up and x 576 down. Held long enough, 98 goes to 99 and then stops at 100 instead
    // of 103; 2 goes to 1 and then stops at 0. From 50, one step of 1 and two of 4 make 59.
    const struct {
        f32 start;
        int x, frames;
        i32 shown;
    } cases[] = {
        {98, 601, 2, 99},    // one post only
        {98, 601, 40, 100},  // and the repeats of 4, held at 100
        {2, 576, 40, 0},
        {50, 601, 36, 59},  // 1 at once, 4 after 400 ms and after 80 ms more
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        g_products[1].retailerShare[kRegion] = c.start;
        Enter();
        OpenForm();
        h_->Hold(c.x, 420, c.frames);
        h_->RunFrames(2);
        EXPECT_EQ(g_distribWidgets.stepper.value, c.shown);
        // Nothing is written until the form is confirmed.
        EXPECT_FLOAT_EQ(g_products[1].retailerShare[kRegion], c.start);
    }
}

// The share is set by region and the budget by company. The typed 123 equals none of the budgets
// set here, so a budget written to another company or region would show.
TEST_F(DistribScreenTest, ConfirmWritesThisRegionOfTheOwnProductOnlyAndCancelNothing) {
    for (int k = 1; k <= 8; ++k)
        for (int r = 0; r < kRegionCount; ++r) {
            g_products[k].retailerShare[r] = 10.0f + static_cast<f32>(r);
            g_products[k].distributionBudget[r] = 500.0f + static_cast<f32>(k);
        }
    Enter();
    OpenForm();
    // One step takes the share from 10 to 11. The three backspaces remove the 501 that slot 1
    // starts with, and Enter ends the typing.
    h_->Click(601, 420);
    h_->Click(500, 468);
    h_->Type("\b\b\b123\r");
    h_->Click(754, 550);  // cancel
    h_->RunFrames(25);
    EXPECT_EQ(g_interPanel.state, InterPanel::kClosed);
    for (int k = 1; k <= 8; ++k)
        for (int r = 0; r < kRegionCount; ++r) {
            EXPECT_FLOAT_EQ(g_products[k].retailerShare[r], 10.0f + static_cast<f32>(r));
            EXPECT_FLOAT_EQ(g_products[k].distributionBudget[r], 500.0f + static_cast<f32>(k));
        }
    EXPECT_TRUE(Played(1, "4.wav"));

    // The form opens again with the 11 and 123 entered before the cancel: cancelling leaves the
    // products alone but does not reset the fields. Confirming without further input therefore
    // writes those two.
    OpenForm();
    h_->Click(716, 550);  // confirm what the form shows now
    h_->RunFrames(25);
    for (int k = 1; k <= 8; ++k)
        for (int r = 0; r < kRegionCount; ++r) {
            const bool mine = k == 1 && r == kRegion;
            EXPECT_FLOAT_EQ(g_products[k].retailerShare[r],
                            mine ? 11.0f : 10.0f + static_cast<f32>(r));
            EXPECT_FLOAT_EQ(g_products[k].distributionBudget[r],
                            mine ? 123.0f : 500.0f + static_cast<f32>(k));
        }

    // An emptied field writes 0.
    OpenForm();
    // Four backspaces for the three digits of 123: the extra one on an empty field does no harm,
    // and the empty text is read as 0.
    h_->Click(500, 468);
    h_->Type("\b\b\b\b\r");
    h_->Click(716, 550);
    h_->RunFrames(25);
    EXPECT_FLOAT_EQ(g_products[1].distributionBudget[kRegion], 0.0f);
}

// Where the company is absent, neither button of the mouse has any effect: no panel, no walking
// guide, no voice and no click sound. The presence is then set with the store already on screen,
// and the right click speaks at once, so it is read at the click and not on entry.
TEST_F(DistribScreenTest, TheFormOpensOnlyWhereTheCompanyIsPresent) {
    g_companies[1].regionPresent[kRegion] = 0;
    Enter();
    h_->audio.plays.clear();
    h_->Click(436, 572);
    h_->RightClick(436, 572);
    h_->RunFrames(20);
    EXPECT_EQ(g_interPanel.state, InterPanel::kClosed);
    EXPECT_EQ(g_distribScreens[kRegion].crowd.guide.waypointCount, 0);
    EXPECT_TRUE(VoicesPlayed(h_->audio).empty());
    EXPECT_FALSE(Played(1, "2.wav"));

    g_companies[1].regionPresent[kRegion] = 1;
    h_->RightClick(436, 572);
    h_->RunFrames(2);
    EXPECT_EQ(VoicesPlayed(h_->audio), std::vector<int>{31});
    EXPECT_EQ(g_interPanel.state, InterPanel::kClosed);
}

TEST_F(DistribScreenTest, TheWaysOutKeepOrDropTheEventsThatFollow) {
    // The desk button: the guide back home, the walker art released; the help event that
    // follows in the same frame reaches the desk.
    Enter();
    StoreWalker& guide = g_distribScreens[kRegion].crowd.guide;
    // Moves the guide off its home, so that the position checked after leaving can only come from
    // a reset.
    guide.x = 200;
    guide.y = 300;
    h_->audio.plays.clear();
    g_eventQueue.PostFields(DistribScreen::kDeskCommand, 0, kEventReleased, 0, 0);
    g_eventQueue.PostFields(333, 0, kEventReleased, 0, 0);
    h_->RunFrames(3);
    EXPECT_EQ(h_->CurrentScreen(), &g_virtualDeskScreen);
    EXPECT_EQ(guide.x, -30);
    EXPECT_EQ(guide.y, 645);
    EXPECT_EQ(g_walkerBanksLoaded, 0u);
    EXPECT_FALSE(ArtBank(kArtWalkerFirst).loaded);
    EXPECT_TRUE(Played(4, "3.wav"));
    EXPECT_EQ(VoicesPlayed(h_->audio), std::vector<int>{2});

    // The map button keeps the art, and coming back does not load it again.
    Enter();
    h_->audio.plays.clear();
    g_eventQueue.PostFields(DistribScreen::kMapCommand, 0, kEventReleased, 0, 0);
    g_eventQueue.PostFields(333, 0, kEventReleased, 0, 0);
    h_->RunFrames(3);
    EXPECT_EQ(h_->CurrentScreen(), &g_mapScreen);
    EXPECT_EQ(VoicesPlayed(h_->audio), std::vector<int>{29});
    EXPECT_EQ(g_walkerBanksLoaded, 1u);
    // One art set is released behind the game's back while g_walkerBanksLoaded still says 1. If
    // Enter loaded the art again this set would be back; it stays unloaded, and the next one is
    // still there from before.
    ReleaseArtSet(kArtWalkerFirst);
    Enter();
    EXPECT_FALSE(ArtBank(kArtWalkerFirst).loaded);
    EXPECT_TRUE(ArtBank(static_cast<ArtSetId>(kArtWalkerFirst + 1)).loaded);

    // Right clicks on the buttons only speak.
    Enter();
    h_->audio.plays.clear();
    for (u16 id :
         {DistribScreen::kDeskCommand, DistribScreen::kMapCommand, DistribScreen::kHelpCommand})
        g_eventQueue.PostFields(id, 0, kEventRightButton, 0, 0);
    h_->RunFrames(2);
    EXPECT_EQ(h_->CurrentScreen(), &g_distribScreens[kRegion]);
    EXPECT_EQ(VoicesPlayed(h_->audio), (std::vector<int>{41, 53}));  // 43 only stops the voice
}

// The press and a help event are posted together. The store is reached, but no voice is heard, so
// the second event was dropped and not handed to the new screen as on the ways out above.
TEST_F(DistribScreenTest, AContinentPressDropsWhatFollowsAfterOneBusyFrame) {
    g_app.SwitchScreen(&g_mapScreen, true);
    h_->RunFrames(2);
    h_->audio.plays.clear();
    g_eventQueue.PostFields(703, 0, kEventPressed, 0, 0);
    g_eventQueue.PostFields(333, 0, kEventReleased, 0, 0);
    h_->RunFrames(1);
    // Counted between the two frames, so the 2 presents belong to the second one alone.
    const int presents = h_->platform.presentCount;
    h_->RunFrames(1);
    EXPECT_EQ(h_->platform.presentCount - presents, 2);
    EXPECT_EQ(h_->CurrentScreen(), &g_distribScreens[0]);
    h_->RunFrames(2);
    EXPECT_TRUE(VoicesPlayed(h_->audio).empty());
    EXPECT_TRUE(Played(4, "3.wav"));
}

}  // namespace

// Searching on from the next character also counts overlapping matches. The tests ask for exactly
// 1, which fails both when a file is not reported and when it is reported again.
int Occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Uses a harness of its own because the damaged files must be in place before Launch. Each stretch
// of stderr is captured and ended separately, since gtest allows one capture at a time; the counts
// thus hold for one stage each.
TEST(StoreBadData, EachBadFileIsNamedOnceAndLeavesItsPlaceAsItWas) {
    ForceDirectoryWritable(WritableAnswer::Yes);
    screenfix::DataCopy copy;
    copy.Write("distrid.src", "Distribution\r\nShare\r\nBudget\r\n");
    copy.Write("z_Distrib0.tga", std::string(40, '\x07'));  // no picture a reader takes
    copy.Remove("z_Distrib1.tga");
    // The length 6 is needed: without it the string would end at the first zero byte, after one
    // character.
    copy.Write("pboites.gfx", std::string("\x10\x00\x00\x00\x01\x00", 6));  // short
    copy.Write("Z_MAP.tga", std::string(18, '\x00'));
    copy.Remove("continents.bnk");
    harness::GameHarness h;
    copy.Use();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(h.Launch());
    h.StartGame(0, 2);
    g_game.clockRunning = 0;
    g_game.monthsElapsed = 1;
    const std::string loading = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(loading, "distrid.src"), 1) << loading;
    EXPECT_EQ(std::string(g_distribWidgets.budgetCaption.text), "Budget");
    EXPECT_EQ(g_distribWidgets.line1.length, 0u);
    EXPECT_EQ(g_distribWidgets.block.length, 0u);

    // The back buffer is filled with a known colour before each entry. A picture that cannot be
    // read (region 0) or is not there (region 1) must leave that colour in place. The box file is
    // named once per entry, not once per frame, though three frames run.
    const u16 mark = g_display.backBuf.Colour(10, 200, 30);
    for (int region : {0, 1}) {
        SCOPED_TRACE(region);
        ColourFill(g_display.backBuf, mark);
        testing::internal::CaptureStderr();
        g_app.SwitchScreen(&g_distribScreens[region], true);
        h.RunFrames(3);
        const std::string entering = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Occurrences(entering, region == 0 ? "z_Distrib0.tga" : "z_Distrib1.tga"), 1)
            << entering;
        EXPECT_EQ(Occurrences(entering, "pboites"), 1) << entering;
        // The picture before, with no boxes drawn into it: the first shelf place included.
        EXPECT_EQ(g_display.backBuf.Row(300)[400], mark);
        EXPECT_EQ(g_display.backBuf.Row(204 + 20)[15], mark);
        EXPECT_EQ(h.CurrentScreen(), &g_distribScreens[region]);
    }

    ColourFill(g_display.backBuf, mark);
    testing::internal::CaptureStderr();
    g_app.SwitchScreen(&g_mapScreen, true);
    // The pointer rests on region 1. The hover is still recorded without the continents' art; only
    // the highlight is not drawn.
    h.MoveMouse(470, 310);
    h.RunFrames(4);
    const std::string map = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(map, "Z_MAP.tga"), 1) << map;
    EXPECT_EQ(Occurrences(map, "continents"), 1) << map;
    EXPECT_EQ(g_mapHoverRegion, 1);
    EXPECT_EQ(screenfix::Pixel(450, 110), mark);  // the picture before, and no highlight
    ForceDirectoryWritable(WritableAnswer::System);
}
