// The invariants of a running game: every figure a number, every index inside its table, the
// host's debt the sum of its loans.
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/mail/Mail.h"
#include "sim/mail/ScenarioEvent.h"
#include "sim/product/Component.h"
#include "sim/product/Product.h"
#include "sim/rivals/CompetitorPlanner.h"
#include "sim/rivals/CompetitorSpending.h"
#include "sim/staff/HiringMarket.h"
#include "sim/staff/Person.h"
#include "sim/staff/Workplace.h"
#include "wholegame/HeadlessGame.h"

namespace headless {

namespace {

// Failures are gathered as text and nothing throws or stops, so one pass can report several broken
// figures together. The list belongs to the caller and is held by reference, so it must outlive
// the checker.
class Checker {
public:
    explicit Checker(std::vector<std::string>& out) : out_(out) {}

    // The implicit `this` counts as argument 1 for the attribute, so the format is argument 2 and
    // the values start at 3. With it the compiler can match each format against its values.
    void Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        // Text beyond 255 characters is cut off by vsnprintf, which keeps the last byte for the
        // terminator.
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        out_.push_back(line);
    }

    // Both NaN and the infinities fail here, while zero, negative and very large figures pass. A
    // field with real limits needs a check of its own.
    void Finite(const char* table, i32 record, const char* field, f32 v) {
        if (!std::isfinite(v))
            Fail("%s %d: %s is %g", table, record, field, static_cast<double>(v));
    }
    // N is deduced from the array itself, so a field that grows is still covered to its end. Each
    // bad element gets its own line with its index, and the rest are still looked at.
    template <int N>
    void Finite(const char* table, i32 record, const char* field, const f32 (&v)[N]) {
        for (int i = 0; i < N; ++i)
            if (!std::isfinite(v[i]))
                Fail("%s %d: %s[%d] is %g", table, record, field, i, static_cast<double>(v[i]));
    }

    // Both ends are allowed. A caller therefore passes the size less one for an index, but the
    // full capacity for a count that may fill its table.
    void InRange(const char* table, i32 record, const char* field, i32 v, i32 low, i32 high) {
        if (v < low || v > high)
            Fail("%s %d: %s is %d, outside %d..%d", table, record, field, v, low, high);
    }

private:
    std::vector<std::string>& out_;
};

// `table` and `s` only label the messages; the record itself comes in as `c`. The type of each
// field picks the overload, so single figures and whole arrays are passed alike, and a field added
// to Company needs a line here to be covered.
void CheckCompany(Checker& k, const char* table, i32 s, const Company& c) {
    k.Finite(table, s, "cash", c.cash);
    k.Finite(table, s, "monthRevenue", c.monthRevenue);
    k.Finite(table, s, "monthCosts", c.monthCosts);
    k.Finite(table, s, "expenseEstimate", c.expenseEstimate);
    k.Finite(table, s, "monthResult", c.monthResult);
    k.Finite(table, s, "extraFigure", c.extraFigure);
    k.Finite(table, s, "unitsSold", c.unitsSold);
    k.Finite(table, s, "spareFigures", c.spareFigures);
    k.Finite(table, s, "regionFigureB", c.regionFigureB);
    k.Finite(table, s, "debt", c.debt);
    k.Finite(table, s, "monthlyInstalments", c.monthlyInstalments);
    k.Finite(table, s, "holdingPercent", c.holdingPercent);
    k.Finite(table, s, "cafeLevel", c.cafeLevel);
    k.Finite(table, s, "reserveFigure", c.reserveFigure);
    k.Finite(table, s, "shareValue", c.shareValue);
    k.Finite(table, s, "factors", c.factors);
    k.Finite(table, s, "factorA", c.factorA);
    k.Finite(table, s, "factorB", c.factorB);
    k.Finite(table, s, "regionFactor", c.regionFactor);
    k.Finite(table, s, "smallUnits", c.smallUnits);
    k.Finite(table, s, "largeUnits", c.largeUnits);
    // Every entry is read, not just those below loanCount, so an entry out of use must hold finite
    // figures too. CheckHostLoans relies on the same entries when it adds them up.
    for (i32 i = 0; i < Company::kLoanEntries; ++i) {
        k.Finite(table, s, "loan remaining", c.loans[i].remaining);
        k.Finite(table, s, "loan instalment", c.loans[i].instalment);
    }
    k.InRange(table, s, "slot", c.slot, 0, kLastCompanySlot);
    // The limit is one below the number of entries, so a count equal to kLoanEntries is already
    // reported.
    k.InRange(table, s, "loanCount", c.loanCount, 0, Company::kLoanEntries - 1);
    k.InRange(table, s, "onBreakCount", c.onBreakCount, 0, kPersonRecords - 1);
}

// Works as CheckCompany does: the budgets, scores and costs must be finite, with no limit on their
// size or sign. Only the owner and the component ids are held to a range.
void CheckProduct(Checker& k, const char* table, i32 s, const Product& p) {
    k.Finite(table, s, "marketingBudgetA", p.marketingBudgetA);
    k.Finite(table, s, "marketingBudgetB", p.marketingBudgetB);
    k.Finite(table, s, "distributionBudget", p.distributionBudget);
    k.Finite(table, s, "extraBudget", p.extraBudget);
    k.Finite(table, s, "scoreMarketingA", p.scoreMarketingA);
    k.Finite(table, s, "effectMarketingA", p.effectMarketingA);
    k.Finite(table, s, "scoreMarketingB", p.scoreMarketingB);
    k.Finite(table, s, "effectMarketingB", p.effectMarketingB);
    k.Finite(table, s, "price", p.price);
    k.Finite(table, s, "retailerShare", p.retailerShare);
    k.Finite(table, s, "scoreQuality", p.scoreQuality);
    k.Finite(table, s, "testProgress", p.testProgress);
    k.Finite(table, s, "testResult", p.testResult);
    k.Finite(table, s, "scoreComponent", p.scoreComponent);
    k.Finite(table, s, "componentPerformance", p.componentPerformance);
    k.Finite(table, s, "marketShare", p.marketShare);
    k.Finite(table, s, "scoreDistribution", p.scoreDistribution);
    k.Finite(table, s, "distributionStrength", p.distributionStrength);
    k.Finite(table, s, "scoreDistributionBudget", p.scoreDistributionBudget);
    k.Finite(table, s, "distributionEffect", p.distributionEffect);
    k.Finite(table, s, "scoreDept30", p.scoreDept30);
    k.Finite(table, s, "dept30Work", p.dept30Work);
    k.Finite(table, s, "appeal", p.appeal);
    k.Finite(table, s, "unitsSold", p.unitsSold);
    k.Finite(table, s, "stock", p.stock);
    k.Finite(table, s, "scoreShare", p.scoreShare);
    k.Finite(table, s, "scorePrice", p.scorePrice);
    k.Finite(table, s, "unitCost", p.unitCost);
    k.Finite(table, s, "remainingDevCost", p.remainingDevCost);
    k.Finite(table, s, "monthlyDevCharge", p.monthlyDevCharge);
    k.InRange(table, s, "company", p.company, 0, kLastCompanySlot);
    // Each category has one id in either list, and 0 passes in both. Only the range is tested, not
    // whether the component named really belongs to category i.
    for (i32 i = 0; i < kCategoryCount; ++i) {
        k.InRange(table, s, "componentIds", p.componentIds[i], 0, kLastComponentId);
        k.InRange(table, s, "releasedIds", p.releasedIds[i], 0, kLastComponentId);
    }
}

void CheckComponents(Checker& k) {
    for (i32 id = 0; id < kComponentSlots; ++id) {
        const Component& c = g_components[id];
        // A record holds either 0 or its own index. At index 7, an id of 0 or 7 passes and an id
        // of 8 is reported.
        if (c.id != 0 && c.id != id) k.Fail("component %d: id %d", id, c.id);
        // Records with id 0 are left out of the remaining checks, but one with a wrong id goes on
        // through them, so its other faults show as well.
        if (c.id == 0) continue;
        k.InRange("component", id, "category", c.category, 0, kCategoryCount - 1);
        // Level, status, value and progress are kept for each company slot, slot 0 included.
        for (i32 s = 0; s < kSlotCount; ++s) {
            k.InRange("component", id, "level", c.level[s], 0, 3);
            k.InRange("component", id, "status", c.status[s], 0, 3);
            k.Finite("component", id, "currentValue", c.currentValue[s]);
            k.Finite("component", id, "progress", c.progress[s]);
        }
    }
}

void CheckPersons(Checker& k) {
    // The pool's person count is read from this word. It also serves below as the highest person a
    // candidate list may name.
    const i32 n = g_personPool.reservedWord;
    k.InRange("pool", 0, "persons", n, 0, kPersonRecords - 1);
    // The end of the range is exclusive. Taking it from VisitedPersons keeps this loop on the same
    // persons as other code that asks for it.
    const VisitedPersonRange range = VisitedPersons(g_personPool);
    for (i32 i = range.first; i < range.end; ++i) {
        const Person& p = g_persons[i];
        // A person carries its own index, so a record copied or moved to another place without
        // renumbering shows up here.
        if (p.number != i) k.Fail("person %d: number %d", i, p.number);
        k.InRange("person", i, "company", p.company, 0, kLastCompanySlot);
        k.InRange("person", i, "workCompany", p.workCompany, 0, kLastCompanySlot);
        // kNoWorkplace marks a person without a seat and must not be used as an index, so it is
        // let through before the range is tested.
        if (p.workplace != kNoWorkplace)
            k.InRange("person", i, "workplace", p.workplace, 0, kWorkplaceCount - 1);
        k.InRange("person", i, "region", p.region, 0, kRegionCount - 1);
        k.InRange("person", i, "moodState", p.moodState, -2, 2);
        k.InRange("person", i, "portrait", p.portrait, 0, 25);
        k.InRange("person", i, "surname", p.surname, 0, 400);
        k.InRange("person", i, "firstName", p.firstName, 0, 150);
        // What `task` means depends on the department: a category for research, a component id for
        // development. For the other departments it is not checked, so a new use of the field
        // needs its own branch.
        if (p.department == kDeptResearch)
            k.InRange("person", i, "research task", p.task, 0, kCategoryCount - 1);
        if (p.department == kDeptDevelopment)
            k.InRange("person", i, "development task", p.task, 0, kLastComponentId);
        k.Finite("person", i, "salary", p.salary);
        k.Finite("person", i, "askedSalary", p.askedSalary);
        k.Finite("person", i, "skill", p.skill);
        k.Finite("person", i, "mood", p.mood);
    }
    // This figure is read from record 0 alone, whatever range the loop above covered.
    k.Finite("person", 0, "companyMoodModifier", g_persons[0].companyMoodModifier);
    // An entry may be 0 or any person up to the pool's count. With 40 persons, 40 passes and 41 is
    // reported, even if the table has room for it.
    for (i32 c = 0; c < kSlotCount; ++c)
        for (i32 row = 0; row < HiringMarket::kCandidateRows; ++row)
            k.InRange("candidates of", c, "row",
                      g_hiringMarket.candidates[HiringMarket::CandidateIndex(row, c)], 0, n);
    // The occupant is held to the size of the person table, not to the pool's count as the
    // candidates are.
    for (i32 w = 0; w < kWorkplaceCount; ++w) {
        k.InRange("workplace", w, "company", g_workplaces[w].company, 0, kLastCompanySlot);
        k.InRange("workplace", w, "occupant", g_workplaces[w].occupant, 0, kPersonRecords - 1);
    }
}

void CheckMailAndEvents(Checker& k) {
    k.InRange("mail store", 0, "count", g_mailStore.count, 0, kMailCapacity);
    // The cursor may stand just past the last mail: with three mails stored, 0 to 3 pass and 4 is
    // reported.
    k.InRange("mail store", 0, "deliveryCursor", g_mailStore.deliveryCursor, 0, g_mailStore.count);
    k.InRange("inbox", 0, "count", g_mailInbox.count, 0, kMailCapacity);
    // Record 0 of the event table also carries the list of active events and the rank table, so
    // both are read from it and not from each event.
    const ScenarioEvent& header = g_events[0];
    // The whole list is tested, unused entries included, so each must hold a valid index into
    // g_events.
    for (i32 i = 0; i < ScenarioEvent::kActiveListSize; ++i)
        k.InRange("active events", 0, "entry", header.activeList[i], 0, kEventCount - 1);
    for (i32 e = 0; e < kEventCount; ++e) k.InRange("event", e, "day", g_events[e].day, 0, 21);
    // The rows are taken by reference, which keeps each one an array that can be indexed by
    // company slot.
    for (const auto& row : header.rankTable)
        for (i32 s = 0; s < kSlotCount; ++s) k.InRange("event ranks", 0, "rank", row[s], 0, 8);
}

// What the rival model plans and spends ends in the products and the companies' cash.
void CheckRivals(Checker& k) {
    const CompetitorPlanner& p = g_competitorPlanner;
    for (i32 s = 0; s < kSlotCount; ++s) {
        k.InRange("planner", s, "rank", p.rank[s], 0, kLastCompanySlot);
        k.Finite("planner", s, "baseUnitCost", p.baseUnitCost[s]);
        // The index order differs: scoreGap goes by category and then slot, the other four by slot
        // and then category. Swapping them would read another company's figure or run outside the
        // row.
        for (i32 j = 0; j < kCategoryCount; ++j) {
            k.Finite("planner", s, "scoreGap", p.scoreGap[j][s]);
            k.Finite("planner", s, "upgradeCost", p.upgradeCost[s][j]);
            k.Finite("planner", s, "newComponentCost", p.newComponentCost[s][j]);
            k.Finite("planner", s, "upgradeGain", p.upgradeGain[s][j]);
            k.Finite("planner", s, "newComponentGain", p.newComponentGain[s][j]);
        }
    }
    const CompetitorSpending& c = g_competitorSpending;
    k.Finite("spending", 0, "effectiveness", c.effectiveness);
    // All slots are tested, the players' included, so an entry that the rival model leaves alone
    // must still be finite.
    for (i32 s = 0; s < kSlotCount; ++s) {
        k.Finite("spending", s, "spend", c.spend[s]);
        k.Finite("spending", s, "shareA", c.shareA[s]);
        k.Finite("spending", s, "shareB", c.shareB[s]);
        k.Finite("spending", s, "shareC", c.shareC[s]);
        k.Finite("spending", s, "shareD", c.shareD[s]);
        k.Finite("spending", s, "shareE", c.shareE[s]);
        k.Finite("spending", s, "shareF", c.shareF[s]);
        k.Finite("spending", s, "fraction", c.fraction[s]);
    }
}

void CheckCalendar(Checker& k) {
    const Game& g = g_game;
    // Day and month count from 0, so the first day of the first month is 0 and 0.
    k.InRange("game", 0, "dayOfMonth", g.dayOfMonth, 0, kDaysPerMonth - 1);
    k.InRange("game", 0, "month", g.month, 0, kMonthsPerYear - 1);
    // kEndYear itself is valid: PlayDay refuses to tick once the year reaches it, so a finished
    // game stands there.
    k.InRange("game", 0, "year", g.year, kStartYear, kEndYear);
    k.InRange("game", 0, "speedIndex", g.speedIndex, 0, kSpeedCount - 1);
    // The running count must agree with the date. Two years after kStartYear, in month index 3, it
    // has to be 2 * 12 + 3 = 27.
    if (g.monthsElapsed != (g.year - kStartYear) * kMonthsPerYear + g.month)
        k.Fail("game: months elapsed %d at %d/%d", g.monthsElapsed, g.month, g.year);
    // Slot 0 is refused here, unlike in the tables above, since this machine must stand for a real
    // company.
    k.InRange("own slot", 0, "company", g_ownSlot.company, kFirstCompanySlot, kLastCompanySlot);
    if (g_ownSlot.company != g_ownSlot.companyCopy)
        k.Fail("own slot: words %d and %d", g_ownSlot.company, g_ownSlot.companyCopy);
}

// The repayments run over the debt and the loans apart, so their f32 sums part by rounding.
bool Close(f32 a, f32 b) {
    // The larger magnitude sets the scale, so the result does not depend on the order of the
    // arguments.
    const f32 scale = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
    // The fixed 1.0 covers sums near zero, the other part grows with the amount: at 5000000 a gap
    // of 501 still passes. If either side is NaN the comparison is false, so the sums count as
    // apart.
    return std::fabs(a - b) <= 1.0f + scale * 1.0e-4f;
}

// Company 1 is the host, the one that PlayHost lets borrow. All entries are added whatever
// loanCount says, so a loan that is paid off must leave zeros behind or the totals will part.
void CheckHostLoans(Checker& k) {
    const Company& c = g_companies[1];
    f32 remaining = 0.0f;
    f32 instalments = 0.0f;
    for (const Loan& loan : c.loans) {
        remaining += loan.remaining;
        instalments += loan.instalment;
    }
    if (!Close(c.debt, remaining))
        k.Fail("company 1: debt %.2f, its loans %.2f", static_cast<double>(c.debt),
               static_cast<double>(remaining));
    if (!Close(c.monthlyInstalments, instalments))
        k.Fail("company 1: instalments %.2f, its loans %.2f",
               static_cast<double>(c.monthlyInstalments), static_cast<double>(instalments));
}

}  // namespace

// Reads the tables and changes none of them. It takes no lock, so nothing may alter the tables
// while it runs.
std::vector<std::string> CheckTables() {
    std::vector<std::string> failures;
    Checker k(failures);
    // Slot 0 goes through the same checks as the companies, so its company and product records
    // must stay in range too.
    for (i32 s = 0; s < kSlotCount; ++s) {
        CheckCompany(k, "company", s, g_companies[s]);
        CheckProduct(k, "product", s, g_products[s]);
    }
    CheckComponents(k);
    CheckPersons(k);
    CheckMailAndEvents(k);
    CheckRivals(k);
    CheckCalendar(k);
    CheckHostLoans(k);
    return failures;
}

}  // namespace headless
