// The office screen's parts in a started game: its texts read into their slots, Enter's widget
// list and side-panel buttons by premises, the pick the frame asks for, the pending income shown
// once a day, the info bar for items and persons, the cafe art, and the ambient playlist on the
// fake clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "screens/ScreenFixture.h"
#include "office/Building.h"
#include "office/Character.h"
#include "office/CharacterPool.h"
#include "office/OfficeArt.h"
#include "office/OfficeItem.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "office/Premises.h"
#include "office/StaffNames.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "shell/InputDevices.h"
#include "shell/WindowTimers.h"
#include "sim/core/Game.h"
#include "sim/product/Product.h"
#include "sim/staff/Person.h"
#include "ui/TextFormats.h"

namespace {

// Copies exactly `length` characters, so nothing here relies on a terminator. A null text or a
// zero length both give "", which lets a test compare an emptied label with "".
std::string Text(const TextLabel& l) {
    return l.text && l.length ? std::string(l.text, l.length) : "";
}

// A wave of `bytes` bytes of sound, so a play tells which file it was.
std::string Wave(unsigned bytes) {
    // Appends the low `n` bytes of `v`, lowest byte first, as RIFF stores its numbers: 1000 in
    // four bytes is e8 03 00 00.
    auto put = [](std::string& s, unsigned v, int n) {
        for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // The header comes to 44 bytes, and the size field holds what follows it: 36 more header bytes
    // plus the samples. The format is uncompressed mono, 8 bits at 11025 Hz, so one byte is one
    // sample.
    std::string s = "RIFF";
    put(s, 36 + bytes, 4);
    s += "WAVEfmt ";
    put(s, 16, 4), put(s, 1, 2), put(s, 1, 2), put(s, 11025, 4), put(s, 11025, 4), put(s, 1, 2),
        put(s, 8, 2);
    s += "data";
    put(s, bytes, 4);
    // Samples of 8-bit waves are unsigned with their middle at 0x80, so this is silence.
    s.append(bytes, static_cast<char>(0x80));
    return s;
}
// Sound n is written with 1000 + n bytes of samples, so a recorded play of 1019 bytes was 19.wav.
// Ambient() takes the 1000 off again.
constexpr unsigned kAmbientBytes = 1000;

class OfficeScreenTest : public ::testing::Test {
protected:
    // The game is launched once and shared by the whole suite, so a test has to put back the
    // globals, texts and data files it changes. The copy is filled and put to use before the
    // launch.
    static void SetUpTestSuite() {
        ForceDirectoryWritable(WritableAnswer::Yes);
        copy_ = std::make_unique<screenfix::DataCopy>();
        copy_->OwnFolder("Sound");
        for (int n = 13; n <= 28; ++n)
            copy_->Write("Sound/" + std::to_string(n) + ".wav", Wave(kAmbientBytes + n));
        h_ = std::make_unique<harness::GameHarness>();
        copy_->Use();
        // A failed launch returns from here, so no game is started on a harness that did not come
        // up.
        ASSERT_TRUE(h_->Launch());
        h_->StartGame(2, 2);
        // The calendar stands still: no day step runs while the clock moves.
        g_game.clockRunning = 0;
    }
    // The harness goes before the data copy it was launched on, and the forced answer about the
    // folder is lifted last.
    static void TearDownTestSuite() {
        h_.reset();
        copy_.reset();
        ForceDirectoryWritable(WritableAnswer::System);
    }
    void SetUp() override {
        // A missing sound is reported once, so the memory of earlier reports is cleared; otherwise
        // a test's result would depend on those run before it.
        ResetAmbientReports();
        g_game.productReady = 0;
        ShowPremises(1);
    }
    void TearDown() override {
        // The maps are global and outlive the test, so the figures leave their cells while the
        // pool still knows them. After ResetAll this loop would find no active figure to take off.
        for (Character& c : g_characterPool.characters)
            if (c.active) c.LeaveCell();
        g_characterPool.ResetAll();
        g_app.SwitchScreen(&g_virtualDeskScreen, true);
    }

    static harness::GameHarness& h() { return *h_; }
    static OfficeScreen& S() { return g_officeScreen; }
    // The office entered afresh on a premises.
    static void ShowPremises(i32 k) {
        // Leaves the office first, so that Enter runs again even when the office is already on
        // screen.
        g_app.SwitchScreen(&g_virtualDeskScreen, true);
        g_officeView.currentMap = &g_premisesMaps[k];
        g_officeView.currentBuilding = &g_buildings[k];
        // Cleared between leaving and entering, so the record holds only what this visit started.
        h().audio.plays.clear();
        g_app.SwitchScreen(&g_officeScreen, true);
        // One frame with the clock held still, so no ambient delay is used up before the test
        // starts counting.
        h().RunFrames(1, 0);
    }
    static u8 Button(int n) { return g_interPanel.buttons[n].state; }
    // The sounds channel 3 played since the record was cleared, by number.
    static std::vector<int> Ambient() {
        // Only channel 3 counts. The premises' hum on channel 2 is passed over, and the length is
        // turned back into the number of the file.
        std::vector<int> out;
        for (const auto& p : h().audio.plays)
            if (p.voice == 3) out.push_back(static_cast<int>(p.bytes - kAmbientBytes));
        return out;
    }
    static void After(unsigned ms) {
        // The clock moves first, then a single frame lets a timer that has come due act. One call
        // therefore advances the playlist by one entry at most in these tests.
        h().Advance(ms);
        h().RunFrame();
    }

    static inline std::unique_ptr<screenfix::DataCopy> copy_;
    static inline std::unique_ptr<harness::GameHarness> h_;
};

// ---- Texts.

TEST_F(OfficeScreenTest, TextLinesGoIntoTheirSlotsCutShortOrMissing) {
    // A slot keeps 29 characters and only the line feed ends a line. A line of 29 fits whole, 40
    // are cut to 29, and a carriage return counts as a character: 28 plus the return just fit,
    // while after 29 the return is what gets cut.
    const std::string a29(29, 'a'), c28(28, 'c'), d29(29, 'd');
    const struct {
        const char* what;
        bool present;
        std::string bytes;
        std::vector<std::string> slots;
    } kCases[] = {
        {"each kind of line",
         true,
         a29 + "\n" + std::string(40, 'b') + "\ncrlf\r\n" + c28 + "\r\n" + d29 + "\r\n",
         {a29, std::string(29, 'b'), "crlf\r", c28 + "\r", d29}},
        {"a short file", true, "one\ntwo\n", {"one", "two", "", "", ""}},
        {"a missing file", false, "", {"", "", "", "", ""}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        screenfix::DataCopy own;
        if (c.present) own.Write("Moral.src", c.bytes);
        else own.Remove("Moral.src");
        own.Use();
        testing::internal::CaptureStderr();
        S().LoadTexts();
        const std::string err = testing::internal::GetCapturedStderr();
        for (int i = 0; i < kMoralLines; ++i)
            EXPECT_EQ(std::string(S().moralTexts[i]), c.slots[i]) << i;
        // A file that is not whole is named.
        EXPECT_EQ(err.find("Moral.src") != std::string::npos, c.slots[4].empty());
    }
    // The slots are global to the suite, so they are filled again from the shared copy after the
    // missing file has emptied them.
    copy_->Use();
    S().LoadTexts();
}

TEST_F(OfficeScreenTest, EachFileFillsItsTablesAndLabelsInOrder) {
    screenfix::DataCopy own;
    std::string cv, staff;
    // Each line carries its own number, so a label's text tells which line it was read from.
    for (int i = 1; i <= 13; ++i) cv += "cv" + std::to_string(i) + "\n";
    for (int i = 1; i <= 26; ++i)
        staff +=
            (i == 18 || i == 19 ? std::string(25, i == 18 ? 'p' : 'n') : "s" + std::to_string(i)) +
            "\n";
    own.Write("CV.src", cv);
    own.Write("Staff.src", staff);
    own.Write("TeamNames.src", "Ashby\nBrook\n");
    own.Use();
    S().chosenCafeLevel = 2;
    S().LoadTexts();
    copy_->Use();

    const OfficeScreen& s = S();
    const TextLabel* const captions[] = {&s.noCandidate,     &s.candidateTitle,
                                         &s.captionName,     &s.captionSpeciality,
                                         &s.captionMind,     &s.captionMoral,
                                         &s.captionSkill,    &s.captionAskedSalary,
                                         &s.personFileTitle, &s.captionSalary,
                                         &s.unshownCaption,  &s.captionFire,
                                         &s.salaryError};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(Text(*captions[i]), "cv" + std::to_string(i + 1)) << i;
    // The error text is loaded with the captions but stays hidden until there is something to
    // report.
    EXPECT_EQ(s.salaryError.shown, kHidden);
    EXPECT_EQ(Text(s.openSpaceTitle), "s1");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(std::string(s.cafeLevelNames[k]), "s" + std::to_string(k + 2));
    EXPECT_EQ(Text(s.cafeRows[0]), "s5");
    EXPECT_EQ(Text(s.cafeRows[1]), "s4");  // the chosen level's name over line 6
    EXPECT_EQ(Text(s.cafeRows[3]), "s8");
    EXPECT_EQ(Text(s.deskRows[0]), "s9");
    EXPECT_EQ(Text(s.deskRows[8]), "s17");
    // Both lines had 25 characters, and the two prefixes have different room: 19 are kept of the
    // first and 15 of the second.
    EXPECT_EQ(std::string(s.positivePrefix), std::string(19, 'p'));
    EXPECT_EQ(std::string(s.negativePrefix), std::string(15, 'n'));
    EXPECT_EQ(Text(s.productTitle), "s20");
    EXPECT_EQ(Text(s.unshownProductLabel), "s21");
    EXPECT_EQ(Text(s.productRows[0]), "s22");
    EXPECT_EQ(Text(s.productRows[1]), "s23");
    EXPECT_EQ(Text(s.incomeCaption), "s24");
    EXPECT_EQ(Text(s.incomeEstimate), "s25");
    EXPECT_EQ(Text(s.pendingCaption), "s26");
    EXPECT_EQ(s.incomeCaption.wrap, 1);
    EXPECT_EQ(s.incomeCaption.shown, kHidden);
    EXPECT_EQ(Text(s.deskChangeBLabel), "0");
    // The name pools: what the file has, the rest empty.
    EXPECT_STREQ(g_surnames[1], "Brook");
    EXPECT_STREQ(g_surnames[2], "");
    EXPECT_NE(g_femaleFirstNames[149][0], '\0');  // the sample's pool, read whole

    // Back to level 0 and the shared texts, which the following tests expect.
    S().chosenCafeLevel = 0;
    S().LoadTexts();
}

// ---- Enter.

TEST_F(OfficeScreenTest, EnterListsTheWidgetsInTheirOrderAndSetsThePanelByPremises) {
    // The list is compared by address and position, so a widget that Enter adds, drops or moves
    // has to be changed here too. The premises buttons stand in the order 2, 3, 0, 1.
    const OfficeScreen& s = S();
    // clang-format off
    const Widget* const expected[] = {
        &s.barBackground, &s.skillBar, &s.strip, &s.skillFill, &s.infoLine1, &s.infoLine2, &s.orderLine1,
        &s.orderLine2, &s.secondStrip, &s.deskButton, &s.helpButton, &s.premisesButtons[2], &s.premisesButtons[3],
        &s.premisesButtons[0], &s.premisesButtons[1], &s.edgeZones[0], &s.edgeZones[1], &s.edgeZones[2],
        &s.edgeZones[3], &s.edgeZones[4], &s.edgeZones[5], &s.edgeZones[6], &s.edgeZones[7],
        &g_interPanel.buttons[0], &g_interPanel.buttons[1], &g_interPanel.buttons[2], &g_interPanel.buttons[3],
        &g_interPanel.buttons[4], &g_interPanel.mailZone};
    // The ids do not simply count up with the index: zone 0 sends 200 and zone 1 sends 199.
    const u16 zoneCommands[8] = {200, 199, 201, 202, 203, 204, 205, 206};

    // Premises 0 gives button 2 another frame and command and enables it. A ready product enables
    // button 0 there, but not on premises 3, which the last case shows.
    const struct {
        i32 premises;
        i32 productReady;
        u16 button2Frame, button2Command;
        u8 states[5];
        const char* loop;
    } kCases[] = {
        {1, 0, 52, 3306, {kStateDisabled, kStateDisabled, kStateDisabled, kStateNormal, kStateDisabled}, "11.wav"},
        {0, 0, 324, 4324, {kStateDisabled, kStateDisabled, kStateNormal, kStateNormal, kStateDisabled}, "12.wav"},
        {0, 1, 324, 4324, {kStateNormal, kStateDisabled, kStateNormal, kStateNormal, kStateDisabled}, "12.wav"},
        {3, 1, 52, 3306, {kStateDisabled, kStateDisabled, kStateDisabled, kStateNormal, kStateDisabled}, "11.wav"},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << "premises " << c.premises << ", ready " << c.productReady);
        // Set before the entry, since Enter is what works out the button states from it.
        g_game.productReady = c.productReady;
        ShowPremises(c.premises);
        // A wrong count ends the test here, before the loop below compares entries past the end of
        // the list.
        ASSERT_EQ(s.widgetCount, std::size(expected));
        for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(s.widgets[i], expected[i]) << i;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(s.edgeZones[i].event.id, zoneCommands[i]);
        const u16 frames[5] = {44, 48, c.button2Frame, 56, 60};
        const u16 commands[5] = {3307, 3308, c.button2Command, 3309, 3305};
        for (int b = 0; b < 5; ++b) {
            EXPECT_EQ(g_interPanel.buttons[b].firstFrame, frames[b]) << b;
            EXPECT_EQ(g_interPanel.buttons[b].event.id, commands[b]) << b;
            EXPECT_EQ(Button(b), c.states[b]) << b;
        }
        for (i32 k = 0; k < 4; ++k)
            EXPECT_EQ(s.premisesButtons[k].shown, k == c.premises ? kShownInert : kShown) << k;
        // The hum loops on channel 2.
        const auto& plays = h().audio.plays;
        const std::string hum = harness::ReadBytes(copy_->Data() + "/Sound/" + c.loop);
        bool looped = false;
        // A play records the bytes of sound without the 44 bytes of header, so adding them back
        // must give the size of the hum's file.
        for (const auto& p : plays) looped |= p.voice == 2 && p.loop && p.bytes + 44 == hum.size();
        EXPECT_TRUE(looped);
    }
}

TEST_F(OfficeScreenTest, ASelectionLeftFromTheLastVisitIsShownAsNone) {
    Character* c = g_characterPool.Allocate();
    ASSERT_NE(c, nullptr);
    c->person = 20;
    c->map = &g_premisesMaps[1];
    // The figure is placed by hand, entered into its cell and clicked, which leaves a real
    // selection behind when the screen is left.
    c->PlaceAt(81, 76, 0);
    c->EnterCell();
    c->OnClick();
    ASSERT_EQ(g_officeView.selectedCharacter, c);
    ASSERT_EQ(c->selected, 1);
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
    g_app.SwitchScreen(&g_officeScreen, true);
    EXPECT_EQ(g_officeView.selectedCharacter, nullptr);
    EXPECT_EQ(c->selected, 0);
    // The selection must be gone from the map as well as from the view: the figure's marker no
    // longer occupies the cell it was clicked on.
    EXPECT_FALSE(g_premisesMaps[1].cells[81][76].HasOccupant(&c->marker));
    for (const Widget* w :
         {static_cast<const Widget*>(&S().barBackground),
          static_cast<const Widget*>(&S().infoLine1), static_cast<const Widget*>(&S().skillFill)})
        EXPECT_EQ(w->shown, kHidden);
}

// ---- The frame.

TEST_F(OfficeScreenTest, ALeftPressPicksOnlyOverTheMapWithThePanelClosed) {
    // Row 539 is the last that belongs to the map and 540 the first below it. The open panel
    // blocks a pick even on a row that would otherwise count.
    const struct {
        u16 panel;
        int y;
        bool picks;
    } kCases[] = {
        {InterPanel::kClosed, 539, true},
        {InterPanel::kOpen, 539, false},
        {InterPanel::kClosed, 540, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "panel " << c.panel << ", y " << c.y);
        // The pointer is moved and a frame run before the count is taken, so whatever the movement
        // itself posts is not mistaken for the pick's answer.
        h().MoveMouse(500, c.y);
        h().RunFrame();
        g_interPanel.state = c.panel;
        const u16 posted = g_eventQueue.PostedCount();
        // The press is set just around one Draw call, so a single frame sees it and later frames
        // do not pick again.
        g_input.leftPressed = 1;
        S().Draw();
        g_input.leftPressed = 0;
        // A pick answers with the sprite's event or 307; no pick posts nothing.
        EXPECT_EQ(g_eventQueue.PostedCount() - posted, c.picks ? 1 : 0);
        // The request is used up within the same Draw, whether or not a pick was made; one left
        // standing would be answered on a later frame.
        EXPECT_EQ(g_premisesMaps[1].pickRequest, 0);
        g_interPanel.state = InterPanel::kClosed;
    }
}

TEST_F(OfficeScreenTest, ThePendingIncomeIsFormattedOncePerDay) {
    SetNumberFormat('.', ',', '$');
    Product& own = g_products[g_ownSlot.companyCopy];
    const f32 kept = own.stock;
    const i32 day = g_game.dayOfMonth;
    // The amount is rounded to a whole number before it is formatted: 1234.4 becomes 1.234,00, and
    // 99.6 further down becomes 100,00.
    own.stock = 1234.4f;
    ShowPremises(1);
    EXPECT_EQ(Text(S().pendingIncome), "1.234,00");
    own.stock = 99.6f;
    // The stock has changed but the day has not, so the text stays as it was.
    S().Draw();
    EXPECT_EQ(Text(S().pendingIncome), "1.234,00");  // the same day
    // The remainder wraps the day within 0 to 21. The offsets 1, 2 and 3 used in turn give a
    // different day each time, which is what makes Draw format again.
    g_game.dayOfMonth = (day + 1) % 22;
    S().Draw();
    EXPECT_EQ(Text(S().pendingIncome), "100,00");
    // A value beyond any amount is held, and one that is none shows 0.
    own.stock = std::numeric_limits<f32>::max();
    g_game.dayOfMonth = (day + 2) % 22;
    S().Draw();
    EXPECT_GT(S().pendingIncome.length, 0u);
    EXPECT_LE(S().pendingIncome.length, TextLabel::kAmountBufferSize);
    own.stock = std::numeric_limits<f32>::quiet_NaN();
    g_game.dayOfMonth = (day + 3) % 22;
    S().Draw();
    EXPECT_EQ(Text(S().pendingIncome), "0,00");
    // The product, the day and the separators are shared with the other tests, so they are put
    // back.
    own.stock = kept;
    g_game.dayOfMonth = day;
    ResetTextFormats();
}

// ---- The info bar.

TEST_F(OfficeScreenTest, AnItemShowsItsTaskNamesAndTheRemoveButtonByItsFlag) {
    const std::string none;
    // The desk stays without the remove button although its flag is set. A type beyond the table
    // loses both names but keeps the button, and a line beyond the table loses only the second
    // name, which depends on the production line.
    const struct {
        const char* what;
        i32 type, line, mode;
        u8 removable;
        bool highlighted;
        i32 a, b;  // task-name entries shown, -1 none
        u8 remove;
    } kCases[] = {
        {"break room", 16, 2, 0, 1, true, 2, -1, kStateNormal},
        {"open-space desk A", 21, 2, 0, 1, true, 30, 32, kStateDisabled},
        {"research of the line", 2, 2, 0, 1, true, 0, 26, kStateNormal},
        {"a region's office", 12, 2, 0, 1, true, 3, 11, kStateNormal},
        {"a preset item", 8, 2, 0, 0, true, 4, 15, kStateDisabled},
        {"nothing highlighted", 8, 2, 0, 1, false, -1, -1, kStateDisabled},
        {"a type beyond the table", 30, 2, 0, 1, true, -1, -1, kStateNormal},
        {"a line beyond the table", 1, 7, 0, 1, true, 0, -1, kStateNormal},
    };
    const i32 line = g_game.productLine;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        OfficeItem item;
        item.objectType = static_cast<u8>(c.type);
        item.removable = c.removable;
        g_game.productLine = c.line;
        g_officeView.highlightedItem = c.highlighted ? &item : nullptr;
        g_officeView.highlightMap = nullptr;
        // With 0 the item comes from the view's highlight and fills the info lines. With 1, as in
        // the call after the loop, it is the item passed in, and it fills the order lines.
        S().ShowItemInfo(0, nullptr);
        EXPECT_EQ(S().infoLine1.shown, c.a >= 0 ? kShown : kHidden);
        EXPECT_EQ(S().infoLine2.shown, c.b >= 0 ? kShown : kHidden);
        // The index is looked up only where a name is expected, as -1 is no entry of the table.
        if (c.a >= 0) {
            EXPECT_EQ(Text(S().infoLine1), g_taskNames[c.a]);
        }
        if (c.b >= 0) {
            EXPECT_EQ(Text(S().infoLine2), g_taskNames[c.b]);
        }
        EXPECT_EQ(S().orderLine1.shown, kHidden);
        EXPECT_EQ(S().strip.anim.frame, 1);
        EXPECT_EQ(Button(4), c.remove);
        EXPECT_EQ(Button(2), kStateNormal);
        EXPECT_EQ(Button(1), kStateDisabled);
    }
    // Under a person, the workplace goes into the order lines.
    OfficeItem item;
    item.objectType = 2;
    g_game.productLine = 2;
    S().ShowItemInfo(1, &item);
    EXPECT_EQ(S().barBackground.anim.frame, 1);
    EXPECT_EQ(S().secondStrip.shown, kShown);
    EXPECT_EQ(Text(S().orderLine1), g_taskNames[0]);
    EXPECT_EQ(Text(S().orderLine2), g_taskNames[26]);
    g_game.productLine = line;
    // The items live on this test's stack, so none may stay highlighted after it.
    g_officeView.highlightedItem = nullptr;
}

TEST_F(OfficeScreenTest, APersonShowsItsNameAndASkillFillCutFromTheRight) {
    const f32 nan = std::numeric_limits<f32>::quiet_NaN(),
              inf = std::numeric_limits<f32>::infinity();
    // The bar is 82 pixels wide and the cut is 82 less the skill: 50 leaves 32 to cut. A skill of
    // 82 or more cuts nothing, 81.9 leaves 0.1, which comes to 0, and -5 gives 87, more than the
    // bar itself. NaN and both infinities count as 0.
    const struct {
        f32 skill;
        u16 cut;
    } kSkills[] = {{0, 82},   {50, 32},  {82, 0},    {90, 0},   {-5, 87},
                   {nan, 82}, {inf, 82}, {-inf, 82}, {81.9f, 0}};
    Character* c = g_characterPool.Allocate();
    ASSERT_NE(c, nullptr);
    c->person = 30;
    c->map = &g_premisesMaps[1];
    Person& p = g_persons[30];
    p.firstName = 5;
    p.surname = 6;
    // This flag takes the first name from the female pool, which the name check below relies on.
    p.female = 1;
    Surface& back = g_display.backBuffer;
    // The fill is drawn directly, without a frame of the screen, so it needs a surface to draw on.
    S().target = &back;
    for (const auto& k : kSkills) {
        SCOPED_TRACE(k.skill);
        p.skill = k.skill;
        g_officeView.selectedCharacter = c;
        S().ShowPersonPanel();
        EXPECT_EQ(S().skillFill.cutRight, k.cut);
        EXPECT_EQ(S().skillFill.shown, kShown);
        // The fill shows as far as the skill reaches, and not at all for a cut of the whole bar.
        for (int y = 15; y < 23; ++y)
            for (int x = 50; x < 140; ++x) back.Row(y)[x] = 0;
        S().skillFill.Draw(&S());
        int lit = 0, beyond = 0;
        // For a skill of 50 the limit is 50 + 82 - 32 = 100, so pixels from 50 to 99 are lit and
        // those from 100 on lie beyond. The scan runs to 139, past the bar's end at 131, to catch
        // a fill that is drawn too wide.
        for (int y = 15; y < 23; ++y)
            for (int x = 50; x < 140; ++x)
                if (back.Row(y)[x] != 0) ++(x < 50 + 82 - k.cut ? lit : beyond);
        EXPECT_EQ(lit > 0, k.cut < 82);
        EXPECT_EQ(beyond, 0);
    }
    EXPECT_EQ(Text(S().infoLine1), std::string(g_femaleFirstNames[5]) + " " + g_surnames[6]);
    EXPECT_EQ(Button(1), kStateNormal);
    EXPECT_EQ(Button(0), kStateDisabled);
    EXPECT_EQ(Button(4), kStateDisabled);

    // An index outside its table names nobody.
    const struct {
        u16 person;
        i32 firstName, surname;
    } kBad[] = {{30, 150, 6}, {30, -1, 6}, {30, 5, 400}, {0, 5, 6}, {601, 5, 6}};
    // The first three cases spoil one name index each, 150 being just past the last first name.
    // The last two keep good names and spoil the person's own number.
    for (const auto& b : kBad) {
        c->person = b.person;
        p.firstName = b.firstName;
        p.surname = b.surname;
        S().ShowPersonPanel();
        EXPECT_EQ(S().infoLine1.length, 0u) << b.person << " " << b.firstName << " " << b.surname;
    }
    g_officeView.selectedCharacter = nullptr;
}

// ---- The cafe art.

TEST_F(OfficeScreenTest, TheCafeArtIsLoadedForANewLevelOnly) {
    // The pixels of a set, to tell which level the Cafe0 set holds.
    auto pixels = [](const SpriteImage& image) {
        return image.loaded && image.data
                   ? std::vector<u16>(image.data.get(), image.data.get() + image.size)
                   : std::vector<u16>{};
    };
    // Loads a set into a widget of its own, apart from the office's art, so there is something
    // independent to compare with.
    auto art = [&](const char* name) {
        SpriteWidget w;
        w.Load(name, kDataRoot);
        return w.ownImage ? pixels(*w.ownImage) : std::vector<u16>{};
    };
    const std::vector<u16> level1 = art("Cafe1"), level2 = art("Cafe2");
    // With empty or equal sets the comparisons below would hold whatever was loaded, so the test
    // stops here.
    ASSERT_FALSE(level1.empty());
    ASSERT_NE(level1, level2);
    // Starts from level 0, so that level 1 is a change and has to be read.
    S().LoadCafeGraphics(0);

    S().LoadCafeGraphics(1);
    EXPECT_EQ(g_officeView.cafeLevel, 1);
    EXPECT_EQ(pixels(Art(kArtCafe0).image), level1);
    // The same level again reads nothing, even when its files changed meanwhile.
    screenfix::DataCopy own;
    // Cafe1's files now hold the pictures of Cafe2, so a second read of level 1 would show up as
    // level2's pixels.
    for (const char* ext : {".gfx", ".bnk", ".dsc"})
        own.Write(std::string("Cafe1") + ext, harness::ReadBytes(own.Data() + "/Cafe2" + ext));
    own.Use();
    S().LoadCafeGraphics(1);
    EXPECT_EQ(pixels(Art(kArtCafe0).image), level1);
    copy_->Use();
    // A level without art only empties the set.
    for (i32 level : {3, -1}) {
        S().LoadCafeGraphics(level);
        EXPECT_EQ(g_officeView.cafeLevel, level);
        EXPECT_FALSE(ArtBank(kArtCafe0).loaded);
        EXPECT_TRUE(pixels(Art(kArtCafe0).image).empty());
    }
    // The set was emptied by level -1, so asking for level 0 is a change and brings the art back
    // for the tests that follow.
    S().LoadCafeGraphics(0);
    EXPECT_TRUE(ArtBank(kArtCafe0).loaded);
}

// ---- The ambient sounds.

TEST_F(OfficeScreenTest, ThePlaylistPlaysEachEntryAfterTheDelayOfTheOneBefore) {
    // Entry 12 of premises 1 is sound 19, and the timer waits its 4000 ms.
    g_ambientIndex = 12;
    ShowPremises(1);
    EXPECT_EQ(Ambient(), std::vector<int>{19});
    // One millisecond short of the delay nothing new may play; the next call completes the 4000.
    After(3999);
    EXPECT_EQ(Ambient(), std::vector<int>{19});
    After(1);
    EXPECT_EQ(Ambient(), (std::vector<int>{19, 22}));  // entry 13, then 5000 ms
    // Entry 14 starts after entry 13's 5000 ms. The steps are separate because each delay is
    // counted from the sound before it.
    After(5000);
    After(7000);  // entry 14's delay, then entry 0
    EXPECT_EQ(Ambient(), (std::vector<int>{19, 22, 21, 19}));
    // The index names the entry to be played next: after entry 14 the list began again with entry
    // 0, so it now stands at 1.
    EXPECT_EQ(g_ambientIndex, 1);

    // A change of premises after entry 4 goes on with entry 5 of the new list.
    g_ambientIndex = 4;
    ShowPremises(1);
    EXPECT_EQ(Ambient(), std::vector<int>{23});
    g_officeView.currentMap = &g_premisesMaps[2];
    // The record is not cleared here, so 23 from the old premises stays in front of 26 from the
    // new one.
    StartAmbientPlaylist();
    EXPECT_EQ(Ambient(), (std::vector<int>{23, 26}));

    // The timer also runs while the window is inactive.
    h().platform.PushEvent(plat::EventType::Deactivate);
    h().RunFrames(1, 0);
    h().audio.plays.clear();
    h().Advance(5000);  // entry 5's delay
    h().RunFrames(1, 0);
    EXPECT_EQ(Ambient(), std::vector<int>{25});
    h().platform.PushEvent(plat::EventType::Activate);
    h().RunFrames(1, 0);

    // Leaving stops it.
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
    h().audio.plays.clear();
    // Each step is as long as the longest delay these tests wait for, so a timer still running
    // would have played something.
    for (int i = 0; i < 4; ++i) After(8000);
    EXPECT_TRUE(Ambient().empty());
}

TEST_F(OfficeScreenTest, AMissingSoundIsSilentReportedOnceAndThePlaylistGoesOn) {
    // The file goes from the copy that the whole suite shares, so it is written back at the end.
    copy_->Remove("Sound/21.wav");
    // Premises 1: entries 2 to 5 are 21, 22, 23, 21.
    g_ambientIndex = 2;
    testing::internal::CaptureStderr();
    ShowPremises(1);
    EXPECT_TRUE(Ambient().empty());
    // Entry 2 made no sound, yet its 5000 ms are waited before 22 plays. Then 7000 ms lead to 23,
    // and 8000 ms to entry 5, the missing 21 again.
    After(5000);
    After(7000);
    After(8000);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Ambient(), (std::vector<int>{22, 23}));
    EXPECT_EQ(g_ambientIndex, 6);
    size_t reports = 0;
    // The search resumes one character after each hit, so it counts the mentions. The file was
    // asked for twice, by entries 2 and 5, and may be named once.
    for (size_t at = err.find("21.wav"); at != std::string::npos; at = err.find("21.wav", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u);
    copy_->Write("Sound/21.wav", Wave(kAmbientBytes + 21));
}

}  // namespace
