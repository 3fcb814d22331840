#include "platform/tools/ffmpeg_capabilities.h"

#include "platform/process/capture.h"

#include <map>
#include <mutex>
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

const FfmpegCapabilities& FfmpegCapabilitiesOf(const std::string& toolPath) {
    static std::mutex mutex;
    static std::map<std::string, FfmpegCapabilities> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(toolPath);
    if (it != cache.end()) return it->second;
    FfmpegCapabilities caps;
    try {
        process::CaptureOptions options;
        options.spawn.stdinPipe = false;
        const auto result = process::CaptureOutput({toolPath, "-hide_banner", "-encoders"}, options);
        if (result.started) caps = ParseFfmpegEncoderListing(result.output);
    } catch (...) {
        caps = {};
    }
    return cache.emplace(toolPath, std::move(caps)).first->second;
}

}  // namespace vyx::platform::tools
