// The kept answers of a tool: one file per tool path, naming the path, size
// and modification time it was written for, then each answer with its length
// (-1: not asked).
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "engine/tool_answers.h"
#include "platform/files/folders.h"
#include "platform/files/whole_file.h"
#include "platform/system/user_folders.h"

namespace vyx::engine {

namespace {

// Loading compares this text byte for byte, so a change of the layout below needs a change here,
// or files of the former layout would be read as the new one.
constexpr std::string_view kHeader = "VYX tool answers 2\n";
constexpr std::size_t kMaxFile = 16u << 20;

// Fills from the last digit to the first, four bits a step, and keeps leading zeros: 47 gives
// fourteen zeros and "2f".
std::string Hex64(std::uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = digits[v & 15];
    return s;
}

// FNV-1a: a file name that is the same for the same path in every build.
std::uint64_t PathHash(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Reads the text up to the next line feed; false at the end of the data.
bool Line(std::string_view& in, std::string_view& line) {
    const auto nl = in.find('\n');
    // A last line without its line feed is refused and both views stay unchanged, so a file cut
    // off within a line does not load.
    if (nl == std::string_view::npos) return false;
    line = in.substr(0, nl);
    in.remove_prefix(nl + 1);
    return true;
}

// The whole text has to be one number: "12x" stops at the x and fails, as do a leading blank and
// an overflow. The value in out counts only on true, since "12x" has already set it to 12.
bool Number(std::string_view text, std::int64_t& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The length comes before the raw bytes because a tool's output has line feeds of its own: 300
// bytes give "formats 300", a line feed, the bytes and a closing line feed. An answered but empty
// output gets 0, which keeps it apart from an unanswered one.
void PutAnswer(std::string& out, std::string_view name, const ToolAnswer& a) {
    out += name;
    out += ' ';
    out += a.answered ? std::to_string(a.output.size()) : std::string("-1");
    out += '\n';
    if (a.answered) out += a.output;
    out += '\n';
}

// Mirror of PutAnswer: takes one entry off the front of in and replaces a only after the entry has
// passed its checks. After false, in may already be past the name line, so the caller has to give
// up the file.
bool GetAnswer(std::string_view& in, std::string_view name, ToolAnswer& a) {
    std::string_view line;
    if (!Line(in, line) || line.size() <= name.size() || line.substr(0, name.size()) != name ||
        line[name.size()] != ' ')
        return false;
    std::int64_t n = 0;
    if (!Number(line.substr(name.size() + 1), n) || n < -1) return false;
    const std::size_t bytes = n < 0 ? 0 : static_cast<std::size_t>(n);
    // The extra byte is the closing line feed, and the size test comes first so that in[bytes]
    // stays within the data. For -1, bytes is 0 and that line feed follows at once.
    if (in.size() < bytes + 1 || in[bytes] != '\n') return false;
    a = ToolAnswer{};
    if (n >= 0) {
        a.output.assign(in.substr(0, bytes));
        a.answered = true;
    }
    in.remove_prefix(bytes + 1);
    return true;
}

}  // namespace

// An empty folder gives an empty path, which both loading and storing take as having no cache.
std::string ToolAnswersPath(const std::string& folder, const std::string& core) {
    if (folder.empty()) return {};
    std::string f = folder;
    if (f.back() != '/') f += '/';
    return f + "tool-answers-" + Hex64(PathHash(core)) + ".txt";
}

std::string DefaultToolAnswerFolder() {
    if (const char* v = std::getenv("VYX_CONFIG_HOME"); v && *v) return v;
    const std::string data = platform::system::DataHome();
    return data.empty() ? std::string() : data + "/vyx";
}

std::optional<ToolAnswers> LoadToolAnswers(const std::string& folder, const std::string& core,
                                           const ProbeStamp& coreStamp) {
    try {
        const std::string path = ToolAnswersPath(folder, core);
        if (path.empty()) return std::nullopt;
        const std::optional<std::string> bytes = platform::files::ReadFileBytes(path, kMaxFile);
        if (!bytes) return std::nullopt;
        // The views in and line point into bytes, which has to outlive them; GetAnswer copies the
        // outputs, so the result does not depend on it.
        std::string_view in = *bytes;
        if (in.substr(0, kHeader.size()) != kHeader) return std::nullopt;
        in.remove_prefix(kHeader.size());
        std::string_view line;
        // Two paths can share a hash and so a file name; the stored path tells them apart.
        if (!Line(in, line) || line != core) return std::nullopt;
        if (!Line(in, line)) return std::nullopt;
        const auto blank = line.find(' ');
        ProbeStamp stamp;
        if (blank == std::string_view::npos || !Number(line.substr(0, blank), stamp.size) ||
            !Number(line.substr(blank + 1), stamp.modifiedNs) || stamp != coreStamp)
            return std::nullopt;
        ToolAnswers a;
        // The entries have to come in the order StoreToolAnswers writes them, with nothing left
        // after the last. The banner must be answered, while listings stored as -1 still load.
        if (!GetAnswer(in, "banner", a.banner) || !GetAnswer(in, "formats", a.formats) ||
            !GetAnswer(in, "codecs", a.codecs) || !GetAnswer(in, "encoders", a.encoders) || !in.empty() ||
            !a.banner.answered)
            return std::nullopt;
        return a;
    } catch (...) {
        return std::nullopt;
    }
}

bool StoreToolAnswers(const std::string& folder, const std::string& core, const ProbeStamp& coreStamp,
                      const ToolAnswers& answers) {
    try {
        const std::string path = ToolAnswersPath(folder, core);
        // The path is stored as one line, so a line feed within it could not be read back. A
        // single run out of time keeps the whole set from being stored, and this return comes
        // before the disk is touched.
        if (path.empty() || core.find('\n') != std::string::npos || !answers.banner.answered ||
            answers.AnyTimedOut())
            return false;
        platform::files::CreateFolders(folder);
        std::string out(kHeader);
        out += core + '\n';
        out += std::to_string(coreStamp.size) + ' ' + std::to_string(coreStamp.modifiedNs) + '\n';
        PutAnswer(out, "banner", answers.banner);
        PutAnswer(out, "formats", answers.formats);
        PutAnswer(out, "codecs", answers.codecs);
        PutAnswer(out, "encoders", answers.encoders);
        // A cache: a file a crash left empty or short is refused when read
        // and the tool is asked again, so the write waits for no disk.
        return platform::files::WriteFileAtomically(path, out, platform::files::kKeepFileMode, false);
    } catch (...) {
        return false;
    }
}

}  // namespace vyx::engine
