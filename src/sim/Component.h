// The component catalogue (slot k holds component id k, slot 0 stays empty) and the availability
// board, the daily flags that tell the day step which mails to send and the office whom to move.
#pragma once

#include "sim/SimTypes.h"

constexpr i32 kComponentSlots = 40;
constexpr i32 kLastComponentId = 39;
constexpr bool IsComponentId(i32 id) { return id >= 0 && id < kComponentSlots; }

enum ComponentStatus : i32 {
    kStatusNotResearched = 0,
    kStatusResearched = 1,
    kStatusDeveloped = 2,
    kStatusAvailable = 3,  // available from the start
};

struct Component {
    void Construct();
    // As construction, and the catalogue fields of the file record too.
    void Reset();

    i32 id;
    f32 minimum;
    f32 maximum;
    f32 researchProgress[kSlotCount];
    f32 currentValue[kSlotCount];
    i32 status[kSlotCount];
    f32 researchCost;
    f32 targetValue[kSlotCount];
    f32 unitCost;
    i32 category;
    i32 level[kSlotCount];  // 0..3
    i32 spare[kSlotCount];
    i32 firstMonth;
    i32 previewModelId;
    f32 progress[kSlotCount];  // 0..1, for the product screen
};

extern Component g_components[kComponentSlots];

// The board: one block of 32-bit flags after the other.
struct ComponentAvailability {
    // The person blocks are indexed by the person's number.
    static constexpr i32 kPersonEntries = 600;
    static constexpr bool IsPersonEntry(i32 number) {
        return number >= 0 && number < kPersonEntries;
    }
    // The component blocks are indexed 9 x id + slot, the slot-ready block slot + 9 x category.
    static constexpr i32 ComponentIndex(i32 id, i32 slot) { return kSlotCount * id + slot; }
    static constexpr i32 SlotReadyIndex(i32 slot, i32 category) {
        return slot + kSlotCount * category;
    }

    enum TestLatch : i32 { kDevelopmentStarted = 0, kReadyForTesting = 1, kReleased = 2 };

    void Construct();
    void Reset();

    i32 companyOut[kSlotCount];
    i32 testReady[kSlotCount];
    i32 testLatch[kSlotCount];
    i32 researched[kSlotCount * kComponentSlots];
    i32 developed[kSlotCount * kComponentSlots];
    i32 sendToSpot[kPersonEntries];
    i32 backToDesk[kPersonEntries];
    i32 left[kPersonEntries];
    i32 slotReady[kSlotCount * kCategoryCount];
    i32 accounting[kSlotCount];
    i32 dayFlags[kSlotCount];
    i32 managementLatch[kSlotCount];
};

static_assert(sizeof(ComponentAvailability) == 2610 * 4, "the board is 2,610 words");

extern ComponentAvailability g_componentAvailability;
