#include "sim/company/Accounts.h"

#include <cstring>

#include "sim/finance/FinanceMarket.h"
#include "sim/market/ResearchTable.h"
#include "sim/staff/HiringMarket.h"

namespace {

constexpr f32 kStockSalePrice = 50.0f;
constexpr f32 kRatingBaseCarry = 0.1f;

// The cafe costs only at its three exact levels.
f32 CafeCost(f32 level) {
    if (level == 1.0f) return 1000.0f;
    if (level == 2.0f) return 5000.0f;
    if (level == 3.0f) return 10000.0f;
    return 0.0f;
}

// Adds the salaries of the company's persons, the running costs of its workplaces and the cafe.
void AddStaffCostsTo(f32& total, const Company& company, const PersonTable& persons,
                     const WorkplaceTable& workplaces, const Person& pool) {
    AddCompanySalaries(persons, pool, company.slot, total);
    for (const Workplace& w : workplaces)
        if (w.company == company.slot) total += w.runningCost;
    total += CafeCost(company.cafeLevel);
}

// Instalments of total x 0.041666668 in f32 often leave a rounding residue of a few units after
// the 24th: without a tolerance the loan would run a 25th month for it. A real balance is never
// this small next to its instalment.
constexpr f32 kResidueFraction = 0.001f;

bool IsRepaid(f32 remaining, f32 instalment) { return remaining <= instalment * kResidueFraction; }

}  // namespace

void CopyCompanies(const CompanyTable& from, CompanyTable& to) {
    for (i32 k = 0; k < kSlotCount; ++k) to[k] = from[k];
}

void AddSalesRevenue(const ProductTable& products, CompanyTable& companies) {
    for (Company& c : companies) c.monthRevenue = 0.0f;
    for (i32 k = 0; k < kSlotCount; ++k) {
        const Product& p = products[k];
        for (i32 r = 0; r < kRegionCount; ++r)
            companies[k].monthRevenue += (1.0f - p.retailerShare[r] * 0.01f) * p.price[r] *
                                         p.unitsSold[r];
    }
}

void ComputeCompanyCosts(ProductTable& products, CompanyTable& companies,
                         const DeptWorkTable& deptWork, const ResearchTable& research) {
    for (i32 k = 0; k < kSlotCount; ++k) {
        Product& p = products[k];
        if (!IsSlot(p.company)) continue;
        Company& c = companies[p.company];
        // A budget is spent only where its department worked during the month.
        for (i32 r = 0; r < kRegionCount; ++r) {
            const i32 i = SlotRegion(k, r);
            if (deptWork.sums[0][i] != 0.0f) c.monthCosts += p.marketingBudgetA[r];
            if (deptWork.sums[1][i] != 0.0f) c.monthCosts += p.marketingBudgetB[r];
            if (research.workByWorkCompany[i] != 0.0f) c.monthCosts += p.distributionBudget[r];
        }
        c.monthCosts += p.monthlyDevCharge;
        p.remainingDevCost -= p.monthlyDevCharge;
        if (p.remainingDevCost < 0.0f) p.remainingDevCost = 0.0f;
    }
}

void AddStaffCosts(const PersonTable& persons, const WorkplaceTable& workplaces,
                   CompanyTable& companies, const Person& pool) {
    for (Company& c : companies) AddStaffCostsTo(c.monthCosts, c, persons, workplaces, pool);
}

void ComputeMonthResult(CompanyTable& companies) {
    for (Company& c : companies) c.monthResult = c.monthRevenue - c.monthCosts;
}

void PayLoans(CompanyTable& companies) {
    for (Company& c : companies) {
        const f32 instalments = c.monthlyInstalments;
        c.debt -= instalments;
        bool settled = false;
        if (!IsRepaid(c.debt, instalments)) {
            c.cash += c.monthResult - instalments;
        } else {
            // The overpaid part of the last instalment comes back.
            c.cash += c.monthResult - instalments - c.debt;
            c.debt = 0.0f;
            c.monthlyInstalments = 0.0f;
            settled = true;
        }
        for (Loan& loan : c.loans) {
            loan.remaining -= loan.instalment;
            if (IsRepaid(loan.remaining, loan.instalment)) {
                loan.remaining = 0.0f;
                if (!settled) c.monthlyInstalments -= loan.instalment;
                loan.instalment = 0.0f;
            }
        }
    }
}

void CloseMonth(CompanyTable& companies, ProductTable& products, DeptWorkTable& deptWork,
                ResearchTable& research, Dept30WorkTable& dept30Work, HiringMarket& hiring,
                ComponentAvailability& board, FinanceMarket& finance) {
    for (i32 c = 0; c < kSlotCount; ++c) {
        hiring.attraction[c] = HiringMarket::kBaseAttraction;
        board.managementLatch[c] = 0;
        finance.ratingBase[c] *= kRatingBaseCarry;
    }
    for (Company& c : companies) c.monthCosts = 0.0f;
    for (i32 i = 0; i < kSlotRegionCount; ++i) {
        deptWork.sums[0][i] = 0.0f;
        deptWork.sums[1][i] = 0.0f;
        research.workByCompany[i] = 0.0f;
        research.workByWorkCompany[i] = 0.0f;
        dept30Work.sums[i] = 0.0f;
    }
    // Slot 0 holds no company's product; the write is kept as the month close has always made it.
    Product& unplayed = products[0];
    for (i32 r = 0; r < kRegionCount; ++r)
        unplayed.extraBudget[r] = unplayed.marketingBudgetA[r] + unplayed.marketingBudgetB[r];
}

void AddProductIncome(i32 slot, CompanyTable& companies, ProductTable& products, f32 amount) {
    if (!IsSlot(slot)) return;
    Product& p = products[slot];
    if (amount == 0.0f) companies[slot].cash += p.stock * kStockSalePrice;
    p.stock = 0.0f;
}

void DailyCompanyUpdate(CompanyTable& companies, const PersonTable& persons,
                        const WorkplaceTable& workplaces, const ProductTable& products,
                        const Person& pool) {
    // The staff costs of every slot in one pass over the persons and one over the workplaces, a
    // lane per slot: a lane adds the same values, in the same order, as AddStaffCostsTo from 0
    // would, and +0 where the record is another slot's (a sum from +0 is never -0, so adding +0
    // changes nothing).
    typedef f32 F4 __attribute__((vector_size(16)));
    typedef i32 I4 __attribute__((vector_size(16)));
    constexpr int kVectors = (kSlotCount + 3) / 4;
    F4 sum[kVectors] = {};
    const auto add = [&sum](i32 slot, f32 value) {
        for (int v = 0; v < kVectors; ++v) {
            const I4 lanes = I4{0, 1, 2, 3} + 4 * v;
            sum[v] += lanes == slot ? F4{} + value : F4{};
        }
    };
    const VisitedPersonRange range = VisitedPersons(pool);
    for (i32 i = range.first; i < range.end; ++i) add(persons[i].company, persons[i].salary);
    for (const Workplace& w : workplaces) add(w.company, w.runningCost);
    f32 staff[kVectors * 4];
    std::memcpy(staff, sum, sizeof staff);
    for (Company& c : companies) {
        c.expenseEstimate = 0.0f;
        if (IsSlot(c.slot)) c.expenseEstimate = staff[c.slot] + CafeCost(c.cafeLevel);
        else AddStaffCostsTo(c.expenseEstimate, c, persons, workplaces, pool);
    }
    for (const Product& p : products) {
        if (!IsSlot(p.company)) continue;
        Company& c = companies[p.company];
        for (i32 r = 0; r < kRegionCount; ++r)
            c.expenseEstimate += p.marketingBudgetA[r] + p.marketingBudgetB[r] +
                                 p.distributionBudget[r];
        c.expenseEstimate += p.monthlyDevCharge;
    }
    for (Company& c : companies) c.expenseEstimate += c.monthlyInstalments;
}
