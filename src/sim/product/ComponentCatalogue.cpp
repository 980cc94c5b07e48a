// The catalogue's own operations: storing a file record, the level a company develops towards,
// and the development progress the product screen shows.
#include "sim/product/Component.h"

namespace {

constexpr bool IsLevel(i32 level) { return level >= 0 && level <= 3; }

}  // namespace

f32 ComponentValueAtLevel(const Component& component, i32 level) {
    return component.minimum +
           (component.maximum - component.minimum) * static_cast<f32>(level) * 0.33333334f;
}

i32 AddComponent(ComponentCatalogue& catalogue, i32 category, f32 minimum, f32 maximum,
                 f32 unitCost, f32 researchCost, i32 firstSlot, i32 firstMonth, i32 level,
                 i32 status, i32 previewModelId) {
    // Slot 0 stays the empty component that an unset design slot names.
    for (i32 k = firstSlot < 1 ? 1 : firstSlot; k < kComponentSlots; ++k) {
        Component& c = catalogue[k];
        if (c.id != 0) continue;
        c.id = k;
        c.category = category;
        c.minimum = minimum;
        c.maximum = maximum;
        c.unitCost = unitCost;
        c.researchCost = researchCost;
        c.firstMonth = firstMonth;
        c.previewModelId = previewModelId;
        for (i32 s = 0; s < kSlotCount; ++s) {
            c.status[s] = status;
            c.level[s] = level;
            c.currentValue[s] = minimum;
        }
        return k;
    }
    return 0;
}

bool SetComponentLevel(i32 id, ComponentCatalogue& catalogue, i32 level, i32 slot) {
    Component* c = ComponentById(catalogue, id);
    if (!c || !IsLevel(level) || !IsSlot(slot)) return false;
    c->level[slot] = level;
    c->targetValue[slot] = ComponentValueAtLevel(*c, level);
    if (c->status[slot] == kStatusAvailable) c->currentValue[slot] = c->targetValue[slot];
    return true;
}

void ComputeComponentProgress(ComponentCatalogue& catalogue) {
    for (Component& c : catalogue) {
        for (i32 s = 0; s < kSlotCount; ++s) {
            const f32 done = c.currentValue[s] - c.minimum;
            const f32 span = c.targetValue[s] - c.minimum;
            if (c.currentValue[s] <= c.minimum) c.progress[s] = 0.0f;
            else if (span <= 0.0f)
                c.progress[s] = 1.0f;  // a target at the minimum is reached by any value above it
            else c.progress[s] = done / span;
        }
    }
}
