// The one-line fields of the forms, in a running game: the product's name, the loan's amount and
// the store's distribution budget, and the figures shown in such boxes (a candidate's asked
// salary, the open-space panel's seat counts), each draw their text inside the dark box behind
// them; a click anywhere on a field's box starts the edit, which the button's release does not
// end.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "office/Building.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "screens/GameScreens.h"
#include "screens/InterPanel.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "sim/core/Game.h"
#include "ui/SpriteWidget.h"
#include "ui/TextInputField.h"

namespace {

// An empty box has its right edge left of its left one, which both tests refuse before they use
// the coordinates.
struct Box {
    int left, top, right, bottom;  // edges included
};

// Measures the backing by frame 0 of its own bank. The edges are inclusive, hence the minus one:
// drawn at x 100 and 50 wide, it spans 100 to 149. Without a bank or a frame it gives the empty
// box.
Box BoxOf(const SpriteWidget& s) {
    const SpriteFrame* f = s.ownBank ? s.ownBank->Frame(0) : nullptr;
    if (!f) return {0, 0, -1, -1};
    return {s.drawX, s.drawY, s.drawX + f->width - 1, s.drawY + f->height - 1};
}

// Copies the screen row after row, so the pixel at x, y stands at index y * kWidth + x, as the
// comparison below reads it.
std::vector<u16> Frame() {
    const Surface& b = g_display.backBuffer;
    std::vector<u16> pixels;
    for (int y = 0; y < Display::kHeight; ++y)
        pixels.insert(pixels.end(), b.Row(y), b.Row(y) + Display::kWidth);
    return pixels;
}

// For an editable row label and field point to the same widget. A figure has a null field, which
// takes it out of the click test but not out of the text test.
struct Field {
    const char* name;
    std::function<void(harness::GameHarness&)> open;  // shows the field's form
    TextLabel* label;                                 // the field, or a figure shown in a box
    TextInputField* field;                            // null for a figure
    SpriteWidget* backing;
    const char* text;  // a long text the field takes
};

// One game serves the whole suite. What a test changes is therefore still there for the next, and
// each test ends by going back to the desk.
class FieldBoxes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        h_ = new harness::GameHarness;
        ASSERT_TRUE(h_->Launch());
        h_->StartGame(0, 2);
        // With the game's clock stopped, no passing day can change a figure between the two frames
        // that are compared.
        g_game.clockRunning = 0;
    }
    static void TearDownTestSuite() {
        delete h_;
        h_ = nullptr;
    }
    // The event goes directly to the current screen, so the screen that knows the command must
    // already have been switched to. The twenty frames after it, 400 in steps of 20, give what the
    // command sets moving time to settle.
    static void Send(u16 id) {
        UiEvent e{id, 0, kEventReleased, 0, 0};
        h_->CurrentScreen()->HandleEvent(&e);
        h_->RunFrames(20, 20);
    }
    // The map and the building take the same index and are set before the switch, so the office is
    // entered with both already in place. The panel's command comes last, as it goes to whichever
    // screen is current.
    static void Office(i32 premises, u16 panel) {
        g_officeView.currentMap = &g_premisesMaps[premises];
        g_officeView.currentBuilding = &g_buildings[premises];
        g_app.SwitchScreen(&g_officeScreen, true);
        h_->RunFrames(2);
        Send(panel);
    }
    // The references are to globals, so the pointers in the rows stay valid after the return. The
    // lambdas capture nothing and reach the same globals by name.
    static std::vector<Field> Fields() {
        ProdScreen& p = g_prodScreen;
        FinaScreen& f = g_finaScreen;
        DistribWidgets& d = g_distribWidgets;
        OfficeScreen& o = g_officeScreen;
        return {
            {"product name", [](harness::GameHarness&) { g_app.SwitchScreen(&g_prodScreen, true); },
             &p.nameField, &p.nameField, &p.nameBacking, "Larkmoor Phone"},
            {"loan amount",
             [](harness::GameHarness&) {
                 // Switch first: the tab command on the next line is handled by the screen that is
                 // current.
                 g_app.SwitchScreen(&g_finaScreen, true);
                 Send(FinaScreen::kLoanTab);
             },
             &f.amountField, &f.amountField, &f.fieldPicture, "$ 1,730,879.00"},
            {"distribution budget",
             [](harness::GameHarness&) {
                 g_app.SwitchScreen(&g_distribScreens[0], true);
                 Send(DistribScreen::kFormCommand);
             },
             &d.budget, &d.budget, &d.fieldBacking, "$ 250,000.00"},
            {"asked salary", [](harness::GameHarness&) { Office(1, OfficeScreen::kCandidates); },
             &o.askedSalary, nullptr, &o.fieldBacking, "$ 118,000.00"},
            {"desk B seats",
             [](harness::GameHarness&) { Office(0, OfficeScreen::kOpenSpacePanel); },
             &o.deskChangeBLabel, nullptr, &o.countBackings[0], "+29"},
            {"desk A seats",
             [](harness::GameHarness&) { Office(0, OfficeScreen::kOpenSpacePanel); },
             &o.deskChangeALabel, nullptr, &o.countBackings[1], "-29"},
        };
    }
    static inline harness::GameHarness* h_ = nullptr;
};

// The text is found by difference: one frame is taken with the label empty and one with it filled,
// and the pixels that changed near the box are taken for the text.
TEST_F(FieldBoxes, EachFieldsTextStandsInsideItsBox) {
    for (const Field& f : Fields()) {
        SCOPED_TRACE(f.name);
        f.open(*h_);
        // Parks the pointer at one place for both frames, so its own picture doesn't count as a
        // change.
        h_->MoveMouse(20, 300);
        // Read after the form is open, since the backing's position is taken from the live widget.
        const Box box = BoxOf(*f.backing);
        ASSERT_LE(box.left, box.right);
        f.label->Clear();
        h_->RunFrames(4);
        const std::vector<u16> empty = Frame();
        f.label->SetText(f.text, static_cast<u32>(std::string(f.text).size()));
        h_->RunFrames(4);
        const std::vector<u16> shown = Frame();
        // Around the box only: the product turns and the shoppers walk elsewhere.
        int drawn = 0, outside = 0;
        // The search reaches past the box, to catch text that spills out, and is clamped to the
        // screen. A box whose left edge is 40 is searched from 0, not from -20.
        for (int y = std::max(0, box.top - 24);
             y <= std::min(Display::kHeight - 1, box.bottom + 24); ++y)
            for (int x = std::max(0, box.left - 60);
                 x <= std::min(Display::kWidth - 1, box.right + 120); ++x) {
                if (empty[y * Display::kWidth + x] == shown[y * Display::kWidth + x]) continue;
                // Counted before the rim test, so text that misses the box altogether still counts
                // as drawn. With edges 100 and 149, columns 102 to 147 are inside; 100, 101, 148
                // and 149 are the rim.
                ++drawn;
                // The text keeps off the box's two-pixel rim.
                if (x < box.left + 2 || x > box.right - 2 || y < box.top + 2 || y > box.bottom - 2)
                    ++outside;
            }
        // Guards the next check, which would also pass if no text had been drawn at all.
        EXPECT_GT(drawn, 20);
        EXPECT_EQ(outside, 0) << "box " << box.left << "," << box.top << " to " << box.right << ","
                              << box.bottom;
    }
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
}

TEST_F(FieldBoxes, AClickAnywhereOnTheBoxStartsAnEditThatTheReleaseKeeps) {
    for (const Field& f : Fields()) {
        if (!f.field) continue;
        SCOPED_TRACE(f.name);
        // This first opening serves to measure the box. The form is opened again for each point.
        f.open(*h_);
        const Box box = BoxOf(*f.backing);
        ASSERT_LE(box.left, box.right);
        struct At {
            int x, y;
        };
        // Three points stand for the whole box: near the top left corner, the centre, and near the
        // bottom right corner, where a click area sized to a short text would not reach.
        for (const At at : {At{box.left + 5, box.top + 2},
                            At{(box.left + box.right) / 2, (box.top + box.bottom) / 2},
                            At{box.right - 2, box.bottom - 2}}) {
            f.open(*h_);
            h_->RunFrames(2);
            // An edit left over from the point before would make the check after the click pass by
            // itself.
            ASSERT_EQ(f.field->editState, kEditIdle);
            h_->Click(at.x, at.y);
            h_->RunFrames(2);
            // Looked at two frames after the click, so an edit that the button's release ended
            // would show here as no longer running.
            EXPECT_EQ(f.field->editState, kEditing) << at.x << "," << at.y;
            // A field without an owner yields null here and fails the comparison instead of being
            // dereferenced.
            EXPECT_EQ(f.field->owner ? f.field->owner->focus : nullptr, f.field)
                << at.x << "," << at.y;
            // Ends the edit, gives up the focus and empties the queue, so that neither the field
            // nor a waiting event carries over to the next point.
            f.field->Validate();
            if (f.field->owner) f.field->owner->focus = nullptr;
            g_eventQueue.DropPending();
        }
    }
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
}

}  // namespace
