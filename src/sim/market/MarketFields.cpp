// The field table's month: the regional demand shared out among the products by squared appeal,
// within their stocks, then the cuts for high prices and small retailer shares.
#include "sim/market/Market.h"

namespace {

// A negative or broken stock holds nothing to sell.
bool HasStock(const Product& p) { return p.stock > 0.0f; }

f32 UnitsOverRegions(const Product& p) {
    f32 sum = 0.0f;
    for (f32 u : p.unitsSold) sum += u;
    return sum;
}

}  // namespace

void MarketFieldTable::TakeFromMarket(const MarketDefinition& market, i32 month) {
    const bool known = month >= 0 && month < MarketDefinition::kMonths;
    for (i32 r = 0; r < kRegionCount; ++r)
        monthDemand[r] = known ? market.Series(MarketDefinition::kDemandBlock, r, month) : 0.0f;
}

void MarketFieldTable::Update(ProductTable& products) {
    for (i32 r = 0; r < kRegionCount; ++r) demand[r] = monthDemand[r];

    // First pass: every product takes part, stock or not.
    for (i32 r = 0; r < kRegionCount; ++r) {
        appealSquares[r] = 0.0f;
        for (const Product& p : products) appealSquares[r] += p.appeal[r] * p.appeal[r];
    }
    for (i32 k = 0; k < kSlotCount; ++k) {
        Product& p = products[k];
        productUnits[k] = 0.0f;
        for (i32 r = 0; r < kRegionCount; ++r) {
            p.marketShare[r] =
                appealSquares[r] == 0.0f ? 0.0f : p.appeal[r] * p.appeal[r] / appealSquares[r];
            p.unitsSold[r] = p.marketShare[r] * demand[r];
            productUnits[k] += p.unitsSold[r];
        }
    }
    for (Product& p : products)
        if (!HasStock(p))
            for (f32& u : p.unitsSold) u = 0.0f;

    // A product short of stock sells all it has and leaves; the others share the rest of the
    // demand. Each limiting pass empties a stock, so one pass per product and a last one suffice.
    for (i32 pass = 0; pass <= kSlotCount; ++pass) {
        cappedInPass = 0;
        for (i32 k = 0; k < kSlotCount; ++k) {
            Product& p = products[k];
            if (!HasStock(p) || !(p.stock < productUnits[k])) continue;
            const f32 f = p.stock / productUnits[k];
            for (i32 r = 0; r < kRegionCount; ++r) {
                p.unitsSold[r] = p.unitsSold[r] * f;
                demand[r] -= p.unitsSold[r];
            }
            p.stock = 0.0f;
            cappedInPass = 1;
        }
        for (i32 r = 0; r < kRegionCount; ++r) {
            appealSquares[r] = 0.0f;
            for (const Product& p : products)
                if (HasStock(p)) appealSquares[r] += p.appeal[r] * p.appeal[r];
        }
        for (Product& p : products) {
            if (!HasStock(p)) continue;
            for (i32 r = 0; r < kRegionCount; ++r) {
                if (p.appeal[r] == 0.0f) continue;
                p.marketShare[r] =
                    appealSquares[r] == 0.0f ? 0.0f : p.appeal[r] * p.appeal[r] / appealSquares[r];
            }
        }
        for (i32 k = 0; k < kSlotCount; ++k) {
            productUnits[k] = 0.0f;
            Product& p = products[k];
            if (!HasStock(p)) continue;
            for (i32 r = 0; r < kRegionCount; ++r) {
                p.unitsSold[r] = p.marketShare[r] * demand[r];
                productUnits[k] += p.unitsSold[r];
            }
        }
        if (!cappedInPass) break;
    }

    // The shares are those of the units actually sold.
    for (i32 r = 0; r < kRegionCount; ++r) {
        regionUnits[r] = 0.0f;
        for (const Product& p : products) regionUnits[r] += p.unitsSold[r];
        for (Product& p : products)
            p.marketShare[r] = regionUnits[r] == 0.0f ? 0.0f : p.unitsSold[r] / regionUnits[r];
    }
    for (Product& p : products)
        if (HasStock(p)) p.stock -= UnitsOverRegions(p);
}

void MarketFieldTable::Saturate(ProductTable& products, i32) const {
    for (Product& p : products) {
        for (i32 r = 0; r < kRegionCount; ++r) {
            if (p.price[r] > 500.0f) {
                p.unitsSold[r] *= 0.5f;
                p.marketShare[r] *= 0.5f;
            }
            if (p.price[r] > 600.0f) {
                p.unitsSold[r] = 0.0f;
                p.marketShare[r] = 0.0f;
            }
        }
    }
}

void MarketFieldTable::ScaleProducts(ProductTable& products) const {
    for (Product& p : products) {
        for (i32 r = 0; r < kRegionCount; ++r) {
            const f32 v = p.retailerShare[r];
            if (v >= 25.0f && v < 35.0f)
                p.unitsSold[r] = ((v - 25.0f) * 5.0f + 50.0f) * p.unitsSold[r] * 0.01f;
            else if (v < 25.0f) p.unitsSold[r] = p.unitsSold[r] * 0.5f;
        }
    }
}

void MarketFieldTable::AddToCompanies(const ProductTable& products, CompanyTable& companies) const {
    for (i32 k = 0; k < kSlotCount; ++k) companies[k].unitsSold = UnitsOverRegions(products[k]);
}
