// Plain value types of the window layer: handles, message parameters,
// points and rectangles, and the records some messages point to.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/draw/geometry.h"

namespace vyx::platform::ui {

// Window handles are small integers, never reused within one window system.
using Hwnd = std::int32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// One geometry for drawing and windows: right and bottom edges are outside.
using Point = draw::Point;
using Size = draw::Size;
using Rect = draw::Rect;

// Laid out as the platform record of the size query (five points, 40 bytes):
// controls copy it byte for byte.
struct MinMaxInfo {
    Point reserved;
    Point maxSize;
    Point maxPosition;
    Point minTrackSize;
    Point maxTrackSize;
};
static_assert(sizeof(MinMaxInfo) == 40);

// The record WM_WINDOWPOSCHANGED points to.
struct WindowPos {
    Hwnd hwnd = 0;
    Hwnd insertAfter = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t flags = 0;
};

// Message parameter packing as the 32-bit platform does it.
inline LParam MakeLParam(int lo, int hi) {
    return static_cast<LParam>(static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(hi & 0xFFFF) << 16) | static_cast<std::uint32_t>(lo & 0xFFFF)));
}
inline WParam MakeWParam(int lo, int hi) {
    return static_cast<WParam>((static_cast<std::uint32_t>(hi & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(lo & 0xFFFF));
}
inline int LoWord(std::uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
inline int HiWord(std::uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
// Signed halves, for coordinates and the wheel delta.
inline int LoSigned(std::uintptr_t v) { return static_cast<std::int16_t>(v & 0xFFFF); }
inline int HiSigned(std::uintptr_t v) { return static_cast<std::int16_t>((v >> 16) & 0xFFFF); }
// A parameter read as a Windows signed 32-bit value.
inline std::int32_t AsInt32(std::uintptr_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace vyx::platform::ui
