/*
 * Turns already printed digits into money texts, working on characters throughout. Both public
 * functions use Group for the thousands. FormatAmount composes in a local buffer and then fits the
 * result to the width and the output, while FormatMoneyDigits checks the length first and writes
 * straight to the output.
 */
#include "ui/MoneyText.h"

#include <cstdint>
#include <cstring>

#include "ui/TextFormats.h"

namespace {

// Longer inputs are no printed f32 or f64 amount.
constexpr u32 kMaxInput = 400;

// The digits grouped by three from the right; returns the characters written.
u32 Group(const char* digits, u32 count, char* out) {
    // k is the number of separators and first the length of the leading group. Seven digits give k
    // = 2 and first = 1, so separators go before digits 1 and 4, counted from 0.
    const u32 k = count > 0 ? (count - 1) / 3 : 0;
    const u32 first = count - 3 * k;
    u32 at = 0;
    for (u32 i = 0; i < count; ++i) {
        if (i >= first && (i - first) % 3 == 0) out[at++] = g_numberFormatChars.groupSeparator;
        out[at++] = digits[i];
    }
    return at;
}

}  // namespace

u32 FormatAmount(const char* digits, u32 n, u32 width, u32 style, char* out, u32 outSize) {
    if (!digits || !out || outSize == 0) return 0;
    n = static_cast<u32>(strnlen(digits, n));
    const bool minus = n > 0 && digits[0] == '-';
    const u32 sign = minus ? 1 : 0;
    // The shortest amount is one digit, a separator and two decimals, as in "0.50"; a minus adds
    // one character.
    if (n > kMaxInput || n < 4 + sign) return 0;
    const u32 d = n - 3 - sign;

    // The longest accepted input, 397 digits before the decimals, needs 534 characters here.
    char core[2 * kMaxInput];
    u32 len = 0;
    if (style != 2) {
        core[len++] = g_numberFormatChars.currencySign;
        core[len++] = ' ';
    }
    if (minus) core[len++] = '-';
    len += Group(digits + sign, d, core + len);
    core[len++] = g_numberFormatChars.decimalSeparator;
    core[len++] = digits[n - 2];
    core[len++] = digits[n - 1];

    const u32 pad = width > len ? width - len : 0;
    // Too long for the buffer: the "K" stays, the padding and then the leading characters go.
    u32 room = outSize - 1;
    u32 at = 0;
    // The "K" stands before the blanks and does not count towards width.
    if (style != 0 && style != 2 && room > 0) {
        out[at++] = 'K';
        --room;
    }
    const std::uint64_t wanted = static_cast<std::uint64_t>(pad) + len;
    // For width 12, a 10-character amount and outSize 12 without "K", body is 11: one blank is
    // lost and the amount stays whole.
    const u32 body = wanted > room ? room : static_cast<u32>(wanted);
    const u32 blanks = body > len ? body - len : 0;
    std::memset(out + at, ' ', blanks);
    at += blanks;
    const u32 shown = body - blanks;
    std::memcpy(out + at, core + (len - shown), shown);
    at += shown;
    out[at] = '\0';
    return at;
}

u32 FormatMoneyDigits(const char* digits, u32 count, char* out, u32 outSize) {
    const u32 len = MoneyDigitsLength(count);
    if (!out || (!digits && count) || len + 1 > outSize) return 0;
    u32 at = 0;
    out[at++] = g_numberFormatChars.currencySign;
    out[at++] = ' ';
    at += Group(digits, count, out + at);
    out[at++] = g_numberFormatChars.decimalSeparator;
    out[at++] = '0';
    out[at++] = '0';
    out[at] = '\0';
    return at;
}
