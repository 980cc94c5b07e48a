// The daily person operations: pay, moods and breaks, skill.
#include "sim/company/Company.h"
#include "sim/product/Component.h"
#include "sim/staff/Person.h"

namespace {

constexpr f32 kAskedSalaryGrowth = 1.00045f;
constexpr f32 kSkillGrowth = 1.0009091f;
constexpr f32 kQuitMood = -12.0f;
constexpr i32 kMaxOnBreak = 14;

// The person's employer, or null for none or for a company field outside the table.
template <typename C>
C* Employer(const Person& p, C (&companies)[kSlotCount]) {
    return IsCompanySlot(p.company) ? &companies[p.company] : nullptr;
}

// The board's person blocks are indexed by number; a number outside them sets nothing.
void SetPersonFlag(i32 (&block)[ComponentAvailability::kPersonEntries], const Person& p) {
    if (ComponentAvailability::IsPersonEntry(p.number)) block[p.number] = 1;
}

// -2 below -8, -1 below -2, 0 up to 2, 1 below 9, else 2 (NaN too). Counted rather than
// branched: the moods of a day fall every way, and each branch would be a guess.
i32 MoodBand(f32 mood) {
    return static_cast<i32>(!(mood < -8.0f)) + static_cast<i32>(!(mood < -2.0f)) +
           static_cast<i32>(!(mood <= 2.0f)) + static_cast<i32>(!(mood < 9.0f)) - 2;
}

// The longer the mood is down, the longer the break; a mood between 7 and 8 ends none.
bool BreakOver(f32 mood, i32 breakDays) {
    if (mood < -8.0f) return breakDays > 7;
    if (mood < -2.0f) return breakDays > 5;
    if (mood <= 2.0f) return breakDays > 3;
    if (mood <= 7.0f) return breakDays > 2;
    if (mood >= 8.0f) return breakDays > 1;
    return false;
}

f32 Mood(const Person& p, const Person& header, const Company (&companies)[kSlotCount]) {
    const i32 c = p.company;
    const f32 gap = p.salary == 0.0f ? 0.0f : (p.askedSalary - p.salary) * 100.0f / p.salary;
    const f32 modifier = IsSlot(c) ? header.companyMoodModifier[c] : 0.0f;
    const f32 cafe = IsSlot(c) ? companies[c].cafeLevel : 0.0f;
    f32 mood = modifier - gap + p.personality + cafe;
    // The terms a person lacks are taken as x - (+0) and x + (-0), which leave every x as it
    // was, so the sums need no branches.
    const i32 match = p.department - p.specialty;
    const bool matches = match >= 0 && match <= 5 && p.department != kDeptNoWorkplace;
    mood -= matches ? 0.0f : 3.0f;
    const bool developer = (p.department == kDeptDevelopment || p.department == kDeptTesting) &&
                           p.specialty == kSpecDevelopment;
    mood += developer ? 3.0f : -0.0f;
    mood -= p.onBreak ? 0.0f : 2.0f * static_cast<f32>(p.breakTaken);
    return mood;
}

}  // namespace

void RaiseAskedSalaries(Person (&persons)[kPersonRecords], Person pool) {
    const VisitedPersonRange range = VisitedPersons(pool);
    for (i32 i = range.first; i < range.end; ++i)
        if (persons[i].company != 0) persons[i].askedSalary *= kAskedSalaryGrowth;
}

void ResolveResignations(Person (&persons)[kPersonRecords], ComponentAvailability& board,
                         Company (&companies)[kSlotCount], Person pool) {
    const VisitedPersonRange range = VisitedPersons(pool);
    for (i32 i = range.first; i < range.end; ++i) {
        Person& p = persons[i];
        if (!p.onBreak) continue;
        ++p.breakDays;
        if (!BreakOver(p.mood, p.breakDays)) continue;
        p.onBreak = 0;
        SetPersonFlag(board.backToDesk, p);
        if (Company* employer = Employer(p, companies); employer && employer->onBreakCount > 0)
            --employer->onBreakCount;
        p.breakDays = 0;
        p.breakTaken = 0;
    }
}

void UpdateMoods(Person (&persons)[kPersonRecords], Company (&companies)[kSlotCount],
                 ComponentAvailability& board, Person pool) {
    const VisitedPersonRange range = VisitedPersons(pool);
    const Person& header = persons[0];
    for (i32 i = range.first; i < range.end; ++i) {
        Person& p = persons[i];
        p.mood = Mood(p, header, companies);
        p.moodState = MoodBand(p.mood);
    }
    for (i32 i = range.first; i < range.end; ++i) {
        Person& p = persons[i];
        if (p.company == 0 || p.mood > kQuitMood) continue;
        SetPersonFlag(board.left, p);
        LeaveEmployer(p, companies);
    }
}

void MarkOpenPositions(Person (&persons)[kPersonRecords], ComponentAvailability& board,
                       const Company (&companies)[kSlotCount], Person pool, i32 dayOfMonth) {
    const VisitedPersonRange range = VisitedPersons(pool);
    for (i32 i = range.first; i < range.end; ++i) {
        const Person& p = persons[i];
        const Company* employer = Employer(p, companies);
        // The office counts the break in once the person reaches a spot.
        if (employer && employer->onBreakCount < kMaxOnBreak && !p.onBreak &&
            p.breakDay == dayOfMonth)
            SetPersonFlag(board.sendToSpot, p);
    }
}

void GrowSkills(Person (&persons)[kPersonRecords], Person pool) {
    const VisitedPersonRange range = VisitedPersons(pool);
    for (i32 i = range.first; i < range.end; ++i) {
        Person& p = persons[i];
        const i32 match = p.department - p.specialty;
        if (match >= 0 && match <= 7) p.skill *= kSkillGrowth;
    }
    // The day's work is done with skill + mood.
    for (i32 i = range.first; i < range.end; ++i) persons[i].skill += persons[i].mood;
}

void RemoveDailyMood(Person (&persons)[kPersonRecords], Person pool) {
    const VisitedPersonRange range = VisitedPersons(pool);
    for (i32 i = range.first; i < range.end; ++i) persons[i].skill -= persons[i].mood;
}
