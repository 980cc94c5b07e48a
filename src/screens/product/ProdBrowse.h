// The component browser's walks over the catalogue: the list searches of the two list buttons
// and the previous/next steps, for one category and one company. Each answers the id it found,
// or 0 when nothing qualifies, in which case the browser stays where it is.
#pragma once

#include "sim/product/Component.h"

// The browser's lists: what the company still has to research, and what it has in research
// or available. List 3 is list 2 entered on an available component.
enum ProdList : i32 {
    kProdListToResearch = 1,
    kProdListInResearch = 2,
    kProdListAvailable = 3,
};

// List 1 holds status 1; any other list holds statuses 2 and 3.
constexpr bool StatusInList(i32 status, i32 list) {
    return list == kProdListToResearch ? status == kStatusResearched
                                       : status == kStatusDeveloped || status == kStatusAvailable;
}

// The status of a component for a company; -1 for an id or slot outside the tables.
i32 ComponentStatusOf(const ComponentCatalogue& catalogue, i32 id, i32 company);
// Its level for the company; 0 for an id or slot outside the tables.
i32 ComponentLevelOf(const ComponentCatalogue& catalogue, i32 id, i32 company);

// From `start` itself forward, 39 wrapping to 1, once round the catalogue: the first id of the
// category whose status for the company is in the list. A start outside 1..39 starts at 1.
i32 FindInList(const ComponentCatalogue& catalogue, i32 start, i32 category, i32 list, i32 company);

// Steps of one id (direction -1 or +1, wrapping between 1 and 39) away from `start`, at most
// 50 of them, to the first id of the category whose status is in the list and which is offered
// by `month` (its first month not later).
i32 StepInList(const ComponentCatalogue& catalogue, i32 start, i32 direction, i32 category,
               i32 list, i32 month, i32 company);
