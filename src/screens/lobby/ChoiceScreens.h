// Before the lobby: the host chooses the game's product line and its own starting region, a
// joining player only its starting region. Confirming creates this machine's player in the
// session, which starts the receive thread, and leads to the lobby.
#pragma once

#include "screens/lobby/RezoScreen.h"
#include "ui/Button.h"
#include "ui/SpriteWidget.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

inline constexpr i32 kStartNameSize = 100;
inline constexpr i32 kLineDescriptionSize = 300;    // 299 characters and the terminator
inline constexpr i32 kRegionDescriptionSize = 100;  // 99 characters and the terminator
inline constexpr i32 kChoiceRegions = 4;
inline constexpr i32 kStartLineCount = 18;

// "start.src": eighteen lines, each cut to 299 characters; the lines it lacks are empty. False
// when it cannot be opened.
bool ReadStartLines(char (&lines)[kStartLineCount][kLineDescriptionSize]);
// A line into a text of `size` bytes, cut to fit.
void CopyStartLine(char* out, i32 size, const char* line);

// The region list, its description and the world map with its areas, on both screens; `shift`
// moves the map and its areas up (the region screen's are 100 pixels higher).
struct RegionChoice {
    static constexpr u16 kFirstCommand = 1004;
    static constexpr i32 kAreas = 6;

    // Places the list with its heading at (37, headingTop), the description and the map.
    void Place(u16 headingTop, u16 descriptionRight, u16 descriptionTop, u16 descriptionBottom,
               i32 shift);
    void AddList(Screen& s);
    void AddMap(Screen& s);
    // The region's arrow, map frame and description.
    void Choose(i32 region);
    // The heading, the names and the descriptions from the lines of "start.src".
    void ReadTexts(const char (&lines)[kStartLineCount][kLineDescriptionSize]);

    TextLabel heading, names[kChoiceRegions], description;
    HotZone rows[kChoiceRegions];
    SpriteWidget arrows[kChoiceRegions];
    SpriteWidget map;
    HotZone areas[kAreas];
    char headingText[kStartNameSize] = {};
    char nameTexts[kChoiceRegions][kStartNameSize] = {};
    char descriptions[kChoiceRegions][kRegionDescriptionSize] = {};
    i32 shift = 0;
};

class SelecProdScreen final : public RezoScreen {
public:
    static constexpr u16 kFirstLine = 1000;  // phones; 1001 consoles, 1002 set-top boxes
    static constexpr u16 kConfirm = 5300;
    static constexpr u16 kBack = 5400;
    static constexpr i32 kLines = 3;

    constexpr SelecProdScreen() : RezoScreen("selecprod", false) {}

    void HandleEvent(const UiEvent* event) override;
    // Reads all eighteen lines of "start.src".
    void LoadTexts() override;
    void Enter() override;
    void Leave() override;
    // As the common draw, but the whole background is copied every frame once it is loaded,
    // and not in the frame that reads it.
    void Draw() override;
    void RequestRedraw() override {}

    Button confirm, back;
    TextLabel lineHeading, lineNames[kLines], lineDescription;
    HotZone lineRows[kLines];
    SpriteWidget lineArrows[kLines];
    SpriteWidget picture;
    RegionChoice regions;
    char lineHeadingText[kStartNameSize] = {};
    char lineNameTexts[kLines + 1][kStartNameSize] = {};
    char lineDescriptions[kLines + 1][kLineDescriptionSize] = {};

private:
    void ChooseLine(i32 line);
};

class RezoZoneScreen final : public RezoScreen {
public:
    static constexpr u16 kOk = 1300;

    constexpr RezoZoneScreen() : RezoScreen("z_rezo_5") {}

    void HandleEvent(const UiEvent* event) override;
    // Reads the region lines of "start.src", skipping the product lines'.
    void LoadTexts() override;
    void Enter() override;
    void Leave() override;
    void RequestRedraw() override {}

    RegionChoice regions;
    Button ok;
};

extern SelecProdScreen g_selecProdScreen;
extern RezoZoneScreen g_rezoZoneScreen;

extern i32 g_selecLine;    // 0 phones, 1 consoles, 2 set-top boxes
extern i32 g_selecRegion;  // 0..3, the host's
extern i32 g_zoneRegion;   // 0..3, a joining player's; kept between visits
