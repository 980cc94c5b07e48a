// The launch's steps in order, the command's checks, and the ways a launch fails instead of
// waiting for ever.
#include <functional>

#include "ProtocolFixture.h"
#include "net/NetSettings.h"
#include "sim/core/Game.h"

namespace {

using nettest::g_fakeNow;
using nettest::g_launchCalls;
using nettest::ProtocolTest;

using Launch = ProtocolTest;

TEST_F(Launch, TheCommandTakesOnlyTwoToEightDistinctPlayersWithThisMachineAmongThem) {
    // This machine is the session's host here, so the lists below are refused for their players
    // alone and not for its role.
    link.own = link.host = kHostId;
    const std::vector<std::vector<u32>> refused = {
        {kHostId},          // alone
        {11, 12},           // without this machine
        {kHostId, 11, 11},  // twice the same
        {kHostId, kHostId, 11},
        {kHostId, 0},  // no player
        {kHostId, 11, 12, 13, 14, 15, 16, 17, 18},
    };
    for (const auto& ids : refused) {
        EXPECT_FALSE(NetLaunchCommand(ids.data(), static_cast<i32>(ids.size()))) << ids.size();
        EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Lobby);
    }
    // A refused command must leave no trace: no text to the players, and the session still open to
    // new ones.
    EXPECT_TRUE(link.sent.empty());
    EXPECT_TRUE(link.joinableCalls.empty());
    // Only the session's host launches.
    link.host = 11;
    const u32 two[] = {kHostId, 11};
    EXPECT_FALSE(NetLaunchCommand(two, 2));
    link.host = kHostId;
    EXPECT_TRUE(NetLaunchCommand(two, 2));
    EXPECT_FALSE(NetLaunchCommand(two, 2));  // once
    // One call in the whole test, from the command that was taken. It closes the session to new
    // players, and the repeated command does not do so again.
    EXPECT_EQ(link.joinableCalls, (std::vector<bool>{false}));
}

// Follows the host through a launch for three and checks after each message what was sent and
// which hooks ran. The hooks add their names to g_launchCalls, so that list gives their order.
TEST_F(Launch, TheHostPreparesItsCompanyThenStartsItsGameAfterTheLastDetails) {
    std::snprintf(g_typedCompanyName, kTypedNameSize, "A Long Company Name");
    // A count other than 0, so that the check after the command shows the mails of an earlier game
    // being cleared.
    g_mailStore.count = 7;
    g_game.productLine = 2;
    g_companies[5].playerId = 77;  // a player of an earlier game: slots n+1..8 keep their ids
    ASSERT_TRUE(HostCommand(3));
    // Only this hook runs at the command. The others wait for the last details, since the launch
    // can still fail until then.
    EXPECT_EQ(g_launchCalls, (std::vector<std::string>{"finance charts"}));
    EXPECT_EQ(g_mailStore.count, 0);
    EXPECT_EQ(g_playerCount, 3);
    EXPECT_EQ(g_ownSlot.company, 1);
    EXPECT_STREQ(g_companies[1].name, "A Long Company");  // cut to 14
    EXPECT_STREQ(g_products[1].name, "Own Phone");
    EXPECT_EQ(g_companies[1].regionPresent[2], 1);
    EXPECT_EQ(g_companies[1].regionPresent[4], 1);
    ASSERT_EQ(link.sent.size(), 1u);
    // Slot 0 stands for a text to every player; an answer to one joiner carries that joiner's
    // slot.
    EXPECT_EQ(link.sent[0].slot, 0);
    EXPECT_EQ(link.sent[0].text, "7 1 1 3 2");

    // Player 12 asks before 11 and so gets slot 2: the order of the requests decides, not the ids.
    ASSERT_EQ(Dispatch("9 12", 12), NetHandled::Accepted);
    ASSERT_EQ(Dispatch("9 11", 11), NetHandled::Accepted);
    EXPECT_EQ(g_companies[2].playerId, 12u);
    EXPECT_EQ(g_companies[3].playerId, 11u);
    // Slot 3 sends its details before slot 2. The host needs two of them in either order, so after
    // this one it is still launching.
    ASSERT_EQ(Dispatch(nettest::DetailsText(3, {1, 0, 0, 0}, "Third", "P3"), 11),
              NetHandled::Accepted);
    EXPECT_EQ(g_detailsReceived, 1);
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Launching);
    EXPECT_EQ(g_launchCalls.size(), 1u);

    // The set-up sees the clock stopped and nothing posted yet.
    g_netHooks.newNetworkGame = [] {
        // Writes down what the set-up sees at the moment it runs; after the launch the clock is
        // running and the event is posted, so a later look could not show the order. The lambda
        // captures nothing and works on globals only.
        g_launchCalls.push_back("set-up clock " + std::to_string(g_game.clockRunning) + " posted " +
                                std::to_string(g_eventQueue.PostedCount()));
    };
    ASSERT_EQ(Dispatch(nettest::DetailsText(2, {0, 0, 0, 1}, "Second", "P2"), 12),
              NetHandled::Accepted);
    EXPECT_EQ(g_launchCalls, (std::vector<std::string>{"finance charts", "desk banks 2",
                                                       "set-up clock 0 posted 0"}));
    // The lobby launch, the two slots and the game launch; the details are not answered.
    ASSERT_EQ(link.sent.size(), 4u);
    EXPECT_EQ(link.sent[1].slot, 2);
    EXPECT_EQ(link.sent[1].text, "0 1 2");
    EXPECT_EQ(link.sent[2].slot, 3);
    EXPECT_EQ(link.sent[3].slot, 0);
    const std::string& launch = link.sent[3].text;
    ASSERT_EQ(launch.size(), 428u);
    // A block is the id in 12 characters, six flags of 2 characters each, a space and two names of
    // 14: 12 + 12 + 1 + 28 = 53. The first flag is the active one, the other five are the regions,
    // here 2 and 4.
    EXPECT_EQ(launch.substr(4, 53), "           1 1 0 0 1 0 1 A Long Company     Own Phone");
    EXPECT_EQ(launch.substr(4 + 53, 53), "          12 1 0 0 0 1 1         Second            P2");
    // Slot 5 starts after the head and four blocks, at 4 + 212 = 216. It keeps the old id 77 but
    // is not active and has blank names.
    EXPECT_EQ(launch.substr(4 + 4 * 53, 53),
              "          77 0 0 0 0 0 0                             ");
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Running);
    EXPECT_EQ(g_gameSnapshot.clockRunning, 1);
    EXPECT_EQ(Delivered(), (std::vector<u16>{333}));
}

TEST_F(Launch, AJoinerReadsTheWholeLaunchTakesItsCopiesThenStartsTheClock) {
    g_netHooks.newNetworkGame = [] {
        g_launchCalls.push_back("set-up loading " + std::to_string(NetLoadingShown()) + " cash " +
                                std::to_string(static_cast<int>(g_companies[3].cash)));
    };
    // Three players with this machine in slot 3 as player 12, played from the lobby launch to the
    // running game.
    JoinerLaunchToEnd(3, 3, 12);
    // When the set-up runs, the loading screen is already shown and the company already has its
    // cash, so both must come before the hook.
    EXPECT_EQ(g_launchCalls,
              (std::vector<std::string>{"desk banks 1", "set-up loading 1 cash 5000000"}));
    // The snapshot still has the clock stopped while the game's own clock runs, so the copies come
    // before the start of the clock.
    EXPECT_EQ(g_gameSnapshot.clockRunning, 0);
    EXPECT_TRUE(g_game.ClockRunningNow());
    // Every player's company starts with the launch cash, as on the host; the computer's none.
    for (i32 s = 1; s <= 3; ++s) EXPECT_EQ(g_netCompanies[s].cash, 5000000.0f) << s;
    EXPECT_EQ(g_companies[4].cash, 0.0f);
    EXPECT_EQ(g_companies[1].regionPresent[0], 1);
    // The shares are 0 in the copy and 25 in the live table: the copies are also taken before the
    // shares are set.
    EXPECT_EQ(g_netProducts[2].retailerShare[0], 0.0f);
    EXPECT_EQ(g_products[2].retailerShare[0], 25.0f);
    EXPECT_EQ(g_companies[5].computer, 1);
    EXPECT_EQ(g_companies[3].computer, 0);
    EXPECT_EQ(Delivered(), (std::vector<u16>{333}));
    EXPECT_EQ(NetTakeCursorShape(), -1);  // a joiner's lobby keeps its cursor
}

TEST_F(Launch, NoGameLaunchWithinTheTimeAllowedFailsTheLaunch) {
    // The same limit holds for both roles: a host waiting for join requests and a joiner waiting
    // for its slot. Each role starts from a fresh fixture.
    for (const bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "joiner");
        TearDown();
        SetUp();
        // The bare else belongs to the test on host, although ASSERT_TRUE contains an if of its
        // own: GoogleTest builds its macros so that they can stand in such a place.
        if (host) ASSERT_TRUE(HostCommand(2));
        else JoinerLobbyLaunch(2, 12);
        // One millisecond short of the limit the launch goes on, and at exactly the limit it
        // fails. The clock is a fake one, so the test does not wait.
        g_fakeNow += kNetDefaultLaunchTimeoutMs - 1;
        NetCheckLaunchTimeout();
        EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Launching);
        g_fakeNow += 1;
        testing::internal::CaptureStderr();
        NetCheckLaunchTimeout();
        EXPECT_NE(testing::internal::GetCapturedStderr().find("larkmoor: network: the launch failed"),
                  std::string::npos);
        EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Failed);
        // The messages that would have ended it are refused now.
        testing::internal::CaptureStderr();
        if (host) EXPECT_EQ(Dispatch("9 11", 11), NetHandled::Refused);
        else EXPECT_EQ(Dispatch("0 1 2", kHostId), NetHandled::Refused);
        // Ends the capture and drops its text. GoogleTest allows one capture of stderr at a time,
        // and the next round starts another.
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Delivered().empty());
    }
}

TEST_F(Launch, ACountedPlayerLeavingFailsTheHostsLaunchAndTheHostTellsEveryPlayer) {
    struct Case {
        const char* name;
        // Runs between the command and the player's leaving, to bring the launch to the point the
        // case names.
        std::function<void()> before;
        u32 leaver;
        bool fails;
    };
    const Case cases[] = {
        {"before its request", [] {}, 12, true},
        {"after its slot", [] { Dispatch("9 12", 12); }, 12, true},
        {"after its details",
         [] {
             Dispatch("9 11", 11);
             Dispatch(JoinerDetails(2), 11);
         },
         11, true},
        {"not counted", [] {}, 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The launch counts players 1, 11 and 12, so 13 is in the session but not in the launch.
        ASSERT_TRUE(HostCommand(3));
        c.before();
        // Drops the lobby launch and the slot answers, so that what is left was sent because of
        // the leaving.
        link.sent.clear();
        testing::internal::CaptureStderr();
        NetPlayerLeft(c.leaver);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(NetLaunchStatus(), c.fails ? NetLaunchState::Failed : NetLaunchState::Launching);
        // The list of players changes in each case, and the count goes from 3 to 2 also for player
        // 13. Whether the launch fails depends on the leaver being counted in it, not on this
        // number.
        EXPECT_EQ(g_playerCount, 2);
        EXPECT_EQ(g_playerListChanged, 1);
        if (c.fails) {
            ASSERT_EQ(link.sent.size(), 1u);
            EXPECT_EQ(link.sent[0].slot, 0);
            EXPECT_EQ(link.sent[0].text, "25 1");
        } else {
            EXPECT_TRUE(link.sent.empty());
        }
    }
    // The time-out on the host tells them too.
    TearDown();
    SetUp();
    ASSERT_TRUE(HostCommand(2));
    link.sent.clear();
    // A single step to the limit is enough: the check compares times and does not count its calls.
    g_fakeNow += kNetDefaultLaunchTimeoutMs;
    testing::internal::CaptureStderr();
    NetCheckLaunchTimeout();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].text, "25 1");
}

TEST_F(Launch, AJoinerFailsWhenItsHostsLaunchFailedOrItsHostLeftTheLobby) {
    // The host's notice, during the launch only and from the host only.
    JoinerLobbyLaunch(3, 12);
    testing::internal::CaptureStderr();
    // Two notices that must not end the launch: one from a player who is not the host, one from
    // the host with a space too many.
    EXPECT_EQ(Dispatch("25 1", 11), NetHandled::Refused);
    EXPECT_EQ(Dispatch("25 1 ", kHostId), NetHandled::Refused);
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Launching);
    EXPECT_EQ(Dispatch("25 1", kHostId), NetHandled::Accepted);
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Failed);
    // The launch has failed already, so the same notice is now refused like one that comes outside
    // a launch.
    EXPECT_EQ(Dispatch("25 1", kHostId), NetHandled::Refused);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "larkmoor: network: refused 25 from 11: not from the host\n"
              "larkmoor: network: refused 25 from 1: not its format\n"
              "larkmoor: network: the launch failed: the host's launch failed\n"
              "larkmoor: network: refused 25 from 1: not launching here\n");

    // In the lobby: the host (as the session had it when this machine's player came in)
    // leaving ends it; another player leaving does not, nor does anyone on the host itself.
    for (const u32 leaver : {12u, kHostId}) {
        SCOPED_TRACE(leaver);
        TearDown();
        SetUp();
        // The host is noted while it is still player 1, and the link then names player 12. When
        // player 1 leaves, only the noted id can tell that the host is gone.
        link.own = 12;
        link.host = kHostId;
        NetNoteSessionHost();
        link.host = 12;  // the session passed the host's place on
        testing::internal::CaptureStderr();
        // Player 11 is neither the noted host nor the link's present one, so the lobby stays as it
        // is in both rounds.
        NetPlayerLeft(11);
        EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Lobby);
        NetPlayerLeft(leaver);
        const std::string said = testing::internal::GetCapturedStderr();
        const bool fails = leaver == kHostId;
        EXPECT_EQ(NetLaunchStatus(), fails ? NetLaunchState::Failed : NetLaunchState::Lobby);
        EXPECT_EQ(said.find("the host left the lobby") != std::string::npos, fails) << said;
    }
}

// A game launch that is well formed but that no machine could play: refused whole, nothing of
// it taken, and this machine's launch failed with a line naming what was wrong.
TEST_F(Launch, AGameLaunchIsCheckedWholeBeforeAnythingOfItIsTaken) {
    struct Case {
        const char* rule;
        std::function<void(std::vector<nettest::SlotBlock>&)> change;
        std::vector<u32> session;  // empty: the fixture's
    };
    // The copy of slot 2 into slot 4 breaks two rules, since slot 4 is then active beyond n = 3;
    // the two slots for one player are named first. The unchanged launch is refused when the
    // session lists only 1 and 12, because slot 2 holds 52. The names of unused slots are checked
    // too: index 6 is slot 7, and its character is DEL.
    const Case cases[] = {
        {"a player in two slots", [](auto& b) { b[1].id = kHostId; }, {}},
        {"a player in two slots", [](auto& b) { b[3] = b[1]; }, {}},
        {"active slots other than 1..n",
         [](auto& b) {
             b[3].active = 1;
             b[3].id = 55;
         },
         {}},
        {"active slots other than 1..n", [](auto& b) { b[1].active = 0; }, {}},
        {"an active slot with no player of the session", [](auto& b) { b[1].id = 0; }, {}},
        {"an active slot with no player of the session", [](auto& b) { b[1].id = 77; }, {}},
        {"an active slot with no player of the session", [](auto&) {}, {kHostId, 12}},
        {"a name with a control character", [](auto& b) { b[1].company = "Bad\tName"; }, {}},
        {"a name with a control character", [](auto& b) { b[6].product = "\x7f"; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        TearDown();
        SetUp();
        link.players = c.session;
        JoinerLobbyLaunch(3, 12);
        ASSERT_EQ(Dispatch("0 1 3", kHostId), NetHandled::Accepted);
        // An honest launch for three players, which the case then changes. Without the change it
        // would be taken, so the refusal comes from the change alone or from the session's list.
        std::vector<nettest::SlotBlock> blocks(8);
        blocks[0] = {kHostId, 1, {1, 0, 0, 0, 1}, "Host", "Box"};
        blocks[1] = {52, 1, {0, 1, 0, 0, 1}, "Second", "Box"};
        blocks[2] = {12, 1, {0, 0, 1, 0, 1}, "Own Co", "Own Phone"};
        c.change(blocks);
        Company before[kSlotCount];
        // The bytes of the whole table, slot 0 included, so that a single field written before the
        // check failed would be noticed.
        std::memcpy(before, g_companies, sizeof before);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Dispatch(GameLaunchText(blocks), kHostId), NetHandled::Refused);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string("larkmoor: network: refused 5 from 1: ") + c.rule), std::string::npos)
            << err;
        // The host sends one game launch, so a joiner that cannot take it has nothing more to wait
        // for: its launch fails at once with the same rule, ahead of the time limit.
        EXPECT_NE(err.find(std::string("larkmoor: network: the launch failed: ") + c.rule), std::string::npos)
            << err;
        EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Failed);
        EXPECT_EQ(std::memcmp(before, g_companies, sizeof before), 0);
        // No hook ran and no loading screen came up, so the lobby is left without a half-started
        // game.
        EXPECT_TRUE(g_launchCalls.empty());
        EXPECT_FALSE(NetLoadingShown());
        EXPECT_TRUE(Delivered().empty());
    }
}

TEST_F(Launch, TheHostLeavingFailsAJoinersLaunchAnotherPlayerLeavingDoesNot) {
    JoinerLobbyLaunch(3, 12);
    // A joiner waits for the host alone, so another player's leaving changes its count but not its
    // launch.
    NetPlayerLeft(11);
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Launching);
    testing::internal::CaptureStderr();
    NetPlayerLeft(kHostId);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the host left"), std::string::npos);
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Failed);
    // Both leavings were counted: 3 - 2 = 1.
    EXPECT_EQ(g_playerCount, 1);
}

TEST_F(Launch, AMachineGivenNoSlotRefusesTheGameLaunchAndItsLaunchFails) {
    JoinerLobbyLaunch(2, 12);
    // The host counted another player: slot 2 is not this machine's.
    testing::internal::CaptureStderr();
    // Player 77 holds slot 2 and this machine's id 12 is in no block. That differs from a launch
    // that does name this machine but comes before its details, which is refused while its own
    // launch goes on.
    EXPECT_EQ(Dispatch(HostGameLaunch(2, 2, 77), kHostId), NetHandled::Refused);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("larkmoor: network: refused 5 from 1: no slot here"), std::string::npos) << err;
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Failed);
    // The id of slot 2 is still 0, so nothing of the refused text reached the tables.
    EXPECT_EQ(g_companies[2].playerId, 0u);
    EXPECT_TRUE(g_launchCalls.empty());
    EXPECT_FALSE(g_game.ClockRunningNow());
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(Launch, TheSessionEndingFailsALaunchAndPostsTheLossKeptThroughADrop) {
    JoinerLobbyLaunch(2, 12);
    testing::internal::CaptureStderr();
    NetSessionEnded();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(NetLaunchStatus(), NetLaunchState::Failed);
    // An ordinary event posted after the loss. Dropping the pending events removes it, while the
    // loss stays and is still delivered.
    g_eventQueue.PostFields(500, 0, 0, 0, 0);
    g_eventQueue.DropPending();
    EXPECT_EQ(Delivered(), (std::vector<u16>{753}));
}

TEST_F(Launch, APlayerCreatedCountsOnlyOnceASessionIsOpen) {
    // With no session open the call must leave the mark for a changed list alone; with one open,
    // the same call sets it.
    g_sessionOpen = 0;
    NetPlayerJoined();
    EXPECT_EQ(g_playerListChanged, 0);
    g_sessionOpen = 1;
    NetPlayerJoined();
    EXPECT_EQ(g_playerListChanged, 1);
    // Puts the global back to the value the test began with, so that an open session does not
    // reach the tests after it.
    g_sessionOpen = 0;
}

}  // namespace
