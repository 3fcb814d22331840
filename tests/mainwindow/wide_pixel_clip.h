// A red 640x480 clip whose pixels are 4:3 wide (a 16:9 picture), and what the
// preview player must show of it: a 16:9 video rectangle filled with the red
// picture and nothing red just outside it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "controls/player/ctl_ds_player.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_media.h"

namespace vyx::testing {

inline bool MakeWidePixelClip(const std::string& path) {
    ColourClipSpec spec;
    spec.colours = {"red"};
    spec.secondsEach = 6;
    spec.width = 640;
    spec.height = 480;
    spec.sar = "4/3";
    return MakeColourClip(path, spec);
}

// `rgb` reads the player's client area (0xRRGGBB).
inline void ExpectDisplayAspectPicture(const controls::player::ctlDSPlayer& player,
                                       const std::function<std::uint32_t(int, int)>& rgb) {
    const auto v = player.State().VideoRect;
    ASSERT_GT(v.height, 20);
    EXPECT_NEAR(static_cast<double>(v.width) / v.height, 16.0 / 9.0, 0.03)
        << "the video rectangle " << v.width << "x" << v.height << " has the display shape";
    const int cx = v.left + v.width / 2, cy = v.top + v.height / 2;
    EXPECT_TRUE(ColourNear(rgb(cx, cy), 0xFF0000, 40)) << "the picture's centre";
    EXPECT_TRUE(ColourNear(rgb(v.left + 4, cy), 0xFF0000, 40)) << "inside its left edge";
    EXPECT_TRUE(ColourNear(rgb(cx, v.top + 4), 0xFF0000, 40)) << "inside its top edge";
    // The face beside the picture: above it for a face taller than 16:9,
    // else left of it.
    const std::uint32_t outside = v.top > 6 ? rgb(cx, v.top - 4) : rgb(v.left - 4, cy);
    EXPECT_FALSE(ColoursNear(outside, 0xFF0000, 60)) << "no picture outside the rectangle: " << HexColour(outside);
}

}  // namespace vyx::testing
