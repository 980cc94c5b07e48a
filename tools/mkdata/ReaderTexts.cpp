// The texts of the reader's pages: "email.src" (the default sender of each product line, the
// e-mail caption, the accept and refuse captions and the two answers), "Analyst_Report.src" (the
// title and a subtitle per line), "initialreport2.src" (the research page's second caption per
// line) and the fourteen research report files of each line, "RI1_" to "RI3_". Each report is a
// few hundred bytes of CR LF lines; the history of each line runs past the 1,200 bytes the game
// keeps.
#include <cstdio>
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"

namespace {

// One product line's wording. Entry k of partFiles, partNames and partNotes describes the same
// part, so the three arrays must be reordered together.
struct Line {
    const char* prefix;
    const char* product;  // singular, plural
    const char* plural;
    // The four parts of the product, by the report files of slots 7..10.
    const char* partFiles[4];
    // Used twice in a part's report: in capitals as the title, and as written here in the closing
    // sentence.
    const char* partNames[4];
    // Becomes the first paragraph under the part's title. It passes through Fill like the rest, so
    // it may hold {P} or {Ps}.
    const char* partNotes[4];
    // Slots 11..14: three rivals and the rest of the market, in the line's order.
    const char* marketFiles[4];
};

// The parts are the product design's, by the names its slots give them; the report files keep
// their names.
const Line kLines[] = {
    {"RI1_",
     "phone",
     "phones",
     {"display", "controller", "OS", "batteries"},
     {"display", "case", "keypad software", "battery"},
     {"Colour screens are coming; buyers notice a sharp, bright display first.",
      "A case that sits well in the hand and survives a fall keeps buyers loyal.",
      "Menus that open at once and a keypad that is easy to type on sell phones.",
      "Talk time sells phones: a better battery is the cheapest way to please buyers."},
     {"rivalA", "rivalB", "others", "rivalC"}},
    {"RI2_",
     "console",
     "consoles",
     {"Graphic", "modem", "DVD", "controller"},
     {"3D chip", "module", "disc drive", "game pad"},
     {"Players judge a console by its pictures: the 3D chip is the heart of it.",
      "Expansion modules bring games played over the telephone line; a good one opens the door.",
      "A disc drive that also plays films wins over the rest of the family.",
      "A game pad that sits well in the hand keeps players at the screen for hours."},
     {"rivalA", "rivalB", "rivalC", "others"}},
    {"RI3_",
     "set-top box",
     "set-top boxes",
     {"DVD", "modem", "OS", "graphics"},
     {"disc drive", "module", "system software", "chipset"},
     {"Boxes that play discs replace two machines under the television.",
      "A module with a fast modem brings mail and the web to the living room.",
      "The system software decides which services the box can offer.",
      "Menus and programme guides need a chipset that draws quickly."},
     {"rivalA", "others", "rivalB", "hidden"}},
};

// Works on its own copy of the text, so the shared wording stays as it is for the next product
// line. For the consoles, "The first {Ps} were sold" becomes "The first consoles were sold".
std::string Fill(std::string text, const Line& line) {
    // The two keys cannot be confused, whichever goes first: "{P}" needs its closing brace right
    // after the P, so it does not match inside "{Ps}".
    for (auto [key, value] : {std::pair{"{Ps}", line.plural}, std::pair{"{P}", line.product}}) {
        // The search resumes where the replacement starts, not after it. A product name that
        // itself held the key would therefore be found again and the loop would not end.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
            text.replace(at, std::string(key).size(), value);
    }
    return text;
}

// The paragraphs one a line, a blank line between them.
std::string Report(const std::vector<std::string>& paragraphs, const Line& line) {
    // Holds the finished lines, separators included. {"FINANCE", "", A, B} comes out as five:
    // FINANCE, blank, A, blank, B.
    std::vector<std::string> lines;
    for (const std::string& p : paragraphs) {
        // The empty strings after the titles add nothing, because the separators are made below.
        // Keeping them would put extra blank lines under each title.
        if (p.empty()) continue;
        // The blank goes before every paragraph but the first, so a report neither starts nor ends
        // with an empty line.
        if (!lines.empty()) lines.push_back("");
        // Each paragraph stays one line however long it is; nothing is wrapped here.
        lines.push_back(Fill(p, line));
    }
    return mkdata::SrcFile(lines);
}

// The six tabs: future, history, finance, partnerships, competition, product.
std::vector<std::string> TabReport(int tab) {
    // The numbers are positions in kTabFiles, which names the file each text is written to, so a
    // tab moved here must move there too.
    switch (tab) {
    case 0:
        return {"THE FUTURE", "",
                "The market for {Ps} will grow every year until 2006. Buyers will ask for more "
                "features at lower prices, and the companies that research steadily will lead.",
                "Expect new regions to open up as shops spread around the world, and the "
                "internet to become a shop of its own before long."};
    case 1:
        // Title and seven paragraphs, which Report turns into fifteen lines. The placeholders make
        // the length differ a little from one product line to the next.
        return {"HISTORY",
                "",
                "The first {Ps} were sold a few years ago, mostly to businesses that could pay "
                "for them. They were heavy, expensive and hard to use.",
                "Prices fell quickly once several makers entered the market. Shops began to "
                "carry {Ps} next to television sets and radios, and ordinary families started "
                "to buy them.",
                "By the end of the last decade the market had become a race: every season a "
                "new model, every year a price war. Many small makers gave up; a few large ones "
                "and some bold newcomers remained.",
                "Your company was founded to take part in this race. The board believes that a "
                "well designed {P}, sold in the right regions at the right price, can win a "
                "large share of the market within five years.",
                "The history of the market teaches three lessons. Research pays, but only when "
                "the product reaches the shops. Marketing works best in the regions where "
                "shops carry the product. And money runs out faster than anyone expects: keep "
                "an eye on the bank.",
                "Three rivals lead the market today, each in its own way: one by its size, one "
                "by its speed, one by its daring. The rest is shared by small makers whose "
                "names change every year.",
                "Good luck. The shareholders will follow your figures closely, month after "
                "month, until the end of 2005."};
    case 2:
        return {"FINANCE", "",
                "You start with the cash of the founders. Banks lend against your results, and "
                "shares can be sold when more money is needed.",
                "Watch the monthly costs: salaries and marketing are paid every month, whether "
                "the {Ps} sell or not."};
    case 3:
        return {"PARTNERSHIPS", "",
                "Retail chains and software houses look for partners. An offer arrives by mail "
                "and waits for your answer for about a month.",
                "Accepted offers can open doors; refused ones may go to a rival."};
    case 4:
        return {"COMPETITION", "",
                "Three rivals share most of the market today; many small makers share the "
                "rest. Prices fall when two of them fight for the same shops.",
                "Click a name on the picture to read about each of them."};
    // Reached with tab 5, the last of kTabFiles; any other number outside 0 to 4 would get this
    // page as well.
    default:
        return {"THE PRODUCT", "",
                "Your {P} is made of four parts. Each can be researched and improved by your "
                "staff, and better parts make a better {P} once it is built and tested.",
                "Click a part on the picture to read what buyers expect of it."};
    }
}

// Chooses the page by the file name from Line::marketFiles, since the order of the rivals differs
// between the product lines.
std::vector<std::string> MarketReport(const char* file) {
    // A std::string makes the comparisons below go by the characters; == on two char pointers
    // would compare addresses.
    const std::string f = file;
    if (f == "rivalA")
        return {"RIVAL A", "",
                "The market leader. Large factories and shops in every region; slow to change "
                "its models, but hard to beat on price.",
                "Its {Ps} are sold everywhere, and its name is the one buyers know first."};
    if (f == "rivalB")
        return {"RIVAL B", "",
                "A fast follower that copies the best ideas of the season. Spends heavily on "
                "advertising.",
                "Its {Ps} are rarely the first of their kind, but they are often the best sold."};
    if (f == "rivalC")
        return {"RIVAL C", "",
                "A newcomer with bold designs and little money. Strong in one region, unknown "
                "in the others.",
                "Watch it closely: a newcomer that survives its first year grows fast."};
    if (f == "others")
        return {"THE OTHERS", "",
                "Dozens of small makers share what the three rivals leave. Few of them will "
                "last long.",
                "Together they still sell more {Ps} than any one rival, mostly at low prices."};
    // Every name not matched above ends here. In kLines that is only "hidden" of the set-top
    // boxes, but a misspelt rival would also get this page without an error.
    return {"BEHIND THE SCENES", "",
            "Our sources say a new maker is preparing to enter the market. Nothing more is "
            "known yet.",
            "Keep this page to yourself: the board has not been told."};
}

}  // namespace

// A failure does not stop the run: the remaining files are still attempted, and the result is true
// only if every length check and every write succeeded.
MKDATA_GENERATOR(reader_texts) {
    bool ok = true;
    // The position of a string is its line in the file, so the order matters: three senders in the
    // order of kLines, then the caption, the two choices and the two answers.
    const std::vector<std::string> email = {
        "From: Phone division",
        "From: Console division",
        "From: Set-top box division",
        "Subject:",
        "Accept the offer",
        "Refuse the offer",
        "You have accepted this offer. The partner has been told.",
        "You have refused this offer.",
    };
    // The longest length in bytes allowed for each entry of email, by position. The loop runs over
    // email, so a string added there needs a limit here. The third sender, for instance, has 26
    // bytes against 35.
    const size_t limits[] = {35, 35, 35, 31, 255, 255, 83, 31};
    for (size_t i = 0; i < email.size(); ++i)
        if (email[i].size() > limits[i]) {
            // Counts from 1, as the lines of the file do. The loop carries on, so one run reports
            // each line that is too long.
            std::fprintf(stderr, "mkdata: email.src line %zu is too long\n", i + 1);
            ok = false;
        }
    // The write stands left of && so that it still happens when ok is already false; the other way
    // round, the first failure would skip every later file.
    ok = mkdata::WriteFile(paths.data / "email.src", mkdata::SrcFile(email)) && ok;
    // After the title the subtitles follow the order of kLines: phones, consoles, set-top boxes.
    ok = mkdata::WriteFile(paths.data / "Analyst_Report.src",
                           mkdata::SrcFile({"Analyst report", "Mobile telephones", "Game consoles",
                                            "Set-top boxes"})) &&
         ok;
    // One caption per product line with no title before them, so the phone's is the first line
    // here but the second in the analyst's file.
    ok = mkdata::WriteFile(paths.data / "initialreport2.src",
                           mkdata::SrcFile({"Phone market 2001", "Console market 2001",
                                            "Set-top market 2001"})) &&
         ok;

    // Entry i is the file name of TabReport(i).
    static const char* const kTabFiles[] = {"future",       "history",     "finance",
                                            "partnerships", "competition", "product"};
    // Each pass writes fourteen files: six tabs, four parts and four market pages. They share one
    // prefix, so a name used twice within a product line would overwrite the earlier report.
    for (const Line& line : kLines) {
        // Joins prefix, name and ending, as in "RI1_future.src", and records a failed write in the
        // generator's own ok, which it captures by reference.
        auto put = [&](const std::string& name, const std::string& bytes) {
            ok =
                mkdata::WriteFile(paths.data / (std::string(line.prefix) + name + ".src"), bytes) &&
                ok;
        };
        for (int tab = 0; tab < 6; ++tab) put(kTabFiles[tab], Report(TabReport(tab), line));
        // The file takes its name from partFiles and its wording from partNames, and the two may
        // differ: the phone's "controller" report is titled CASE.
        for (int k = 0; k < 4; ++k) {
            std::string title = line.partNames[k];
            // Raises only the letters a to z, by the 32 that separates the cases in ASCII. Digits
            // and spaces stay, so "3D chip" becomes "3D CHIP".
            for (char& c : title) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            // The part's name is joined in here, while {P} is left for Report to fill: "improve
            // the 3D chip of your console step by step".
            put(line.partFiles[k],
                Report({title, "", line.partNotes[k],
                        "Our researchers can improve the " + std::string(line.partNames[k]) +
                            " of your {P} step by step; each step costs time and money."},
                       line));
        }
        // The name serves twice, as the end of the file name and as the key by which MarketReport
        // picks the text.
        for (const char* f : line.marketFiles) put(f, Report(MarketReport(f), line));
    }
    return ok;
}
