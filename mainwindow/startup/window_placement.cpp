/*
 * Computes window rectangles in twips from screen bounds in pixels, scaling each axis by its own
 * twips per pixel. SnapToWorkArea moves a window without resizing it. PlacementValue and
 * StoredWindowState turn stored text into bounded numbers, and ClampIntoWorkAreas may both shrink
 * and move a rectangle to fit one area. No state is shared, and rectangles are taken and returned
 * by value.
 */
#include "mainwindow/startup/window_placement.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/vb.h"

namespace vyx::mainwindow {

namespace ui = platform::ui;

TwipsRect SnapToWorkArea(TwipsRect w, const ui::Rect& monitor, const std::optional<ui::Rect>& workArea,
                         double tppx, double tppy) {
    if (!workArea) return w;
    // Everything relative to the monitor's own origin, as on a single screen.
    const double ox = monitor.left * tppx, oy = monitor.top * tppy;
    const double screenW = monitor.Width() * tppx, screenH = monitor.Height() * tppy;
    // At 15 twips per pixel a monitor 1920 pixels wide is 28800 twips, so the window must be
    // narrower than 27900. The negated form also returns a NaN size untouched.
    if (!(w.width < screenW - 60 * tppx && w.height < screenH - 60 * tppy)) return w;
    const double snap = std::nearbyint(30 * tppx);
    const double L = workArea->left - monitor.left, T = workArea->top - monitor.top;
    const double R = workArea->right - monitor.left, B = workArea->bottom - monitor.top;
    double left = w.left - ox, top = w.top - oy;
    const double leftLimit = L * tppx;
    if (left < leftLimit + snap) {
        left = leftLimit;
    } else {
        const double margin = L == 0 ? screenW - R * tppx : 0;
        if (left > screenW - w.width - margin - snap) left = screenW - w.width - margin;
    }
    const double topLimit = T * tppy;
    if (top < topLimit + snap) {
        top = topLimit;
    } else {
        // A 1080-pixel screen with a work area ending at 1040 gives a margin of 600 twips. A
        // window 9000 high then jumps to top 6600 once its top passes 6150.
        const double margin = T == 0 ? screenH - B * tppy : 0;
        if (top > screenH - w.height - margin - snap) top = screenH - w.height - margin;
    }
    w.left = left + ox;
    w.top = top + oy;
    return w;
}

int StoredWindowState(std::string_view text) {
    const double v = vb::Val(text);
    return v == 2 ? 2 : 0;
}

double PlacementValue(std::string_view text) {
    const double v = vb::Val(text);
    // Must come before the clamp, which would let NaN through because its comparisons are false.
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -1e7, 1e7);
}

TwipsRect ClampIntoWorkAreas(TwipsRect w, const std::vector<ui::Rect>& areas, double tppx, double tppy) {
    if (areas.empty()) return w;
    // The area that holds the largest part of the window, else the first.
    const ui::Rect* best = &areas.front();
    // With a strict comparison from zero, a window outside every area keeps the first one, and a
    // tie keeps the earlier.
    double bestOverlap = 0;
    for (const ui::Rect& a : areas) {
        const double ix = std::min(w.left + w.width, a.right * tppx) - std::max(w.left, a.left * tppx);
        const double iy = std::min(w.top + w.height, a.bottom * tppy) - std::max(w.top, a.top * tppy);
        const double overlap = ix > 0 && iy > 0 ? ix * iy : 0;
        if (overlap > bestOverlap) bestOverlap = overlap, best = &a;
    }
    const double al = best->left * tppx, at = best->top * tppy;
    const double aw = best->Width() * tppx, ah = best->Height() * tppy;
    // Size goes first: once it fits, the upper limits for left and top cannot fall below the lower
    // ones, which std::clamp requires.
    w.width = std::clamp(w.width, 0.0, aw);
    w.height = std::clamp(w.height, 0.0, ah);
    w.left = std::clamp(w.left, al, al + aw - w.width);
    w.top = std::clamp(w.top, at, at + ah - w.height);
    return w;
}

}  // namespace vyx::mainwindow
