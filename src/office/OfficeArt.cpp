/*
 * Holds the office's picture sets in one global array and loads, finds and releases them. A table
 * built at compile time gives each set its file name, data kind and expected number of frames.
 * Loading an art set reads its pixels first and then the frame table that goes with them; a set
 * that fails is reported on stderr and emptied, and the group loaders carry on with the next one.
 * Sprites keep the address of a set's bank, so sets are emptied and refilled in place and not
 * moved. Two flags record that the desk animation and store walker groups have been loaded.
 */
#include "office/OfficeArt.h"

#include <cstdio>
#include <cstring>

#include "shell/DataFiles.h"
#include "ui/ButtonBank.h"
#include "ui/JaugeBank.h"

// With constinit the compiler rejects dynamic initialisation, so the array is in its starting
// state before the constructor of any global object runs.
constinit ArtSet g_officeArt[kArtSetCount];
constinit AnimatedSprite g_chairSprites[4];
// Makes LoadDeskAnimationBanks read its group once; ReleaseOfficeArt zeroes it so that the next
// call reads again.
constinit u32 g_deskAnimationLoaded = 0;
constinit u32 g_walkerBanksLoaded = 0;

namespace {

// The name has room for 11 characters and the terminator, and CopyName cuts anything longer.
struct SetInfo {
    char name[12] = {};
    u8 kind = kDataRoot;
    u16 frames = 0;  // 0: not checked
};

constexpr const char* kStaffNames[kStaffLooks] = {"man01", "man03", "man04", "man05",
                                                  "man06", "man08", "man14", "man15"};
// Indexed by pose: a look's _00 and _01 sets should hold 10 frames, _02 and _03 six, _04 and _05
// one.
constexpr u16 kStaffFrames[kStaffPoses] = {10, 10, 6, 6, 1, 1};
constexpr const char* kWalkerNames[kWalkerLooks] = {"man02", "man07", "man09", "man10",
                                                    "man11", "man12", "man13", "man16"};
// The sets of a store look and their frames: most have _00, _01, _03, _04, _05; the guide
// (the last look) _00, _01 and a turn in _04.
constexpr u8 kWalkerSets[] = {0, 1, 3, 4, 5};
// Indexed by the set's number, not by its position in kWalkerSets. The 0 at index 2 stands for a
// set that these looks do not have.
constexpr u16 kWalkerFrames[kStaffPoses] = {10, 10, 0, 1, 1, 1};
constexpr u8 kGuideSets[] = {0, 1, 4};
// The zeros at 2, 3 and 5 are likewise sets the guide lacks, and WalkerIndex keeps them from being
// read.
constexpr u16 kGuideFrames[kStaffPoses] = {10, 10, 0, 0, 5, 0};
constexpr int kGuideLook = kWalkerLooks - 1;

// Joins a and b and always terminates the result: "man01" and "_00" give "man01_00". Both loops
// share n, so the limit of 11 applies to the two parts together.
constexpr void CopyName(char (&out)[12], const char* a, const char* b = "") {
    int n = 0;
    for (; *a && n < 11; ++a) out[n++] = *a;
    for (; *b && n < 11; ++b) out[n++] = *b;
    out[n] = '\0';
}

// The walker set of (look, set) as an offset from kArtWalkerFirst, or -1.
constexpr int WalkerIndex(u32 look, u32 set) {
    if (look >= kWalkerLooks) return -1;
    const u8* sets = look == kGuideLook ? kGuideSets : kWalkerSets;
    const int n = look == kGuideLook ? 3 : 5;
    // The first seven looks take five places each and the guide the three from 35 on. Look 2 with
    // set 4 finds that set at position 3 and gives 2 * 5 + 3 = 13; the guide's set 4 gives 35 + 2
    // = 37. Set 2 is in neither list and gives -1.
    for (int i = 0; i < n; ++i)
        if (sets[i] == set) return look == kGuideLook ? 35 + i : static_cast<int>(look) * 5 + i;
    return -1;
}

struct Catalogue {
    SetInfo sets[kArtSetCount];
    constexpr Catalogue() {
        struct Fixed {
            ArtSetId id;
            const char* name;
            u16 frames;
            u8 kind;
        };
        // clang-format off
        const Fixed fixed[] = {
            {kArtInter000, "inter000", 0, kDataRoot},   {kArtFurnitureG, "Deskg", 20, kDataRoot},
            {kArtFurnitureD, "Deskd", 20, kDataRoot},   {kArtDeskG20, "DeskG20", 9, kDataRoot},
            {kArtDeskG30, "DeskG30", 8, kDataRoot},     {kArtDeskG31, "DeskG31", 16, kDataRoot},
            {kArtDeskG32, "DeskG32", 8, kDataRoot},     {kArtDeskG33, "DeskG33", 16, kDataRoot},
            {kArtStock, "stock", 1, kDataRoot},         {kArtMurs, "murs", 1, kDataRoot},
            {kArtFloor0, "floor0", 5, kDataRoot},       {kArtFloorblack, "floorblack", 1, kDataRoot},
            {kArtChaise1, "Chaise1", 1, kDataRoot},     {kArtChaise2, "Chaise2", 1, kDataRoot},
            {kArtWallg, "Wallg", 6, kDataRoot},         {kArtWalld, "Walld", 6, kDataRoot},
            {kArtWallg1, "Wallg1", 6, kDataRoot},       {kArtWalld1, "Walld1", 6, kDataRoot},
            {kArtWallg2, "Wallg2", 6, kDataRoot},       {kArtWalld2, "Walld2", 6, kDataRoot},
            {kArtWallg3, "Wallg3", 6, kDataRoot},       {kArtWalld3, "Walld3", 6, kDataRoot},
            {kArtDeco000, "deco_000", 1, kDataRoot},    {kArtSelection, "Selection", 16, kDataRoot},
            {kArtSelecass, "Selecass", 9, kDataRoot},   {kArtSelec10, "Selec10", 9, kDataRoot},
            {kArtCloig, "cloig", 1, kDataRoot},         {kArtMoquette, "moquette", 5, kDataRoot},
            {kArtCloid, "cloid", 1, kDataRoot},         {kArtMursExt, "MursExt", 25, kDataRoot},
            {kArtObjets, "Objets", 1, kDataRoot},       {kArtCafe0, "Cafe0", 9, kDataRoot},
            {kArtSmiley, "smiley", 5, kDataCharacters},
        };
        // clang-format on
        for (const Fixed& f : fixed) {
            // Each row is stored at its own id, so the order of the rows above does not matter. An
            // id without a row would keep an empty name and no frame check.
            CopyName(sets[f.id].name, f.name);
            sets[f.id].frames = f.frames;
            sets[f.id].kind = f.kind;
        }
        const char* const poses[kStaffPoses] = {"_00", "_01", "_02", "_03", "_04", "_05"};
        for (int look = 0; look < kStaffLooks; ++look) {
            for (int pose = 0; pose < kStaffPoses; ++pose) {
                // StaffArt uses the same layout, look by look with six poses each, and the two
                // must agree: look 2, pose 3 lies 15 places after kArtStaffFirst.
                SetInfo& s = sets[kArtStaffFirst + look * kStaffPoses + pose];
                CopyName(s.name, kStaffNames[look], poses[pose]);
                s.kind = kDataCharacters;
                s.frames = kStaffFrames[pose];
            }
        }
        for (u32 look = 0; look < kWalkerLooks; ++look) {
            for (u32 pose = 0; pose < kStaffPoses; ++pose) {
                const int at = WalkerIndex(look, pose);
                // Poses this look has no set for take no place, so the walker sets stay
                // contiguous.
                if (at < 0) continue;
                SetInfo& s = sets[kArtWalkerFirst + at];
                CopyName(s.name, kWalkerNames[look], poses[pose]);
                s.kind = kDataCharacters;
                s.frames = look == kGuideLook ? kGuideFrames[pose] : kWalkerFrames[pose];
            }
        }
    }
};

// Being constexpr, the table is filled by the compiler, and an index outside sets would stop the
// build.
constexpr Catalogue kCatalogue;

// Every walker set has a name: the index table above covers the 38 places exactly.
static_assert([] {
    for (int i = kArtWalkerFirst; i < kArtSetCount; ++i)
        if (!kCatalogue.sets[i].name[0]) return false;
    return true;
}());

// The chair sprites: direction, bank, draw offset.
struct Chair {
    ArtSetId set;
    i32 x, y;
};
// Directions 1 and 2 share one bank and 3 and 4 the other; within a pair only the offset differs.
constexpr Chair kChairs[4] = {{kArtChaise1, 0, -125},
                              {kArtChaise1, 64, -157},
                              {kArtChaise2, 0, -120},
                              {kArtChaise2, 64, -151}};

// Takes a direction from 1 to 4 without checking it. The sprite refers to the bank by address and
// so shows whatever the set holds at the time. With pickable at 0, DrawOccupant never reports a
// chair as the sprite under the mouse.
void SetUpChair(int direction) {
    const Chair& c = kChairs[direction - 1];
    AnimatedSprite& s = g_chairSprites[direction - 1];
    s.bank = &ArtBank(c.set);
    s.frame = 0;
    s.x = c.x;
    s.y = c.y;
    s.pickable = 0;
}

void Report(const char* name, const char* what) {
    std::fprintf(stderr, "larkmoor: office art %s %s\n", name, what);
}

// Reads the pixels and the frame table of a set from the named files, quietly: the set's one
// line says what did not read. Pixels are converted to the surface's format only when read now.
SetRead ReadSet(ArtSet& set, const char* gfx, const char* bnk, const char* dsc, int kind,
                const Surface* surface, bool orConvert, const char* base) {
    int got;
    if (orConvert) {
        // A .gfx that reads is already in the display's format; only a .gf2 is converted.
        got = LoadOrConvertSpriteImage(set.image, base, kind, surface, true);
    } else {
        got = set.image.Load(gfx, kind, true);
        // Only a result of 1 means the pixels were read just now. Another non-zero result counts
        // as success but is not converted a second time.
        if (got == 1) set.image.ConvertToDisplay(surface);
    }
    if (!got) return SetRead::NoPixels;
    // The frame table is loaded against the image, so the pixels have to be in place first.
    return set.bank.Load(bnk, dsc, &set.image, kind, true) ? SetRead::Read : SetRead::NoFrameTable;
}

// The id picks the place in the array, the data kind and the expected frames, while base alone
// names the files. That lets one place hold different pictures. The id is used as an index
// unchecked, so callers test it first.
bool LoadSet(ArtSetId id, const char* base, const Surface* surface) {
    ArtSet& set = Art(id);
    const SetInfo& info = kCatalogue.sets[id];
    char gfx[32], bnk[32], dsc[32];
    std::snprintf(gfx, sizeof gfx, "%s.gfx", base);
    std::snprintf(bnk, sizeof bnk, "%s.bnk", base);
    std::snprintf(dsc, sizeof dsc, "%s.dsc", base);
    // The style-3 right walls share the frame table of style 2.
    if (id == kArtWalld3 && std::strcmp(base, "Walld3") == 0) std::strcpy(bnk, "Walld2.bnk");
    const bool orConvert = id == kArtMursExt;
    const SetRead read = ReadSet(set, gfx, bnk, dsc, info.kind, surface, orConvert, base);
    if (read != SetRead::Read) {
        // Half a set would draw from a table without pixels or pixels without a table.
        set.image.Unload();
        set.bank.Unload();
        char what[128];
        if (read == SetRead::NoPixels)
            std::snprintf(what, sizeof what, "(%s%s) is missing or damaged; left empty", gfx,
                          orConvert ? " or its .gf2" : "");
        else
            std::snprintf(what, sizeof what, "(%s or %s) is missing or damaged; left empty", dsc,
                          bnk);
        Report(base, what);
        return false;
    }
    // A short set is only reported: with 7 frames where 8 are expected it stays loaded and the
    // result is still true. An expected count of 0 skips the test.
    if (info.frames && set.bank.frameCount < info.frames) {
        char what[64];
        std::snprintf(what, sizeof what, "holds %u of its %u frames", set.bank.frameCount,
                      info.frames);
        Report(base, what);
    }
    return true;
}

}  // namespace

const char* ArtSetName(ArtSetId id) { return id < kArtSetCount ? kCatalogue.sets[id].name : ""; }

u16 ArtSetFrames(ArtSetId id) { return id < kArtSetCount ? kCatalogue.sets[id].frames : 0; }

// Compares exactly, case included, with the catalogue's names and not with the files last loaded:
// "Deskg" finds its set even when that holds the pictures of Deskg1. The set found may be empty.
ArtSet* FindArtSet(const char* name) {
    if (!name) return nullptr;
    for (int i = 0; i < kArtSetCount; ++i)
        if (std::strcmp(kCatalogue.sets[i].name, name) == 0) return &g_officeArt[i];
    return nullptr;
}

// Gives the set whether or not it is loaded, and null only for a look or pose out of range.
// WalkStep asks for poses 0 and 1, depending on the direction walked.
ArtSet* StaffArt(u32 look, u32 set) {
    if (look >= kStaffLooks || set >= kStaffPoses) return nullptr;
    return &g_officeArt[kArtStaffFirst + look * kStaffPoses + set];
}

ArtSet* WalkerArt(u32 look, u32 set) {
    const int at = WalkerIndex(look, set);
    return at < 0 ? nullptr : &g_officeArt[kArtWalkerFirst + at];
}

bool LoadArtSet(ArtSetId id, const Surface* surface) {
    if (id >= kArtSetCount) return false;
    return LoadSet(id, kCatalogue.sets[id].name, surface);
}

bool LoadArtSetFrom(ArtSetId id, const char* fileBase, const Surface* surface) {
    // Twenty characters, a four-character extension and the terminator make 25, which fits the
    // 32-byte name buffers in LoadSet.
    if (id >= kArtSetCount || !fileBase || std::strlen(fileBase) > 20) return false;
    return LoadSet(id, fileBase, surface);
}

void ReleaseArtSet(ArtSetId id) {
    if (id >= kArtSetCount) return;
    g_officeArt[id].image.Unload();
    g_officeArt[id].bank.Unload();
}

void ReleaseOfficeArt() {
    for (int i = 0; i < kArtSetCount; ++i) ReleaseArtSet(static_cast<ArtSetId>(i));
    // Zeroed along with the sets, since a flag left at 1 would make LoadDeskAnimationBanks skip
    // the emptied banks.
    g_deskAnimationLoaded = 0;
    g_walkerBanksLoaded = 0;
}

void LoadInterfaceBanks(const Surface* surface) {
    LoadButtonBank(surface);
    LoadJaugeBank(surface);
    LoadArtSet(kArtInter000, surface);
}

void LoadDeskBanks(const Surface* surface, i32 productLine) {
    static const char* const kPairs[3][2] = {{"Deskg", "Deskd"},
                                             {"Deskg1", "Deskd1"},
                                             {"Deskg3", "Deskd3"}};
    ReleaseArtSet(kArtFurnitureG);
    if (productLine < 0 || productLine > 2) return;
    LoadArtSetFrom(kArtFurnitureG, kPairs[productLine][0], surface);
    ReleaseArtSet(kArtFurnitureD);
    LoadArtSetFrom(kArtFurnitureD, kPairs[productLine][1], surface);
}

void LoadDeskAnimationBanks(const Surface* surface) {
    if (g_deskAnimationLoaded) return;
    g_deskAnimationLoaded = 1;
    for (ArtSetId id : {kArtDeskG20, kArtDeskG30, kArtDeskG31, kArtDeskG32, kArtDeskG33, kArtStock})
        LoadArtSet(id, surface);
}

// Results are ignored, so one bad file leaves its own set empty and the rest still load.
// Furniture, desk animations and store walkers are not included and have loaders of their own.
void LoadOfficeBanks(const Surface* surface) {
    LoadArtSet(kArtMurs, surface);
    LoadArtSet(kArtFloor0, surface);
    LoadArtSet(kArtFloorblack, surface);
    LoadArtSet(kArtChaise1, surface);
    SetUpChair(1);
    SetUpChair(2);
    LoadArtSet(kArtChaise2, surface);
    SetUpChair(3);
    SetUpChair(4);
    for (ArtSetId id : {kArtWallg, kArtWalld, kArtWallg1, kArtWalld1, kArtWallg2, kArtWalld2,
                        kArtWallg3, kArtWalld3, kArtDeco000})
        LoadArtSet(id, surface);
    // The staff sets lie contiguously from kArtStaffFirst, eight looks of six poses, so one count
    // reaches all 48.
    for (int i = 0; i < kStaffLooks * kStaffPoses; ++i)
        LoadArtSet(static_cast<ArtSetId>(kArtStaffFirst + i), surface);
    for (ArtSetId id : {kArtSelection, kArtSelecass, kArtSelec10, kArtCloig, kArtMoquette,
                        kArtCloid, kArtMursExt, kArtObjets, kArtCafe0, kArtSmiley})
        LoadArtSet(id, surface);
}

void LoadStoreWalkerBanks(const Surface* surface) {
    for (int i = 0; i < kWalkerSetCount; ++i)
        LoadArtSet(static_cast<ArtSetId>(kArtWalkerFirst + i), surface);
    // Set whatever the single loads returned, so it says that the group was loaded, not that each
    // set has pictures.
    g_walkerBanksLoaded = 1;
}

void ReleaseStoreWalkerBanks() {
    // The flag is lowered before the first bank is emptied, so it does not stand at 1 over a
    // half-released group.
    g_walkerBanksLoaded = 0;
    for (int i = 0; i < kWalkerSetCount; ++i)
        ReleaseArtSet(static_cast<ArtSetId>(kArtWalkerFirst + i));
}
