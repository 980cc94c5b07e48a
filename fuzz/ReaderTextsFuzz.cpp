// The message reader's text files on any bytes: the research page's captions, its fourteen
// report texts of each product line and its second caption, all reading the same file. Every
// text ends inside its slot.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "TempData.h"
#include "screens/mail/MessgScreen.h"
#include "screens/mail/ResearchReports.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

template <int N, int M>
void CheckTexts(const char (&texts)[N][M]) {
    for (const auto& t : texts) Check(std::memchr(t, '\0', M) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::TempData& temp = fuzz::TempData::Get();
    static const bool aliased = [&temp] {
        temp.Alias("initialreport2.src", "initialreport.src");
        for (i32 line = 0; line < 3; ++line)
            for (i32 slot = 1; slot <= kResearchReportCount; ++slot)
                temp.Alias(ResearchReportFile(line, slot), "initialreport.src");
        return true;
    }();
    (void)aliased;
    if (!temp.Write("initialreport.src", data, size)) return 0;

    std::memset(g_researchCaptions, 0, sizeof g_researchCaptions);
    g_messgScreen.LoadTexts();
    CheckTexts(g_researchCaptions);
    for (i32 line = -1; line <= 3; ++line) {
        LoadResearchReports(line);
        CheckTexts(g_researchReports);
        CheckTexts(g_researchCaptions);
    }
    return 0;
}
