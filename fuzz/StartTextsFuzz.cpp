// "start.src" on any bytes: the product-line choice and the region choice read their headings,
// names and descriptions from it. Every text ends inside its slot, and both screens show the
// same regions.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "TempData.h"
#include "screens/lobby/ChoiceScreens.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

template <int M>
void CheckText(const char (&text)[M]) {
    Check(std::memchr(text, '\0', M) != nullptr);
}

template <int N, int M>
void CheckTexts(const char (&texts)[N][M]) {
    for (const auto& t : texts) CheckText(t);
}

void CheckRegions(const RegionChoice& r) {
    CheckText(r.headingText);
    CheckTexts(r.nameTexts);
    CheckTexts(r.descriptions);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::TempData& temp = fuzz::TempData::Get();
    if (!temp.Write("start.src", data, size)) return 0;

    char lines[kStartLineCount][kLineDescriptionSize];
    Check(ReadStartLines(lines));
    CheckTexts(lines);

    SelecProdScreen& prod = g_selecProdScreen;
    RezoZoneScreen& zone = g_rezoZoneScreen;
    std::memset(prod.lineHeadingText, 'x', sizeof prod.lineHeadingText);
    std::memset(prod.lineNameTexts, 'x', sizeof prod.lineNameTexts);
    std::memset(prod.lineDescriptions, 'x', sizeof prod.lineDescriptions);
    prod.LoadTexts();
    zone.LoadTexts();
    CheckText(prod.lineHeadingText);
    CheckTexts(prod.lineNameTexts);
    CheckTexts(prod.lineDescriptions);
    CheckRegions(prod.regions);
    CheckRegions(zone.regions);
    Check(std::strcmp(prod.regions.headingText, zone.regions.headingText) == 0);
    for (i32 r = 0; r < kChoiceRegions; ++r)
        Check(std::strcmp(prod.regions.nameTexts[r], zone.regions.nameTexts[r]) == 0 &&
              std::strcmp(prod.regions.descriptions[r], zone.regions.descriptions[r]) == 0);
    return 0;
}
