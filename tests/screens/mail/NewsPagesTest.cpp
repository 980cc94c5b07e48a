// The reader's news pages: the layout of each outlet's page, what the sender field names (a
// picture, a sound, a video), the short text's rule, text and pictures kept inside the page,
// the video buttons, and the research report files read at a new game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "screens/MailFixture.h"
#include "media/VideoStream.h"
#include "mkdata/SpriteFormats.h"
#include "screens/mail/ResearchReports.h"
#include "shell/Display.h"
#include "sim/core/Game.h"
#include "sim/mail/ScenarioBook.h"
#include "ui/TextLabel.h"
#include "ui/TitleBanks.h"

namespace {

using mailfix::Deliver;
using mailfix::Event;
using mailfix::Listed;
using mailfix::MailSpec;

class News : public mailfix::RunningGame {
protected:
    // The record and the return screen are set before the switch, so the message screen finds both
    // in place when it is entered. The one frame after it lets no time pass.
    void Read(MailRecord* mail) {
        g_currentMail = mail;
        g_messgReturnScreen = &g_inboxScreen;
        g_app.SwitchScreen(&g_messgScreen, true);
        h().RunFrames(1, 0);
    }
    // Clears the store first, so the page is always read with this one mail in it. Do not use a
    // record from an earlier call after calling this again.
    MailRecord* ReadNews(u8 kind, const char* sender, const char* shortText = "ab") {
        mailfix::ClearMail();
        MailRecord* m = Deliver({5, kind, 0, 0, 2001, "A title", sender, shortText, "A body"});
        Read(m);
        return m;
    }
    // Looks in the scroll view's inner list, which holds the background, the picture and the page
    // labels. The logo, the animation and the video stand in the screen's own list and are looked
    // up there instead.
    static bool InView(const Widget* w) { return Listed(g_messgScreen.view.inner, w) == 1; }
    // The panel's pixels that differ from the page colour in a box, edges included.
    static int Inked(int left, int top, int right, int bottom) {
        // Coordinates count from the panel's own corner, not the display's. With both edges
        // included, the box 440, 20, 461, 36 covers 22 columns of 17 rows.
        const Surface& p = g_display.panel;
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += p.Row(y)[x] != ScrollTextView::kPageColour16;
        return n;
    }
};

// Expected place of a label: the font is a title bank number, the edges are page coordinates. Font
// 0 marks a label the page does not have, and the edges are then not compared.
struct Box {
    int font, left, top, right, bottom;
};

constexpr Box kNo{0, 0, 0, 0, 0};

// Compares font pointers, so it relies on GetTitleBank giving the same pointer for the same
// number. The label keeps wrap as 0 or 1.
void ExpectBox(const TextLabel& l, const Box& b, bool wrap) {
    EXPECT_EQ(l.font, GetTitleBank(b.font));
    EXPECT_EQ(l.left, b.left);
    EXPECT_EQ(l.top, b.top);
    EXPECT_EQ(l.right, b.right);
    EXPECT_EQ(l.bottom, b.bottom);
    EXPECT_EQ(l.wrap, wrap ? 1 : 0);
}

TEST_F(News, EachOutletsPage) {
    // One row for each kind of mail. Where picture is false, pictureX and pictureY are fillers
    // that the loop never compares.
    const struct {
        u8 kind;
        bool logo;
        u16 ms;
        int backgroundX;
        bool picture;
        int pictureX, pictureY;
        Box title;
        bool titleWrap;
        Box shortText;  // font 0: none
        Box body;       // font 0: none
        // clang-format off
    } kPages[] = {
        {21, true, 90, 19, false, 0, 0, {10, 228, 137, 463, 172}, true, {9, 228, 175, 463, 210}, kNo},
        {11, true, 80, 0, true, 0, 62, {12, 28, 18, 452, 26}, false, kNo, {11, 28, 232, 463, 799}},
        {15, false, 70, 41, true, 0, 24, {15, 172, 30, 465, 93}, true, kNo, {13, 172, 120, 463, 799}},
        {14, true, 80, 19, true, 10, 10, {10, 238, 137, 456, 172}, true, {10, 238, 185, 456, 220},
         {9, 65, 246, 463, 799}},
        {12, true, 80, 20, false, 0, 0, {10, 65, 33, 463, 58}, true, {9, 65, 66, 463, 90}, {9, 65, 100, 463, 799}},
        {16, false, 90, 0, true, 0, 12, {16, 75, 193, 463, 238}, true, kNo, {17, 20, 250, 463, 799}},
        {18, false, 200, 0, true, 0, 12, {16, 75, 193, 463, 238}, true, kNo, {17, 20, 250, 463, 799}},
    };
    // clang-format on
    MessgScreen& m = g_messgScreen;
    for (const auto& p : kPages) {
        SCOPED_TRACE(int(p.kind));
        // The same sender serves each kind. Kinds 21 and 12 must show no picture, although "61"
        // names one that the other pages load.
        ReadNews(p.kind, "61");
        EXPECT_EQ(Listed(m, &m.logo), p.logo ? 1 : 0);
        EXPECT_EQ(Listed(m, &m.animation), 1);
        EXPECT_EQ(m.animation.anim.msPerFrame, p.ms);
        EXPECT_NE(m.animation.anim.mode, kAnimLooping);
        EXPECT_EQ(m.animation.drawX, 126);
        EXPECT_EQ(m.animation.drawY, 73);
        EXPECT_TRUE(InView(&m.background));
        EXPECT_EQ(m.background.drawX, p.backgroundX);
        EXPECT_EQ(m.background.drawY, 0);
        EXPECT_EQ(InView(&m.picture), p.picture);
        if (p.picture) {
            EXPECT_EQ(m.picture.drawX, p.pictureX);
            EXPECT_EQ(m.picture.drawY, p.pictureY);
        }
        // The label slots have fixed roles on these pages: 0 is the title, 1 the short text, 2 the
        // body. The title is expected on each page, the other two only where the row gives them a
        // font.
        ExpectBox(m.pageLabels[0], p.title, p.titleWrap);
        EXPECT_STREQ(m.pageLabels[0].text, "A title");
        EXPECT_EQ(InView(&m.pageLabels[1]), p.shortText.font != 0);
        if (p.shortText.font) ExpectBox(m.pageLabels[1], p.shortText, true);
        EXPECT_EQ(InView(&m.pageLabels[2]), p.body.font != 0);
        if (p.body.font) ExpectBox(m.pageLabels[2], p.body, true);
        // Kind 21 sits ten rows lower than the rest: its view runs from 170 to 570 instead of 160
        // to 560, so the height of 400 stays the same.
        const bool radio = p.kind == 21;
        EXPECT_EQ(m.view.viewTop, radio ? 170 : 160);
        EXPECT_EQ(m.view.viewBottom, radio ? 570 : 560);
        EXPECT_EQ(m.view.top, radio ? 100 : 90);
        EXPECT_EQ(m.view.viewLeft, 126);
        EXPECT_EQ(m.view.viewRight, 588);
    }
}

TEST_F(News, ShortTextsOfOneCharacterOrLessAreLeftOut) {
    // The limit lies between one and two characters: "" and "0" are left out, "ab" is shown. Kind
    // 14 is used because its page has a short text box.
    for (const char* text : {"", "0", "ab"}) {
        ReadNews(14, "62", text);
        EXPECT_EQ(InView(&g_messgScreen.pageLabels[1]), std::strlen(text) > 1)
            << '"' << text << '"';
    }
}

TEST_F(News, WhatTheSenderFieldNames) {
    MessgScreen& m = g_messgScreen;
    // Page 5 without its picture: the body moves up.
    ReadNews(11, "nothing-of-that-name");
    EXPECT_FALSE(InView(&m.picture));
    // With a picture the body starts at 232, which is the picture's top of 62 plus 170 rows.
    // Without one it starts at 56. The picture is then read again to show that the shared label
    // moves back down.
    EXPECT_EQ(m.pageLabels[2].top, 56);
    ReadNews(11, "61");
    EXPECT_EQ(m.pageLabels[2].top, 232);
    // A name that tries to leave the folder is refused by the opener.
    ReadNews(11, "../News/61");
    EXPECT_FALSE(InView(&m.picture));

    // Page 18 with "0": the withheld photo, which fills the page's width.
    ReadNews(18, "0");
    ASSERT_TRUE(InView(&m.picture));
    // The bank and its first frame are asserted, not just expected, because the next line reads
    // through both.
    ASSERT_TRUE(m.picture.ownBank && m.picture.ownBank->Frame(0));
    EXPECT_EQ(m.picture.ownBank->Frame(0)->width, 462);
    // Kind 16 has the same layout as 18, but "0" stands for the withheld photo on 18 alone.
    ReadNews(16, "0");
    EXPECT_FALSE(InView(&m.picture));

    // Page 4 plays its sound once on the voice channel, from the video directory.
    const std::string wave = harness::ReadBytes(LARKMOOR_SAMPLE_DIR "/video/70");
    ASSERT_GT(wave.size(), 44u);
    // Cleared before the page opens, so that only what this page starts is counted. The three
    // frames after it would show a sound started again on each frame.
    h().audio.plays.clear();
    ReadNews(21, "70");
    h().RunFrames(3, 0);
    int plays = 0;
    // The sound is recognised by its voice and its length: the file's size less the 44 bytes of
    // header. The size check above keeps that subtraction from wrapping below zero.
    for (const auto& p : h().audio.plays) plays += p.voice == 5 && p.bytes == wave.size() - 44;
    EXPECT_EQ(plays, 1);
    // Next or previous stops it.
    const UiEvent next = Event(MessgScreen::kNextCommand);
    g_messgScreen.HandleEvent(&next);
    EXPECT_EQ(h().audio.stops.back(), 5);
}

TEST_F(News, TextAndPicturesStayInsideThePage) {
    screenfix::DataCopy copy;
    copy.OwnFolder("News");
    // A picture wider than the page, of one colour.
    const u16 red = 0xF800 | 0x0020;
    // The art is 470 wide on a page of 462. Its colour is the marker counted below, so nothing
    // else on the panel may use it.
    ASSERT_TRUE(
        mkdata::WriteSpriteSet(copy.Data() + "/News", "wide", {mkdata::SpriteArt(470, 100, red)}));
    // A default sender as long as its field allows.
    std::string email = std::string(35, 'W') + "\r\n";
    // Only the first line of the sample file is replaced, by 35 wide letters; the rest is kept
    // from after its first line break.
    email += harness::ReadBytes(LARKMOOR_SAMPLE_DIR "/data/email.src")
                 .substr(harness::ReadBytes(LARKMOOR_SAMPLE_DIR "/data/email.src").find('\n') + 1);
    copy.Write("email.src", email);
    copy.Use();
    const u32 line = static_cast<u32>(g_game.productLine);
    ASSERT_EQ(line, 0u);

    ReadNews(11, "wide");
    MessgScreen& m = g_messgScreen;
    // The picture is in the view's list and still may not draw a single pixel: one that is too
    // wide is left out whole, not cut at the edge.
    EXPECT_TRUE(InView(&m.picture));
    h().RunFrames(1, 0);
    const Surface& panel = g_display.panel;
    int reds = 0;
    for (int y = 0; y < Display::kPanelHeight; ++y)
        for (int x = 0; x < Display::kPanelWidth; ++x) reds += panel.Row(y)[x] == red;
    EXPECT_EQ(reds, 0);

    // The offer's sender line runs into the page's right edge and is cut there.
    mailfix::ClearMail();
    Read(Deliver({12, 52, 0, 0, 2001, "An offer", "1"}));
    h().RunFrames(1, 0);
    // Columns 440 to 461 are the last 22 of the page, so ink here shows that the line reaches the
    // edge.
    EXPECT_GT(Inked(440, 20, 461, 36), 0);

    // A report of 1,200 bytes of short lines fills the page to its last row.
    std::string report;
    while (report.size() + 4 <= static_cast<size_t>(kResearchReportRead)) report += "abc\n";
    // Writes straight into the slot, without a file. At 1,200 bytes the loop above gives 300 lines
    // of four bytes, and the extra byte copied here is the terminator.
    std::memcpy(g_researchReports[1], report.c_str(), report.size() + 1);
    mailfix::ClearMail();
    Read(Deliver({0, 41, 0, 0, 2001}));
    // Tab 1 shows report slot 1, the history report filled above.
    const UiEvent history = Event(MessgScreen::kFirstTab + 1);
    g_messgScreen.HandleEvent(&history);
    h().RunFrames(1, 0);
    EXPECT_GT(Inked(20, 785, 60, 799), 0);
    // The message screen is left first. The directories are put back before the reports are
    // loaded, because loading reads through them; this also replaces the report written by hand.
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
    g_directories = directories;
    LoadResearchReports(0);
}

TEST_F(News, TheVideoButtons) {
    MessgScreen& m = g_messgScreen;
    ReadNews(31, "71");
    ASSERT_TRUE(m.video.playing);
    // Added before the frame and the buttons, which draw over it.
    int video = -1, frame = -1;
    // The order in the widget list is the drawing order, so the lower index lies underneath.
    for (u16 i = 0; i < m.widgetCount; ++i) {
        if (m.widgets[i] == &m.video) video = i;
        if (m.widgets[i] == &m.framePieces[0]) frame = i;
    }
    EXPECT_LT(video, frame);
    // Ten frames of 40 ms make 400 ms of play, enough for more than five pictures.
    h().RunFrames(10, 40);
    EXPECT_GT(g_videoStream.PicturesShown(), 5);
    // Between two pictures the background is painted over it, and the picture again over that.
    const int shown = g_videoStream.PicturesShown();
    h().RunFrames(2, 0);
    EXPECT_EQ(g_videoStream.PicturesShown(), shown);
    // The top five bits of a 5-6-5 pixel are its red, from 0 to 31, so this asks for more than
    // half.
    EXPECT_GT(screenfix::Pixel(400, 240) >> 11, 16);  // the clip's orange, not the page's blue

    const UiEvent restart = Event(MessgScreen::kVideoRestart);
    m.HandleEvent(&restart);
    // A restarted video must go back to the bottom of the list, or it would cover the frame and
    // the buttons. Its picture count starts again too: one frame with no time passing shows
    // picture 1.
    EXPECT_EQ(m.widgets[0], &m.video);
    h().RunFrames(1, 0);
    EXPECT_EQ(g_videoStream.PicturesShown(), 1);
    EXPECT_TRUE(m.video.playing);

    const UiEvent stop = Event(MessgScreen::kVideoStop);
    m.HandleEvent(&stop);
    EXPECT_EQ(Listed(m, &m.video), 0);
    EXPECT_FALSE(m.video.playing);
    EXPECT_FALSE(g_videoStream.IsOpen());
    // Frames with time passing must still run once the stream is closed.
    h().RunFrames(2, 40);

    // A name no video has: the page stands without it.
    ReadNews(32, "not-a-video");
    EXPECT_FALSE(m.video.playing);

    ReadNews(32, "72");
    ASSERT_TRUE(m.video.playing);
    const UiEvent full = Event(MessgScreen::kVideoFullScreen);
    m.HandleEvent(&full);
    ASSERT_EQ(h().CurrentScreen(), &g_videoScreen);
    EXPECT_STREQ(g_videoScreen.fileName, "72");
    h().RunFrames(3, 40);
    // Ending the stream is enough to leave the full screen. The way back leads to the inbox, the
    // same screen Read names as the return screen, and the display must have its normal width
    // again.
    g_videoStream.Stop();
    h().RunFrames(2, 0);
    EXPECT_EQ(h().CurrentScreen(), &g_inboxScreen);
    EXPECT_EQ(g_display.width, Display::kWidth);
}

TEST_F(News, TheBooksNameArtThatFitsTheirPages) {
    // The page's picture place, by kind: its left, and the room it has below the title.
    const struct {
        u8 kind;
        // Here w is a right limit counted from the page's left, not the picture's own width: for
        // kind 14, 10 plus the width may reach 228, so 218 columns fit. The height h counts from
        // y: 10 + 236 = 246, where that page's body starts.
        int x, y, w, h;
    } kPlaces[] = {{11, 0, 62, 462, 170},
                   {15, 0, 24, 170, 240},
                   {14, 10, 10, 228, 236},
                   {16, 0, 12, 462, 181},
                   {18, 0, 12, 462, 181}};
    std::set<int> kinds;
    for (i32 line = 0; line < 3; ++line) {
        mailfix::ClearMail();
        ASSERT_GT(LoadScenarioBook(line), 0);
        for (i32 i = 0; i < g_mailStore.count; ++i) {
            const MailRecord& m = g_mailStore.records[i];
            SCOPED_TRACE(std::string(m.subject) + " from " + m.sender);
            kinds.insert(m.kind);
            if (m.kind == 21 || m.kind == 31 || m.kind == 32) {
                const std::string name = m.sender;
                // Video "25" belongs to the game over of reason 1, so no mail may name it.
                EXPECT_NE(name, "25");
                // A file that is not there reads as empty, so the size check covers that case too.
                EXPECT_GT(harness::ReadBytes(LARKMOOR_SAMPLE_DIR "/video/" + name).size(), 1000u);
                continue;
            }
            for (const auto& p : kPlaces) {
                if (p.kind != m.kind) continue;
                SpriteWidget w;
                // Repeats the rule of page 18, where "0" stands for the withheld photo, stored as
                // "666".
                const char* name = m.kind == 18 && std::string(m.sender) == "0" ? "666" : m.sender;
                ASSERT_TRUE(w.Load(name, kDataNews));
                const SpriteFrame* f = w.ownBank->Frame(0);
                ASSERT_NE(f, nullptr);
                EXPECT_LE(p.x + f->width, p.w);
                EXPECT_LE(f->height, p.h);
            }
        }
    }
    // Asks that each of these kinds occurs in at least one of the three books, so the checks above
    // cannot pass merely because a kind never came up.
    for (int k : {11, 12, 14, 15, 16, 17, 18, 21, 31, 32, 51, 52}) EXPECT_TRUE(kinds.count(k)) << k;
}

// The lines a label's text takes in its box, and the widest of them; one line unwrapped.
struct Laid {
    int lines = 0, widest = 0;
};
// Measures with the game's own width and wrapping functions. A label without font or text gives no
// lines and no width.
Laid LayOut(const TextLabel& l) {
    Laid out;
    if (!l.font || !l.text) return out;
    auto width = [&](u32 start, u32 count) { return TextRunWidth(*l.font, l.text + start, count); };
    if (!l.wrap) return {1, width(0, l.length)};
    // The callback captures nothing and gets its data through a plain pointer, so the result and
    // the measuring lambda travel in this struct. Both live on this function's stack.
    struct Context {
        Laid* out;
        decltype(width)* measure;
    } c{&out, &width};
    LayOutWrapped(
        *l.font, l.text, l.length, static_cast<i32>(l.right) - l.left,
        [](void* p, const TextRun& run) {
            auto* c = static_cast<Context*>(p);
            c->out->lines = std::max(c->out->lines, run.line + 1);
            // A run's right end counts, not its width alone, because a run may start further along
            // the line.
            c->out->widest = std::max(c->out->widest, run.x + (*c->measure)(run.start, run.count));
        },
        &c);
    return out;
}

TEST_F(News, TheBooksHeadlinesAndShortTextsFitTheirBoxes) {
    MessgScreen& m = g_messgScreen;
    for (i32 line = 0; line < 3; ++line) {
        mailfix::ClearMail();
        ASSERT_GT(LoadScenarioBook(line), 0);
        for (i32 i = 0; i < g_mailStore.count; ++i) {
            MailRecord& mail = g_mailStore.records[i];
            const u8 page = MessageKindToPage(mail.kind);
            // The range test depends on the order of the page constants. The two video pages lie
            // inside the range and are skipped by name.
            if (page < kPageNewsBbq || page > kPageNewsWr2 || page == kPageNewsVideo ||
                page == kPageNewsVideoBbq)
                continue;
            SCOPED_TRACE(std::string(mail.subject) + " / " + mail.shortText);
            Read(&mail);
            for (const TextLabel* l : {&m.pageLabels[0], &m.pageLabels[1]}) {
                if (!InView(l)) continue;
                const SpriteFrame* blank = l->font ? l->font->Frame(0) : nullptr;
                ASSERT_NE(blank, nullptr);
                const Laid laid = LayOut(*l);
                // Inside the page and inside the box: no line cut, none over the next text.
                EXPECT_LE(l->left + laid.widest, Display::kPanelWidth);
                // Both edges belong to the box: 228 to 463 is 236 columns.
                EXPECT_LE(laid.widest, l->right - l->left + 1);
                if (l->wrap) {
                    // A box from 137 to 172 has 36 rows, and this allows 38, two more than the
                    // box. The height of the font's first frame serves as the line height.
                    EXPECT_LE(laid.lines * blank->height, l->bottom - l->top + 3)
                        << laid.lines << " lines";
                }
            }
        }
    }
    // The last mail read was a record of the store cleared here, so the message screen is left as
    // well.
    mailfix::ClearMail();
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
}

class Reports : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(g_researchCaptions, 0, sizeof g_researchCaptions);
        // A marker: a load that finds no caption must leave it standing.
        std::strcpy(g_researchCaptions[1], "kept");
        g_directories.Set((dir.Path() + "/").c_str(), "", (dir.Path() + "/user/").c_str());
    }
    // A failed assertion here ends only this helper; the test goes on, marked as failed.
    void Write(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(harness::WriteBytes(dir.Path() + "/" + name, bytes));
    }
    harness::TempDir dir;
};

TEST_F(Reports, EachSlotKeepsAtMostItsShareOfItsFile) {
    std::string long1500;
    // The repeating alphabet shows where a text was cut, which a single repeated letter would not.
    for (int i = 0; i < 1500; ++i) long1500 += static_cast<char>('a' + i % 26);
    Write("RI2_future.src", "");
    Write("RI2_history.src", long1500.substr(0, 1200));
    Write("RI2_finance.src", long1500);
    Write("RI2_competition.src", "a\r\nb\r\n");
    // Old text in each slot tells a slot that was emptied from one that was never touched. The
    // files fill the slots in the order future, history, finance, partnerships, competition.
    for (char* slot : g_researchReports) std::strcpy(slot, "old");
    testing::internal::CaptureStderr();
    LoadResearchReports(1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::strlen(g_researchReports[0]), 0u);
    EXPECT_EQ(std::string(g_researchReports[1]), long1500.substr(0, 1200));
    EXPECT_EQ(std::string(g_researchReports[2]), long1500.substr(0, 1200));
    EXPECT_EQ(std::strlen(g_researchReports[3]), 0u);            // partnerships is missing
    EXPECT_EQ(std::string(g_researchReports[4]), "a\r\nb\r\n");  // read as it is
    EXPECT_STREQ(g_researchCaptions[1], "kept");                 // no "initialreport2.src"
    EXPECT_STREQ(ResearchReportFile(2, 14), "RI3_hidden.src");
    EXPECT_STREQ(ResearchReportFile(0, 11), "RI1_rivalA.src");
    EXPECT_EQ(ResearchReportFile(3, 1), nullptr);
    EXPECT_EQ(ResearchReportFile(0, 15), nullptr);
}

TEST_F(Reports, TheSecondCaptionIsTheLinesLine) {
    Write("initialreport2.src", "Phones\r\nConsoles\r\nBoxes\r\n");
    testing::internal::CaptureStderr();
    for (i32 line = 0; line < 3; ++line) {
        LoadResearchReports(line);
        EXPECT_STREQ(g_researchCaptions[1], line == 0   ? "Phones"
                                            : line == 1 ? "Consoles"
                                                        : "Boxes");
    }
    Write("initialreport2.src", "Phones only\r\n");
    LoadResearchReports(2);
    EXPECT_STREQ(g_researchCaptions[1], "Boxes");  // too short for line 3: kept
    // Set after the valid loads, which write the slots. Lines -1 and 3 lie just outside the range
    // and must change nothing.
    std::strcpy(g_researchReports[0], "untouched");
    LoadResearchReports(-1);
    LoadResearchReports(3);
    testing::internal::GetCapturedStderr();
    EXPECT_STREQ(g_researchReports[0], "untouched");
}

}  // namespace
