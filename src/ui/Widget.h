// The base of every on-screen control: a rectangle, a shown byte, a state byte and the event
// block it posts. Widgets never call screens: they post events that the screen handles.
// HotZone is the invisible one that reports everything the pointer does over it.
#pragma once

#include "shell/Types.h"
#include "shell/UiEvent.h"

class Screen;

// Widget::state values; notifications also or in kStateEntered and kStateHighlight.
enum WidgetState : u8 {
    kStateDown = 2,
    kStateNormal = 4,
    kStateDisabled = 8,
    kStateHighlight = 16,
    kStateLeft = 64,
    kStateEntered = 128,
};

// Widget::shown values.
enum WidgetShown : u8 {
    kHidden = 0,
    kShown = 1,
    kShownInert = 32,  // a button drawn pressed that ignores the mouse
};

class Widget {
public:
    constexpr Widget() = default;
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    virtual void Draw(Screen* screen);
    virtual void Enable();
    virtual void Detach();
    virtual void OnMouseOver();
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnFocusLost();
    virtual void OnMouseHeld();
    virtual void OnMousePress();
    virtual void OnMouseRelease();
    virtual void Attach(Screen* screen);
    virtual void OnKeys();
    virtual void SetShown(u8 value);

    // Sets id, param, kind and data of the event block; extra is kept.
    void SetCommand(u16 id, u16 param, u32 kind, u32 data);
    // Moves the top-left corner; right and bottom stay.
    void SetOrigin(u16 x, u16 y);
    // Edges included.
    bool HitTest(i32 x, i32 y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    // Posts the event block as a right-button event.
    void PostClick();
    void Post() const;

    u8 shown = kHidden;
    u8 state = kStateNormal;
    UiEvent event;
    u16 top = 0;
    u16 left = 0;
    u16 right = 0;
    u16 bottom = 0;
    Screen* owner = nullptr;
};

class HotZone : public Widget {
public:
    constexpr HotZone() { shown = kShown; }

    // The rectangle (its edges included), the command it posts with its data, shown and enabled.
    void Place(u16 left, u16 top, u16 right, u16 bottom, u16 command, u32 data = 0);

    void OnMouseOver() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseHeld() override;
    void OnMousePress() override;
    void OnMouseRelease() override;

private:
    void PostKind(u32 kind);
};
