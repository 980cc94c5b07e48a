/*
 * Walks the component catalogue as a ring of ids, testing category and the company's status, and
 * reads single entries behind range checks. The functions keep no state: the caller passes its
 * position in and gets an id back, with 0 for no match.
 */
#include "screens/product/ProdBrowse.h"

namespace {

constexpr i32 kMaxSteps = 50;

bool IsCatalogueId(i32 id) { return id >= 1 && id <= kLastComponentId; }

i32 Wrap(i32 id) {
    if (id > kLastComponentId) return 1;
    if (id < 1) return kLastComponentId;
    return id;
}

}  // namespace

i32 ComponentStatusOf(const ComponentCatalogue& catalogue, i32 id, i32 company) {
    if (!IsCatalogueId(id) || !IsSlot(company)) return -1;
    return catalogue[id].status[company];
}

i32 ComponentLevelOf(const ComponentCatalogue& catalogue, i32 id, i32 company) {
    if (!IsCatalogueId(id) || !IsSlot(company)) return 0;
    return catalogue[id].level[company];
}

i32 FindInList(const ComponentCatalogue& catalogue, i32 start, i32 category, i32 list,
               i32 company) {
    if (!IsSlot(company)) return 0;
    i32 id = IsCatalogueId(start) ? start : 1;
    // The start is tested before moving, so a qualifying start is its own answer.
    for (i32 n = 0; n < kLastComponentId; ++n, id = Wrap(id + 1)) {
        const Component& c = catalogue[id];
        if (c.category == category && StatusInList(c.status[company], list)) return id;
    }
    return 0;
}

i32 StepInList(const ComponentCatalogue& catalogue, i32 start, i32 direction, i32 category,
               i32 list, i32 month, i32 company) {
    if (!IsSlot(company)) return 0;
    const i32 step = direction < 0 ? -1 : 1;
    i32 id = IsCatalogueId(start) ? start : 1;
    // Fifty steps exceed the 39 ids, so the walk can come round to the start again and return it
    // when nothing else qualifies.
    for (i32 n = 0; n < kMaxSteps; ++n) {
        id = Wrap(id + step);
        const Component& c = catalogue[id];
        if (c.category == category && StatusInList(c.status[company], list) &&
            c.firstMonth <= month)
            return id;
    }
    return 0;
}
