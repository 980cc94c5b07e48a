// Research, development and testing: the work of departments 1, 2 and 3.
#include "sim/staff/DeptWork.h"

namespace {

constexpr f32 kDevelopmentRate = 0.045f;

bool Works(const Person& p, i32 department) { return p.onBreak == 0 && p.department == department; }

bool IsResearcher(i32 specialty) { return specialty == 0 || specialty == 1; }
bool IsDeveloper(i32 specialty) { return specialty == 2 || specialty == 3 || specialty == 90; }

// `work(p)` for each visited person at work in the department for a company.
template <typename Work>
void ForEachAtWork(const Person (&persons)[kPersonRecords], const Person& pool, i32 department,
                   Work work) {
    ForEachVisitedPerson(persons, pool, [&](const Person& p) {
        if (Works(p, department) && IsSlot(p.company)) work(p);
    });
}

// A day's progress of one researcher or developer: half of it outside their specialty.
f32 DayOfProgress(const Person& p, bool inSpecialty, f32 divisor) {
    return inSpecialty ? p.skill * kDevelopmentRate / divisor
                       : p.skill * kDevelopmentRate / (2.0f * divisor);
}

// The first catalogue slot of the category that the company has not researched. Empty slots past
// the end of a short catalogue are skipped: there is nothing to research there. Slot 0 is the
// catalogue's own empty record and stays a candidate.
i32 NextToResearch(const Component (&components)[kComponentSlots], i32 category, i32 company) {
    for (i32 k = 0; k < kComponentSlots; ++k) {
        const Component& c = components[k];
        if (c.id != k) continue;
        if (c.category == category && c.status[company] <= kStatusNotResearched) return k;
    }
    return -1;
}

}  // namespace

void DailyDevelopmentA(Component (&components)[kComponentSlots],
                       const Person (&persons)[kPersonRecords], ComponentAvailability& board,
                       const Person& pool, f32 divisor) {
    if (!(divisor > 0.0f)) return;
    ForEachAtWork(persons, pool, kDeptResearch, [&](const Person& p) {
        const i32 c = p.company;
        const i32 k = NextToResearch(components, p.task, c);
        if (k < 0) return;
        Component& comp = components[k];
        comp.researchProgress[c] += DayOfProgress(p, IsResearcher(p.specialty), divisor);
        if (comp.researchProgress[c] >= comp.researchCost) {
            if (comp.status[c] == kStatusNotResearched)
                board.researched[ComponentAvailability::ComponentIndex(k, c)] = 1;
            comp.status[c] = kStatusResearched;
        }
    });
}

void AssignDept2Staff(const Product (&products)[kSlotCount], Person (&persons)[kPersonRecords],
                      const Component (&components)[kComponentSlots], const Person& pool) {
    const VisitedPersonRange range = VisitedPersons(pool);
    for (i32 i = range.first; i < range.end; ++i) {
        Person& p = persons[i];
        if (p.department != kDeptDevelopment) continue;
        if (!IsSlot(p.company) || !IsComponentId(p.task)) continue;
        const i32 category = components[p.task].category;
        if (!IsCategory(category)) continue;
        p.task = products[p.company].componentIds[category];
    }
}

void DailyDevelopmentB(Component (&components)[kComponentSlots],
                       const Person (&persons)[kPersonRecords], ComponentAvailability& board,
                       const Person& pool, f32 divisor) {
    if (!(divisor > 0.0f)) return;
    ForEachAtWork(persons, pool, kDeptDevelopment, [&](const Person& p) {
        if (!IsComponentId(p.task)) return;
        const i32 c = p.company;
        const i32 k = p.task;
        Component& comp = components[k];
        comp.currentValue[c] += DayOfProgress(p, IsDeveloper(p.specialty), divisor);
        if (comp.currentValue[c] >= comp.targetValue[c]) {
            if (comp.status[c] == kStatusResearched)
                board.developed[ComponentAvailability::ComponentIndex(k, c)] = 1;
            comp.currentValue[c] = comp.targetValue[c];
            // Also from 0 or 3: whatever a developer finishes counts as developed.
            comp.status[c] = kStatusDeveloped;
        }
    });
}

void DailyDept3Work(const Person (&persons)[kPersonRecords], Product (&products)[kSlotCount],
                    const Person& pool, const ComponentAvailability& board) {
    ForEachAtWork(persons, pool, kDeptTesting, [&](const Person& p) {
        const i32 c = p.company;
        if (board.testLatch[c] != ComponentAvailability::kReadyForTesting) return;
        products[c].testProgress += IsDeveloper(p.specialty) ? p.skill : p.skill * 0.5f;
    });
}
