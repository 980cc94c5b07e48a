// The office screen's texts at the data root, LF only: the staff's name pools ("TeamNames.src"
// 400 surnames, "FeminineNames.src" and "MasculineNames.src" 150 first names each, made-up
// names built from syllables), the person file's "Speciality.src" (pair q names the specialty
// of code 10q), "Mind.src" (25 pairs, five per personality), "Moral.src" (five moods, very
// unhappy to very happy), and the captions of "CV.src" and "Staff.src".
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"

namespace {

// A name of two or three syllables, capitalised, from a counter walked through the syllables.
std::string MadeUpName(unsigned n, const std::vector<std::string>& first,
                       const std::vector<std::string>& middle,
                       const std::vector<std::string>& last) {
    // The counter is read like a number with mixed digits: the remainder picks the first syllable,
    // the quotient the rest. No list may be empty, since its size is a divisor, and first
    // syllables must begin with a lower-case ASCII letter for the capital to come out right.
    // Counter 31 with the surname lists gives remainder 15, "wil", and quotient 1, which adds "a"
    // and "den": "Wiladen".
    std::string name = first[n % first.size()];
    n /= static_cast<unsigned>(first.size());
    // One quotient in three gets a middle syllable; the others make two-syllable names.
    if (n % 3 == 1) name += middle[(n / 3) % middle.size()];
    // The index runs 0, 1, 3, 4, 6, 7 as the quotient grows, so some endings wait for a later
    // round: with 14 endings, "ford" at index 2 first comes at quotient 11, where 5 + 11 = 16
    // wraps to 2.
    name += last[(n / 2 + n) % last.size()];
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    // The longest name the present lists can give has ten letters (3 + 2 + 5), well below the cap.
    return name.size() > 29 ? name.substr(0, 29) : name;
}

// The counter moves on by the stride, and by one more at every seventh name, so no counter value
// comes twice; the names themselves are not compared. With strides below the 16 first syllables,
// neighbours in a pool start differently. Nothing is random: the same lists and stride give the
// same pool on each run.
std::vector<std::string> Names(unsigned count, unsigned stride,
                               const std::vector<std::string>& first,
                               const std::vector<std::string>& middle,
                               const std::vector<std::string>& last) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < count; ++i)
        out.push_back(MadeUpName(i * stride + i / 7, first, middle, last));
    return out;
}

bool Write(const mkdata::Paths& paths, const char* name, const std::vector<std::string>& lines) {
    return mkdata::WriteFile(paths.data / name, mkdata::SrcFile(lines, "\n"));
}

}  // namespace

MKDATA_GENERATOR(office_name_pools) {
    // The size and order of these lists are part of the result: adding one first syllable changes
    // the divisor and so renames most of the pool.
    const std::vector<std::string> start = {"bar", "cor", "dal", "fen", "gar", "hol", "ker", "lin",
                                            "mor", "nor", "pel", "ros", "sal", "tor", "ven", "wil"};
    const std::vector<std::string> mid = {"a", "e", "i", "o", "en", "ar"};
    const std::vector<std::string> end = {"by",    "den",   "ford", "ham",  "ley",
                                          "mont",  "ton",   "well", "wick", "son",
                                          "stone", "field", "more", "croft"};
    const std::vector<std::string> womanStart = {"a",  "be", "cla", "de", "e",  "fi", "ga", "i",
                                                 "jo", "ka", "li",  "ma", "no", "ro", "sa", "ve"};
    const std::vector<std::string> womanMid = {"la", "ri", "na", "mi"};
    const std::vector<std::string> womanEnd = {"na",  "ra",  "lia", "ne",  "sa",
                                               "tte", "lle", "da",  "nia", "ssa"};
    const std::vector<std::string> manStart = {"al",  "bor", "cal", "dor", "ed",  "fal",
                                               "gor", "hal", "iv",  "jor", "kal", "leo",
                                               "mar", "nil", "os",  "per"};
    const std::vector<std::string> manMid = {"a", "i", "o", "e"};
    const std::vector<std::string> manEnd = {"an",  "ert", "ic",  "on", "us",
                                             "and", "win", "ald", "en", "or"};
    bool ok = Write(paths, "TeamNames.src", Names(400, 3, start, mid, end));
    // The &= still calls Write after an earlier failure, so each pool is attempted and the result
    // is true only if all three were written.
    ok &= Write(paths, "FeminineNames.src", Names(150, 5, womanStart, womanMid, womanEnd));
    ok &= Write(paths, "MasculineNames.src", Names(150, 7, manStart, manMid, manEnd));
    return ok;
}

// These texts are found by position, so entries must keep their places. In the specialities,
// "Production" is entry 14, hence pair 7 and code 70; the "(none)" pair holds the place of code
// 50, and without it "Recruiting" would slide from 60 to 50.
MKDATA_GENERATOR(office_person_texts) {
    // Pair q for the specialty code 10q; 50 is no specialty the generation gives.
    const std::vector<std::string> speciality = {
        "Research",     "new components",      "Marketing",        "budgets and campaigns",
        "Distribution", "shops and regions",   "Customer service", "in the regions",
        "Finance",      "accounts and rating", "(none)",           "",
        "Recruiting",   "finds new staff",     "Production",       "makes the product",
        "Management",   "leads the company",   "Development",      "and product testing",
    };
    const char* const kinds[5] = {"Easy-going", "Steady", "Keen", "Driven", "Restless"};
    const char* const notes[5] = {"likes a quiet desk", "works well in a team", "learns quickly",
                                  "wants to be paid well", "gets bored easily"};
    std::vector<std::string> mind;
    // The kind changes every five pairs and the note with each pair: m = 13 gives kinds[2],
    // "Keen", with notes[3], "wants to be paid well". The two lines of a pair must stay next to
    // each other.
    for (int m = 0; m < 25; ++m) {
        mind.push_back(kinds[m / 5]);
        mind.push_back(notes[m % 5]);
    }
    // The same order, from worst to best, as the five "smiley" bubbles in OfficeMarkers.cpp.
    const std::vector<std::string> moral = {"Very unhappy", "Unhappy", "Content", "Happy",
                                            "Very happy"};
    bool ok = Write(paths, "Speciality.src", speciality);
    ok &= Write(paths, "Mind.src", mind);
    ok &= Write(paths, "Moral.src", moral);
    return ok;
}

// The size check comes before either write, so a wrong count leaves both files untouched. It
// catches a forgotten comma, which would silently join two neighbouring captions into one, but not
// two captions swapped. A caption added on purpose needs its count changed too.
MKDATA_GENERATOR(office_panel_texts) {
    const std::vector<std::string> cv = {
        "No candidate for this post",
        "Candidates",
        "Name",
        "Speciality",
        "Mind",
        "Morale",
        "Skill",
        "Asked salary",
        "Person file",
        "Salary",
        "Notes",
        "Fire this person",
        "Salaries: $ 10,000 to $ 499,999",
    };
    // clang-format off
    const std::vector<std::string> staff = {
        "Open space",
        "Coffee machine", "Snack bar", "Restaurant",
        "Cafe", "Level", "Price:", "Per month:",
        "Production desks",
        // The figures of the two kinds of workplace a seat takes.
        "Desk B (three seats)", "Each seat: $ 1,000,000.00", "Each seat a month: $ 70,000.00", "Seats to add or remove:",
        "Desk A (three seats)", "Each seat: $ 8,000,000.00", "Each seat a month: $ 300,000.00", "Seats to add or remove:",
        "+", "-",
        "Product",
        "Product panel",
        "Launch the product",
        "Start selling in your regions",
        "Expected income a month:",
        "Not known yet",
        "Income waiting:",
    };
    // clang-format on
    if (cv.size() != 13 || staff.size() != 26) return false;
    // A failure here does not keep "Staff.src" from being tried; it only makes the generator
    // return false.
    bool ok = Write(paths, "CV.src", cv);
    ok &= Write(paths, "Staff.src", staff);
    return ok;
}
