/*
 * Rewrites an ffmpeg listing line by line into an older layout. Each line first passes through
 * TranslateFfmpegConsoleLine; in a codec listing, the lines behind the dashed rule then go to
 * AddCodecLines, which gives encoders lines of their own. One set of seen names spans the whole
 * listing, so the first line made for a name wins. Input lines may end in LF or CR LF; output
 * lines end in CR LF.
 */
#include "platform/tools/ffmpeg_listing_translator.h"

#include "platform/tools/ffmpeg_output_translator.h"

#include <set>
#include <sstream>
#include <vector>

namespace vyx::platform::tools {
namespace {

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in{std::string(text)};
    while (std::getline(in, line)) {
        // Without this, the CR LF added to the result would follow another CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The names listed in "(encoders: a b c )" or "(decoders: ...)"; cuts the
// group out of `description`.
std::vector<std::string> TakeNameGroup(std::string& description, const std::string& head) {
    std::vector<std::string> names;
    const auto at = description.find("(" + head + ": ");
    if (at == std::string::npos) return names;
    const auto close = description.find(')', at);
    if (close == std::string::npos) return names;
    // The head with its "(", ":" and blank is head.size() + 3 characters long, 11 for "encoders";
    // the names run from there to the ")".
    std::istringstream words(description.substr(at + head.size() + 3, close - at - head.size() - 3));
    std::string word;
    while (words >> word) names.push_back(word);
    description = Trim(description.substr(0, at) + description.substr(close + 1));
    return names;
}

// Fixed columns: the name starts at index 8 and is padded to 16, so the text starts at 25. A
// longer name is not cut but pushes the text to the right.
std::string OldCodecLine(bool decodes, bool encodes, char kind, const std::string& name, const std::string& text) {
    std::string line = " ";
    line += decodes ? 'D' : ' ';
    line += encodes ? 'E' : ' ';
    line += kind;
    line += "    ";
    line += name;
    if (name.size() < 16) line.append(16 - name.size(), ' ');
    line += ' ';
    line += text;
    return line;
}

// " DEV.LS h264  H.264 (decoders: h264 h264_qsv ) (encoders: libx264 libx264rgb )"
// becomes a line for the codec and one for each encoder of another name.
void AddCodecLines(const std::string& line, std::set<std::string>& seen, std::vector<std::string>& out) {
    // The flags are read by position and the name starts at index 8; a line that does not fit this
    // is passed on unchanged.
    if (line.size() < 9 || line[0] != ' ' || line[7] != ' ') {
        out.push_back(line);
        return;
    }
    const bool decodes = line[1] == 'D';
    const bool encodeFlag = line[2] == 'E';
    const char kind = line[3];
    const auto nameEnd = line.find(' ', 8);
    const std::string name = line.substr(8, nameEnd == std::string::npos ? std::string::npos : nameEnd - 8);
    std::string description = nameEnd == std::string::npos ? "" : Trim(line.substr(nameEnd));
    std::vector<std::string> encoders = TakeNameGroup(description, "encoders");
    // The names are not needed; the call only cuts the group out of the description.
    TakeNameGroup(description, "decoders");
    // The codec's own line gets "E" only if an encoder bears its name or no encoders are listed.
    // With h264 encoded by libx264 and libx264rgb, h264 shows "D" alone and each of the two gets
    // an "E" line ending in "(codec h264)".
    bool codecEncodes = encodeFlag && encoders.empty();
    for (const auto& encoder : encoders) codecEncodes = codecEncodes || encoder == name;
    if (seen.insert(name).second) out.push_back(OldCodecLine(decodes, codecEncodes, kind, name, description));
    if (!encodeFlag) return;
    for (const auto& encoder : encoders)
        if (encoder != name && seen.insert(encoder).second)
            out.push_back(OldCodecLine(false, true, kind, encoder, description + " (codec " + name + ")"));
}

}  // namespace

std::string TranslateFfmpegListing(FfmpegListingKind kind, std::string_view text) {
    try {
        std::vector<std::string> out;
        std::set<std::string> seen;
        bool inCodecs = false, pastRule = false;
        for (const auto& raw : Lines(text)) {
            const std::string line = TranslateFfmpegConsoleLine(raw);
            if (kind == FfmpegListingKind::Codecs) {
                if (line.find("Codecs:") != std::string::npos) inCodecs = true;
                // Only the first dashed line after "Codecs:" is the rule; the legend above it is
                // kept as it is.
                if (inCodecs && !pastRule && Trim(line).rfind("---", 0) == 0) {
                    pastRule = true;
                    out.push_back(line);
                    continue;
                }
                if (pastRule && !Trim(line).empty()) {
                    AddCodecLines(line, seen, out);
                    continue;
                }
            }
            out.push_back(line);
        }
        std::string result;
        for (const auto& line : out) result += line + "\r\n";
        return result;
    } catch (...) {
        // On failure the text goes back unchanged, with its own line ends.
        return std::string(text);
    }
}

}  // namespace vyx::platform::tools
