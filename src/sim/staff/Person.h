// The labour pool: 601 person records (record 0 is a header, not a person) and the pool record
// whose first word counts the generated persons.
#pragma once

#include "sim/core/SimTypes.h"

struct Company;
struct ComponentAvailability;

constexpr i32 kPersonRecords = 601;
// A person's workplace field: an index into g_workplaces, or this for none. Every index 0..159 is
// a real workplace, so "none" lies outside the table (NamesWorkplace in Workplace.h checks both).
constexpr i32 kNoWorkplace = -1;
// The records a person index may name: 0 is the header, never a person.
constexpr bool IsPersonIndex(i32 p) { return p >= 1 && p < kPersonRecords; }

enum Department : i32 {
    kDeptResearch = 1,
    kDeptDevelopment = 2,
    kDeptTesting = 3,
    kDeptMarketingA = 10,
    kDeptMarketingB = 11,
    kDeptDistributionA = 20,
    kDeptDistributionB = 21,
    kDept30 = 30,
    kDeptFinance = 40,
    kDeptNoWorkplace = 50,
    kDeptRecruiting = 60,
    kDeptProduction = 70,
    kDeptManagement = 80,
};

// The specialties the generation gives; the office shows text pair specialty / 10.
enum Specialty : i32 {
    kSpecResearch = 0,
    kSpecMarketing = 10,
    kSpecDistribution = 20,
    kSpec30 = 30,
    kSpecFinance = 40,
    kSpecRecruiting = 60,
    kSpecProduction = 70,
    kSpecManagement = 80,
    kSpecDevelopment = 90,
};

struct Person {
    void Construct();
    // As construction, and the generated details too; the mood modifiers of the header stay.
    void Reset();

    // The office's fire command: the employer pays severanceMonths of salary and the person
    // leaves. Department, workplace and salary stay. Refused for a person without an employer.
    static bool Fire(i32 p, Person (&persons)[kPersonRecords], Company (&companies)[kSlotCount]);

    i32 reservedWord;  // in the pool record: the number of generated persons
    i32 number;        // equals the record index
    i32 company;       // 0 = none
    f32 salary;
    f32 askedSalary;
    i32 workplace;  // kNoWorkplace = none
    i32 workCompany;
    i32 task;
    i32 department;
    i32 specialty;
    f32 skill;
    i32 region;
    f32 mood;
    i32 moodState;  // -2..2
    f32 constantA;
    f32 constantB;
    f32 constantC;
    i32 onBreak;
    f32 personality;
    i32 portrait;
    f32 severanceMonths;
    f32 companyMoodModifier[kSlotCount];  // record 0 only
    i32 spareWords[7];
    i32 surname;
    i32 firstName;
    i32 female;
    i32 mind;
    i32 look;
    i32 breakDay;
    i32 breakDays;
    i32 breakTaken;
};

static_assert(sizeof(Person) == 180, "the pool record that the day step copies is 180 bytes");

extern Person g_persons[kPersonRecords];
extern Person g_personPool;

// The number of generated persons held by a pool record, kept within the table.
inline i32 GeneratedPersonCount(const Person& pool) {
    const i32 n = pool.reservedWord;
    return n < 0 ? 0 : (n > kPersonRecords - 1 ? kPersonRecords - 1 : n);
}
inline void SetGeneratedPersonCount(Person& pool, i32 n) { pool.reservedWord = n; }

// The records every person operation visits: the generated persons 1..n, with n from the pool
// record. Record 0 is the header and no person; every loop over persons uses this one range.
struct VisitedPersonRange {
    i32 first;
    i32 end;  // one past the last
};
inline VisitedPersonRange VisitedPersons(const Person& pool) {
    return VisitedPersonRange{1, GeneratedPersonCount(pool) + 1};
}

template <typename Fn>
void ForEachVisitedPerson(Person (&persons)[kPersonRecords], const Person& pool, Fn&& fn) {
    const VisitedPersonRange range = VisitedPersons(pool);
    for (i32 p = range.first; p < range.end; ++p) fn(persons[p]);
}
template <typename Fn>
void ForEachVisitedPerson(const Person (&persons)[kPersonRecords], const Person& pool, Fn&& fn) {
    const VisitedPersonRange range = VisitedPersons(pool);
    for (i32 p = range.first; p < range.end; ++p) fn(persons[p]);
}

// A new game's labour pool: n = 150, 300, 450 or 600 persons for size level 1, 2..3, 4..5 or
// 6..8 (a level outside 1..8 counts as the nearest of them), written into records 1..n of persons
// and n into the pool record. Every game passes level 1.
void GeneratePersons(Person& pool, Person (&persons)[kPersonRecords], i32 level);

// The daily person operations, in the order the day step runs them. Each takes its own copy of
// the pool record and visits the records VisitedPersons gives.
void RaiseAskedSalaries(Person (&persons)[kPersonRecords], Person pool);
// Ends the breaks that have lasted long enough for the person's mood.
void ResolveResignations(Person (&persons)[kPersonRecords], ComponentAvailability& board,
                         Company (&companies)[kSlotCount], Person pool);
// Today's moods and mood bands from pay, work and the header's scenario modifiers; persons whose
// mood collapses leave their company.
void UpdateMoods(Person (&persons)[kPersonRecords], Company (&companies)[kSlotCount],
                 ComponentAvailability& board, Person pool);
// Flags for the office the persons whose break day it is, while their company has room.
void MarkOpenPositions(Person (&persons)[kPersonRecords], ComponentAvailability& board,
                       const Company (&companies)[kSlotCount], Person pool, i32 dayOfMonth);
// Skill growth, then the day's mood added for the day's work.
void GrowSkills(Person (&persons)[kPersonRecords], Person pool);
// Takes the day's mood off the skill again after the work.
void RemoveDailyMood(Person (&persons)[kPersonRecords], Person pool);

// The person leaves its employer (it quits or is fired): company 0, mood 0, mood band 0. A person
// on a break comes off it first and off the employer's on-break count, which would otherwise stay
// taken for good.
void LeaveEmployer(Person& person, Company (&companies)[kSlotCount]);

// The person part of the company accounts: adds to total, person by person in record order, the
// salary of every visited person employed by slot.
void AddCompanySalaries(const Person (&persons)[kPersonRecords], const Person& pool, i32 slot,
                        f32& total);
