// What a fresh process starts with, put back for the next test of the same binary: the game's
// own construction sets only what its start sets, and the rest of a table or of the staff pool
// would carry over from the game an earlier test played.
#pragma once

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/finance/FinanceMarket.h"
#include "sim/mail/Mail.h"
#include "sim/mail/ScenarioEvent.h"
#include "sim/market/Market.h"
#include "sim/market/ResearchTable.h"
#include "sim/market/SalesModel.h"
#include "sim/product/Component.h"
#include "sim/product/Product.h"
#include "sim/rivals/CompetitorPlanner.h"
#include "sim/rivals/CompetitorSpending.h"
#include "sim/staff/HiringMarket.h"
#include "sim/staff/Person.h"
#include "sim/staff/Workplace.h"

namespace harness {

// Calls `f` on every table of the simulation, each a whole object or array.
template <typename F>
void ForEachSimTable(F&& f) {
    f(g_companies), f(g_companySnapshot), f(g_netCompanies), f(g_companyHistory);
    f(g_products), f(g_productSnapshot), f(g_trialProducts), f(g_netProducts);
    f(g_components), f(g_componentAvailability);
    f(g_persons), f(g_personPool), f(g_hiringMarket), f(g_netHiringMarket);
    f(g_workplaces), f(g_deptWork), f(g_netDeptWork), f(g_dept30Work), f(g_netDept30Work);
    f(g_research), f(g_netResearch), f(g_financeMarket), f(g_netFinanceMarket);
    f(g_salesModel), f(g_trialSalesModel), f(g_marketFields), f(g_market);
    f(g_events), f(g_competitorPlanner), f(g_competitorSpending);
    f(g_mailStore), f(g_mailInbox);
    f(g_accountingMail), f(g_testReadyMail), f(g_tekReadyMail), f(g_devReadyMail), f(g_quitMail);
}

// An object or every element of an array as its definition makes it at program start: zeroed
// as static storage is, then default-constructed.
template <typename T>
void Renew(T& object) {
    if constexpr (std::is_array_v<T>) {
        for (auto& element : object) Renew(element);
    } else {
        std::destroy_at(&object);
        std::memset(static_cast<void*>(&object), 0, sizeof object);
        ::new (static_cast<void*>(&object)) T;
    }
}

// The simulation's tables as at program start, before their construction runs.
inline void RenewSimTables() {
    ForEachSimTable([](auto& table) { Renew(table); });
}

// The tables and the staff pool as at program start; the harness does this before it
// constructs the game's globals.
void RenewProgramState();

}  // namespace harness
