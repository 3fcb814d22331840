#include "platform/ini/ini_document.h"

#include "platform/runtime/vb.h"

namespace vyx::platform::ini {

namespace {
constexpr std::size_t npos = std::string::npos;

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

std::string Folded(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

bool Breaks(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }
}  // namespace

IniDocument::Line IniDocument::OwnLine(std::string text, bool inSection) {
    auto own = std::make_shared<const std::string>(std::move(text));
    Line line = ReadLine(*own, inSection);
    line.own = std::move(own);
    return line;
}

IniDocument::Line IniDocument::ReadLine(std::string_view text, bool inSection) {
    Line line;
    line.text = text;
    const std::string_view all = line.text;
    auto mark = [&](std::string_view part, std::uint32_t& at, std::uint32_t& size) {
        at = static_cast<std::uint32_t>(part.data() - all.data());
        size = static_cast<std::uint32_t>(part.size());
    };
    std::string_view t = TrimBlanks(all);
    if (!t.empty() && t.front() == '[') {
        auto close = t.find(']');
        line.kind = Kind::Section;
        mark(TrimBlanks(t.substr(1, close == npos ? npos : close - 1)), line.nameAt, line.nameSize);
    } else if (inSection && !t.empty() && t.front() != ';') {
        auto eq = t.find('=');
        if (eq != npos) {
            line.kind = Kind::Entry;
            mark(TrimBlanks(t.substr(0, eq)), line.nameAt, line.nameSize);
            mark(Unquote(TrimBlanks(t.substr(eq + 1))), line.valueAt, line.valueSize);
        }
    }
    return line;
}

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument doc;
    if (text.empty()) return doc;
    auto firstBreak = text.find_first_of("\r\n");
    doc.lineEnd_ = (firstBreak != npos && text[firstBreak] == '\n') ? "\n" : "\r\n";
    doc.finalLineEnd_ = text.back() == '\n' || text.back() == '\r';
    // Room for every line at once: a list file of thousands of tasks has
    // tens of thousands of lines, and growing the vector moved them all again.
    std::size_t breaks = 1;
    for (char c : text) breaks += c == '\n' || c == '\r';
    doc.lines_.reserve(breaks);
    doc.source_ = std::make_shared<const std::string>(text);
    text = *doc.source_;
    bool inSection = false;
    std::size_t i = 0;
    while (i < text.size()) {
        // A plain loop: find_first_of searches its set for every character.
        std::size_t end = i;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        doc.lines_.push_back(ReadLine(text.substr(i, end - i), inSection));
        inSection = inSection || doc.lines_.back().kind == Kind::Section;
        // one line end: CR LF, LF or a lone CR
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            i = end + 2;
        else
            i = end + 1;
    }
    return doc;
}

std::string IniDocument::Serialize() const {
    std::string out;
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        out += lines_[k].text;
        if (k + 1 < lines_.size() || finalLineEnd_) out += lineEnd_;
    }
    return out;
}

std::size_t IniDocument::FindSection(std::string_view section) const {
    if (!indexValid_) {
        sectionIndex_.clear();
        for (std::size_t k = 0; k < lines_.size(); ++k)
            if (lines_[k].kind == Kind::Section) sectionIndex_.emplace(Folded(lines_[k].name()), k);
        indexValid_ = true;
    }
    auto it = sectionIndex_.find(Folded(TrimBlanks(section)));
    return it == sectionIndex_.end() ? npos : it->second;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
    std::size_t k = header + 1;
    while (k < lines_.size() && lines_[k].kind != Kind::Section) ++k;
    return k;
}

std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> names;
    for (std::size_t k = 0; k < lines_.size(); ++k)
        if (lines_[k].kind == Kind::Section && FindSection(lines_[k].name()) == k)
            names.emplace_back(lines_[k].name());
    return names;
}

bool IniDocument::HasSection(std::string_view section) const { return FindSection(section) != npos; }

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    std::size_t h = FindSection(section);
    if (h == npos) return names;
    for (std::size_t k = h + 1, e = SectionEnd(h); k < e; ++k) {
        if (lines_[k].kind != Kind::Entry) continue;
        bool seen = false;
        for (const auto& n : names) seen = seen || vb::TextEquals(n, lines_[k].name());
        if (!seen) names.emplace_back(lines_[k].name());
    }
    return names;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    std::size_t h = FindSection(section);
    if (h == npos) return std::nullopt;
    std::string_view want = TrimBlanks(key);
    for (std::size_t k = h + 1, e = SectionEnd(h); k < e; ++k)
        if (lines_[k].kind == Kind::Entry && vb::TextEquals(lines_[k].name(), want)) return std::string(lines_[k].value());
    return std::nullopt;
}

std::string IniDocument::Get(std::string_view section, std::string_view key, std::string_view fallback) const {
    auto v = Get(section, key);
    return v ? *v : std::string(fallback);
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string_view s = TrimBlanks(section);
    std::string_view k = TrimBlanks(key);
    if (s.empty() || k.empty() || Breaks(section) || Breaks(key) || Breaks(value)) return false;
    if (k.find('=') != npos || k.front() == '[' || k.front() == ';' || s.find(']') != npos) return false;
    // The key is trimmed and starts with neither "[" nor ";": the line reads
    // back as this entry.
    Line entry = OwnLine(std::string(k) + "=" + std::string(value), true);

    std::size_t h = FindSection(s);
    if (h == npos) {
        lines_.push_back(OwnLine("[" + std::string(s) + "]", false));
        lines_.push_back(std::move(entry));
        Changed();
        finalLineEnd_ = true;
        return true;
    }
    std::size_t e = SectionEnd(h);
    std::size_t lastEntry = h;
    for (std::size_t j = h + 1; j < e; ++j) {
        if (lines_[j].kind != Kind::Entry) continue;
        if (vb::TextEquals(lines_[j].name(), k)) {
            lines_[j] = std::move(entry);
            return true;
        }
        lastEntry = j;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1), std::move(entry));
    Changed();
    if (lastEntry + 2 == lines_.size()) finalLineEnd_ = true;
    return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    std::size_t h = FindSection(section);
    if (h == npos) return false;
    std::string_view want = TrimBlanks(key);
    for (std::size_t k = h + 1, e = SectionEnd(h); k < e; ++k)
        if (lines_[k].kind == Kind::Entry && vb::TextEquals(lines_[k].name(), want)) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(k));
            Changed();
            return true;
        }
    return false;
}

bool IniDocument::DeleteSection(std::string_view section) {
    bool any = false;
    for (std::size_t h; (h = FindSection(section)) != npos;) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(h),
                     lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(h)));
        Changed();
        any = true;
    }
    return any;
}

}  // namespace vyx::platform::ini
