/*
 * Shows one mail at a time and lets the player step through the inbox, answer an offer or leave.
 * ShowReader stores the record and the way back, then switches screens; Enter reads the texts, and
 * TakeCurrentMail copies the record into g_mail, from which ShowPage builds the page for its kind.
 * HandleEvent passes later clicks to the page's handlers, and StepMail repeats the copying and
 * building for a neighbouring mail. The store is told to keep the shown mail until Leave releases
 * it. Pages share one set of widgets, so one must be emptied before the next is built.
 */
#include "screens/mail/MessgScreen.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "screens/ButtonPlace.h"
#include "screens/mail/MessgPages.h"
#include "screens/mail/ResearchReports.h"
#include "screens/ScreenCommands.h"
#include "screens/LabelText.h"
#include "screens/CursorTrack.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/InputDevices.h"
#include "shell/SurfaceImage.h"
#include "sim/core/Game.h"
#include "sim/core/NetLock.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"

constinit MessgScreen g_messgScreen;
// Points into the mail store, whose records can move when mail arrives, so here it is followed
// only in TakeCurrentMail, under the lock; the pages use the copy in g_mail.
constinit MailRecord* g_currentMail = nullptr;
constinit Screen* g_messgReturnScreen = nullptr;

void ShowReader(MailRecord* mail, Screen* returnTo) {
    g_currentMail = mail;
    g_messgReturnScreen = returnTo;
    g_app.SwitchScreen(&g_messgScreen, true);
}
constinit MessgTexts g_messgTexts = {};
constinit const char* const kSoftwarePartnerName = "Orrin Vale Software";

namespace messg {

MailRecord g_mail;
bool g_hasMail = false;

void SetLabel(TextLabel& label, const char* text, i32 font, u16 left, u16 top, u16 right,
              u16 bottom, bool wrap) {
    ::PlaceLabel(label, font, left, top, right, bottom, wrap ? 1 : 0);
    label.shown = kShown;
    label.Clear();
    const u32 n = text ? static_cast<u32>(std::strlen(text)) : 0;
    if (n) label.SetText(text, n);
}

bool LoadSprite(SpriteWidget& widget, const char* name, u16 x, u16 y, u16 msPerFrame, bool loop) {
    widget.drawX = x;
    widget.drawY = y;
    widget.cut = 0;
    widget.shown = kShown;
    // On failure the position and `shown` are already changed, but the timing and the mode are
    // not; the caller must then leave the widget off the screen.
    if (!widget.Load(name, kDataNews)) return false;
    widget.anim.msPerFrame = msPerFrame;
    if (loop) widget.anim.mode = kAnimLooping;
    return true;
}

void StopOnFrame(SpriteWidget& widget, u8 frame) {
    AnimatedSprite& a = widget.anim;
    a.mode = kAnimStopped;
    a.frame = frame;
    a.index = frame;
}

}  // namespace messg

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;
using messg::g_hasMail;
using messg::g_mail;

constexpr const char* kBackground = "z_Messg.tga";
constexpr const char* kTextFile = "initialreport.src";
constexpr const char* kEmailFile = "email.src";
constexpr i32 kReturnVoice = 54;

struct NavButton {
    u16 command, frame, x, y;
};
constexpr NavButton kNavButtons[] = {
    {MessgScreen::kNetworkCommand, 128, 181, 6}, {MessgScreen::kNextCommand, 132, 270, 33},
    {MessgScreen::kInboxCommand, 136, 297, 14},  {MessgScreen::kPreviousCommand, 140, 327, 38},
    {MessgScreen::kBackCommand, 0, 0, 560},      {MessgScreen::kReturnCommand, 328, 0, 520},
};

bool g_pictureReported = false;

void LoadBackground() {
    LoadScreenPicture(kBackground, g_pictureReported, PictureMiss::BlackUntilEnter);
}

// Line n (1..) of an open text file into a buffer, left as it was when the file ends first.
void ReadLines(std::FILE* f, char* const* buffers, const int* sizes, int count) {
    for (int i = 0; i < count; ++i) {
        char line[256];
        if (ReadLine(f, line, sizeof line) == 0 && std::feof(f)) return;
        // A null buffer uses up its line without storing it; ReadMailTexts relies on this to pass
        // over the senders of the other product lines.
        if (!buffers[i]) continue;
        CopyMailText(buffers[i], sizes[i], line);
    }
}

// The mail the reader shows, copied out of the store, its unread flag cleared. Read now, it is
// what a full store would drop first: the store keeps it while it is shown.
void TakeCurrentMail() {
    Hold hold(g_netLock);
    g_hasMail = g_currentMail != nullptr;
    // With no mail to show, the one kept from before is let go. g_mail still has its old content
    // then, so g_hasMail must be tested before it is read.
    if (!g_hasMail) return g_mailStore.ReleaseShown();
    g_mail.CopyFrom(*g_currentMail);
    g_currentMail->unread = 0;
    g_mailStore.KeepShown(g_mail.id);
}

}  // namespace

u8 MessageKindToPage(u8 kind) {
    switch (kind) {
    case 21: return kPageNewsBbq;
    case 11: return kPageNewsFd;
    case 15: return kPageNewsPc;
    case 14: return kPageNewsWt;
    case 16: return kPageNewsWr;
    case 32: return kPageNewsVideo;
    case 12: return kPageNewsWt2;
    case 31: return kPageNewsVideoBbq;
    case 18: return kPageNewsWr2;
    case kMailInitialReport: return kPageResearch;
    case 17: return kPageAnalyst;
    case kMailEmail: return kPageEmail;
    case kMailOffer: return kPageOffer;
    default: return kPageNone;
    }
}

// A sender beginning with '1' stands for the software partner and one beginning with '0' for the
// default sender; other text is printed after "From: ". An offer looks only for the '1', which
// adds the partner's name after the default sender. The result is snprintf's, the length the whole
// line needs even when `out` is too small for it.
int FormatSenderLine(const char* sender, bool offer, char* out, int outSize) {
    if (!out || outSize <= 0) return 0;
    const bool partner = sender && sender[0] == '1';
    const size_t size = static_cast<size_t>(outSize);
    const char* fallback = g_messgTexts.defaultSender;
    if (offer)
        return partner ? std::snprintf(out, size, "%s, %s", fallback, kSoftwarePartnerName)
                       : std::snprintf(out, size, "%s", fallback);
    if (partner) return std::snprintf(out, size, "From: %s", kSoftwarePartnerName);
    if (sender && sender[0] == '0') return std::snprintf(out, size, "%s", fallback);
    return std::snprintf(out, size, "From: %s", sender ? sender : "");
}

void MessgScreen::LoadTexts() {
    Screen::LoadTexts();
    std::FILE* f = OpenDataFile(kTextFile, "r", kDataRoot);
    if (!f) return;
    char* buffers[kResearchCaptionCount];
    int sizes[kResearchCaptionCount];
    for (int i = 0; i < kResearchCaptionCount; ++i) {
        buffers[i] = g_researchCaptions[i];
        sizes[i] = kResearchCaptionSize;
    }
    ReadLines(f, buffers, sizes, kResearchCaptionCount);
    std::fclose(f);
}

void MessgScreen::ReadMailTexts() {
    std::FILE* f = OpenDataFile(kEmailFile, "r", kDataRoot);
    if (!f) return;
    MessgTexts& t = g_messgTexts;
    const i32 line = g_game.productLine;
    char* buffers[8] = {};
    int sizes[8] = {};
    if (line >= 0 && line < 3) {
        buffers[line] = t.defaultSender;
        sizes[line] = sizeof t.defaultSender;
    }
    char* rest[] = {t.emailCaption, t.acceptCaption, t.refuseCaption, t.acceptedText,
                    t.refusedText};
    const int restSizes[] = {sizeof t.emailCaption, sizeof t.acceptCaption, sizeof t.refuseCaption,
                             sizeof t.acceptedText, sizeof t.refusedText};
    for (int i = 0; i < 5; ++i) {
        buffers[3 + i] = rest[i];
        sizes[3 + i] = restSizes[i];
    }
    ReadLines(f, buffers, sizes, 8);
    std::fclose(f);
}

void MessgScreen::Enter() {
    Screen::Enter();
    g_clipRect = ClipRegion{0, 0, Display::kWidth, Display::kHeight};
    LoadBackground();
    redrawCountdown = 3;
    // The texts and the copy of the mail come before ShowPage, which builds from both: the e-mail
    // page, for one, needs the default sender just read.
    ReadMailTexts();
    TakeCurrentMail();
    ShowPage(g_hasMail ? MessageKindToPage(g_mail.kind) : static_cast<u8>(kPageNone));
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
}

void MessgScreen::AddNavigationButtons() {
    for (int i = 0; i < 6; ++i) {
        const NavButton& n = kNavButtons[i];
        PlaceButton(nav[i], n.frame, n.x, n.y, n.command);
        AddWidget(&nav[i]);
    }
    PlaceSheetScrollBar(bar, kScrollCommand, 0);
    AddWidget(&bar);
}

void MessgScreen::ShowPage(u8 page) {
    // The widgets are members used again by page after page, so both lists are emptied first;
    // otherwise one of the old page would stay or be added twice. A builder that returns at once,
    // as the e-mail page does without a mail, leaves the navigation alone.
    RemoveAllWidgets();
    view.inner.RemoveAllWidgets();
    AddNavigationButtons();
    // HandleEvent and Answer test this to ignore tab, spot and answer commands that do not belong
    // to the page shown.
    pageKind = page;
    switch (page) {
    case kPageNewsBbq: ShowNewsBbqPage(); break;
    case kPageNewsFd: ShowNewsFdPage(); break;
    case kPageNewsPc: ShowNewsPcPage(); break;
    case kPageNewsWt: ShowNewsWtPage(); break;
    case kPageNewsWr: ShowNewsWrPage(); break;
    case kPageNewsVideo: ShowNewsVideoPage(); break;
    case kPageNewsWt2: ShowNewsWt2Page(); break;
    case kPageNewsVideoBbq: ShowNewsVideoBbqPage(); break;
    case kPageNewsWr2: ShowNewsWr2Page(); break;
    case kPageResearch: ShowResearchPage(); break;
    case kPageAnalyst: ShowAnalystPage(); break;
    case kPageEmail: ShowEmailPage(false); break;
    case kPageOffer: ShowEmailPage(true); break;
    default: break;
    }
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
}

// The first four numbers place the view's own rectangle, the last four its window. The view is
// added without being removed first, so a page calls this once, after ShowPage has emptied the
// screen.
void MessgScreen::PlaceView(u16 left, u16 top, u16 right, u16 bottom, u16 viewLeft, u16 viewTop,
                            u16 viewRight, u16 viewBottom) {
    g_display.CreatePanelSurface();
    view.left = left;
    view.top = top;
    view.right = right;
    view.bottom = bottom;
    view.viewLeft = viewLeft;
    view.viewTop = viewTop;
    view.viewRight = viewRight;
    view.viewBottom = viewBottom;
    view.scrollOffset = 0;
    view.dirty = 1;
    view.shown = kShown;
    view.inner.RemoveAllWidgets();
    AddWidget(&view);
}

void MessgScreen::PutInView(TextLabel& label) {
    view.inner.AddWidget(&label);
    view.dirty = 1;
}

void MessgScreen::HandleEvent(const UiEvent* event) {
    const u16 id = event->id;
    const bool right = event->kind == kEventRightButton;
    switch (id) {
    case kBackCommand: AnswerBack(*event, true, true); return;
    case kSessionLostEvent: EndOnNetworkError(); return;
    case kReturnCommand: {
        if (SpeakOnRightClick(*event, kReturnVoice)) return;
        Screen* back = g_messgReturnScreen ? g_messgReturnScreen : ScreenOf(GameScreen::Inbox);
        if (!back) return;
        PlayLeaveClick();
        g_app.Draw();
        g_app.Present();
        g_app.SwitchScreen(back, true);
        return;
    }
    case kInboxCommand:
        g_eventQueue.DropPending();
        if (SpeakOnRightClick(*event, kInboxVoice)) return;
        PlayLeaveClick();
        ShowInboxAsLeft(false);
        return;
    case kNetworkCommand:
        g_eventQueue.DropPending();
        if (!SpeakOnRightClick(*event, kNetworkVoice)) LeaveWithClick(GameScreen::Network, false);
        return;
    case kPreviousCommand:
    case kNextCommand: StepMail(id == kNextCommand); return;
    case kScrollCommand: ScrollText(event); return;
    case kVideoStop:
    case kVideoRestart:
    case kVideoFullScreen:
        if (!right) HandleVideo(id);
        return;
    case kAccept:
    case kRefuse:
        if (!right) Answer(id == kAccept ? 1 : -1);
        return;
    default: break;
    }
    if (pageKind != kPageResearch) return;
    if (id >= kFirstTab && id < kFirstTab + kTabCount) {
        if (!right) SelectTab(id - kFirstTab);
    } else if (id >= kFirstTabZone && id < kFirstTabZone + kTabCount) {
        HandleTabZone(id - kFirstTabZone, event->kind);
    } else if (id >= kFirstSpot && id < kFirstSpot + 2 * kSpotCount) {
        // Eight ids in two groups of four: 705 gives group 1 and spot 1, the rivals' second.
        if (!right) SelectSpot((id - kFirstSpot) / kSpotCount, (id - kFirstSpot) % kSpotCount);
    }
}

// The lock is held until the new page is built, so the record cannot move between the lookup and
// the copy; TakeCurrentMail and the offer page lock it again, which the recursive mutex allows. At
// either end of the inbox there is no neighbour and the page stays, though the voice has been
// unloaded.
void MessgScreen::StepMail(bool next) {
    SoundChannel(kVoiceChannel)->Unload();
    // The copy's id, not the record: a mail arriving in a full store may have moved the records.
    Hold hold(g_netLock);
    MailRecord* other = nullptr;
    if (g_hasMail) other = next ? g_mailInbox.Next(g_mail.id) : g_mailInbox.Previous(g_mail.id);
    if (!other) return;
    ShowWaitCursor();
    g_currentMail = other;
    TakeCurrentMail();
    RemoveAllWidgets();
    view.inner.RemoveAllWidgets();
    ShowPage(MessageKindToPage(g_mail.kind));
}

// A repeat event asks for four steps of the bar, any other for one, and each step moves the text
// by 4. The view follows the change the bar reports, not the one asked for, so the two stay
// together at the ends: if the bar moves by -3 instead of -4, the text goes up 12. The sign is
// turned because ScrollUp takes an unsigned distance.
void MessgScreen::ScrollText(const UiEvent* event) {
    const i32 step = event->data == Button::kRepeatData ? 4 : 1;
    if (event->extra == ScrollBar::kExtraUp) {
        const i32 applied = bar.AddValue(-step);
        view.ScrollUp(static_cast<u16>(-4 * applied));
    } else if (event->extra == ScrollBar::kExtraDown) {
        const i32 applied = bar.AddValue(step);
        view.ScrollDown(static_cast<u16>(4 * applied));
    }
}

void MessgScreen::Draw() {
    Display& d = g_display;
    Surface& back = d.backBuffer;
    target = &back;
    RestoreLostPicture();
    if (!g_backgroundLoaded) LoadBackground();
    BlitWhole(d.backBuf, back);
    if (redrawCountdown > 0) --redrawCountdown;
    DrawWidgetsAndCursor(*this, cursorTrack);
}

void MessgScreen::Leave() {
    g_mailStore.ReleaseShown();
    StopSoundChannelsButTheClick();
    // The lists are emptied before the sprites are unloaded, so neither still holds a widget
    // without its frames. A SpriteWidget added to the class has to be unloaded below too.
    RemoveAllWidgets();
    view.inner.RemoveAllWidgets();
    view.dirty = 1;
    for (SpriteWidget* w :
         {&logo, &animation, &background, &picture, &productPicture, &rivalPicture})
        w->Unload();
    for (SpriteWidget& w : framePieces) w.Unload();
}
