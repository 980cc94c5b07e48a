// The name lists of the office: surnames and the first names of each sex, one 30-byte slot per
// name. The office screen's text loading fills them; a slot never filled is an empty name.
#pragma once

#include <cstddef>

#include "shell/Types.h"

inline constexpr int kSurnameCount = 400;
inline constexpr int kFirstNameCount = 150;
inline constexpr int kStaffNameSize = 30;

extern char g_surnames[kSurnameCount][kStaffNameSize];
extern char g_femaleFirstNames[kFirstNameCount][kStaffNameSize];
extern char g_maleFirstNames[kFirstNameCount][kStaffNameSize];

// A person's names by its indexes; an empty name for an index outside its list. A slot holds at
// most 29 bytes of name, terminated or not.
const char* SurnameOf(i32 index);
const char* FirstNameOf(i32 index, bool female);
std::size_t StaffNameLength(const char* slot);

// "surname first-name" into `out` of `size` bytes, cut and terminated.
void JoinStaffName(char* out, std::size_t size, i32 surname, i32 firstName, bool female);
