/*
 * Maps single values of old ffmpeg options to what the installed tool takes. The functions hold no
 * state and add no options themselves: they look a value up in the tables or reorder its parts,
 * and the option handlers put the result on the line. Flag lists are cut into signed names by
 * FlagTokens and sorted by TranslateFlags into names that stay flags and names that become
 * options. Encoder choices also ask the capabilities, whose known field decides how far
 * HasEncoder's answers count.
 */
#include "platform/tools/ffmpeg_value_maps.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace vyx::platform::tools::detail {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// Both conditional cases need known capabilities. WhenMissing also needs the old encoder to be
// absent and the new one present; WhenStandInPresent replaces the old one even if it is there.
enum class Substitute { Always, WhenMissing, WhenStandInPresent };

struct EncoderRule {
    const char* oldName;
    const char* encoder;
    const char* tag;
    Substitute when;
};

// Encoders of the old tool that are gone or are better served by another.
const EncoderRule kEncoderRules[] = {
    {"libfaac", "aac", "", Substitute::Always},
    {"libvo_aacenc", "aac", "", Substitute::Always},
    {"libaacplus", "aac", "", Substitute::Always},
    {"libvpx_vp8", "libvpx", "", Substitute::Always},
    {"libxvid", "mpeg4", "xvid", Substitute::WhenMissing},
    {"vorbis", "libvorbis", "", Substitute::WhenStandInPresent},  // the built-in one is experimental
    {"libmp3lame", "libshine", "", Substitute::WhenMissing},
};

struct DefaultAudioRule {
    const char* format;
    const char* encoder;
    const char* standIn;
};

const DefaultAudioRule kDefaultAudioRules[] = {
    {"3gp", "libopencore_amrnb", "aac"},
    {"3g2", "libopencore_amrnb", "aac"},
};

struct DescribedCodecRule {
    const char* format;  // the value of "-f"
    StreamKind kind;
    const char* encoder;
};

// Containers whose default encoder in ffmpeg 5 is not the one their format's
// description names (and the old lines, which name none, were written for):
// MP4 and MOV wrote MPEG-4 video, Matroska is described with AAC audio.
const DescribedCodecRule kDescribedCodecRules[] = {
    {"mp4", StreamKind::Video, "mpeg4"},
    {"mov", StreamKind::Video, "mpeg4"},
    {"matroska", StreamKind::Audio, "aac"},
};

// A row sets either newFlag or option. TranslateFlags reads newFlag only when option is null, so a
// row with both null would append a null pointer to a string.
struct FlagRule {
    const char* oldFlag;
    const char* newFlag;    // stays a flag under this name, or
    const char* option;     // becomes this option
    const char* onValue;
    const char* offValue;
};

const FlagRule kCodecFlagRules[] = {
    {"4mv", "mv4", nullptr, nullptr, nullptr},
    {"cbp", nullptr, "-mpv_flags", "+cbp_rd", "-cbp_rd"},
    {"qprd", nullptr, "-mpv_flags", "+qp_rd", "-qp_rd"},
};

// x264's switches of the old "-flags2"; the ones not listed stay flags2.
const FlagRule kX264Flags2Rules[] = {
    {"bpyramid", nullptr, "-b-pyramid", "normal", "none"},
    {"mixed_refs", nullptr, "-mixed-refs", "1", "0"},
    {"wpred", nullptr, "-weightb", "1", "0"},
    {"dct8x8", nullptr, "-8x8dct", "1", "0"},
    {"fastpskip", nullptr, "-fast-pskip", "1", "0"},
    {"mbtree", nullptr, "-mbtree", "1", "0"},
    {"aud", nullptr, "-aud", "1", "0"},
    {"ssim", nullptr, "-ssim", "1", "0"},
    {"psy", nullptr, "-psy", "1", "0"},
    {"intra_refresh", nullptr, "-intra-refresh", "1", "0"},
};

const char* const kPartitionRules[][2] = {
    {"parti4x4", "i4x4"}, {"parti8x8", "i8x8"}, {"partp4x4", "p4x4"},
    {"partp8x8", "p8x8"}, {"partb8x8", "b8x8"},
};

const char* const kPresetRules[][3] = {
    {"default", "-preset", "medium"},   {"normal", "-preset", "medium"},
    {"hq", "-preset", "slow"},          {"max", "-preset", "placebo"},
    {"ultrafast", "-preset", "ultrafast"}, {"superfast", "-preset", "superfast"},
    {"veryfast", "-preset", "veryfast"}, {"faster", "-preset", "faster"},
    {"fast", "-preset", "fast"},        {"medium", "-preset", "medium"},
    {"slow", "-preset", "slow"},        {"slower", "-preset", "slower"},
    {"veryslow", "-preset", "veryslow"}, {"placebo", "-preset", "placebo"},
    {"baseline", "-profile:v", "baseline"}, {"main", "-profile:v", "main"},
    {"high", "-profile:v", "high"},     {"ipod320", "-profile:v", "baseline"},
    {"ipod640", "-profile:v", "baseline"},
};

const char* const kQuietLevels[] = {"quiet", "panic", "fatal", "error", "warning"};

struct FlagToken {
    char sign;  // '+' or '-'; a name without a sign is '+'
    std::string name;
};

// "+a-b+c" as its signed names, empty names left out.
std::vector<FlagToken> FlagTokens(const std::string& value) {
    std::vector<FlagToken> tokens;
    std::size_t i = 0;
    while (i < value.size()) {
        char sign = '+';
        // Each round moves forward: it takes a sign or finds a name of at least one character. In
        // +-a the first sign gets an empty name, which is dropped, and a comes out with a minus.
        if (value[i] == '+' || value[i] == '-') sign = value[i++];
        const auto end = value.find_first_of("+-", i);
        std::string name = value.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? value.size() : end;
        if (!name.empty()) tokens.push_back({sign, std::move(name)});
    }
    return tokens;
}

FlagsTranslation TranslateFlags(const std::string& value, const FlagRule* rules, std::size_t count,
                                bool keepUnknown) {
    FlagsTranslation out;
    for (const auto& [sign, name] : FlagTokens(value)) {
        const FlagRule* rule = nullptr;
        for (std::size_t r = 0; r < count; ++r)
            if (name == rules[r].oldFlag) rule = &rules[r];
        // An option takes its value from the sign, so -cbp becomes -mpv_flags -cbp_rd. What stays
        // a flag is written with an explicit sign, even if it had none.
        if (rule && rule->option)
            out.options.emplace_back(rule->option, sign == '+' ? rule->onValue : rule->offValue);
        else if (rule || keepUnknown)
            out.flags += std::string(1, sign) + (rule ? rule->newFlag : name);
    }
    return out;
}

}  // namespace

CodecChoice ChooseEncoder(const std::string& name, StreamKind kind, const FfmpegCapabilities& caps) {
    (void)kind;
    const std::string lower = Lower(name);
    for (const auto& rule : kEncoderRules) {
        if (lower != rule.oldName) continue;
        // If the capabilities aren't known, only the Always rows apply. When neither libxvid nor
        // mpeg4 is listed, the old name stays.
        const bool use = rule.when == Substitute::Always ||
                         (rule.when == Substitute::WhenMissing && caps.known && !caps.HasEncoder(lower) &&
                          caps.HasEncoder(rule.encoder)) ||
                         (rule.when == Substitute::WhenStandInPresent && caps.known && caps.HasEncoder(rule.encoder));
        if (use) return {rule.encoder, rule.tag};
    }
    // names come upper-cased from the lists; the tool wants them as it lists them
    return {lower, ""};
}

std::optional<std::string> StandInForDefaultAudio(const std::string& format, const FfmpegCapabilities& caps) {
    const std::string lower = Lower(format);
    for (const auto& rule : kDefaultAudioRules)
        if (lower == rule.format && caps.known && !caps.HasEncoder(rule.encoder) && caps.HasEncoder(rule.standIn))
            return std::string(rule.standIn);
    return std::nullopt;
}

// Unlike in StandInForDefaultAudio, unknown capabilities count as having the encoder, so mp4 video
// still gives mpeg4 then. A list known to lack it gives no result.
std::optional<std::string> DescribedEncoder(const std::string& format, StreamKind kind, const FfmpegCapabilities& caps) {
    const std::string lower = Lower(format);
    for (const auto& rule : kDescribedCodecRules)
        if (lower == rule.format && kind == rule.kind && (!caps.known || caps.HasEncoder(rule.encoder)))
            return std::string(rule.encoder);
    return std::nullopt;
}

std::string ModernFilterChain(const std::string& chain) {
    std::string out;
    for (const auto& filter : Split(chain, ',')) {
        if (!out.empty()) out += ',';
        if (filter.rfind("crop=", 0) == 0) {
            const auto args = Split(filter.substr(5), ':');
            // Four whole numbers are taken to be x:y:width:height, and the size goes first now:
            // crop=8:16:640:360 becomes crop=640:360:8:16. Crops with expressions, names or fewer
            // values pass unchanged. Nothing tells the two orders apart, so a second pass would
            // swap them back.
            if (args.size() == 4 && IsNumber(args[0]) && IsNumber(args[1]) && IsNumber(args[2]) && IsNumber(args[3])) {
                out += "crop=" + args[2] + ":" + args[3] + ":" + args[0] + ":" + args[1];
                continue;
            }
        }
        out += filter;
    }
    return out;
}

std::string FlagsTranslation::Describe() const {
    std::string text;
    if (!flags.empty()) text = "-flags " + flags;
    for (const auto& option : options) text += (text.empty() ? "" : " ") + option.first + " " + option.second;
    return text.empty() ? "nothing" : text;
}

FlagsTranslation ModernCodecFlags(const std::string& value) {
    // The sign that TranslateFlags puts in front must go again for a value that had none, because
    // AddFlags takes a leading sign to mean adding to earlier flags. So 4mv+aic first turns into
    // +mv4+aic and ends as mv4+aic.
    auto out = TranslateFlags(value, kCodecFlagRules, std::size(kCodecFlagRules), true);
    // a value without a sign sets the flags outright
    if (!value.empty() && value[0] != '+' && value[0] != '-' && !out.flags.empty() && out.flags[0] == '+')
        out.flags.erase(0, 1);
    return out;
}

FlagsTranslation ModernX264Flags2(const std::string& value) {
    return TranslateFlags(value, kX264Flags2Rules, std::size(kX264Flags2Rules), true);
}

std::string ModernPartitions(const std::string& value) {
    if (value.find("part") == std::string::npos) return value;
    std::string out;
    for (const auto& [sign, name] : FlagTokens(value)) {
        if (sign == '-') continue;  // x264 takes the list of partitions that are on
        // Names outside the table are left out: +parti4x4+partp8x8-partb8x8 gives i4x4,p8x8, and a
        // list with nothing on gives none.
        for (const auto& rule : kPartitionRules)
            if (name == rule[0]) out += (out.empty() ? "" : ",") + std::string(rule[1]);
    }
    return out.empty() ? "none" : out;
}

// Only the first file.stream pair is used, so 0.1:0.0 becomes 0:1 and the sync part is dropped. A
// value without a dot before its first colon, such as 0:1, is returned whole, and so is one whose
// parts aren't numbers.
std::string ModernMap(const std::string& value) {
    // file.stream[:syncfile.stream]
    const std::string first = value.substr(0, value.find(':'));
    const auto dot = first.find('.');
    if (dot == std::string::npos) return value;
    const std::string file = first.substr(0, dot), stream = first.substr(dot + 1);
    if (!IsNumber(file) || !IsNumber(stream)) return value;
    return file + ":" + stream;
}

std::optional<std::pair<std::string, std::string>> ModernX264Preset(const std::string& name) {
    std::string lower = Lower(name);
    const auto firstPass = lower.find("_firstpass");
    // Cuts to the end of the name, so slow_firstpass is looked up as slow.
    if (firstPass != std::string::npos) lower.erase(firstPass);
    for (const auto& rule : kPresetRules)
        if (lower == rule[0]) return std::make_pair(std::string(rule[1]), std::string(rule[2]));
    return std::nullopt;
}

std::string ModernLogLevel(const std::string& value) {
    // The last plus splits the flags in front from the level, so repeat+level+error becomes
    // repeat+level+info with its flags kept.
    const auto plus = value.rfind('+');
    const std::string prefix = plus == std::string::npos ? "" : value.substr(0, plus + 1);
    const std::string level = plus == std::string::npos ? value : value.substr(plus + 1);
    // Numbers below 32 are raised to info and the rest stay as given, so 16 becomes info and 48
    // stays 48. IsNumber has made sure that atoi gets digits.
    if (IsNumber(level)) return std::atoi(level.c_str()) < 32 ? prefix + "info" : value;
    for (const char* quiet : kQuietLevels)
        if (Lower(level) == quiet) return prefix + "info";
    return value;
}

}  // namespace vyx::platform::tools::detail
