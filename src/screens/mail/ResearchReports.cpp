/*
 * Maps a product line to its report files through one table and reads them into fixed global
 * buffers. A load fills the report slots first and the caption after them, so loading another line
 * replaces the texts of the one before. Callers count slots from 1, while the table and the
 * buffers count from 0.
 */
#include "screens/mail/ResearchReports.h"

#include <cstdio>
#include <cstring>

#include "shell/DataFiles.h"

// LoadResearchReports writes row 1 alone, the page's second caption.
constinit char g_researchCaptions[kResearchCaptionCount][kResearchCaptionSize] = {};
constinit char g_researchReports[kResearchReportCount][kResearchReportSize] = {};

namespace {

constexpr i32 kLineCount = 3;
constexpr const char* kCaptionFile = "initialreport2.src";

// By slot: the six tabs, the product's four parts, then the rivals and the rest of the market.
constexpr const char* kReportFiles[kLineCount][kResearchReportCount] = {
    {"RI1_future.src", "RI1_history.src", "RI1_finance.src", "RI1_partnerships.src",
     "RI1_competition.src", "RI1_product.src", "RI1_display.src", "RI1_controller.src",
     "RI1_OS.src", "RI1_batteries.src", "RI1_rivalA.src", "RI1_rivalB.src", "RI1_others.src",
     "RI1_rivalC.src"},
    {"RI2_future.src", "RI2_history.src", "RI2_finance.src", "RI2_partnerships.src",
     "RI2_competition.src", "RI2_product.src", "RI2_Graphic.src", "RI2_modem.src", "RI2_DVD.src",
     "RI2_controller.src", "RI2_rivalA.src", "RI2_rivalB.src", "RI2_rivalC.src", "RI2_others.src"},
    {"RI3_future.src", "RI3_history.src", "RI3_finance.src", "RI3_partnerships.src",
     "RI3_competition.src", "RI3_product.src", "RI3_DVD.src", "RI3_modem.src", "RI3_OS.src",
     "RI3_graphics.src", "RI3_rivalA.src", "RI3_others.src", "RI3_rivalB.src", "RI3_hidden.src"},
};

}  // namespace

const char* ResearchReportFile(i32 productLine, i32 slot) {
    if (productLine < 0 || productLine >= kLineCount || slot < 1 || slot > kResearchReportCount)
        return nullptr;
    return kReportFiles[productLine][slot - 1];
}

void LoadResearchReports(i32 productLine) {
    if (productLine < 0 || productLine >= kLineCount) return;
    for (i32 k = 0; k < kResearchReportCount; ++k) {
        char* slot = g_researchReports[k];
        // Emptied before the file is opened, so that a missing file does not leave the text of an
        // earlier line here.
        slot[0] = '\0';
        std::FILE* f = OpenDataFile(kReportFiles[productLine][k], "rb", kDataRoot);
        if (!f) continue;
        // At most 1200 bytes go into a slot of 1500, so the terminator at slot[n] stays inside it.
        const size_t n = std::fread(slot, 1, kResearchReportRead, f);
        slot[n] = '\0';
        std::fclose(f);
    }
    std::FILE* f = OpenDataFile(kCaptionFile, "r", kDataRoot);
    if (!f) return;
    char line[kResearchCaptionSize];
    bool found = false;
    for (i32 k = 0; k <= productLine; ++k) {
        if (ReadLine(f, line, sizeof line) == 0 && std::feof(f)) break;
        found = k == productLine;
    }
    std::fclose(f);
    // The caption is replaced only once its line has been read. Both buffers are
    // kResearchCaptionSize bytes, so the whole buffer can be copied.
    if (found) std::memcpy(g_researchCaptions[1], line, sizeof line);
}
