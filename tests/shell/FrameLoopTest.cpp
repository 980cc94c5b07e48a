// The frame steps' order, event delivery timing, screen switches and the day clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "harness/Harness.h"
#include "shell/Application.h"
#include "shell/EventQueue.h"
#include "shell/Hooks.h"
#include "shell/Screen.h"
#include "sim/core/Game.h"

namespace {

// The hook lambdas in these tests capture nothing, so they record through this global pointer.
// While it is null, Trace does nothing.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

// A screen that records what reaches it and can act on a chosen event.
class ProbeScreen : public Screen {
public:
    explicit ProbeScreen(std::string name) : name_(std::move(name)) {}
    void HandleEvent(const UiEvent* e) override {
        // Recorded before `onEvent` runs, so an event whose handler switches screens still counts
        // for the screen that received it.
        received.push_back(e->id);
        Trace(name_ + ".event" + std::to_string(e->id));
        if (onEvent) onEvent(*e);
    }
    void Enter() override { Trace(name_ + ".enter"); }
    void Leave() override { Trace(name_ + ".leave"); }
    void Update() override {
        Trace(name_ + ".update");
        // Posts once: the id is set back to 0, which stands for nothing to post.
        if (postInUpdate) g_eventQueue.PostFields(postInUpdate, 0, 0, 0, 0), postInUpdate = 0;
    }
    void Draw() override { Trace(name_ + ".draw"); }
    void BeforePresent() override { Trace(name_ + ".beforePresent"); }

    std::vector<u16> received;
    std::function<void(const UiEvent&)> onEvent;
    u16 postInUpdate = 0;

private:
    std::string name_;
};

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Launch());
        h.RunFrames(1);  // the window's first activation
        ASSERT_TRUE(g_app.active);
        // The switch comes before `g_trace` is set, so "a.enter" is not part of the trace a test
        // sees.
        g_app.SwitchScreen(&a, true);
        g_trace = &trace;
    }
    // `h` is declared first and so destroyed last, after `trace` is gone. The pointer is cleared
    // here so that nothing can be recorded into the dead vector.
    void TearDown() override { g_trace = nullptr; }

    harness::GameHarness h;
    std::vector<std::string> trace;
    ProbeScreen a{"a"}, b{"b"};
};

TEST_F(FrameLoop, UpdateRunsItsStepsInOrder) {
    ShellHooks& hooks = g_shellHooks;
    hooks.characterPoolUpdate = [] { Trace("pool"); };
    hooks.clockRunning = [] {
        Trace("clock");
        return true;
    };
    hooks.dayInterval = [] { return 10; };
    hooks.dayTick = [] { Trace("day"); };
    hooks.inputPoll = [] { Trace("poll"); };
    hooks.handleMouse = [](Screen*) { Trace("mouse"); };
    g_eventQueue.PostFields(200, 0, 0, 0, 0);
    h.RunFrames(1);  // the post reaches the delivery buffer
    trace.clear();
    // The 50 ms cover five intervals of 10 ms, but "day" is expected once: a frame runs at most
    // one day tick.
    h.RunFrames(1, 50);
    const std::vector<std::string> want = {"a.event200", "pool",     "clock",
                                           "day",        "a.update", "poll",
                                           "mouse",      "a.draw",   "a.beforePresent"};
    EXPECT_EQ(trace, want);
}

TEST_F(FrameLoop, DeliveryTiming) {
    // Posted by a screen's Update in frame N: delivered in frame N+2.
    a.postInUpdate = 500;
    // Within a frame, delivery comes before the buffers swap, and Update after both. A post from
    // Update misses this frame's swap, is swapped in the next and delivered in the one after. A
    // handler's post still catches the swap of its own frame.
    h.RunFrames(1);
    h.RunFrames(1);
    EXPECT_TRUE(a.received.empty());
    h.RunFrames(1);
    EXPECT_EQ(a.received, std::vector<u16>{500});

    // Posted by a handler in frame N: delivered in frame N+1.
    a.received.clear();
    a.onEvent = [](const UiEvent& e) {
        if (e.id == 600) g_eventQueue.PostFields(601, 0, 0, 0, 0);
    };
    g_eventQueue.PostFields(600, 0, 0, 0, 0);
    h.RunFrames(1);
    h.RunFrames(1);
    EXPECT_EQ(a.received, std::vector<u16>{600});
    h.RunFrames(1);
    EXPECT_EQ(a.received, (std::vector<u16>{600, 601}));
}

TEST_F(FrameLoop, SwitchFromFirstOfSeveralEvents) {
    struct Case {
        bool drop;
        std::vector<u16> toA, toB;
    };
    // Without a drop the rest of the same delivery goes to the new screen, so `b` gets 302 and 303
    // at once. With a drop they are lost.
    for (const Case& c : {Case{false, {301}, {302, 303}}, Case{true, {301}, {}}}) {
        SCOPED_TRACE(c.drop ? "with drop" : "without drop");
        g_app.SwitchScreen(&a, true);
        a.received.clear();
        b.received.clear();
        a.onEvent = [&](const UiEvent& e) {
            if (e.id == 301) g_app.SwitchScreen(&b, c.drop);
        };
        for (u16 id : {301, 302, 303}) g_eventQueue.PostFields(id, 0, 0, 0, 0);
        h.RunFrames(1);  // swap
        // Posted after the swap, before delivery: a drop discards it too.
        g_eventQueue.PostFields(304, 0, 0, 0, 0);
        h.RunFrames(1);  // delivery
        EXPECT_EQ(a.received, c.toA);
        EXPECT_EQ(b.received, c.toB);
        h.RunFrames(2);
        // 304 was waiting in the other buffer during the switch. It reaches `b` a frame after 302
        // and 303, or never if the switch dropped pending events.
        if (c.drop) EXPECT_TRUE(b.received.empty());
        else EXPECT_EQ(b.received, (std::vector<u16>{302, 303, 304}));
    }
}

TEST_F(FrameLoop, PostAfterDropArrivesNextFrame) {
    a.onEvent = [](const UiEvent& e) {
        if (e.id == 401) {
            // DropPending discards 402, which is in the same delivery as 401. It does not block
            // later posts, so 403 arrives in the next frame.
            g_eventQueue.DropPending();
            g_eventQueue.PostFields(403, 0, 0, 0, 0);
        }
    };
    g_eventQueue.PostFields(401, 0, 0, 0, 0);
    g_eventQueue.PostFields(402, 0, 0, 0, 0);
    h.RunFrames(2);
    EXPECT_EQ(a.received, std::vector<u16>{401});
    h.RunFrames(1);
    EXPECT_EQ(a.received, (std::vector<u16>{401, 403}));
}

TEST_F(FrameLoop, OnlyIdsAbove100AreDelivered) {
    for (u16 id : {0, 100, 101, 65535}) g_eventQueue.PostFields(id, 0, 0, 0, 0);
    h.RunFrames(2);
    EXPECT_EQ(a.received, (std::vector<u16>{101, 65535}));
}

TEST_F(FrameLoop, WithoutHandlerPostsAreLostAtTheSwap) {
    g_app.SwitchScreen(nullptr, true);
    g_eventQueue.PostFields(700, 0, 0, 0, 0);
    h.RunFrames(2);  // delivered to nobody, then swapped away
    // By now the buffer that held 700 has been replaced, so a screen set afterwards does not
    // receive old events.
    g_app.SwitchScreen(&a, false);
    h.RunFrames(2);
    EXPECT_TRUE(a.received.empty());
}

TEST_F(FrameLoop, PostsFromAnotherThreadAllArrive) {
    // If both threads post only after the twenty frames, all 200 events wait in one buffer. The
    // test therefore needs EventQueue::kCapacity to be at least 200.
    constexpr int kPerThread = 100;
    std::thread t1([] {
        for (int i = 0; i < kPerThread; ++i) g_eventQueue.PostFields(753, 0, 0, 0, 0);
    });
    std::thread t2([] {
        for (int i = 0; i < kPerThread; ++i) g_eventQueue.PostFields(333, 0, 0, 0, 0);
    });
    // The main thread keeps swapping meanwhile.
    for (int i = 0; i < 20; ++i) h.RunFrames(1);
    t1.join();
    t2.join();
    // One frame swaps in the last posts and the second delivers them.
    h.RunFrames(2);
    int got753 = 0, got333 = 0;
    for (u16 id : a.received) (id == 753 ? got753 : got333) += 1;
    EXPECT_EQ(got753, kPerThread);
    EXPECT_EQ(got333, kPerThread);
}

TEST_F(FrameLoop, FullBufferDropsFurtherPosts) {
    for (int i = 0; i < EventQueue::kCapacity + 5; ++i) g_eventQueue.PostFields(200, 0, 0, 0, 0);
    EXPECT_EQ(g_eventQueue.PostedCount(), EventQueue::kCapacity);
    h.RunFrames(2);
    EXPECT_EQ(a.received.size(), size_t{EventQueue::kCapacity});
}

TEST_F(FrameLoop, DayClockCarriesTheSurplus) {
    int days = 0;
    // The lambda cannot capture `days` here, so it reaches the local through a static pointer.
    static int* counter;
    counter = &days;
    g_shellHooks.dayTick = [] { ++*counter; };
    g_game.speedIndex = 3;  // 100 ms a day
    g_game.clockRunning = 1;
    g_app.dayClock = 0;
    h.RunFrames(1, 0);
    h.RunFrames(1, 450);
    EXPECT_EQ(days, 1);
    // One day is taken off per frame, however much time has passed: 450 - 100 = 350.
    EXPECT_EQ(g_app.dayClock, 350u);
    // Each frame adds 1 ms and takes off a day: 350 becomes 251, then 152, then 53. The surplus is
    // worked off over frames and not lost.
    for (int i = 0; i < 3; ++i) h.RunFrames(1, 1);
    EXPECT_EQ(days, 4);
    EXPECT_EQ(g_app.dayClock, 53u);

    // Paused: the accumulator keeps its value and the pause is not counted.
    g_game.clockRunning = 0;
    h.RunFrames(1, 5000);
    EXPECT_EQ(g_app.dayClock, 53u);
    g_game.clockRunning = 1;
    // 53 + 10 = 63 is below 100, so no day passes. Had the 5000 ms of the pause been counted, this
    // frame would have run one.
    h.RunFrames(1, 10);
    EXPECT_EQ(days, 4);
    EXPECT_EQ(g_app.dayClock, 63u);
}

TEST(DayInterval, BySpeed) {
    Game game;
    // Milliseconds per day for `speedIndex` 0 to 3.
    const i32 want[] = {20000, 12000, 6000, 100};
    for (int speed = 0; speed < 4; ++speed) {
        game.speedIndex = speed;
        EXPECT_EQ(game.GetDayInterval(), want[speed]);
    }
}

TEST_F(FrameLoop, AltEnterOnlyWhileActive) {
    h.platform.PushEvent(plat::EventType::Deactivate);
    h.RunFrames(1);
    ASSERT_FALSE(g_app.active);
    h.platform.PushEvent(plat::EventType::ToggleFullscreen);
    h.RunFrames(1);
    EXPECT_EQ(g_app.windowed, 0);
    EXPECT_TRUE(h.platform.IsFullscreen());

    h.platform.PushEvent(plat::EventType::Activate);
    // Both events are handled in one frame and in order, so the window is already active when the
    // toggle is reached.
    h.platform.PushEvent(plat::EventType::ToggleFullscreen);
    h.RunFrames(1);
    EXPECT_EQ(g_app.windowed, 1);
    EXPECT_FALSE(h.platform.IsFullscreen());
}

TEST_F(FrameLoop, MinimisedWindowRunsNoFrames) {
    h.platform.PushEvent(plat::EventType::Minimise);
    trace.clear();
    h.RunFrames(3);
    // Not even Update or Draw ran in the three frames. After the restore, input is acquired again
    // and the trace fills.
    EXPECT_TRUE(trace.empty());
    bool acquired = false;
    static bool* flag;
    flag = &acquired;
    g_shellHooks.inputAcquire = [] { *flag = true; };
    h.platform.PushEvent(plat::EventType::Restore);
    h.RunFrames(1);
    EXPECT_TRUE(acquired);
    EXPECT_FALSE(trace.empty());
}

TEST_F(FrameLoop, TypedCharactersLastOneFrameAndOverflowIsDropped) {
    std::string many(300, 'x');
    h.PushChars(many);
    // The queue is emptied by hand because a full frame would set `typedCount` back to 0 before it
    // could be checked. The 300 characters are more than kTypedCapacity.
    plat::Event e;
    while (h.platform.PollEvent(e)) g_app.HandleWindowEvent(e);
    EXPECT_EQ(g_app.typedCount, Application::kTypedCapacity);
    h.RunFrames(1);
    EXPECT_EQ(g_app.typedCount, 0);
}

TEST_F(FrameLoop, QuitShutsDownAndLeavesTheScreen) {
    trace.clear();
    h.platform.PushEvent(plat::EventType::Quit);
    h.RunFrames(1);
    EXPECT_TRUE(h.Quit());
    // The frame that takes in Quit goes no further: no update or draw is recorded, only the
    // screen's Leave.
    EXPECT_EQ(trace, std::vector<std::string>{"a.leave"});
}

}  // namespace

namespace {

TEST_F(FrameLoop, WindowTimersFireByIdOnThePump) {
    static std::vector<u32>* fired;
    std::vector<u32> got;
    fired = &got;
    g_shellHooks.timer = [](u32 id) { fired->push_back(id); };
    h.platform.SetTimer(7, 100);
    h.platform.SetTimer(9, 250);
    h.RunFrames(1, 99);
    EXPECT_TRUE(got.empty());
    h.RunFrames(1, 1);
    EXPECT_EQ(got, std::vector<u32>{7});
    // At 250 ms in all, timer 7 is due for the second time, since 200, and timer 9 for the first.
    h.RunFrames(1, 150);
    EXPECT_EQ(got, (std::vector<u32>{7, 7, 9}));
    h.platform.KillTimer(7);
    got.clear();
    h.RunFrames(1, 1000);
    EXPECT_EQ(got, std::vector<u32>{9});  // a late timer fires once

    // The idle wait of an inactive window ends when a timer is due.
    h.platform.PushEvent(plat::EventType::Deactivate);
    h.RunFrames(1, 0);
    got.clear();
    const u32 before = h.platform.Ticks();
    // Timer 9 fired in the late frame, so its next turn is 250 ms away and ends the wait long
    // before 10000. Timer 7 was killed and cannot end it sooner.
    h.platform.WaitEvent(10000);
    EXPECT_EQ(h.platform.Ticks() - before, 250u);
}

}  // namespace
