// An INI text with the Windows private-profile semantics: sections and keys
// are found without regard to (ASCII) case, the first section and the first
// key of a name count, a value is the text after the first "=" without the
// blanks around it and without one pair of enclosing quotes. Writing creates
// the section and the key; every other line (comments, blank lines, unknown
// text) is kept as it stands when the text is written back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

namespace vyx::platform::ini {

class IniDocument {
public:
    IniDocument() = default;
    static IniDocument Parse(std::string_view text);
    // The text again; line ends as the parsed text had them (CR LF for new).
    std::string Serialize() const;

    // Names of the sections in file order, each name once.
    std::vector<std::string> SectionNames() const;
    bool HasSection(std::string_view section) const;
    // Key names of the first section of that name, in file order, each once.
    std::vector<std::string> KeyNames(std::string_view section) const;

    // No value when the section or the key is missing.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    std::string Get(std::string_view section, std::string_view key, std::string_view fallback) const;

    // Creates the section (at the end) and the key (after the section's last
    // key) when missing, else replaces the first key's line. False, with
    // nothing changed, for names or values that would break the file: empty
    // names, line breaks or NUL anywhere, "=" in a key, "]" in a section name.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);  // every section of that name

private:
    enum class Kind { Other, Section, Entry };
    // A parsed line is a part of the parsed text, which the document keeps
    // once (shared by its copies): a long list file's load makes no string a
    // line. A line written by Set holds its own text.
    struct Line {
        Kind kind = Kind::Other;
        std::string_view text;  // the line as read, without its line end
        std::shared_ptr<const std::string> own;  // the text of a line made by Set
        std::uint32_t nameAt = 0, nameSize = 0;    // section or key name, trimmed
        std::uint32_t valueAt = 0, valueSize = 0;  // entry value, trimmed and unquoted
        std::string_view name() const { return text.substr(nameAt, nameSize); }
        std::string_view value() const { return text.substr(valueAt, valueSize); }
    };
    // The line of that text, its kind, name and value as a read gives them.
    static Line ReadLine(std::string_view text, bool inSection);
    static Line OwnLine(std::string text, bool inSection);
    // Index of the first line of the first section of that name, or npos.
    std::size_t FindSection(std::string_view section) const;
    std::size_t SectionEnd(std::size_t header) const;  // one past its last line

    void Changed() { indexValid_ = false; }

    std::shared_ptr<const std::string> source_;  // the parsed text the parsed lines are parts of
    std::vector<Line> lines_;
    // first header line of each section name (ASCII lower case), built on demand
    mutable std::unordered_map<std::string, std::size_t> sectionIndex_;
    mutable bool indexValid_ = false;
    std::string lineEnd_ = "\r\n";
    bool finalLineEnd_ = true;
};

}  // namespace vyx::platform::ini
