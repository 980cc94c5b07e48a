/*
 * Text is turned into placed glyphs here, and a label's characters are stored and formatted. Every
 * setter that replaces the text from outside copies it into a buffer the label owns. Drawing first
 * asks the kept sprite and, when that declines, places the glyphs one by one: a wrapped text is
 * split into runs of words, a plain one is a single run, and both end in the same glyph walk.
 * Layout and drawing are joined by function pointers with a context, so the same placement can
 * serve different receivers.
 */
#include "ui/TextLabel.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "shell/Screen.h"
#include "ui/GlyphMap.h"
#include "ui/MoneyText.h"
#include "ui/TextFormats.h"
#include "ui/TitleBanks.h"

namespace {

// How far a character moves the layout: its glyph's width less its hot x; nothing for a glyph
// the font lacks.
i32 Advance(const SpriteBank& font, u8 c) {
    // Word wrapping measures with this, while the pen in ForEachGlyph moves by the full width: a
    // glyph 10 wide with hot x 2 counts 8 here and 10 there.
    const SpriteFrame* f = font.Frame(GlyphOf(c));
    return f ? static_cast<i32>(f->width) - f->hotX : 0;
}

// The glyphs of one run with its top-left at (x, y), on a common baseline; returns the pen's
// advance.
template <typename Fn>
i32 ForEachGlyph(const SpriteBank& font, const char* text, u32 count, i32 x, i32 y, Fn fn) {
    const SpriteFrame* blank = font.Frame(0);
    // Glyph 0 sets the baseline for the run: if its hot y is 12, a glyph with hot y 9 starts 3
    // rows below y.
    const i32 base = blank ? blank->hotY : 0;
    i32 pen = 0;
    for (u32 i = 0; i < count; ++i) {
        const u8 glyph = GlyphOf(static_cast<u8>(text[i]));
        const SpriteFrame* f = font.Frame(glyph);
        // A character the font lacks is skipped and leaves no gap.
        if (!f) continue;
        fn(PlacedGlyph{glyph, f, x + pen - f->hotX, y + base - f->hotY});
        pen += f->width;
    }
    return pen;
}

struct PlaceContext {
    const SpriteBank* font;
    const char* text;
    i32 x, y, lineHeight;
    GlyphSink sink;
    void* context;
};

void PlaceRunAt(void* context, const TextRun& run) {
    const PlaceContext& c = *static_cast<const PlaceContext*>(context);
    ForEachGlyph(*c.font, c.text + run.start, run.count, c.x + run.x, c.y + run.line * c.lineHeight,
                 [&c](const PlacedGlyph& g) { c.sink(c.context, g); });
}

struct DrawContext {
    const SpriteBank* font;
    Surface* surface;
};

void DrawGlyph(void* context, const PlacedGlyph& g) {
    const DrawContext& c = *static_cast<const DrawContext*>(context);
    SpriteBank::DrawFrame(c.font, g.glyph, c.surface, g.x, g.y);
}

}  // namespace

TextLabel::TextLabel(const char* source, u32 n) {
    shown = kShown;
    wrap = 1;
    // Without a source the text stays null, which Draw accepts as nothing to draw.
    if (source && n) Assign(source, n);
}

bool TextLabel::Reserve(u32 bytes) {
    if (bytes <= capacity_ && text) return true;
    // The new buffer is obtained before the old one is let go, so a failure leaves the label as it
    // was. On success the old text is gone but length still counts it; the caller must set it, as
    // Assign does.
    std::unique_ptr<char[]> grown(new (std::nothrow) char[bytes]);
    if (!grown) return false;
    heap_ = std::move(grown);
    text = heap_.get();
    capacity_ = bytes;
    text[0] = '\0';
    return true;
}

void TextLabel::Assign(const char* bytes, u32 n) {
    if (!Reserve(n + 1)) return;
    std::memcpy(text, bytes, n);
    text[n] = '\0';
    length = n;
}

void TextLabel::SetText(const char* source, u32 n) {
    if (n == 0 || !source) return;
    // The source may lie in this label's own buffer, which must then not be replaced.
    if (text && source >= text && source < text + capacity_) {
        // What counts is the room from source to the buffer's end: with a capacity of 20 and a
        // source 5 bytes in, at most 14 bytes are taken.
        if (n >= capacity_ - static_cast<u32>(source - text)) return;
        std::memmove(text, source, n);
        text[n] = '\0';
        length = n;
        return;
    }
    Assign(source, n);
}

void TextLabel::SetAmount(const char* digits, u32 n, u32 width, u32 style) {
    char out[kAmountBufferSize];
    const u32 len = FormatAmount(digits, n, width, style, out, sizeof out);
    // A result of 0 keeps the former text.
    if (len) Assign(out, len);
}

// The bank is shared, not owned. An index out of range gives a null font, and the label then draws
// nothing.
void TextLabel::SetFont(i32 index) { font = GetTitleBank(index); }

void TextLabel::Clear() {
    if (text) text[0] = '\0';
    length = 0;
}

void TextLabel::SetDate(i32 day, i32 month, i32 year) {
    char dayText[16], monthText[4] = "???", yearText[16];
    std::snprintf(dayText, sizeof dayText, "%02d", static_cast<int>(day));
    std::snprintf(yearText, sizeof yearText, "%d", static_cast<int>(year));
    if (month >= 0 && month < kMonthCount) {
        // Always three characters: a name shorter than three shows blanks.
        for (int i = 0; i < 3; ++i) {
            const char c = g_monthNames[month][i];
            monthText[i] = c ? c : ' ';
        }
    }
    const char* parts[3] = {dayText, monthText, yearText};
    const i32 positions[3] = {g_dateOrder.day, g_dateOrder.month, g_dateOrder.year};
    const char* ordered[3] = {dayText, monthText, yearText};
    bool valid = true;
    // Finds which part stands at each place 1 to 3. With day 2, month 1, year 3 the order is
    // month, day, year. With day 1, month 1, year 3 nothing stands second, so the order falls back
    // to day, month, year.
    for (int p = 1; p <= 3; ++p) {
        int found = -1;
        for (int i = 0; i < 3; ++i)
            if (positions[i] == p) found = i;
        if (found < 0) valid = false;
        else ordered[p - 1] = parts[found];
    }
    if (!valid) ordered[0] = dayText, ordered[1] = monthText, ordered[2] = yearText;
    // Two numbers of at most 11 characters, the month's 3 and two separators make 27, so nothing
    // is cut and n is the true length.
    char out[48];
    const int n = std::snprintf(out, sizeof out, "%s%c%s%c%s", ordered[0], g_dateOrder.separator,
                                ordered[1], g_dateOrder.separator, ordered[2]);
    if (n > 0) Assign(out, static_cast<u32>(n));
}

void TextLabel::Draw(Screen* screen) {
    if (!shown || !font || !font->loaded || !text || !length || !screen || !screen->target) return;
    const i32 x = screen->originX + left, y = screen->originY + top;
    const i32 width = static_cast<i32>(right) - left;
    // The glyphs once per content, into a sprite each frame copies.
    if (!image_) image_.reset(new (std::nothrow) TextImage);
    if (image_ && image_->Draw(*font, text, length, wrap != 0, width, *screen->target, x, y,
                               state == kStateDisabled))
        return;
    DrawContext context{font, screen->target};
    PlaceLabelGlyphs(*font, text, length, wrap != 0, width, x, y, &DrawGlyph, &context);
}

void PlaceLabelGlyphs(const SpriteBank& font, const char* text, u32 length, bool wrap, i32 width,
                      i32 x, i32 y, GlyphSink sink, void* context) {
    if (!wrap) {
        ForEachGlyph(font, text, length, x, y, [&](const PlacedGlyph& g) { sink(context, g); });
        return;
    }
    const SpriteFrame* blank = font.Frame(0);
    // The context may live on the stack because the layout calls its sink before it returns.
    // Without glyph 0 the line height is 0 and all lines fall on the top one.
    PlaceContext place{&font, text, x, y, blank ? blank->height : 0, sink, context};
    LayOutWrapped(font, text, length, width, &PlaceRunAt, &place);
}

i32 DrawTextRun(const SpriteBank& font, const char* text, u32 count, Surface* surface, i32 x,
                i32 y) {
    return ForEachGlyph(font, text, count, x, y, [&](const PlacedGlyph& g) {
        SpriteBank::DrawFrame(&font, g.glyph, surface, g.x, g.y);
    });
}

// Must move the pen exactly as ForEachGlyph does: the input field uses this width to line up the
// end of a long text with its box.
i32 TextRunWidth(const SpriteBank& font, const char* text, u32 count) {
    i32 pen = 0;
    for (u32 i = 0; i < count; ++i)
        if (const SpriteFrame* f = font.Frame(GlyphOf(static_cast<u8>(text[i])))) pen += f->width;
    return pen;
}

i32 TextWidthOf(const TextLabel& label) {
    return label.font && label.text ? TextRunWidth(*label.font, label.text, label.length) : 0;
}

// Takes one word at a time together with the blank, tab, zero or newline that ends it, and places
// it at x if it fits. In a width of 100, a word 40 wide met at x 70 would reach 110, so it is
// measured again from x 0 on the next line and the following word starts at 40.
void LayOutWrapped(const SpriteBank& font, const char* text, u32 length, i32 width,
                   TextRunSink sink, void* context) {
    i32 x = 0, line = 0;
    u32 pos = 0;
    bool retried = false;
    while (pos < length) {
        u32 end = pos;
        i32 wx = x;
        bool fits = true, newLine = false, last = false;
        while (end < length) {
            const u8 c = static_cast<u8>(text[end]);
            // A closing blank is not measured: its word is the last one.
            if (c == ' ' && end == length - 1) {
                ++end;
                last = true;
                break;
            }
            wx += Advance(font, c);
            if (wx > width) fits = false;
            ++end;
            // A zero byte ends its word like a blank, so the layout always moves on.
            if (c == ' ' || c == '\t' || c == 0) break;
            if (c == '\n') {
                newLine = true;
                break;
            }
        }
        if (!fits) {
            if (!retried) {
                // Once more from the start of the next line.
                x = 0;
                ++line;
                retried = true;
                continue;
            }
            // Too wide even for a line of its own: the rest goes one line further, unwrapped.
            sink(context, TextRun{pos, length - pos, 0, line + 1});
            return;
        }
        // The next word gets its own chance of a new line.
        retried = false;
        sink(context, TextRun{pos, end - pos, x, line});
        if (last) return;
        pos = end;
        x = wx;
        // The newline belongs to the run it ends; only the word after it starts at the left again.
        if (newLine) {
            x = 0;
            ++line;
        }
    }
}
