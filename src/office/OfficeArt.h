// The office art catalogue: every sprite set the office, its furniture, its staff, the store
// walkers and the interface bar draw from, each a frame table bound to its pixels, global for
// the whole run, and the operations that load and release them at their fixed moments.
//
// A set is named by its id (ArtBank(kArtWallg)) or found by its file name (FindArtSet). A set
// whose files are missing, short or refused stays empty, with one line on standard error naming
// it and the file that did not read; one with fewer frames than the catalogue expects loads,
// with a line too. Loading goes on either way, and a frame a bank lacks simply draws nothing.
#pragma once

#include "shell/Surface.h"
#include "shell/Types.h"
#include "ui/AnimatedSprite.h"
#include "ui/SpriteBank.h"
#include "ui/SpriteImage.h"

// One set: its frame table, bound to its pixels once loaded.
struct ArtSet {
    SpriteBank bank;
    SpriteImage image;
};

inline constexpr int kStaffLooks = 8;   // man01 .. man15
inline constexpr int kStaffPoses = 6;   // sets _00 .. _05
inline constexpr int kWalkerLooks = 8;  // the store's man02 .. man16
inline constexpr int kWalkerSetCount = 38;

enum ArtSetId : u16 {
    kArtInter000,  // side panel and menu art
    // The furniture pair of the product line: bank g faces directions 1 and 2, bank d 3 and 4.
    kArtFurnitureG,
    kArtFurnitureD,
    kArtDeskG20,  // office desk: 0..7 working, 8 idle
    kArtDeskG30,  // open-space desk A with its first seat
    kArtDeskG31,  // its further seats
    kArtDeskG32,  // open-space desk B with its first seat
    kArtDeskG33,
    kArtStock,
    kArtMurs,
    kArtFloor0,  // room floors
    kArtFloorblack,
    kArtChaise1,  // chairs of directions 1 and 2
    kArtChaise2,  // chairs of directions 3 and 4
    kArtWallg,    // left and right walls of style 1
    kArtWalld,
    kArtWallg1,  // the open space
    kArtWalld1,
    kArtWallg2,
    kArtWalld2,
    kArtWallg3,
    kArtWalld3,  // Walld2's frame table over its own pixels
    kArtDeco000,
    kArtSelection,  // the selection ring of a standing figure
    kArtSelecass,   // the ring of a seated one
    kArtSelec10,    // the highlight of an office item
    kArtCloig,
    kArtMoquette,  // carpet: room borders and door cells
    kArtCloid,
    kArtMursExt,  // exterior walls and ground; frame 4 is the empty ground
    kArtObjets,
    kArtCafe0,       // the counter of the central room, at the art level the office shows
    kArtSmiley,      // mood bubbles
    kArtStaffFirst,  // man01_00 .. man15_05, look by look
    kArtWalkerFirst = kArtStaffFirst + kStaffLooks * kStaffPoses,
    kArtSetCount = kArtWalkerFirst + kWalkerSetCount,
};

extern ArtSet g_officeArt[kArtSetCount];

inline ArtSet& Art(ArtSetId id) { return g_officeArt[id]; }
inline SpriteBank& ArtBank(ArtSetId id) { return g_officeArt[id].bank; }

// The catalogue name of a set: its file name without extension ("Wallg", "man01_00"); the
// furniture pair is "Deskg" and "Deskd" whichever line it holds. The frames it should hold.
const char* ArtSetName(ArtSetId id);
u16 ArtSetFrames(ArtSetId id);
// The set of that catalogue name (exact spelling), or null.
ArtSet* FindArtSet(const char* name);

// Staff art: look 0..7 (man01, man03, man04, man05, man06, man08, man14, man15), set 0..5. Null
// outside those.
ArtSet* StaffArt(u32 look, u32 set);
// Store walker art: look 0..7 (man02, man07, man09 .. man13, man16), set 0..5; null for the
// sets a look does not have (_02 for all; _03 and _05 for man16).
ArtSet* WalkerArt(u32 look, u32 set);

// The four chairs, one per furniture direction (index = direction - 1), shared by every cell
// that shows them: frame 0, not pickable, their banks and offsets set by LoadOfficeBanks.
extern AnimatedSprite g_chairSprites[4];

extern u32 g_deskAnimationLoaded;
extern u32 g_walkerBanksLoaded;

// Each takes the surface whose pixel format the images are converted to (the back buffer).

// buttn and Jauge (the widgets' own banks), then inter000.
void LoadInterfaceBanks(const Surface* surface);
// The furniture pair of a product line: 0 Deskg and Deskd, 1 Deskg1 and Deskd1, 2 Deskg3 and
// Deskd3. Bank g is released first and each bank again just before it is loaded, so a later
// game replaces the art of an earlier one; any other line only releases bank g. Runs on the
// thread that handles the network launch, while nothing draws this art.
void LoadDeskBanks(const Surface* surface, i32 productLine);
// Once a run: later calls return at once.
void LoadDeskAnimationBanks(const Surface* surface);
// The office sets in their fixed order, and the chair sprites.
void LoadOfficeBanks(const Surface* surface);
// The 38 walker sets; sets the walker flag. The distribution screen calls it when the flag is
// clear and releases them when it is left.
void LoadStoreWalkerBanks(const Surface* surface);
void ReleaseStoreWalkerBanks();

// One set from its own files, or from those of `fileBase` (the cafe levels, the product
// lines' furniture); its pixels are converted only when this call read them. False when the
// set is left empty. A set already loaded is kept as it is.
bool LoadArtSet(ArtSetId id, const Surface* surface);
bool LoadArtSetFrom(ArtSetId id, const char* fileBase, const Surface* surface);
// Frees a set's pixels and frame table.
void ReleaseArtSet(ArtSetId id);
// Every set back to empty, both flags cleared (shut-down, tests).
void ReleaseOfficeArt();
