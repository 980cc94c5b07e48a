#include "ui/ScrollBar.h"

#include <algorithm>
#include <cstdint>

#include "shell/Screen.h"

namespace {

// The hundredth as the single-precision constant it was, multiplied out in double precision,
// so that exact products come out one lower (a track of 200 at 50 gives 99).
constexpr double kHundredth = static_cast<double>(0.01f);

}  // namespace

i32 ScrollBar::ThumbOffset() const {
    const i32 track = static_cast<i32>(bottom) - top - 95;
    const double offset = static_cast<double>(track) * value * kHundredth;
    // A bar too short for a track keeps its thumb at the top.
    return offset > 0 ? static_cast<i32>(offset) : 0;
}

void ScrollBar::PlaceThumb() {
    thumb.SetPosition(static_cast<u16>(left + 10), static_cast<u16>(top + 38 + ThumbOffset()));
}

void ScrollBar::Attach(Screen* screen) {
    upArrow.SetPosition(static_cast<u16>(left + 7), static_cast<u16>(top + 10));
    downArrow.SetPosition(static_cast<u16>(left + 7), static_cast<u16>(bottom - 28));
    PlaceThumb();
    upArrow.shown = downArrow.shown = thumb.shown = kShown;
    upArrow.autoRepeat = downArrow.autoRepeat = 1;
    if (!screen) return;
    screen->AddWidget(&upArrow);
    screen->AddWidget(&downArrow);
    screen->AddWidget(&thumb);
}

void ScrollBar::SetCommand(u16 id) {
    upArrow.SetCommand(id, 0, 0, 0);
    upArrow.event.extra = kExtraUp;
    downArrow.SetCommand(id, 0, 0, 0);
    downArrow.event.extra = kExtraDown;
    thumb.SetCommand(id, 0, 0, 0);
    thumb.event.extra = kExtraThumb;
}

void ScrollBar::SetValue(i32 v) {
    value = std::clamp<i32>(v, 0, 100);
    PlaceThumb();
}

i32 ScrollBar::AddValue(i32 delta) {
    const i32 before = value;
    value = std::clamp<i32>(static_cast<i32>(
                                std::clamp<std::int64_t>(static_cast<std::int64_t>(value) + delta,
                                                         -1, 101)),
                            0, 100);
    PlaceThumb();
    return value - before;
}
