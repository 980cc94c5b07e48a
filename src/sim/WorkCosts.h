// The part of a company's monthly costs that the month's work decides: a marketing or
// distribution budget is spent only in a region where the matching department worked.
#pragma once

#include "sim/Company.h"
#include "sim/Product.h"
#include "sim/ResearchTable.h"
#include "sim/SimTypes.h"
#include "sim/Workplace.h"

// Product slot k's worked budgets into the month's costs of the company its `company` field
// names (nothing when that slot is unknown). The company costs run this for each product before
// its development charge.
void ChargeWorkedBudgets(i32 k, const Product& product, Company (&companies)[kSlotCount],
                         const DeptWorkTable& deptWork, const ResearchTable& research);
