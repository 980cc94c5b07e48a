// Two machines of a game as processes: the host quits from the main menu, the other finds its
// session lost, the game over tells it so, and a click ends it. Both end with exit code 0 and
// nothing leaked (the test build's leak check would end them otherwise).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../peers/PeerGroup.h"

namespace {

// Upper bound in milliseconds for each wait on a machine's output or exit; a wait that succeeds
// returns sooner.
constexpr int kWaitMs = 60000;
const std::string kOk = "click 735 540";

TEST(MenuQuitPeers, TheHostQuitsFromTheMenuAndTheOtherEndsFromTheGameOver) {
    if (!nettest::LoopbackUdpWorks()) GTEST_SKIP() << "UDP on 127.0.0.1 is unavailable here";
    std::string root = (std::filesystem::temp_directory_path() / "larkmoor-quit-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so root must be a writable string and names the real
    // folder only after this call.
    ASSERT_NE(mkdtemp(root.data()), nullptr);
    nettest::PeerGroup g;
    auto machine = [&](const std::string& name) {
        const std::string home = root + "/" + name;
        std::filesystem::create_directories(home);
        std::ifstream in(LARKMOOR_SAMPLE_DIR "/larkmoor.ini");
        // The stream is a temporary, closed at the end of this statement, so the settings are
        // complete on disk before the program starts and reads them.
        std::ofstream(home + "/larkmoor.ini") << in.rdbuf() << "NetTimeout=3000\n";
        return g.StartProgram(LARKMOOR_HARNESS_PLAY, {"--ini", home + "/larkmoor.ini", "--home",
                                                      home, "--time", "1000", "-"});
    };
    const int host = machine("host");
    ASSERT_GE(host, 0);
    // Port 0 leaves the choice of a free port to the system; the "port" command makes the host
    // print the one it got.
    for (const char* c :
         {"field 300 180 Host Co", "field 360 435 127.0.0.1:0", kOk.c_str(),
          "wait-screen RezoSessionScreen", kOk.c_str(), "wait-screen SelecProdScreen", "port",
          "press 150 169", kOk.c_str(), "wait-screen RezoPlayersScreen"})
        g.Send(host, c);
    std::string port;
    ASSERT_TRUE(g.ExpectPrefix(host, "port ", port, kWaitMs)) << g.Log(host);
    const int other = machine("other");
    ASSERT_GE(other, 0);
    // The elements are spelled as std::string because a braced list in a range-for needs one type.
    // The press at y 154 is region 1 by the rule in JoinCommands: 139 + 15 * 1.
    for (const std::string& c :
         {std::string("field 300 180 Other"), "field 360 435 127.0.0.1:" + port,
          std::string("click 268 524"), kOk, std::string("wait-screen RezoSessionListScreen"),
          std::string("wait-sessions 1"), std::string("click 300 176"), kOk,
          std::string("wait-screen RezoZoneScreen"), std::string("press 150 154"), kOk,
          std::string("wait-screen VirtualDeskScreen 60000")})
        g.Send(other, c);
    // Waiting for two players first keeps the host from launching before the other has joined.
    for (const char* c :
         {"wait-players 2", kOk.c_str(), "wait-screen VirtualDeskScreen 60000", "frames 4",
          "click 455 460", "wait-screen MainMenuScreen", "press 400 495", "frames 4"})
        g.Send(host, c);
    EXPECT_EQ(g.ExitCode(host, kWaitMs), 0) << g.Log(host);
    // No wait is needed here: the host has already ended, so its lines are complete.
    EXPECT_TRUE(g.Expect(host, "screen MainMenuScreen", 0)) << g.Log(host);

    // Sent only after the host's exit was awaited, so the lost session comes from its quitting.
    for (const char* c : {"wait-screen GameOverScreen 60000", "click 400 300", "frames 4"})
        g.Send(other, c);
    EXPECT_EQ(g.ExitCode(other, kWaitMs), 0) << g.Log(other);
    EXPECT_TRUE(g.Expect(other, "screen GameOverScreen", 0)) << g.Log(other);
    EXPECT_EQ(g.CountPrefix(other, "fail "), 0) << g.Log(other);
    // With an error code, a failed removal does not throw and so cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace
