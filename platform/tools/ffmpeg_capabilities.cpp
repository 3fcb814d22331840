#include "platform/tools/ffmpeg_capabilities.h"

#include "platform/process/capture.h"

#include <sstream>

namespace vyx::platform::tools {

bool FfmpegCapabilities::HasEncoder(std::string_view name) const {
    if (!known) return true;
    std::string lower(name);
    for (auto& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return encoders.count(lower) != 0;
}

FfmpegCapabilities ParseFfmpegEncoderListing(std::string_view listing) {
    FfmpegCapabilities caps;
    std::istringstream in{std::string(listing)};
    std::string line;
    bool inBody = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inBody) {
            const auto first = line.find_first_not_of(' ');
            if (first != std::string::npos && line.compare(first, 3, "---") == 0) inBody = true;
            continue;
        }
        // " V....D libx264   description": six flags, a blank, the name
        if (line.size() < 9 || line[0] != ' ') continue;
        const auto end = line.find(' ', 8);
        std::string name = line.substr(8, end == std::string::npos ? std::string::npos : end - 8);
        if (name.empty()) continue;
        for (auto& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        caps.encoders.insert(name);
    }
    caps.known = !caps.encoders.empty();
    return caps;
}

std::vector<std::string> FfmpegEncoderListingCommand(const std::string& toolPath) {
    return {toolPath, "-hide_banner", "-encoders"};
}

FfmpegCapabilities ListFfmpegEncoders(const std::string& toolPath) {
    try {
        process::CaptureOptions options;
        options.spawn.stdinPipe = false;
        const auto result = process::CaptureOutput(FfmpegEncoderListingCommand(toolPath), options);
        if (result.started) return ParseFfmpegEncoderListing(result.output);
    } catch (...) {
    }
    return {};
}

}  // namespace vyx::platform::tools
