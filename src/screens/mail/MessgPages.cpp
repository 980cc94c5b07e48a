// The reader's own pages: the research information of the product line with its six tabs and
// the spots on its two pictures, the analyst report, the e-mail and the offer with its answer.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "screens/mail/MessgPages.h"
#include "screens/ButtonPlace.h"
#include "screens/mail/MessgScreen.h"
#include "screens/mail/ResearchReports.h"
#include "shell/DataFiles.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "sim/mail/EventOps.h"
#include "ui/NameText.h"

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;
using messg::g_hasMail;
using messg::g_mail;
using messg::LoadSprite;
using messg::SetLabel;

constexpr i32 kCaptionFont = 18;  // "T_RI00"
constexpr i32 kReportFont = 9;
constexpr u16 kTabBulletFrame = 304;
// The two tabs that share the page with a picture and its spots; the other four give their text
// the full width.
constexpr int kProductTab = 5, kRivalTab = 4;

struct TabPlace {
    u16 bulletX, bulletY;
    u16 left, top, right, bottom;  // the caption
    // Counted from 1, so ShowResearchPage subtracts one: tab 0 has 8 and takes
    // g_researchCaptions[7]. No tab has 1 or 2, because those two captions are the page's
    // headings.
    int captionLine;               // 1..8 of the page's captions
};
// Tab k shows report text k + 1.
constexpr TabPlace kTabs[MessgScreen::kTabCount] = {
    {427, 195, 443, 191, 540, 201, 8}, {288, 177, 304, 173, 400, 183, 4},
    {288, 195, 304, 191, 400, 201, 5}, {427, 159, 443, 155, 540, 165, 6},
    {427, 177, 443, 173, 540, 183, 7}, {288, 159, 304, 155, 400, 165, 3},
};

struct SpotPlace {
    u16 frame, x, y;
};
struct ResearchLine {
    const char* productPicture;
    SpotPlace productSpots[MessgScreen::kSpotCount];
    const char* rivalPicture;
    SpotPlace rivalSpots[MessgScreen::kSpotCount];
    // How many entries of rivalSpots are real. The third line has 3, its fourth entry being zeros
    // that only fill the array, so code that shows or picks a rival spot must stop at this count.
    int rivalSpotCount;
    u16 tabTextTop;  // of the four tab texts without a picture
};
// clang-format off
constexpr ResearchLine kLines[3] = {
    {"RI_001", {{272, 168, 260}, {276, 223, 234}, {280, 173, 380}, {284, 154, 417}},
     "RI_003", {{288, 145, 347}, {292, 203, 346}, {296, 217, 377}, {300, 146, 386}}, 4, 10},
    {"RI_010", {{440, 154, 264}, {444, 213, 260}, {448, 197, 293}, {452, 144, 363}},
     "RI_012", {{456, 146, 346}, {460, 214, 346}, {464, 223, 371}, {468, 146, 376}}, 4, 0},
    {"RI_014", {{472, 187, 259}, {476, 241, 274}, {480, 210, 329}, {484, 150, 315}},
     "RI_016", {{488, 142, 346}, {492, 217, 387}, {496, 217, 349}, {0, 0, 0}}, 3, 0},
};
// clang-format on
constexpr u16 kPictureX = 120, kPictureY = 226;

// Null for a product line outside 0..2; each caller then returns before it touches a widget.
const ResearchLine* LineLayout() {
    const i32 line = g_game.productLine;
    return line >= 0 && line < 3 ? &kLines[line] : nullptr;
}

constexpr const char* kAnalystFile = "Analyst_Report.src";

}  // namespace

// Adds the headings, the tabs and the view, but only loads the two pictures and places the spots:
// SelectTab puts those on the screen and takes them off as tabs change. The call to it comes last
// because it needs the reports, pictures and spots ready.
void MessgScreen::ShowResearchPage() {
    const ResearchLine* line = LineLayout();
    if (!line) return;
    bar.SetValue(0);
    if (LoadSprite(logo, "RI_006", 120, 80, SpriteWidget::kMsPerFrame, false)) AddWidget(&logo);
    SetLabel(researchCaptions[0], g_researchCaptions[0], kCaptionFont, 146, 172, 282, 187, true);
    SetLabel(researchCaptions[1], g_researchCaptions[1], kCaptionFont, 146, 187, 285, 205, true);
    AddWidget(&researchCaptions[0]);
    AddWidget(&researchCaptions[1]);
    if (LoadSprite(animation, "DATAFLOOD", 137, 94, 100, true)) AddWidget(&animation);

    for (int k = 0; k < kTabCount; ++k) {
        const TabPlace& t = kTabs[k];
        // Bullet k sends 500 + k and its caption's zone 600 + k; HandleEvent subtracts the base to
        // get k back, so the ids must stay consecutive.
        PlaceButton(tabBullets[k], kTabBulletFrame, t.bulletX, t.bulletY,
                    static_cast<u16>(kFirstTab + k));
        AddWidget(&tabBullets[k]);
        SetLabel(tabCaptions[k], g_researchCaptions[t.captionLine - 1], kCaptionFont, t.left, t.top,
                 t.right, t.bottom, false);
        AddWidget(&tabCaptions[k]);
        tabZones[k].Place(t.left, t.top, t.right, t.bottom, static_cast<u16>(kFirstTabZone + k));
        AddWidget(&tabZones[k]);
    }

    for (int k = 0; k < kResearchReportCount; ++k) {
        // Texts 0..3 belong to the tabs without a picture and run from 20 to 440 in a window 460
        // wide; the rest are 260 wide, the width SelectTab leaves beside a picture. Of these, 4
        // and 5 are the pictured tabs' own texts, 6..9 the product spots' and 10..13 the rivals'.
        const bool tabText = k < 4;
        SetLabel(reports[k], g_researchReports[k], kReportFont, tabText ? 20 : 0,
                 tabText ? line->tabTextTop : 0, tabText ? 440 : 260, 800, true);
    }

    PlaceView(320, 220, 580, 580, 320, 220, 580, 580);
    LoadSprite(productPicture, line->productPicture, kPictureX, kPictureY,
               SpriteWidget::kMsPerFrame, false);
    LoadSprite(rivalPicture, line->rivalPicture, kPictureX, kPictureY, SpriteWidget::kMsPerFrame,
               false);
    for (int j = 0; j < kSpotCount; ++j) {
        const SpotPlace& a = line->productSpots[j];
        PlaceButton(productSpots[j], a.frame, a.x, a.y, static_cast<u16>(kFirstSpot + j));
        const SpotPlace& b = line->rivalSpots[j];
        PlaceButton(rivalSpots[j], b.frame, b.x, b.y,
                    static_cast<u16>(kFirstSpot + kSpotCount + j));
        if (j >= line->rivalSpotCount) rivalSpots[j].shown = kHidden;
    }
    SelectTab(kProductTab);
}

void MessgScreen::SelectTab(int k) {
    const ResearchLine* line = LineLayout();
    if (!line || k < 0 || k >= kTabCount) return;
    view.inner.RemoveAllWidgets();
    PutInView(reports[k]);
    view.scrollOffset = 0;
    bar.SetValue(0);
    for (int i = 0; i < kTabCount; ++i) tabBullets[i].shown = i == k ? kHidden : kShown;

    // Both sets come off whichever tab was open, so picking a pictured tab again does not add its
    // widgets twice. On the first call, from ShowResearchPage, none of them is on the screen yet.
    RemoveWidget(&productPicture);
    RemoveWidget(&rivalPicture);
    for (int j = 0; j < kSpotCount; ++j) {
        RemoveWidget(&productSpots[j]);
        RemoveWidget(&rivalSpots[j]);
    }
    const bool pictured = k == kProductTab || k == kRivalTab;
    if (pictured) {
        const bool rivals = k == kRivalTab;
        SpriteWidget& picture = rivals ? rivalPicture : productPicture;
        if (picture.loaded) AddWidget(&picture);
        Button* spots = rivals ? rivalSpots : productSpots;
        const int count = rivals ? line->rivalSpotCount : kSpotCount;
        for (int j = 0; j < count; ++j) {
            // A spot picked on an earlier visit is still kShownInert from SelectSpot; coming back
            // to the tab shows the tab's own text, so no spot may look chosen.
            spots[j].shown = kShown;
            spots[j].state = kStateNormal;
            AddWidget(&spots[j]);
        }
    }
    view.viewLeft = pictured ? 320 : 120;
    view.viewTop = 220;
    view.viewRight = 580;
    view.viewBottom = 580;
}

// Events of the caption's zone act on the bullet beside it, which is highlighted while the pointer
// is on the caption. A kind other than press, enter or leave only takes the open text back to its
// top.
void MessgScreen::HandleTabZone(int k, u32 kind) {
    switch (kind) {
    case kEventPressed: SelectTab(k); break;
    case kEventEntered: tabBullets[k].state = kStateHighlight; break;
    case kEventLeft: tabBullets[k].state = kStateNormal; break;
    default:
        bar.SetValue(0);
        view.scrollOffset = 0;
        break;
    }
}

// Group 0 takes reports 6..9 and group 1 reports 10..13, so rival spot 2 shows reports[12]. For
// the third product line j = 3 in group 1 is refused, since only three rival spots exist there.
void MessgScreen::SelectSpot(int group, int j) {
    const ResearchLine* line = LineLayout();
    if (!line) return;
    const int count = group == 0 ? kSpotCount : line->rivalSpotCount;
    if (j < 0 || j >= count) return;
    view.inner.RemoveAllWidgets();
    PutInView(reports[(group == 0 ? 6 : 10) + j]);
    view.scrollOffset = 0;
    bar.SetValue(0);
    Button* spots = group == 0 ? productSpots : rivalSpots;
    for (int i = 0; i < count; ++i) spots[i].shown = i == j ? kShownInert : kShown;
}

void MessgScreen::ShowAnalystPage() {
    const i32 line = g_game.productLine;
    if (line < 0 || line > 2 || !g_hasMail) return;
    char title[32] = {}, subtitle[32] = {};
    if (std::FILE* f = OpenDataFile(kAnalystFile, "r", kDataRoot)) {
        char text[256];
        for (int n = 0; n < 2 + line; ++n) {
            // A return of 0 alone can be a blank line, which still counts; only together with the
            // end of the file does it stop the loop.
            if (ReadLine(f, text, sizeof text) == 0 && std::feof(f)) break;
            if (n == 0) CopyMailText(title, sizeof title, text);
            if (n == 1 + line) CopyMailText(subtitle, sizeof subtitle, text);
        }
        std::fclose(f);
    }
    PlaceView(10, 90, 400, 490, 126, 160, 588, 560);
    if (LoadSprite(logo, "NEW_RA00", 126, 73, SpriteWidget::kMsPerFrame, false)) AddWidget(&logo);
    if (LoadSprite(picture, "NEW_RA10", 35, 43, SpriteWidget::kMsPerFrame, false)) {
        // The set serves as a choice of stills, one frame for each product line; the check at the
        // top keeps line in 0..2, so the cast loses nothing.
        messg::StopOnFrame(picture, static_cast<u8>(line));
        view.inner.AddWidget(&picture);
    }
    SetLabel(pageLabels[0], title, 10, 118, 38, 300, 50, false);
    SetLabel(pageLabels[1], subtitle, 9, 118, 60, 300, 70, false);
    SetLabel(pageLabels[2], g_mail.subject, 10, 118, 109, 300, 133, true);
    SetLabel(pageLabels[3], g_mail.body, 9, 20, 150, 450, 799, true);
    for (TextLabel& l : pageLabels) PutInView(l);
    if (LoadSprite(animation, "DATAFLOOD", 141, 87, 50, true)) AddWidget(&animation);
}

void MessgScreen::ShowEmailPage(bool offer) {
    if (!g_hasMail) return;
    PlaceView(10, 90, 400, 490, 126, 160, 588, 560);
    if (LoadSprite(logo, "NEW_EM00", 126, 73, SpriteWidget::kMsPerFrame, false)) AddWidget(&logo);
    if (LoadSprite(animation, "MESSG070", 144, 86, 100, true)) AddWidget(&animation);
    // A player's mail names its company as the launch pads it: read without the blanks.
    char from[MailRecord::kSenderSize], subject[MailRecord::kSubjectSize], sender[96];
    UnpaddedText(g_mail.sender, sizeof g_mail.sender - 1, from, sizeof from);
    UnpaddedText(g_mail.subject, sizeof g_mail.subject - 1, subject, sizeof subject);
    FormatSenderLine(from, offer, sender, sizeof sender);
    SetLabel(pageLabels[0], sender, 10, 36, 20, offer ? 60 : 700, 35, false);
    SetLabel(pageLabels[1], g_messgTexts.emailCaption, 10, 36, 39, offer ? 300 : 700, 70, false);
    SetLabel(pageLabels[2], subject, 10, 106, 39, 440, 103, true);
    SetLabel(pageLabels[3], g_mail.body, 9, 36, 80, 450, 799, true);
    for (TextLabel& l : pageLabels) PutInView(l);
    if (!offer) return;

    // An offer whose id names no event cannot be answered: no buttons, no answer.
    bool answerable = false;
    i32 answer = 0;
    {
        Hold hold(g_netLock);
        if (const ScenarioEvent* e = OfferEvent(g_events, g_mail.id)) {
            answerable = true;
            answer = e->answer;
        }
    }
    if (!answerable) return;
    PlaceButton(acceptButton, 92, 170, 480, kAccept);
    PlaceButton(refuseButton, 92, 170, 500, kRefuse);
    // The two stand closer than the button is high: a click must land on one of them only.
    if (acceptButton.bottom >= refuseButton.top)
        acceptButton.bottom = static_cast<u16>(refuseButton.top - 1);
    SetLabel(acceptCaption, g_messgTexts.acceptCaption, 24, 190, 485, 390, 500, false);
    SetLabel(refuseCaption, g_messgTexts.refuseCaption, 24, 190, 505, 390, 520, false);
    // Lies across the place of the two captions, 495 to 510 against 485 to 500 and 505 to 520, so
    // ShowAnswer shows either this or the buttons, not both.
    SetLabel(answerLabel, "", 24, 190, 495, 390, 510, false);
    for (Widget* w : {static_cast<Widget*>(&acceptButton), static_cast<Widget*>(&acceptCaption),
                      static_cast<Widget*>(&refuseButton), static_cast<Widget*>(&refuseCaption),
                      static_cast<Widget*>(&answerLabel)})
        AddWidget(w);
    ShowAnswer(answer);
}

// 1 means accepted and -1 refused; any other value counts as open and keeps the buttons. For an
// open offer `text` points at the refused text, but the check on `open` keeps it out of the label.
void MessgScreen::ShowAnswer(i32 answer) {
    const bool open = answer != 1 && answer != -1;
    for (Widget* w : {static_cast<Widget*>(&acceptButton), static_cast<Widget*>(&acceptCaption),
                      static_cast<Widget*>(&refuseButton), static_cast<Widget*>(&refuseCaption)})
        w->shown = open ? kShown : kHidden;
    answerLabel.shown = open ? kHidden : kShown;
    answerLabel.Clear();
    const char* text = answer == 1 ? g_messgTexts.acceptedText : g_messgTexts.refusedText;
    if (!open && text[0]) answerLabel.SetText(text, static_cast<u32>(std::strlen(text)));
}

// HandleEvent passes 1 for accept and -1 for refuse. The lock is held from the lookup to the
// reading of e->answer, because e points to an event other threads may change; `now` then carries
// the result out to ShowAnswer. When the event is gone the page stays as it is.
void MessgScreen::Answer(i32 answer) {
    if (pageKind != kPageOffer || !g_hasMail) return;
    i32 now = 0;
    {
        Hold hold(g_netLock);
        ScenarioEvent* e = OfferEvent(g_events, g_mail.id);
        if (!e) return;
        // Refused when the offer was answered or expired meanwhile: the page shows what holds.
        AnswerOffer(g_events, g_mail.id, answer);
        now = e->answer;
    }
    ShowAnswer(now);
}
