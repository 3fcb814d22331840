// A clip of known colours per second (red, green, blue, ...), so a test
// can tell which frame was grabbed at a time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_media.h"

namespace vyx::testing::pictures {

inline bool MakeColourClip(const std::string& path, const std::vector<std::string>& colours,
                           const std::vector<std::string>& codec, int width = 64, int height = 48) {
    std::vector<std::string> a = {"ffmpeg", "-nostdin", "-y", "-loglevel", "error"};
    std::string graph;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        a.insert(a.end(), {"-f", "lavfi", "-i",
                           "color=c=" + colours[i] + ":s=" + std::to_string(width) + "x" + std::to_string(height) +
                               ":r=10:d=1"});
        graph += "[" + std::to_string(i) + ":v]";
    }
    graph += "concat=n=" + std::to_string(colours.size()) + ":v=1:a=0";
    a.insert(a.end(), {"-filter_complex", graph, "-pix_fmt", "yuv420p"});
    a.insert(a.end(), codec.begin(), codec.end());
    a.push_back(path);
    return RunQuiet(a) == 0 && std::filesystem::exists(path);
}

// Which of red, green and blue dominates a 0x00RRGGBB-like pixel of a Dib
// (memory B, G, R): 'r', 'g', 'b' or '?'.
inline char Dominant(std::uint32_t pixel) {
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    if (r > 180 && g < 80 && b < 80) return 'r';
    if (g > 180 && r < 80 && b < 80) return 'g';
    if (b > 180 && r < 80 && g < 80) return 'b';
    return '?';
}

}  // namespace vyx::testing::pictures
