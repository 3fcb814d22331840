#pragma once
// Helpers of the drawing tests: a surface to draw on and pixel checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/draw/device_context.h"

namespace vyx::platform::draw::test {

// The colours the drawing tests paint with.
inline constexpr ColorRef kWhite = Rgb(255, 255, 255), kBlack = 0, kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255);

// A white top-down surface with a context on it.
struct Canvas {
    DibPtr dib;
    DeviceContext dc;
    explicit Canvas(int w = 32, int h = 32, ColorRef fill = Rgb(255, 255, 255), int signedHeight = 0)
        : dib(Dib::Create(w, signedHeight ? signedHeight : -h)), dc(dib) {
        dc.FillRect(Rect{0, 0, w, h}, Brush::Solid(fill));
    }
    ColorRef At(int x, int y) const { return dc.GetPixel(x, y); }
    // Pixels of a colour inside a rectangle.
    int Count(ColorRef c, Rect r = Rect{0, 0, 100000, 100000}) const {
        r = r.Intersect(Rect{0, 0, dib->Width(), dib->Height()});
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == c;
        return n;
    }
    // Bounds of the pixels that differ from a colour.
    Rect InkBounds(ColorRef background) const {
        Rect b{100000, 100000, -1, -1};
        for (int y = 0; y < dib->Height(); ++y)
            for (int x = 0; x < dib->Width(); ++x)
                if (At(x, y) != background) {
                    b.left = std::min(b.left, x);
                    b.top = std::min(b.top, y);
                    b.right = std::max(b.right, x + 1);
                    b.bottom = std::max(b.bottom, y + 1);
                }
        return b.right < 0 ? Rect{} : b;
    }
};

inline std::string TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vyx_draw_XXXXXX";
    char* made = mkdtemp(tmpl.data());
    return made ? std::string(made) : std::string("/tmp");
}

}  // namespace vyx::platform::draw::test
