// The competitor network: every active company with its picture, its name and a gauge of one
// of eight indicators of its product, for one region or for all five. A company's picture or
// name opens its web site. The rows follow the companies that joined or left at each change of
// the game month while the screen is shown.
#pragma once

#include "screens/rivals/CompetitorParts.h"
#include "shell/Screen.h"
#include "shell/Types.h"
#include "shell/UiEventIds.h"
#include "ui/Button.h"
#include "ui/Jauge.h"
#include "ui/SpriteWidget.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

struct Product;

inline constexpr i32 kIndicatorPages = 8;
inline constexpr i32 kIndicatorTitleSize = 255;
inline constexpr i32 kNetworkRowCount = 8;
inline constexpr i32 kNetworkTabCount = 6;  // regions 0..4, then all regions
inline constexpr i32 kAllRegionsTab = 5;

struct GNetworkRow {
    Button picture;
    TextLabel name;
    HotZone nameZone;
    JaugeWidget gauge;
    i32 slot = 0;
};

class GNetworkScreen final : public Screen {
public:
    static constexpr u16 kBackCommand = kBackButtonCommand;
    static constexpr u16 kHelpCommand = kHelpButtonCommand;
    static constexpr u16 kInboxCommand = 303;
    static constexpr u16 kPictureCommand = 402;
    static constexpr u16 kNameCommand = 500;
    static constexpr u16 kTabCommand = 600;
    static constexpr u16 kNextCommand = 700;
    static constexpr u16 kPreviousCommand = 701;

    void HandleEvent(const UiEvent* event) override;
    void LoadTexts() override;
    void Enter() override;
    void Leave() override;
    void Draw() override;

    // The background, the fixed widgets and one row per active company in slot order.
    void BuildWidgets();
    // Every row's gauge from g_gNetworkPage and g_gNetworkTab.
    void FillGauges();

    u8 redrawCountdown = 0;
    Button back;
    Button help;
    Button inbox;
    SpriteWidget animation;
    Button tabs[kNetworkTabCount];
    TextLabel title;
    Button next;
    Button previous;
    GNetworkRow rows[kNetworkRowCount];
    i32 rowCount = 0;

private:
    void ShowTabs();
    void ShowTitle();

    CursorTrack cursor_;
    bool backgroundReported_ = false;
};

extern GNetworkScreen g_gNetworkScreen;

// The indicator shown (0..7, kept between visits), the region tab (0..5, 0 on every Enter) and
// the game month the rows were built for.
extern i32 g_gNetworkPage;
extern i32 g_gNetworkTab;
extern i32 g_gNetworkMonth;
extern char g_indicatorTitles[kIndicatorPages][kIndicatorTitleSize];

// The value a gauge shows for the product on the page and tab, truncated; `percent` tells
// whether its label ends with "%". Pages outside 0..7 and tabs outside 0..5 give 0.
i32 NetworkIndicator(const Product& product, i32 page, i32 tab, bool& percent);
