// The layout the sample component catalogues share with the texts that name their components:
// each line's category of every id, its starting design and the preview model ids each category
// shows, so that "Components.src" names what the catalogue's preview actually draws.
#pragma once

#include <vector>

namespace mkdata {

constexpr int kCatalogueRecords = 39;
constexpr int kCatalogueCategories = 4;
constexpr int kCatalogueLines = 3;

struct LineCatalogue {
    const char* file;
    const char* categories;              // the category of ids 1..39
    int startIds[kCatalogueCategories];  // the starting design, available from month 0
    // Preview model ids per category; each draws every face with a texture of its own row on this
    // line, so a component shows even when it is the only one in the scene.
    std::vector<int> previews[kCatalogueCategories];
};

const LineCatalogue& CatalogueLine(int line);

// The page title of each slot of each line, as "Components.src" gives it and the slot pictures
// show it. A slot tab's face is shared by lines (ButtonFaces.h): the set-top box's parts stand in
// the slots whose faces name them.
inline constexpr const char* kSlotTitles[kCatalogueLines][kCatalogueCategories] = {
    {"Case", "Display", "Software", "Battery"},
    {"3D Chip", "Drive", "Game Pad", "Module"},
    {"Chipset", "Software", "Module", "Drive"},
};

inline int ComponentCategory(const LineCatalogue& line, int id) {
    return line.categories[id - 1] - '0';
}

// The starting component ranks 0 in its category; the others rank by id after it.
inline int ComponentRank(const LineCatalogue& line, int id) {
    const int category = ComponentCategory(line, id);
    if (line.startIds[category] == id) return 0;
    int rank = 1;
    for (int other = 1; other < id; ++other) {
        if (ComponentCategory(line, other) == category && line.startIds[category] != other) ++rank;
    }
    return rank;
}

inline int ComponentPreview(const LineCatalogue& line, int id) {
    const std::vector<int>& previews = line.previews[ComponentCategory(line, id)];
    return previews[static_cast<size_t>(ComponentRank(line, id)) % previews.size()];
}

}  // namespace mkdata
