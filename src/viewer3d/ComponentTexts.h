// The product design screen's texts, read for the game's product line from "Components.src":
// three blocks of five page titles, 28 lines shared by every line, a separator, then one section
// of 315 lines per product line with the 39 components' names, availability texts and
// descriptions.
#pragma once

#include <cstdio>

#include "shell/Types.h"

constexpr int kTextLength = 256;       // 255 characters and the terminator
constexpr int kComponentTextIds = 40;  // ids 1..39; 0 stays empty
constexpr int kDescriptionLines = 5;
constexpr int kSectionLines = 315;

struct ProductScreenTexts {
    using Text = char[kTextLength];

    // Slots 0..3, then the overview.
    Text pageTitles[5];
    // The overview page.
    Text overviewSubtitle;
    Text nameCaption;
    Text overviewUnitCostCaption;
    Text developmentCostCaption;
    Text statusCaption;
    Text productStatus[3];  // by the own company's test-ready latch
    // The browser.
    Text browserSubtitle;
    Text listCaptions[2];
    Text browserComponentCaption;
    Text browserAvailabilityCaption;
    Text browserDescriptionCaption;
    Text browserLevelCaption;
    // One line shown by both the browser's and the slot page's unit cost labels.
    Text unitCostCaption;
    // The slot page.
    Text slotSubtitle;
    Text slotComponentCaption;
    Text slotAvailabilityCaption;
    Text progressCaption;
    Text slotDescriptionCaption;
    Text slotLevelCaption;
    Text changeCaption;
    // Statuses 1 and 2 of a component (status 3 shows the component's own text).
    Text status1Text;
    Text status2Text;
    Text levelNames[4];  // levels 1..3; level 0 has an empty name
    // Per component id.
    Text componentNames[kComponentTextIds];
    Text availabilityTexts[kComponentTextIds];
    Text descriptions[kComponentTextIds][kDescriptionLines];
};

extern ProductScreenTexts g_productTexts;

// Empties every text, then reads the open file from its position; the file stays open. A short
// file leaves the texts it does not reach empty. Another product line than 0..2 reads only the
// shared lines.
void ReadComponentTexts(std::FILE* file, i32 productLine, ProductScreenTexts& texts);
// Opens "Components.src" of the data folder and reads it; false (texts empty) when it is missing.
bool LoadComponentTexts(i32 productLine, ProductScreenTexts& texts);
