// What the installed ffmpeg can encode, read once per tool from its
// "-encoders" listing, so the translator can stand in for missing encoders.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace vyx::platform::tools {

struct FfmpegCapabilities {
    bool known = false;               // false: nothing was read, every encoder counts as present
    std::set<std::string> encoders;   // lower-case encoder names

    bool HasEncoder(std::string_view name) const;
};

// Encoder names of a "-encoders" listing (the lines after the "------" rule).
FfmpegCapabilities ParseFfmpegEncoderListing(std::string_view listing);

// Runs `toolPath -hide_banner -encoders` once and keeps the result for that path.
const FfmpegCapabilities& FfmpegCapabilitiesOf(const std::string& toolPath);

}  // namespace vyx::platform::tools
