// The month's failure checks at their limits, and the history record of the month.
#include <gtest/gtest.h>

#include "sim/company/CompanyChecks.h"
#include "sim/finance/FinanceMarket.h"
#include "sim/SimFixture.h"

namespace {

using simtest::SimTest;

class CompanyChecks : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        // Players in slots 1..3, computer companies beyond.
        for (i32 s = 0; s < kSlotCount; ++s) {
            g_companies[s].slot = s;
            g_companies[s].active = s >= 1 && s <= 3;
            g_companies[s].computer = s > 3;
            g_companies[s].cash = 1000.0f;
            SetShares(s, 0.5f);
        }
    }
    static void SetShares(i32 s, f32 share) {
        for (f32& v : g_products[s].marketShare) v = share;
    }
    static bool Out(i32 s) {
        return g_companies[s].active == 0 && g_componentAvailability.companyOut[s] == 1;
    }
};

TEST_F(CompanyChecks, CashTest) {
    struct Case {
        f32 cash, revenue;
        i32 failingBefore, failingAfter;
        bool out;
    };
    const Case cases[] = {
        {-10.0f, 0.0f, 0, 3, true},           // both limits are 0: out at once
        {-50000.0f, 100000.0f, 0, 0, false},  // exactly -0.5 x revenue passes
        {-50001.0f, 100000.0f, 0, 1, false},
        {-60000.0f, 100000.0f, 1, 2, false},
        {-60000.0f, 100000.0f, 2, 3, true},    // the third failing month
        {-200000.0f, 100000.0f, 0, 1, false},  // exactly -2 x revenue is not below it
        {-200001.0f, 100000.0f, 0, 3, true},
        {-250000.0f, 100000.0f, 0, 3, true},
        {5.0f, 0.0f, 2, 0, false},  // a good month starts the count again
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.cash << " " << k.revenue << " " << k.failingBefore);
        SetUp();
        Company& c = g_companies[2];
        c.cash = k.cash;
        c.monthRevenue = k.revenue;
        c.failingMonths = k.failingBefore;
        ComputeScores(g_companies, g_componentAvailability, g_products, 2);
        EXPECT_EQ(c.failingMonths, k.failingAfter);
        EXPECT_EQ(Out(2), k.out);
        EXPECT_EQ(c.cash, k.cash);  // nothing else of the record changes
        EXPECT_FALSE(Out(1));
    }
}

TEST_F(CompanyChecks, HoldingTestsCompareTheMeanShareInPercent) {
    struct Case {
        f32 holding, share;
        bool out;
    };
    const Case cases[] = {
        {31.0f, 0.2f, false},  // a mean of exactly 20 %
        {31.0f, 0.199f, true}, {31.1f, 0.199f, false}, {22.0f, 0.249f, true}, {22.0f, 0.25f, false},
        {11.0f, 0.349f, true}, {11.0f, 0.35f, false},  {0.0f, 0.5f, false},   {100.0f, 0.0f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.holding << " " << k.share);
        SetUp();
        g_companies[1].holdingPercent = k.holding;
        SetShares(1, k.share);
        ComputeScores(g_companies, g_componentAvailability, g_products, 1);
        EXPECT_EQ(Out(1), k.out);
        EXPECT_EQ(g_companies[1].failingMonths, 0);
    }
}

TEST_F(CompanyChecks, EachMachinePutsOutOnlyItsOwnCompanyAndTheComputers) {
    // Players in slots 1..3, every company broke: the own one goes, and the computer's on the
    // bankruptcy check; the other players' shadows stay, their counts untouched.
    struct Case {
        i32 own;
        const char* outAfterScores;  // slots 0..8
        const char* outAfterBankruptcy;
    };
    const Case cases[] = {
        {1, "110000000", "110011111"},  // the host
        {2, "101000000", "101011111"},  // a joiner: slot 2 is checked by both
        {3, "100100000", "100111111"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.own);
        SetUp();
        for (i32 s = 0; s < kSlotCount; ++s) {
            g_companies[s].cash = -10.0f;
            g_companies[s].failingMonths = 1;
        }
        ComputeScores(g_companies, g_componentAvailability, g_products, k.own);
        for (i32 s = 0; s < kSlotCount; ++s) {
            const bool out = k.outAfterScores[s] == '1';
            EXPECT_EQ(Out(s), out) << s;
            EXPECT_EQ(g_companies[s].failingMonths, out ? 3 : 1) << s;
        }
        MarkBankruptCompetitors(g_companies, g_componentAvailability, k.own);
        for (i32 s = 0; s < kSlotCount; ++s) EXPECT_EQ(Out(s), k.outAfterBankruptcy[s] == '1') << s;
    }
}

TEST_F(CompanyChecks, BankruptCompetitorsIncludeTheOwnCompanyInSlotsTwoOn) {
    g_companies[1].cash = -1.0f;  // slot 1 is not checked
    g_companies[2].cash = -1.0f;  // this machine's, out at once
    g_companies[3].cash = -1.0f;  // another player's: its own machine decides
    g_companies[5].cash = -0.5f;
    g_companies[6].cash = 0.0f;
    g_companies[6].failingMonths = 2;
    MarkBankruptCompetitors(g_companies, g_componentAvailability, 2);
    EXPECT_FALSE(Out(1));
    EXPECT_TRUE(Out(2));
    EXPECT_FALSE(Out(3));
    EXPECT_TRUE(Out(5));
    EXPECT_FALSE(Out(6));
    EXPECT_EQ(g_companies[6].failingMonths, 0);
}

TEST_F(CompanyChecks, ACompanyWithAStraySlotIsPutOutWithoutAFlag) {
    g_companies[2].slot = 1000;
    g_companies[2].cash = -1.0f;
    MarkBankruptCompetitors(g_companies, g_componentAvailability, 2);
    EXPECT_EQ(g_companies[2].active, 0);
}

TEST_F(CompanyChecks, HistoryRecordsOfAMonth) {
    for (i32 s = 1; s <= 8; ++s) {
        g_companies[s].cash = 100.0f * s;
        g_companies[s].unitsSold = 7.0f;
        g_companies[s].factorA = 3.0f;  // not part of the history
        g_financeMarket.sharePrice[s] = 10.0f + s;
    }
    RecordCompanyHistory(g_companyHistory, g_companies, 4, g_financeMarket);
    for (i32 s = 1; s <= 8; ++s) {
        const Company& h = g_companyHistory[4 * 8 + s];
        EXPECT_EQ(h.slot, s);
        EXPECT_EQ(h.cash, 100.0f * s);
        EXPECT_EQ(h.unitsSold, 7.0f);
        EXPECT_EQ(h.historyMonth, 4);
        EXPECT_EQ(h.shareValue, 10.0f + s);
        EXPECT_EQ(h.factorA, 1.0f);
    }
    // Slot 8 of month 4 is slot 0 of month 5: one record, shared.
    EXPECT_EQ(&g_companyHistory[CompanyHistoryIndex(4, 8)],
              &g_companyHistory[CompanyHistoryIndex(5, 0)]);
    EXPECT_EQ(g_companyHistory[4 * 8].cash, 0.0f);

    // The last month of the game fits; later ones and negative ones write nothing.
    RecordCompanyHistory(g_companyHistory, g_companies, 58, g_financeMarket);
    EXPECT_EQ(g_companyHistory[58 * 8 + 8].historyMonth, 58);
    RecordCompanyHistory(g_companyHistory, g_companies, 59, g_financeMarket);
    EXPECT_EQ(g_companyHistory[59 * 8 + 7].historyMonth, 59);
    RecordCompanyHistory(g_companyHistory, g_companies, 60, g_financeMarket);
    RecordCompanyHistory(g_companyHistory, g_companies, -1, g_financeMarket);
    RecordCompanyHistory(g_companyHistory, g_companies, 1 << 30, g_financeMarket);
}

}  // namespace
