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
    // A store with no room: every record unread.
    static void FillStoreWithUnread() {
        for (i32 i = g_mailStore.count; i < kMailCapacity; ++i) {
            MailRecord m;
            m.Construct();
            m.id = 7000 + static_cast<u32>(i);
            m.unread = 1;
            m.delivered = 1;
            ASSERT_TRUE(g_mailStore.Append(m));
        }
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
    ASSERT_EQ(SendPlayerMail(3, "12345"), PlayerMailResult::OnItsWay);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].slot, 3);
    EXPECT_EQ(link.sent[0].text, "22 2 14 5   mail from Acme12345");

    const std::string longBody(300, 'x');
    ASSERT_EQ(SendPlayerMail(1, longBody.c_str()), PlayerMailResult::OnItsWay);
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

// Where no mail's start can go missing: the header's lengths are those of the subject and the
// body sent, for every length of the own company's name, padded or not, and of the body; the
// receiver's cut by them gives the body back whole.
TEST_F(PlayerMail, TheHeaderCutsTheBodyWhereItBeginsForEveryNameAndBody) {
    JoinerLaunchToEnd(3, 2, 12);
    const std::vector<std::string> names = {
        "", "A", "Seven77", "Fourteen chars", "         Alpha", std::string(16, 'N')};
    for (const std::string& name : names)
        for (const std::size_t length : {std::size_t{1}, std::size_t{7}, std::size_t{99},
                                         std::size_t{100}, std::size_t{250}}) {
            SCOPED_TRACE(name + " " + std::to_string(length));
            std::memset(g_companies[2].name, 0, sizeof g_companies[2].name);
            std::memcpy(g_companies[2].name, name.data(), name.size());
            std::string body;
            for (std::size_t i = 0; i < length; ++i) body += static_cast<char>('a' + i % 26);
            link.sent.clear();
            nettest::g_fakeNow += 7000;  // within the ten a minute
            ASSERT_EQ(SendPlayerMail(3, body.c_str()), PlayerMailResult::OnItsWay);
            ASSERT_EQ(link.sent.size(), 1u);
            const std::string& text = link.sent[0].text;
            const int subject = std::stoi(text.substr(5, 2)), size = std::stoi(text.substr(8, 3));
            EXPECT_EQ(text.substr(12, subject), "mail from " + name.substr(0, 16));
            EXPECT_EQ(size, static_cast<int>(length));
            EXPECT_EQ(text.substr(12 + subject), body);
            EXPECT_EQ(text.size(), 12u + subject + length);
        }
}

// The mail goes at once; it counts as sent when the other machine said it kept it, within the
// link's time-out, and as not sent when it refused it or its player left. One mail at a time
// goes to a player; the answer to another, or from another, or repeated, is refused.
TEST_F(PlayerMail, AMailCountsAsSentOnceTheOtherMachineKeptItHoweverLate) {
    JoinerLaunchToEnd(3, 2, 12);
    link.sent.clear();
    link.answerMails = false;
    const i32 listed = g_mailInbox.count;
    WatchPlayerMail(3, true);
    ASSERT_EQ(SendPlayerMail(3, "one"), PlayerMailResult::OnItsWay);
    EXPECT_EQ(PlayerMailOutcome(3), PlayerMailResult::OnItsWay);
    EXPECT_EQ(SendPlayerMail(3, "two"), PlayerMailResult::Waiting);
    PlayerMailResult outcome;
    EXPECT_FALSE(TakePlayerMailOutcome(3, outcome));
    // Late, but within the time-out, the answer.
    nettest::g_fakeNow += MailAnswerLimitMs() - 1;
    PlayerMailTick();
    const u32 third = g_companies[3].playerId;
    // The answer to the mail sent `i`th (from 0), as its addressee numbers it.
    const auto answer = [&](std::size_t i, const char* stored) {
        return "24 3 " + std::to_string(i + 1) + " " + stored;
    };
    const std::string kept = answer(0, "1");
    EXPECT_EQ(Dispatch(kept, third), NetHandled::Accepted);
    EXPECT_EQ(PlayerMailOutcome(3), PlayerMailResult::Sent);
    ASSERT_TRUE(TakePlayerMailOutcome(3, outcome));
    EXPECT_EQ(outcome, PlayerMailResult::Sent);
    EXPECT_FALSE(TakePlayerMailOutcome(3, outcome));
    WatchPlayerMail(3, false);
    // Watched, it is told by the form: no notice.
    EXPECT_EQ(g_mailInbox.count, listed);

    // Not watched (its form was left): refused, it comes back as a notice with its text.
    ASSERT_EQ(SendPlayerMail(3, "second try"), PlayerMailResult::OnItsWay);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Dispatch(kept, third), NetHandled::Refused);  // the first one's answer again
    EXPECT_EQ(Dispatch(answer(1, "0"), third), NetHandled::Accepted);
    EXPECT_EQ(PlayerMailOutcome(3), PlayerMailResult::Refused);
    EXPECT_FALSE(TakePlayerMailOutcome(3, outcome));
    ASSERT_EQ(g_mailInbox.count, listed + 1);
    const MailRecord* notice = g_mailStore.FindById(g_currentMailId);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(std::string(notice->subject).rfind("Not delivered: your mail to ", 0), 0u)
        << notice->subject;
    EXPECT_NE(std::string(notice->body).find("second try"), std::string::npos);

    // Its player leaves before it answers: not sent, and a late answer is refused.
    ASSERT_EQ(SendPlayerMail(3, "third"), PlayerMailResult::OnItsWay);
    NetPlayerLeft(third);
    EXPECT_EQ(PlayerMailOutcome(3), PlayerMailResult::NoPlayer);
    EXPECT_EQ(Dispatch(answer(2, "1"), third), NetHandled::Refused);
    EXPECT_EQ(g_mailInbox.count, listed + 2);

    // Answers from another player, or not of the format.
    const std::string m = " 4";
    EXPECT_EQ(Dispatch("24 1" + m + " 1", 1), NetHandled::Refused);
    EXPECT_EQ(Dispatch("24 3" + m + " 2", third), NetHandled::Refused);
    const std::string t = std::to_string(third);
    const std::string waits = ": no mail of this machine waits for it\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "larkmoor: network: refused 24 from " + t + waits + "larkmoor: network: refused 24 from " + t + waits +
                  "larkmoor: network: refused 24 from 1" + waits + "larkmoor: network: refused 24 from " + t +
                  ": not its format\n");
}

TEST_F(PlayerMail, TheSendersOwnLimitIsTenMailsAMinuteToEachPlayer) {
    JoinerLaunchToEnd(3, 2, 12);
    link.sent.clear();
    for (int i = 0; i < 10; ++i) {
        nettest::g_fakeNow += 1000;
        ASSERT_EQ(SendPlayerMail(3, std::to_string(i).c_str()), PlayerMailResult::OnItsWay) << i;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(SendPlayerMail(3, "eleventh"), PlayerMailResult::TooMany);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no mail to slot 3"), std::string::npos);
    EXPECT_EQ(link.sent.size(), 10u);
    // Another player is not held back; the first may have more once the oldest is a minute old.
    EXPECT_EQ(SendPlayerMail(1, "other"), PlayerMailResult::OnItsWay);
    nettest::g_fakeNow += 50999;
    EXPECT_EQ(SendPlayerMail(3, "early"), PlayerMailResult::TooMany);
    nettest::g_fakeNow += 1;
    EXPECT_EQ(SendPlayerMail(3, "later"), PlayerMailResult::OnItsWay);
}

TEST_F(PlayerMail, EveryMailOfAPlayerIsAnsweredKeptOrRefused) {
    HostLaunchToEnd(3);
    link.sent.clear();
    const std::string kept = MailText(2, "mail from A", "hello");
    ASSERT_EQ(Dispatch(kept, 11), NetHandled::Accepted);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].slot, 2);
    EXPECT_EQ(link.sent[0].text, "24 1 1 1");

    // A store full of unread mail: refused here and told so.
    FillStoreWithUnread();
    const std::string refused = MailText(2, "mail from A", "again");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Dispatch(refused, 11), NetHandled::Refused);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("larkmoor: network: refused 22 from 11: the mail store is full of unread mail"),
              std::string::npos)
        << said;
    ASSERT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(link.sent[1].text, "24 1 2 0");
    EXPECT_EQ(g_mailInbox.count, 1);
    link.sent.clear();

    // A stranger holding no slot is told nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Dispatch(MailText(3, "s", "b"), 11), NetHandled::Refused);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(link.sent.size(), 0u);
}

// Every mail is its own record, whatever its words: the same words a minute apart are two mails,
// stored twice, answered with their own numbers, and two "Sent" at the sender.
TEST_F(PlayerMail, TheSameWordsTwiceAreTwoRecordsAndTwoAnswers) {
    HostLaunchToEnd(3);
    link.sent.clear();
    const i32 listed = g_mailInbox.count;
    const std::string ok = MailText(2, "mail from A", "ok");
    ASSERT_EQ(Dispatch(ok, 11), NetHandled::Accepted);
    nettest::g_fakeNow += 60000;
    ASSERT_EQ(Dispatch(ok, 11), NetHandled::Accepted);
    EXPECT_EQ(g_mailInbox.count, listed + 2);
    ASSERT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(link.sent[0].text, "24 1 1 1");
    EXPECT_EQ(link.sent[1].text, "24 1 2 1");
}

TEST_F(PlayerMail, TheSameWordsSentTwiceAreTwiceSent) {
    JoinerLaunchToEnd(3, 2, 12);
    for (int i = 0; i < 2; ++i) {
        nettest::g_fakeNow += 60000;
        ASSERT_EQ(SendPlayerMail(3, "ok", true), PlayerMailResult::OnItsWay) << i;
        PlayerMailResult outcome;
        ASSERT_TRUE(TakePlayerMailOutcome(3, outcome)) << i;
        EXPECT_EQ(outcome, PlayerMailResult::Sent) << i;
        WatchPlayerMail(3, false);
    }
    EXPECT_EQ(link.mailsTo[3], 2u);
}

// Watched from inside the send: an answer that comes before the send returns is the watcher's to
// show, not a notice; unwatched, the same answer comes back as a notice.
TEST_F(PlayerMail, AnAnswerBeforeTheSendReturnsIsTheWatchers) {
    JoinerLaunchToEnd(3, 2, 12);
    const i32 listed = g_mailInbox.count;
    ASSERT_EQ(SendPlayerMail(3, "quick", true), PlayerMailResult::OnItsWay);
    PlayerMailResult outcome;
    ASSERT_TRUE(TakePlayerMailOutcome(3, outcome));
    EXPECT_EQ(outcome, PlayerMailResult::Sent);
    WatchPlayerMail(3, false);
    EXPECT_EQ(g_mailInbox.count, listed);
    nettest::g_fakeNow += 7000;
    ASSERT_EQ(SendPlayerMail(3, "quick again"), PlayerMailResult::OnItsWay);
    EXPECT_FALSE(TakePlayerMailOutcome(3, outcome));
    ASSERT_EQ(g_mailInbox.count, listed + 1);
    EXPECT_EQ(std::string(g_mailStore.FindById(g_currentMailId)->subject).rfind("Delivered: ", 0),
              0u);
}

// No answer within the link's time-out ends the wait: the watcher or a notice says so, the next
// mail goes, and the late answer of the first is taken for no other.
TEST_F(PlayerMail, AMailWithNoAnswerEndsAtTheTimeOutAndTheNextGoes) {
    JoinerLaunchToEnd(3, 2, 12);
    link.answerMails = false;
    SetMailAnswerLimitMs(5000);
    const u32 third = g_companies[3].playerId;
    const i32 listed = g_mailInbox.count;
    ASSERT_EQ(SendPlayerMail(3, "one", true), PlayerMailResult::OnItsWay);
    nettest::g_fakeNow += 4999;
    PlayerMailTick();
    EXPECT_EQ(SendPlayerMail(3, "two"), PlayerMailResult::Waiting);
    nettest::g_fakeNow += 1;
    testing::internal::CaptureStderr();
    PlayerMailTick();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no answer to mail 1 to slot 3 within "
                                                          "5000 ms"),
              std::string::npos);
    PlayerMailResult outcome;
    ASSERT_TRUE(TakePlayerMailOutcome(3, outcome));
    EXPECT_EQ(outcome, PlayerMailResult::NoAnswer);
    WatchPlayerMail(3, false);
    EXPECT_EQ(g_mailInbox.count, listed);

    // Unwatched this time: the end of the wait is a notice.
    ASSERT_EQ(SendPlayerMail(3, "two"), PlayerMailResult::OnItsWay);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Dispatch("24 3 1 1", third), NetHandled::Refused);  // the first one's, late
    nettest::g_fakeNow += 5000;
    PlayerMailTick();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(g_mailInbox.count, listed + 1);
    const MailRecord* notice = g_mailStore.FindById(g_currentMailId);
    EXPECT_EQ(std::string(notice->subject).rfind("No answer: your mail to ", 0), 0u)
        << notice->subject;
    EXPECT_NE(std::string(notice->body).find("two"), std::string::npos);
    ASSERT_EQ(SendPlayerMail(3, "three"), PlayerMailResult::OnItsWay);
    EXPECT_EQ(Dispatch("24 3 3 1", third), NetHandled::Accepted);
    EXPECT_EQ(PlayerMailOutcome(3), PlayerMailResult::Sent);
}

// A mail on its way when the host goes is answered through the new host once the machines
// follow it: the wait is the link's time-out from then, not from the sending, so a handover that
// takes a while ends no mail "no answer"; and this machine taking the host's place ends none
// "no player": the addressee is still there.
TEST_F(PlayerMail, AMailAcrossAHandoverWaitsForItsAnswerThroughTheNewHost) {
    JoinerLaunchToEnd(3, 2, 12);
    link.answerMails = false;
    SetMailAnswerLimitMs(5000);
    const u32 third = g_companies[3].playerId;
    ASSERT_EQ(SendPlayerMail(3, "across", true), PlayerMailResult::OnItsWay);
    nettest::g_fakeNow += 3000;
    PlayerMailTick();
    // The host goes: the machines vote for the next in line, for longer than the time-out.
    link.handingOver = true;
    for (int i = 0; i < 8; ++i) {
        nettest::g_fakeNow += 1000;
        PlayerMailTick();
    }
    EXPECT_EQ(PlayerMailOutcome(3), PlayerMailResult::OnItsWay);
    // This machine took the host's place: the same notice as a session lost, in the session.
    NetSessionEnded();
    EXPECT_EQ(PlayerMailOutcome(3), PlayerMailResult::OnItsWay);
    link.handingOver = false;
    link.epoch = 2;
    nettest::g_fakeNow += 4999;
    PlayerMailTick();
    nettest::g_fakeNow += 4999;
    PlayerMailTick();
    EXPECT_EQ(PlayerMailOutcome(3), PlayerMailResult::OnItsWay);
    EXPECT_EQ(Dispatch("24 3 1 1", third), NetHandled::Accepted);
    EXPECT_EQ(PlayerMailOutcome(3), PlayerMailResult::Sent);
    // Lost for good, the session ends the wait with no player, at once.
    ASSERT_EQ(SendPlayerMail(3, "after", true), PlayerMailResult::OnItsWay);
    link.inSession = false;
    NetSessionEnded();
    EXPECT_EQ(PlayerMailOutcome(3), PlayerMailResult::NoPlayer);
}

// Mails that come while the launch is under way are kept and, once the game runs, stored and
// answered in their order; a launch that fails lets them go with a line.
TEST_F(PlayerMail, AMailDuringTheLaunchIsStoredAndAnsweredOnceTheGameRuns) {
    JoinerLobbyLaunch(3, 12);
    ASSERT_EQ(Dispatch("0 1 2", kHostId), NetHandled::Accepted);
    link.sent.clear();
    const std::string first = MailText(1, "mail from Host", "welcome");
    const std::string second = MailText(3, "mail from Other", "hi");
    EXPECT_EQ(Dispatch(first, kHostId), NetHandled::Accepted);
    EXPECT_EQ(Dispatch(second, 53), NetHandled::Accepted);
    EXPECT_TRUE(link.sent.empty());
    const i32 listed = g_mailInbox.count;
    ASSERT_EQ(Dispatch(HostGameLaunch(3, 2, 12), kHostId), NetHandled::Accepted);
    ASSERT_EQ(NetLaunchStatus(), NetLaunchState::Running);
    EXPECT_EQ(g_mailInbox.count, listed + 2);
    ASSERT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(link.sent[0].slot, 1);
    EXPECT_EQ(link.sent[0].text, "24 2 1 1");
    EXPECT_EQ(link.sent[1].slot, 3);
    EXPECT_EQ(link.sent[1].text, "24 2 1 1");

    NetProtocolReset();
    JoinerLobbyLaunch(3, 12);
    EXPECT_EQ(Dispatch(first, kHostId), NetHandled::Accepted);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Dispatch("25 1", kHostId), NetHandled::Accepted);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("1 mails that came during the launch"),
              std::string::npos);
    EXPECT_EQ(Dispatch(first, kHostId), NetHandled::Refused);
}

// An answer the network does not take at once goes when it can, the answers in their order.
TEST_F(PlayerMail, AnAnswerThatCannotGoGoesWhenItCan) {
    HostLaunchToEnd(3);
    link.sent.clear();
    link.sendResult = kNetFail;
    testing::internal::CaptureStderr();
    ASSERT_EQ(Dispatch(MailText(2, "mail from A", "one"), 11), NetHandled::Accepted);
    ASSERT_EQ(Dispatch(MailText(2, "mail from A", "two"), 11), NetHandled::Accepted);
    PlayerMailTick();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("it goes when it can"),
              std::string::npos);
    link.sendResult = kNetOk;
    link.sent.clear();
    PlayerMailTick();
    ASSERT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(link.sent[0].text, "24 1 1 1");
    EXPECT_EQ(link.sent[1].text, "24 1 2 1");
    PlayerMailTick();
    EXPECT_EQ(link.sent.size(), 2u);
}

// A notice the store cannot take (full of unread mail) is said on a line, not lost in silence.
TEST_F(PlayerMail, ANoticeTheFullStoreRefusesIsSaid) {
    JoinerLaunchToEnd(3, 2, 12);
    FillStoreWithUnread();
    link.answerStored = false;
    testing::internal::CaptureStderr();
    ASSERT_EQ(SendPlayerMail(3, "lost?"), PlayerMailResult::OnItsWay);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the notice \"Not delivered: your mail to "), std::string::npos) << said;
    EXPECT_NE(said.find("was not kept: the mail store is full of unread mail"), std::string::npos)
        << said;
}

}  // namespace
