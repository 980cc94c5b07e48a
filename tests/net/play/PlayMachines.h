// What the tests of machines playing through the real screens share: a home of its own for
// each machine, and the clicks that take a machine from the set-up screen into a lobby.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../peers/PeerGroup.h"

namespace playtest {

inline constexpr int kWaitMs = 60000;

// Places on the screens.
inline const std::string kOk = "click 735 540", kQuit = "click 685 540", kJoin = "click 268 524";
inline const std::string kCompanyField = "field 300 180 ", kAddressField = "field 360 435 ";
inline const std::string kSessionField = "field 300 180 ";

// A temporary folder of homes, removed with the object.
class Homes {
public:
    Homes() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "larkmoor-play-XXXXXX").string();
        if (mkdtemp(pattern.data())) root_ = pattern;
    }
    ~Homes() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    Homes(const Homes&) = delete;
    Homes& operator=(const Homes&) = delete;
    // A home of its own, its settings those of the sample data with a short network time-out,
    // or the players' own (0).
    std::string Make(const std::string& name, int netTimeoutMs = 3000) const {
        const std::string home = root_ + "/" + name;
        std::filesystem::create_directories(home);
        std::ifstream in(LARKMOOR_SAMPLE_DIR "/larkmoor.ini");
        std::ofstream out(home + "/larkmoor.ini");
        out << in.rdbuf();
        if (netTimeoutMs) out << "NetTimeout=" << netTimeoutMs << "\n";
        return home;
    }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

// From the set-up screen to the lobby of the session at 127.0.0.1:port, in region 0..3.
inline std::vector<std::string> JoinCommands(const std::string& name, const std::string& port,
                                             int region) {
    return {kCompanyField + name,
            kAddressField + "127.0.0.1:" + port,
            kJoin,
            kOk,
            "wait-screen RezoSessionListScreen",
            "wait-sessions 1",
            "click 300 176",
            kOk,
            "wait-screen RezoZoneScreen",
            "press 150 " + std::to_string(139 + 15 * region),
            kOk,
            "wait-screen RezoPlayersScreen"};
}

// Machines of harness_play, each a process with a home of its own; skipped where UDP on
// 127.0.0.1 does not work.
template <typename Base = ::testing::Test>
class Machines : public Base {
protected:
    void SetUp() override {
        if (!nettest::LoopbackUdpWorks()) GTEST_SKIP() << "UDP on 127.0.0.1 is unavailable here";
        ASSERT_FALSE(homes.Root().empty());
    }
    int Machine(const std::string& name, int netTimeoutMs = 3000) {
        const std::string home = homes.Make(name, netTimeoutMs);
        const int m =
            g.StartProgram(LARKMOOR_HARNESS_PLAY, {"--ini", home + "/larkmoor.ini", "--home", home,
                                                   "--time", "1000", "-"});
        EXPECT_GE(m, 0);
        return m;
    }
    void Send(int m, std::initializer_list<std::string> commands) {
        for (const std::string& c : commands) g.Send(m, c);
    }
    // The rest of the line that begins with `prefix`, waited for.
    std::string Line(int m, const std::string& prefix) {
        std::string rest;
        EXPECT_TRUE(g.ExpectPrefix(m, prefix, rest, kWaitMs)) << g.Log(m);
        return rest;
    }
    void Join(int m, const std::string& name, const std::string& port, int region) {
        for (const std::string& c : JoinCommands(name, port, region)) g.Send(m, c);
    }
    // A game of three through the screens, the host on consoles, every machine at its desk:
    // the host first, then the two joiners; false when it did not come about.
    bool LaunchThree(int (&m)[3], int netTimeoutMs = 3000) {
        m[0] = Machine("host", netTimeoutMs);
        Send(m[0], {kCompanyField + "Host Co", kAddressField + "127.0.0.1:0", kOk,
                    "wait-screen RezoSessionScreen", kOk, "wait-screen SelecProdScreen", "port",
                    "press 150 169", kOk, "wait-screen RezoPlayersScreen"});
        const std::string port = Line(m[0], "port ");
        m[1] = Machine("alpha", netTimeoutMs);
        m[2] = Machine("beta", netTimeoutMs);
        Join(m[1], "Alpha", port, 1);
        Join(m[2], "Beta", port, 2);
        for (int i : {0, 1, 2})
            if (!g.Expect(m[i], "screen RezoPlayersScreen", kWaitMs)) return false;
        Send(m[0], {"wait-players 3", "mark launch", kOk, "wait-screen VirtualDeskScreen 60000"});
        for (int i : {1, 2}) Send(m[i], {"wait-screen VirtualDeskScreen 60000"});
        for (int i : {0, 1, 2})
            if (!g.Expect(m[i], "screen VirtualDeskScreen", kWaitMs)) return false;
        return true;
    }

    Homes homes;
    nettest::PeerGroup g;
};

}  // namespace playtest
