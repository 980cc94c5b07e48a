// The editable text field: held on, it takes the keyboard focus and shows a blinking caret
// ("_", kept as the text's last byte); typed characters pass its mode's filter; Enter or the
// loss of the focus validates it. A digits-only field (mode 4) then shows its digits as money.
// NumericInputField adds an event of kind 256 after the validation.
#pragma once

#include "ui/MoneyText.h"
#include "ui/TextLabel.h"

enum InputMode : u8 {
    kInputAnyText = 0,
    kInputDigits = 4,
    kInputDateLike = 8,  // letters, digits and '/', at most ten
};

enum EditState : u8 {
    kEditIdle = 1,
    kEditing = 2,
};

class TextInputField : public TextLabel {
public:
    static constexpr u8 kDefaultMaxLength = 21;
    static constexpr u8 kDefaultDigitsSize = 34;
    static constexpr char kCaret = '_';
    static constexpr u32 kBlinkDrawings = 16;
    // Room for the longest text any maximum length (at most 255) allows, the money text of
    // the most digits included, so no edit or money text can pass the buffers' ends.
    static constexpr u32 kDigitBufferSize = 256 + 2;
    static constexpr u32 kTextBufferSize = MoneyDigitsLength(255) + 8;

    constexpr TextInputField() {
        text = textBuffer_;
        capacity_ = kTextBufferSize;
    }
    constexpr explicit TextInputField(u8 maximumLength) : TextInputField() {
        maxLength = maximumLength;
        digitsSize = maximumLength;
    }

    void Draw(Screen* screen) override;
    void OnMouseOver() override;
    void OnMouseLeave() override;
    void OnFocusLost() override;
    // Starts editing: takes the owner's focus and posts kind 32.
    void OnMouseHeld() override;
    // Hands this frame's typed characters to OnChar.
    void OnKeys() override;
    // Copies the text when n is below maxLength; otherwise nothing.
    void SetText(const char* source, u32 n) override;
    // Ends the edit; false when the field was not being edited.
    virtual bool Validate();
    virtual void OnChar(u8 c);

    void BeginEdit();
    // Stores the digits and shows them as money when n + 2 < digitsSize; the default font
    // first if the field has none.
    void SetNumber(const char* source, u32 n);
    const char* GetText() const { return text; }
    const char* GetValue() const { return digits; }

    // The blink counter all fields share.
    static void ResetCaretBlink() { blinkCounter_ = 0; }

    char digits[kDigitBufferSize] = {};
    u8 editState = kEditIdle;
    u8 maxLength = kDefaultMaxLength;
    u8 digitsSize = kDefaultDigitsSize;
    u8 mode = kInputAnyText;
    u8 noControl = 0;  // 1: codes below 32 are ignored, Enter included
    u8 digitCount = 0;

private:
    bool Accepts(u8 c) const;
    void ShowMoney();

    static constinit inline u32 blinkCounter_ = 0;
    char textBuffer_[kTextBufferSize] = {};
};

class NumericInputField : public TextInputField {
public:
    constexpr explicit NumericInputField(u8 maximumLength) : TextInputField(maximumLength) {}

    bool Validate() override;
};
