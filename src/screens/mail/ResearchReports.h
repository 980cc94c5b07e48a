// The texts of the reader's research and analyst pages: the research page's eight captions, the
// fourteen research report texts of the product line, read when a new game is set up, and the
// research page's second caption, which each line words its own way.
#pragma once

#include "shell/Types.h"

inline constexpr int kResearchCaptionCount = 8;
inline constexpr int kResearchCaptionSize = 256;  // 255 characters and a terminator
inline constexpr int kResearchReportCount = 14;
inline constexpr int kResearchReportSize = 1500;
inline constexpr int kResearchReportRead = 1200;  // bytes of a file kept, at most

// Lines 1 and 2: the two captions of the page; lines 3 to 8: the captions of its six tabs.
extern char g_researchCaptions[kResearchCaptionCount][kResearchCaptionSize];
// Slot k (1..14) is g_researchReports[k - 1]: 1..6 the tabs' texts, 7..10 the product's parts,
// 11..14 the rival reports.
extern char g_researchReports[kResearchReportCount][kResearchReportSize];

// The file of report slot k (1..14) of a product line (0..2); null outside them.
const char* ResearchReportFile(i32 productLine, i32 slot);

// The fourteen files of the line, each cut to 1,200 bytes as they are (a missing one leaves an
// empty text), then line (line + 1) of "initialreport2.src" as the second caption (kept when
// the file or the line is missing). A line outside 0..2 changes nothing.
void LoadResearchReports(i32 productLine);
