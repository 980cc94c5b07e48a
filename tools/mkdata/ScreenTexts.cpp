// Shared texts of the desk and the office: "vdeskhlp.src", the desk's seven help lines (office,
// main menu, inbox, product design, marketing, world map, finance), and "taches.src", the 33
// task names the office shows for its items.
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"

MKDATA_GENERATOR(desk_help_lines) {
    const std::vector<std::string> lines = {
        "Office: hire your staff and furnish the premises",
        "Main menu: options, credits and leaving the game",
        "Inbox: read your mail, the news and the reports",
        "Product design: choose the components of your product",
        "Marketing: budgets and prices in each region",
        "World map: open new regions and follow your shops",
        "Finance: loans, shares and your accounts",
    };
    return mkdata::WriteFile(paths.data / "vdeskhlp.src", mkdata::SrcFile(lines));
}

MKDATA_GENERATOR(task_names) {
    // Entry k by what the office shows it for: the department of an item (0..8), the region of
    // a distribution item (9..13), the marketing budget (14, 15), the component category of
    // research and development by product line (16..27) and the standing spots and desks.
    // clang-format off
    const std::vector<std::string> lines = {
        "Research", "Development", "Break room", "Distribution", "Marketing",
        "Customer service", "Finance", "Recruiting", "Management",
        "Region: Europe", "Region: North America", "Region: Asia", "Region: Rest of the world",
        "Region: Internet sales", "Advertising budget", "Promotion budget",
        "Phone case", "Phone display", "Phone software", "Phone battery",
        "Console 3D chip", "Console drive", "Console game pad", "Console module",
        "Box chipset", "Box drive", "Box software", "Box module",
        "Taking a break", "Product testing", "Production", "Open-space desk B", "Open-space desk A",
    };
    // clang-format on
    if (lines.size() != 33) return false;
    return mkdata::WriteFile(paths.data / "taches.src", mkdata::SrcFile(lines));
}
