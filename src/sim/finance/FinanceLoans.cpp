// The finance market's rates, ratings, credit limit and loans.
#include <cmath>

#include "sim/core/Random.h"
#include "sim/finance/FinanceMarket.h"
#include "sim/market/Market.h"

namespace {

// A loan is repaid in 24 monthly instalments.
constexpr f32 kInstalmentFactor = 0.041666668f;  // 1 / 24
constexpr i32 kCreditMonths = 5;

// The interest level divides the index; a market without an interest curve (0 or less) keeps
// the neutral level, and a tiny one is held off so that the index stays finite.
constexpr f32 kNeutralInterest = 1.0f;
constexpr f32 kMinInterest = 0.001f;

f32 InterestBase(const MarketDefinition& market, i32 month) {
    if (month < 0) month = 0;
    if (month >= MarketDefinition::kMonths) month = MarketDefinition::kMonths - 1;
    const f32 base = market.Curve(MarketDefinition::kInterestBlock, month);
    if (!(base > 0.0f) || !std::isfinite(base)) return kNeutralInterest;
    return base < kMinInterest ? kMinInterest : base;
}

}  // namespace

void FinanceMarket::SetMonthlyRates(MarketDefinition& market, i32 month) {
    const f32 base = InterestBase(market, month);
    const f32 steps[kRateSteps] = {10.0f, 15.0f, 20.0f, 25.0f, 30.0f};
    for (i32 i = 0; i < kRateSteps; ++i) rateSteps[i] = base * steps[i];
    marketIndex = static_cast<f32>(RandomInt(500) - 250) + 10000.0f / base;
    if (month >= 0 && month < MarketDefinition::kMonths)
        market.Series(MarketDefinition::kIndexHistoryBlock, 0, month) = marketIndex;
}

void FinanceMarket::AccumulateDept40Work(Person (&persons)[kPersonRecords], const Person& pool,
                                         CompanyTable& companies) {
    // Computer companies have no finance staff: their money stands in for the work.
    for (i32 c = kFirstRivalSlot; c <= kLastCompanySlot; ++c) {
        Company& company = companies[c];
        if (company.computer != 1) continue;
        ratingBase[c] += company.cash * 0.00000045454544f;
        company.cash -= company.cash * 0.00045454546f;
    }
    ForEachVisitedPerson(persons, pool, [this](Person& p) {
        if (p.onBreak || p.department != kDeptFinance || !IsSlot(p.company)) return;
        ratingBase[p.company] += p.skill * (p.specialty == kDeptFinance ? 0.045f : 0.0225f);
    });
}

void FinanceMarket::NormaliseRatings() {
    f32 best = 0.0f;
    for (f32 b : ratingBase)
        if (b > best) best = b;
    for (i32 c = 0; c < kSlotCount; ++c)
        rating[c] = best == 0.0f ? 0.0f : ratingBase[c] / best * 5.0f;
}

void FinanceMarket::ComputeCreditLimit(i32 slot, const CompanyHistory& history,
                                       const CompanyTable& companies) {
    creditBase = 0.0f;
    if (!IsSlot(slot)) {
        creditLimit = 0.0f;
        return;
    }
    // The most recent months lie at the top of the history.
    i32 found = 0;
    for (i32 i = kCompanyHistoryRecords - 1; i >= 0 && found < kCreditMonths; --i) {
        if (history[i].slot != slot) continue;
        creditBase += history[i].monthResult;
        ++found;
    }
    const Company& company = companies[slot];
    creditBase += company.monthResult;

    f32 limit = company.cash - 2.0f * company.debt;
    if (creditBase >= 0.0f) limit = creditBase + company.cash - 2.0f * company.debt;
    if (!(limit > 0.0f)) limit = 0.0f;
    if (limit > kMaxCreditLimit) limit = kMaxCreditLimit;
    creditLimit = limit;
}

void FinanceMarket::QuoteLoanRate(f32 amount, i32 slot, const CompanyTable& companies) {
    if (!IsSlot(slot)) {
        quotedRate = kRefusedRate;
        return;
    }
    if (creditBase <= 0.0f) {
        quotedRate = rateSteps[2] - rating[slot];
        return;
    }
    const Company& company = companies[slot];
    const f32 ratio = (amount - company.cash - company.debt) / creditBase;
    // Each whole multiple of the credit base costs one rate step more; five or more is refused.
    // A ratio that is not a number is refused too.
    i32 step = -1;
    if (ratio < 1.0f) step = 0;
    else if (ratio < 2.0f) step = 1;
    else if (ratio < 3.0f) step = 2;
    else if (ratio < 4.0f) step = 3;
    else if (ratio < 5.0f) step = 4;
    quotedRate = step < 0 ? kRefusedRate : rateSteps[step] - rating[slot];
}

bool FinanceMarket::TakeLoan(CompanyTable& companies, i32 slot, f32 amount, i32 percentage) {
    if (!IsSlot(slot) || percentage < 0 || !std::isfinite(amount)) return false;
    Company& company = companies[slot];

    if (percentage == 0) {
        // Loan k lives in entry k; the last entry is the 49th loan, and a refused quote books
        // nothing.
        const i32 entry = company.loanCount + 1;
        if (company.loanCount < 0 || entry >= Company::kLoanEntries) return false;
        if (quotedRate == kRefusedRate || !(amount > 0.0f)) return false;
        const f32 total = amount * (1.0f + quotedRate * 0.01f);
        const f32 instalment = total * kInstalmentFactor;
        company.cash += amount;
        company.loanCount = entry;
        company.debt += total;
        company.monthlyInstalments += instalment;
        company.loans[entry].remaining = total;
        company.loans[entry].instalment = instalment;
        return true;
    }

    // Nothing is on offer when the company holds half of itself or less.
    if (!(offerFraction[slot] > 0.0f)) return false;
    const f32 p = static_cast<f32>(percentage);
    company.cash += amount;
    company.holdingPercent -= p;
    company.cash += offerValue[slot] * p / (offerFraction[slot] * 100.0f);
    return true;
}
