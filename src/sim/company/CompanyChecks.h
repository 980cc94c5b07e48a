// The month's checks that put failing companies out of the game, and the history record of the
// month that the finance screen charts.
#pragma once

#include "sim/company/Company.h"
#include "sim/product/Component.h"
#include "sim/product/Product.h"

struct FinanceMarket;

// Each machine puts out only its own company (`ownSlot`) and the computer's: another player's
// company is checked on that player's machine, and leaves this one's game when its player leaves
// the session. The figures this machine holds of it are a shadow, which no check reads.
bool IsOtherPlayersCompany(const Company& company, i32 slot, i32 ownSlot);

// The failure checks of the companies that are not computer-controlled, slot 0 on up to the
// first computer company, other players' companies skipped: three failing months of cash (at
// once when cash is below twice the revenue's negative), or too little of its own shares held
// for its mean market share.
void ComputeScores(CompanyTable& companies, ComponentAvailability& board,
                   const ProductTable& products, i32 ownSlot);

// Slots 2..8, computer-controlled or the own company, not another player's: negative cash puts
// the company out at once.
void MarkBankruptCompetitors(CompanyTable& companies, ComponentAvailability& board, i32 ownSlot);

// Writes the records of month index m for slots 1..8 (record m x 8 + s). Nothing for a month
// outside the history.
void RecordCompanyHistory(CompanyHistory& history, const CompanyTable& companies, i32 m,
                          const FinanceMarket& finance);
