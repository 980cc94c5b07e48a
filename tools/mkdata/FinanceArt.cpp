// The finance screen's data at the root: "z_Fina.tga", four framed charts with their grid (the
// charts' lefts 85 and 445, tops 54 and 308, bottoms 241 and 495, 240 pixels for 13 months)
// and "financetitles.src", the screen's 36 text lines.
#include <string>
#include <vector>

#include "Formats.h"
#include "Generator.h"
#include "Label.h"

namespace {

using mkdata::Picture;
using mkdata::Rgb;

constexpr int kChartWidth = 240, kChartHeight = 187;

struct Chart {
    int left, top;
};

void DrawChart(Picture& p, const Chart& c) {
    const int bottom = c.top + kChartHeight;
    // The charts' lines fade from this colour into their own.
    p.FillRect(c.left, c.top, kChartWidth + 1, kChartHeight + 1, Rgb{0, 86, 38});
    for (int x = c.left; x <= c.left + kChartWidth; x += 20)
        p.FillRect(x, c.top, 1, kChartHeight + 1, Rgb{0, 104, 50});
    for (int i = 1; i < 4; ++i)
        p.FillRect(c.left, c.top + kChartHeight * i / 4, kChartWidth + 1, 1, Rgb{0, 104, 50});
    p.FrameRect(c.left - 2, c.top - 2, kChartWidth + 5, kChartHeight + 5, 2, Rgb{150, 170, 200});
    // A tick under every month.
    for (int x = c.left; x <= c.left + kChartWidth; x += 20)
        p.FillRect(x, bottom + 3, 1, 4, Rgb{150, 170, 200});
}

}  // namespace

MKDATA_GENERATOR(finance_art) {
    Picture p(800, 600);
    p.VerticalGradient(Rgb{22, 26, 44}, Rgb{12, 14, 26});
    // The titles above the charts name their lines, in the lines' colours: the charts carry no
    // words of their own for a line or its label to run over.
    const Chart charts[] = {{85, 54}, {445, 54}, {445, 308}, {85, 308}};
    for (const Chart& c : charts) DrawChart(p, c);
    mkdata::DrawLabel(p, 735, 28, 18, "Finance", Rgb{200, 210, 240}, true, true);
    return mkdata::WriteFile(paths.data / "z_Fina.tga", mkdata::TgaFile(p));
}

MKDATA_GENERATOR(finance_texts) {
    const std::vector<std::string> lines = {
        "Revenue",
        "Result",
        "Cash",
        "Units sold",
        "Market index",
        "Share value",
        "Bank loan",
        "The bank lends you money",
        "at a rate set by your results",
        "and by the debt you carry.",
        "Amount to borrow",
        "Credit limit",
        "Interest rate (%)",
        "Refused: the bank will not lend that.",
        "Debt after the loan",
        "Monthly repayments",
        "Investors",
        "Investors buy a part of",
        "your company at a price",
        "that follows your revenue.",
        "Share to sell",
        "Share you keep",
        "Price offered",
        "Offer",
        "Investors' offer",
        "Stock market",
        "List your company and sell",
        "shares at the quoted price;",
        "once listed, sell more.",
        "Your shares on the market",
        "Share to sell",
        "Share you keep",
        "Gross proceeds",
        "A listing needs a monthly revenue above 8,000,000 and costs a fee of 1,000,000 or more.",
        "A loan is repaid with its interest in 24 monthly instalments.",
        "Investors never take the majority: you keep more than half of your company.",
    };
    if (lines.size() != 36) return false;
    return mkdata::WriteFile(paths.data / "financetitles.src", mkdata::SrcFile(lines, "\n"));
}
