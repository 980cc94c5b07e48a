// A new game's labour pool. The draws come in a fixed number and order, so that every machine of
// a network game seeded alike builds the same persons.
#include "sim/core/Random.h"
#include "sim/staff/Person.h"

namespace {

constexpr i32 kSurnames = 400;
constexpr i32 kFirstNames = 150;

struct Group {
    i32 specialty;
    i32 quota;  // 0: n / 10, 1: n / 6, 2: n / 15
    i32 womenPercent;
};

constexpr Group kGroups[] = {
    {kSpecResearch, 0, 20},     {kSpecDevelopment, 0, 20}, {kSpecMarketing, 1, 50},
    {kSpecDistribution, 1, 50}, {kSpec30, 0, 50},          {kSpecFinance, 2, 50},
    {kSpecRecruiting, 2, 80},   {kSpecProduction, 1, 30},  {kSpecManagement, 2, 90},
};

i32 PoolSize(i32 level) {
    if (level <= 1) return 150;
    if (level <= 3) return 300;
    if (level <= 5) return 450;
    return 600;
}

// RandomInt(k) reaches k when the generator gives its top value; the name lists end at k - 1.
i32 NameIndex(i32 k) {
    const i32 i = RandomInt(k);
    return i < k ? i : k - 1;
}

void DrawPerson(Person& p, i32 specialty, i32 womenPercent, i32 number) {
    p.specialty = specialty;
    p.female = RandomInt(100) < womenPercent ? 1 : 0;
    const i32 t = RandomInt(21);
    p.skill = static_cast<f32>(t + 15);
    const i32 u = RandomInt(11);
    // Better persons ask more: 10,000..42,000.
    p.askedSalary = static_cast<f32>(((u - 5) + (t - 10)) * 1000 + 25000);
    const i32 personality = RandomInt(5) - 2;
    p.personality = static_cast<f32>(personality);
    // Personality 3 (the generator's top value) draws no portrait and keeps 0.
    if (personality <= 2) p.portrait = RandomInt(5) + 5 * (personality + 2);
    p.surname = NameIndex(kSurnames);
    p.firstName = NameIndex(kFirstNames);
    p.number = number;
    p.company = 0;
    p.department = 0;
    p.salary = 0.0f;
}

i32 ManLook(i32 mind) {
    // clang-format off
    switch (mind) {
        case 7: case 10: case 14: return 1;
        case 1: case 2: case 9: case 11: case 19: return 15;
        case 3: case 6: case 13: case 15: case 17: return 3;
        default: return 6;  // 4, 5, 8, 12, 16, 18
    }
    // clang-format on
}

void DrawCharacter(Person& p) {
    if (!p.female) {
        p.mind = RandomInt(18) + 1;
        p.look = ManLook(p.mind);
        return;
    }
    p.mind = RandomInt(7) + 100;
    switch (p.mind) {
    case 100:
    case 104: p.look = 8; break;
    case 101:
    case 102: p.look = 4; break;
    case 103:
    case 105: p.look = 14; break;
    case 106: p.look = 5; break;
    default: break;  // 107 keeps the look it had
    }
}

}  // namespace

void GeneratePersons(Person& pool, Person (&persons)[kPersonRecords], i32 level) {
    const i32 n = PoolSize(level);
    SetGeneratedPersonCount(pool, n);
    const i32 quotas[3] = {n / 10, n / 6, n / 15};

    for (i32 i = 1; i <= n; ++i) persons[i].breakDay = RandomInt(20);

    i32 number = 1;
    for (const Group& g : kGroups) {
        for (i32 k = 0; k < quotas[g.quota] && number <= n; ++k, ++number)
            DrawPerson(persons[number], g.specialty, g.womenPercent, number);
    }

    for (i32 i = 1; i <= n; ++i) DrawCharacter(persons[i]);
}
