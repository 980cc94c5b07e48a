// The component catalogues of the three product lines, "composants.txt", "composants2.txt" and
// "composants3.txt": 39 records of nine tab-separated numbers (category, status, minimum,
// maximum, level, unit cost, research cost, first month, preview model id), one a line, LF.
// Also the seed inputs of the catalogue reader's fuzz target.
#include <string>
#include <vector>

#include "CatalogueLayout.h"
#include "Formats.h"
#include "Generator.h"

namespace {

constexpr int kRecords = 39;
constexpr int kCategories = 4;
constexpr int kAvailable = 3;

struct CategoryValues {
    double minimum, minimumStep, span;  // performance of rank 0, its growth a rank, max - min
    double unitCost, unitCostStep;
    double researchCost, researchCostStep;
};

// The same shape of values for every line's four slots, each slot with its own scale.
constexpr CategoryValues kValues[kCategories] = {
    {20.0, 7.5, 25.0, 10.0, 4.0, 30.0, 15.0},
    {15.0, 7.0, 30.0, 15.0, 5.0, 40.0, 17.5},
    {10.0, 8.5, 35.0, 5.0, 3.0, 50.0, 20.0},
    {25.0, 6.0, 20.0, 8.0, 3.5, 25.0, 12.5},
};

using mkdata::LineCatalogue;

}  // namespace

namespace mkdata {

const LineCatalogue& CatalogueLine(int line) {
    static const LineCatalogue kLines[kCatalogueLines] = {
        {"composants.txt",
         "000000111110000011111222222333333332222",
         {16, 21, 25, 28},
         {{14, 15, 16, 17}, {18, 19, 20, 21}, {22, 23, 24, 25, 26, 27}, {28, 29, 30, 31}}},
        {"composants2.txt",
         "000000111110000111112222222333333332222",
         {15, 20, 24, 28},
         {{0, 1, 2, 3, 32}, {4, 5, 6, 50, 53}, {7, 8, 9, 34}, {10, 11, 12, 13, 46, 47, 48}}},
        {"composants3.txt",
         "000011111222222223333333330000001111222",
         {4, 8, 16, 21},
         {{35, 38, 39, 40},
          {36, 41, 42, 43, 44, 45},
          {46, 47, 48, 49, 55},
          {50, 51, 52, 53, 4, 5, 6}}},
    };
    return kLines[line];
}

}  // namespace mkdata

namespace {

// The starting component is the plainest of its category; the others rank by id after it. Two
// better ones of each category can be bought from later months on; the rest must be researched.
std::string Catalogue(const LineCatalogue& line) {
    std::string out;
    for (int id = 1; id <= kRecords; ++id) {
        const int category = mkdata::ComponentCategory(line, id);
        const bool starting = line.startIds[category] == id;
        const int rank = mkdata::ComponentRank(line, id);
        const CategoryValues& v = kValues[category];
        int status = 0;
        int firstMonth = 2 * (rank - 1);
        if (starting) {
            status = kAvailable;
            firstMonth = 0;
        } else if (rank == 3 || rank == 6) {
            status = kAvailable;
            firstMonth = rank == 3 ? 10 : 24;
        }
        const double minimum = v.minimum + v.minimumStep * rank;
        const int preview = mkdata::ComponentPreview(line, id);
        out += mkdata::TabRecord({mkdata::TabNumber(category), mkdata::TabNumber(status),
                                  mkdata::TabNumber(minimum), mkdata::TabNumber(minimum + v.span),
                                  mkdata::TabNumber(1),
                                  mkdata::TabNumber(v.unitCost + v.unitCostStep * rank),
                                  mkdata::TabNumber(v.researchCost + v.researchCostStep * rank),
                                  mkdata::TabNumber(firstMonth), mkdata::TabNumber(preview)},
                                 false, "\n");
    }
    return out;
}

}  // namespace

MKDATA_GENERATOR(component_catalogues) {
    bool ok = true;
    for (int k = 0; k < mkdata::kCatalogueLines; ++k) {
        const LineCatalogue& line = mkdata::CatalogueLine(k);
        const std::string bytes = Catalogue(line);
        ok = mkdata::WriteFile(paths.data / line.file, bytes) && ok;
        ok = mkdata::WriteFile(paths.corpus / "catalogue" / line.file, bytes) && ok;
    }
    // What the reader must refuse or cut short.
    const std::string good = Catalogue(mkdata::CatalogueLine(0));
    const auto dir = paths.corpus / "catalogue";
    ok = mkdata::WriteFile(dir / "cut_short.txt", good.substr(0, good.size() / 2 + 3)) && ok;
    ok = mkdata::WriteFile(dir / "bad_codes.txt",
                           mkdata::TabRecord({"7", "0", "1", "2", "1", "3", "4", "0", "1"}, false,
                                             "\n") +
                               mkdata::TabRecord({"0", "-1", "1", "2", "9", "3", "4", "0", "99"},
                                                 false, "\n")) &&
         ok;
    ok = mkdata::WriteFile(dir / "not_numbers.txt", "0\t3\tten\t20\t1\t5\t6\t0\t1\n") && ok;
    return ok;
}
