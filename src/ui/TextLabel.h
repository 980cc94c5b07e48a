// The text widget: one line, or words wrapped within its width, drawn from a font of the title
// banks (its glyphs kept as one sprite while the text stays the same); also the money amounts
// and dates of the management screens. A label whose state is kStateDisabled is drawn dimmed,
// at half its brightness, as a menu item that is not offered (a font whose glyphs cannot be
// kept, not keyed, draws it at full brightness).
#pragma once

#include <memory>

#include "shell/Types.h"
#include "ui/SpriteBank.h"
#include "ui/TextImage.h"
#include "ui/Widget.h"

class TextLabel : public Widget {
public:
    static constexpr u32 kAmountBufferSize = 30;

    constexpr TextLabel() { shown = kShown; }
    // Copies the text and wraps it.
    TextLabel(const char* text, u32 length);

    void Draw(Screen* screen) override;
    // Replaces the text by the first `length` bytes of `text` (which must hold them); a length
    // of 0 changes nothing.
    virtual void SetText(const char* text, u32 length);
    // See FormatAmount (ui/MoneyText.h): the amount in a 30-byte buffer.
    virtual void SetAmount(const char* digits, u32 n, u32 width, u32 style);

    void SetFont(i32 index);
    // Empties the text (its buffer is kept for the next one).
    void Clear();
    // Day as two digits, the month's abbreviation and the year, in the order and with the
    // separator of g_dateOrder. A month outside 0..11 shows "???".
    void SetDate(i32 day, i32 month, i32 year);

    u32 length = 0;
    SpriteBank* font = nullptr;
    char* text = nullptr;  // terminated; length bytes are drawn
    u8 wrap = 0;

protected:
    // Room for `bytes` bytes in `text`, its contents lost when it grows; false when memory is
    // short (the old text is kept).
    bool Reserve(u32 bytes);
    // Sets text and length from bytes that are not the buffer itself.
    void Assign(const char* bytes, u32 n);

    u32 capacity_ = 0;  // bytes `text` can hold
    std::unique_ptr<char[]> heap_;
    // The text as last drawn, made at the first draw.
    std::unique_ptr<TextImage> image_;
};

// One piece of a laid-out text: `count` characters from `start`, drawn with the run's pen at x
// (from the label's left) on line `line` (0 the label's top line).
struct TextRun {
    u32 start = 0;
    u32 count = 0;
    i32 x = 0;
    i32 line = 0;
};

using TextRunSink = void (*)(void* context, const TextRun& run);

// The word-wrapped layout of a label `width` pixels wide (right - left), run by run.
void LayOutWrapped(const SpriteBank& font, const char* text, u32 length, i32 width,
                   TextRunSink sink, void* context);
// Draws characters as one run with its top-left at (x, y), glyphs on a common baseline;
// returns the pen's advance.
i32 DrawTextRun(const SpriteBank& font, const char* text, u32 count, Surface* surface, i32 x,
                i32 y);
// The pen's advance over the characters as one run, without drawing.
i32 TextRunWidth(const SpriteBank& font, const char* text, u32 count);
// The width of a label's text drawn as one line; 0 without a font or a text.
i32 TextWidthOf(const TextLabel& label);
