// The scenario books of the three product lines, "book1.txt" to "book3.txt": one event a record,
// 22 tab-separated fields (a tab after every text field), LF records, in month order, ids unique
// in 1..500 and nothing in month 0, which no month step reaches. The same small story is told for
// each line, with the line's own product; it goes through every mechanism of the events: news of
// several kinds, an offer whose answer a later event reads to wake one of two dormant follow-ups,
// temporary and permanent effects, probabilities 0 and 100 and ranked conditions. Also the seed
// inputs of the book reader's fuzz target.
#include <iterator>
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"
#include "NewsSenders.h"

namespace {

struct BookEvent {
    int month;
    const char* subject;
    const char* shortText;
    const char* body;
    int kind;
    int senderA, senderB;
    int dormant, slot1Only, region;
    double probability;
    int condition, threshold, comparison;
    int effect;
    double factor;
    int wokenAccept, wokenRefuse, months;
};

// The offer sits at index 3; its id names event 12, which reads the answer and wakes event 15
// (accepted) or 16 (refused or expired).
constexpr int kOfferIndex = 3;
constexpr int kAnswerEvent = 12;
constexpr int kAcceptFollowUp = 15;
constexpr int kRefuseFollowUp = 16;

// {P} is the product, {Ps} its plural. Conditions: 101 revenue, 102 marketing, 103 price (8 =
// cheapest), 104/105 distribution, 106 quality, 107..110 components, 112 share, 113 never,
// 115 mood, 116 appeal; comparison 1 "rank at least", -1 "at most".
// Text news name their page's picture by a number of the News folder (NewsSenders.h), but the
// street paper's second page, which shows none, and the gossip page's "0", which shows the
// withheld photo. The radio report names its sound, the television reports their videos.
const BookEvent kStory[] = {
    {1, "Welcome to the board", "",
     "The shareholders welcome you as head of the company. Hire "
     "staff, design a {P} and find the shops that will sell it.",
     51, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 1, 0, 0, 0},
    {1, "Central bank raises its rates", "Loans cost more for a while",
     "The central bank has raised its key rate. Bank loans will be dearer for some months.", 11, 61,
     0, 0, 0, 5, 100, 0, 0, 0, 13, 1.5, 0, 0, 1},
    {2, "Analysts praise the market leaders", "The two biggest sellers gain attention",
     "Market analysts single out the two companies with the highest revenue. Their marketing "
     "draws more attention from now on.",
     14, 62, 0, 0, 0, 5, 100, 101, 7, 1, 102, 1.15, 0, 0, 0},
    {2, "A retail chain proposes a partnership", "",
     "A large retail chain offers to carry your "
     "{Ps} in all its shops. It expects an answer within the month.",
     52, 1, 0, 0, 1, 5, 100, 0, 0, 0, 0, 1, 0, 0, 0},
    {3, "Component shortage", "Makers of low-quality {Ps} hit hardest",
     "A shortage of parts strikes the companies whose {Ps} rank lowest in quality. Their test "
     "results suffer for a while.",
     15, 63, 0, 0, 0, 5, 50, 106, 3, -1, 106, 0.9, 0, 0, 2},
    {4, "Surprise guest at the trade fair", "",
     "A film star shows a {P} at the trade fair. Such "
     "luck hardly ever happens.",
     16, 64, 0, 0, 0, 5, 0, 101, 1, 1, 116, 1.5, 0, 0, 0},
    {4, "Price war", "The cheapest {Ps} win shelf space",
     "Shops give more room to the three cheapest {Ps} on the market for a few months.", 12, 0, 0, 0,
     0, 5, 100, 103, 6, 1, 112, 1.1, 0, 0, 3},
    {5, "Buyers fall for one {P}", "",
     "One {P} is the talk of the town. The most appealing "
     "product gains even more appeal.",
     18, 0, 0, 0, 0, 5, 75, 116, 8, 1, 116, 1.05, 0, 0, 0},
    {5, "Quarterly analyst report", "",
     "The analysts' view of the {P} market after the first "
     "months of the year.",
     17, 0, 0, 0, 0, 5, 100, 0, 0, 0, 0, 1, 0, 0, 0},
    {5, "Software update for your {P}", "",
     "Our software partner has improved the programs of "
     "your {P}. Its fourth component performs better.",
     51, 1, 0, 0, 1, 5, 100, 110, 1, 1, 110, 1.05, 0, 0, 0},
    {6, "Consumer magazine review", "The best distributed {Ps} are reviewed",
     "A consumer magazine reviews the {Ps} found in most shops, and shoppers follow.", 11, 65, 0, 0,
     0, 5, 100, 105, 5, 1, 105, 1.1, 0, 0, 2},
    {6, "Staff morale survey", "Unhappy teams grow unhappier",
     "A survey of the companies with the lowest staff morale makes the headlines.", 14, 66, 0, 0, 0,
     5, 100, 115, 4, -1, 115, -0.5, 0, 0, 1},
    {7, "The retail chain makes its choice", "",
     "The retail chain has taken its decision on the "
     "partnership it proposed.",
     51, 0, 0, 0, 0, 5, 100, 0, 0, 0, 0, 1, kAcceptFollowUp, kRefuseFollowUp, 0},
    {8, "Holiday season", "Shoppers buy more {Ps}",
     "The holiday season brings more buyers into the shops in every region.", 15, 67, 0, 0, 0, 5,
     100, 0, 0, 0, 20, 1.2, 0, 0, 1},
    {9, "Marketing awards", "The boldest campaigns are rewarded",
     "The two companies with the strongest marketing win this year's awards; their campaigns "
     "work better from now on.",
     12, 0, 0, 0, 0, 5, 100, 102, 7, 1, 101, 1.1, 0, 0, 0},
    {10, "First orders from the retail chain", "",
     "The partnership you accepted is under way: "
     "the chain's shops now carry your {Ps}.",
     51, 0, 0, 1, 1, 5, 100, 104, 0, 1, 104, 1.25, 0, 0, 0},
    {10, "The retail chain signs with a rival", "",
     "Without your answer the retail chain has "
     "signed with the company that spends most on its shops.",
     11, 68, 0, 1, 0, 5, 100, 104, 8, 1, 104, 1.1, 0, 0, 0},
    {10, "On the radio: {Ps} sell well", "BBQ Radio's market report",
     "BBQ Radio looks at the shops before the holidays.", 21, mkdata::kNewsSoundSender, 0, 0, 0, 5,
     100, 0, 0, 0, 0, 1, 0, 0, 0},
    {11, "On television: inside a {P} factory", "",
     "BBQ television visits a factory where "
     "{Ps} are built.",
     31, mkdata::kNewsVideoSender, 0, 0, 0, 5, 100, 0, 0, 0, 0, 1, 0, 0, 0},
    {12, "New year outlook", "Cheaper money",
     "The central bank lowers its rates for the start "
     "of the year.",
     16, 69, 0, 0, 0, 5, 100, 0, 0, 0, 13, 0.8, 0, 0, 2},
    {13, "Vale TV: the {P} year in pictures", "",
     "Vale TV looks back on a busy year for the "
     "makers of {Ps}.",
     32, mkdata::kValeVideoSender, 0, 0, 0, 5, 100, 0, 0, 0, 0, 1, 0, 0, 0},
    {18, "The market matures", "Leaders streamline their work",
     "The companies with the largest market shares get more out of their teams.", 14, 73, 0, 0, 0,
     5, 100, 112, 6, 1, 111, 1.1, 0, 0, 0},
    {24, "Rumours of a merger", "", "Rumours of a merger come to nothing.", 11, 74, 0, 0, 0, 5, 100,
     113, 1, 1, 101, 2.0, 0, 0, 0},
    {30, "Half-time analyst report", "",
     "The analysts look back on the first years of the {P} "
     "market.",
     17, 0, 0, 0, 0, 5, 100, 0, 0, 0, 0, 1, 0, 0, 0},
    {36, "Industry consolidation", "The weakest cases fall behind",
     "The companies whose first component ranks lowest see it perform worse.", 18, 75, 0, 0, 0, 5,
     100, 107, 2, -1, 107, 0.95, 0, 0, 0},
};

struct Line {
    const char* file;
    const char* product;
    const char* plural;
    int firstId;  // record k gets firstId + k, but the offer, whose id is its answer's index
};

const Line kLines[] = {
    {"book1.txt", "phone", "phones", 100},
    {"book2.txt", "console", "consoles", 200},
    {"book3.txt", "set-top box", "set-top boxes", 300},
};

std::string Fill(const char* text, const Line& line) {
    std::string out = text;
    for (auto [key, value] : {std::pair{"{Ps}", line.plural}, std::pair{"{P}", line.product}}) {
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at))
            out.replace(at, std::string(key).size(), value);
    }
    return out;
}

using mkdata::TabNumber;

// clang-format off
std::vector<std::string> Fields(int id, const BookEvent& e, const Line& line) {
    return {TabNumber(id),           TabNumber(e.month),       Fill(e.subject, line),
            Fill(e.shortText, line), Fill(e.body, line),       TabNumber(e.kind),
            TabNumber(e.senderA),    TabNumber(e.senderB),     TabNumber(0),
            TabNumber(e.dormant),    TabNumber(e.slot1Only),   TabNumber(e.region),
            TabNumber(e.probability), TabNumber(e.condition),  TabNumber(e.threshold),
            TabNumber(e.comparison), TabNumber(e.effect),      TabNumber(e.factor),
            TabNumber(e.wokenAccept), TabNumber(e.wokenRefuse), TabNumber(e.months),
            TabNumber(0)};
}
// clang-format on

std::string Book(const Line& line) {
    std::string out;
    int k = 0;
    for (const BookEvent& e : kStory) {
        const int id = k == kOfferIndex ? kAnswerEvent : line.firstId + k;
        out += mkdata::TabRecord(Fields(id, e, line), false, "\n");
        ++k;
    }
    return out;
}

// What the reader must cut, refuse or survive.
bool WriteHostile(const mkdata::Paths& paths) {
    const auto dir = paths.corpus / "book";
    const Line& line = kLines[0];
    bool ok = true;
    auto put = [&](const char* name, const std::string& bytes) {
        ok = mkdata::WriteFile(dir / name, bytes) && ok;
    };
    std::string many;
    for (int k = 0; k < 121; ++k)
        many += mkdata::TabRecord(Fields(1 + k, kStory[k % std::size(kStory)], line), false, "\n");
    put("too_many.txt", many);
    BookEvent offer = kStory[kOfferIndex];
    BookEvent woken = kStory[kAnswerEvent];
    woken.wokenAccept = 200;
    woken.wokenRefuse = -3;
    BookEvent unknown = kStory[2];
    unknown.condition = 999;
    unknown.region = 9;
    const std::string longText(3000, 'x');
    BookEvent longOne = kStory[0];
    longOne.subject = longText.c_str();
    longOne.body = longText.c_str();
    put("hostile.txt", mkdata::TabRecord(Fields(300, offer, line), false, "\n") +
                           mkdata::TabRecord(Fields(7, woken, line), false, "\n") +
                           mkdata::TabRecord(Fields(7, unknown, line), false, "\n") +
                           mkdata::TabRecord(Fields(0, longOne, line), false, "\n") +
                           mkdata::TabRecord(Fields(900, kStory[1], line), false, "\n"));
    return ok;
}

}  // namespace

MKDATA_GENERATOR(scenario_books) {
    bool ok = true;
    for (const Line& line : kLines) {
        const std::string bytes = Book(line);
        ok = mkdata::WriteFile(paths.data / line.file, bytes) && ok;
    }
    // The books share their layout: one seed is enough, and the replay cuts it at every length.
    ok = mkdata::WriteFile(paths.corpus / "book" / kLines[0].file, Book(kLines[0])) && ok;
    return WriteHostile(paths) && ok;
}
