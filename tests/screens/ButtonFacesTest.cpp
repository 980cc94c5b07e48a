// Every button a player can reach says what it does: the game is walked screen by screen, form
// by form and page by page, and each button shown there must have a face of the bank that
// carries a word or a mark (the table the sample art is drawn from), and no button or label shown
// there may reach past the screen's edge. The words of a face stand whole on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "office/Building.h"
#include "office/OfficeMap.h"
#include "office/OfficeView.h"
#include "office/Premises.h"
#include "mkdata/ButtonFaces.h"
#include "screens/GameScreens.h"
#include "screens/MailFixture.h"
#include "screens/InterPanel.h"
#include "screens/lobby/NetScreens.h"
#include "shell/Application.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "sim/core/Game.h"
#include "sim/mail/Mail.h"
#include "ui/Button.h"
#include "ui/ButtonBank.h"
#include "ui/ScrollTextView.h"
#include "ui/TextLabel.h"

namespace {

// The right and bottom edges (included) of what a label draws: its text on one line, or each
// run of its wrapped layout; none when it draws nothing.
struct Extent {
    int right = -1, bottom = -1;
};

struct Sink {
    const TextLabel* label;
    int lineHeight;
    Extent* extent;
};

Extent ExtentOf(const TextLabel& l) {
    Extent e;
    if (!l.font || !l.font->loaded || !l.text || !l.length) return e;
    const SpriteFrame* blank = l.font->Frame(0);
    const int lineHeight = blank ? blank->height : 0;
    if (!l.wrap) {
        e.right = l.left + TextWidthOf(l) - 1;
        e.bottom = l.top + lineHeight - 1;
        return e;
    }
    Sink sink{&l, lineHeight, &e};
    LayOutWrapped(
        *l.font, l.text, l.length, l.right - l.left,
        [](void* context, const TextRun& run) {
            const Sink& s = *static_cast<Sink*>(context);
            const int right = s.label->left + run.x +
                              TextRunWidth(*s.label->font, s.label->text + run.start, run.count) -
                              1;
            const int bottom = s.label->top + (run.line + 1) * s.lineHeight - 1;
            s.extent->right = std::max(s.extent->right, right);
            s.extent->bottom = std::max(s.extent->bottom, bottom);
        },
        &sink);
    return e;
}

// The first frames of the buttons shown now, by where they are shown, and what of the screen's
// buttons and labels reaches past the screen's edge.
void Collect(const Screen& s, std::set<int>& faces, std::set<std::string>* beyond) {
    for (u16 i = 0; i < s.widgetCount; ++i) {
        const Widget* w = s.widgets[i];
        if (!w || w->shown == kHidden) continue;
        // A text view's page is drawn through its window, which holds it.
        if (const auto* v = dynamic_cast<const ScrollTextView*>(w))
            Collect(v->inner, faces, nullptr);
        if (!beyond) {
            if (const auto* b = dynamic_cast<const Button*>(w)) faces.insert(b->firstFrame);
            continue;
        }
        if (const auto* b = dynamic_cast<const Button*>(w)) {
            faces.insert(b->firstFrame);
            const SpriteFrame* f = g_buttonBank.Frame(b->FrameToDraw());
            if (f &&
                (b->left + f->width > Display::kWidth || b->top + f->height > Display::kHeight))
                beyond->insert("button " + std::to_string(b->firstFrame));
        } else if (const auto* l = dynamic_cast<const TextLabel*>(w)) {
            const Extent e = ExtentOf(*l);
            if (e.right >= Display::kWidth || e.bottom >= Display::kHeight)
                beyond->insert("\"" + std::string(l->text, l->length) + "\"");
        }
    }
}

std::set<int> ShownFaces(std::set<std::string>& beyond) {
    std::set<int> faces;
    for (const Screen* s : g_app.layers)
        if (s) Collect(*s, faces, &beyond);
    // The side panel's buttons and labels, on the screens that use it.
    const InterPanel& p = g_interPanel;
    if (p.owner && p.owner == g_app.layers[0])
        Collect(p.state == InterPanel::kOpen ? p.openList : p.closedList, faces, &beyond);
    return faces;
}

// What a walk found: each face without a word or mark, with the places it was shown.
class Walk {
public:
    explicit Walk(harness::GameHarness& h) : h_(h) {}

    void Look(const std::string& place, int frames = 30) {
        h_.RunFrames(frames);
        std::set<std::string> beyond;
        for (int face : ShownFaces(beyond)) {
            seen_.insert(face);
            if (!mkdata::FindButtonFace(face)) missing_[face].insert(place);
        }
        for (const std::string& what : beyond) beyond_[what].insert(place);
    }
    void Show(Screen* s, const std::string& place) {
        g_app.SwitchScreen(s, true);
        Look(place);
    }
    void Command(u16 id, const std::string& place, u32 kind = kEventReleased) {
        UiEvent e{id, 0, kind, 0, 0};
        h_.CurrentScreen()->HandleEvent(&e);
        Look(place);
    }
    std::string Report() const {
        std::string out;
        for (const auto& [face, places] : missing_) {
            out += "face " + std::to_string(face) + " says nothing, shown on:";
            for (const std::string& p : places) out += " " + p;
            out += "\n";
        }
        return out;
    }
    // What was drawn past the screen's edge, with the places.
    std::string Beyond() const {
        std::string out;
        for (const auto& [what, places] : beyond_) {
            out += what + " reaches past the screen's edge on:";
            for (const std::string& p : places) out += " " + p;
            out += "\n";
        }
        return out;
    }
    bool Clean() const { return missing_.empty(); }
    bool InsideTheScreen() const { return beyond_.empty(); }
    bool Saw(int face) const { return seen_.count(face) != 0; }

private:
    harness::GameHarness& h_;
    std::map<int, std::set<std::string>> missing_;
    std::map<std::string, std::set<std::string>> beyond_;
    std::set<int> seen_;
};

void WalkTheGame(harness::GameHarness& h, Walk& walk) {
    walk.Show(&g_virtualDeskScreen, "desk");

    for (int premises : {1, 2, 3, 0}) {
        const std::string at = "office" + std::to_string(premises);
        g_officeView.currentMap = &g_premisesMaps[premises];
        g_officeView.currentBuilding = &g_buildings[premises];
        walk.Show(&g_officeScreen, at);
    }
    walk.Command(OfficeScreen::kProductPanel, "office-product-panel");
    walk.Command(OfficeScreen::kProductCancel, "office0");
    walk.Command(OfficeScreen::kOpenSpacePanel, "office-open-space-panel");
    walk.Command(OfficeScreen::kOpenSpaceCancel, "office0");
    walk.Command(OfficeScreen::kCandidates, "office-candidates");
    walk.Command(OfficeScreen::kCancel, "office0");

    walk.Show(&g_finaScreen, "finance");
    for (u16 form : {FinaScreen::kLoanTab, static_cast<u16>(FinaScreen::kLoanTab + 1),
                     static_cast<u16>(FinaScreen::kLoanTab + 2)}) {
        walk.Command(form, "finance-form-" + std::to_string(form));
        walk.Command(FinaScreen::kCancel, "finance");
    }

    walk.Show(&g_mapScreen, "map");
    for (int r = 0; r < 5; ++r) {
        walk.Show(&g_distribScreens[r], "store" + std::to_string(r));
        walk.Command(301, "store-form" + std::to_string(r));
    }

    walk.Show(&g_prodScreen, "design");
    for (int k = 0; k < kProdSlots; ++k)
        walk.Command(static_cast<u16>(ProdScreen::kFirstTab + k),
                     "design-slot" + std::to_string(k));
    walk.Command(ProdScreen::kChange, "design-browser");

    walk.Show(&g_inboxScreen, "inbox");
    // A mail of every page kind in the reader.
    mailfix::ClearMail();
    const u8 kinds[] = {21, 11,         15,         14, 16, 32, 12, 31, 18, kMailInitialReport,
                        17, kMailEmail, kMailOffer, 99};
    u32 id = 1;
    for (u8 kind : kinds) mailfix::Deliver({id++, kind, 1, 0, 2001});
    walk.Show(&g_inboxScreen, "inbox-full");
    for (u32 m = 1; m < id; ++m) {
        g_currentMail = g_mailStore.FindById(m);
        g_messgReturnScreen = &g_inboxScreen;
        walk.Show(&g_messgScreen, "reader-kind" + std::to_string(g_currentMail->kind));
        if (g_currentMail->kind == kMailInitialReport)
            for (int t = 0; t < MessgScreen::kTabCount; ++t) {
                g_messgScreen.SelectTab(t);
                walk.Look("reader-research-tab" + std::to_string(t));
            }
    }

    walk.Show(&g_marktScreen, "marketing");
    walk.Command(MarktScreen::kFirstZone + 2, "marketing-company", kEventPressed);
    walk.Command(MarktScreen::kSplitTab, "marketing-split");

    walk.Show(&g_gNetworkScreen, "network");
    walk.Command(GNetworkScreen::kNextCommand, "network-next");
    g_siteScreen.viewedCompany = 2;
    walk.Show(&g_siteScreen, "site");
    walk.Command(SiteScreen::kFiguresCommand, "site-figures");
    walk.Command(SiteScreen::kMailCommand, "site-mail");

    walk.Show(&g_mainMenuScreen, "menu");
    walk.Show(&g_menuConfigScreen, "options");
    walk.Show(&g_creditsScreen, "credits");
    g_gameOverScreen.reason = 4;
    walk.Show(&g_gameOverScreen, "game-over");
    g_app.SwitchScreen(&g_virtualDeskScreen, true);
    h.RunFrames(2);
}

class ButtonFaces : public ::testing::TestWithParam<int> {};

TEST_P(ButtonFaces, EveryShownButtonSaysWhatItDoes) {
    harness::GameHarness h;
    ASSERT_TRUE(h.Launch());
    Walk walk(h);
    // The network set-up and the lobby, before the game.
    walk.Look("setup");
    for (auto [screen, place] :
         {std::pair<Screen*, const char*>{&g_rezoSessionScreen, "session-name"},
          {&g_rezoSessionListScreen, "session-list"},
          {&g_selecProdScreen, "product-line"},
          {&g_rezoZoneScreen, "region"},
          {&g_rezoPlayersScreen, "lobby"},
          {&g_rezoErrorScreen, "network-error"}})
        walk.Show(screen, place);
    h.StartGame(GetParam(), 3);
    g_game.clockRunning = 0;
    WalkTheGame(h, walk);
    EXPECT_TRUE(walk.Clean()) << walk.Report();
    EXPECT_TRUE(walk.InsideTheScreen()) << walk.Beyond();
    // The walk reached the office's panel, the store, the map, the candidates and the reader.
    for (int face : {44, 60, 40, 120, 316, 320, 132, 136, 372})
        EXPECT_TRUE(walk.Saw(face)) << "face " << face << " was never shown";
}

INSTANTIATE_TEST_SUITE_P(ProductLines, ButtonFaces, ::testing::Values(0, 1, 2));

// A face's words stand whole on it: no word is split over its two lines, and the words keep off
// the face's edges, as drawn in every look.
TEST(ButtonFaceWords, NoWordIsSplitAndEachStaysInsideItsFace) {
    harness::GameHarness h;
    ASSERT_TRUE(h.Launch());
    Surface& back = g_display.backBuffer;
    constexpr u16 kNothing = 0xF81F;
    const u16 white = back.Colour(255, 255, 255);
    for (const mkdata::ButtonFace& face : mkdata::kButtonFaces) {
        if (face.mark != mkdata::FaceMark::Words) continue;
        SCOPED_TRACE(face.first);
        const std::string first = face.line1;
        ASSERT_FALSE(first.empty());
        EXPECT_NE(first.back(), '-') << first;
        for (u32 look = 0; look < 4; ++look) {
            const SpriteFrame* f = g_buttonBank.Frame(static_cast<u32>(face.first) + look);
            ASSERT_NE(f, nullptr);
            ColourFill(back, kNothing);
            SpriteBank::DrawFrame(&g_buttonBank, static_cast<u32>(face.first) + look, &back, 100,
                                  100);
            int letters = 0, atTheEdge = 0;
            for (int y = 100; y < 100 + f->height; ++y)
                for (int x = 100; x < 100 + f->width; ++x) {
                    if (back.Row(y)[x] != white) continue;
                    ++letters;
                    const int dx = x - 100, dy = y - 100;
                    if (dx < 2 || dy < 1 || dx >= f->width - 2 || dy >= f->height - 1) ++atTheEdge;
                }
            EXPECT_GT(letters, 10) << "look " << look;
            EXPECT_EQ(atTheEdge, 0) << "look " << look;
        }
    }
}

}  // namespace
