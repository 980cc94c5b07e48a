// Fixtures of the competitor network and web site tests: one running game of four players for
// a whole suite, hosting its session on the in-process network so other machines can join it,
// voice clips told apart, and the companies' records put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MailFixture.h"
#include "ScreenFixture.h"
#include "net/LoopPeer.h"
#include "net/NetSession.h"
#include "net/ProtocolState.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "ui/TextInputField.h"
#include "sim/company/Company.h"
#include "sim/company/CompanyLook.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "sim/product/Product.h"

namespace netfix {

using mailfix::Event;

// The texts a machine got from player `from`, after waiting up to `ms` for at least `count`.
inline std::vector<std::string> TextsFrom(nettest::LoopPeer& peer, u32 from, size_t count = 1,
                                          int ms = 2000) {
    std::vector<std::string> texts;
    peer.WaitFor(session::NetMessageType::Data, from, static_cast<int>(count), ms);
    for (const nettest::Got& g : peer.got)
        if (g.type == session::NetMessageType::Data && g.from == from) texts.push_back(g.text);
    return texts;
}

// Waits up to `ms` for `done`, looking every few milliseconds.
template <typename Fn>
bool WaitUntil(Fn&& done, int ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The number of the mail at `index` of what the peer got: its place among the mails `from` sent
// it, counted from 1, as the addressee's machine answers it.
inline u32 MailNumber(const nettest::LoopPeer& peer, u32 from, size_t index) {
    u32 n = 0;
    for (size_t i = 0; i <= index && i < peer.got.size(); ++i)
        n += peer.got[i].type == session::NetMessageType::Data && peer.got[i].from == from &&
             peer.got[i].text.rfind("22 ", 0) == 0;
    return n;
}

// The addressee's side of player mail: the next `count` mails the peer gets from `from` are
// answered as a machine of the game answers them, from the peer's company `slot`, kept or not,
// on a thread of its own (so the sender may wait for them); the peer is the thread's until the
// object is gone.
class MailAnswers {
public:
    MailAnswers(nettest::LoopPeer& peer, u32 from, i32 slot, int count, bool kept = true)
        : thread_([&peer, from, slot, count, kept] {
              size_t seen = peer.got.size();
              int answered = 0;
              const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
              while (answered < count && std::chrono::steady_clock::now() < end) {
                  peer.WaitFor(session::NetMessageType::Data, from,
                               peer.Count(session::NetMessageType::Data, from) + 1, 20);
                  for (; seen < peer.got.size(); ++seen) {
                      const nettest::Got& g = peer.got[seen];
                      if (g.type != session::NetMessageType::Data || g.from != from ||
                          g.text.rfind("22 ", 0) != 0)
                          continue;
                      peer.SendText(from, "24 " + std::to_string(slot) + " " +
                                              std::to_string(MailNumber(peer, from, seen)) +
                                              (kept ? " 1" : " 0"));
                      ++answered;
                  }
              }
          }) {}
    ~MailAnswers() { thread_.join(); }
    MailAnswers(const MailAnswers&) = delete;
    MailAnswers& operator=(const MailAnswers&) = delete;

private:
    std::thread thread_;
};

class NetworkGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game = std::make_unique<harness::GameHarness>();
        ASSERT_TRUE(game->Launch());
        game->StartGame(0, 4);
        port = game->HostSession();
        ASSERT_NE(port, 0);
        copy = std::make_unique<screenfix::DataCopy>();
        copy->OwnFolder("News");  // the animation stays beside the voices
        copy->DistinctVoices();
        copy->Use();
        directories = g_directories;
        std::memcpy(companies, g_companies, sizeof companies);
        // Machines that join take the ids the session gives; none may match a record by chance.
        for (i32 slot = 2; slot < kSlotCount; ++slot) companies[slot].playerId = 0;
        std::memcpy(products, g_products, sizeof products);
        game->RunFrames(1, 0);
        pointerX = game->platform.MouseX();
        pointerY = game->platform.MouseY();
    }
    static void TearDownTestSuite() {
        game.reset();
        copy.reset();
    }
    void SetUp() override {
        g_directories = directories;
        {
            std::lock_guard<std::recursive_mutex> hold(g_netLock);
            std::memcpy(g_companies, companies, sizeof companies);
        }
        std::memcpy(g_products, products, sizeof products);
        g_ownSlot.Set(1);
        ResetCompanyLooks();
        g_gNetworkPage = 0;
        // The pointer and the caret's blink as a test run alone finds them, whatever the last
        // test clicked and drew.
        game->MoveMouse(pointerX, pointerY);
        TextInputField::ResetCaretBlink();
        g_app.SwitchScreen(&g_virtualDeskScreen, true);
        game->RunFrames(1, 0);
        game->audio.plays.clear();
    }

    harness::GameHarness& h() { return *game; }
    // The screen opened by a switch, and one frame drawn.
    void Open(Screen& s) {
        g_app.SwitchScreen(&s, true);
        h().RunFrames(1, 0);
    }
    static void Handle(Screen& s, u16 id, u32 kind = kEventReleased, u32 data = 0, u32 extra = 0) {
        const UiEvent e = Event(id, kind, data, extra);
        s.HandleEvent(&e);
    }
    // The voice clips and the click sounds played since the last look.
    std::vector<int> Voices() {
        std::vector<int> v = screenfix::VoicesPlayed(h().audio);
        h().audio.plays.clear();
        return v;
    }
    int Clicks() {
        int n = 0;
        for (const auto& p : h().audio.plays) n += p.voice == 4;
        return n;
    }
    static void SetActive(std::initializer_list<i32> slots) {
        std::lock_guard<std::recursive_mutex> hold(g_netLock);
        for (i32 s = 1; s <= 8; ++s) g_companies[s].active = 0;
        for (i32 s : slots) g_companies[s].active = 1;
    }
    static std::string Text(const TextLabel& l) {
        return l.text ? std::string(l.text, l.length) : "";
    }

    static inline std::unique_ptr<harness::GameHarness> game;
    static inline int pointerX = 0, pointerY = 0;
    static inline std::unique_ptr<screenfix::DataCopy> copy;
    static inline Directories directories;
    static inline u16 port = 0;
    static inline Company companies[kSlotCount];
    static inline Product products[kSlotCount];
};

}  // namespace netfix
