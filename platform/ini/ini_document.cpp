/*
 * Keeps an INI text as a list of lines that can be searched, edited and written back. Parse stores
 * one copy of the text and cuts it into lines that are views into it, while lines made by Set own
 * their text. Lookups go through FindSection, whose index of first headers is built on demand, and
 * then scan up to SectionEnd. An edit that shifts lines must call Changed, or the index would
 * point at the wrong ones.
 */
#include "platform/ini/ini_document.h"

#include "platform/ini/ini_line.h"
#include "platform/runtime/vb.h"

namespace vyx::platform::ini {

namespace {
constexpr std::size_t npos = std::string::npos;

// The length 3 is given because the set contains a NUL, where a plain literal would end.
bool Breaks(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }
}  // namespace

// The string goes to the heap before it is read, because the views in the line point into it. They
// stay valid when the line is moved or copied, as the shared pointer travels along.
IniDocument::Line IniDocument::OwnLine(std::string text, bool inSection) {
    auto own = std::make_shared<const std::string>(std::move(text));
    Line line = ReadLine(*own, inSection);
    line.own = std::move(own);
    return line;
}

IniDocument::Line IniDocument::ReadLine(std::string_view text, bool inSection) {
    Line line;
    line.text = text;
    const IniLine read = ReadIniLine(text, inSection);
    // Name and value are kept as offsets into the line: ` Key = "v"` gives nameAt 1, nameSize 3,
    // valueAt 8, valueSize 1. An empty part may have no data pointer to subtract from, so it gets
    // offset 0.
    auto mark = [&](std::string_view part, std::uint32_t& at, std::uint32_t& size) {
        at = part.empty() ? 0 : static_cast<std::uint32_t>(part.data() - text.data());
        size = static_cast<std::uint32_t>(part.size());
    };
    line.kind = read.kind == IniLineKind::Section ? Kind::Section
                : read.kind == IniLineKind::Entry ? Kind::Entry
                                                  : Kind::Other;
    mark(read.name, line.nameAt, line.nameSize);
    mark(read.value, line.valueAt, line.valueSize);
    return line;
}

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument doc;
    if (text.empty()) return doc;
    auto firstBreak = text.find_first_of("\r\n");
    // The first break decides for the whole text: LF stays LF, while CR LF or a lone CR selects CR
    // LF. Mixed line ends therefore come out uniform from Serialize.
    doc.lineEnd_ = (firstBreak != npos && text[firstBreak] == '\n') ? "\n" : "\r\n";
    doc.finalLineEnd_ = text.back() == '\n' || text.back() == '\r';
    // Room for every line at once: a list file of thousands of tasks has
    // tens of thousands of lines, and growing the vector moved them all again.
    std::size_t breaks = 1;
    // CR LF counts twice, so this is an upper bound: "a\r\nb" reserves 3 places for 2 lines.
    for (char c : text) breaks += c == '\n' || c == '\r';
    doc.lines_.reserve(breaks);
    doc.source_ = std::make_shared<const std::string>(text);
    // The walk must run over the document's own copy, or the lines would point into the caller's
    // buffer.
    text = *doc.source_;
    bool inSection = false;
    ForEachIniLine(text, [&](std::string_view line) {
        doc.lines_.push_back(ReadLine(line, inSection));
        inSection = inSection || doc.lines_.back().kind == Kind::Section;
    });
    return doc;
}

// The line end goes between lines, and after the last one only when finalLineEnd_ says so.
std::string IniDocument::Serialize() const {
    std::string out;
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        out += lines_[k].text;
        if (k + 1 < lines_.size() || finalLineEnd_) out += lineEnd_;
    }
    return out;
}

// Emplace ignores a name already present, so a repeated section keeps the index of its first
// header. A const lookup may thus fill the mutable index.
std::size_t IniDocument::FindSection(std::string_view section) const {
    if (!indexValid_) {
        sectionIndex_.clear();
        for (std::size_t k = 0; k < lines_.size(); ++k)
            if (lines_[k].kind == Kind::Section) sectionIndex_.emplace(FoldedIniName(lines_[k].name()), k);
        indexValid_ = true;
    }
    auto it = sectionIndex_.find(FoldedIniName(TrimIniBlanks(section)));
    return it == sectionIndex_.end() ? npos : it->second;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
    std::size_t k = header + 1;
    while (k < lines_.size() && lines_[k].kind != Kind::Section) ++k;
    return k;
}

std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> names;
    // A header counts only when the lookup of its name leads back to it, which drops later
    // sections of the same name.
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

// The first matching key wins, and a key with nothing after its "=" gives an empty string, not
// nullopt.
std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    std::size_t h = FindSection(section);
    if (h == npos) return std::nullopt;
    std::string_view want = TrimIniBlanks(key);
    for (std::size_t k = h + 1, e = SectionEnd(h); k < e; ++k)
        if (lines_[k].kind == Kind::Entry && vb::TextEquals(lines_[k].name(), want)) return std::string(lines_[k].value());
    return std::nullopt;
}

std::string IniDocument::Get(std::string_view section, std::string_view key, std::string_view fallback) const {
    auto v = Get(section, key);
    return v ? *v : std::string(fallback);
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string_view s = TrimIniBlanks(section);
    std::string_view k = TrimIniBlanks(key);
    if (s.empty() || k.empty() || Breaks(section) || Breaks(key) || Breaks(value)) return false;
    // Each of these would read back differently: "=" would cut the key short, a leading "[" makes
    // a header, a leading ";" a comment, and "]" ends the section name early. The value is written
    // as passed, so blanks or a pair of quotes around it are gone when Get reads it.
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
    // Starting at the header puts the first key of an empty section directly below it.
    std::size_t lastEntry = h;
    for (std::size_t j = h + 1; j < e; ++j) {
        if (lines_[j].kind != Kind::Entry) continue;
        if (vb::TextEquals(lines_[j].name(), k)) {
            // No Changed here: one entry replaces another, so no header moves.
            lines_[j] = std::move(entry);
            return true;
        }
        lastEntry = j;
    }
    // Inserting after the last entry leaves trailing blank lines and comments below the new key.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1), std::move(entry));
    Changed();
    // True when the new line became the last: with "[A]" and "x=1", lastEntry is 1 and the size is
    // now 3.
    if (lastEntry + 2 == lines_.size()) finalLineEnd_ = true;
    return true;
}

// Removes the first match only; a later duplicate of the key then becomes the one Get finds.
bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    std::size_t h = FindSection(section);
    if (h == npos) return false;
    std::string_view want = TrimIniBlanks(key);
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
    // Each pass removes a header with everything up to the next one, comments included, then
    // rebuilds the index to find the next section of that name.
    for (std::size_t h; (h = FindSection(section)) != npos;) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(h),
                     lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(h)));
        Changed();
        any = true;
    }
    return any;
}

}  // namespace vyx::platform::ini
