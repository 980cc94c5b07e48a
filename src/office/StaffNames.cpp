/*
 * Looks up names by index in fixed tables and joins a surname and first name with a blank. Bad
 * indexes become empty names and lengths stop at 29, so joining stays within its buffer even for
 * unterminated slots.
 */
#include "office/StaffNames.h"

#include <cstring>

char g_surnames[kSurnameCount][kStaffNameSize];
char g_femaleFirstNames[kFirstNameCount][kStaffNameSize];
char g_maleFirstNames[kFirstNameCount][kStaffNameSize];

const char* SurnameOf(i32 index) {
    return index >= 0 && index < kSurnameCount ? g_surnames[index] : "";
}

const char* FirstNameOf(i32 index, bool female) {
    if (index < 0 || index >= kFirstNameCount) return "";
    return female ? g_femaleFirstNames[index] : g_maleFirstNames[index];
}

std::size_t StaffNameLength(const char* slot) { return strnlen(slot, kStaffNameSize - 1); }

void JoinStaffName(char* out, std::size_t size, i32 surname, i32 firstName, bool female) {
    if (!out || size == 0) return;
    // Room for both whole names and the blank, then cut to the field.
    char both[2 * kStaffNameSize];
    const char* last = SurnameOf(surname);
    const char* first = FirstNameOf(firstName, female);
    const std::size_t a = StaffNameLength(last), b = StaffNameLength(first);
    std::memcpy(both, last, a);
    both[a] = ' ';
    std::memcpy(both + a + 1, first, b);
    // Lengths 5 and 4 need 10 characters: size 11 takes them all, size 8 only 7, leaving a byte
    // for the terminator.
    const std::size_t n = a + 1 + b < size ? a + 1 + b : size - 1;
    std::memcpy(out, both, n);
    out[n] = '\0';
}
