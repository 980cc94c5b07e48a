// The events' month: the ranking, scheduling with a scripted generator, the conditions, the
// effects and their undoing, the active list, the multipliers, and an offer's answer waking its
// follow-up, on fixtures and on the generated book through the real day step.
#include <gtest/gtest.h>

#include "shell/DataFiles.h"
#include "sim/company/Company.h"
#include "sim/core/Random.h"
#include "sim/finance/FinanceMarket.h"
#include "sim/mail/EventOps.h"
#include "sim/mail/Mail.h"
#include "sim/mail/ScenarioBook.h"
#include "sim/market/Market.h"
#include "sim/market/SalesModel.h"
#include "sim/product/Product.h"
#include "sim/SimFixture.h"
#include "sim/staff/Person.h"

namespace {

using simtest::SimTest;

class Events : public SimTest {
protected:
    EventTargets Targets() { return EventTargets{g_financeMarket, g_salesModel, g_marketFields}; }
    static ScenarioEvent& Event(i32 index, i32 month, f32 probability = 100.0f) {
        ScenarioEvent& e = g_events[index];
        e.id = 100 + index;
        e.monthIndex = month;
        e.probability = probability;
        return e;
    }
    // Gives every other event a month no step reaches.
    static void ParkTheRest(i32 from) {
        for (i32 i = from; i < kEventCount; ++i) g_events[i].monthIndex = 99;
    }
    void Script(std::initializer_list<i32> values) {
        script_.assign(values);
        SetRandomScript(script_.data(), static_cast<i32>(script_.size()));
    }
    const i32 (&Ranks(i32 row))[kSlotCount] { return g_events[0].rankTable[row]; }

private:
    std::vector<i32> script_;
};

TEST_F(Events, RanksGoFromEightDownTheLowerSlotWinningTies) {
    const f32 revenue[kSlotCount] = {999, 50, 70, 50, -1, -5, 10, 70, 0};
    for (i32 c = 0; c < kSlotCount; ++c) g_companies[c].monthRevenue = revenue[c];
    ComputeEventTables(g_events[0], g_products, g_persons[0], g_companies);
    // Slot 0 is never ranked; values of -1 and below are not ranked either.
    EXPECT_EQ(std::vector<i32>(Ranks(0), Ranks(0) + kSlotCount),
              (std::vector<i32>{0, 6, 8, 5, 0, 0, 4, 7, 3}));

    // Prices: the lowest mean of the prices that are set ranks first; none set is a mean of 0.
    const f32 prices[kSlotCount][kRegionCount] = {{},
                                                  {10, 0, 30, 0, 0},
                                                  {15, 15, 0, 0, 0},
                                                  {},
                                                  {5e7f, 0, 0, 0, 0},
                                                  {9, 9, 9, 9, 9},
                                                  {2e7f, 0, 0, 0, 0},
                                                  {25, 0, 0, 0, 0},
                                                  {19, 0, 0, 0, 0}};
    for (i32 c = 0; c < kSlotCount; ++c)
        for (i32 r = 0; r < kRegionCount; ++r) g_products[c].price[r] = prices[c][r];
    g_persons[0].companyMoodModifier[5] = 2.0f;
    g_persons[0].companyMoodModifier[2] = 2.0f;
    ComputeEventTables(g_events[0], g_products, g_persons[0], g_companies);
    // 3 (none) 0, 5: 9, 2: 15, 8: 19, 1: 20, 7: 25; 2e7 and 5e7 are above the later bound.
    EXPECT_EQ(std::vector<i32>(Ranks(2), Ranks(2) + kSlotCount),
              (std::vector<i32>{0, 4, 6, 8, 0, 7, 0, 3, 5}));
    EXPECT_EQ(Ranks(12)[2], 8);
    EXPECT_EQ(Ranks(12)[5], 7);
    EXPECT_EQ(Ranks(12)[1], 6);
}

TEST_F(Events, ScheduledByTheRollAndFlaggedByTheCondition) {
    ParkTheRest(0);
    Event(0, 3, 0.0f);                           // roll 0: scheduled even at probability 0
    Event(1, 3, 0.0f);                           // roll 1: not
    Event(2, 3, 100.0f);                         // the highest roll, 100
    Event(3, 3, 100.0f).dormant = 1;             // never rolls
    ScenarioEvent& ranked = Event(4, 3, 40.0f);  // roll 50: not scheduled, still flagged
    ranked.condition = 101;
    ranked.threshold = 7;
    ranked.comparison = 1;
    ScenarioEvent& atMost = Event(5, 3, 100.0f);
    atMost.condition = 101;
    atMost.threshold = 2;
    atMost.comparison = -1;
    atMost.appliesTo[6] = 1;  // flags are only ever set
    ScenarioEvent& own = Event(6, 3, 100.0f);
    own.condition = 101;
    own.threshold = 8;
    own.comparison = 1;
    own.slot1Only = 1;
    ScenarioEvent& never = Event(7, 3, 100.0f);
    never.condition = 113;
    never.comparison = -1;
    never.threshold = 8;
    Event(8, 4, 100.0f);  // next month
    const i32 ranks[kSlotCount] = {0, 8, 7, 6, 5, 4, 3, 2, 1};
    for (i32 c = 0; c < kSlotCount; ++c) g_events[0].rankTable[0][c] = ranks[c];

    // Rolls are Rand() x 100 / 32767: 0, 1, 100, 50, and any for the rest.
    Script({0, 328, 32767, 16384, 0, 0, 0});
    ScheduleMonthEvents(g_events, 3);
    const i32 scheduled[] = {1, 0, 1, 0, 0, 1, 1, 1, 0};
    for (i32 i = 0; i < 9; ++i) EXPECT_EQ(g_events[i].scheduled, scheduled[i]) << i;

    EXPECT_EQ(std::vector<i32>(ranked.appliesTo, ranked.appliesTo + kSlotCount),
              (std::vector<i32>{0, 1, 1, 0, 0, 0, 0, 0, 0}));
    // At most rank 2: the two last and slot 0, which is never ranked.
    EXPECT_EQ(std::vector<i32>(atMost.appliesTo, atMost.appliesTo + kSlotCount),
              (std::vector<i32>{1, 0, 0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(std::vector<i32>(own.appliesTo, own.appliesTo + kSlotCount),
              (std::vector<i32>{0, 1, 0, 0, 0, 0, 0, 0, 0}));
    for (i32 c = 0; c < kSlotCount; ++c) {
        EXPECT_EQ(never.appliesTo[c], 0);
        EXPECT_EQ(g_events[0].appliesTo[c], 0);  // comparison 0 flags nobody
    }
}

TEST_F(Events, EffectsActOnTheFlaggedCompaniesAndAreUndone) {
    ParkTheRest(1);
    ScenarioEvent& temp = Event(1, 2);
    temp.effectKind = 102;
    temp.factor = 1.5f;
    temp.months = 1;
    temp.appliesTo[3] = 1;
    temp.scheduled = 1;
    ScenarioEvent& perm = Event(2, 2);
    perm.effectKind = 108;
    perm.factor = 2.0f;
    perm.appliesTo[4] = 1;
    perm.scheduled = 1;
    ScenarioEvent& mood = Event(3, 2);
    mood.effectKind = 115;
    mood.factor = -0.5f;
    mood.months = 1;
    mood.appliesTo[2] = 1;
    mood.scheduled = 1;
    ScenarioEvent& rates = Event(4, 2);
    rates.effectKind = 13;
    rates.factor = 2.0f;
    rates.months = 1;
    rates.scheduled = 1;
    ScenarioEvent& unknown = Event(5, 2);
    unknown.effectKind = 77;
    unknown.months = 1;
    unknown.appliesTo[1] = 1;
    unknown.scheduled = 1;
    const f32 firstRate = g_financeMarket.rateSteps[0];
    ScenarioEvent& h = g_events[0];

    // Durations 2, 0, 1 and 3 for the four temporary events, in index order.
    Script({13000, 0, 5462, 16384});
    ActivateMonthEvents(g_events, 2, Targets());
    EXPECT_FLOAT_EQ(h.multiplier102[3], 1.5f);
    EXPECT_FLOAT_EQ(h.multiplier102[2], 1.0f);
    EXPECT_FLOAT_EQ(h.multiplier107To110[4][1], 2.0f);
    EXPECT_FLOAT_EQ(h.addend115[2], -0.5f);
    EXPECT_FLOAT_EQ(g_financeMarket.rateSteps[0], firstRate * 2.0f);
    EXPECT_EQ(std::vector<i32>(h.activeList, h.activeList + 5), (std::vector<i32>{1, 3, 4, 5, 0}));
    EXPECT_EQ(temp.months, 2);
    EXPECT_EQ(mood.months, 0);

    RunActiveEvents(g_events, Targets());  // the same month step: duration 0 ends now
    EXPECT_FLOAT_EQ(h.addend115[2], 0.0f);
    EXPECT_FLOAT_EQ(h.multiplier102[3], 1.5f);
    EXPECT_FLOAT_EQ(g_financeMarket.rateSteps[0], firstRate * 2.0f);
    RunActiveEvents(g_events, Targets());  // the first following month step ends duration 1
    EXPECT_FLOAT_EQ(g_financeMarket.rateSteps[0], firstRate);
    EXPECT_FLOAT_EQ(h.multiplier102[3], 1.5f);
    RunActiveEvents(g_events, Targets());  // and the second ends duration 2
    EXPECT_FLOAT_EQ(h.multiplier102[3], 1.0f);
    for (i32 k = 0; k < 2; ++k) RunActiveEvents(g_events, Targets());
    for (i32 entry : h.activeList) EXPECT_EQ(entry, 0);
    // The permanent one stays.
    EXPECT_FLOAT_EQ(h.multiplier107To110[4][1], 2.0f);
}

TEST_F(Events, AFullActiveListAndRecordZeroMakeEffectsPermanent) {
    ParkTheRest(0);
    for (i32 i = 0; i <= ScenarioEvent::kActiveListSize + 1; ++i) {
        ScenarioEvent& e = Event(i, 5);
        e.effectKind = 101;
        e.factor = 1.1f;
        e.months = 3;
        e.appliesTo[1] = 1;
        e.scheduled = 1;
    }
    // The two that cannot wait act on a multiplier of their own.
    g_events[0].effectKind = g_events[31].effectKind = 103;
    g_events[0].appliesTo[1] = 0;
    g_events[0].appliesTo[2] = 1;
    ActivateMonthEvents(g_events, 5, Targets());
    // Record 0 cannot wait in the list; events 1..30 fill it; event 31 finds no entry.
    const ScenarioEvent& h = g_events[0];
    for (i32 k = 0; k < ScenarioEvent::kActiveListSize; ++k) EXPECT_EQ(h.activeList[k], k + 1);
    EXPECT_EQ(g_events[0].months, 0);
    EXPECT_EQ(g_events[31].months, 0);
    for (i32 k = 0; k < 8; ++k) RunActiveEvents(g_events, Targets());
    for (i32 entry : h.activeList) EXPECT_EQ(entry, 0);
    EXPECT_FLOAT_EQ(h.multiplier103[2], 1.1f);  // record 0's effect stays
    EXPECT_FLOAT_EQ(h.multiplier103[1], 1.1f);  // and event 31's
    EXPECT_FLOAT_EQ(h.multiplier101[1], 1.0f);  // the thirty in the list were undone
}

TEST_F(Events, MarketEffectsByRegionAndTheirUndoing) {
    ParkTheRest(1);
    ScenarioEvent& series = Event(1, 2);
    series.effectKind = 4;
    series.targetRegion = 2;
    series.factor = 2.0f;
    series.months = 1;
    series.scheduled = 1;
    ScenarioEvent& demand = Event(2, 2);
    demand.effectKind = 20;
    demand.targetRegion = ScenarioEvent::kAllRegions;
    demand.factor = 0.0f;  // cannot be divided back out
    demand.months = 1;
    demand.scheduled = 1;
    for (i32 r = 0; r < kRegionCount; ++r) {
        g_salesModel.weights[3][r] = 1.0f;
        g_marketFields.monthDemand[r] = 10.0f;
    }
    Script({0, 0});
    ActivateMonthEvents(g_events, 2, Targets());
    EXPECT_FLOAT_EQ(g_salesModel.weights[3][2], 2.0f);
    EXPECT_FLOAT_EQ(g_salesModel.weights[3][1], 1.0f);
    for (f32 d : g_marketFields.monthDemand) EXPECT_FLOAT_EQ(d, 0.0f);
    RunActiveEvents(g_events, Targets());
    EXPECT_FLOAT_EQ(g_salesModel.weights[3][2], 1.0f);
    for (f32 d : g_marketFields.monthDemand) EXPECT_FLOAT_EQ(d, 0.0f);
}

TEST_F(Events, MultipliersGoIntoTheProductsEveryMonth) {
    ScenarioEvent& h = g_events[0];
    h.multiplier101[2] = 2.0f;
    h.multiplier103[2] = 0.5f;
    h.multiplier106[2] = 3.0f;
    h.multiplier107To110[2][3] = 1.5f;
    h.multiplier116[2] = 4.0f;
    h.addend115[2] = 0.25f;
    for (f32& m : g_persons[0].companyMoodModifier) m = 0.0f;
    Product& p = g_products[2];
    for (i32 r = 0; r < kRegionCount; ++r) {
        p.effectMarketingA[r] = 1.0f + r;
        p.scorePrice[r] = 8.0f;
        p.appeal[r] = 1.0f;
        g_products[3].effectMarketingA[r] = 5.0f;
    }
    p.testResult = 2.0f;
    p.componentPerformance[3] = 10.0f;
    ApplyEventMultipliersA(h, g_products, g_persons);
    ApplyEventMultipliersB(h, g_products);
    for (i32 r = 0; r < kRegionCount; ++r) {
        EXPECT_FLOAT_EQ(p.effectMarketingA[r], 2.0f * (1.0f + r));
        EXPECT_FLOAT_EQ(p.scorePrice[r], 4.0f);
        EXPECT_FLOAT_EQ(p.appeal[r], 4.0f);
        EXPECT_FLOAT_EQ(g_products[3].effectMarketingA[r], 5.0f);
    }
    EXPECT_FLOAT_EQ(p.testResult, 6.0f);
    EXPECT_FLOAT_EQ(p.componentPerformance[3], 15.0f);
    // The addend adds up month after month.
    ApplyEventMultipliersA(h, g_products, g_persons);
    EXPECT_FLOAT_EQ(g_persons[0].companyMoodModifier[2], 0.5f);
    EXPECT_FLOAT_EQ(g_persons[0].companyMoodModifier[3], 0.0f);
}

TEST_F(Events, AnAnswerWakesItsFollowUpWhenItsEventIsActivated) {
    ParkTheRest(1);
    // Offer mail 4 of month 2; event 4 of month 5 reads the answer; 6 and 7 follow in month 6.
    ScenarioEvent& answerEvent = Event(4, 5);
    answerEvent.wokenOnAccept = 6;
    answerEvent.wokenOnRefuse = 7;
    Event(6, 6).dormant = 1;
    Event(7, 6).dormant = 1;
    for (i32 i : {1, 2, 3, 5}) Event(i, 2 + i / 3);

    ASSERT_TRUE(AnswerOffer(g_events, 4, 1));
    ScheduleMonthEvents(g_events, 4);
    ActivateMonthEvents(g_events, 4, Targets());
    EXPECT_EQ(g_events[6].dormant, 1);  // not before its event's month
    ScheduleMonthEvents(g_events, 5);
    ActivateMonthEvents(g_events, 5, Targets());
    EXPECT_EQ(g_events[6].dormant, 0);
    EXPECT_EQ(g_events[7].dormant, 1);
    ScheduleMonthEvents(g_events, 6);
    EXPECT_EQ(g_events[6].scheduled, 1);
    EXPECT_EQ(g_events[7].scheduled, 0);
}

// Each listed mail is dated no later than the one above it.
void ExpectInboxNewestFirst() {
    i32 previous = 1 << 30;
    for (i32 i = 0; i < g_mailInbox.count; ++i) {
        const MailRecord* m = g_mailInbox.GetRecord(i);
        ASSERT_TRUE(m);
        const i32 date = m->year * 1000 + m->month * 32 + m->day;
        EXPECT_LE(date, previous) << "mail " << m->id;
        previous = date;
    }
}

TEST_F(Events, TheGeneratedBookThroughTheDaySteps) {
    g_directories.Set(LARKMOOR_SAMPLE_DIR "/data", "", "");
    ASSERT_GT(LoadScenarioBook(0), 16);
    RandomiseEventDays(g_events);
    // Find the offer and the event that reads its answer.
    i32 offer = -1;
    for (i32 k = 0; k < g_mailStore.count; ++k)
        if (g_mailStore.records[k].kind == kMailOffer) offer = k;
    ASSERT_GE(offer, 0);
    const u32 offerId = g_mailStore.records[offer].id;
    const ScenarioEvent& answer = g_events[offerId];
    const i32 accepted = answer.wokenOnAccept;
    const i32 refused = answer.wokenOnRefuse;

    // Play until the offer has arrived, accept it, and play on past the answer event's month.
    const i32 offerMonth = g_events[offer].monthIndex;
    // Its day is drawn at random within the month: play until it comes, or the month is over.
    while (!g_mailStore.records[offer].delivered && g_game.monthsElapsed <= offerMonth) RunDays(1);
    ASSERT_NE(g_mailStore.records[offer].delivered, 0u);
    bool listed = false;
    for (i32 i = 0; i < g_mailInbox.count; ++i) listed |= g_mailInbox.ids[i] == offerId;
    EXPECT_TRUE(listed);
    ASSERT_TRUE(AnswerOffer(g_events, offerId, 1));
    while (g_game.monthsElapsed <= answer.monthIndex) RunDays(1);
    EXPECT_EQ(g_events[accepted].dormant, 0);
    EXPECT_EQ(g_events[refused].dormant, 1);
    // Every mail is listed newest first, also one delivered on the first day of a month.
    ExpectInboxNewestFirst();
}

TEST_F(Events, AMailDeliveredOnTheFirstDayOfAMonthIsListedFirst) {
    g_directories.Set(LARKMOOR_SAMPLE_DIR "/data", "", "");
    ASSERT_GT(LoadScenarioBook(0), 16);
    for (ScenarioEvent& e : g_events) e.day = 0;  // every mail comes with the month step
    while (g_game.monthsElapsed < 10) RunDays(1);
    ASSERT_GT(g_mailInbox.count, 3);
    ExpectInboxNewestFirst();
}

TEST_F(Events, AnUnansweredOfferExpiresAndWakesTheRefusal) {
    g_directories.Set(LARKMOOR_SAMPLE_DIR "/data", "", "");
    ASSERT_GT(LoadScenarioBook(1), 16);
    i32 offer = -1;
    for (i32 k = 0; k < g_mailStore.count; ++k)
        if (g_mailStore.records[k].kind == kMailOffer) offer = k;
    ASSERT_GE(offer, 0);
    const ScenarioEvent& answer = g_events[g_mailStore.records[offer].id];
    while (g_game.monthsElapsed <= answer.monthIndex) RunDays(1);
    EXPECT_EQ(answer.answer, -1);
    EXPECT_EQ(g_events[answer.wokenOnRefuse].dormant, 0);
    EXPECT_EQ(g_events[answer.wokenOnAccept].dormant, 1);
}

}  // namespace
