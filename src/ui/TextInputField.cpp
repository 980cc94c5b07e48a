/*
 * While a field is edited, the shown text and the caret share one buffer: the caret is the last
 * byte and counts in length. Starting the edit appends it, typing and backspace move it, and
 * validation takes it out of length again. Typed characters come from the application once per
 * frame and pass the filter one by one. In digits mode the value lives in a separate digit buffer,
 * and the text is either those raw digits during the edit or the money text made from them
 * afterwards.
 */
#include "ui/TextInputField.h"

#include <algorithm>
#include <cstring>

#include "shell/Application.h"
#include "shell/Screen.h"
#include "ui/ClipRegion.h"
#include "ui/MouseCursor.h"

void TextInputField::Draw(Screen* screen) {
    if (!shown) return;
    // The caret byte itself is rewritten, so the last byte may be a blank while editing: drawings
    // 0 to 15 show the caret, 16 to 31 the blank.
    if (editState == kEditing && length > 0) {
        const bool visible = (blinkCounter_ / kBlinkDrawings) % 2 == 0;
        ++blinkCounter_;
        text[length - 1] = visible ? kCaret : ' ';
    }
    if (wrap || !font || !font->loaded || !text || !length || !screen || !screen->target) {
        TextLabel::Draw(screen);
        return;
    }
    // One line stands in the middle of the field's box, not on its top edge, and inside it: a
    // text wider than the box shows its end, where the caret is, and is cut at the box's edges.
    const SpriteFrame* blank = font->Frame(0);
    const i32 room = static_cast<i32>(bottom) - top + 1, line = blank ? blank->height : room;
    const i32 down = room > line ? (room - line) / 2 : 0;
    const i32 width = static_cast<i32>(right) - left + 1;
    const i32 wide = TextRunWidth(*font, text, length);
    const i32 x = screen->originX + left, y = screen->originY + top;
    // A field without a width has no box to cut at, so its text runs on freely from the left.
    if (right <= left) {
        DrawTextRun(*font, text, length, screen->target, x, y + down);
        return;
    }
    // The clip region is global: it is narrowed within the outer one for this run and must be put
    // back for whatever draws next.
    const ClipRegion outer = g_clipRect;
    g_clipRect.left = std::max(outer.left, x);
    g_clipRect.right = std::min(outer.right, x + width);
    // At x 20, a text 130 wide in a box 100 wide starts at -10, so that its end falls at 120, the
    // box's right edge.
    DrawTextRun(*font, text, length, screen->target, wide > width ? x + width - wide : x, y + down);
    g_clipRect = outer;
}

void TextInputField::OnMouseOver() {
    if (shown) g_mouseCursor.shape = MouseCursor::kShapeText;
}

void TextInputField::OnMouseLeave() {
    Widget::OnMouseLeave();
    // During an edit the text cursor stays after the mouse leaves; Validate brings the arrow back.
    if (shown && editState != kEditing) g_mouseCursor.shape = MouseCursor::kShapeArrow;
}

void TextInputField::OnFocusLost() { Validate(); }

void TextInputField::OnMouseHeld() {
    if (!shown) return;
    if (owner) {
        // A field that had the focus ends its edit rather than keep a caret nobody types into.
        if (owner->focus && owner->focus != this) owner->focus->OnFocusLost();
        owner->focus = this;
    }
    // On a field already in edit this returns at once, but the event below is still posted.
    BeginEdit();
    event.kind = kEventPressed;
    Post();
}

void TextInputField::OnKeys() {
    const u16 n = g_app.typedCount < Application::kTypedCapacity ? g_app.typedCount
                                                                 : Application::kTypedCapacity;
    for (u16 i = 0; i < n; ++i) OnChar(g_app.typedChars[i]);
}

void TextInputField::BeginEdit() {
    if (editState == kEditing) return;
    // The money text gives way to the plain digits, since these are what the user edits.
    if (mode == kInputDigits) {
        const u32 n = digitCount;
        std::memcpy(text, digits, n);
        length = n;
    }
    if (length + 2 > capacity_) return;
    text[length] = kCaret;
    text[length + 1] = '\0';
    ++length;
    editState = kEditing;
}

bool TextInputField::Accepts(u8 c) const {
    const bool digit = c >= '0' && c <= '9';
    switch (mode) {
    case kInputDigits: return digit;
    case kInputDateLike:
        // length counts the caret, so 10 here means nine typed characters, and the tenth is the
        // last to pass.
        return length <= 10 &&
               (digit || c == '/' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    default: return true;
    }
}

void TextInputField::OnChar(u8 c) {
    // Characters after an Enter in the same frame find the field no longer editing.
    if (editState != kEditing || length == 0) return;
    // "AB_" becomes "A_"; with only the caret left nothing is removed. Tested before noControl, so
    // backspace works in such fields too.
    if (c == 8) {
        if (length - 1 > 0) {
            text[length - 2] = kCaret;
            text[length - 1] = '\0';
            --length;
        }
        return;
    }
    // The release event is posted before Validate, so a numeric field's own event comes after it.
    if (c == 13 && !noControl) {
        event.kind = kEventReleased;
        Post();
        Validate();
        if (owner) owner->focus = nullptr;
        return;
    }
    if (c < 32 && noControl) return;
    if (!Accepts(c)) return;
    // The caret takes one place: with maxLength 21 the nineteenth character is the last accepted.
    if (length + 1 >= maxLength || length + 2 > capacity_) return;
    text[length - 1] = static_cast<char>(c);
    text[length] = kCaret;
    text[length + 1] = '\0';
    ++length;
}

bool TextInputField::Validate() {
    // Losing the focus after Enter has ended the edit therefore does nothing.
    if (editState != kEditing) return false;
    if (mode == kInputDigits) {
        // digitCount is a byte; no maximum length types more digits than that.
        const u32 typed = length > 0 ? length - 1 : 0;
        const u32 n = typed < 255 ? typed : 255;
        std::memcpy(digits, text, n);
        digits[n] = '\0';
        digitCount = static_cast<u8>(n);
        ShowMoney();
    } else if (length > 0) {
        // The caret stays as the last byte; readers take the text without it.
        text[length - 1] = kCaret;
        --length;
    }
    editState = kEditIdle;
    g_mouseCursor.shape = MouseCursor::kShapeArrow;
    return true;
}

void TextInputField::ShowMoney() {
    const u32 n = FormatMoneyDigits(digits, digitCount, text, capacity_);
    if (n) length = n;
}

void TextInputField::SetText(const char* source, u32 n) {
    if (!source || n >= maxLength || n + 1 > capacity_) return;
    std::memmove(text, source, n);
    text[n] = '\0';
    length = n;
}

void TextInputField::SetNumber(const char* source, u32 n) {
    if (!font) SetFont(0);
    // With digitsSize 34 at most 31 digits are taken. As digitsSize is a byte, n cannot pass 252
    // and fits digitCount.
    if (!source || n + 2 >= digitsSize || n >= kDigitBufferSize) return;
    std::memmove(digits, source, n);
    digits[n] = '\0';
    digitCount = static_cast<u8>(n);
    ShowMoney();
}

bool NumericInputField::Validate() {
    if (!TextInputField::Validate()) return false;
    event.kind = kEventValidated;
    Post();
    return true;
}
