// The availability board's daily operations: the clear at the start of the day (and before the
// month's failure checks) and the readiness check after the day's work.
#include <algorithm>

#include "sim/product/Component.h"
#include "sim/product/Product.h"
#include "sim/staff/Person.h"

namespace {

template <typename T, int N>
void Zero(T (&values)[N]) {
    for (T& v : values) v = T{};
}

}  // namespace

void ComponentAvailability::Clear(const Person& pool) {
    Zero(companyOut);
    Zero(testReady);
    Zero(slotReady);
    Zero(researched);
    Zero(developed);
    Zero(dayFlags);
    // The visited persons' entries, up to the first that is none.
    const VisitedPersonRange range = VisitedPersons(pool);
    if (!IsPersonEntry(range.first)) return;
    const i32 end = std::min(range.end, kPersonEntries);
    for (i32(*block)[kPersonEntries] : {&sendToSpot, &backToDesk, &left})
        if (end > range.first) std::fill(*block + range.first, *block + end, 0);
}

void ComponentAvailability::Update(const Product (&products)[kSlotCount],
                                   const ComponentCatalogue& catalogue) {
    for (i32 k = 0; k < kSlotCount; ++k) {
        const Product& product = products[k];
        const i32 company = product.company;
        if (!IsSlot(company)) continue;
        i32 ready = 0;
        for (i32 j = 0; j < kCategoryCount; ++j) {
            const Component* c = ComponentById(catalogue, product.componentIds[j]);
            if (!c || c->status[company] < kStatusDeveloped) continue;
            slotReady[SlotReadyIndex(k, j)] = 1;
            ++ready;
        }
        // A released product (latch 2) whose new design gets ready is flagged again.
        if (product.inDevelopment && ready == kCategoryCount && testLatch[k] != kReadyForTesting) {
            testReady[k] = 1;
            testLatch[k] = kReadyForTesting;
        }
    }
}
