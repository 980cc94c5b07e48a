// A person's place in its company: put to work by the office, fired, or leaving; and its pay in
// the company accounts.
#include "sim/company/Company.h"
#include "sim/staff/PersonWork.h"

namespace {

// Off a break: the employer's count is freed, so that the company can send another person.
void EndBreak(Person& p, Company (&companies)[kSlotCount]) {
    if (!p.onBreak) return;
    p.onBreak = 0;
    if (IsCompanySlot(p.company) && companies[p.company].onBreakCount > 0)
        --companies[p.company].onBreakCount;
}

}  // namespace

bool AssignPerson(Person (&persons)[kPersonRecords], i32 p, i32 department, i32 workplace, i32 task,
                  i32 region, Workplace (&workplaces)[kWorkplaceCount],
                  Company (&companies)[kSlotCount]) {
    if (!IsPersonIndex(p) || !IsRegion(region)) return false;
    if (workplace != kNoWorkplace && !IsWorkplaceIndex(workplace)) return false;
    Person& person = persons[p];
    EndBreak(person, companies);
    person.department = department;
    person.task = task;
    person.workplace = workplace;
    person.region = region;
    if (workplace != kNoWorkplace) workplaces[workplace].occupant = p;
    return true;
}

void LeaveEmployer(Person& person, Company (&companies)[kSlotCount]) {
    if (person.onBreak) {
        EndBreak(person, companies);
        person.breakDays = 0;
        person.breakTaken = 0;
    }
    person.company = 0;
    person.mood = 0.0f;
    person.moodState = 0;
}

bool Person::Fire(i32 p, Person (&persons)[kPersonRecords], Company (&companies)[kSlotCount]) {
    if (!IsPersonIndex(p)) return false;
    Person& person = persons[p];
    if (!IsCompanySlot(person.company)) return false;
    companies[person.company].cash -= person.severanceMonths * person.salary;
    LeaveEmployer(person, companies);
    return true;
}

void AddCompanySalaries(const Person (&persons)[kPersonRecords], const Person& pool, i32 slot,
                        f32& total) {
    const VisitedPersonRange range = VisitedPersons(pool);
    for (i32 i = range.first; i < range.end; ++i)
        if (persons[i].company == slot) total += persons[i].salary;
}
