// A red 640x480 clip whose pixels are 4:3 wide (a 16:9 picture), and what the
// preview player must show of it: a 16:9 video rectangle filled with the red
// picture and nothing red just outside it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>

#include "controls/player/ctl_ds_player.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_media.h"

namespace vyx::testing {

inline bool MakeWidePixelClip(const std::string& path) {
    return RunQuiet({"ffmpeg", "-v", "quiet", "-y", "-f", "lavfi", "-i", "color=c=red:s=640x480:r=25:d=6", "-vf",
                     "setsar=4/3", "-c:v", "libx264", "-pix_fmt", "yuv420p", path}) == 0;
}

// The clip's red as the player draws it (its colour conversion moves it a
// little off 0xFF0000).
inline bool Red(std::uint32_t c) { return (c >> 16 & 0xFF) >= 200 && (c >> 8 & 0xFF) < 90 && (c & 0xFF) < 70; }

// `rgb` reads the player's client area (0xRRGGBB).
inline void ExpectDisplayAspectPicture(const controls::player::ctlDSPlayer& player,
                                       const std::function<std::uint32_t(int, int)>& rgb) {
    const auto v = player.State().VideoRect;
    ASSERT_GT(v.height, 20);
    EXPECT_NEAR(static_cast<double>(v.width) / v.height, 16.0 / 9.0, 0.03)
        << "the video rectangle " << v.width << "x" << v.height << " has the display shape";
    const int cx = v.left + v.width / 2, cy = v.top + v.height / 2;
    for (const auto& [x, y, where] : {std::tuple{cx, cy, "the picture's centre"},
                                      std::tuple{v.left + 4, cy, "inside its left edge"},
                                      std::tuple{cx, v.top + 4, "inside its top edge"}})
        EXPECT_TRUE(Red(rgb(x, y))) << where << ": " << HexColour(rgb(x, y));
    // The face beside the picture: above it for a face taller than 16:9,
    // else left of it.
    const std::uint32_t outside = v.top > 6 ? rgb(cx, v.top - 4) : rgb(v.left - 4, cy);
    EXPECT_FALSE(Red(outside)) << "no picture outside the rectangle: " << HexColour(outside);
}

}  // namespace vyx::testing
