// One line of an INI text as the profile reader reads it, and the walk over
// a text's lines. IniDocument and the one-pass section reader share them.
#pragma once

#include <string>
#include <string_view>

namespace vyx::platform::ini {

enum class IniLineKind { Other, Section, Entry };

struct IniLine {
    IniLineKind kind = IniLineKind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // entry value, trimmed, one pair of enclosing quotes removed
};

// inSection: a section header came before; until then no line is an entry.
// The views are parts of `line`.
IniLine ReadIniLine(std::string_view line, bool inSection);

// Without the blanks and tabs at both ends.
std::string_view TrimIniBlanks(std::string_view s);

// A section name as names are compared: ASCII letters in lower case.
std::string FoldedIniName(std::string_view name);

// fn(line) for each line of the text without its line end (CR LF, LF or a
// lone CR); a text ending in a line end has no empty line after it.
template <class Fn>
void ForEachIniLine(std::string_view text, Fn&& fn) {
    std::size_t i = 0;
    while (i < text.size()) {
        // A plain loop: find_first_of searches its set for every character.
        std::size_t end = i;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        fn(text.substr(i, end - i));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            i = end + 2;
        else
            i = end + 1;
    }
}

}  // namespace vyx::platform::ini
