// What the installed ffmpeg can encode, read from its "-hide_banner
// -encoders" listing (the engine runs it and keeps it with the tool's other
// answers), so the translator can stand in for missing encoders.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::platform::tools {

struct FfmpegCapabilities {
    bool known = false;               // false: nothing was read, every encoder counts as present
    std::set<std::string> encoders;   // lower-case encoder names

    bool HasEncoder(std::string_view name) const;
};

// The first encoder that an argument vector for the installed ffmpeg needs
// and the tool lacks: one the output options name, or the default one of a
// forced format that has no stand-in ("amr" needs libopencore_amrnb). ""
// when the tool has them all or its encoders are not known.
std::string MissingEncoder(const std::vector<std::string>& args, const FfmpegCapabilities& caps);

// Encoder names of a "-encoders" listing (the lines after the "------" rule).
FfmpegCapabilities ParseFfmpegEncoderListing(std::string_view listing);

// The argument vector of that listing for `toolPath`.
std::vector<std::string> FfmpegEncoderListingCommand(const std::string& toolPath);
// Runs the listing now and reads it (nothing known when it gives no answer);
// the engine keeps what it read with the tool's other answers instead.
FfmpegCapabilities ListFfmpegEncoders(const std::string& toolPath);

}  // namespace vyx::platform::tools
