/*
 * Copies a rectangle of the root window into a pixbuf once and answers colour questions from that
 * copy, so later painting cannot change what a test compares. Both grabbing constructors end in
 * Grab, which fills the buffer pointer and sizes together or leaves them empty. The colour readers
 * go through Rgb, whose bounds check turns a failed grab or a bad coordinate into kOutside, and
 * the tolerance checks refuse that value.
 */
#include "tests/support/screen_pixels.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdk.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

namespace vyx::testing {

namespace ui = platform::ui;

ScreenPixels::ScreenPixels(const ui::Rect& screenRect) { Grab(screenRect); }

ScreenPixels::ScreenPixels(const ui::WindowSystem& sys, ui::Hwnd window, int w, int h) {
    const ui::Rect client = sys.ClientRect(window);
    if (w < 0) w = client.Width();
    if (h < 0) h = client.Height();
    // Grab reads the root window, so the client origin is needed in screen coordinates: 100x50
    // pixels from an origin at (30, 40) become the rectangle (30, 40) to (130, 90).
    const ui::Point o = sys.ClientToScreen(window, {0, 0});
    Grab(ui::Rect{o.x, o.y, o.x + w, o.y + h});
}

ScreenPixels::~ScreenPixels() {
    if (pixbuf_) g_object_unref(static_cast<GdkPixbuf*>(pixbuf_));
}

ScreenPixels::ScreenPixels(ScreenPixels&& other) noexcept { *this = std::move(other); }

// Swapping hands the old pixbuf to `other`, whose destructor releases it. The move constructor
// relies on this too: it starts from the empty member defaults, so the moved-from object ends up
// empty.
ScreenPixels& ScreenPixels::operator=(ScreenPixels&& other) noexcept {
    std::swap(pixbuf_, other.pixbuf_);
    std::swap(pixels_, other.pixels_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(stride_, other.stride_);
    std::swap(channels_, other.channels_);
    std::swap(origin_, other.origin_);
    return *this;
}

void ScreenPixels::Grab(const ui::Rect& r) {
    // Set before the early returns, so a failed grab still converts screen coordinates.
    origin_ = {r.left, r.top};
    GdkWindow* root = gdk_get_default_root_window();
    if (!root || r.IsEmpty()) return;
    GdkPixbuf* pb = gdk_pixbuf_get_from_window(root, r.left, r.top, r.Width(), r.Height());
    if (!pb) return;
    pixbuf_ = pb;
    // Points into the pixbuf's own memory, so it is valid only while pixbuf_ holds its reference.
    pixels_ = gdk_pixbuf_get_pixels(pb);
    width_ = gdk_pixbuf_get_width(pb);
    height_ = gdk_pixbuf_get_height(pb);
    stride_ = gdk_pixbuf_get_rowstride(pb);
    channels_ = gdk_pixbuf_get_n_channels(pb);
}

std::uint32_t ScreenPixels::Rgb(int x, int y) const {
    if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return kOutside;
    // Rows lie stride_ bytes apart, which may be more than width_ * channels_ because of padding.
    const unsigned char* p = pixels_ + y * stride_ + x * channels_;
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

std::uint32_t ScreenPixels::ColorRef(int x, int y) const {
    const std::uint32_t c = Rgb(x, y);
    if (c == kOutside) return kOutside;
    // Swaps the outer bytes and keeps green: 0x30B040 becomes 0x40B030.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

std::array<int, 3> ScreenPixels::Channels(int x, int y) const {
    const std::uint32_t c = Rgb(x, y);
    if (c == kOutside) return {-1, -1, -1};
    return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
}

double ScreenPixels::Grey(int x, int y) const {
    const std::uint32_t c = Rgb(x, y);
    if (c == kOutside) return -1;
    return (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3.0;
}

std::string HexColour(std::uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(c & 0xFFFFFFu));
    // Compares the unmasked value, because the mask would print kOutside as 0x000000, the text for
    // black.
    return c == ScreenPixels::kOutside ? std::string("(outside the grab)") : std::string(text);
}

int ChannelDistance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

bool ColoursNear(std::uint32_t a, std::uint32_t b, int tolerance) {
    // ChannelDistance ignores the top byte, so without this check kOutside would count as black.
    if (a == ScreenPixels::kOutside || b == ScreenPixels::kOutside) return false;
    return ChannelDistance(a, b) <= tolerance;
}

::testing::AssertionResult ColourNear(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    if (ColoursNear(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << HexColour(actual) << " is not within " << tolerance << " of "
                                         << HexColour(expected);
}

::testing::AssertionResult ScreenPixels::RgbNear(int x, int y, std::uint32_t rgb, int tolerance) const {
    const ::testing::AssertionResult r = ColourNear(Rgb(x, y), rgb, tolerance);
    if (r) return r;
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): " << r.message();
}

void ScreenPixels::SaveIfFailed(const std::string& name) const {
    if (!::testing::Test::HasFailure()) return;
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/vyx-" + name + ".png";
    if (SavePng(path)) std::cerr << "the failed test's screenshot: " << path << "\n";
}

bool ScreenPixels::SavePng(const std::string& path) const {
    return pixbuf_ && gdk_pixbuf_save(static_cast<GdkPixbuf*>(pixbuf_), path.c_str(), "png", nullptr, nullptr);
}

}  // namespace vyx::testing
