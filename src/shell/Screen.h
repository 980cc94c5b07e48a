// The base of every screen: its nine operations in the game's order, the widgets it holds, and
// where on which surface they draw. The shell calls only the nine operations; the widget list
// and the mouse dispatch are the interface layer's (ui/ScreenWidgets.cpp), where widgets live.
#pragma once

#include "shell/Types.h"
#include "shell/UiEvent.h"

class Surface;
class Widget;

class Screen {
public:
    static constexpr u16 kMaxWidgets = 100;

    constexpr Screen() = default;
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    virtual void HandleEvent(const UiEvent* event);
    // Clears the focus and the hovered widget; screens read their texts here.
    virtual void LoadTexts();
    virtual void Enter();
    // Closes the screen and stops the sound channels.
    virtual void Leave();
    virtual void ClearOpen();
    virtual void Update();
    virtual void Draw();
    virtual void BeforePresent();
    virtual void RequestRedraw();

    // Appends the widget and attaches it; a null widget, or one past the 100th, is refused
    // (false).
    bool AddWidget(Widget* widget);
    // Puts the widget in front of all others and attaches it; refused like AddWidget.
    bool InsertWidget(Widget* widget);
    // Detaches the last entry equal to the widget and closes the gap; nothing when absent.
    void RemoveWidget(Widget* widget);
    void RemoveAllWidgets();
    // Draws every widget in list order, later ones over earlier ones.
    void DrawWidgets();
    // Turns this frame's mouse and key state into the shown widgets' notifications; nothing while
    // `mouseEnabled` is 0.
    void HandleMouse();

    // The screen of the layer after this one, set by Application::SyncLayers.
    Screen* nextLayer = nullptr;
    u8 open = 0;
    Widget* focus = nullptr;
    Widget* widgets[kMaxWidgets] = {};
    Widget* hovered = nullptr;
    u16 widgetCount = 0;
    // Added to the mouse position before hit tests and to widget positions when they draw.
    u16 originX = 0;
    u16 originY = 0;
    // The surface the widgets draw into; each screen sets it in its Draw.
    Surface* target = nullptr;
    // A list that holds the mouse without reacting to it (the side panel's while it slides)
    // has it cleared.
    u8 mouseEnabled = 1;
};
