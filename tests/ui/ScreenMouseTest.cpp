// The mouse dispatch of a screen: which widget gets which notification, frame by frame, and the
// widget list it walks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "shell/Screen.h"

namespace {

using fixture::LoggingWidget;
using fixture::Poll;
using Log = std::vector<std::string>;

constinit Screen g_constantScreen;  // screens are globals of the game

class ScreenMouse : public ::testing::Test {
protected:
    void SetUp() override { fixture::ResetWidgetWorld(); }
    void TearDown() override { fixture::ResetWidgetWorld(); }

    // One frame's dispatch; returns the notifications it gave.
    Log Frame(const Poll& p) {
        log.clear();
        fixture::SetPoll(p);
        screen.HandleMouse();
        return log;
    }

    Log log;
    Screen screen;
};

TEST_F(ScreenMouse, OverlappingWidgetsAreBothNotifiedAndTheLastEndsHovered) {
    LoggingWidget a("a", &log, 0, 0, 100, 100), b("b", &log, 50, 50, 150, 150);
    screen.AddWidget(&a);
    screen.AddWidget(&b);
    struct Step {
        Poll poll;
        Log want;
        Widget* hovered;
    };
    const Step steps[] = {
        {{60, 60}, {"a.enter", "a.leave", "b.enter"}, &b},
        // Each frame the first takes the hover from the second and loses it again.
        {{60, 60}, {"b.leave", "a.enter", "a.leave", "b.enter"}, &b},
        {{60, 60, 1, 0, 1}, {"b.leave", "a.press", "a.leave", "b.press"}, &b},
        {{60, 60, 0, 0, 1}, {"b.leave", "a.held", "a.leave", "b.held"}, &b},
        {{60, 60, 0, 1}, {"b.leave", "a.release", "a.leave", "b.release"}, &b},
        {{20, 20}, {"b.leave", "a.enter"}, &a},
        {{20, 20}, {"a.over"}, &a},
        {{120, 120}, {"a.leave", "b.enter"}, &b},
        // Off every widget: one leave, then nothing.
        {{500, 500}, {"b.leave"}, nullptr},
        {{500, 500}, {}, nullptr},
    };
    int n = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(Frame(s.poll), s.want) << "step " << n;
        EXPECT_EQ(screen.hovered, s.hovered) << "step " << n;
        ++n;
    }
    // The dispatch highlights each widget under the pointer, and the leave that follows
    // clears it again on all but the last.
    Frame({60, 60});
    EXPECT_FALSE(a.state & kStateHighlight);
    EXPECT_TRUE(b.state & kStateHighlight);
}

TEST_F(ScreenMouse, DisabledWidgetGetsNothingButTakesTheHover) {
    LoggingWidget a("a", &log, 0, 0, 100, 100), d("d", &log, 0, 0, 100, 100);
    a.SetCommand(150, 0, 0, 0);
    d.SetCommand(151, 0, 0, 0);
    d.state = kStateDisabled;
    screen.AddWidget(&a);
    screen.AddWidget(&d);
    // It takes the hover from the first widget every frame, so it is left when the first
    // takes it back; press, release, hold and the right button never reach it.
    struct Step {
        Poll poll;
        Log want;
    };
    const Step steps[] = {
        {{10, 10}, {"a.enter", "a.leave"}},
        {{10, 10, 1, 0, 1}, {"d.leave", "a.press", "a.leave"}},
        {{10, 10, 0, 0, 1}, {"d.leave", "a.held", "a.leave"}},
        {{10, 10, 0, 1}, {"d.leave", "a.release", "a.leave"}},
        {{10, 10, 0, 0, 0, 1}, {"d.leave", "a.leave"}},
        {{300, 300}, {"d.leave"}},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(Frame(s.poll), s.want);
        EXPECT_EQ(d.state, kStateDisabled);
    }
    EXPECT_EQ(screen.hovered, nullptr);
    const auto posted = fixture::TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, 150);  // the first widget's right-button event only
}

TEST_F(ScreenMouse, RightButtonPostsKind528AndLeftButtonComesFirst) {
    LoggingWidget a("a", &log, 0, 0, 100, 100);
    a.SetCommand(700, 3, kEventReleased, 9);
    screen.AddWidget(&a);
    Frame({5, 5});
    EXPECT_EQ(Frame({5, 5, 0, 0, 0, 1}), Log{});  // no notification of its own
    auto posted = fixture::TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, 700);
    EXPECT_EQ(posted[0].param, 3);
    EXPECT_EQ(posted[0].kind, kEventRightButton);
    EXPECT_EQ(posted[0].data, 9u);
    // Both buttons held: the left one wins.
    EXPECT_EQ(Frame({5, 5, 0, 0, 1, 1}), Log{"a.held"});
    EXPECT_TRUE(fixture::TakePosted().empty());
}

TEST_F(ScreenMouse, EdgesAndOriginBelongToTheWidget) {
    LoggingWidget w("w", &log, 10, 20, 30, 40);
    screen.AddWidget(&w);
    struct Case {
        i32 x, y;
        u16 originX, originY;
        bool hit;
    };
    for (const Case& c :
         {Case{30, 40, 0, 0, true}, Case{10, 20, 0, 0, true}, Case{30, 20, 0, 0, true},
          Case{31, 40, 0, 0, false}, Case{30, 41, 0, 0, false}, Case{9, 20, 0, 0, false},
          Case{10, 19, 0, 0, false}, Case{25, 35, 5, 5, true}, Case{26, 35, 5, 5, false}}) {
        screen.originX = c.originX;
        screen.originY = c.originY;
        screen.hovered = nullptr;
        const Log got = Frame({c.x, c.y});
        EXPECT_EQ(got == Log{"w.enter"}, c.hit) << c.x << "," << c.y;
    }
}

TEST_F(ScreenMouse, ReleaseMovesTheFocusOnlyWhenSomeWidgetHadIt) {
    LoggingWidget a("a", &log, 0, 0, 100, 100), field("field", &log, 200, 200, 300, 300);
    screen.AddWidget(&a);
    screen.AddWidget(&field);
    EXPECT_EQ(Frame({5, 5, 0, 1}), Log{"a.release"});
    EXPECT_EQ(screen.focus, nullptr);

    screen.focus = &field;
    EXPECT_EQ(Frame({5, 5, 0, 1}), (Log{"a.release", "field.focusLost"}));
    EXPECT_EQ(screen.focus, &a);
    // The widget that has it keeps it without a notification.
    EXPECT_EQ(Frame({5, 5, 0, 1}), Log{"a.release"});
    EXPECT_EQ(screen.focus, &a);
}

TEST_F(ScreenMouse, AHiddenWidgetGetsNothingAndTakesNeitherTheHoverNorTheFocus) {
    // A field being edited, and a hidden caption of another page over its top half.
    LoggingWidget field("field", &log, 0, 0, 200, 40), caption("caption", &log, 0, 5, 200, 20);
    caption.shown = kHidden;
    screen.AddWidget(&field);
    screen.AddWidget(&caption);
    screen.focus = &field;
    const Log steps[] = {
        Frame({50, 10}),
        Frame({50, 10, 1, 0, 1}),
        Frame({50, 10, 0, 0, 1}),
        Frame({50, 10, 0, 1}),
    };
    EXPECT_EQ(steps[0], Log{"field.enter"});
    EXPECT_EQ(steps[1], Log{"field.press"});
    EXPECT_EQ(steps[2], Log{"field.held"});
    EXPECT_EQ(steps[3], Log{"field.release"});
    EXPECT_EQ(screen.focus, &field);
    EXPECT_EQ(screen.hovered, &field);
    EXPECT_FALSE(caption.state & kStateHighlight);
    // Shown again, it is notified as before.
    caption.shown = kShown;
    EXPECT_EQ(Frame({50, 10}), (Log{"field.over", "field.leave", "caption.enter"}));
}

TEST_F(ScreenMouse, KeysGoToTheFocusedWidgetOnlyWhenAKeyWentDown) {
    LoggingWidget field("field", &log, 200, 200, 300, 300);
    screen.AddWidget(&field);
    EXPECT_EQ(Frame({5, 5, 0, 0, 0, 0, 1}), Log{});  // no focus
    screen.focus = &field;
    EXPECT_EQ(Frame({5, 5}), Log{});
    EXPECT_EQ(Frame({5, 5, 0, 0, 0, 0, 2}), Log{"field.keys"});
}

TEST_F(ScreenMouse, WidgetListHoldsAHundredInOrder) {
    std::vector<std::unique_ptr<LoggingWidget>> many;
    for (int i = 0; i < 101; ++i)
        many.push_back(std::make_unique<LoggingWidget>("w", nullptr, 0, 0, 0, 0));
    EXPECT_FALSE(screen.AddWidget(nullptr));
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(screen.AddWidget(many[i].get()));
    EXPECT_FALSE(screen.AddWidget(many[100].get()));
    EXPECT_FALSE(screen.InsertWidget(many[100].get()));
    EXPECT_EQ(screen.widgetCount, 100);
    EXPECT_EQ(many[100]->owner, nullptr);
    EXPECT_EQ(many[0]->owner, &screen);
    screen.RemoveAllWidgets();
    EXPECT_EQ(screen.widgetCount, 0);
    EXPECT_EQ(screen.widgets[0], nullptr);
}

TEST_F(ScreenMouse, InsertRemoveAndDrawKeepTheOrder) {
    LoggingWidget a("a", &log, 0, 0, 0, 0), b("b", &log, 0, 0, 0, 0), c("c", &log, 0, 0, 0, 0);
    screen.AddWidget(&a);
    screen.AddWidget(&b);
    screen.AddWidget(&a);
    screen.InsertWidget(&c);
    EXPECT_EQ(log, (Log{"a.attach", "b.attach", "a.attach", "c.attach"}));
    log.clear();
    screen.DrawWidgets();
    EXPECT_EQ(log, (Log{"c.draw", "a.draw", "b.draw", "a.draw"}));

    // The last entry equal to the widget goes; a widget not in the list changes nothing.
    LoggingWidget stranger("x", &log, 0, 0, 0, 0);
    log.clear();
    screen.RemoveWidget(&a);
    screen.RemoveWidget(&stranger);
    EXPECT_EQ(log, Log{"a.detach"});
    ASSERT_EQ(screen.widgetCount, 3);
    EXPECT_EQ(screen.widgets[0], &c);
    EXPECT_EQ(screen.widgets[1], &a);
    EXPECT_EQ(screen.widgets[2], &b);

    log.clear();
    screen.RemoveAllWidgets();
    EXPECT_EQ(log, (Log{"c.detach", "a.detach", "b.detach"}));
}

TEST_F(ScreenMouse, BaseOperationsAndLoadTexts) {
    LoggingWidget a("a", &log, 0, 0, 10, 10);
    screen.AddWidget(&a);
    screen.focus = &a;
    Frame({5, 5});
    ASSERT_EQ(screen.hovered, &a);
    screen.Enter();
    EXPECT_EQ(screen.open, 1);
    screen.ClearOpen();
    EXPECT_EQ(screen.open, 0);
    screen.LoadTexts();
    EXPECT_EQ(screen.focus, nullptr);
    EXPECT_EQ(screen.hovered, nullptr);
    EXPECT_EQ(g_constantScreen.widgetCount, 0);
    EXPECT_EQ(g_constantScreen.nextLayer, nullptr);
}

}  // namespace
