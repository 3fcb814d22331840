// Pixels of the real screen for the tests on the GTK host: one grab of a screen
// rectangle or of a window's client area, read afterwards at coordinates
// relative to what was grabbed.
//
//   vyx::testing::ScreenPixels shot(sys, list.hWnd());   // the client area
//   ASSERT_TRUE(shot.Ok());
//   EXPECT_EQ(shot.ColorRef(10, 10), list.BackColor());
//
// Reads outside the grab (or of a failed grab) give kOutside, which no real
// pixel has, so a wrong coordinate fails a comparison instead of reading memory.
//
//   EXPECT_TRUE(shot.RgbNear(40, 30, 0x30B040, 13));   // names both colours when it fails
//   EXPECT_GT(shot.Count({4, 4, 60, 20}, [](std::uint32_t c) { return (c >> 16) < 100; }), 5);
//   shot.SaveIfFailed("list-paint");                   // $TMPDIR/vyx-list-paint.png
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "platform/ui/window_system.h"

namespace vyx::testing {

// Colours below are 0xRRGGBB unless a name says colour reference (0x00BBGGRR);
// the channel checks hold for either order as long as both sides share it.
constexpr std::uint32_t RgbOfColorRef(std::uint32_t ref) {
    return ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
}
// "0x30B040".
std::string HexColour(std::uint32_t c);
// The largest difference of one channel between `a` and `b`.
int ChannelDistance(std::uint32_t a, std::uint32_t b);
// Every channel within `tolerance` (inclusive); a read outside a grab
// (ScreenPixels::kOutside) is near nothing.
bool ColoursNear(std::uint32_t a, std::uint32_t b, int tolerance);
// The same check for EXPECT_TRUE, naming both colours when it fails.
::testing::AssertionResult ColourNear(std::uint32_t actual, std::uint32_t expected, int tolerance);

class ScreenPixels {
public:
    static constexpr std::uint32_t kOutside = 0xFF000000u;

    // The screen rectangle `screenRect`.
    explicit ScreenPixels(const platform::ui::Rect& screenRect);
    // `w` x `h` pixels from the client origin of `window`; -1 takes the client size.
    ScreenPixels(const platform::ui::WindowSystem& sys, platform::ui::Hwnd window, int w = -1, int h = -1);
    ~ScreenPixels();
    ScreenPixels(ScreenPixels&& other) noexcept;
    ScreenPixels& operator=(ScreenPixels&& other) noexcept;
    ScreenPixels(const ScreenPixels&) = delete;
    ScreenPixels& operator=(const ScreenPixels&) = delete;

    bool Ok() const { return pixels_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Screen position of pixel (0, 0).
    platform::ui::Point Origin() const { return origin_; }

    // {red, green, blue} of one screen point, grabbed on its own; {-1, -1, -1}
    // when it cannot be read.
    static std::array<int, 3> PointChannels(platform::ui::Point p) {
        return ScreenPixels(platform::ui::Rect{p.x, p.y, p.x + 1, p.y + 1}).Channels(0, 0);
    }

    // 0xRRGGBB at (x, y) of the grab.
    std::uint32_t Rgb(int x, int y) const;
    // The same pixel as a colour reference 0x00BBGGRR.
    std::uint32_t ColorRef(int x, int y) const;
    // 0xRRGGBB at a screen point.
    std::uint32_t RgbAtScreen(platform::ui::Point p) const { return Rgb(p.x - origin_.x, p.y - origin_.y); }
    // {red, green, blue} at (x, y); {-1, -1, -1} outside.
    std::array<int, 3> Channels(int x, int y) const;
    // Mean of (red + green + blue) / 3 at (x, y); -1 outside.
    double Grey(int x, int y) const;

    // 0xRRGGBB at (x, y) of a window inside the grab whose screen rectangle is
    // `window` (a control on a grabbed form).
    std::uint32_t RgbIn(const platform::ui::Rect& window, int x, int y) const {
        return Rgb(x + window.left - origin_.x, y + window.top - origin_.y);
    }
    std::array<int, 3> ChannelsIn(const platform::ui::Rect& window, int x, int y) const {
        return Channels(x + window.left - origin_.x, y + window.top - origin_.y);
    }

    // (x, y) within `tolerance` of `rgb` on every channel; the failure names
    // the point and both colours.
    ::testing::AssertionResult RgbNear(int x, int y, std::uint32_t rgb, int tolerance) const;

    // A screen rectangle in grab coordinates.
    platform::ui::Rect FromScreen(const platform::ui::Rect& r) const {
        return {r.left - origin_.x, r.top - origin_.y, r.right - origin_.x, r.bottom - origin_.y};
    }
    // The grab's own rectangle, {0, 0, Width(), Height()}, and `r` cut to it.
    platform::ui::Rect Bounds() const { return {0, 0, width_, height_}; }
    platform::ui::Rect Clip(const platform::ui::Rect& r) const {
        return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width_), std::min(r.bottom, height_)};
    }

    // The pixels of `r` (every `step`-th column and row from its top left) for
    // which `test` holds; `test` takes the 0xRRGGBB value or the {red, green,
    // blue} channels. Points outside the grab are tested as kOutside ({-1, -1,
    // -1}), so a rectangle that runs off the grab is not quietly cut.
    template <typename Test>
    int Count(const platform::ui::Rect& r, Test test, int step = 1) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; y += step)
            for (int x = r.left; x < r.right; x += step) {
                if constexpr (std::is_invocable_v<Test, std::uint32_t>) n += test(Rgb(x, y)) ? 1 : 0;
                else n += test(Channels(x, y)) ? 1 : 0;
            }
        return n;
    }
    // The pixels of `r` within `tolerance` of `rgb`.
    int CountNear(const platform::ui::Rect& r, std::uint32_t rgb, int tolerance, int step = 1) const {
        return Count(r, [&](std::uint32_t c) { return ColoursNear(c, rgb, tolerance); }, step);
    }

    // Writes the grab as PNG (to look at a failure); false when there is none.
    bool SavePng(const std::string& path) const;
    // When the running test has failed, writes the grab to $TMPDIR/vyx-`name`.png
    // and says where.
    void SaveIfFailed(const std::string& name) const;

private:
    void Grab(const platform::ui::Rect& r);

    void* pixbuf_ = nullptr;  // GdkPixbuf*, kept out of this header
    const unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0, stride_ = 0, channels_ = 0;
    platform::ui::Point origin_{0, 0};
};

// Grabs until `ready(shot)` holds or `timeoutMs` passed (a ceiling that only
// ends a hang), pumping `sys` 20 ms before each grab (windows map and paint
// late on a loaded machine); returns the last grab.
template <typename Ready>
ScreenPixels SettleScreen(platform::ui::WindowSystem& sys, platform::ui::Hwnd window, int w, int h, Ready ready,
                          int timeoutMs = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        sys.RunFor(20);
        ScreenPixels shot(sys, window, w, h);
        if ((shot.Ok() && ready(shot)) || std::chrono::steady_clock::now() > end) return shot;
    }
}

}  // namespace vyx::testing
