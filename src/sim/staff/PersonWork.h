// The office's way of putting a person to work at a desk, an item or a standing spot.
#pragma once

#include "sim/staff/Person.h"
#include "sim/staff/Workplace.h"

struct Company;

// The office puts person p to work: department, task, workplace (kNoWorkplace for none) and
// region; a person on a break comes off it, and a real workplace gets p as its occupant. Refused,
// changing nothing, for a p that names no person, a workplace outside the table that is not
// kNoWorkplace, or a region outside 0..4.
bool AssignPerson(Person (&persons)[kPersonRecords], i32 p, i32 department, i32 workplace, i32 task,
                  i32 region, Workplace (&workplaces)[kWorkplaceCount],
                  Company (&companies)[kSlotCount]);
