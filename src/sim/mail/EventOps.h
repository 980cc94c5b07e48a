// The month's work on the scenario events: the ranking of the companies, the scheduling by
// chance, the conditions, the effects and their undoing, the follow-ups woken by answers, and
// the offers' answers and expiry.
#pragma once

#include "sim/company/Company.h"
#include "sim/mail/ScenarioEvent.h"
#include "sim/product/Product.h"
#include "sim/staff/Person.h"

struct FinanceMarket;
struct MailStore;
struct MarketFieldTable;
struct SalesModel;

using EventTable = ScenarioEvent[kEventCount];

constexpr bool IsEventIndex(i32 index) { return index >= 0 && index < kEventCount; }

// Condition codes 101..116 rank the companies by one criterion each; 113 and 114 never pass.
constexpr bool IsConditionCode(i32 code) { return code >= 101 && code <= 116; }
// The rank-table row of a condition, or -1 when no company can pass it.
i32 ConditionRow(i32 code);

enum EventEffect : i32 {
    kEffectFirstSeries = 1,  // 1..12: the sales model's weight series k - 1
    kEffectLastSeries = 12,
    kEffectLoanRates = 13,
    kEffectMarketIndex = 14,
    kEffectDemand = 20,
    kEffectMoodAddend = 115,
};

// What the market effects act on.
struct EventTargets {
    FinanceMarket& finance;
    SalesModel& sales;
    MarketFieldTable& fields;
};

// A new game's delivery days: reseeds, then each event's day is 0..21 by chance.
void RandomiseEventDays(EventTable& events);

// Rows 0..13 of the header's rank table: per criterion, ranks 8 (best) down to 1 among the
// company slots 1..8, the lower slot first on a tie.
void ComputeEventTables(ScenarioEvent& header, const ProductTable& products,
                        const Person& firstPerson, const CompanyTable& companies);

// Schedules this month's waiting events by chance and flags the companies their conditions
// pass for.
void ScheduleMonthEvents(EventTable& events, i32 monthsElapsed);
// This month's scheduled events wake the follow-ups their answers name, take effect, and the
// temporary ones join the active list with a random duration.
void ActivateMonthEvents(EventTable& events, i32 monthsElapsed, const EventTargets& targets);
// Counts the active temporary events down, undoing each whose time is up.
void RunActiveEvents(EventTable& events, const EventTargets& targets);

// Every month, whether or not an event is active: the company multipliers into the products'
// figures and the addends into the companies' mood modifiers (record 0 of the persons).
void ApplyEventMultipliersA(const ScenarioEvent& header, ProductTable& products,
                            Person (&persons)[kPersonRecords]);
// The multipliers of the appeal.
void ApplyEventMultipliersB(const ScenarioEvent& header, ProductTable& products);

// The event that holds the answer to the offer of mail `mailId`, or null when the id names no
// event: such an offer cannot be answered and never expires.
ScenarioEvent* OfferEvent(EventTable& events, u32 mailId);
// The reader's accept (1) or refuse (-1); refused once answered or expired.
bool AnswerOffer(EventTable& events, u32 mailId, i32 answer);
// Every stored offer still open whose month is over by more than a month gets -1.
void ExpireOffers(const MailStore& store, EventTable& events, i32 month, i32 year);
