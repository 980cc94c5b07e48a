// The network screens on the headless harness: the real Application from the set-up screen on,
// on the in-process network, with the other machines as bare transports a test scripts.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "harness/Harness.h"
#include "media/EffectSounds.h"
#include "net/LoopPeer.h"
#include "screens/lobby/NetScreens.h"
#include "shell/Application.h"
#include "ui/MouseCursor.h"
#include "ui/TitleBanks.h"

namespace netscreens {

// Places on the screens, by what is there.
struct At {
    int x, y;
};
inline constexpr At kCompanyField{300, 180}, kProductField{300, 280}, kAddressField{360, 435};
inline constexpr At kNextConnection{265, 404}, kPreviousConnection{291, 404};
inline constexpr At kHostButton{268, 494}, kJoinButton{268, 524};
inline constexpr At kOkButton{735, 540}, kQuitButton{685, 540};
inline constexpr At kSessionField{300, 180};
// Row i of the session list, of the product lines (phones, consoles, boxes) and of the regions.
inline At SessionRow(int i) { return {300, 176 + 18 * i}; }
inline At LineRow(int j) { return {150, 154 + 15 * j}; }
inline At ProductRegionRow(int r) { return {150, 362 + 15 * r}; }
inline At ZoneRegionRow(int r) { return {150, 139 + 15 * r}; }

class NetScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        ASSERT_EQ(h.CurrentScreen(), &g_rezoSetupScreen);
        h.RunFrames(2);
    }

    // A click whose event the screen has handled.
    void ClickAt(At at) {
        h.Click(at.x, at.y);
        h.RunFrames(2);
    }
    // Empties the field and types the text into it.
    void TypeInto(At field, const std::string& text) {
        h.Click(field.x, field.y);
        h.Type(std::string(24, '\b') + text);
        h.RunFrames(1);
    }
    // Runs frames until `done` or `ms` of real time passed.
    template <typename Fn>
    bool RunUntil(Fn&& done, int ms = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            h.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The set-up confirmed for hosting at a free port of this machine, the session's name
    // confirmed: the product-line screen; the session's port.
    u16 HostToProductLine(const char* company = "Host Co", const char* product = "Phone X") {
        TypeInto(kCompanyField, company);
        TypeInto(kProductField, product);
        TypeInto(kAddressField, "127.0.0.1:0");
        ClickAt(kOkButton);
        EXPECT_EQ(h.CurrentScreen(), &g_rezoSessionScreen);
        ClickAt(kOkButton);
        EXPECT_EQ(h.CurrentScreen(), &g_selecProdScreen);
        return g_netSession.BoundPort();
    }

    // The set-up confirmed for joining at the port: the session list.
    void JoinToSessionList(u16 port, const char* company = "Joiner Co") {
        TypeInto(kCompanyField, company);
        TypeInto(kAddressField, "127.0.0.1:" + std::to_string(port));
        ClickAt(kJoinButton);
        ClickAt(kOkButton);
        EXPECT_EQ(h.CurrentScreen(), &g_rezoSessionListScreen);
    }

    // Whether the last sound on channel 4 was the effect of `slot`.
    bool ClickPlayed(int slot) const {
        for (auto p = h.audio.plays.rbegin(); p != h.audio.plays.rend(); ++p)
            if (p->voice == 4) return p->bytes == g_effectSounds[slot].Size();
        return false;
    }

    harness::GameHarness h;
};

inline std::string Text(const TextLabel& label) {
    return label.text ? std::string(label.text, label.length) : "";
}

}  // namespace netscreens
