// The scenario book reader: the generated books, small fixtures with and without a final line
// end, and hostile books whose faults must stay inside the tables.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "mkdata/Formats.h"
#include "shell/DataFiles.h"
#include "shell/TabFile.h"
#include "sim/finance/FinanceMarket.h"
#include "sim/mail/EventOps.h"
#include "sim/mail/Mail.h"
#include "sim/mail/ScenarioBook.h"
#include "sim/market/Market.h"
#include "sim/market/SalesModel.h"
#include "sim/SimFixture.h"

namespace {

using simtest::SimTest;

// One book record; the fields the tests do not name keep these values.
struct Rec {
    // The values are text, not numbers, so a test can put into the file exactly what it wants
    // read, such as "12.9", "-1" or an index far out of range.
    std::string id = "1", month = "1", subject = "Subject", shortText = "Short", body = "Body";
    std::string kind = "11", a = "0", b = "0", number = "0", dormant = "0", slot1 = "0",
                region = "5", probability = "100", condition = "0", threshold = "0",
                comparison = "0", effect = "0", factor = "1", accept = "0", refuse = "0",
                months = "0", answer = "0";

    // The list order is the column order of the book, 22 fields in all; a field moved here would
    // be read into another member. The parameter replaces the line end, so a test can write CR LF
    // or leave the last record without one.
    std::string Line(const char* end = "\n") const {
        return mkdata::TabRecord({id,          month,     subject,   shortText,  body,   kind,
                                  a,           b,         number,    dormant,    slot1,  region,
                                  probability, condition, threshold, comparison, effect, factor,
                                  accept,      refuse,    months,    answer},
                                 false, end);
    }
};

class Book : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        g_directories.Set(tmp.Path().c_str(), "", "");
    }
    // The global directory is emptied before the fixture, and with it the temporary directory, is
    // destroyed, so it doesn't go on naming a path that is gone.
    void TearDown() override {
        g_directories.Set("", "", "");
        SimTest::TearDown();
    }
    // Writes the bytes as the book of index 0, whose file is book1.txt, and returns the number of
    // records read. The write is checked with EXPECT, because ASSERT can't be used in a function
    // that returns a value.
    i32 Read(const std::string& bytes) {
        EXPECT_TRUE(harness::WriteBytes(tmp.Path() + "/book1.txt", bytes));
        return LoadScenarioBook(0);
    }
    harness::TempDir tmp;
};

TEST_F(Book, ARecordFillsItsMailAndItsEvent) {
    Rec r;
    r.id = "42";
    // Months count on from January 2001 as 0: 14 gives month 14 % 12 = 2 and year 2001 + 14 / 12 =
    // 2002, as checked below.
    r.month = "14";
    r.subject = "Rival launches";
    r.shortText = "";
    r.body = "A long body.";
    r.kind = "52";
    r.a = "0";
    r.b = "7";
    // The fraction is cut off, not rounded: the mail must hold "12", not "13".
    r.number = "12.9";
    r.dormant = "1";
    r.slot1 = "1";
    r.region = "3";
    r.probability = "37.5";
    r.condition = "106";
    r.threshold = "4";
    r.comparison = "-1";
    r.effect = "13";
    r.factor = "1.25";
    r.accept = "5";
    r.refuse = "6";
    r.months = "2";
    r.answer = "-1";
    Rec second;
    second.id = "43";
    second.month = "14";
    // With A other than 0, even negative, the sender comes from A, so B's default "0" must not
    // appear.
    second.a = "-3";
    ASSERT_EQ(Read(r.Line() + second.Line()), 2);

    ASSERT_EQ(g_mailStore.count, 2);
    const MailRecord& m = g_mailStore.records[0];
    EXPECT_EQ(m.id, 42u);
    EXPECT_EQ(m.kind, 52);
    EXPECT_EQ(m.unread, 1);
    EXPECT_EQ(m.delivered, 0u);
    // The book gives no day to the mail; it stays 0 until the delivery writes the day of the
    // event.
    EXPECT_EQ(m.day, 0);
    EXPECT_EQ(m.month, 2);
    EXPECT_EQ(m.year, 2002);
    // The tab that ends a text is no part of it.
    EXPECT_STREQ(m.subject, "Rival launches");
    EXPECT_STREQ(m.shortText, "");
    EXPECT_STREQ(m.body, "A long body.");
    EXPECT_STREQ(m.sender, "7");  // B, as A is 0
    EXPECT_STREQ(m.number, "12");
    EXPECT_STREQ(g_mailStore.records[1].sender, "-3");

    // Mail and event of one book record share an index, here 0, and the same id; the delivery
    // relies on this pairing first.
    const ScenarioEvent& e = g_events[0];
    EXPECT_EQ(e.id, 42);
    EXPECT_EQ(e.dormant, 1);
    EXPECT_EQ(e.monthIndex, 14);
    EXPECT_EQ(e.slot1Only, 1);
    EXPECT_EQ(e.targetRegion, 3);
    EXPECT_FLOAT_EQ(e.probability, 37.5f);
    EXPECT_EQ(e.condition, 106);
    EXPECT_EQ(e.threshold, 4);
    EXPECT_EQ(e.comparison, -1);
    EXPECT_EQ(e.effectKind, 13);
    EXPECT_FLOAT_EQ(e.factor, 1.25f);
    EXPECT_EQ(e.wokenOnAccept, 5);
    EXPECT_EQ(e.wokenOnRefuse, 6);
    EXPECT_EQ(e.months, 2);
    EXPECT_EQ(e.answer, -1);
    EXPECT_EQ(g_events[1].id, 43);
}

TEST_F(Book, AnEmptyBookIsNamedOnce) {
    for (const char* bytes : {"", "\n"}) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        ASSERT_TRUE(harness::WriteBytes(tmp.Path() + "/book2.txt", bytes));
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadScenarioBook(1), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("book2.txt holds no record"), std::string::npos) << err;
        // The first and the last occurrence are the same one, so the name is printed exactly once.
        EXPECT_EQ(err.find("book2.txt"), err.rfind("book2.txt")) << err;
    }
}

TEST_F(Book, LineEndsAndTheEndOfTheFile) {
    Rec a, b;
    b.id = "2";
    const struct {
        const char* name;
        std::string bytes;
        i32 records;
    } cases[] = {
        {"final LF", a.Line() + b.Line(), 2},
        {"no final LF", a.Line() + b.Line(""), 2},
        {"CR LF", a.Line("\r\n") + b.Line("\r\n"), 2},
        {"blank lines after", a.Line() + b.Line() + "\n\n", 2},
        {"empty", "", 0},
        // Cut inside the second record: it is dropped, the first stays.
        {"cut short", a.Line() + b.Line().substr(0, 30), 1},
        {"a field that is no number", a.Line() + "2\tx\tSubject\t", 1},
    };
    for (const auto& c : cases) {
        // Each case starts with an empty store and blank events, so the expected number counts the
        // records of this book alone.
        g_mailStore.Clear();
        for (ScenarioEvent& e : g_events) e.Reset();
        EXPECT_EQ(Read(c.bytes), c.records) << c.name;
        EXPECT_EQ(g_mailStore.count, c.records) << c.name;
        // The empty book leaves no record 0 to look at.
        if (c.records > 0) {
            EXPECT_STREQ(g_mailStore.records[0].body, "Body") << c.name;
        }
    }
}

TEST_F(Book, AHostileBookStaysInsideItsTables) {
    std::string bytes;
    Rec offer;  // names no event: never answered, never expired
    offer.id = "300";
    offer.kind = "52";
    offer.month = "1";
    bytes += offer.Line();
    Rec woken;  // answered, but wakes no event
    woken.id = "7";
    woken.month = "2";
    woken.answer = "1";
    // Neither index lies in the table of 121 events: 200 is past its end and -4 before its start.
    woken.accept = "200";
    woken.refuse = "-4";
    bytes += woken.Line();
    Rec unknown;  // a condition no company can pass, a region beyond all
    unknown.id = "7";
    // The same id as the record before, on purpose: the end of the test checks that each of the
    // two still delivers its own mail.
    unknown.month = "2";
    unknown.condition = "999";
    unknown.comparison = "1";
    unknown.effect = "101";
    unknown.factor = "3";
    unknown.region = "9";
    bytes += unknown.Line();
    Rec market = unknown;
    market.id = "8";
    market.effect = "20";
    bytes += market.Line();
    Rec longText;  // id 0 is kept in its place
    longText.id = "0";
    longText.month = "2";
    // Both texts are longer than their fields, so each must be cut to the field size less one,
    // leaving room for the terminator.
    longText.subject = std::string(3000, 's');
    longText.body = std::string(1500, 'b');
    bytes += longText.Line();
    // Five records and 116 fillers make 121, which fills the event table to its last entry. Month
    // 30 keeps the fillers out of the month run below, including the one at i = 6, which carries
    // id 7 again.
    for (i32 i = 5; i < 121; ++i) {
        Rec filler;
        filler.id = std::to_string(1 + i);
        filler.month = "30";
        filler.probability = "0";
        bytes += filler.Line();
    }
    ASSERT_EQ(Read(bytes), kEventCount);
    EXPECT_EQ(g_mailStore.count, kEventCount);

    const MailRecord& m = g_mailStore.records[4];
    EXPECT_EQ(m.id, 0u);
    EXPECT_EQ(std::strlen(m.subject), static_cast<size_t>(MailRecord::kSubjectSize - 1));
    EXPECT_EQ(std::strlen(m.body), static_cast<size_t>(MailRecord::kBodySize - 1));
    // The fields after the cut text are still read in their places.
    EXPECT_STREQ(m.shortText, "Short");
    EXPECT_EQ(m.kind, 11);

    // A month of these: nothing is woken, flagged or changed.
    g_game.productLine = 0;
    for (ScenarioEvent& e : g_events) e.scheduled = 0;
    g_events[1].scheduled = 1;
    g_events[2].scheduled = 1;
    g_events[3].scheduled = 1;
    for (i32& r : g_events[0].rankTable[0]) r = 8;
    // A known demand, so a change by the factor 3 of the market event would show in this figure.
    g_marketFields.monthDemand[0] = 100.0f;
    const EventTargets targets{g_financeMarket, g_salesModel, g_marketFields};
    ScheduleMonthEvents(g_events, 2);
    ActivateMonthEvents(g_events, 2, targets);
    for (const ScenarioEvent& e : g_events) EXPECT_EQ(e.dormant, 0);
    for (i32 c = 0; c < kSlotCount; ++c) {
        // Condition 999 is passed by no company, so the event may apply to no slot.
        EXPECT_EQ(g_events[2].appliesTo[c], 0);
        EXPECT_FLOAT_EQ(g_events[0].multiplier101[c], 1.0f);
    }
    EXPECT_FLOAT_EQ(g_marketFields.monthDemand[0], 100.0f);

    // Both events with id 7 deliver their own mails.
    g_events[1].day = 0;
    g_events[2].day = 0;
    g_events[1].scheduled = g_events[2].scheduled = 1;
    // The result 1 says that something was delivered, not how many mails: two are checked here. A
    // search by id alone would find record 1 for both events and leave record 2 undelivered.
    EXPECT_EQ(g_mailStore.DeliverDue(g_events, 0, 2), 1);
    EXPECT_EQ(g_mailStore.records[1].delivered, 1u);
    EXPECT_EQ(g_mailStore.records[2].delivered, 1u);

    EXPECT_EQ(OfferEvent(g_events, 300), nullptr);
    EXPECT_FALSE(AnswerOffer(g_events, 300, 1));
    // Nothing is compared afterwards: the call has to get past the offer with id 300, which has no
    // event, without reaching outside the table.
    ExpireOffers(g_mailStore, g_events, 11, 2005);
}

TEST_F(Book, TheGeneratedBooks) {
    // Replaces the temporary directory that SetUp chose, so the books come from the sample data.
    g_directories.Set(LARKMOOR_SAMPLE_DIR "/data", "", "");
    for (i32 line = 0; line < 3; ++line) {
        SCOPED_TRACE(BookFileName(line));
        g_mailStore.Clear();
        g_mailInbox.Clear();
        for (ScenarioEvent& e : g_events) e.Reset();
        const i32 n = LoadScenarioBook(line);
        ASSERT_GE(n, 18);
        ASSERT_LE(n, 30);

        std::set<i32> ids;
        bool probability0 = false, probability100 = false, temporary = false, permanent = false,
             ranked = false;
        std::set<i32> kinds;
        i32 previousMonth = 1;
        for (i32 k = 0; k < n; ++k) {
            const ScenarioEvent& e = g_events[k];
            const MailRecord& m = g_mailStore.records[k];
            // Ids must be unique because FindById returns the first record that has the id.
            EXPECT_TRUE(ids.insert(e.id).second) << "duplicate id " << e.id;
            EXPECT_GE(e.id, 1);
            EXPECT_LE(e.id, 500);
            // Months may repeat but never fall: DeliverDue stops at the first event of a later
            // month, so an earlier month placed after it would be missed.
            EXPECT_GE(e.monthIndex, previousMonth);
            previousMonth = e.monthIndex;
            EXPECT_EQ(m.id, static_cast<u32>(e.id));
            EXPECT_GT(std::strlen(m.subject), 0u);
            EXPECT_EQ(std::strchr(m.subject, '\t'), nullptr);
            EXPECT_GT(std::strlen(m.body), 0u);
            kinds.insert(m.kind);
            // These flags and the set of kinds gather over the whole book and are checked after
            // the loop: each case must occur at least once in every book, not in every record.
            probability0 |= e.probability == 0.0f;
            probability100 |= e.probability == 100.0f;
            const bool effect = e.effectKind != 0;
            // An effect with months 0 counts as permanent, any other number as temporary.
            temporary |= effect && e.months != 0;
            permanent |= effect && e.months == 0;
            ranked |= e.comparison != 0 && e.threshold > 1 && IsConditionCode(e.condition);
            if (m.kind != kMailOffer) continue;
            // The offer's answer event comes at least three months later and wakes one of two
            // dormant follow-ups of later months.
            ASSERT_TRUE(IsEventIndex(e.id));
            // The id of an offer is used directly as an index into the events, not searched for,
            // hence the range check before it.
            const ScenarioEvent& answer = g_events[e.id];
            EXPECT_GE(answer.monthIndex, e.monthIndex + 3);
            EXPECT_EQ(answer.probability, 100.0f);
            // Being inside the table is not enough: entries from n on were not filled by this book
            // and are blank.
            ASSERT_TRUE(IsEventIndex(answer.wokenOnAccept) && answer.wokenOnAccept < n);
            ASSERT_TRUE(IsEventIndex(answer.wokenOnRefuse) && answer.wokenOnRefuse < n);
            EXPECT_NE(answer.wokenOnAccept, answer.wokenOnRefuse);
            for (i32 f : {answer.wokenOnAccept, answer.wokenOnRefuse}) {
                EXPECT_EQ(g_events[f].dormant, 1);
                // Strictly later, so the follow-up's month is still to come when the answer event
                // wakes it.
                EXPECT_GT(g_events[f].monthIndex, answer.monthIndex);
            }
        }
        EXPECT_GE(kinds.size(), 5u);
        EXPECT_TRUE(kinds.count(kMailOffer));
        EXPECT_TRUE(probability0 && probability100 && temporary && permanent && ranked);
    }
}

}  // namespace
