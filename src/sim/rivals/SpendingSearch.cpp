// The rivals' spending search: each company tries three fractions of its cash on private copies
// of the trial products, narrows them down over ten rounds, and spends what pays best.
#include <bit>

#include "sim/market/SalesTrial.h"
#include "sim/rivals/CompetitorSpending.h"
#include "sim/rivals/RivalSlots.h"

namespace {

constexpr i32 kRounds = 10;
constexpr f32 kEffectScale = 0.0001875f;
constexpr f32 kEffectivenessGrowth = 1.019802f;

f32 Square(f32 v) { return v * v; }

// What the buyers of the second marketing score look at: the quality and the four components.
f32 QualitySum(const Product& p) {
    return p.scoreQuality + p.scoreComponent[0] + p.scoreComponent[1] + p.scoreComponent[2] +
           p.scoreComponent[3];
}

struct SearchInputs {
    const CompetitorSpending& spending;
    i32 k;
    i32 m;
    const ProductTable& trialProducts;
    const CompanyTable& companies;
    const ProductTable& products;
    const MarketFieldTable& fields;
    const ProductTable& snapshot;
    const SalesTrial& sales;
};

// The month's takings of company k if it spent `amount`, less the amount: its share of the
// appeal of all companies' products turned into sales at its prices.
f32 TrialResult(const SearchInputs& in, ProductTable& trial, SalesModel& model, f32 amount) {
    const i32 k = in.k;
    const CompetitorSpending& s = in.spending;
    const Product& live = in.products[k];
    const Product& base = in.trialProducts[k];
    Product& t = trial[k];
    const f32 quality = QualitySum(live);
    for (i32 r = 0; r < kRegionCount; ++r) {
        t.effectMarketingA[r] = live.effectMarketingA[r] * 0.25f +
                                Square(amount * s.shareA[k][r]) * kEffectScale;
        t.effectMarketingB[r] = live.effectMarketingB[r] * 0.2f +
                                Square(amount * s.shareB[k][r]) * quality * kEffectScale;
        t.distributionStrength[r] = (base.marketShare[r] + 0.001f) * amount * s.shareD[k][r] *
                                    Square(base.retailerShare[r]) * 0.001f;
        t.distributionEffect[r] = Square(amount * s.shareC[k][r]) * kEffectScale;
    }
    t.dept30Work[0] = s.shareE[k] * amount * 0.001f;
    t.testProgress += s.shareF[k] * amount * 0.001f;
    for (i32 c = 0; c < kSlotCount; ++c)
        for (i32 r = 0; r < kRegionCount; ++r)
            trial[c].regionActive[r] = in.companies[c].regionPresent[r];
    in.sales.Run(model, trial, in.snapshot, in.m, in.companies);

    f32 total = 0.0f;
    for (i32 c = kFirstCompanySlot; c <= kLastCompanySlot; ++c)
        for (f32 a : trial[c].appeal) total += a;
    if (total == 0.0f) return -amount;
    f32 takings = 0.0f;
    for (i32 r = 0; r < kRegionCount; ++r)
        takings += t.appeal[r] / total * live.price[r] * in.fields.monthDemand[r];
    return takings - amount;
}

// The three fractions a, b, c of cash and how each did.
struct Bracket {
    f32 a = 0.2f;
    f32 b = 1.0f;
    f32 c = 0.5f;
    f32 ja = 0.0f;
    f32 jb = 0.0f;
    f32 jc = 0.0f;

    // Moves the fractions towards the better results.
    void Narrow() {
        if (ja < jb && ja < jc) {
            a = b;
            b = c;
            c = (a + b) / 2.0f;
        } else if (ja < jb) {
            // a did no better than c: all three stay.
        } else if (jb < jc) {
            b = c;
            c = (a + b) / 2.0f;
        } else {
            c = (a + b) / 2.0f;
        }
    }

    f32 Chosen() const {
        if (ja <= jb && jb <= jc) return c;
        if (ja <= jb && jb > jc) return b;
        if (ja > jb && jc < ja) return a;
        return c;
    }
};

}  // namespace

void CompetitorSpending::Evaluate(i32 m, const ProductTable& trialProducts, CompanyTable& companies,
                                  ProductTable& products, const SalesModel& model,
                                  const MarketFieldTable& fields, const ProductTable& snapshot,
                                  const SalesTrial& sales) {
    // Strictly in slot order: the effectiveness grows from one company to the next.
    for (i32 k = kFirstRivalSlot; k <= kLastCompanySlot; ++k) {
        if (!RivalModelDrives(k)) continue;
        const f32 cash = companies[k].cash;
        Product trial[kSlotCount];
        for (i32 c = 0; c < kSlotCount; ++c) trial[c] = trialProducts[c];
        SalesModel trialModel = model;
        const SearchInputs in{*this,    k,      m,        trialProducts, companies,
                              products, fields, snapshot, sales};

        // A trial's result depends on its amount alone (each one rewrites every figure it
        // reads), and a round keeps at least two fractions of the round before: an amount
        // tried already is not tried again.
        struct Tried {
            u32 amount;  // the bits
            f32 result;
        };
        Tried tried[3 * kRounds];
        int triedCount = 0;
        const auto result = [&](f32 amount) {
            const u32 bits = std::bit_cast<u32>(amount);
            for (int i = 0; i < triedCount; ++i)
                if (tried[i].amount == bits) return tried[i].result;
            const f32 r = TrialResult(in, trial, trialModel, amount);
            tried[triedCount++] = Tried{bits, r};
            return r;
        };
        Bracket x;
        for (i32 round = 0; round < kRounds; ++round) {
            x.ja = result(x.a * cash);
            x.jb = result(x.b * cash);
            x.jc = result(x.c * cash);
            if (round < kRounds - 1) x.Narrow();
        }
        const f32 f = x.Chosen();
        spend[k] = (f + fraction[k]) / 2.0f * cash;
        fraction[k] = f;

        // Spend it on the live product.
        effectiveness *= kEffectivenessGrowth;
        const f32 e = effectiveness;
        const f32 amount = spend[k];
        Product& p = products[k];
        const f32 quality = QualitySum(p);
        for (i32 r = 0; r < kRegionCount; ++r) {
            p.effectMarketingA[r] = p.effectMarketingA[r] * 0.25f +
                                    Square(amount * shareA[k][r]) * e * kEffectScale;
            p.effectMarketingB[r] = p.effectMarketingB[r] * 0.2f +
                                    Square(amount * shareB[k][r]) * quality * e * kEffectScale;
            p.distributionStrength[r] = (p.marketShare[r] + 0.001f) * amount * shareD[k][r] *
                                        Square(p.retailerShare[r]) * 0.001f * e;
            p.distributionEffect[r] = Square(amount * shareC[k][r]) * kEffectScale * e;
            p.marketingBudgetA[r] = amount * shareA[k][r];
            p.marketingBudgetB[r] = amount * shareB[k][r];
            p.distributionBudget[r] = amount * shareC[k][r];
        }
        p.dept30Work[0] = shareE[k] * amount * 0.001f * e;
        p.testProgress += shareF[k] * amount * 0.001f * e;
        companies[k].cash -= amount;
    }
}
