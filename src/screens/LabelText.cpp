/*
 * Fills and places text labels and turns floating-point values into bounded integers. The setters
 * measure or print the text first and hand the label a pointer with a length; empty text clears
 * it, and a number that does not fit its buffer leaves it unchanged.
 */
#include "screens/LabelText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

void SetLabelText(TextLabel& label, const char* text) {
    const u32 n = text ? static_cast<u32>(std::strlen(text)) : 0;
    if (n) label.SetText(text, n);
    else label.Clear();
}

void SetLabelTextWithin(TextLabel& label, const char* text) {
    const u32 n = text ? static_cast<u32>(std::strlen(text)) : 0;
    const i32 width = label.right - label.left;
    // With no font or no width there is nothing to measure against, so the text goes in uncut.
    if (!label.font || width <= 0 || TextRunWidth(*label.font, text, n) <= width) {
        SetLabelText(label, text);
        return;
    }
    constexpr char kDots[] = "...";
    constexpr u32 kDotCount = sizeof kDots - 1;
    char cut[256];
    // At most 256 - 3 - 1 = 252 characters are kept, leaving room for the dots and the terminator.
    u32 keep = std::min<u32>(n, sizeof cut - kDotCount - 1);
    // In a label 100 wide with dots 9 wide, the text is shortened to 91 or less, then loses
    // trailing blanks. If nothing fits, the dots stand alone.
    const i32 room = width - TextRunWidth(*label.font, kDots, kDotCount);
    while (keep > 0 && TextRunWidth(*label.font, text, keep) > room) --keep;
    while (keep > 0 && text[keep - 1] == ' ') --keep;
    std::memcpy(cut, text, keep);
    std::memcpy(cut + keep, kDots, kDotCount + 1);
    label.SetText(cut, keep + kDotCount);
}

void SetLabelField(TextLabel& label, const char* field, u32 size) {
    const u32 n = field ? static_cast<u32>(strnlen(field, size)) : 0;
    if (n) label.SetText(field, n);
    else label.Clear();
}

void SetLabelAmount(TextLabel& label, double value, u32 width, u32 style) {
    char text[kF32TextSize];
    const int n = std::snprintf(text, sizeof text, "%.2f", value);
    // snprintf returns the full length even when it cuts, so a cut number is never shown.
    if (n > 0 && n < static_cast<int>(sizeof text))
        label.SetAmount(text, static_cast<u32>(n), width, style);
}

void SetLabelFixed(TextLabel& label, double value, bool wide) {
    char text[kF32TextSize];
    const int n = std::snprintf(text, sizeof text, wide ? "%20.2f" : "%.2f", value);
    if (n > 0 && n < static_cast<int>(sizeof text)) label.SetText(text, static_cast<u32>(n));
}

void PlaceLabel(TextLabel& label, i32 font, u16 left, u16 top, u16 right, u16 bottom, u8 wrap) {
    label.SetFont(font);
    label.left = left;
    label.top = top;
    label.right = right;
    label.bottom = bottom;
    label.wrap = wrap;
}

void PlaceLabelAt(TextLabel& label, i32 font, u16 left, u16 top) {
    label.SetFont(font);
    label.SetOrigin(left, top);
    label.wrap = 0;
}

i32 TruncToI32(double value) {
    if (std::isnan(value)) return 0;
    // Checked before the cast, which is undefined outside the i32 range.
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<i32>(value);
}

std::int64_t TruncToI64(double value) {
    constexpr double kLimit = 2305843009213693952.0;  // 2^61
    if (std::isnan(value)) return 0;
    if (value >= kLimit) return static_cast<std::int64_t>(kLimit);
    if (value <= -kLimit) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(value);
}
