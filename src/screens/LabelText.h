// Small helpers the management screens share to fill and place their labels.
#pragma once

#include <cstdint>

#include "shell/Types.h"
#include "ui/TextLabel.h"

// Room for any f32 printed with two decimals, however large ("-3.4e38" has 39 digits), with
// or without a field width of 20.
inline constexpr int kF32TextSize = 64;

// The label's text, or an empty label for an empty text.
void SetLabelText(TextLabel& label, const char* text);
// The text on one line within the label's width: a text too wide for it ends in "..." at the
// last character that leaves room for the dots.
void SetLabelTextWithin(TextLabel& label, const char* text);
// The first `size` bytes of a fixed field at most, up to its terminator.
void SetLabelField(TextLabel& label, const char* field, u32 size);
// `value` printed with "%.2f" and passed to SetAmount with the width and style.
void SetLabelAmount(TextLabel& label, double value, u32 width, u32 style);
// "%.2f" or "%20.2f" of the value as the label's text.
void SetLabelFixed(TextLabel& label, double value, bool wide);
// Font, rectangle and wrap flag.
void PlaceLabel(TextLabel& label, i32 font, u16 left, u16 top, u16 right, u16 bottom, u8 wrap = 0);
// Font and top-left corner of a label of one line.
void PlaceLabelAt(TextLabel& label, i32 font, u16 left, u16 top);

// Truncation toward zero into an i32, held inside its range; NaN gives 0.
i32 TruncToI32(double value);
// Truncation toward zero into 64 bits, held well inside the range so that differences of two
// such values still fit; NaN gives 0.
std::int64_t TruncToI64(double value);
