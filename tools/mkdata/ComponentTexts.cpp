// "Components.src": the product design screen's texts. Three blocks of five page titles (slots 0
// to 3, then the overview), 28 captions and texts shared by every line, a separator, then one
// section of 315 lines per product line: 39 component names, a separator, 39 availability texts,
// a separator, five description lines and a separator for each component, and a closing
// separator. Names and descriptions follow the catalogue: each says what its preview shows.
#include <string>
#include <vector>

#include "CatalogueLayout.h"
#include "Formats.h"
#include "Generator.h"

namespace {

constexpr const char* kSeparator = "-----";

struct LineWords {
    const char* product;
    const char* overview;  // the fifth page title
    const char* nouns[mkdata::kCatalogueCategories];
};

const LineWords kWords[mkdata::kCatalogueLines] = {
    {"phone", "Your Phone", {"Case", "Display", "Keypad Software", "Battery"}},
    {"game console", "Your Console", {"3D Chip", "Disc Drive", "Game Pad", "Module"}},
    {"set-top box", "Your Set-Top Box", {"Chipset", "System Software", "Module", "Disc Drive"}},
};

const char* const kGrades[] = {"Standard", "Swift",  "Prime",  "Nova", "Vertex", "Orbit",
                               "Quantum",  "Aurora", "Zenith", "Apex", "Titan",  "Stellar"};

// What a preview model id draws on each line, as the catalogue uses it.
std::string PreviewPhrase(int line, int id) {
    if (line == 0) {
        if (id >= 14 && id <= 17)
            return "a shell with corners of radius " + std::to_string(6 + 4 * (id - 14));
        if (id >= 18 && id <= 21) return "a screen of size " + std::to_string(id - 17) + " of four";
        if (id >= 22 && id <= 27)
            return "keypad layout " + std::string(1, static_cast<char>('A' + id - 22));
        if (id >= 28 && id <= 31) return "a battery pack, model " + std::to_string(id - 27);
    } else if (line == 1) {
        if (id >= 0 && id <= 3)
            return "a 3D chip on the main board, model " + std::to_string(id + 1);
        if (id == 32) return "the 3D chip model 4 with a faster finish";
        if (id == 4 || id == 50) return "the compact disc drive";
        if (id == 5) return "the standard disc drive";
        if (id == 6 || id == 53) return "the large disc drive";
        if (id >= 7 && id <= 9) return "game pad model " + std::to_string(id - 6);
        if (id == 34) return "game pad model 1 in a new colour";
        if (id >= 10 && id <= 13) return "expansion module in bay " + std::to_string(id - 9);
        if (id >= 46 && id <= 48) return "an expansion module, variant " + std::to_string(id - 45);
    } else {
        if (id == 35 || id == 38) return "the front panel with chipset model 1";
        if (id == 39) return "the front panel with chipset model 2";
        if (id == 40) return "the front panel with chipset model 3";
        if ((id >= 50 && id <= 53) || (id >= 4 && id <= 6))
            return "a disc drive, variant " + std::to_string(id % 4 + 1);
        if (id == 36 || (id >= 41 && id <= 45))
            return "a software label, edition " + std::to_string(id == 36 ? 1 : id - 39);
        if ((id >= 46 && id <= 49) || id == 55)
            return "a module, variant " + std::to_string(id == 55 ? 5 : id - 45);
    }
    return "preview model " + std::to_string(id);
}

std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (int k = 0; k < mkdata::kCatalogueLines; ++k) {
        for (const char* title : mkdata::kSlotTitles[k]) out.push_back(title);
        out.push_back(kWords[k].overview);
    }
    const char* const shared[] = {
        "Product overview",  // overview subtitle
        "Product name",      // name caption
        "Unit cost",         // overview unit cost caption
        "Development cost (thousands)",
        "Status",
        "In development",  // product status by the test latch 0, 1, 2
        "Ready for testing",
        "On the market",
        "Component browser",  // browser subtitle
        "To develop",         // the two list captions
        "In development or available",
        "Component",  // browser captions
        "Availability",
        "Description",
        "Level",
        "Unit cost",            // browser and slot page
        "Installed component",  // slot page subtitle
        "Component",
        "Availability",
        "Development progress",
        "Description",
        "Level",
        "Change component",
        "Researched, not developed",  // status 1
        "Developed, ready to build",  // status 2
        "Basic",                      // level names 1..3
        "Standard",
        "Advanced",
    };
    for (const char* text : shared) out.push_back(text);
    out.push_back(kSeparator);

    for (int k = 0; k < mkdata::kCatalogueLines; ++k) {
        const mkdata::LineCatalogue& line = mkdata::CatalogueLine(k);
        const LineWords& w = kWords[k];
        auto name = [&](int id) {
            const int rank = mkdata::ComponentRank(line, id);
            return std::string(kGrades[rank % 12]) + " " +
                   w.nouns[mkdata::ComponentCategory(line, id)];
        };
        for (int id = 1; id <= mkdata::kCatalogueRecords; ++id) out.push_back(name(id));
        out.push_back(kSeparator);
        for (int id = 1; id <= mkdata::kCatalogueRecords; ++id) {
            out.push_back(mkdata::ComponentRank(line, id) == 0 ? "In stock from the start"
                                                               : "Sold by the suppliers");
        }
        out.push_back(kSeparator);
        for (int id = 1; id <= mkdata::kCatalogueRecords; ++id) {
            const int rank = mkdata::ComponentRank(line, id);
            // What the preview shows, capitalised; the name stands above the description.
            std::string shows = PreviewPhrase(k, mkdata::ComponentPreview(line, id)) + ".";
            shows[0] =
                static_cast<char>(shows[0] >= 'a' && shows[0] <= 'z' ? shows[0] - 32 : shows[0]);
            out.push_back(shows);
            out.push_back(std::string("Fits the ") +
                          mkdata::kSlotTitles[k][mkdata::ComponentCategory(line, id)] +
                          " slot of your " + w.product + ".");
            out.push_back("Grade " + std::to_string(rank + 1) + " of its range.");
            out.push_back(rank == 0 ? "Part of the starting design."
                                    : "Better than the grade below it.");
            out.push_back("Higher levels raise its performance.");
            out.push_back(kSeparator);
        }
        out.push_back(kSeparator);
    }
    return out;
}

}  // namespace

MKDATA_GENERATOR(component_texts) {
    const std::vector<std::string> lines = Lines();
    if (lines.size() != 15 + 28 + 1 + 3 * 315) return false;
    const std::string bytes = mkdata::SrcFile(lines);
    bool ok = mkdata::WriteFile(paths.data / "Components.src", bytes);
    // The reader's fuzz seeds: the file whole, and cut inside the second section.
    ok = mkdata::WriteFile(paths.corpus / "component_texts" / "Components.src", bytes) && ok;
    ok = mkdata::WriteFile(paths.corpus / "component_texts" / "cut.src",
                           bytes.substr(0, bytes.size() / 2)) &&
         ok;
    return ok;
}
