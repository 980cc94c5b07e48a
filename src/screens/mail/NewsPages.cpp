// The reader's news pages: seven text pages in the styles of the news outlets and two video
// pages, whose sender field names the picture, the sound or the video of the news.
#include <cstdio>
#include <cstring>

#include "media/MusicPlaylist.h"
#include "media/SoundChannels.h"
#include "screens/ButtonPlace.h"
#include "screens/mail/MessgPages.h"
#include "screens/mail/MessgScreen.h"
#include "screens/ScreenRegistry.h"
#include "shell/DataFiles.h"

namespace {

using messg::g_hasMail;
using messg::g_mail;
using messg::LoadSprite;
using messg::SetLabel;

// One text block of a page. ShowTextNewsPage tests the font of the short text and the body for -1
// but places the title untested, so each row of kPages needs a title with a real font.
struct Box {
    i16 font;  // -1: not on the page
    u16 left, top, right, bottom;
    bool wrap;
};

// What differs between the seven text pages, apart from the special cases ShowTextNewsPage makes
// for kBbq and kWr2.
struct TextNewsPage {
    const char* logo;  // null: the outlet has none
    const char* animation;
    u16 msPerFrame;
    const char* background;
    u16 backgroundX, backgroundY;
    bool picture;
    u16 pictureX, pictureY;
    Box title, shortText, body;
    // The body's top when no picture was loaded, whether the row has none or LoadSprite failed. On
    // kFd the body then starts at 56 instead of 232 and takes over the picture's room.
    u16 bodyTopWithoutPicture;
};

constexpr Box kNone{-1, 0, 0, 0, 0, false};

// Each value is an index into kPages, so the order here and the order of the rows must change
// together.
enum Row { kBbq, kFd, kPc, kWt, kWt2, kWr, kWr2 };
// clang-format off
constexpr TextNewsPage kPages[] = {
    {"BBQLogo", "BBQ", 90, "Z_New_bbq", 19, 0, false, 0, 0, {10, 228, 137, 463, 172, true},
     {9, 228, 175, 463, 210, true}, kNone, 0},
    {"FDLogo", "FD", 80, "Z_NEW_FD", 0, 0, true, 0, 62, {12, 28, 18, 452, 26, false}, kNone,
     {11, 28, 232, 463, 799, true}, 56},
    {nullptr, "ca", 70, "Z_NEW_PC2", 41, 0, true, 0, 24, {15, 172, 30, 465, 93, true}, kNone,
     {13, 172, 120, 463, 799, true}, 120},
    // The tribune's headline and short text end inside the 462 pixels of the page.
    {"WSTLogo", "WST", 80, "Z_New_WT", 19, 0, true, 10, 10, {10, 238, 137, 456, 172, true},
     {10, 238, 185, 456, 220, true}, {9, 65, 246, 463, 799, true}, 246},
    {"WSTLogo", "WST", 80, "Z_New_WT2", 20, 0, false, 0, 0, {10, 65, 33, 463, 58, true},
     {9, 65, 66, 463, 90, true}, {9, 65, 100, 463, 799, true}, 100},
    {nullptr, "Wires", 90, "Z_New_WR", 0, 0, true, 0, 12, {16, 75, 193, 463, 238, true}, kNone,
     {17, 20, 250, 463, 799, true}, 250},
    {nullptr, "WGP", 200, "Z_New_WR", 0, 0, true, 0, 12, {16, 75, 193, 463, 238, true}, kNone,
     {17, 20, 250, 463, 799, true}, 250},
};
// clang-format on

// Page 9's outlet, a broadcaster of our own.
constexpr const char* kValeLogo = "ValeTVLogo";
constexpr const char* kValeAnimation = "ValeTV";
constexpr const char* kTvFrame = "VideoFond";
// The TV frame's four pieces, by frame.
constexpr struct {
    u16 x, y;
} kFramePlaces[MessgScreen::kFramePieceCount] = {{190, 201}, {186, 201}, {536, 201}, {190, 485}};
// The order they are added in, after the video.
constexpr int kFrameOrder[MessgScreen::kFramePieceCount] = {1, 3, 2, 0};
constexpr u16 kVideoLeft = 187, kVideoTop = 202, kVideoRight = 518, kVideoBottom = 451;
constexpr u16 kVideoButtonFrames[3] = {248, 252, 256};
constexpr u16 kVideoButtonX[3] = {295, 325, 355};
constexpr u16 kVideoButtonY = 497;

// The sender field as a terminated name.
const char* Sender() {
    // The terminator is written into g_mail itself, so a sender that fills the whole field loses
    // its last character. Without it, strcmp could read past the field.
    g_mail.sender[MailRecord::kSenderSize - 1] = '\0';
    return g_mail.sender;
}

void PlaceText(TextLabel& label, const Box& box, const char* text) {
    SetLabel(label, text, box.font, box.left, box.top, box.right, box.bottom, box.wrap);
}

// The news sound on the voice channel, read from the video directory by the checked opener.
void PlayNewsSound(const char* name) {
    g_musicPlaylist.Pause();
    SoundSample* voice = SoundChannel(kVoiceChannel);
    // The channel's sample object is used again for each news sound, so what it held is unloaded
    // before the new one is loaded.
    voice->Unload();
    std::FILE* f = OpenVideoFile(name);
    if (!f) return;
    if (voice->Load(g_soundDevice, f, 1, false, name)) voice->Play(0, false);
    else std::fprintf(stderr, "larkmoor: the news sound %s does not play\n", name);
    std::fclose(f);
}

}  // namespace

// Builds one text page from its row of kPages: the logo and the animation go on the screen itself,
// the background, the picture and the texts into the view. A sprite that fails to load is left out
// and the rest of the page is still built. Without a mail nothing is placed, since the texts and
// the picture's name come from g_mail.
void MessgScreen::ShowTextNewsPage(int row) {
    if (!g_hasMail) return;
    const TextNewsPage& p = kPages[row];
    const bool bbq = row == kBbq;
    if (bbq) PlaceView(10, 100, 400, 500, 126, 170, 588, 570);
    else PlaceView(10, 90, 400, 490, 126, 160, 588, 560);

    // A null logo ends the test before LoadSprite is called, as on kPc, kWr and kWr2.
    if (p.logo && LoadSprite(logo, p.logo, 126, 73, SpriteWidget::kMsPerFrame, false))
        AddWidget(&logo);
    if (LoadSprite(animation, p.animation, 126, 73, p.msPerFrame, false)) AddWidget(&animation);

    if (LoadSprite(background, p.background, p.backgroundX, p.backgroundY,
                   SpriteWidget::kMsPerFrame, false))
        view.inner.AddWidget(&background);
    bool pictured = false;
    if (p.picture) {
        // On kWr2 a sender of exactly "0" selects the picture "666"; on the other rows with a
        // picture, "0" would be used as the name as it stands.
        const char* name = row == kWr2 && std::strcmp(Sender(), "0") == 0 ? "666" : Sender();
        pictured =
            LoadSprite(picture, name, p.pictureX, p.pictureY, SpriteWidget::kMsPerFrame, false);
        if (pictured) view.inner.AddWidget(&picture);
    }
    PlaceText(pageLabels[0], p.title, g_mail.subject);
    PutInView(pageLabels[0]);
    // A short text of a single character counts as empty: its label is neither placed nor put in
    // the view.
    if (p.shortText.font >= 0 && std::strlen(g_mail.shortText) > 1) {
        PlaceText(pageLabels[1], p.shortText, g_mail.shortText);
        PutInView(pageLabels[1]);
    }
    if (p.body.font >= 0) {
        // A copy, because the row is constant and the top edge may have to move.
        Box body = p.body;
        if (!pictured) body.top = p.bodyTopWithoutPicture;
        PlaceText(pageLabels[2], body, g_mail.body);
        PutInView(pageLabels[2]);
    }
    // On this row the sender names a sound; its picture flag is false, so the same field is not
    // also tried as a picture.
    if (bbq) PlayNewsSound(Sender());
}

void MessgScreen::ShowNewsBbqPage() { ShowTextNewsPage(kBbq); }
void MessgScreen::ShowNewsFdPage() { ShowTextNewsPage(kFd); }
void MessgScreen::ShowNewsPcPage() { ShowTextNewsPage(kPc); }
void MessgScreen::ShowNewsWtPage() { ShowTextNewsPage(kWt); }
void MessgScreen::ShowNewsWt2Page() { ShowTextNewsPage(kWt2); }
void MessgScreen::ShowNewsWrPage() { ShowTextNewsPage(kWr); }
void MessgScreen::ShowNewsWr2Page() { ShowTextNewsPage(kWr2); }

void MessgScreen::ShowNewsVideoPage() { ShowVideoPage(kValeLogo, kValeAnimation); }
void MessgScreen::ShowNewsVideoBbqPage() { ShowVideoPage("BBQLogo", "BBQ"); }

// Builds a video page: logo and animation, then the video, its frame and the three buttons. The
// video gets its file name before it is opened, and it is opened last, when the page is complete.
// If opening fails, the page stays up with its frame and buttons, and a line goes to stderr.
void MessgScreen::ShowVideoPage(const char* logoSet, const char* animationSet) {
    if (!g_hasMail) return;
    if (LoadSprite(logo, logoSet, 126, 73, SpriteWidget::kMsPerFrame, false)) AddWidget(&logo);
    if (LoadSprite(animation, animationSet, 126, 73, 90, false)) AddWidget(&animation);

    // The frame's images are loaded once, into piece 0. If that fails, no piece is placed or added
    // and the video stands without a frame.
    const bool framed = LoadSprite(framePieces[0], kTvFrame, kFramePlaces[0].x, kFramePlaces[0].y,
                                   SpriteWidget::kMsPerFrame, false);
    for (int i = 0; framed && i < kFramePieceCount; ++i) {
        SpriteWidget& piece = framePieces[i];
        // Pieces 1 to 3 take their images from piece 0, which therefore has to be loaded before
        // this loop.
        if (i > 0) framePieces[0].ShareImages(piece);
        piece.drawX = kFramePlaces[i].x;
        piece.drawY = kFramePlaces[i].y;
        piece.shown = kShown;
        // All pieces hold the same set, and each is stopped on the frame of its own index: piece 2
        // shows frame 2 at (536, 201).
        messg::StopOnFrame(piece, static_cast<u8>(i));
    }

    video.left = kVideoLeft;
    video.top = kVideoTop;
    video.right = kVideoRight;
    video.bottom = kVideoBottom;
    video.shown = kShown;
    video.SetFileName(Sender());
    AddWidget(&video);
    if (framed)
        for (int i : kFrameOrder) AddWidget(&framePieces[i]);
    for (int k = 0; k < 3; ++k) {
        // The commands run on from kVideoStop, so button 1 posts kVideoStop + 1. The command
        // constants have to stay consecutive and in the order of the buttons.
        PlaceButton(videoButtons[k], kVideoButtonFrames[k], kVideoButtonX[k], kVideoButtonY,
                    static_cast<u16>(kVideoStop + k));
        AddWidget(&videoButtons[k]);
    }
    if (!video.Open())
        std::fprintf(stderr, "larkmoor: the news video %s does not play\n", video.fileName);
}

// Answers the buttons of the two video pages and ignores the command on a page of another kind.
void MessgScreen::HandleVideo(u16 command) {
    if (pageKind != kPageNewsVideo && pageKind != kPageNewsVideoBbq) return;
    // The video leaves the page whatever the command is, and stopping needs no more than that. A
    // restart puts it back and opens it again under the name ShowVideoPage gave it; full screen
    // passes the sender's name on to PlayVideoScreen.
    RemoveWidget(&video);
    if (command == kVideoRestart) {
        InsertWidget(&video);
        if (!video.Open())
            std::fprintf(stderr, "larkmoor: the news video %s does not play\n", video.fileName);
    } else if (command == kVideoFullScreen) {
        PlayVideoScreen(Sender(), ScreenOf(GameScreen::Inbox), true);
    }
}
