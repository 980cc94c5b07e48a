// Player mail: the text a web site sends, and the record a received one becomes.
#include "ProtocolFixture.h"
#include "sim/core/SimHooks.h"

namespace {

using nettest::MailText;
using nettest::ProtocolTest;

std::vector<i32> g_sounds;

class PlayerMail : public ProtocolTest {
protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        g_sounds.clear();
        g_simHooks.playMailSound = [](i32 s) { g_sounds.push_back(s); };
    }
    void TearDown() override {
        g_simHooks = SimHooks{};
        ProtocolTest::TearDown();
    }
};

TEST_F(PlayerMail, AReceivedMailIsAnUnreadEmailOfTodayFromTheSendersCompany) {
    HostLaunchToEnd(3);
    g_game.dayOfMonth = 4;
    g_game.month = 7;
    g_game.year = 2003;
    const u32 id = g_nextMessageId;
    // The header's lengths alone cut the texts: the subject keeps 5 characters, the rest of it
    // starts the body, and what follows the body's 9 is not read.
    const std::string text = MailText(2, "mail from Joiner 2", "Hello there") + "tail";
    ASSERT_EQ(Dispatch(text.substr(0, 5) + "5  9  " + text.substr(11), 11), NetHandled::Accepted);
    const MailRecord* m = g_mailStore.FindById(id);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, kMailEmail);
    EXPECT_EQ(m->unread, 1);
    EXPECT_EQ(m->delivered, 1u);
    EXPECT_EQ(m->day, 4);
    EXPECT_EQ(m->month, 7);
    EXPECT_EQ(m->year, 2003);
    EXPECT_STREQ(m->subject, "mail ");
    EXPECT_STREQ(m->body, "from Join");
    EXPECT_STREQ(m->shortText, "0");
    EXPECT_STREQ(m->number, "0");
    EXPECT_STREQ(m->sender, "      Joiner 2");
    EXPECT_EQ(g_nextMessageId, id + 1);
    EXPECT_EQ(g_currentMailId, id);
    EXPECT_EQ(g_sounds, (std::vector<i32>{kMailSoundTek}));
    ASSERT_EQ(g_mailInbox.count, 1);
    EXPECT_EQ(g_mailInbox.ids[0], id);
}

TEST_F(PlayerMail, TheInboxStaysNewestFirstAndAnUnnamedCompanySendsWithNoName) {
    HostLaunchToEnd(3);
    std::memset(g_companies[3].name, 0, sizeof g_companies[3].name);
    g_game.dayOfMonth = 9;
    ASSERT_EQ(Dispatch(MailText(2, "later", "b"), 11), NetHandled::Accepted);
    // A mail of an earlier day already in the inbox stays behind the new one.
    MailRecord old;
    old.Construct();
    old.id = 900;
    old.day = 2;
    old.month = g_game.month;
    old.year = g_game.year;
    ASSERT_TRUE(g_mailStore.Append(old));
    ASSERT_TRUE(g_mailInbox.Add(900));
    g_game.dayOfMonth = 10;
    ASSERT_EQ(Dispatch(MailText(3, "newest", ""), 12), NetHandled::Accepted);
    ASSERT_EQ(g_mailInbox.count, 3);
    EXPECT_STREQ(g_mailInbox.GetRecord(0)->subject, "newest");
    EXPECT_STREQ(g_mailInbox.GetRecord(0)->sender, "");
    EXPECT_STREQ(g_mailInbox.GetRecord(0)->body, "");
    EXPECT_STREQ(g_mailInbox.GetRecord(1)->subject, "later");
    EXPECT_EQ(g_mailInbox.GetRecord(2)->id, 900u);
}

TEST_F(PlayerMail, TheWebSiteSendsTheHeaderTheSubjectAndTheBodyToTheSlotsPlayer) {
    EXPECT_EQ(SendPlayerMail(1, "early"), PlayerMailResult::NotRunning);
    JoinerLaunchToEnd(3, 2, 12);
    link.sent.clear();
    std::snprintf(g_companies[2].name, sizeof g_companies[2].name, "Acme");
    ASSERT_EQ(SendPlayerMail(3, "12345"), PlayerMailResult::Sent);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].slot, 3);
    EXPECT_EQ(link.sent[0].text, "22 2 14 5   mail from Acme12345");

    const std::string longBody(300, 'x');
    ASSERT_EQ(SendPlayerMail(1, longBody.c_str()), PlayerMailResult::Sent);
    EXPECT_EQ(link.sent[1].text, "22 2 14 250 mail from Acme" + std::string(250, 'x'));

    EXPECT_EQ(SendPlayerMail(1, ""), PlayerMailResult::Empty);
    EXPECT_EQ(SendPlayerMail(2, "to myself"), PlayerMailResult::NoPlayer);
    EXPECT_EQ(SendPlayerMail(5, "an empty slot"), PlayerMailResult::NoPlayer);
    EXPECT_EQ(SendPlayerMail(9, "no such slot"), PlayerMailResult::NoPlayer);
    EXPECT_EQ(link.sent.size(), 2u);

    link.sendResult = kNetFail;
    testing::internal::CaptureStderr();
    EXPECT_EQ(SendPlayerMail(1, "lost"), PlayerMailResult::SendFailed);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be sent"), std::string::npos);
}

TEST_F(PlayerMail, OnlyAMailTheOtherMachineKeptCountsAsSent) {
    JoinerLaunchToEnd(3, 2, 12);
    link.sent.clear();
    // Kept; refused (its limit, or its store full of unread mail); no answer in time.
    EXPECT_EQ(SendPlayerMail(3, "one"), PlayerMailResult::Sent);
    link.answerStored = false;
    EXPECT_EQ(SendPlayerMail(3, "two"), PlayerMailResult::Refused);
    link.answerMails = false;
    SetMailAnswerTimeoutMs(30);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SendPlayerMail(3, "three"), PlayerMailResult::NoAnswer);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no answer from slot 3"),
              std::string::npos);
    EXPECT_EQ(link.sent.size(), 3u);

    // An answer that comes too late, twice, for another mail, from another player: refused.
    const u32 mark = MailMark(link.sent[2].text.data(), static_cast<u32>(link.sent[2].text.size()));
    const u32 third = g_companies[3].playerId;
    const std::string m = " " + std::to_string(mark);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Dispatch("24 3" + m + " 1", third), NetHandled::Refused);
    EXPECT_EQ(Dispatch("24 1" + m + " 1", 1), NetHandled::Refused);
    EXPECT_EQ(Dispatch("24 3" + m + " 1", 1), NetHandled::Refused);
    EXPECT_EQ(Dispatch("24 3" + m + " 2", third), NetHandled::Refused);
    const std::string t = std::to_string(third);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "network: refused 24 from " + t +
                  ": no mail of this machine waits for it\n"
                  "network: refused 24 from 1: no mail of this machine waits for it\n"
                  "network: refused 24 from 1: a slot its sender does not hold\n"
                  "network: refused 24 from " +
                  t + ": not its format\n");
}

TEST_F(PlayerMail, TheSendersOwnLimitIsTenMailsAMinuteToEachPlayer) {
    JoinerLaunchToEnd(3, 2, 12);
    link.sent.clear();
    for (int i = 0; i < 10; ++i) {
        nettest::g_fakeNow += 1000;
        ASSERT_EQ(SendPlayerMail(3, std::to_string(i).c_str()), PlayerMailResult::Sent) << i;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(SendPlayerMail(3, "eleventh"), PlayerMailResult::TooMany);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no mail to slot 3"), std::string::npos);
    EXPECT_EQ(link.sent.size(), 10u);
    // Another player is not held back; the first may have more once the oldest is a minute old.
    EXPECT_EQ(SendPlayerMail(1, "other"), PlayerMailResult::Sent);
    nettest::g_fakeNow += 50999;
    EXPECT_EQ(SendPlayerMail(3, "early"), PlayerMailResult::TooMany);
    nettest::g_fakeNow += 1;
    EXPECT_EQ(SendPlayerMail(3, "later"), PlayerMailResult::Sent);
}

TEST_F(PlayerMail, EveryMailOfAPlayerIsAnsweredKeptOrRefused) {
    HostLaunchToEnd(3);
    link.sent.clear();
    const std::string kept = MailText(2, "mail from A", "hello");
    ASSERT_EQ(Dispatch(kept, 11), NetHandled::Accepted);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].slot, 2);
    EXPECT_EQ(link.sent[0].text,
              "24 1 " + std::to_string(MailMark(kept.data(), static_cast<u32>(kept.size()))) +
                  " 1");

    // A store full of unread mail: refused here and told so.
    for (i32 i = g_mailStore.count; i < kMailCapacity; ++i) {
        MailRecord m;
        m.Construct();
        m.id = 7000 + static_cast<u32>(i);
        m.unread = 1;
        m.delivered = 1;
        ASSERT_TRUE(g_mailStore.Append(m));
    }
    const std::string refused = MailText(2, "mail from A", "again");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Dispatch(refused, 11), NetHandled::Refused);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("network: refused 22 from 11: the mail store is full of unread mail"),
              std::string::npos)
        << said;
    ASSERT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(link.sent[1].text,
              "24 1 " + std::to_string(MailMark(refused.data(), static_cast<u32>(refused.size()))) +
                  " 0");
    EXPECT_EQ(g_mailInbox.count, 1);

    // A stranger holding no slot is told nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Dispatch(MailText(3, "s", "b"), 11), NetHandled::Refused);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(link.sent.size(), 2u);
}

}  // namespace
