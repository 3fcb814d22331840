/*
 * Reads a settings file into ordered sections of items, answers lookups and edits on them, and
 * writes the text back. Parse stores the values it understands through Set, the same path that
 * callers use, and files all other non-blank lines as raw items, which lookups skip and Serialize
 * copies out. Escape and Unescape form a pair: what one writes the other must read back, so a
 * change to either needs its match in the other. Lookups are linear and compare without regard to
 * ASCII case, while the spelling first stored is the one written.
 */
#include "platform/settings/settings_document.h"

#include <algorithm>
#include <array>

#include "platform/runtime/utf8_chars.h"
#include "platform/text/codec.h"
#include "platform/text/hex_digits.h"
#include "platform/runtime/vb.h"

namespace vyx::platform::settings {
namespace {

// Parse recognises this line by its exact text. If the wording changes, headers in existing files
// count as comments and are kept below the new one.
constexpr std::string_view kHeader = "; VYX settings (UTF-8). Lines: <type> <name>=<value>";

struct TypeName {
    ValueType type;
    std::string_view name;
};
constexpr std::array<TypeName, 5> kTypeNames{{{ValueType::String, "sz"},
                                              {ValueType::ExpandString, "expand_sz"},
                                              {ValueType::Binary, "binary"},
                                              {ValueType::Dword, "dword"},
                                              {ValueType::MultiString, "multi_sz"}}};

const char kHex[] = "0123456789ABCDEF";

// Always writes two digits, as Unescape reads exactly two: 0x1B becomes \x1B.
void AppendHexEscape(std::string& out, unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Every byte that is not part of a well-formed UTF-8 character is written as
// "\xHH", so that the line stays UTF-8 and reads back byte for byte.
std::string Escape(std::string_view s, bool isName) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = vb::detail::CharBytes(s, i);
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // A length of 1 for a byte from 0x80 up means that no well-formed character starts
            // here.
            if (n == 1) AppendHexEscape(out, c);
            else out.append(s.substr(i, n));
            i += n;
            continue;
        }
        ++i;
        switch (c) {
            case '\\': out += "\\\\"; break;
            // Line breaks must not reach the file bare: Parse splits at LF and drops a CR at the
            // end of a value line.
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            case '=':
                // Unescape ends the name at the first bare '='. In the data no such stop applies,
                // so '=' stays as it is there.
                if (isName) out += "\\=";
                else out += '=';
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    AppendHexEscape(out, c);
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

// Unescapes s; stops at an unescaped '=' when stopAtEquals (consumed is set
// to the position after it). No value for a broken escape.
std::optional<std::string> Unescape(std::string_view s, bool stopAtEquals, std::size_t* consumed) {
    std::string out;
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '=' && stopAtEquals) {
            if (consumed) *consumed = i + 1;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, which makes the whole text
        // invalid.
        if (++i >= s.size()) return std::nullopt;
        switch (s[i]) {
            case '\\': out += '\\'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '0': out += '\0'; break;
            case '=': out += '='; break;
            case 'x': {
                // Here i is at the 'x', so both digits must lie at i + 1 and i + 2. "\x41" gives 4
                // * 16 + 1 = 65, the letter A; "\x4" is refused.
                if (i + 2 >= s.size()) return std::nullopt;
                int hi = platform::text::HexDigitValue(s[i + 1]), lo = platform::text::HexDigitValue(s[i + 2]);
                if (hi < 0 || lo < 0) return std::nullopt;
                out += static_cast<char>(hi * 16 + lo);
                // Skips the two digits; the loop's own step then leaves the last one behind.
                i += 2;
                break;
            }
            default: return std::nullopt;
        }
    }
    if (stopAtEquals) return std::nullopt;  // a value line needs its '='
    if (consumed) *consumed = i;
    return out;
}

// Matches exactly, case included: a line starting with "DWORD " has no known type and stays raw.
std::optional<ValueType> TypeFromName(std::string_view name) {
    for (const auto& t : kTypeNames)
        if (t.name == name) return t.type;
    return std::nullopt;
}

std::string_view NameOfType(ValueType type) {
    for (const auto& t : kTypeNames)
        if (t.type == type) return t.name;
    return "sz";
}

}  // namespace

// Section lines are written without escapes, so a key that would break or blur its line has to be
// refused. Parse applies the same rule when it reads a section line.
bool SettingsDocument::IsStorableKey(std::string_view keyPath) {
    if (keyPath.empty()) return false;
    if (keyPath.front() == '[' || keyPath.back() == ']') return false;
    if (!text::IsValidUtf8(keyPath)) return false;
    return std::none_of(keyPath.begin(), keyPath.end(),
                        [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

SettingsDocument SettingsDocument::Parse(std::string_view fileText) {
    SettingsDocument doc;
    // An index rather than a pointer, because adding a section may move the others in memory.
    std::optional<std::size_t> current;  // section the following lines belong to
    std::size_t pos = 0;
    while (pos < fileText.size()) {
        std::size_t end = fileText.find('\n', pos);
        std::string_view line = fileText.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = (end == std::string_view::npos) ? fileText.size() : end + 1;
        // A line kept word for word keeps its CR too: "[a]" CR CR LF written back
        // without it would read as a section the next time.
        const std::string_view whole = line;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines are dropped here and do not come back in a rewrite. A header that got past
        // this test would be kept as a comment and doubled by Serialize.
        if (line.empty() || line == kHeader) continue;  // the header is written anew

        auto keepRaw = [&] {
            // Lines before the first section go to the preamble; later ones keep their place among
            // the values of the section they stand in.
            if (!current) doc.preamble_.emplace_back(whole);
            else doc.sections_[*current].items.push_back(Item{true, std::string(whole), {}});
        };
        // Must come before the other tests, so that comments and lines that are not UTF-8 are
        // never taken for sections or values. The calls to front() need the empty-line test above.
        if (!text::IsValidUtf8(line) || line.front() == ';' || line.front() == '#') {
            keepRaw();
            continue;
        }
        if (line.front() == '[' && line.back() == ']' && line.size() > 2) {
            std::string key(line.substr(1, line.size() - 2));
            if (IsStorableKey(key)) {
                // A section that occurs twice continues the first one.
                std::size_t i = 0;
                while (i < doc.sections_.size() && !vyx::vb::TextEquals(doc.sections_[i].key, key)) ++i;
                if (i == doc.sections_.size()) doc.sections_.push_back(Section{key, {}});
                current = i;
                continue;
            }
        }
        // The first blank ends the type, and later ones belong to the name: "dword Tab Size=4" has
        // the name "Tab Size" and the data "4".
        std::size_t blank = line.find(' ');
        std::optional<ValueType> type;
        if (blank != std::string_view::npos) type = TypeFromName(line.substr(0, blank));
        // Without a blank there is no type either, so blank + 1 below never starts from npos.
        if (!type || !current) {
            keepRaw();
            continue;
        }
        std::string_view rest = line.substr(blank + 1);
        std::size_t used = 0;
        auto name = Unescape(rest, true, &used);
        std::optional<std::string> data;
        // Starts just after the '=' that ended the name and does not stop at another: "sz a=b=c"
        // gives the name "a" and the data "b=c".
        if (name) data = Unescape(rest.substr(used), false, nullptr);
        if (!name || !data) {
            keepRaw();
            continue;
        }
        // When a name occurs twice in a section, the later value wins but stays at the place of
        // the first.
        doc.Set(doc.sections_[*current].key, *name, StoredValue{*type, std::move(*data)});
    }
    return doc;
}

std::string SettingsDocument::Serialize() const {
    std::string out(kHeader);
    out += '\n';
    // Raw lines go out unescaped, with any CR they came with; value lines are built afresh and end
    // in LF alone.
    for (const auto& raw : preamble_) out += raw + '\n';
    for (const auto& section : sections_) {
        out += '[' + section.key + "]\n";
        for (const auto& item : section.items) {
            if (item.raw) {
                out += item.text + '\n';
                continue;
            }
            out += NameOfType(item.value.type);
            out += ' ';
            out += Escape(item.text, true);
            out += '=';
            out += Escape(item.value.data, false);
            out += '\n';
        }
    }
    return out;
}

SettingsDocument::Section* SettingsDocument::FindSection(std::string_view keyPath) {
    for (auto& s : sections_)
        if (vyx::vb::TextEquals(s.key, keyPath)) return &s;
    return nullptr;
}

const SettingsDocument::Section* SettingsDocument::FindSection(std::string_view keyPath) const {
    for (const auto& s : sections_)
        if (vyx::vb::TextEquals(s.key, keyPath)) return &s;
    return nullptr;
}

// Gives a copy. A missing section and a missing name both yield no value, whereas a value with
// empty data is still returned.
std::optional<StoredValue> SettingsDocument::Find(std::string_view keyPath, std::string_view name) const {
    const Section* s = FindSection(keyPath);
    if (!s) return std::nullopt;
    for (const auto& item : s->items)
        if (!item.raw && vyx::vb::TextEquals(item.text, name)) return item.value;
    return std::nullopt;
}

// Does not check the key: it must have passed IsStorableKey, as it has in Parse and WriteValue.
void SettingsDocument::Set(std::string_view keyPath, std::string_view name, StoredValue value) {
    Section* s = FindSection(keyPath);
    if (!s) {
        sections_.push_back(Section{std::string(keyPath), {}});
        s = &sections_.back();
    }
    for (auto& item : s->items) {
        if (!item.raw && vyx::vb::TextEquals(item.text, name)) {
            // Changes only the type and data, so the value keeps its place and the spelling of its
            // name.
            item.value = std::move(value);
            return;
        }
    }
    s->items.push_back(Item{false, std::string(name), std::move(value)});
}

// Removes this exact key with its raw lines and comments; keys below it are sections of their own
// and stay. The result tells Modify whether the file needs writing.
bool SettingsDocument::RemoveKey(std::string_view keyPath) {
    auto before = sections_.size();
    sections_.erase(std::remove_if(sections_.begin(), sections_.end(),
                                   [&](const Section& s) { return vyx::vb::TextEquals(s.key, keyPath); }),
                    sections_.end());
    return sections_.size() != before;
}

// The section stays even when its last value goes, and Serialize still writes its heading.
bool SettingsDocument::RemoveValue(std::string_view keyPath, std::string_view name) {
    Section* s = FindSection(keyPath);
    if (!s) return false;
    auto before = s->items.size();
    s->items.erase(std::remove_if(s->items.begin(), s->items.end(),
                                  [&](const Item& i) { return !i.raw && vyx::vb::TextEquals(i.text, name); }),
                   s->items.end());
    return s->items.size() != before;
}

std::size_t SettingsDocument::ValueCount() const {
    std::size_t n = 0;
    for (const auto& s : sections_)
        for (const auto& i : s.items)
            if (!i.raw) ++n;
    return n;
}

}  // namespace vyx::platform::settings
