#include "platform/tools/ffmpeg_output_translator.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace vyx::platform::tools {
namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// " #0:1[0x2](und)" -> " #0.1(und)"
std::string OldStreamIds(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ')) {
            std::size_t j = i + 1;
            while (j < line.size() && IsDigit(line[j])) ++j;
            if (j > i + 1 && j < line.size() && line[j] == ':' && j + 1 < line.size() && IsDigit(line[j + 1])) {
                std::size_t k = j + 1;
                while (k < line.size() && IsDigit(line[k])) ++k;
                out += line.substr(i, j - i);
                out += '.';
                out += line.substr(j + 1, k - j - 1);
                // the old ids carried no container id
                if (k + 3 < line.size() && line[k] == '[' && line[k + 1] == '0' && line[k + 2] == 'x') {
                    std::size_t e = k + 3;
                    while (e < line.size() && IsHex(line[e])) ++e;
                    if (e < line.size() && line[e] == ']') k = e + 1;
                }
                i = k;
                continue;
            }
        }
        out += line[i++];
    }
    return out;
}

// " (avc1 / 0x31637661)" after a codec name: the old tool did not print it.
std::string WithoutCodecTags(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == '(') {
            const auto close = text.find(')', i + 2);
            if (close != std::string::npos) {
                const std::string inner = text.substr(i + 2, close - i - 2);
                const auto slash = inner.find(" / 0x");
                if (slash != std::string::npos && inner.find('(') == std::string::npos) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

// In the fields after the codec, "yuv420p(tv, bt709)" and "5.1(side)" were
// "yuv420p" and "5.1" in the old layout.
std::string WithoutFieldDetails(const std::string& text) {
    std::vector<std::string> fields;
    std::string field;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) --depth;
        if (c == ',' && depth == 0) {
            fields.push_back(field);
            field.clear();
            continue;
        }
        field += c;
    }
    fields.push_back(field);
    std::string out;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        std::string& part = fields[f];
        if (f > 0) {
            const auto open = part.find('(');
            const auto first = part.find_first_not_of(' ');
            if (open != std::string::npos && open > first && part.back() == ')' && part[open - 1] != ' ' &&
                part.find(' ', first) > open)
                part.erase(open);
        }
        out += (f ? "," : "") + part;
    }
    return out;
}

std::string OldStreamLine(const std::string& line) {
    for (const char* kind : {": Video: ", ": Audio: ", ": Subtitle: "}) {
        const auto at = line.find(kind);
        if (at == std::string::npos) continue;
        const auto body = at + std::char_traits<char>::length(kind);
        return line.substr(0, body) + WithoutFieldDetails(WithoutCodecTags(line.substr(body)));
    }
    return line;
}

// "ffmpeg version 5.1.2-3 Copyright" -> "ffmpeg version 5.1.2-3, Copyright":
// the version is cut up to the first comma.
std::string OldBanner(const std::string& line) {
    const std::string head = "ffmpeg version ";
    if (line.rfind(head, 0) != 0 || line.find(',') != std::string::npos) return line;
    const auto end = line.find(' ', head.size());
    if (end == std::string::npos) return line + ",";
    return line.substr(0, end) + "," + line.substr(end);
}

struct MessageRule {
    const char* prefix;   // the modern text up to a quoted name
    const char* suffix;   // what follows the name
    const char* before;   // the old text before the name
    const char* after;    // and after it
};

// Error texts whose old wording the engine's parser looks for. Each modern
// text quotes a name: lines without a quote skip these rules.
const MessageRule kMessageRules[] = {
    {"Unknown encoder '", "'", "Encoder ", " not found for output stream"},
    {"Requested output format '", "' is not a suitable output format", "Unknown input or output format: ", ""},
    {"Unknown input format: '", "'", "Unknown input or output format: ", ""},
};

std::string OldMessage(const std::string& line) {
    for (const auto& rule : kMessageRules) {
        const auto at = line.find(rule.prefix);
        if (at == std::string::npos) continue;
        const auto nameAt = at + std::char_traits<char>::length(rule.prefix);
        const auto end = line.find(rule.suffix, nameAt);
        if (end == std::string::npos) continue;
        return line.substr(0, at) + rule.before + line.substr(nameAt, end - nameAt) + rule.after +
               line.substr(end + std::char_traits<char>::length(rule.suffix));
    }
    return line;
}

// Every rewrite needs a stream id, a quoted name or the banner: most lines
// (progress, metadata) have none and pass as they are.
bool MayNeedRewrite(std::string_view line) {
    // Single characters: find() is one memchr, find_first_of() one per byte.
    return line.find('#') != std::string_view::npos || line.find('\'') != std::string_view::npos ||
           line.find("ffmpeg version ") != std::string_view::npos;
}

// Where the next line ends (its CR or LF) at or after `from`; npos for none.
std::size_t LineEndAt(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n') return i;
    return std::string_view::npos;
}

}  // namespace

std::string TranslateFfmpegConsoleLine(std::string_view line) {
    try {
        if (!MayNeedRewrite(line)) return std::string(line);
        std::string out = OldStreamIds(line);
        if (out.find("Stream #") != std::string::npos) out = OldStreamLine(out);
        out = OldBanner(out);
        return OldMessage(out);
    } catch (...) {
        return std::string(line);
    }
}

std::string FfmpegOutputTranslator::Feed(std::string_view chunk) {
    std::string out;
    try {
        pending_.append(chunk);
        // A long line (the build configuration) comes in many chunks: what
        // was looked through before holds no line end.
        const std::size_t looked = std::exchange(lookedThrough_, 0);
        std::size_t start = 0;
        while (start < pending_.size()) {
            if (afterCarriageReturn_ && start == 0 && pending_[0] == '\n') {
                // the LF of a CR LF that a chunk boundary split
                out += '\n';
                afterCarriageReturn_ = false;
                start = 1;
                continue;
            }
            const auto end = LineEndAt(pending_, std::max(start, looked));
            if (end == std::string::npos) {
                lookedThrough_ = pending_.size() - start;
                break;
            }
            const std::string_view line(pending_.data() + start, end - start);
            if (MayNeedRewrite(line)) out += TranslateFfmpegConsoleLine(line);
            else out.append(line);
            if (pending_[end] == '\n') {
                out += "\r\n";
                afterCarriageReturn_ = false;
                start = end + 1;
            } else if (end + 1 < pending_.size()) {
                out += pending_[end + 1] == '\n' ? "\r\n" : "\r";
                afterCarriageReturn_ = false;
                start = end + (pending_[end + 1] == '\n' ? 2 : 1);
            } else {
                // a progress line ends with CR alone; hand it out now
                out += '\r';
                afterCarriageReturn_ = true;
                start = end + 1;
            }
        }
        pending_.erase(0, start);
    } catch (...) {
        pending_.clear();
        lookedThrough_ = 0;
    }
    return out;
}

std::string FfmpegOutputTranslator::Flush() {
    std::string out;
    try {
        if (!pending_.empty()) out = TranslateFfmpegConsoleLine(pending_);
    } catch (...) {
    }
    pending_.clear();
    lookedThrough_ = 0;
    afterCarriageReturn_ = false;
    return out;
}

bool IsModernFfmpegBanner(std::string_view banner) {
    std::string lower(banner.substr(0, 4096));
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string head = "ffmpeg version ";
    const auto at = lower.find(head);
    if (at == std::string::npos) return false;
    std::size_t i = at + head.size();
    if (i < lower.size() && lower[i] == 'n' && i + 1 < lower.size() && IsDigit(lower[i + 1])) ++i;  // "n5.1"
    if (i < lower.size() && IsDigit(lower[i])) {
        // Any major version of one or more is modern; the value is capped so
        // that a long run of digits cannot overflow.
        int major = 0;
        while (i < lower.size() && IsDigit(lower[i])) major = std::min(major * 10 + (lower[i++] - '0'), 100000);
        return major >= 1;
    }
    return lower.compare(i, 2, "n-") == 0 || lower.compare(i, 3, "git") == 0;
}

}  // namespace vyx::platform::tools
