// One 64-bit FNV-1a hash over the simulation's state and the office laid out for it. The tables
// are words through and through; the mail records, whose small fields leave gaps, and the office's
// rooms, which hold pointers, are hashed field by field.
#include <cstdio>
#include <cstring>

#include "office/Building.h"
#include "office/OfficeMap.h"
#include "sim/company/Company.h"
#include "sim/core/Game.h"
#include "sim/finance/FinanceMarket.h"
#include "sim/mail/Mail.h"
#include "sim/mail/ScenarioEvent.h"
#include "sim/market/Market.h"
#include "sim/market/ResearchTable.h"
#include "sim/market/SalesModel.h"
#include "sim/product/Component.h"
#include "sim/product/Product.h"
#include "sim/rivals/CompetitorPlanner.h"
#include "sim/rivals/CompetitorSpending.h"
#include "sim/staff/HiringMarket.h"
#include "sim/staff/Person.h"
#include "sim/staff/Workplace.h"
#include "wholegame/HeadlessGame.h"

namespace headless {

namespace {

constexpr std::uint64_t kPrime = 1099511628211ull;

// FNV-1a over a block of kBlock equal bytes in one step. The xor of a byte changes only the low
// byte l of the value, so it adds (l ^ b) - l; every step's low byte depends on the one before
// alone. The block thus takes h to P^kBlock h plus an amount that depends on h's low byte only,
// tabled once for each of the two bytes that fill most of the tables (zeros, and the blocked
// exits of the walk grids).
constexpr std::size_t kBlock = 64;

struct RunOf {
    unsigned char byte;
    unsigned char block[kBlock];
    std::uint64_t power;       // P^kBlock
    std::uint64_t added[256];  // by the low byte

    explicit RunOf(unsigned char b) : byte(b), power(1) {
        std::memset(block, b, kBlock);
        for (std::size_t i = 0; i < kBlock; ++i) power *= kPrime;
        for (unsigned l = 0; l < 256; ++l) {
            std::uint64_t h = l;
            for (std::size_t i = 0; i < kBlock; ++i) h = (h ^ b) * kPrime;
            added[l] = h - power * l;
        }
    }
    // Whether the kBlock bytes at p are this run's.
    bool At(const unsigned char* p) const {
        return *p == byte && std::memcmp(p, block, kBlock) == 0;
    }
    std::uint64_t Step(std::uint64_t h) const { return power * h + added[h & 0xFF]; }
};

class Hash {
public:
    void Bytes(const void* data, std::size_t size) {
        static const RunOf kRuns[2] = {RunOf(0x00), RunOf(0xFF)};
        const auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        while (size - i >= kBlock) {
            const RunOf* run = kRuns[0].At(p + i)   ? &kRuns[0]
                               : kRuns[1].At(p + i) ? &kRuns[1]
                                                    : nullptr;
            if (run) {
                value_ = run->Step(value_);
                i += kBlock;
                continue;
            }
            // Not a run here: a few bytes one by one before looking again.
            for (const std::size_t next = i + 8; i < next; ++i) Byte(p[i]);
        }
        for (; i < size; ++i) Byte(p[i]);
    }
    void Byte(unsigned char b) {
        value_ ^= b;
        value_ *= kPrime;
    }
    template <typename T>
    void Of(const T& object) {
        Bytes(&object, sizeof object);
    }
    void Text(const char* text, std::size_t size) { Bytes(text, strnlen(text, size)); }

    void Mail(const MailRecord& m) {
        Of(m.kind);
        Of(m.unread);
        Of(m.delivered);
        Of(m.id);
        Of(m.day);
        Of(m.month);
        Of(m.year);
        Text(m.subject, sizeof m.subject);
        Text(m.shortText, sizeof m.shortText);
        Text(m.body, sizeof m.body);
        Text(m.sender, sizeof m.sender);
        Text(m.number, sizeof m.number);
    }

    void Slot(const OfficeItem& f) {
        Of(f.slotIndex);
        Of(f.frame);
        Of(f.objectType);
        Of(f.layoutCellX);
        Of(f.layoutCellY);
        Of(f.removable);
    }
    void Room(const ::Room& r) {
        Of(r.width);
        Of(r.height);
        Of(r.type);
        Of(r.decorRow1);
        Of(r.decorRow2);
        for (const Desk& d : r.desks) Slot(d);
        for (const OfficeItem& it : r.items) Slot(it);
    }
    // The rooms of the four premises and what their walk grids let a person do.
    void Office() {
        if (!g_premisesMaps || !g_buildings) return;
        for (int k = 0; k < kBuildingCount; ++k) {
            for (const ::Room& r : g_buildings[k].rooms) Room(r);
            for (i32 sx = 0; sx < kWalkSize; ++sx)
                Bytes(g_premisesMaps[k].walk.Column(sx), sizeof(WalkCell) * kWalkSize);
        }
    }

    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t HashTables() {
    Hash h;
    h.Of(g_game);
    h.Of(g_ownSlot);
    h.Of(g_companies);
    h.Of(g_companySnapshot);
    h.Of(g_companyHistory);
    h.Of(g_products);
    h.Of(g_productSnapshot);
    h.Of(g_trialProducts);
    h.Of(g_components);
    h.Of(g_componentAvailability);
    h.Of(g_persons);
    h.Of(g_personPool);
    h.Of(g_hiringMarket);
    h.Of(g_workplaces);
    h.Of(g_deptWork);
    h.Of(g_dept30Work);
    h.Of(g_research);
    h.Of(g_financeMarket);
    h.Of(g_market);
    h.Of(g_marketFields);
    h.Of(g_salesModel);
    h.Of(g_trialSalesModel);
    h.Of(g_events);
    h.Of(g_competitorPlanner);
    h.Of(g_competitorSpending);
    h.Of(g_mailStore.count);
    h.Of(g_mailStore.deliveryCursor);
    for (i32 i = 0; i < g_mailStore.count && i < kMailCapacity; ++i) h.Mail(g_mailStore.records[i]);
    h.Of(g_mailInbox);
    h.Of(g_currentMailId);
    h.Of(g_nextMessageId);
    h.Office();
    return h.value();
}

std::uint64_t HashLaunch() {
    Hash h;
    // The launch's copies: a player leaving since changes the live tables only.
    for (i32 s = kFirstCompanySlot; s <= kLastCompanySlot; ++s) {
        const Company& c = g_netCompanies[s];
        char names[2 * 14 + 1];
        std::snprintf(names, sizeof names, "%14.14s%14.14s", c.name, g_netProducts[s].name);
        h.Of(c.slot);
        h.Of(c.playerId);
        h.Of(c.active);
        h.Of(c.computer);
        h.Of(c.cash);
        h.Bytes(names, 28);
    }
    return h.value();
}

}  // namespace headless
