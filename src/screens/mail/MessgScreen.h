// The message reader: one mail of the inbox on a page laid out by its kind (news pages, the
// research information of the product line, the analyst report, an e-mail, an offer with accept
// and refuse buttons), with buttons to the previous and next mail, back to the inbox, to the
// competitor network, to the desk and to the screen that opened it.
//
// Opened through ShowReader, which sets g_currentMail and g_messgReturnScreen. The page is built
// from a copy of the mail taken under g_netLock, since the day step and the receive thread write
// the store.
#pragma once

#include "media/VideoWidget.h"
#include "screens/CursorTrack.h"
#include "shell/Screen.h"
#include "shell/Types.h"
#include "shell/UiEventIds.h"
#include "ui/Button.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollTextView.h"
#include "ui/SpriteWidget.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

struct MailRecord;

// The layouts of the pages, by the mail's kind.
enum MessgPage : u8 {
    kPageNewsBbq = 4,
    kPageNewsFd = 5,
    kPageNewsPc = 6,
    kPageNewsWt = 7,
    kPageNewsWr = 8,
    kPageNewsVideo = 9,
    kPageNewsWt2 = 10,
    kPageNewsVideoBbq = 11,
    kPageNone = 15,  // the navigation only
    kPageNewsWr2 = 18,
    kPageResearch = 21,
    kPageAnalyst = 31,
    kPageOffer = 42,
    kPageEmail = 51,
};

u8 MessageKindToPage(u8 kind);

class MessgScreen final : public Screen {
public:
    static constexpr u16 kBackCommand = kBackButtonCommand;
    static constexpr u16 kInboxCommand = 301;
    static constexpr u16 kPreviousCommand = 302;
    static constexpr u16 kNextCommand = 303;
    static constexpr u16 kNetworkCommand = 304;
    static constexpr u16 kReturnCommand = 5310;
    static constexpr u16 kScrollCommand = 150;
    static constexpr u16 kFirstTab = 500;      // the bullets, 500..505
    static constexpr u16 kFirstTabZone = 600;  // the captions, 600..605
    static constexpr u16 kFirstSpot = 700;     // 700..703 the product's, 704..707 the rivals'
    static constexpr u16 kVideoStop = 900;
    static constexpr u16 kVideoRestart = 901;
    static constexpr u16 kVideoFullScreen = 902;
    static constexpr u16 kAccept = 2000;
    static constexpr u16 kRefuse = 2001;

    static constexpr int kTabCount = 6;
    static constexpr int kSpotCount = 4;
    static constexpr int kPageLabelCount = 4;
    static constexpr int kFramePieceCount = 4;

    void HandleEvent(const UiEvent* event) override;
    void LoadTexts() override;
    void Enter() override;
    void Leave() override;
    void Draw() override;

    // Empties the page, adds the navigation and builds the page of that kind from the mail read.
    void ShowPage(u8 kind);
    void AddNavigationButtons();

    void ShowNewsBbqPage();
    void ShowNewsFdPage();
    void ShowNewsPcPage();
    void ShowNewsWtPage();
    void ShowNewsWt2Page();
    void ShowNewsWrPage();
    void ShowNewsWr2Page();
    void ShowNewsVideoPage();
    void ShowNewsVideoBbqPage();

    // The research page's tab k (0..5) and spot j of group A (0) or B (1).
    void SelectTab(int k);
    void SelectSpot(int group, int j);

    CursorTrack cursorTrack;
    u8 redrawCountdown = 0;
    u8 pageKind = kPageNone;

    // The page's widgets, shared by every page.
    Button nav[6];
    ScrollBar bar;
    ScrollTextView view;
    SpriteWidget logo;            // an outlet's logo or a page's heading picture, on the screen
    SpriteWidget animation;       // on the screen
    SpriteWidget background;      // in the view
    SpriteWidget picture;         // in the view
    SpriteWidget productPicture;  // the research page's, on the screen
    SpriteWidget rivalPicture;
    TextLabel pageLabels[kPageLabelCount];  // in the view
    TextLabel reports[14];                  // in the view
    TextLabel researchCaptions[2];
    Button tabBullets[kTabCount];
    TextLabel tabCaptions[kTabCount];
    HotZone tabZones[kTabCount];
    Button productSpots[kSpotCount];
    Button rivalSpots[kSpotCount];
    Button acceptButton, refuseButton;
    TextLabel acceptCaption, refuseCaption, answerLabel;
    VideoWidget video;
    SpriteWidget framePieces[kFramePieceCount];
    Button videoButtons[3];

private:
    void ShowResearchPage();
    void ShowAnalystPage();
    void ShowEmailPage(bool offer);
    void ShowTextNewsPage(int row);
    void ShowVideoPage(const char* logoSet, const char* animationSet);
    // The panel surface, the view placed with its rectangle and window, emptied and added.
    void PlaceView(u16 left, u16 top, u16 right, u16 bottom, u16 viewLeft, u16 viewTop,
                   u16 viewRight, u16 viewBottom);
    void ShowAnswer(i32 answer);
    void Answer(i32 answer);
    void StepMail(bool next);
    void ReadMailTexts();
    void ScrollText(const UiEvent* event);
    void HandleVideo(u16 command);
    void HandleTabZone(int k, u32 kind);
    void PutInView(TextLabel& label);
};

extern MessgScreen g_messgScreen;
extern MailRecord* g_currentMail;
// The screen the return button goes back to; unset, the inbox.
extern Screen* g_messgReturnScreen;

// What the reader reads of "email.src" at each Enter.
struct MessgTexts {
    char defaultSender[36];  // of the product line
    char emailCaption[32];
    char acceptCaption[256];
    char refuseCaption[256];
    char acceptedText[84];
    char refusedText[32];
};
extern MessgTexts g_messgTexts;

// The sender line of an e-mail (`offer` false) or an offer page, for the mail's sender field,
// into its bounded buffer.
int FormatSenderLine(const char* sender, bool offer, char* out, int outSize);
// Our fictional software partner, named by the mails whose sender field begins with "1".
extern const char* const kSoftwarePartnerName;
