// What a peer may not send, each refusal at the phase where the message would do harm: the
// tables, the counters and the protocol's state hash the same before and after, nothing is
// sent, and the honest messages that follow still launch the game.
#include <functional>

#include "ProtocolFixture.h"
#include "platform/NetLog.h"
#include "wholegame/HeadlessGame.h"

namespace {

using nettest::DetailsText;
using nettest::g_fakeNow;
using nettest::GameLaunchText;
using nettest::MailText;
using nettest::SlotBlock;

// This machine as a joiner is player 12 in slot 3 of three; as the host, player 1 with 11 and 12
// in slots 2 and 3. A running joiner sees slot 2 held by player 52.
enum class Phase {
    // The order of the values matters: IsJoiner takes those up to JoinerRunning as the joiner's,
    // and StepsDone uses the value as an index. A new phase needs its place here and its entry in
    // that table.
    JoinerLobby,
    JoinerJoined,   // the lobby launch answered
    JoinerSlotted,  // the slot assigned, the details sent
    JoinerRunning,
    HostLobby,
    HostLaunching,  // the command ran
    HostSlotted,    // both join requests answered
    HostOneDetails,
    HostRunning,
};

// The same id as the second joiner in the host phases. It has to agree with slot 3 in Launch() and
// with the "0 1 3" of JoinerStep, or the honest launch would be refused too.
constexpr u32 kOwnJoiner = 12;

// The text of an honest game launch for three players, with blocks 4..8 left at their defaults.
// The change runs on the blocks before they become text, so a case can spoil one field and keep
// the layout whole, as with the active flag set to 2.
std::string Launch(const std::function<void(std::vector<SlotBlock>&)>& change = nullptr) {
    std::vector<SlotBlock> b(8);
    b[0] = {1, 1, {1, 0, 0, 0, 1}, "Host", "Box"};
    b[1] = {52, 1, {0, 1, 0, 0, 1}, "Second", "Box"};
    b[2] = {kOwnJoiner, 1, {0, 0, 1, 0, 1}, "Own Co", "Own Phone"};
    // An empty std::function tests false, so Launch() without an argument gives the honest text
    // that JoinerStep sends.
    if (change) change(b);
    return GameLaunchText(b);
}

struct Case {
    Phase phase;
    // The sender as the link reports it. It can differ from the id written in the text, and
    // several cases rest on that difference.
    u32 from;
    std::string text;
    const char* refusal;  // the line's end: "KIND from ID: RULE"
};

const std::vector<Case>& Cases() {
    // The strings with a NUL give their length, because the constructor would otherwise stop at
    // the NUL: "7 1 1 3 1" has 9 characters, so 10 takes the NUL along. In the case that replaces
    // 12 characters at offset 4, the host's id stands at the left of its field instead of the
    // right. Some texts are honest ones at the wrong time: "7 1 1 3 1" is taken in the lobby and
    // refused as a second one after it.
    static const std::vector<Case> cases = {
        // Form.
        {Phase::JoinerLobby, 1, "", "? from 1: no kind"},
        {Phase::JoinerLobby, 1, "7", "? from 1: no kind"},
        {Phase::JoinerLobby, 1, "x7 1 1 3 1", "? from 1: no kind"},
        {Phase::JoinerLobby, 1, std::string("7 1 1 3 1\0", 10), "7 from 1: a NUL byte"},
        {Phase::JoinerLobby, 1, "7 1 1 3 01", "7 from 1: not its format"},
        {Phase::JoinerLobby, 1, "7 2 1 3 1", "7 from 1: not its format"},
        {Phase::JoinerLobby, 1, "7 1 1 3 1 ", "7 from 1: not its format"},
        {Phase::JoinerJoined, 1, "0 1 3 ", "0 from 1: not its format"},
        {Phase::JoinerJoined, 1, "0 1 03", "0 from 1: not its format"},
        {Phase::JoinerSlotted, 1, Launch().substr(0, 427), "5 from 1: not its format"},
        {Phase::JoinerSlotted, 1, "5 2 " + Launch().substr(4), "5 from 1: not its format"},
        {Phase::JoinerSlotted, 1, Launch().replace(4, 12, "1           "),
         "5 from 1: not its format"},
        {Phase::JoinerSlotted, 1, Launch([](auto& b) { b[1].active = 2; }),
         "5 from 1: a flag not 0 or 1"},
        {Phase::HostLaunching, 11, std::string("9 11\0", 5), "9 from 11: a NUL byte"},
        {Phase::HostLaunching, 11, "9 011", "9 from 11: not its format"},
        {Phase::HostSlotted, 11, DetailsText(2, {0, 2, 0, 0}, "A", "B"),
         "8 from 11: a flag not 0 or 1"},
        {Phase::HostSlotted, 11, DetailsText(2, {0, 0, 0, 0}, "A", "B").substr(0, 41),
         "8 from 11: not its format"},
        {Phase::JoinerRunning, 52, "22 2", "22 from 52: not its format"},
        {Phase::JoinerRunning, 52, "22 2 01 1   sb", "22 from 52: not its format"},
        // Range.
        {Phase::JoinerLobby, 1, "7 1 1 9 1", "7 from 1: player count outside 2..8"},
        {Phase::JoinerLobby, 1, "7 1 1 1 1", "7 from 1: player count outside 2..8"},
        {Phase::JoinerLobby, 1, "7 1 1 3 3", "7 from 1: product line outside 0..2"},
        {Phase::JoinerJoined, 1, "0 1 4", "0 from 1: slot outside 2..n"},
        {Phase::JoinerJoined, 1, "0 1 1", "0 from 1: slot outside 2..n"},
        {Phase::HostSlotted, 11, DetailsText(4, {0, 0, 0, 0}, "A", "B"),
         "8 from 11: slot outside 2..n"},
        {Phase::JoinerSlotted, 1, Launch([](auto& b) { b[0].id = 7; }),
         "5 from 1: block 1 not the host"},
        {Phase::JoinerSlotted, 1, Launch([](auto& b) { b[2].id = 55; }),
         "5 from 1: own block not this player"},
        {Phase::JoinerRunning, 52, MailText(9, "s", "b"), "22 from 52: sender slot outside 1..8"},
        {Phase::JoinerRunning, 52, MailText(2, std::string(100, 's'), "b"),
         "22 from 52: lengths outside 0..99 and 0..999"},
        {Phase::JoinerRunning, 52, MailText(2, "subject", "body").substr(0, 21),
         "22 from 52: lengths past the text"},
        // Sender.
        {Phase::JoinerLobby, 99, "7 1 99 3 1", "7 from 99: not from the host"},
        {Phase::JoinerLobby, 1, "7 1 5 3 1", "7 from 1: id not the sender's"},
        {Phase::JoinerJoined, 11, "0 1 3", "0 from 11: not from the host"},
        {Phase::JoinerSlotted, 11, Launch(), "5 from 11: not from the host"},
        {Phase::HostLaunching, 11, "9 12", "9 from 11: id not the sender's"},
        {Phase::HostLaunching, 99, "7 1 99 3 1", "7 from 99: not from the host"},
        {Phase::HostLaunching, 11, DetailsText(2, {0, 0, 0, 0}, "A", "B"),
         "8 from 11: a slot its sender does not hold"},
        {Phase::HostSlotted, 11, DetailsText(3, {0, 0, 0, 0}, "A", "B"),
         "8 from 11: a slot its sender does not hold"},
        {Phase::JoinerRunning, 52, MailText(1, "s", "b"),
         "22 from 52: a slot its sender does not hold"},
        {Phase::HostRunning, 11, MailText(3, "s", "b"),
         "22 from 11: a slot its sender does not hold"},
        // Phase.
        {Phase::JoinerLobby, 1, "0 1 3", "0 from 1: before the join request"},
        {Phase::JoinerLobby, 1, Launch(), "5 from 1: not launching here"},
        {Phase::JoinerLobby, 11, "9 11", "9 from 11: not launching here"},
        {Phase::JoinerLobby, 11, DetailsText(2, {0, 0, 0, 0}, "A", "B"),
         "8 from 11: not launching here"},
        {Phase::JoinerLobby, 52, MailText(2, "s", "b"), "22 from 52: the game is not running"},
        {Phase::JoinerJoined, 1, "7 1 1 3 1", "7 from 1: twice"},
        {Phase::JoinerJoined, 1, Launch(), "5 from 1: before the player details"},
        {Phase::JoinerSlotted, 1, "0 1 2", "0 from 1: twice"},
        {Phase::JoinerRunning, 1, Launch(), "5 from 1: twice"},
        {Phase::HostLobby, 11, "9 11", "9 from 11: not launching here"},
        {Phase::HostLaunching, 11, "0 1 2", "0 from 11: not launching here"},
        {Phase::HostLaunching, 1, Launch(), "5 from 1: not launching here"},
        {Phase::HostLaunching, 13, "9 13", "9 from 13: not a player the launch counted"},
        {Phase::HostSlotted, 11, "9 11", "9 from 11: twice"},
        {Phase::HostOneDetails, 11, DetailsText(2, {0, 0, 0, 0}, "A", "B"), "8 from 11: twice"},
        {Phase::HostRunning, 11, "9 11", "9 from 11: not launching here"},
        {Phase::HostRunning, 12, DetailsText(3, {0, 0, 0, 0}, "A", "B"),
         "8 from 12: not launching here"},
    };
    return cases;
}

class Hostile : public nettest::ProtocolTest {
protected:
    // The honest steps of each side; a phase is the number of them done.
    void JoinerStep(int step) {
        // The lobby launch, then the slot; step 2 is the game launch. The step helpers return void
        // because an ASSERT macro leaves its function with a plain return.
        static const char* const kSteps[] = {"7 1 1 3 1", "0 1 3"};
        const std::string text = step < 2 ? kSteps[step] : Launch();
        ASSERT_EQ(Dispatch(text, kHostId), NetHandled::Accepted) << "step " << step;
    }
    void HostStep(int step) {
        switch (step) {
        case 0: ASSERT_TRUE(HostCommand(3)); break;
        case 1: ASSERT_EQ(Dispatch("9 11", 11), NetHandled::Accepted); break;
        case 2: ASSERT_EQ(Dispatch("9 12", 12), NetHandled::Accepted); break;
        // Steps 3 and 4 are the details of slots 2 and 3. Step 3 gives slot 2 and sender 9 + 3 - 1
        // = 11, step 4 gives slot 3 and sender 12, the same pairs as the join requests in steps 1
        // and 2.
        default: ASSERT_EQ(Dispatch(JoinerDetails(step - 1), 9 + step - 1), NetHandled::Accepted);
        }
    }

    static bool IsJoiner(Phase p) { return p <= Phase::JoinerRunning; }
    static int StepsDone(Phase p) {
        // Indexed by Phase: the first four entries are the joiner's, the other five the host's.
        // HostSlotted is 3 because the command and both join requests come before it, so there is
        // no phase for 2.
        static const int kSteps[] = {0, 1, 2, 3, 0, 1, 3, 4, 5};
        return kSteps[static_cast<int>(p)];
    }

    // Plays the honest steps up to a phase on a fresh fixture. For a joiner the link's ids have to
    // be set before the first step, since a lobby launch is taken only from the session's host.
    void GoTo(Phase p) {
        if (IsJoiner(p)) {
            link.own = kOwnJoiner;
            link.host = kHostId;
            for (int s = 0; s < StepsDone(p); ++s) JoinerStep(s);
        } else {
            for (int s = 0; s < StepsDone(p); ++s) HostStep(s);
        }
    }

    // The rest of the launch, then a mail: all taken.
    void Finish(Phase p) {
        // A launch takes three steps on a joiner and five on the host for three players. From a
        // running phase the loop below does nothing, and only the mail is left to check.
        const int steps = IsJoiner(p) ? 3 : 5;
        for (int s = StepsDone(p); s < steps; ++s) IsJoiner(p) ? JoinerStep(s) : HostStep(s);
        ASSERT_EQ(NetLaunchStatus(), NetLaunchState::Running);
        // The mail names slot 2, so it must come from the player holding it: 52 in the game launch
        // a joiner reads, 11 by the order of the requests on the host.
        const u32 mailer = IsJoiner(p) ? 52 : 11;
        EXPECT_EQ(Dispatch(MailText(2, "mail from Second", "hello"), mailer), NetHandled::Accepted);
        // Exactly one event over the whole launch: neither the refused message before nor the mail
        // adds one.
        EXPECT_EQ(Delivered(), (std::vector<u16>{333}));
    }

    // One number for all that a refused message must leave alone. It starts from the hash of the
    // tables and folds in the rest, so a change in one part shows in the result.
    std::uint64_t StateHash() const {
        std::uint64_t h = headless::HashTables();
        auto mix = [&h](const void* data, size_t size) {
            const auto* p = static_cast<const unsigned char*>(data);
            // The FNV-1a step, exclusive or and then multiply by the 64-bit FNV prime. It depends
            // on the order of the bytes, so two values that change places are noticed.
            for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
        };
        mix(&g_protocol, sizeof g_protocol);
        mix(g_netCompanies, sizeof g_netCompanies);
        mix(g_netProducts, sizeof g_netProducts);
        mix(&g_gameSnapshot, sizeof g_gameSnapshot);
        // The sizes of the sent list, the event queue and the recorded hook calls are here so that
        // an answer, an event or a started set-up counts as a change as well.
        const i32 counters[] = {g_playerCount,
                                g_playerListChanged,
                                g_detailsReceived,
                                static_cast<i32>(NetLaunchStatus()),
                                NetLoadingShown() ? 1 : 0,
                                static_cast<i32>(link.sent.size()),
                                static_cast<i32>(g_eventQueue.PostedCount()),
                                static_cast<i32>(nettest::g_launchCalls.size())};
        mix(counters, sizeof counters);
        return h;
    }
};

TEST_F(Hostile, EachRefusalChangesNothingAndTheHonestLaunchGoesOn) {
    for (const Case& c : Cases()) {
        // The rule and the start of the text name the failing case. A game launch is 428
        // characters long, hence the cut.
        SCOPED_TRACE(std::string(c.refusal) + " [" + c.text.substr(0, 40) + "]");
        TearDown();
        SetUp();
        GoTo(c.phase);
        // Taken after the honest steps, which change the state themselves; only the message under
        // test lies between the two hashes.
        const std::uint64_t before = StateHash();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Dispatch(c.text, c.from), NetHandled::Refused);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(StateHash(), before);
        // The whole output is compared, so a second line or another wording fails as well.
        EXPECT_EQ(err, std::string("larkmoor: network: refused ") + c.refusal + "\n");
        // Equal hashes cover only what is hashed. Going on to a running game shows that the
        // refusal left the protocol able to take the next honest message.
        Finish(c.phase);
    }
}

// These messages come back as Ignored, not Refused. The line is given once for each pair of kind
// and sender, unlike a refusal, which may repeat.
TEST_F(Hostile, KindsNoPhaseTakesAreToldOncePerKindAndSender) {
    GoTo(Phase::HostRunning);
    const std::uint64_t before = StateHash();
    testing::internal::CaptureStderr();
    // The second and third rounds must add no line, so the seven kinds give seven lines, in the
    // order of the first round.
    for (int round = 0; round < 3; ++round)
        for (const char* text : {"1 2 3", "2 0", "3 1", "4 4", "6 2 0.5", "23 x", "100 y"})
            EXPECT_EQ(Dispatch(text, 11), NetHandled::Ignored) << text;
    // The same kind from another sender is a new pair and gets its own line, the eighth.
    EXPECT_EQ(Dispatch("23 x", 12), NetHandled::Ignored);
    std::string want;
    for (const char* kind : {"1", "2", "3", "4", "6", "23", "100"})
        want += std::string("larkmoor: network: refused ") + kind +
                " from 11: a kind no phase takes (its next ones are not shown)\n";
    want +=
        "larkmoor: network: refused 23 from 12: a kind no phase takes (its next ones are not shown)\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), want);
    EXPECT_EQ(StateHash(), before);

    // A flood of new kinds ends in one last line, even spread out beyond the log's pace.
    testing::internal::CaptureStderr();
    for (int k = 1000; k < 1100; ++k) {
        // A second between messages keeps the limit of ten lines a second out of play, so only the
        // limit on the number of pairs can end the lines.
        g_fakeNow += 1000;
        Dispatch(std::to_string(k) + " z", 11);
    }
    const std::string flood = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (char ch : flood) lines += ch == '\n';
    // There is room for 32 pairs and 8 were used above, so 24 of the 100 new kinds are shown. The
    // line that closes the list makes 25.
    EXPECT_EQ(lines, 32u - 8u + 1u) << flood;
    EXPECT_NE(flood.find("(no more such lines)"), std::string::npos);
}

TEST_F(Hostile, TenMailsAMinuteFromOneSenderThenTheRestWaits) {
    GoTo(Phase::HostRunning);
    for (int i = 0; i < 10; ++i) {
        // Counting from the start, the mails come at 1000, 2000 and so on up to 10000 ms, so the
        // first is also the first to grow a minute old.
        g_fakeNow += 1000;
        ASSERT_EQ(Dispatch(MailText(2, "s", std::to_string(i)), 11), NetHandled::Accepted) << i;
    }
    const size_t answers = link.sent.size();
    // StateHash would not do here: it counts the sent texts, and this refusal does send one.
    const std::uint64_t before = headless::HashTables();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Dispatch(MailText(2, "s", "flood"), 11), NetHandled::Refused);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "larkmoor: network: refused 22 from 11: over 10 mails in a minute\n");
    // Its sender alone is told, so its form keeps the mail; the mail is counted, nothing kept.
    ASSERT_EQ(link.sent.size(), answers + 1);
    EXPECT_EQ(link.sent.back().slot, 2);
    EXPECT_EQ(link.sent.back().text, "24 1 11 0");
    EXPECT_EQ(headless::HashTables(), before);
    // Another sender is not held back; the first one may go on once its oldest mail is a
    // minute old.
    EXPECT_EQ(Dispatch(MailText(3, "s", "other"), 12), NetHandled::Accepted);
    // The clock stood at 10000, so this is 60999, where the mail of 1000 is 59999 ms old and still
    // counts. One more millisecond makes it 60000 and frees its place. The refused mails take no
    // place among the ten, or the last one would be refused too.
    g_fakeNow += 50999;
    EXPECT_EQ(Dispatch(MailText(2, "s", "early"), 11), NetHandled::Refused);
    g_fakeNow += 1;
    EXPECT_EQ(Dispatch(MailText(2, "s", "later"), 11), NetHandled::Accepted);
}

TEST_F(Hostile, RefusalLinesAreLimitedToTenASecond) {
    GoTo(Phase::HostRunning);
    testing::internal::CaptureStderr();
    // The clock stands still, so all 25 refusals fall in one second: 10 are shown and 15 held
    // back.
    for (int i = 0; i < 25; ++i) Dispatch("9 11", 11);
    g_fakeNow += 1000;
    Dispatch("9 11", 11);
    const std::string err = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (char ch : err) lines += ch == '\n';
    // Ten lines from the first second, then the line that tells of the 15 held back, then the new
    // refusal: 12.
    EXPECT_EQ(lines, 12u) << err;
    EXPECT_NE(err.find("larkmoor: network: 15 more such lines not shown\n"), std::string::npos);
}

// Who is in or out has a budget of its own: a peer's refusals that spent theirs hold back no such
// line in the same second.
TEST_F(Hostile, RefusalsHoldBackNoLineOfWhoIsOut) {
    GoTo(Phase::HostRunning);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 25; ++i) Dispatch("9 11", 11);
    // The clock has not moved since the refusals, so this line comes while theirs are still held
    // back. It has to appear at once, without waiting for the next second.
    plat::NetLogSession("machine %u is out: it left", 11u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("larkmoor: network: machine 11 is out: it left\n"), std::string::npos)
        << err;
}

}  // namespace
