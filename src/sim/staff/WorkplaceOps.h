// Buying and selling production workplaces.
#pragma once

#include "sim/company/Company.h"
#include "sim/core/SimTypes.h"
#include "sim/staff/Person.h"
#include "sim/staff/Workplace.h"

constexpr i32 kWorkplaceKindCount = 2;
constexpr i32 kNoWorkplaceTaken = -1;
// A sold workplace brings back a tenth of its price.
constexpr f32 kWorkplaceResaleRate = 0.1f;

// Company c (1..8) buys a workplace of kind 0 or 1: the first free record takes it and c pays
// its price. Returns its index, or kNoWorkplaceTaken when all are taken or the slot or kind is
// unknown.
i32 AddWorkplace(i32 company, i32 kind, Company (&companies)[kSlotCount],
                 Workplace (&workplaces)[kWorkplaceCount]);

// Company c sells its workplace `index`: a tenth of the price comes back and the record is freed.
// Its occupant loses its department (50) when its workplace field still names this record.
// Refused (false) for an index outside the table or a workplace c does not own.
bool RemoveWorkplace(i32 company, Company (&companies)[kSlotCount],
                     Workplace (&workplaces)[kWorkplaceCount], i32 index,
                     Person (&persons)[kPersonRecords]);

// Undoes AddWorkplace for a workplace nobody ever used (a seat for it could not be placed):
// company c gets the whole price back and the record is free again. Refused (false) for an index
// outside the table or a workplace c does not own.
bool ReturnWorkplace(i32 company, Company (&companies)[kSlotCount],
                     Workplace (&workplaces)[kWorkplaceCount], i32 index);
