/*
 * Runs the desk: seven animated hotspots that open other screens, a help line for the one under
 * the mouse, and the checks that end the game. Enter loads the art, places the zones and runs the
 * checks last; Leave unloads the art again. HandleEvent changes a sprite's sequence and the help
 * index, and Draw advances the sprites and shows the line at the next frame. The row number in
 * kDeskHotspots links the table, the sprites and the target screens.
 */
#include "screens/launch/VirtualDeskScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "media/EffectSounds.h"
#include "media/SoundChannels.h"
#include "screens/ButtonPlace.h"
#include "screens/ScreenCommands.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenRegistry.h"
#include "shell/Application.h"
#include "shell/DataFiles.h"
#include "shell/Display.h"
#include "shell/EventQueue.h"
#include "shell/InputDevices.h"
#include "shell/SurfaceImage.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/product/Product.h"
#include "ui/Blitters.h"
#include "ui/ButtonBank.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"

constinit VirtualDeskScreen g_virtualDeskScreen;
constinit DeskHotspot g_deskHotspots[kDeskHotspotCount];
constinit Button g_deskHelpButton;
constinit SpriteBank g_deskHelpBank;
constinit SpriteImage g_deskHelpImage;
constinit TextLabel g_deskHelpLabel;
constinit char g_deskHelpLines[kDeskHelpLineCount][kDeskHelpLineSize] = {};
constinit i32 g_deskHelpIndex = 0;
constinit i32 g_gameOver = 0;
constinit DeskStaffQuery g_deskAnyStaffActive = nullptr;

// A row's position is its hotspot's index in g_deskHotspots, kTargets and kDrawOrder, and kMap and
// kOffice name rows too. A row that moves has to take its entries there along.
const DeskHotspotInfo kDeskHotspots[kDeskHotspotCount] = {
    {7200, "virtl000", 248, 115, 260, 225, 355, 299, 6, 30, "30.wav", 7, 6},
    {7201, "virtl010", 382, 115, 376, 205, 537, 299, 6, 30, "30.wav", 6, 5},
    {7202, "virtl020", 499, 258, 540, 260, 650, 400, 9, 30, "31.wav", 4, 3},
    {7203, "virtl030", 91, 86, 90, 85, 140, 385, 11, 40, "34.wav", 1, 9},
    {7204, "virtl040", 168, 307, 167, 306, 263, 422, 13, 30, "29.wav", 3, 7},
    {7205, "virtl050", 413, 404, 412, 403, 502, 516, 8, 40, "32.wav", 2, 8},
    {7206, "virtl060", 0, 162, 0, 162, 80, 372, 11, 40, "33.wav", 5, 4},
};

namespace {

constexpr const char* kBackground = "z_VIRTL.tga";
constexpr const char* kHelpSet = "virt_hlp";
constexpr const char* kHelpFile = "vdeskhlp.src";
constexpr u16 kHelpButtonFrame = 332;
constexpr i32 kHelpVoice = 2;
constexpr i32 kHelpFont = 8;
constexpr i32 kBubbleX = 98, kBubbleY = 565;
constexpr Rect kTopBand{0, 0, 800, 60};
constexpr Rect kHelpStrip{98, 565, 780, 595};
constexpr int kMap = 1, kOffice = 3;

// The screens the hotspots open, in the table's order.
constexpr GameScreen kTargets[kDeskHotspotCount] = {GameScreen::Finance,  GameScreen::Map,
                                                    GameScreen::Design,   GameScreen::Office,
                                                    GameScreen::Inbox,    GameScreen::MainMenu,
                                                    GameScreen::Marketing};
// The order the sprites are drawn in: office, finance, world map, product, inbox, menu,
// marketing.
constexpr int kDrawOrder[kDeskHotspotCount] = {3, 0, 1, 2, 4, 5, 6};

// Steps 0 to 12 show the frame of the same number. Any step after them keeps the 0 of the
// initialiser, so the sprite rests on its first frame before the loop starts again.
constexpr struct InboxLoop {
    u8 frames[VirtualDeskScreen::kInboxLoopSteps] = {};
    constexpr InboxLoop() {
        for (u8 i = 0; i < 13; ++i) frames[i] = i;
    }
} kInboxLoopFrames;
constinit const FrameSequence kInboxLoop{kInboxLoopFrames.frames,
                                         VirtualDeskScreen::kInboxLoopSteps};

// Kept outside the screen's visits, so a picture that stays missing is reported once and not at
// each Enter.
bool g_pictureReported = false;

void LoadBackground() {
    LoadScreenPicture(kBackground, g_pictureReported, PictureMiss::BlackUntilEnter);
}

void LoadSet(SpriteBank& bank, SpriteImage& image, const char* name) {
    // Room for a set name of up to 27 characters beside the extension and the terminator; snprintf
    // cuts a longer one.
    char bnk[32], dsc[32];
    std::snprintf(bnk, sizeof bnk, "%s.bnk", name);
    std::snprintf(dsc, sizeof dsc, "%s.dsc", name);
    LoadOrConvertSpriteImage(image, name, kDataRoot, &g_display.backBuffer);
    bank.Load(bnk, dsc, &image, kDataRoot);
}

void StopAtFirstFrame(AnimatedSprite& s) {
    s.mode = kAnimStopped;
    s.Rewind();
}

}  // namespace

void VirtualDeskScreen::LoadTexts() {
    Screen::LoadTexts();
    std::FILE* f = OpenDataFile(kHelpFile, "r", kDataRoot);
    if (!f) return;
    // A blank line is kept as an empty help line and holds its number; reading stops early only at
    // the end of the file, and later lines stay as they were.
    for (char(&line)[kDeskHelpLineSize] : g_deskHelpLines)
        if (ReadLine(f, line, kDeskHelpLineSize) == 0 && std::feof(f)) break;
    std::fclose(f);
}

void VirtualDeskScreen::Enter() {
    Screen::Enter();
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
    g_deskHelpIndex = 0;
    g_clipRect = ClipRegion{0, 0, Display::kWidth, Display::kHeight};

    LoadBackground();
    redrawCountdown = kRedrawFrames;

    for (int i = 0; i < kDeskHotspotCount; ++i) {
        const DeskHotspotInfo& info = kDeskHotspots[i];
        DeskHotspot& h = g_deskHotspots[i];
        LoadSet(h.bank, h.image, info.set);
        AnimatedSprite& s = h.sprite;
        s.bank = &h.bank;
        // Each sprite starts at rest; HoverHotspot sets it going when the mouse enters its zone.
        StopAtFirstFrame(s);
        const bool inbox = i == kDeskInbox;
        s.sequence = inbox ? &kInboxLoop : &kIdentitySequence;
        // The inbox counts steps of its loop, which need not equal its frames; the others run
        // through their frames once.
        s.count = inbox ? kInboxLoopSteps : info.frames;
        s.msPerFrame = info.msPerStep;
        h.zone.Place(info.left, info.top, info.right, info.bottom, info.command);
        AddWidget(&h.zone);
    }

    PlaceButton(g_deskHelpButton, kHelpButtonFrame, 0, 560, kHelpCommand);
    AddWidget(&g_deskHelpButton);
    LoadSet(g_deskHelpBank, g_deskHelpImage, kHelpSet);
    g_deskHelpLabel.Clear();
    g_deskHelpLabel.SetFont(kHelpFont);
    g_deskHelpLabel.SetOrigin(110, 570);
    g_deskHelpLabel.shown = kHidden;
    AddWidget(&g_deskHelpLabel);

    // Comes after the widgets and the art are in place, since it may switch straight to the game
    // over.
    RunEndOfGameChecks();
}

// Decides at each entry whether the game has ended, and with which reason. The flag starts at 0
// and is set for a company that is gone or the final year, not for missing staff.
void VirtualDeskScreen::RunEndOfGameChecks() {
    g_gameOver = 0;
    const Game& game = g_game;
    // No staff: the menu's way back to the desk stays open.
    const bool staff = g_deskAnyStaffActive ? g_deskAnyStaffActive() : true;
    if (game.monthsElapsed > 3 && !staff) {
        ShowGameOver(1, false);
    }
    const i32 own = g_ownSlot.companyCopy;
    // The slot indexes the scores and the products below, so a value that is no company slot stops
    // here.
    if (!IsCompanySlot(own)) return;
    if (!IsCompanyActive(own)) {
        g_gameOver = 1;
        // Month 5 of 2001 gives reason 1, month 6 of 2001 gives 2, and from 2002 on it is 2 in any
        // month.
        ShowGameOver(game.month >= 6 || game.year >= 2002 ? 2 : 1, false);
        return;
    }
    if (game.year != kEndYear) return;
    g_gameOver = 1;
    f32 scores[kSlotCount] = {};
    for (i32 slot = kFirstCompanySlot; slot <= kLastCompanySlot; ++slot) {
        if (!IsCompanyActive(slot)) continue;
        // A company's score is the sum of its market shares; a slot that is not active keeps 0.
        for (f32 share : g_products[slot].marketShare) scores[slot] += share;
    }
    i32 ahead = 0;
    for (i32 slot = kFirstCompanySlot; slot <= kLastCompanySlot; ++slot)
        if (scores[slot] > scores[own]) ++ahead;
    ShowGameOver(ahead ? 3 : (game.productLine == 2 ? 5 : 4), false);
}

// Starts or turns round a hotspot's animation. The inbox loops while the mouse is on it and falls
// back to its first frame after; the others play forward once on entering and backward once on
// leaving.
void VirtualDeskScreen::HoverHotspot(int i, bool entering) {
    const DeskHotspotInfo& info = kDeskHotspots[i];
    AnimatedSprite& s = g_deskHotspots[i].sprite;
    if (i == kDeskInbox) {
        if (entering) {
            s.mode = kAnimLooping;
            s.sequence = &kInboxLoop;
            s.count = kInboxLoopSteps;
            s.frame = 0;
            s.index = 0;
            s.ended = 0;
            // Timing starts from now, so the time the sprite stood still does not count towards
            // its first step.
            s.lastTick = g_app.now;
        } else {
            StopAtFirstFrame(s);
        }
        return;
    }
    const u8 n = info.frames;
    if (entering) {
        s.sequence = &kIdentitySequence;
        s.index = 0;
    } else {
        // Back from the frame it shows: the reversed run, at the mirrored position.
        const bool forward = s.sequence == &kIdentitySequence;
        s.sequence = ReverseSequence(static_cast<u8>(n - 1));
        // With 9 frames, leaving at index 3 gives 9 - 1 - 3 = 5, the place of frame 3 in the run
        // from 8 down to 0, so the picture does not jump. The min holds the index at n - 1, which
        // keeps the subtraction from going below 0. A sprite already on its way back keeps its
        // index.
        if (forward)
            s.index = static_cast<u8>(n - 1 - std::min<u8>(s.index, static_cast<u8>(n - 1)));
    }
    s.count = n;
    // Sequence, index and frame have to agree before the next Draw, which takes the bank's frame
    // from here.
    s.frame = s.sequence->frames[s.index];
    s.mode = 1;  // once
    s.ended = 0;
    s.lastTick = g_app.now;
}

void VirtualDeskScreen::HandleEvent(const UiEvent* event) {
    for (int i = 0; i < kDeskHotspotCount; ++i) {
        if (event->id != kDeskHotspots[i].command) continue;
        const DeskHotspotInfo& info = kDeskHotspots[i];
        switch (event->kind) {
        case kEventEntered:
            PlayEffectSound(kEffectChannel, EffectSlotOf(info.hoverSound));
            // Draw shows this line from the next frame on; leaving the zone puts back 0, which
            // stands for no line.
            g_deskHelpIndex = info.helpLine;
            HoverHotspot(i, true);
            break;
        case kEventLeft:
            g_deskHelpIndex = 0;
            HoverHotspot(i, false);
            break;
        case kEventReleased:
            PlayLeaveClick();
            g_eventQueue.DropPending();
            // These two take long to enter: the busy cursor shows first.
            if (i == kMap || i == kOffice) ShowWaitCursor();
            ShowScreen(kTargets[i], true);
            break;
        case kEventRightButton: PlayNewsVoice(info.voice); break;
        default: break;
        }
        // An event with a hotspot's command ends here whatever its kind; the help button and the
        // lost session are looked at when no row matched.
        return;
    }
    AnswerHelpOrLostSession(*event, kHelpVoice);
}

void VirtualDeskScreen::Draw() {
    Display& d = g_display;
    Surface& back = d.backBuffer;
    target = &back;
    // Here the picture is read and copied within the same frame, and three more whole copies
    // follow from the countdown. LoadBackground marks even a failed read as loaded, so this branch
    // does not repeat at each frame.
    if (!g_backgroundLoaded) {
        LoadBackground();
        redrawCountdown = kRedrawFrames;
        BlitWhole(d.backBuf, back);
    } else if (redrawCountdown > 0) {
        BlitWhole(d.backBuf, back);
        --redrawCountdown;
    }

    // One buffer holds the picture: the cursor of both earlier frames is wiped.
    const MouseCursor& cursor = g_mouseCursor;
    CopyBackgroundRect(kTopBand);
    // The older position comes first, then the last frame's. This has to happen before the sprites
    // are drawn, or the copied background would cut holes into them.
    for (const auto& [x, y] : {std::pair{previousX, previousY}, std::pair{cursorX, cursorY}})
        CopyBackgroundRect(Rect{x, y, x + cursor.lastWidth, y + cursor.lastHeight});
    CopyBackgroundRect(kHelpStrip);

    // Sprites later in the order lie over earlier ones where they overlap.
    for (int i : kDrawOrder) {
        DeskHotspot& h = g_deskHotspots[i];
        h.sprite.Advance();
        const SpriteFrame* f = h.bank.Frame(h.sprite.frame);
        // A hotspot whose image or frame is missing is not drawn, but its zone still answers the
        // mouse.
        if (f && h.image.loaded)
            DrawRuns(back, h.image, *f, kDeskHotspots[i].x, kDeskHotspots[i].y, RunStyle::Keyed,
                     false);
    }

    if (g_deskHelpIndex >= 1 && g_deskHelpIndex <= kDeskHelpLineCount) {
        const char* line = g_deskHelpLines[g_deskHelpIndex - 1];
        const u32 n = static_cast<u32>(std::strlen(line));
        if (n) g_deskHelpLabel.SetText(line, n);
        else g_deskHelpLabel.Clear();
        g_deskHelpLabel.shown = kShown;
        // The bubble is drawn now and the label's text later, by DrawWidgets, so the text lies on
        // top of it.
        SpriteBank::DrawFrame(&g_deskHelpBank, 0, &back, kBubbleX, kBubbleY);
    } else {
        g_deskHelpLabel.shown = kHidden;
        g_deskHelpLabel.Clear();
    }

    DrawWidgets();
    // Drawn last, so that the cursor covers the sprites and the widgets.
    g_mouseCursor.Draw(g_input.mouseX, g_input.mouseY, target);
    // The positions move up by one frame once the cursor is drawn, since the next frame wipes
    // both.
    previousX = cursorX;
    previousY = cursorY;
    // The top-left corner is the mouse less the hot spot. With the mouse at 3 and a hot spot of 5
    // the max gives 0; cast to 16 bits without it, -2 would become 65534.
    cursorX = static_cast<u16>(std::max<i32>(0, g_input.mouseX - cursor.lastHotX));
    cursorY = static_cast<u16>(std::max<i32>(0, g_input.mouseY - cursor.lastHotY));
}

void VirtualDeskScreen::Leave() {
    ClearOpen();
    // The click's channel is spared, so the sound started by PlayLeaveClick is heard through the
    // switch.
    StopSoundChannelsButTheClick();
    // Enter loads these sets anew at each visit, so they are held only while the desk is up.
    for (DeskHotspot& h : g_deskHotspots) {
        h.image.Unload();
        h.bank.Unload();
    }
    g_deskHelpImage.Unload();
    g_deskHelpBank.Unload();
    RemoveAllWidgets();
}
