// The karaoke video of a run: the size of its pictures and the name of its
// output, taken from the engine's VideoSize text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vyx::taskrun {

struct KaraokeVideoSize {
    std::int32_t width = 320;
    std::int32_t height = 240;
    bool fromVideoSize = false;  // false: the 320 × 240 fallback
};

// "640x480" gives 640 × 480; a text that is not two positive numbers around
// its first "x" (a third part after a second "x" is ignored) gives 320 × 240.
KaraokeVideoSize KaraokeVideoSizeOf(std::string_view videoSize);

// The output's base name: "MV_640x480"; for the fallback "MV_320x240",
// followed by "[" text "]" when the VideoSize text is not empty.
std::string KaraokeOutputName(std::string_view videoSize);

}  // namespace vyx::taskrun
