// The company web sites: the address line, the products page of the own company and of rivals,
// the figures, the texts of a short file, and the mail form, whose text other machines of the
// in-process network receive.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "screens/NetworkFixture.h"
#include "ui/TextLabel.h"
#include "viewer3d/ComponentTexts.h"

namespace {

using netfix::TextsFrom;
using nettest::LoopPeer;

class Site : public netfix::NetworkGame {
protected:
    void OpenSite(i32 slot) {
        g_siteScreen.viewedCompany = static_cast<u8>(slot);
        Open(g_siteScreen);
    }
    void Send(u16 id, u32 kind = kEventReleased) { Handle(g_siteScreen, id, kind); }
    static bool Shows(const Widget& w) { return mailfix::Listed(g_siteScreen, &w) == 1; }
    // A rival's product on sale in every region.
    static void OnSale(i32 slot) {
        for (int r = 0; r < 5; ++r) g_products[slot].price[r] = 100.0f;
    }
};

TEST_F(Site, TheAddressIsTheNameInCapitalsWithoutBlanksWithinItsField) {
    char out[48];
    const struct {
        const char* name;
        const char* address;
    } kCases[] = {{"tarn", "WWW.TARN.COM"},
                  {"          Tarn 2", "WWW.TARN2.COM"},
                  {"Bog Works", "WWW.BOGWORKS.COM"},
                  {"A&B co. (UK)", "WWW.ABCOUK.COM"},
                  {"Hi-Fi 4 all", "WWW.HI-FI4ALL.COM"},
                  {"", "WWW..COM"},
                  {"abcdefghijklmnopqrstu", "WWW.ABCDEFGHIJKLMNOP.COM"}};  // 16 bytes, no end
    for (const auto& c : kCases) {
        SiteAddress(c.name, 16, out, sizeof out);
        EXPECT_STREQ(out, c.address) << c.name;
    }
    EXPECT_EQ(SiteAddress("tarn", 16, out, 8), 7u);
    EXPECT_STREQ(out, "WWW.TAR");

    // A peer's name that fills its field without a terminator is drawn cut to the field.
    std::memcpy(g_companies[2].name, "ABCDEFGHIJKLMNOP", 16);
    OnSale(2);
    OpenSite(2);
    EXPECT_EQ(Text(g_siteScreen.address), "WWW.ABCDEFGHIJKLMNOP.COM");
    std::memcpy(g_products[2].name, "  Fen Phone 3000", 16);
    OnSale(2);
    OpenSite(2);
    EXPECT_EQ(Text(g_siteScreen.productName), "Fen Phone 3000");
}

TEST_F(Site, TheProductsPageOfTheOwnCompanyAndOfRivals) {
    SiteScreen& s = g_siteScreen;
    g_products[1].componentIds[0] = 3;
    g_products[1].componentIds[1] = 0;
    g_products[1].componentIds[2] = 40;
    g_products[1].componentIds[3] = -1;
    std::snprintf(g_productTexts.componentNames[3], kTextLength, "%s",
                  std::string(40, 'n').c_str());
    for (int r = 0; r < 5; ++r) g_products[1].price[r] = 0.0f;
    // The own site shows its product, on sale or not.
    OpenSite(1);
    EXPECT_EQ(s.page, SiteScreen::Page::Products);
    EXPECT_TRUE(Shows(s.productName));
    EXPECT_EQ(Text(s.heading), g_siteTexts.heading);
    EXPECT_EQ(Text(s.componentCaptions[0]), "- Case");
    EXPECT_EQ(Text(s.componentNames[0]), std::string(30, 'n'));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(Text(s.componentNames[i]), "") << i;
    EXPECT_TRUE(Shows(s.companyAnimation));

    // A rival shows its product only when every region has a price or a budget; else line 16.
    OnSale(3);
    OpenSite(3);
    EXPECT_TRUE(Shows(s.productName));
    g_products[3].price[2] = 0.0f;
    g_products[3].marketingBudgetA[2] = 5.0f;
    OpenSite(3);
    EXPECT_TRUE(Shows(s.productName));
    g_products[3].marketingBudgetA[2] = 0.0f;
    OpenSite(3);
    EXPECT_FALSE(Shows(s.productName));
    EXPECT_EQ(Text(s.heading), "No product on sale yet");
    EXPECT_TRUE(Shows(s.heading));

    // An inactive company has none; a slot outside 1..8 is the own company's site.
    OnSale(5);
    OpenSite(5);
    EXPECT_FALSE(Shows(s.productName));
    OpenSite(12);
    EXPECT_TRUE(Shows(s.productName));
    EXPECT_EQ(Text(s.address), "WWW.COMPANY1.COM");
}

TEST_F(Site, TheFiguresOfTheRecord) {
    Company& c = g_companies[3];
    Product& p = g_products[3];
    c.cash = 5000000.0f;
    c.monthRevenue = 123456.0f;
    c.shareValue = 12.5f;
    for (int r = 0; r < 5; ++r) {
        p.marketingBudgetA[r] = 1000.0f * (r + 1);  // 15,000 in all
        p.marketingBudgetB[r] = 200.0f;             // 1,000
        p.distributionBudget[r] = 3000.0f;          // 15,000
    }
    OpenSite(3);
    Send(SiteScreen::kFiguresCommand);
    SiteScreen& s = g_siteScreen;
    EXPECT_EQ(s.page, SiteScreen::Page::Figures);
    const f32 values[7] = {5000.0f, 123.456f, 12.5f, 16.0f, 15.0f, 15.0f, 1.0f};
    for (int i = 0; i < 7; ++i) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(values[i]));
        TextLabel expected;
        expected.SetAmount(digits, static_cast<u32>(std::strlen(digits)), 0, i == 2 ? 0 : 1);
        EXPECT_EQ(Text(s.figureValues[i]), Text(expected)) << i;
        EXPECT_EQ(Text(s.figureCaptions[i]), g_siteTexts.figureCaptions[i]) << i;
    }
    EXPECT_EQ(Text(s.figureValues[0]).front(), 'K');
    EXPECT_NE(Text(s.figureValues[2]).front(), 'K');
    EXPECT_FALSE(Shows(s.productName));
}

TEST_F(Site, AShortTextFileLeavesTheRestEmptyAndAMissingPictureIsReportedOnce) {
    screenfix::DataCopy data;
    data.Write("sitdecons.src", "Wares\nLetters\n");
    data.Write("GNetwork.src", "Only one\n");
    data.Remove("z_messg4.tga");
    data.Use();
    const SiteTexts saved = g_siteTexts;
    char titles[kIndicatorPages][kIndicatorTitleSize];
    std::memcpy(titles, g_indicatorTitles, sizeof titles);
    g_siteTexts = SiteTexts{};
    std::memset(g_indicatorTitles, 0, sizeof g_indicatorTitles);
    g_siteScreen.LoadTexts();
    g_gNetworkScreen.LoadTexts();
    EXPECT_STREQ(g_siteTexts.tabCaptions[0], "Wares");
    EXPECT_STREQ(g_siteTexts.tabCaptions[1], "Letters");
    EXPECT_STREQ(g_siteTexts.tabCaptions[2], "");
    EXPECT_STREQ(g_siteTexts.componentCaptions[0][0], "");
    EXPECT_STREQ(g_indicatorTitles[0], "Only one");
    EXPECT_STREQ(g_indicatorTitles[1], "");

    testing::internal::CaptureStderr();
    OpenSite(1);
    h().RunFrames(5, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("z_messg4"), err.rfind("z_messg4")) << err;
    EXPECT_NE(err.find("z_messg4"), std::string::npos);
    EXPECT_EQ(screenfix::Pixel(400, 300), 0);
    g_siteTexts = saved;
    std::memcpy(g_indicatorTitles, titles, sizeof titles);
}

TEST_F(Site, WhereEachCommandLeadsAndWhatItSays) {
    OpenSite(3);
    Send(SiteScreen::kBackCommand, kEventRightButton);
    Send(SiteScreen::kHelpCommand);
    Send(SiteScreen::kHelpCommand, kEventRightButton);
    EXPECT_EQ(Voices(), (std::vector<int>{41, 28}));
    // A page's tab rebuilds the list from the frame, dropping what is pending.
    g_eventQueue.PostFields(SiteScreen::kHelpCommand, 0, kEventReleased, 0, 0);
    Send(SiteScreen::kFiguresCommand, kEventEntered);
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Products);
    Send(SiteScreen::kFiguresCommand);
    h().RunFrames(2, 0);
    EXPECT_TRUE(Voices().empty());
    EXPECT_EQ(g_siteScreen.widgetCount, 21 + 14);
    Send(SiteScreen::kProductsCommand);
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Products);

    // The network and the inbox drop what is pending; the desk keeps it.
    const struct {
        u16 command;
        Screen* to;
        bool kept;
    } kWays[] = {{SiteScreen::kNetworkCommand, &g_gNetworkScreen, false},
                 {SiteScreen::kInboxCommand, &g_inboxScreen, false},
                 {SiteScreen::kBackCommand, &g_virtualDeskScreen, true}};
    for (const auto& w : kWays) {
        OpenSite(3);
        g_eventQueue.PostFields(w.command, 0, kEventReleased, 0, 0);
        g_eventQueue.PostFields(SiteScreen::kHelpCommand, 0, kEventReleased, 0, 0);
        h().RunFrames(2, 0);
        EXPECT_EQ(h().CurrentScreen(), w.to) << w.command;
        EXPECT_EQ(Clicks(), 1) << w.command;
        EXPECT_EQ(Voices().empty(), !w.kept) << w.command;
    }
}

class SiteMail : public Site {
protected:
    void SetUp() override {
        Site::SetUp();
        a = std::make_unique<LoopPeer>(kNetApplicationId);
        b = std::make_unique<LoopPeer>(kNetApplicationId);
        ASSERT_EQ(a->Join(port, "A"), session::NetStatus::Ok);
        ASSERT_EQ(b->Join(port, "B"), session::NetStatus::Ok);
        // Mail goes only to players this machine lists, which a loaded machine does a moment
        // after the joins return.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            u32 ids[8];
            const i32 n = g_netSession.SessionPlayers(ids, 8);
            const auto listed = [&](u32 id) { return std::find(ids, ids + n, id) != ids + n; };
            if (listed(a->id) && listed(b->id)) break;
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "the joiners are never listed";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        // This machine plays slot 2, "TARN"; the others slots 3 and 4.
        g_ownSlot.Set(2);
        g_companies[1].playerId = 0;
        g_companies[2].playerId = g_netSession.ownPlayerId;
        std::snprintf(g_companies[2].name, sizeof g_companies[2].name, "TARN");
        g_companies[3].playerId = a->id;
        g_companies[4].playerId = b->id;
        // The sender's own limit starts again with each test's players.
        std::memset(g_protocol.sentTimes, 0, sizeof g_protocol.sentTimes);
        std::memset(g_protocol.sentCount, 0, sizeof g_protocol.sentCount);
        std::memset(g_protocol.sentNext, 0, sizeof g_protocol.sentNext);
    }
    void TearDown() override {
        a.reset();
        b.reset();
        Site::TearDown();
    }
    // The mail form of slot `slot`'s site, `text` typed into it.
    void Write(i32 slot, const std::string& text) {
        OpenSite(slot);
        Send(SiteScreen::kMailCommand);
        ASSERT_EQ(g_siteScreen.page, SiteScreen::Page::Mail);
        ASSERT_EQ(g_siteScreen.focus, &g_siteScreen.body);
        h().Type(text);
    }
    static std::string Refusal() {
        const TextLabel& l = g_siteScreen.refusal;
        return l.text && l.length ? std::string(l.text, l.length) : "";
    }
    std::string Body() {
        char out[300];
        MailBodyOf(g_siteScreen.body, out, sizeof out);
        return out;
    }
    u32 own() const { return g_netSession.ownPlayerId; }
    // Frames until the form has the answer to its mail; the receive thread takes it meanwhile.
    void AwaitAnswer() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (g_siteScreen.awaitedSlot && std::chrono::steady_clock::now() < end)
            h().RunFrames(1, 16);
        ASSERT_EQ(g_siteScreen.awaitedSlot, 0) << "no answer reached the form";
    }
    std::unique_ptr<LoopPeer> a, b;
};

TEST_F(SiteMail, WhatArrivesAtTheOtherMachine) {
    Write(3, "hello");
    // The release posts 327 first; the focus loss then validates the field.
    {
        netfix::MailAnswers answers(*a, own(), 3, 1);
        Send(SiteScreen::kSendCommand);
    }
    AwaitAnswer();
    EXPECT_EQ(TextsFrom(*a, own()), std::vector<std::string>{"22 2 14 5   mail from TARNhello"});
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Products);

    // Validated first: the last character arrives all the same, the caret never.
    Write(3, "world");
    g_siteScreen.body.Validate();
    {
        netfix::MailAnswers answers(*a, own(), 3, 1);
        Send(SiteScreen::kSendCommand);
    }
    AwaitAnswer();
    EXPECT_EQ(TextsFrom(*a, own(), 2).back(), "22 2 14 5   mail from TARNworld");

    // 248 characters fill the field: typing on changes nothing.
    const std::string longest(248, 'z');
    Write(4, longest + "abc");
    EXPECT_EQ(Body(), longest);
    {
        netfix::MailAnswers answers(*b, own(), 4, 1);
        Send(SiteScreen::kSendCommand);
    }
    AwaitAnswer();
    EXPECT_EQ(TextsFrom(*b, own()),
              std::vector<std::string>{"22 2 14 248 mail from TARN" + longest});
    EXPECT_EQ(TextsFrom(*a, own(), 2, 50).size(), 2u);
}

TEST_F(SiteMail, AMailTheOtherMachineDidNotKeepOrOverTheLimitStaysInTheForm) {
    // Refused there (its store full of unread mail): the form keeps the text.
    Write(3, "refused");
    testing::internal::CaptureStderr();
    {
        netfix::MailAnswers answers(*a, own(), 3, 1, false);
        Send(SiteScreen::kSendCommand);
    }
    AwaitAnswer();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not sent (the other machine did not keep it)"), std::string::npos) << err;
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Mail);
    EXPECT_EQ(Body(), "refused");
    EXPECT_EQ(Refusal(), "Not sent: the other machine refused it");
    EXPECT_LE(TextWidthOf(g_siteScreen.refusal),
              g_siteScreen.refusal.right - g_siteScreen.refusal.left);

    // Nine more kept make ten within the minute: the eleventh is not even sent.
    for (int i = 0; i < 9; ++i) {
        Write(3, "ok " + std::to_string(i));
        {
            netfix::MailAnswers answers(*a, own(), 3, 1);
            Send(SiteScreen::kSendCommand);
        }
        AwaitAnswer();
        ASSERT_EQ(g_siteScreen.page, SiteScreen::Page::Products) << i;
    }
    Write(3, "one too many");
    testing::internal::CaptureStderr();
    Send(SiteScreen::kSendCommand);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not sent (ten mails went there within the last minute)"), std::string::npos)
        << err;
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Mail);
    EXPECT_EQ(Body(), "one too many");
    EXPECT_EQ(Refusal(), "Not sent: ten went there this minute");
    EXPECT_LE(TextWidthOf(g_siteScreen.refusal),
              g_siteScreen.refusal.right - g_siteScreen.refusal.left);
    EXPECT_EQ(TextsFrom(*a, own(), 11, 100).size(), 10u);
    // Another player is not held back.
    Write(4, "to b");
    {
        netfix::MailAnswers answers(*b, own(), 4, 1);
        Send(SiteScreen::kSendCommand);
    }
    AwaitAnswer();
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Products);
}

// The same words twice are two mails: both go, both are answered, both are told sent.
TEST_F(SiteMail, TheSameWordsTwiceAreSentTwice) {
    for (int i = 0; i < 2; ++i) {
        Write(3, "ok");
        {
            netfix::MailAnswers answers(*a, own(), 3, 1);
            Send(SiteScreen::kSendCommand);
        }
        AwaitAnswer();
        EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Products) << i;
    }
    EXPECT_EQ(TextsFrom(*a, own(), 2), (std::vector<std::string>{"22 2 14 2   mail from TARNok",
                                                                 "22 2 14 2   mail from TARNok"}));
}

// No answer within the link's time-out: the form says so and keeps the text, and the next mail
// to that player goes.
TEST_F(SiteMail, AMailWithNoAnswerSaysSoWithinTheTimeOut) {
    const u32 limit = MailAnswerLimitMs();
    SetMailAnswerLimitMs(200);
    Write(3, "hello?");
    testing::internal::CaptureStderr();
    Send(SiteScreen::kSendCommand);
    AwaitAnswer();
    const std::string err = testing::internal::GetCapturedStderr();
    SetMailAnswerLimitMs(limit);
    EXPECT_NE(err.find("not sent (the other machine did not answer in time)"), std::string::npos)
        << err;
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Mail);
    EXPECT_EQ(Body(), "hello?");
    EXPECT_EQ(Refusal(), "No answer came: it may be lost");
    EXPECT_LE(TextWidthOf(g_siteScreen.refusal),
              g_siteScreen.refusal.right - g_siteScreen.refusal.left);
    // The unanswered one taken in first, so that the answers go to the next.
    ASSERT_EQ(TextsFrom(*a, own()).size(), 1u);
    {
        netfix::MailAnswers answers(*a, own(), 3, 1);
        Send(SiteScreen::kSendCommand);
    }
    AwaitAnswer();
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Products);
}

// A body typed in parts, an Enter between them and the field clicked again, a character taken
// back: what goes is the whole text from its start.
TEST_F(SiteMail, TheFormSendsTheWholeTextThroughAnEnterAndAnotherClick) {
    Write(3, "Hello, ");
    h().Type("\r");
    EXPECT_EQ(Body(), "Hello, ");
    h().Click(300, 300);
    h().RunFrames(1, 16);
    h().Type("worlds\b");
    EXPECT_EQ(Body(), "Hello, world");
    {
        netfix::MailAnswers answers(*a, own(), 3, 1);
        Send(SiteScreen::kSendCommand);
    }
    AwaitAnswer();
    EXPECT_EQ(TextsFrom(*a, own()).back(), "22 2 14 12  mail from TARNHello, world");
}

// The form says the mail is on its way and the frames go on while no answer comes; a second
// mail to that player waits. The player leaves the form: the late answer comes back as a
// notice in the inbox, with the mail's text.
TEST_F(SiteMail, TheFormSaysOnItsWayAndALateAnswerComesBackAsANotice) {
    Write(3, "are you there");
    Send(SiteScreen::kSendCommand);
    EXPECT_EQ(Refusal(), "On its way...");
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Mail);
    h().MoveMouse(700, 420);
    h().RunFrames(2, 0);
    EXPECT_TRUE(h().MatchesGolden("screens/site_mail_on_its_way"));
    const std::vector<std::string> sent = TextsFrom(*a, own());
    ASSERT_EQ(sent.size(), 1u);
    const std::string mail = sent[0];
    h().RunFrames(30, 16);
    EXPECT_EQ(Refusal(), "On its way...");
    EXPECT_EQ(Body(), "are you there");
    testing::internal::CaptureStderr();
    Send(SiteScreen::kSendCommand);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("still on its way"), std::string::npos);
    EXPECT_EQ(Refusal(), "Wait: the last one is on its way");
    EXPECT_LE(TextWidthOf(g_siteScreen.refusal),
              g_siteScreen.refusal.right - g_siteScreen.refusal.left);

    Send(SiteScreen::kProductsCommand);
    const auto inbox = [] {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        return g_mailInbox.count;
    };
    const i32 listed = inbox();
    a->SendText(own(), "24 3 1 1");
    ASSERT_TRUE(netfix::WaitUntil([&] { return inbox() > listed; }, 10000));
    std::lock_guard<std::recursive_mutex> hold(g_netLock);
    const MailRecord* notice = g_mailStore.FindById(g_currentMailId);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(std::string(notice->subject), "Delivered: your mail to Company   3");
    EXPECT_NE(std::string(notice->body).find("are you there"), std::string::npos);
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Products);
}

// The session in place of the game's for one test: it answers each player mail inside its send,
// before SendPlayerMail has returned, as the receive thread may between the send and the form's
// next frame.
class AnsweringLink final : public NetProtocolLink {
public:
    u32 OwnId() override { return g_netSession.ownPlayerId; }
    u32 HostId() override { return g_netSession.ownPlayerId; }
    i32 Send(i32 slot, const char* text) override {
        if (std::strncmp(text, "22 ", 3) == 0) {
            const std::string answer = "24 " + std::to_string(slot) + " " +
                                       std::to_string(++mails) + " 1";
            NetDispatchMessage(answer.data(), static_cast<u32>(answer.size()),
                               g_companies[slot].playerId);
        }
        return kNetOk;
    }
    i32 SetJoinable(bool) override { return kNetOk; }
    i32 SessionPlayers(u32* ids, i32 capacity) override {
        return g_netSession.SessionPlayers(ids, capacity);
    }
    int mails = 0;
};

TEST_F(SiteMail, AnAnswerThatComesWithinTheSendIsShownOnTheForm) {
    Write(3, "quick");
    const auto inbox = [] {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        return g_mailInbox.count;
    };
    const i32 listed = inbox();
    AnsweringLink link;
    const auto use = [](NetProtocolLink* l) {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        SetNetLink(l);
    };
    use(&link);
    Send(SiteScreen::kSendCommand);
    use(nullptr);
    ASSERT_EQ(link.mails, 1);
    AwaitAnswer();
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Products);
    EXPECT_EQ(inbox(), listed);
}

TEST_F(SiteMail, AMailThatCannotGoKeepsItsText) {
    // Nothing typed: nothing sent, the form stays.
    Write(3, "");
    Send(SiteScreen::kSendCommand);
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Mail);

    testing::internal::CaptureStderr();
    // The own slot, and a slot whose record holds no player id (which would reach everyone).
    Write(2, "to me");
    EXPECT_EQ(Refusal(), "");
    Send(SiteScreen::kSendCommand);
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Mail);
    EXPECT_EQ(Body(), "to me");
    // The form says so, within the room beside "Send".
    EXPECT_EQ(Refusal(), "Not sent: no player runs this company");
    EXPECT_TRUE(Shows(g_siteScreen.refusal));
    EXPECT_LE(TextWidthOf(g_siteScreen.refusal),
              g_siteScreen.refusal.right - g_siteScreen.refusal.left);
    EXPECT_LT(g_siteScreen.refusal.right, g_siteScreen.sendLabel.left);
    {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        g_companies[3].playerId = 0;
    }
    Write(3, "nobody");
    g_siteScreen.body.Validate();
    Send(SiteScreen::kSendCommand);
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Mail);
    EXPECT_EQ(Body(), "nobody");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not sent"), std::string::npos) << err;
    EXPECT_TRUE(TextsFrom(*a, own(), 1, 100).empty());
    EXPECT_TRUE(TextsFrom(*b, own(), 1, 100).empty());

    // The addressee left: its row stays until the month ends, and the mail fails.
    b->net->Leave();
    ASSERT_TRUE(netfix::WaitUntil([] {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        return g_companies[4].active == 0;
    }));
    Write(4, "gone");
    testing::internal::CaptureStderr();
    Send(SiteScreen::kSendCommand);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Mail);
    EXPECT_EQ(Body(), "gone");

    // Backspace on an empty body and Enter do only what a field does.
    Write(3, "");
    h().PressKey(0x0E, 8);
    // Only the caret is left (which blinks, so its byte is read by the length).
    EXPECT_EQ(g_siteScreen.body.length, 1u);
    EXPECT_EQ(Body(), "");
    h().Type("ok\r");
    EXPECT_EQ(Body(), "ok");
    EXPECT_EQ(g_siteScreen.body.editState, kEditIdle);
    EXPECT_EQ(g_siteScreen.focus, nullptr);
    EXPECT_EQ(g_siteScreen.page, SiteScreen::Page::Mail);
}

}  // namespace
