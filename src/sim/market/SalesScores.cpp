// The sales model's month: the weights, the trial weights, the products' scores and their appeal.
#include <cstdint>
#include <cstring>

#include "sim/market/Market.h"
#include "sim/market/SalesModel.h"
#include "sim/market/ScoreCurve.h"

namespace {

using F4 = ScoreLanes;

// Five values of a product as two vectors: lanes 0..3, and the fifth value in lane 0 of the
// second (the other lanes 0). A kind's five are a region array, or the four component values
// and then the test result.
template <typename T>
struct Five {
    T* four;
    T* fifth;
};

template <typename T>
void Load(const Five<T>& f, F4 (&v)[2]) {
    std::memcpy(&v[0], f.four, sizeof v[0]);
    v[1] = F4{*f.fifth, 0.0f, 0.0f, 0.0f};
}

void Store(const Five<f32>& f, const F4 (&v)[2]) {
    std::memcpy(f.four, &v[0], sizeof v[0]);
    *f.fifth = v[1][0];
}

// Whether all five hold +0 (no bit set).
template <typename T>
bool IsClear(const Five<T>& f) {
    std::uint32_t w[4], last;
    std::memcpy(w, f.four, sizeof w);
    std::memcpy(&last, f.fifth, sizeof last);
    return (w[0] | w[1] | w[2] | w[3] | last) == 0;
}

template <typename T>
Five<T> Regions(T (&v)[kRegionCount]) {
    return Five<T>{v, v + 4};
}

template <typename Fn>
void ForEach(u32 bits, Fn fn) {
    while (bits) {
        fn(__builtin_ctz(bits));
        bits &= bits - 1;
    }
}

constexpr u32 kAllSlots = (1u << kSlotCount) - 1;

// A kind of the nine products, the set of those whose five may not be +0 alike, and its five
// for product k. Most slots have nothing of most kinds in the rivals' trials, and each step
// below turns five +0 into five +0 (+0 over any best is +0, and so is the result of a best of
// 0), so a step visits only the products of the set and writes +0 for the others.
template <typename Get>
u32 LiveOf(Get get) {
    u32 live = 0;
    for (i32 k = 0; k < kSlotCount; ++k) live |= static_cast<u32>(!IsClear(get(k))) << k;
    return live;
}

// Whether two pairs of vectors hold the same bits.
bool Same(const F4 (&a)[2], const F4 (&b)[2]) { return std::memcmp(a, b, sizeof a) == 0; }

// What a kind's step last made of the five values held by a slot. A score is a function of the
// value and of its region's best (or cheapest price) alone; from one of the rivals' trials to the
// next only one product's inputs change, so the others' scores are found here rather than
// divided again. Kept per thread, for the map constants it was filled under.
struct Recall {
    F4 in[2], best[2], out[2];
    bool held = false;

    // The result for (v, b) into `result`: the one held, or else `make`'s, then held.
    template <typename Make>
    void Get(const F4 (&v)[2], const F4 (&b)[2], F4 (&result)[2], Make make) {
        if (!held || !Same(v, in) || !Same(b, best)) {
            std::memcpy(in, v, sizeof in);
            std::memcpy(best, b, sizeof best);
            make(out);
            held = true;
        }
        std::memcpy(result, out, sizeof out);
    }
};

enum Step : int {
    kStepMarketingA,
    kStepMarketingB,
    kStepBudget,
    kStepStrength,
    kStepShare,
    kStepDept30,
    kStepComponents,
    kStepPriceInverse,
    kStepPrice,
    kStepMarketingA100,
    kStepMarketingB100,
    kSteps
};

struct Recalls {
    Recall steps[kSteps][kSlotCount];
    f32 constants[6] = {};
    // Maps A and B, which are made of those constants alone.
    ScoreCurve a, b;
    bool built = false;

    // The recalls of this thread, all forgotten (and the maps made again) when `m`'s map
    // constants are not the last call's.
    static Recalls& For(const SalesModel& m) {
        thread_local Recalls r;
        const f32 now[6] = {m.lowBreak,   m.highBreak, m.lowScoreA,
                            m.highScoreA, m.lowScoreB, m.highScoreB};
        if (!r.built || std::memcmp(now, r.constants, sizeof now) != 0) {
            for (auto& step : r.steps)
                for (Recall& slot : step) slot.held = false;
            std::memcpy(r.constants, now, sizeof now);
            r.a = ScoreCurve(m, m.lowScoreA, m.highScoreA);
            r.b = ScoreCurve(m, m.lowScoreB, m.highScoreB);
            r.built = true;
        }
        return r;
    }
};

// Each value times the scale over the best of the nine products in its lane (a best of 0 gives
// every product 0), then through the curve where there is one, into `to`; `from` and `to` may be
// the same. Returns the set of products that may not be +0 afterwards.
template <typename From, typename To>
u32 Score(Recall (&recall)[kSlotCount], u32 live, From from, To to, f32 scale,
          const ScoreCurve* curve) {
    F4 best[2] = {};
    ForEach(live, [&](int k) {
        F4 v[2];
        Load(from(k), v);
        for (int h = 0; h < 2; ++h) best[h] = v[h] > best[h] ? v[h] : best[h];
    });
    // A product with nothing scores +0, which the curve may move.
    F4 clear[2] = {};
    const bool moves = curve && !curve->keepsClear;
    if (moves) {
        curve->Apply(clear[0]);
        curve->Apply(clear[1]);
    }
    const auto none0 = best[0] == 0.0f, none1 = best[1] == 0.0f;
    for (i32 k = 0; k < kSlotCount; ++k) {
        if (!(live >> k & 1)) {
            Store(to(k), clear);
            continue;
        }
        F4 v[2];
        Load(from(k), v);
        recall[k].Get(v, best, v, [&](F4(&out)[2]) {
            const F4 q0 = v[0] * scale / best[0], q1 = v[1] * scale / best[1];
            out[0] = none0 ? F4{} : q0;
            out[1] = none1 ? F4{} : q1;
            if (curve) {
                curve->Apply(out[0]);
                curve->Apply(out[1]);
            }
        });
        Store(to(k), v);
    }
    return moves ? kAllSlots : live;
}

// The cheapest price of the region over the product's own (no price, no score), through the
// curve.
template <typename From, typename To>
void ScorePrices(Recall (&inverses)[kSlotCount], Recall (&recall)[kSlotCount], u32 live, From from,
                 To to, const ScoreCurve& curve) {
    F4 cheapest[2] = {};  // the largest 1 / price
    const F4 none[2] = {};
    ForEach(live, [&](int k) {
        F4 v[2], inverse[2];
        Load(from(k), v);
        inverses[k].Get(v, none, inverse, [&](F4(&out)[2]) {
            for (int h = 0; h < 2; ++h) out[h] = 1.0f / v[h];
        });
        for (int h = 0; h < 2; ++h)
            cheapest[h] = (v[h] > 0.0f) & (inverse[h] > cheapest[h]) ? inverse[h] : cheapest[h];
    });
    F4 clear[2] = {};
    if (!curve.keepsClear) {
        curve.Apply(clear[0]);
        curve.Apply(clear[1]);
    }
    for (i32 k = 0; k < kSlotCount; ++k) {
        if (!(live >> k & 1)) {
            Store(to(k), clear);
            continue;
        }
        F4 v[2];
        Load(from(k), v);
        recall[k].Get(v, cheapest, v, [&](F4(&out)[2]) {
            for (int h = 0; h < 2; ++h) {
                const F4 d = cheapest[h] * v[h], score = 1.0f / d;
                out[h] = (v[h] > 0.0f) & (d != 0.0f) ? score : F4{};
                curve.Apply(out[h]);
            }
        });
        Store(to(k), v);
    }
}

}  // namespace

ScoreCurve::ScoreCurve(const SalesModel& m, f32 l, f32 h)
    : lowBreak(m.lowBreak),
      highBreak(m.highBreak),
      low(l),
      midScale(h - l),
      midSpan(m.highBreak - m.lowBreak),
      midBase((m.highBreak * l - h * m.lowBreak) / midSpan),
      topScale(100.0f - h),
      topSpan(1.0f - m.highBreak),
      topBase((h - m.highBreak * 100.0f) / topSpan) {
    ScoreLanes zero{};
    Apply(zero);
    std::uint64_t w[2];
    std::memcpy(w, &zero, sizeof w);
    keepsClear = (w[0] | w[1]) == 0;
}

f32 SalesModel::Map(f32 v, f32 low, f32 high) const {
    // The breakpoints are constants; a span of zero width is never entered.
    if (v <= lowBreak) return lowBreak == 0.0f ? 0.0f : low * v / lowBreak;
    if (v <= highBreak) {
        const f32 span = highBreak - lowBreak;
        return (highBreak * low - high * lowBreak) / span + (high - low) * v / span;
    }
    if (v <= 1.0f) {
        const f32 span = 1.0f - highBreak;
        return (high - highBreak * 100.0f) / span + (100.0f - high) * v / span;
    }
    return v;
}

void SalesModel::Prepare(const MarketDefinition& market, i32 month) {
    const bool known = month >= 0 && month < MarketDefinition::kMonths;
    for (i32 j = 0; j < kWeightSeries; ++j)
        for (i32 r = 0; r < kRegionCount; ++r)
            weights[j][r] = known ? market.Series(j + 1, r, month) : 0.0f;
}

void SalesModel::ComputeDemand(const SalesModel& source, SalesModel& target) const {
    // Price (2) and market share (11) take no part in the trials.
    static constexpr i32 kSeries[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10};
    const f32 span = highBreak - lowBreak;
    const f32 top = 1.0f - highBreak;
    for (i32 j : kSeries) {
        for (i32 r = 0; r < kRegionCount; ++r) {
            const f32 v = source.weights[j][r];
            f32& out = target.weights[j][r];
            if (v <= 6.0f) out = lowScoreA * v / lowBreak * 0.01f;
            else if (v <= 14.0f)
                out = 20.0f * (highBreak * lowScoreA * 0.01f - highScoreA * lowBreak * 0.01f) /
                          span +
                      (highScoreA - lowScoreA) * 0.01f * v / span;
            else if (v <= 20.0f)
                out = 20.0f * (highScoreA * 0.01f - highBreak) / top +
                      (1.0f - highScoreA * 0.01f) * v / top;
        }
    }
}

void SalesModel::ComputeSales(ProductTable& p, const ProductTable& q, i32) const {
    // Each step runs over the nine products once for every region (or component) at the same
    // time; every lane takes the operations, in the order, that the step has for its value.
    const auto kind = [&p](f32(Product::*field)[kRegionCount]) {
        return [&p, field](i32 k) { return Regions(p[k].*field); };
    };
    const auto inputs = [&p](i32 k) {
        return Five<f32>{p[k].componentPerformance, &p[k].testResult};
    };
    const auto scores = [&p](i32 k) { return Five<f32>{p[k].scoreComponent, &p[k].scoreQuality}; };
    const auto marketingA = kind(&Product::scoreMarketingA),
               marketingB = kind(&Product::scoreMarketingB);
    const auto budget = kind(&Product::scoreDistributionBudget),
               strength = kind(&Product::scoreDistribution);
    const auto share = kind(&Product::scoreShare), dept30 = kind(&Product::scoreDept30);
    const auto price = kind(&Product::scorePrice);

    // 1 to 3, a kind at a time: each input over the best of the nine (prices as the cheapest
    // over their own), through its map.
    Recalls& recalls = Recalls::For(*this);
    const auto score = [&](Step step, u32 live, auto from, auto to, const ScoreCurve& curve) {
        return Score(recalls.steps[step], live, from, to, 1.0f, &curve);
    };
    const ScoreCurve &a = recalls.a, &b = recalls.b;
    score(kStepStrength, LiveOf(kind(&Product::distributionStrength)),
          kind(&Product::distributionStrength), strength, a);
    score(kStepBudget, LiveOf(kind(&Product::distributionEffect)),
          kind(&Product::distributionEffect), budget, b);
    u32 liveA = score(kStepMarketingA, LiveOf(kind(&Product::effectMarketingA)),
                      kind(&Product::effectMarketingA), marketingA, a);
    u32 liveB = score(kStepMarketingB, LiveOf(kind(&Product::effectMarketingB)),
                      kind(&Product::effectMarketingB), marketingB, a);
    score(kStepDept30, LiveOf(kind(&Product::dept30Work)), kind(&Product::dept30Work), dept30, a);
    score(kStepShare, LiveOf(kind(&Product::marketShare)), kind(&Product::marketShare), share, a);
    ScorePrices(recalls.steps[kStepPriceInverse], recalls.steps[kStepPrice],
                LiveOf(kind(&Product::price)), kind(&Product::price), price, b);
    score(kStepComponents, LiveOf(inputs), inputs, scores, a);

    // 4: a trial keeps a quarter of the marketing it had before. The month step passes the same
    // table twice: Q's scores are then the ones just mapped.
    const auto blend = [&](u32& live, f32(Product::*field)[kRegionCount]) {
        const auto before = [&q, field](i32 k) { return Regions(q[k].*field); };
        if (&p != &q) live |= LiveOf(before);
        ForEach(live, [&](int k) {
            F4 was[2], now[2];
            Load(before(k), was);
            Load(Regions(p[k].*field), now);
            for (int h = 0; h < 2; ++h) now[h] = 0.25f * was[h] + 0.75f * now[h];
            Store(Regions(p[k].*field), now);
        });
    };
    blend(liveA, &Product::scoreMarketingA);
    blend(liveB, &Product::scoreMarketingB);

    // 5: the best marketing of each region scores 100.
    Score(recalls.steps[kStepMarketingA100], liveA, marketingA, marketingA, 100.0f, nullptr);
    Score(recalls.steps[kStepMarketingB100], liveB, marketingB, marketingB, 100.0f, nullptr);
}

void SalesModel::ApplyDefaults(ProductTable& products, const CompanyTable&) const {
    // The five regions side by side, each lane summing its terms in the order a region alone
    // would.
    F4 w[kWeightSeries][2];
    for (i32 j = 0; j < kWeightSeries; ++j) Load(Regions(weights[j]), w[j]);
    for (Product& p : products) {
        const f32 components = p.scoreComponent[0] + p.scoreComponent[1] + p.scoreComponent[2] +
                               p.scoreComponent[3];
        F4 appeal[2] = {};
        if (components > 0.0f) {
            F4 mA[2], mB[2], price[2], budget[2], strength[2], share[2], active[2];
            Load(Regions(p.scoreMarketingA), mA);
            Load(Regions(p.scoreMarketingB), mB);
            Load(Regions(p.scorePrice), price);
            Load(Regions(p.scoreDistributionBudget), budget);
            Load(Regions(p.scoreDistribution), strength);
            Load(Regions(p.scoreShare), share);
            const auto flag = [&p](i32 r) { return static_cast<f32>(p.regionActive[r]); };
            active[0] = F4{flag(0), flag(1), flag(2), flag(3)};
            active[1] = F4{flag(4), 0.0f, 0.0f, 0.0f};
            // Series 5 takes no part; department 30 counts with region 0's score everywhere.
            for (int h = 0; h < 2; ++h)
                appeal[h] = (w[0][h] * mA[h] + w[1][h] * mB[h] + 4.0f * w[2][h] * price[h] +
                             w[3][h] * budget[h] + w[4][h] * strength[h] +
                             w[6][h] * p.scoreComponent[0] + w[7][h] * p.scoreComponent[1] +
                             w[8][h] * p.scoreComponent[2] + w[9][h] * p.scoreComponent[3] +
                             w[10][h] * p.scoreDept30[0] + w[11][h] * share[h]) *
                            active[h];
        }
        Store(Regions(p.appeal), appeal);
        for (i32& a : p.regionActive) a = 0;
    }
}
