/*
 * Builds the command that lists the codecs, reads its output into an audio and a video set, and
 * looks up the -oac and -ovc values of an argument vector in them.
 */
#include "platform/tools/mencoder_capabilities.h"

#include <sstream>

namespace vyx::platform::tools {

std::vector<std::string> MencoderEncoderListingCommand(const std::string& toolPath) {
    return {toolPath, "-oac", "help", "-ovc", "help"};
}

MencoderCapabilities ParseMencoderEncoderListing(std::string_view listing) {
    MencoderCapabilities caps;
    std::istringstream in{std::string(listing)};
    int section = 0;  // 1: audio list, 2: video list
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the count of these headings tells audio from video, so the parser relies on the
        // command asking for -oac first.
        if (line.rfind("Available codecs:", 0) == 0) {
            ++section;
            continue;
        }
        // "   copy     - frame copy, …": the name, blanks, " - " and a description.
        const auto first = line.find_first_not_of(' ');
        const auto dash = line.find(" - ");
        // Entries are indented, so a line starting in column 0 is skipped, as is one with no name
        // before the dash.
        if (section < 1 || section > 2 || first == std::string::npos || first == 0 || dash == std::string::npos ||
            dash <= first)
            continue;
        const std::string name = line.substr(first, line.find(' ', first) - first);
        (section == 1 ? caps.audio : caps.video).insert(name);
    }
    // One empty list leaves both unknown, and MissingMencoderEncoder then reports nothing missing.
    caps.known = !caps.audio.empty() && !caps.video.empty();
    return caps;
}

MissingMencoderCodec MissingMencoderEncoder(const std::vector<std::string>& args, const MencoderCapabilities& caps) {
    if (!caps.known) return {};
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        const bool audio = args[i] == "-oac";
        if (!audio && args[i] != "-ovc") continue;
        const std::set<std::string>& listed = audio ? caps.audio : caps.video;
        if (!listed.count(args[i + 1])) return {args[i + 1], audio};
    }
    return {};
}

}  // namespace vyx::platform::tools
