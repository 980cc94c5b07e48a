// Fixtures of the inbox and reader tests: one running game for the whole suite, mails put into
// the store and the inbox as the day step delivers them, and what a screen's widgets post.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "ScreenFixture.h"
#include "screens/GameScreens.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/EventQueue.h"
#include "sim/core/NetLock.h"
#include "sim/mail/Mail.h"
#include "ui/Widget.h"

namespace mailfix {

struct MailSpec {
    u32 id;
    u8 kind;
    i32 day, month, year;
    const char* subject = "A subject";
    const char* sender = "0";
    const char* shortText = "0";
    const char* body = "A body.";
};

// Stored and listed under the lock, the inbox sorted again as every writer does, unless told.
inline MailRecord* Deliver(const MailSpec& s, bool sort = true) {
    std::lock_guard<std::recursive_mutex> hold(g_netLock);
    MailRecord m;
    m.Construct();
    m.kind = s.kind;
    m.unread = 1;
    m.delivered = 1;
    m.id = s.id;
    m.day = s.day;
    m.month = s.month;
    m.year = s.year;
    CopyMailText(m.subject, MailRecord::kSubjectSize, s.subject);
    CopyMailText(m.shortText, MailRecord::kShortTextSize, s.shortText);
    CopyMailText(m.body, MailRecord::kBodySize, s.body);
    CopyMailText(m.sender, MailRecord::kSenderSize, s.sender);
    CopyMailText(m.number, MailRecord::kNumberSize, "0");
    if (!g_mailStore.Append(m)) return nullptr;
    g_mailInbox.Add(s.id);
    if (sort) g_mailInbox.SortByDate();
    return g_mailStore.FindById(s.id);
}

inline void ClearMail() {
    std::lock_guard<std::recursive_mutex> hold(g_netLock);
    g_mailStore.Clear();
    g_mailInbox.Clear();
}

// The command ids the screen's widgets post, and how often a widget is listed.
inline std::set<int> Commands(const Screen& s) {
    std::set<int> ids;
    for (u16 i = 0; i < s.widgetCount; ++i) ids.insert(s.widgets[i]->event.id);
    return ids;
}
inline int Listed(const Screen& s, const Widget* w) {
    int n = 0;
    for (u16 i = 0; i < s.widgetCount; ++i) n += s.widgets[i] == w;
    return n;
}

inline UiEvent Event(u16 id, u32 kind = kEventReleased, u32 data = 0, u32 extra = 0) {
    return UiEvent{id, 0, kind, data, extra};
}

// One running game at the desk for the whole suite of a test class.
class RunningGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game = std::make_unique<harness::GameHarness>();
        ASSERT_TRUE(game->Launch());
        game->StartGame(0, 2);
        directories = g_directories;
    }
    static void TearDownTestSuite() { game.reset(); }
    void SetUp() override {
        g_directories = directories;  // a test may have pointed them at a copy of its own
        ClearMail();
        g_app.SwitchScreen(&g_virtualDeskScreen, true);
        game->RunFrames(1, 0);
        game->audio.plays.clear();
    }
    harness::GameHarness& h() { return *game; }
    static inline std::unique_ptr<harness::GameHarness> game;
    static inline Directories directories;
};

}  // namespace mailfix
