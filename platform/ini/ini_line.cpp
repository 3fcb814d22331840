/*
 * Classifies a single INI line as section, entry or other and cuts out its name and value as
 * views, without copying text.
 */
#include "platform/ini/ini_line.h"

namespace vyx::platform::ini {
std::string_view TrimIniBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

namespace {

// Needs two characters, so a lone quote stays as it is, and both ends must be the same quote.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

IniLine ReadIniLine(std::string_view text, bool inSection) {
    IniLine line;
    const std::string_view t = TrimIniBlanks(text);
    if (!t.empty() && t.front() == '[') {
        const std::size_t close = t.find(']');
        line.kind = IniLineKind::Section;
        // For "[ab]" close is 3 and the name takes 2 characters; without "]" it runs to the end of
        // the line.
        line.name = TrimIniBlanks(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    } else if (inSection && !t.empty() && t.front() != ';') {
        // The first "=" splits, so "a=b=c" has the value "b=c"; a line without one stays Other.
        const std::size_t eq = t.find('=');
        if (eq != std::string_view::npos) {
            line.kind = IniLineKind::Entry;
            line.name = TrimIniBlanks(t.substr(0, eq));
            line.value = Unquote(TrimIniBlanks(t.substr(eq + 1)));
        }
    }
    return line;
}

// Bytes outside A to Z pass unchanged, which leaves UTF-8 sequences intact.
std::string FoldedIniName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

}  // namespace vyx::platform::ini
