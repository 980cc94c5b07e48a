// The labour pool: 601 person records (record 0 is a header, not a person) and the pool record
// whose first word counts the generated persons.
#pragma once

#include "sim/SimTypes.h"

constexpr i32 kPersonRecords = 601;
constexpr i32 kNoWorkplace = 66;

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

struct Person {
    void Construct();
    // As construction, and the generated details too; the mood modifiers of the header stay.
    void Reset();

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
