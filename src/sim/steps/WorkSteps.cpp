// The day and month steps reach the department work through these runners. Each hands its operation
// the tables listed above it; "a copy of" is a private copy taken at the call, whose changes are
// discarded. A runner without a body has no operation wired in yet.
#include "sim/Steps.h"

namespace daystep {

// On g_deptWork: g_persons, a copy of g_personPool
void RunAccumulateDept10Work(Game&) {}

// On g_deptWork: g_persons, a copy of g_personPool
void RunAccumulateDept11Work(Game&) {}

// g_components, g_persons, g_componentAvailability, a copy of g_personPool, divisor 1
void RunDailyDevelopmentA(Game&) {}

// g_products, g_persons, g_components, a copy of g_personPool
void RunAssignDept2Staff(Game&) {}

// g_components, g_persons, g_products, g_componentAvailability, a copy of g_personPool, divisor
// 1
void RunDailyDevelopmentB(Game&) {}

// g_persons, g_products, a copy of g_personPool, a copy of g_componentAvailability
void RunDailyDept3Work(Game&) {}

// g_persons, g_products, g_workplaces, g_companies, a copy of g_personPool
void RunDailyDept70Work(Game&) {}

// g_persons, a copy of g_personPool, g_companies, g_componentAvailability
void RunDailyProductionWork(Game&) {}

// On g_dept30Work: g_companies, g_persons, a copy of g_personPool
void RunAccumulateDept30Work(Game&) {}

}  // namespace daystep

namespace monthstep {

// On g_deptWork: g_products, g_persons, a copy of g_personPool, g_companies
void RunDeptWorkMonthlyA(Game&) {}

// On g_deptWork: g_products, g_persons, a copy of g_personPool, g_companies
void RunDeptWorkMonthlyB(Game&) {}

// On g_dept30Work: g_products, g_companies
void RunDept30WorkApply(Game&) {}

}  // namespace monthstep
