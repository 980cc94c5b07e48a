// The mail store and the inbox: a full store making room or refusing, ids without a record, sorting,
// stepping through the inbox, the arrival sounds, the delivery of scenario mails and the lock
// every writer holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "sim/core/NetLock.h"
#include "sim/mail/GeneratedMails.h"
#include "sim/mail/Mail.h"
#include "sim/mail/ScenarioEvent.h"
#include "sim/SimFixture.h"

namespace {

using simtest::SimTest;
using Strings = std::vector<std::string>;

MailRecord Mail(u32 id, i32 day, i32 month, i32 year, const char* subject = "s") {
    MailRecord m{};
    m.Construct();
    m.id = id;
    m.kind = kMailEmail;
    m.unread = 1;
    m.day = day;
    m.month = month;
    m.year = year;
    CopyMailText(m.subject, sizeof m.subject, subject);
    return m;
}

void Store(const MailRecord& m) {
    ASSERT_TRUE(g_mailStore.Append(m));
    ASSERT_TRUE(g_mailInbox.Add(m.id));
}

std::vector<u32> InboxIds() {
    return std::vector<u32>(g_mailInbox.ids, g_mailInbox.ids + g_mailInbox.count);
}

using MailStoreTest = SimTest;

// A store near or at its 255 records, every mail delivered and listed, dated one day apart
// (the lower the id, the older), unread but for the ids given; then one more mail arrives.
class FullStore : public SimTest {
protected:
    static constexpr u32 kFirst = 1000;
    void Fill(i32 n, const std::vector<u32>& read) {
        for (i32 i = 0; i < n; ++i) {
            MailRecord m = Mail(kFirst + static_cast<u32>(i), i % 22, i / 22 % 12, 2001 + i / 264);
            m.delivered = 1;
            for (u32 r : read) m.unread = m.unread && r != m.id;
            Store(m);
        }
        g_mailStore.deliveryCursor = 3;
        g_currentMailId = 1;
        CopyMailText(g_quitMail.subject, sizeof g_quitMail.subject, "I quit");
        g_quitMail.kind = kMailEmail;
        g_quitMail.unread = 1;
        g_quitMail.id = kPreparedMailId;
        SetDate(5, 6, 2003);
    }
    static bool Listed(u32 id) {
        const std::vector<u32> ids = InboxIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

TEST_F(FullStore, RoomIsMadeFromTheOldestReadMailOnlyAndAFullStoreOfUnreadMailRefuses) {
    struct Case {
        const char* what;
        i32 stored;  // mails before
        std::vector<u32> read;
        u32 offer;    // a read offer in place of this id, its event still open
        bool kept;    // the arriving mail is stored, listed and announced
        u32 dropped;  // the mail that made room, or 0
        i32 countAfter;
    };
    const Case cases[] = {
        {"254: the last free record", 254, {}, 0, true, 0, 255},
        {"254: a free record, read mails untouched", 254, {1001}, 0, true, 0, 255},
        {"255: the oldest read one goes", 255, {1100, 1007, 1200}, 0, true, 1007, 255},
        {"255: an open offer stays", 255, {1007, 1100}, 1007, true, 1100, 255},
        {"255 unread: refused", 255, {}, 0, false, 0, 255},
        {"255 unread but an open offer: refused", 255, {1007}, 1007, false, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Fill(c.stored, c.read);
        if (c.offer) {
            // Offers carry the index of the event that holds the answer.
            MailRecord* m = g_mailStore.FindById(c.offer);
            ASSERT_NE(m, nullptr);
            m->kind = kMailOffer;
            m->id = 50;
            g_mailInbox.ids[c.offer - kFirst] = 50;
            g_events[50].answer = 0;
        }
        const std::vector<u32> before = InboxIds();
        hookCalls.clear();
        testing::internal::CaptureStderr();
        const u32 arriving = g_nextMessageId;
        SendQuitMail(g_game, "Ann");
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(g_mailStore.count, c.countAfter);
        EXPECT_EQ(g_mailInbox.count, c.countAfter);
        EXPECT_EQ(g_mailStore.deliveryCursor, 3);
        EXPECT_EQ(g_mailStore.FindById(arriving) != nullptr, c.kept);
        EXPECT_EQ(Listed(arriving), c.kept);
        EXPECT_EQ(g_currentMailId, c.kept ? arriving : 1u);
        EXPECT_EQ(hookCalls, c.kept ? Strings{"mail sound 0"} : Strings{});
        EXPECT_EQ(said.find("full of unread mail") != std::string::npos, !c.kept) << said;
        if (c.dropped) {
            EXPECT_EQ(g_mailStore.FindById(c.dropped), nullptr);
            EXPECT_FALSE(Listed(c.dropped));
        }
        // Every other mail keeps its record and its place in the inbox.
        for (u32 id : before) {
            if (id == c.dropped) continue;
            EXPECT_NE(g_mailStore.FindById(id), nullptr) << id;
            EXPECT_TRUE(Listed(id)) << id;
        }
        if (c.kept) {
            EXPECT_EQ(g_mailStore.records[g_mailStore.count - 1].id, arriving);
        }
    }
    g_events[50].answer = 0;
}

// The mail the reader shows is read, so it would be the first a full store drops: it is kept,
// and the reader can still step to the next and the previous mail.
TEST_F(FullStore, TheMailShownIsKeptWhenAFullStoreMakesRoom) {
    Fill(255, {1002, 1005, 1009});
    g_mailStore.KeepShown(1002);
    SendQuitMail(g_game, "Ann");
    EXPECT_NE(g_mailStore.FindById(1002), nullptr);
    EXPECT_EQ(g_mailStore.FindById(1005), nullptr);
    EXPECT_TRUE(Listed(1002));
    // Newest first: the older mail is next, the newer one before.
    ASSERT_NE(g_mailInbox.Next(1002), nullptr);
    ASSERT_NE(g_mailInbox.Previous(1002), nullptr);
    EXPECT_EQ(g_mailInbox.Next(1002)->id, 1001u);
    EXPECT_EQ(g_mailInbox.Previous(1002)->id, 1003u);
    // Once the reader is gone, it may go like any read mail.
    g_mailStore.ReleaseShown();
    SendQuitMail(g_game, "Bob");
    EXPECT_EQ(g_mailStore.FindById(1002), nullptr);
    EXPECT_NE(g_mailStore.FindById(1009), nullptr);
}

TEST_F(FullStore, AScenarioMailDueInAFullInboxTakesTheRoomOfTheOldestReadOne) {
    // A book mail still to come in record 0 and its event 0; 254 delivered mails after it, and a
    // listed id without a record that fills the inbox.
    for (const bool readOne : {true, false}) {
        SCOPED_TRACE(readOne);
        TearDown();
        SetUp();
        ASSERT_TRUE(g_mailStore.Append(Mail(30, 0, 4, 2001, "book")));
        // The book's later events fall in later months: the delivery stops at event 1.
        for (ScenarioEvent& e : g_events) e.monthIndex = 5;
        g_events[0] = ScenarioEvent{};
        g_events[0].id = 30;
        g_events[0].monthIndex = 4;
        g_events[0].day = 2;
        g_events[0].scheduled = 1;
        Fill(254, readOne ? std::vector<u32>{1009} : std::vector<u32>{});
        g_mailInbox.Add(99);
        ASSERT_EQ(g_mailInbox.count, kMailCapacity);
        g_mailStore.deliveryCursor = 0;
        g_mailStore.bookEvents = kEventCount;
        hookCalls.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(g_mailStore.DeliverDue(g_events, 2, 4), 1);
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(g_mailInbox.count, kMailCapacity);
        EXPECT_EQ(g_mailStore.deliveryCursor, 0);
        EXPECT_EQ(Listed(30), readOne);
        EXPECT_EQ(g_mailStore.FindById(30)->delivered, readOne ? 1u : 0u);
        EXPECT_EQ(g_events[0].scheduled, readOne ? 0 : 1);  // refused: still due
        EXPECT_EQ(g_currentMailId, readOne ? 30u : 1u);
        EXPECT_EQ(hookCalls, readOne ? Strings{"mail sound 0"} : Strings{});
        EXPECT_EQ(g_mailStore.count, readOne ? 254 : 255);
        EXPECT_EQ(g_mailStore.FindById(1009) != nullptr, !readOne);
        EXPECT_EQ(said.find("inbox is full of unread mail") != std::string::npos, !readOne) << said;
        // The record of event 0 moved nowhere; those after the dropped one moved down.
        EXPECT_EQ(g_mailStore.records[0].id, 30u);
        if (readOne) {
            EXPECT_EQ(g_mailStore.records[10].id, 1010u);
        }
    }
    for (ScenarioEvent& e : g_events) e = ScenarioEvent{};
}

TEST_F(MailStoreTest, AnIdWithoutARecordIsListedButYieldsNone) {
    for (u32 i = 0; i < 3; ++i) Store(Mail(1000 + i, 0, 0, 2001));
    ASSERT_TRUE(g_mailInbox.Add(7));
    EXPECT_EQ(g_mailInbox.GetRecord(3), nullptr);
    ASSERT_NE(g_mailInbox.GetRecord(2), nullptr);
    EXPECT_EQ(g_mailInbox.GetRecord(2)->id, 1002u);
    EXPECT_EQ(g_mailInbox.GetRecord(-1), nullptr);
    EXPECT_EQ(g_mailInbox.GetRecord(4), nullptr);
}

TEST_F(MailStoreTest, AppendCopiesTheTextsCutToTheirFields) {
    MailRecord m = Mail(9, 1, 2, 2003);
    // A record from a peer or a file need not be terminated.
    std::memset(m.sender, 'a', sizeof m.sender);
    std::memset(m.body, 'b', sizeof m.body);
    m.delivered = 1;
    ASSERT_TRUE(g_mailStore.Append(m));
    const MailRecord* r = g_mailStore.FindById(9);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r->sender), std::string(MailRecord::kSenderSize - 1, 'a'));
    EXPECT_EQ(std::string(r->body), std::string(MailRecord::kBodySize - 1, 'b'));
    EXPECT_EQ(r->delivered, 1u);
    EXPECT_EQ(r->day, 1);
    EXPECT_EQ(r->month, 2);
    EXPECT_EQ(r->year, 2003);
}

TEST_F(MailStoreTest, FindByIdTakesTheFirstCountedRecord) {
    ASSERT_TRUE(g_mailStore.Append(Mail(4, 0, 0, 2001, "first")));
    ASSERT_TRUE(g_mailStore.Append(Mail(4, 0, 0, 2001, "second")));
    EXPECT_STREQ(g_mailStore.FindById(4)->subject, "first");
    // Records beyond the count are not looked at, even with the id.
    g_mailStore.records[5].id = 77;
    EXPECT_EQ(g_mailStore.FindById(77), nullptr);
    g_mailStore.Clear();
    EXPECT_EQ(g_mailStore.FindById(4), nullptr);
}

TEST_F(MailStoreTest, SortByDatePutsTheNewestFirstAndRecordlessIdsLast) {
    Store(Mail(1, 21, 11, 2001));
    g_mailInbox.Add(99);  // no record
    Store(Mail(2, 3, 0, 2002));
    Store(Mail(3, 5, 11, 2001));
    Store(Mail(4, 21, 11, 2001));  // the same date as mail 1: keeps its place after it
    Store(Mail(5, 0, 4, 2001));
    g_mailInbox.SortByDate();
    EXPECT_EQ(InboxIds(), (std::vector<u32>{2, 1, 4, 3, 5, 99}));
}

TEST_F(MailStoreTest, NextAndPreviousStopAtTheEndsAndSkipRecordlessIds) {
    Store(Mail(10, 0, 0, 2001));
    g_mailInbox.Add(55);  // no record
    Store(Mail(11, 0, 0, 2001));
    Store(Mail(12, 0, 0, 2001));

    ASSERT_NE(g_mailInbox.Next(10), nullptr);
    EXPECT_EQ(g_mailInbox.Next(10)->id, 11u);
    EXPECT_EQ(g_mailInbox.Previous(11)->id, 10u);
    EXPECT_EQ(g_mailInbox.Next(55)->id, 11u);
    EXPECT_EQ(g_mailInbox.Next(12), nullptr);
    EXPECT_EQ(g_mailInbox.Previous(10), nullptr);
    EXPECT_EQ(g_mailInbox.Next(404), nullptr);
    EXPECT_EQ(g_mailInbox.Previous(404), nullptr);

    // The first occurrence of an id decides.
    g_mailInbox.Add(10);
    EXPECT_EQ(g_mailInbox.Next(10)->id, 11u);
    g_mailInbox.Clear();
    EXPECT_EQ(g_mailInbox.Next(10), nullptr);
}

TEST_F(MailStoreTest, NotifyPlaysTheThreeArrivalSoundsOnly) {
    const struct {
        i32 sound;
        Strings calls;
    } cases[] = {
        {0, {"mail sound 0"}}, {1, {"mail sound 1"}}, {2, {"mail sound 2"}}, {3, {}}, {-1, {}},
    };
    u32 id = 600;
    for (const auto& c : cases) {
        hookCalls.clear();
        g_mailStore.Notify(id, c.sound);
        EXPECT_EQ(g_currentMailId, id);
        EXPECT_EQ(hookCalls, c.calls) << "sound " << c.sound;
        ++id;
    }
}

// Mails of the book at store index k with the event of index k.
class Delivery : public SimTest {
protected:
    void Book(i32 index, u32 id, i32 monthIndex, i32 day, bool scheduled) {
        ASSERT_EQ(g_mailStore.count, index);
        ASSERT_TRUE(g_mailStore.Append(Mail(id, 0, monthIndex % 12, 2001 + monthIndex / 12)));
        ScenarioEvent& e = g_events[index];
        e.id = static_cast<i32>(id);
        e.monthIndex = monthIndex;
        e.day = day;
        e.scheduled = scheduled ? 1 : 0;
        g_mailStore.bookEvents = index + 1;
    }
};

TEST_F(Delivery, TwoMailsDueTheSameDayAreBothDelivered) {
    Book(0, 101, 2, 0, true);  // a past month: only moves the cursor
    Book(1, 102, 3, 5, true);
    Book(2, 103, 3, 9, false);  // not scheduled
    Book(3, 104, 3, 5, true);
    Book(4, 105, 3, 6, true);  // its day has not come
    Book(5, 106, 4, 0, true);  // next month: the search stops here
    hookCalls.clear();

    EXPECT_EQ(g_mailStore.DeliverDue(g_events, 5, 3), 1);
    EXPECT_EQ(InboxIds(), (std::vector<u32>{102, 104}));
    EXPECT_EQ(hookCalls, (Strings{"mail sound 0", "mail sound 0"}));
    EXPECT_EQ(g_currentMailId, 104u);
    EXPECT_EQ(g_mailStore.deliveryCursor, 0);
    const MailRecord* m = g_mailStore.FindById(102);
    EXPECT_EQ(m->delivered, 1u);
    EXPECT_EQ(m->day, 5);
    EXPECT_EQ(m->month, 3);
    EXPECT_EQ(g_events[1].scheduled, 0);
    EXPECT_EQ(g_events[3].scheduled, 0);
    EXPECT_EQ(g_events[4].scheduled, 1);

    // Nothing new is due the same day; the next day brings mail 105.
    EXPECT_EQ(g_mailStore.DeliverDue(g_events, 5, 3), 0);
    EXPECT_EQ(g_mailStore.DeliverDue(g_events, 6, 3), 1);
    EXPECT_EQ(InboxIds(), (std::vector<u32>{102, 104, 105}));
    // In the next month the past ones only move the cursor on.
    EXPECT_EQ(g_mailStore.DeliverDue(g_events, 0, 4), 1);
    EXPECT_EQ(g_mailStore.deliveryCursor, 4);
    EXPECT_EQ(InboxIds(), (std::vector<u32>{102, 104, 105, 106}));
}

TEST_F(Delivery, TheDayStepSortsWhatItDelivers) {
    Book(0, 201, 1, 3, true);
    Book(1, 202, 1, 3, true);
    Store(Mail(700, 0, 0, 2001));  // generated in January, listed already
    SetDate(2, 1, 2001);
    RunDays(1);
    // Both dated day 3 of February, newer than the January mail.
    EXPECT_EQ(InboxIds(), (std::vector<u32>{201, 202, 700}));
}

TEST_F(Delivery, MoreMailsThanEventsAreNeverReadAsEvents) {
    // The store holds more mails than there are events; the mails beyond would name event
    // indexes past the table.
    for (i32 i = 0; i < 200; ++i) ASSERT_TRUE(g_mailStore.Append(Mail(900 + i, 0, 0, 2001)));
    for (ScenarioEvent& e : g_events) e.monthIndex = 1;  // every event in the past
    g_mailStore.bookEvents = kEventCount;                // a book as long as the table
    g_mailStore.deliveryCursor = 0;
    EXPECT_EQ(g_mailStore.DeliverDue(g_events, 0, 2), 0);
    EXPECT_EQ(g_mailStore.deliveryCursor, kEventCount - 1);
    g_mailStore.deliveryCursor = 150;
    EXPECT_EQ(g_mailStore.DeliverDue(g_events, 0, 2), 0);
}

TEST_F(Delivery, AMailOfAnotherSlotIsFoundByItsId) {
    // Records and events out of step (the book was read into a store that was not empty): the
    // event's mail is found by id.
    ASSERT_TRUE(g_mailStore.Append(Mail(0, 0, 0, 2001)));
    ASSERT_TRUE(g_mailStore.Append(Mail(301, 0, 1, 2001)));
    g_events[0].id = 301;
    g_events[0].monthIndex = 1;
    g_events[0].scheduled = 1;
    g_events[0].day = 0;
    g_mailStore.bookEvents = 1;
    EXPECT_EQ(g_mailStore.DeliverDue(g_events, 0, 1), 1);
    EXPECT_EQ(InboxIds(), (std::vector<u32>{301}));
    EXPECT_EQ(g_mailStore.FindById(301)->delivered, 1u);
}

// A book whose last month holds 40 mails dated across it, the initial report and generated
// mails stored after the book: every one of the 40 arrives in that month, on its day. The events
// past the book are empty, of month 0: they must not carry the delivery past the month.
TEST_F(Delivery, EveryMailOfTheBooksLastMonthIsDelivered) {
    constexpr i32 kLast = 59;
    for (const bool eventsAfter : {false, true}) {
        SCOPED_TRACE(eventsAfter ? "a later month follows" : "the book's last month");
        TearDown();
        SetUp();
        i32 index = 0;
        Book(index++, 100, kLast - 1, 0, true);
        for (i32 k = 0; k < 40; ++k) Book(index++, 101 + k, kLast, k * 21 / 39, true);
        if (eventsAfter) Book(index++, 200, kLast + 1, 0, true);
        for (i32 k = 0; k < 10; ++k) ASSERT_TRUE(g_mailStore.Append(Mail(600 + k, 0, 0, 2001)));
        i32 delivered = 0;
        for (i32 day = 0; day <= 21; ++day) {
            g_mailStore.DeliverDue(g_events, day, kLast);
            for (i32 k = 0; k < 40; ++k)
                if (g_mailStore.FindById(101 + k)->delivered && k * 21 / 39 > day)
                    ADD_FAILURE() << "mail " << k << " before its day " << day;
        }
        for (i32 k = 0; k < 40; ++k) delivered += g_mailStore.FindById(101 + k)->delivered ? 1 : 0;
        EXPECT_EQ(delivered, 40);
    }
}

TEST_F(MailStoreTest, WritersWaitForTheNetworkLock) {
    std::atomic<int> done{0};
    g_netLock.lock();
    std::thread writer([&] {
        g_mailStore.Append(Mail(42, 0, 0, 2001));
        g_mailInbox.Add(42);
        g_mailInbox.SortByDate();
        done = 1;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(done.load(), 0);
    EXPECT_EQ(g_mailStore.count, 0);
    g_netLock.unlock();
    writer.join();
    EXPECT_EQ(done.load(), 1);
    EXPECT_EQ(InboxIds(), (std::vector<u32>{42}));
}

}  // namespace
