#include "sim/staff/WorkplaceOps.h"

namespace {

// The record free again: no owner, occupant, capacity or costs.
void FreeWorkplace(Workplace& w) {
    w.capacity = 0.0f;
    w.price = 0.0f;
    w.runningCost = 0.0f;
    w.company = 0;
    w.ownerCompany = 0;
    w.occupant = 0;
}

}  // namespace

i32 AddWorkplace(i32 company, i32 kind, Company (&companies)[kSlotCount],
                 Workplace (&workplaces)[kWorkplaceCount]) {
    // Company 0 marks a free record, so it can own none.
    if (!IsCompanySlot(company) || kind < 0 || kind >= kWorkplaceKindCount)
        return kNoWorkplaceTaken;
    for (i32 i = 0; i < kWorkplaceCount; ++i) {
        Workplace& w = workplaces[i];
        if (w.company != 0) continue;
        const WorkplaceKind& k = kWorkplaceKinds[kind];
        w.company = company;
        w.ownerCompany = company;
        w.slotIndex = i;
        w.capacity = k.capacity;
        w.price = k.price;
        w.runningCost = k.runningCost;
        companies[company].cash -= w.price;
        return i;
    }
    return kNoWorkplaceTaken;
}

bool RemoveWorkplace(i32 company, Company (&companies)[kSlotCount],
                     Workplace (&workplaces)[kWorkplaceCount], i32 index,
                     Person (&persons)[kPersonRecords]) {
    if (!IsCompanySlot(company) || !IsWorkplaceIndex(index)) return false;
    Workplace& w = workplaces[index];
    // Selling a free record or another company's workplace would pay for nothing.
    if (w.company != company) return false;

    // The occupant may have moved on since it sat here; then it keeps its department. Record 0
    // is the pool's header, never an occupant.
    const i32 p = w.occupant;
    if (p > 0 && p < kPersonRecords && persons[p].workplace == index)
        persons[p].department = kDeptNoWorkplace;

    companies[company].cash += w.price * kWorkplaceResaleRate;
    FreeWorkplace(w);
    return true;
}

bool ReturnWorkplace(i32 company, Company (&companies)[kSlotCount],
                     Workplace (&workplaces)[kWorkplaceCount], i32 index) {
    if (!IsCompanySlot(company) || !IsWorkplaceIndex(index)) return false;
    Workplace& w = workplaces[index];
    if (w.company != company) return false;
    companies[company].cash += w.price;
    FreeWorkplace(w);
    return true;
}
