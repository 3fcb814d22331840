/*
 * Reads the tool's encoder listing into a set of names and checks an argument vector against it.
 * ListFfmpegEncoders runs the command and hands its output to the parser; the result answers
 * HasEncoder, on which MissingEncoder rests. Names are lower-cased at parsing and the query at
 * lookup, so case does not matter. Until a listing has yielded a name, known stays false and no
 * encoder is reported as missing.
 */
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

namespace {

// Formats whose default audio encoder a build may lack and the translator
// has no stand-in for.
struct DefaultEncoder {
    std::string_view format, encoder;
};
constexpr DefaultEncoder kDefaultAudioEncoders[] = {{"amr", "libopencore_amrnb"}};

// Looks at the one character behind the prefix, so "-c:v" and "-c:v:0" both name a video encoder,
// while "-c" and "-c:1" name none.
bool NamesEncoder(std::string_view option, char kind) {
    if (option == "-vcodec") return kind == 'v';
    if (option == "-acodec") return kind == 'a';
    for (std::string_view prefix : {"-c:", "-codec:"})
        if (option.substr(0, prefix.size()) == prefix) return option.substr(prefix.size(), 1) == std::string(1, kind);
    return false;
}

}  // namespace

std::string MissingEncoder(const std::vector<std::string>& args, const FfmpegCapabilities& caps) {
    if (!caps.known) return {};
    // Codec options before the last input choose decoders: only the output's count.
    std::size_t from = 1;
    // Ends at the last "-i" that has a word behind it; i + 2 skips that word, the input's name.
    for (std::size_t i = 1; i + 1 < args.size(); ++i)
        if (args[i] == "-i") from = i + 2;
    std::string format;
    bool audioChosen = false, noAudio = false;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "-an") noAudio = true;
        // The last word has no value to read; "-an" is tested before this because it needs none.
        if (i + 1 >= args.size()) break;
        const std::string& value = args[i + 1];
        if (option == "-f") format = value;
        for (char kind : {'v', 'a'}) {
            if (!NamesEncoder(option, kind)) continue;
            if (kind == 'a') audioChosen = true;
            if (value != "copy" && !caps.HasEncoder(value)) return value;
        }
    }
    // Only a format forced with "-f" counts here, not the output's extension: "-f amr" with
    // neither an audio codec nor "-an" needs libopencore_amrnb.
    if (!audioChosen && !noAudio)
        for (const DefaultEncoder& d : kDefaultAudioEncoders)
            if (format == d.format && !caps.HasEncoder(d.encoder)) return std::string(d.encoder);
    return {};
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
    // A listing without any names counts as not read, or every encoder would seem to be missing.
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
        // The exit code plays no part: output that holds no encoder names leaves known false by
        // itself.
        if (result.started) return ParseFfmpegEncoderListing(result.output);
    } catch (...) {
    }
    return {};
}

}  // namespace vyx::platform::tools
