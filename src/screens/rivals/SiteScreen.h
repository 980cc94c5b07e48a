// The web site of one company of the game, opened from the competitor network: a page of its
// product with the four components, a page of its figures, and a mail form that sends a text
// to that company's player. Every Enter and every mail sent show the products page.
#pragma once

#include "screens/rivals/CompetitorParts.h"
#include "shell/Screen.h"
#include "shell/Types.h"
#include "shell/UiEventIds.h"
#include "ui/Button.h"
#include "ui/ScrollBar.h"
#include "ui/SpriteWidget.h"
#include "ui/TextInputField.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

inline constexpr i32 kSiteTextSize = 256;
inline constexpr i32 kSiteTabs = 3;
inline constexpr i32 kSiteFigures = 7;
inline constexpr i32 kSiteComponents = 4;
inline constexpr i32 kSiteProductLines = 3;
// The body field's maximum length: 248 characters and the caret.
inline constexpr u8 kMailFieldLength = 250;

// "sitdecons.src": the tab captions (products, mail, figures), the products page's heading,
// the component captions of each product line as "- %s", the figures' captions and the text of
// a company without a product.
struct SiteTexts {
    using Text = char[kSiteTextSize];
    Text tabCaptions[kSiteTabs];
    Text heading;
    Text componentCaptions[kSiteProductLines][kSiteComponents];
    Text figureCaptions[kSiteFigures];
    Text noProduct;
};
extern SiteTexts g_siteTexts;

class SiteScreen final : public Screen {
public:
    static constexpr u16 kBackCommand = 4300;
    static constexpr u16 kHelpCommand = kHelpButtonCommand;
    static constexpr u16 kNetworkCommand = 4302;
    static constexpr u16 kInboxCommand = 4303;
    static constexpr u16 kProductsCommand = 4305;
    static constexpr u16 kMailCommand = 4306;
    static constexpr u16 kFiguresCommand = 4307;
    static constexpr u16 kSendCommand = 327;
    static constexpr u16 kScrollCommand = 150;
    // Characters of a component's name the products page shows.
    static constexpr u32 kComponentNameShown = 30;

    enum class Page : u8 { Products, Figures, Mail };

    constexpr SiteScreen() : body(kMailFieldLength) {}

    void HandleEvent(const UiEvent* event) override;
    void LoadTexts() override;
    void Enter() override;
    void Leave() override;
    // Shows what became of the mail the form sent, once its answer came.
    void Update() override;
    void Draw() override;

    // The widgets of every page and the address line.
    void ShowPageFrame();
    void ShowProductsPage();
    void ShowFiguresPage();
    // The body emptied and edited, with the focus.
    void ShowMailForm();

    // The slot whose site shows, given by ShowSite; anything but 1..8 shows the own company's.
    u8 viewedCompany = 0;
    u8 redrawCountdown = 0;
    Page page = Page::Products;

    SpriteWidget logo;
    SpriteWidget animation;
    Button back;
    Button help;
    ScrollBar scrollBar;
    Button inbox;
    Button networkButtons[2];
    Button tabButtons[kSiteTabs];
    TextLabel tabCaptions[kSiteTabs];
    HotZone tabZones[kSiteTabs];
    TextLabel address;
    // The products page.
    SpriteWidget companyAnimation;
    TextLabel heading;
    TextLabel productName;
    TextLabel componentCaptions[kSiteComponents];
    TextLabel componentNames[kSiteComponents];
    // The figures page.
    TextLabel figureCaptions[kSiteFigures];
    TextLabel figureValues[kSiteFigures];
    // The mail form.
    TextInputField body;
    TextLabel sendLabel;
    TextLabel refusal;  // the last mail's way: on its way, or why it was not sent
    HotZone sendZone;
    // The slot the form's mail went to while its answer has not come, else 0.
    i32 awaitedSlot = 0;

private:
    // The slot shown: the viewed company when it is 1..8, else the own one.
    i32 Slot() const;
    void LoadArt();
    void ShowPage(Page shown);
    void Send();
    // The form no longer waits for its mail's answer: a notice mail tells it instead.
    void StopAwaiting();
    void ShowMailState(const char* text);

    CursorTrack cursor_;
    bool backgroundReported_ = false;
};

extern SiteScreen g_siteScreen;

// The address line of a company name: "WWW.", the name's letters, digits and hyphens (an
// address holds no blank nor any other sign), and ".COM", in capitals. Returns the length
// written into `out` (always terminated).
u32 SiteAddress(const char* name, u32 nameSize, char* out, u32 outSize);
// The mail body the field holds: its text without the caret it keeps, edited or validated.
// Returns the length copied into `out` (always terminated).
u32 MailBodyOf(const TextInputField& field, char* out, u32 outSize);
