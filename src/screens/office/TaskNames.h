// The names of the staff's tasks, which the office's info bar shows for its items; the loading
// screen reads them with the other shared texts.
#pragma once

inline constexpr int kTaskNameCount = 33;
inline constexpr int kTaskNameSize = 100;  // 99 characters and a terminator
// The task names of "taches.src", shown by the office for its items.
extern char g_taskNames[kTaskNameCount][kTaskNameSize];

// Reads "taches.src": up to 33 lines, each, carriage return kept, cut to 99 characters; a slot
// whose line is missing keeps its value. False (and a line on stderr) when it cannot be opened.
bool ReadTaskNames();
