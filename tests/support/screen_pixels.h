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
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/ui/window_system.h"

namespace vyx::testing {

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

    // Writes the grab as PNG (to look at a failure); false when there is none.
    bool SavePng(const std::string& path) const;

private:
    void Grab(const platform::ui::Rect& r);

    void* pixbuf_ = nullptr;  // GdkPixbuf*, kept out of this header
    const unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0, stride_ = 0, channels_ = 0;
    platform::ui::Point origin_{0, 0};
};

// Grabs until `ready(shot)` holds or `timeoutMs` passed, pumping `sys` 20 ms
// before each grab (windows map and paint late on a loaded machine); returns
// the last grab.
template <typename Ready>
ScreenPixels SettleScreen(platform::ui::WindowSystem& sys, platform::ui::Hwnd window, int w, int h, Ready ready,
                          int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        sys.RunFor(20);
        ScreenPixels shot(sys, window, w, h);
        if ((shot.Ok() && ready(shot)) || std::chrono::steady_clock::now() > end) return shot;
    }
}

}  // namespace vyx::testing
