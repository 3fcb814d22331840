// A horizontal or vertical scroll bar drawn by the layer, with the scroll
// bar's properties (Min, Max, Value, SmallChange, LargeChange) and events:
// Change when Value changed (arrows, track, keys, the end of a thumb drag,
// code), Scroll while the thumb is dragged, GotFocus and LostFocus.
#pragma once

#include <memory>

#include "platform/runtime/event.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

class ScrollBar {
public:
    ScrollBar();
    ~ScrollBar();
    ScrollBar(const ScrollBar&) = delete;
    ScrollBar& operator=(const ScrollBar&) = delete;

    bool Create(Hwnd parent, int x, int y, int width, int height, bool vertical);
    Hwnd hWnd() const { return hwnd_; }

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    int SmallChange() const { return small_; }
    int LargeChange() const { return large_; }
    void SetMin(int v);
    void SetMax(int v);  // Max may be below Min: the bar then runs the other way
    void SetValue(int v);
    void SetSmallChange(int v) { small_ = v < 1 ? 1 : v; }
    void SetLargeChange(int v) { large_ = v < 1 ? 1 : v; }

    // Geometry of the parts, client pixels.
    Rect ThumbRect() const;
    Rect FirstArrow() const;
    Rect SecondArrow() const;

    Event<> Change;
    Event<> Scroll;
    Event<> GotFocus;
    Event<> LostFocus;

private:
    LResult Proc(Hwnd h, MessageId m, WParam w, LParam l);
    void Paint();
    void Step(int delta);       // in the direction from Min to Max
    int ValueAt(int pixel) const;  // thumb start pixel to value
    int Length() const;         // along the bar
    int Thickness() const;
    int Clamp(int v) const;

    Hwnd hwnd_ = 0;
    bool vertical_ = false;
    int min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
    bool dragging_ = false;
    int dragOffset_ = 0;
    int repeat_ = 0;  // the delta the held button repeats
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::platform::ui
