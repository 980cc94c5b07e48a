/*
 * Shows one company's web site in three pages: its product, its figures and a form for a mail to
 * the player who runs it. ShowPage is the one way between pages: it ends any wait for an answer,
 * takes the focus away, clears the widgets, then adds the common frame and the page's own part.
 * Send starts a mail and notes the awaited slot, Update polls for its outcome, and StopAwaiting
 * gives up the watch. Every page takes its company from Slot().
 */
#include "screens/rivals/SiteScreen.h"

#include <cstdio>
#include <cstring>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "net/NetProtocol.h"
#include "screens/ButtonPlace.h"
#include "screens/ScreenCommands.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/company/CompanyLook.h"
#include "sim/core/Game.h"
#include "sim/product/Product.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"
#include "viewer3d/ComponentTexts.h"
#include "ui/NameText.h"

constinit SiteScreen g_siteScreen;

void ShowSite(u8 company, bool dropPending) {
    // Must be set before the switch, because Enter loads the art and builds the first page from
    // it.
    g_siteScreen.viewedCompany = company;
    g_app.SwitchScreen(&g_siteScreen, dropPending);
}
constinit SiteTexts g_siteTexts = {};

namespace {

using competitor::PlaceLabel;
using competitor::ShowText;

constexpr const char* kBackground = "z_messg4.tga";
constexpr const char* kTextFile = "sitdecons.src";
constexpr i32 kCaptionFont = 10;  // "T_FD00"
constexpr i32 kValueFont = 24;    // "T_PDA_D1"
constexpr i32 kSmallFont = 25;    // "T_PDA_D2"
constexpr i32 kHelpVoice = 28;

// One tab is a button, a caption and a click zone over the caption. Button and zone send the same
// command, and the zone's right and bottom edges also bound the caption.
struct TabPlace {
    u16 command, frame, buttonX, buttonY, captionX, captionY;
    u16 zoneLeft, zoneTop, zoneRight, zoneBottom;
};
constexpr TabPlace kTabs[kSiteTabs] = {
    {SiteScreen::kProductsCommand, 260, 293, 175, 319, 175, 315, 175, 460, 193},
    {SiteScreen::kMailCommand, 268, 286, 199, 314, 199, 308, 201, 455, 218},
    {SiteScreen::kFiguresCommand, 264, 273, 223, 299, 223, 296, 225, 455, 245},
};

// Captions are 34 pixels apart and each component name lies 17 below its caption.
constexpr u16 kComponentCaptionY[kSiteComponents] = {348, 382, 416, 450};
constexpr u16 kComponentNameY[kSiteComponents] = {365, 399, 433, 467};
// Four figures stand in the left column and three in the right, in the order of `values` in
// ShowFiguresPage.
constexpr u16 kFigureCaptionX[kSiteFigures] = {225, 225, 225, 225, 400, 400, 400};
constexpr u16 kFigureCaptionY[kSiteFigures] = {280, 340, 400, 460, 280, 340, 400};

void ShowLine(TextLabel& label, const char* text) {
    ShowText(label, text, static_cast<u32>(strnlen(text, kSiteTextSize)));
}

// The next line of the file into `out`, left as it was when the file has ended.
bool ReadInto(std::FILE* f, char* out, const char* format) {
    // Read into a local buffer first, so that the end of the file leaves `out` alone. A blank line
    // is not the end and gives an empty text, or just the prefix of the format.
    char line[kSiteTextSize];
    if (ReadLine(f, line, sizeof line) == 0 && std::feof(f)) return false;
    // The prefix counts towards the size, so a line that fills the buffer loses its last
    // characters when "- " is put before it.
    std::snprintf(out, kSiteTextSize, format, line);
    return true;
}

f32 Sum5(const f32* v) { return v[0] + v[1] + v[2] + v[3] + v[4]; }

// Wording for the error log; NotSentNotice has the shorter text for the form. A new result needs a
// case in both, or it falls to the general network message.
const char* NotSentReason(PlayerMailResult r) {
    switch (r) {
    case PlayerMailResult::NoPlayer: return "no other player holds that company";
    case PlayerMailResult::NotRunning: return "no game runs";
    case PlayerMailResult::TooMany: return "ten mails went there within the last minute";
    case PlayerMailResult::Waiting: return "a mail to that player is still on its way";
    case PlayerMailResult::Refused: return "the other machine did not keep it";
    case PlayerMailResult::NoAnswer: return "the other machine did not answer in time";
    default: return "the network did not take it";
    }
}

// The same, as the form says it beside "Send".
const char* NotSentNotice(PlayerMailResult r) {
    switch (r) {
    case PlayerMailResult::NoPlayer: return "Not sent: no player runs this company";
    case PlayerMailResult::NotRunning: return "Not sent: no game is running";
    case PlayerMailResult::TooMany: return "Not sent: ten went there this minute";
    case PlayerMailResult::Waiting: return "Wait: the last one is on its way";
    case PlayerMailResult::Refused: return "Not sent: the other machine refused it";
    case PlayerMailResult::NoAnswer: return "No answer came: it may be lost";
    default: return "Not sent: the network refused it";
    }
}

constexpr const char* kOnItsWay = "On its way...";

void ShowAmount(TextLabel& label, f32 value, u32 mode) {
    // Room for the widest f32 printed with two decimals.
    char digits[64];
    const int n = std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(value));
    // If printing fails or the digits would be cut, the label keeps what it showed before.
    if (n > 0 && n < static_cast<int>(sizeof digits))
        label.SetAmount(digits, static_cast<u32>(n), 0, mode);
}

}  // namespace

// Builds the address from the letters, digits and hyphens of the name, with letters in capitals.
// Spaces, punctuation and accented bytes are dropped, so "Ab c-2" gives the host "ABC-2". Returns
// the length written without the terminator, or 0 when there is no room at all.
u32 SiteAddress(const char* name, u32 nameSize, char* out, u32 outSize) {
    if (!out || outSize == 0) return 0;
    const u32 end = name ? competitor::NameLength(name, nameSize) : 0;
    char host[Company::kNameSize + 1];
    u32 n = 0;
    // Two bounds: `end` keeps the read inside a name field that may lack a terminator, and the
    // second leaves a byte of `host` for its own.
    for (u32 i = 0; i < end && n < sizeof host - 1; ++i) {
        const char c = name[i];
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-';
        if (kept) host[n++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    host[n] = '\0';
    const int written = std::snprintf(out, outSize, "WWW.%s.COM", host);
    // snprintf returns the length it wanted, not what it stored: 14 characters into a buffer of 10
    // are reported as 9.
    return written < 0
               ? 0
               : (static_cast<u32>(written) < outSize ? static_cast<u32>(written) : outSize - 1);
}

// Copies the typed text without the caret and returns its length. While "hello" is being edited
// the field counts 6 bytes, and the result is 5. A field without text gives 0 and an empty string.
u32 MailBodyOf(const TextInputField& field, char* out, u32 outSize) {
    if (!out || outSize == 0) return 0;
    u32 n = field.text ? field.length : 0;
    // While edited the caret (or its blank while it blinks) is the last counted byte; after the
    // validation it stays behind the text, uncounted.
    if (field.editState == kEditing && n > 0) --n;
    // Clipped after the caret is taken off, leaving one byte for the terminator.
    if (n > outSize - 1) n = outSize - 1;
    if (n) std::memcpy(out, field.text, n);
    out[n] = '\0';
    return n;
}

void SiteScreen::LoadTexts() {
    Screen::LoadTexts();
    std::FILE* f = OpenDataFile(kTextFile, "rb", kDataRoot);
    if (!f) return;
    SiteTexts& t = g_siteTexts;
    char* order[24] = {};
    const char* formats[24] = {};
    for (i32 i = 0; i < kSiteTabs; ++i) order[i] = t.tabCaptions[i];
    order[3] = t.heading;
    for (i32 i = 0; i < kSiteComponents; ++i) {
        order[4 + i] = t.componentCaptions[0][i];
        order[16 + i] = t.componentCaptions[1][i];
        order[20 + i] = t.componentCaptions[2][i];
    }
    for (i32 i = 0; i < kSiteFigures; ++i) order[8 + i] = t.figureCaptions[i];
    order[15] = t.noProduct;
    for (i32 i = 0; i < 24; ++i) {
        const bool component = (i >= 4 && i < 8) || i >= 16;
        formats[i] = component ? "- %s" : "%s";
    }
    // Stops at the first missing line, and the later texts keep their earlier contents.
    for (i32 i = 0; i < 24; ++i)
        if (!ReadInto(f, order[i], formats[i])) break;
    std::fclose(f);
}

// A viewed company outside the slot range falls back to the player's own, so callers can index the
// company and product tables with the result.
i32 SiteScreen::Slot() const {
    const i32 v = viewedCompany;
    return v >= kFirstCompanySlot && v <= kLastCompanySlot ? v : g_ownSlot.company;
}

void SiteScreen::LoadArt() {
    const i32 look = CompanyLookOf(Slot());
    // LoadRootSprite loads at every call, and the art of the company viewed before must not stay
    // when this one has none.
    logo.Unload();
    companyAnimation.Unload();
    if (look >= 0) {
        // The logo is one still frame out of a shared set, while the animation has a set per look:
        // look 3 holds frame 3 of "picto20" and loops "picto13".
        competitor::LoadRootSprite(logo, "picto20", 121, 78, look, 50);
        char name[16];
        std::snprintf(name, sizeof name, "picto%d", static_cast<int>(10 + look));
        competitor::LoadRootSprite(companyAnimation, name, 144, 270, -1, 50);
    }
    // A look past the art shows no picture at all.
    logo.shown = look >= 0 ? kShown : kHidden;
    companyAnimation.shown = logo.shown;
}

void SiteScreen::Enter() {
    Screen::Enter();
    focus = nullptr;
    hovered = nullptr;
    // The network screen shows the wait cursor before it opens a site through a name; the arrow is
    // put back here.
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
    LoadArt();
    LoadScreenPicture(kBackground, backgroundReported_, PictureMiss::BlackEachFrame);
    redrawCountdown = kRedrawFrames;
    g_clipRect = ClipRegion{0, 0, Display::kWidth, Display::kHeight};
    PlaceBackButton(back, kBackCommand);
    competitor::LoopNewsAnimation(animation, "messg010", 509, 0, 20);
    ShowPage(Page::Products);
}

// The steps have a fixed order: the focused field is told of its loss while it is still on the
// page, and the list is emptied before anything is added.
void SiteScreen::ShowPage(Page shown) {
    // A mail whose answer the form waited for is told by a notice once the form is gone.
    StopAwaiting();
    // The field of the mail form may hold the focus; no page but the form may type into it.
    if (focus) focus->OnFocusLost();
    focus = nullptr;
    hovered = nullptr;
    // The widgets are members used again by each page; without this the common frame would be
    // listed twice.
    RemoveAllWidgets();
    page = shown;
    ShowPageFrame();
    switch (shown) {
    case Page::Products: ShowProductsPage(); break;
    case Page::Figures: ShowFiguresPage(); break;
    case Page::Mail: ShowMailForm(); break;
    }
}

void SiteScreen::ShowPageFrame() {
    AddWidget(&logo);
    AddWidget(&animation);
    AddWidget(&back);
    PlaceHelpButton(help);
    AddWidget(&help);
    PlaceSheetScrollBar(scrollBar, kScrollCommand, 0);
    AddWidget(&scrollBar);
    PlaceButton(inbox, 124, 127, 6, kInboxCommand);
    AddWidget(&inbox);
    // Two places on the page lead back to the network, so both buttons send the same command.
    PlaceButton(networkButtons[0], 132, 270, 33, kNetworkCommand);
    PlaceButton(networkButtons[1], 136, 297, 14, kNetworkCommand);
    AddWidget(&networkButtons[0]);
    AddWidget(&networkButtons[1]);
    for (i32 i = 0; i < kSiteTabs; ++i) {
        PlaceButton(tabButtons[i], kTabs[i].frame, kTabs[i].buttonX, kTabs[i].buttonY,
                    kTabs[i].command);
        AddWidget(&tabButtons[i]);
    }
    for (i32 i = 0; i < kSiteTabs; ++i) {
        PlaceLabel(tabCaptions[i], kCaptionFont, kTabs[i].captionX, kTabs[i].captionY,
                   kTabs[i].zoneRight, kTabs[i].zoneBottom);
        ShowLine(tabCaptions[i], g_siteTexts.tabCaptions[i]);
        AddWidget(&tabCaptions[i]);
    }
    for (i32 i = 0; i < kSiteTabs; ++i) {
        const TabPlace& t = kTabs[i];
        tabZones[i].Place(t.zoneLeft, t.zoneTop, t.zoneRight, t.zoneBottom, t.command);
        AddWidget(&tabZones[i]);
    }
    PlaceLabel(address, kCaptionFont, 276, 130, 580, 145);
    char text[48];
    // SiteAddress cuts the text to this buffer and returns the stored length, so ShowText never
    // reads past it.
    const u32 n = SiteAddress(g_companies[Slot()].name, Company::kNameSize, text, sizeof text);
    ShowText(address, text, n);
    AddWidget(&address);
}

void SiteScreen::ShowProductsPage() {
    const i32 c = Slot();
    AddWidget(&companyAnimation);
    const Product& product = g_products[c];
    // The player's own product is shown whatever its state. Another company's needs an active
    // company and, in every region, a sum of both marketing budgets and price other than zero; the
    // loop ends at the first region that fails, so one region with all three at 0 is enough for
    // the no-product text.
    bool onSale = c == g_ownSlot.company;
    if (!onSale) {
        onSale = IsCompanyActive(c);
        for (i32 r = 0; r < kRegionCount && onSale; ++r)
            onSale = product.marketingBudgetA[r] + product.marketingBudgetB[r] + product.price[r] !=
                     0.0f;
    }
    PlaceLabel(heading, kCaptionFont, 275, 328, 520, 343);
    if (!onSale) {
        ShowLine(heading, g_siteTexts.noProduct);
        AddWidget(&heading);
        // The product name and the components are not added in this case; only the heading carries
        // the message.
        return;
    }
    ShowLine(heading, g_siteTexts.heading);
    AddWidget(&heading);
    const i32 line = g_game.productLine;
    for (i32 i = 0; i < kSiteComponents; ++i) {
        PlaceLabel(componentCaptions[i], kSmallFont, 275, kComponentCaptionY[i], 520,
                   static_cast<u16>(kComponentCaptionY[i] + 15));
        // The captions depend on the game's product line; one outside the table leaves them blank
        // instead of reading past it.
        ShowLine(componentCaptions[i], line >= 0 && line < kSiteProductLines
                                           ? g_siteTexts.componentCaptions[line][i]
                                           : "");
        AddWidget(&componentCaptions[i]);
    }
    PlaceLabel(productName, kCaptionFont, 275, 294, 520, 309);
    u32 nameLength = 0;
    const char* name = UnpaddedName(product.name, Product::kNameSize, nameLength);
    ShowText(productName, name, nameLength);
    AddWidget(&productName);
    for (i32 i = 0; i < kSiteComponents; ++i) {
        PlaceLabel(componentNames[i], kValueFont, 302, kComponentNameY[i], 520,
                   static_cast<u16>(kComponentNameY[i] + 15));
        const i32 id = product.componentIds[i];
        // Id 0 and ids past the text table give an empty name, so a slot without a component shows
        // only its caption.
        const char* name = id >= 1 && id < kComponentTextIds ? g_productTexts.componentNames[id]
                                                             : "";
        ShowText(componentNames[i], name, static_cast<u32>(strnlen(name, kComponentNameShown)));
        AddWidget(&componentNames[i]);
    }
}

void SiteScreen::ShowFiguresPage() {
    const i32 c = Slot();
    const Company& company = g_companies[c];
    const Product& p = g_products[c];
    f32 budgets = 0.0f;
    // Both budgets over all regions, so this figure equals the sum of the last two on the page.
    for (i32 r = 0; r < kRegionCount; ++r) budgets += p.marketingBudgetA[r] + p.marketingBudgetB[r];
    // clang-format off
    const f32 values[kSiteFigures] = {
        company.cash / 1000.0f,          company.monthRevenue / 1000.0f, company.shareValue,
        budgets / 1000.0f,               Sum5(p.distributionBudget) / 1000.0f,
        Sum5(p.marketingBudgetA) / 1000.0f, Sum5(p.marketingBudgetB) / 1000.0f,
    };
    // clang-format on
    for (i32 i = 0; i < kSiteFigures; ++i) {
        const u16 x = kFigureCaptionX[i], y = kFigureCaptionY[i];
        PlaceLabel(figureCaptions[i], kSmallFont, x, y, static_cast<u16>(x + 170),
                   static_cast<u16>(y + 15));
        ShowLine(figureCaptions[i], g_siteTexts.figureCaptions[i]);
        AddWidget(&figureCaptions[i]);
        PlaceLabel(figureValues[i], kValueFont, static_cast<u16>(x + 15), static_cast<u16>(y + 20),
                   static_cast<u16>(x + 170), static_cast<u16>(y + 35));
        // Figure 2 is the share value, the only one not divided by 1000, and it takes a different
        // amount mode. Cash of 1250000 is passed on as "1250.00".
        ShowAmount(figureValues[i], values[i], i == 2 ? 0 : 1);
        AddWidget(&figureValues[i]);
    }
}

void SiteScreen::ShowMailForm() {
    PlaceLabel(body, kValueFont, 250, 280, 520, 465);
    body.wrap = 1;
    body.mode = kInputAnyText;
    // The same limit sizes the buffer in Send, which adds one byte for the terminator.
    body.maxLength = kMailFieldLength;
    body.editState = kEditIdle;
    // The field is a member and keeps its text between visits, so each opening starts it idle and
    // empty before editing begins.
    body.Clear();
    body.SetCommand(0, 0, 0, 0);
    AddWidget(&body);
    body.BeginEdit();
    // Recorded so that ShowPage and Leave can tell the field when it loses the focus.
    focus = &body;
    PlaceLabel(sendLabel, kValueFont, 470, 480, 520, 495);
    ShowText(sendLabel, "Send", 4);
    AddWidget(&sendLabel);
    PlaceLabel(refusal, kValueFont, 228, 480, 462, 495);
    // Empty until Send or Update has something to say; despite its name this label also shows that
    // a mail is on its way.
    refusal.Clear();
    AddWidget(&refusal);
    sendZone.Place(468, 478, 520, 500, kSendCommand);
    AddWidget(&sendZone);
}

void SiteScreen::Send() {
    char text[kMailFieldLength + 1];
    if (MailBodyOf(body, text, sizeof text) == 0) return;  // nothing typed: the form stays
    const i32 slot = Slot();
    // The mail goes and the game goes on; the form waits for the answer with its text, so that
    // a refused one can be sent again. Watched from before it goes: the answer can come at once.
    const PlayerMailResult result = SendPlayerMail(slot, text, true);
    // Nothing new is awaited after an immediate failure. awaitedSlot is left as it is, so when an
    // earlier mail from this form is still on its way, Update goes on to collect its outcome.
    if (result != PlayerMailResult::OnItsWay) {
        std::fprintf(stderr, "larkmoor: the mail to company %d was not sent (%s)\n",
                     static_cast<int>(slot), NotSentReason(result));
        ShowMailState(NotSentNotice(result));
        return;
    }
    // From here on Update asks for the outcome of this slot.
    awaitedSlot = slot;
    ShowMailState(kOnItsWay);
}

void SiteScreen::ShowMailState(const char* text) {
    ShowText(refusal, text, static_cast<u32>(std::strlen(text)));
}

// Can be called at any time: 0 means that no mail is awaited, and a second call does nothing.
void SiteScreen::StopAwaiting() {
    if (!awaitedSlot) return;
    WatchPlayerMail(awaitedSlot, false);
    awaitedSlot = 0;
}

void SiteScreen::Update() {
    PlayerMailResult outcome;
    // The outcome is asked for only while a mail is awaited, and `outcome` is read only after the
    // call reported one.
    if (!awaitedSlot || !TakePlayerMailOutcome(awaitedSlot, outcome)) return;
    // Copied because StopAwaiting sets the member to 0, and the log line below still needs the
    // number.
    const i32 slot = awaitedSlot;
    StopAwaiting();
    if (outcome == PlayerMailResult::Sent) {
        // Kept at the other machine: the form is done, as once a mail is sent.
        g_eventQueue.DropPending();
        // Leaving the form this way drops its text; after a failure the page stays, so the text
        // can be sent again.
        ShowPage(Page::Products);
        return;
    }
    std::fprintf(stderr, "larkmoor: the mail to company %d was not sent (%s)\n",
                 static_cast<int>(slot), NotSentReason(outcome));
    if (page == Page::Mail) ShowMailState(NotSentNotice(outcome));
}

void SiteScreen::HandleEvent(const UiEvent* event) {
    if (AnswerHelpOrLostSession(*event, kHelpVoice)) return;
    switch (event->id) {
    case kBackCommand: AnswerBack(*event); return;
    // These two leave at any click, the right one too.
    case kNetworkCommand: LeaveWithClick(GameScreen::Network, true); return;
    case kInboxCommand: LeaveWithClick(GameScreen::Inbox, true); return;
    case kProductsCommand:
    case kMailCommand:
    case kFiguresCommand:
        // Button and zone of a tab both report other kinds of events too; only the release opens a
        // page.
        if (event->kind != kEventReleased) return;
        // Clears what is still queued before the widgets of the old page are taken away.
        g_eventQueue.DropPending();
        ShowPage(event->id == kProductsCommand ? Page::Products
                 : event->id == kMailCommand   ? Page::Mail
                                               : Page::Figures);
        return;
    case kSendCommand:
        if (event->kind == kEventReleased) Send();
        return;
    default: return;
    }
}

void SiteScreen::Draw() {
    Surface& back = g_display.backBuffer;
    // Set before the shared routine draws this screen's widgets.
    target = &back;
    ColourFill(back, 0);
    competitor::DrawPictureWidgetsAndCursor(*this, kBackground, backgroundReported_,
                                            redrawCountdown, cursor_);
}

void SiteScreen::Leave() {
    // The watch ends with the screen, so an answer that comes later is no longer collected by
    // Update.
    StopAwaiting();
    StopSoundChannelsButTheClick();
    // As in ShowPage, the field is told before the widgets are removed and the pointer is cleared.
    if (focus) focus->OnFocusLost();
    focus = nullptr;
    hovered = nullptr;
    RemoveAllWidgets();
    // All three sets are loaded again by the next Enter, which may show another company.
    animation.Unload();
    companyAnimation.Unload();
    logo.Unload();
}
