// The world map: the five sales regions as continents, a marker for each company present in a
// region, and two cursor modes. Browsing, a press on a continent opens that region's store; in
// open-region mode (the side panel's first button) a press on a region the company lacks buys
// it and puts a regional office into premises 2, which are then rebuilt.
#pragma once

#include "shell/Screen.h"
#include "shell/Types.h"
#include "shell/UiEventIds.h"
#include "ui/Button.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"
#include "ui/SpriteWidget.h"
#include "ui/Widget.h"

inline constexpr int kMapZoneCount = 15;  // the background, then the fourteen continent zones
inline constexpr int kMapMarkerCount = 40;

// One continent zone: its rectangle (edges included) and the continent it belongs to.
struct MapZoneInfo {
    u16 command;
    u16 left, top, right, bottom;
};

// A continent by its command 700..705: hover code, sales region, highlight frames, voice.
struct MapContinentInfo {
    u16 command;
    i32 hover;      // 1..5
    i32 region;     // 0..4
    i32 frames[2];  // continents frames; -1 for none
    i32 x[2], y[2];
    i32 voice;
};

extern const MapZoneInfo kMapZones[kMapZoneCount];
extern const MapContinentInfo kMapContinents[6];

// The top-left of marker k (company slot k + 1) of region r.
void MapMarkerPlace(int region, int k, i32& x, i32& y);

class MapScreen final : public Screen {
public:
    static constexpr u16 kShapeBrowse = 1;
    static constexpr u16 kShapeOpenRegion = 200;
    static constexpr u16 kBackCommand = kBackButtonCommand;
    static constexpr u16 kOpenRegionCommand = 301;
    static constexpr u16 kBrowseCommand = 303;
    static constexpr u16 kHelpCommand = kHelpButtonCommand;
    static constexpr u16 kNothingCommand = 699;
    static constexpr i32 kOfficePremises = 2;

    void HandleEvent(const UiEvent* event) override;
    void LoadTexts() override;
    void Enter() override;
    void Leave() override;
    void Draw() override;

    u8 redrawCountdown = 0;
    // Top-left of the cursor's box as drawn in the last frame and in the one before; signed,
    // since the hot spot can put it left of or above the screen.
    i32 cursorX = 0, cursorY = 0, previousX = 0, previousY = 0;

private:
    void OnContinent(const MapContinentInfo& c, const UiEvent* event);
    void OpenRegionFor(const MapContinentInfo& c);
    // The markers' shown flags from the companies; true when any changed.
    bool RefreshMarkers();
    void LoadBackground();

    bool backgroundReported_ = false;
};

extern MapScreen g_mapScreen;
extern i32 g_mapHoverRegion;
extern SpriteBank g_continentsBank;
extern SpriteImage g_continentsImage;
extern SpriteWidget g_mapMarkers[kMapMarkerCount];
extern HotZone g_mapZones[kMapZoneCount];
extern Button g_mapBackButton;
extern Button g_mapHelpButton;
