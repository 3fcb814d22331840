/*
 * Keeps a control's properties as an ordered list of names and typed values, and turns that list
 * into text and back. Writes are compared with the default first, while parsed and designed
 * entries are appended as given. Lookups take the first entry whose name matches, ignoring case.
 * Typed reads convert the found value through the PropertyAs functions, where an empty result
 * makes the reader use its default. Text values are escaped on the way out and restored by
 * parsing, so a line break inside a text does not split its entry.
 */
#include "platform/ui/property_bag.h"

#include <cmath>
#include <cstdio>

#include "platform/runtime/vb.h"
#include "platform/text/text_lines.h"

namespace vyx::platform::ui {

namespace {

// Equal as values: numbers compare by value whatever their type.
bool SameValue(const PropertyValue& a, const PropertyValue& b) {
    if (a.index() == b.index()) return a == b;
    bool an = !std::holds_alternative<std::string>(a) && !std::holds_alternative<Bytes>(a);
    bool bn = !std::holds_alternative<std::string>(b) && !std::holds_alternative<Bytes>(b);
    // True counts as -1 here, so a stored True equals an Int32 -1 but not 1. A text or byte array
    // never equals a value of another type, not even "5" and 5.
    if (an && bn) return PropertyAsDouble(a) == PropertyAsDouble(b);
    return false;
}

// The backslash is doubled so that a text holding a backslash and an n does not come back as a
// line feed.
std::string Escape(std::string_view s) {
    std::string r;
    for (char c : s) {
        if (c == '\\') r += "\\\\";
        else if (c == '\n') r += "\\n";
        else if (c == '\r') r += "\\r";
        else r += c;
    }
    return r;
}

std::string Unescape(std::string_view s) {
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            // Any other escaped character stands for itself, which also turns a doubled backslash
            // back into one.
            r += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            // A lone backslash at the very end lands here and is kept.
            r += s[i];
        }
    }
    return r;
}

std::optional<long long> ParseInt(std::string_view s) {
    if (s.empty()) return std::nullopt;
    long long v = 0;
    std::size_t i = 0;
    bool neg = s[0] == '-';
    if (neg) i = 1;
    if (i >= s.size()) return std::nullopt;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    return neg ? -v : v;
}

std::optional<double> ParseReal(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // The whole text must be used up: "1.5x" stops at the x and is refused.
    if (!end || *end != '\0') return std::nullopt;
    return d;
}

std::function<void(const std::string&)>& Logger() {
    // Built at the first call, so a logger can be set even while other statics are still being
    // initialised.
    static std::function<void(const std::string&)> logger;
    return logger;
}

}  // namespace

void SetPropertyBagLogger(std::function<void(const std::string&)> logger) { Logger() = std::move(logger); }

void LogPropertyOutOfRange(std::string_view name, std::int64_t value) {
    const auto& logger = Logger();
    if (!logger) return;
    // A logger that throws must not break the property read that called it.
    try {
        logger("属性值超出范围, 使用默认值: " + std::string(name) + " = " + std::to_string(value));
    } catch (...) {
    }
}

std::optional<bool> PropertyAsBool(const PropertyValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* s = std::get_if<std::string>(&v)) {
        if (vyx::vb::TextEquals(*s, "True")) return true;
        if (vyx::vb::TextEquals(*s, "False")) return false;
        return vyx::vb::Val(*s) != 0;
    }
    if (std::holds_alternative<Bytes>(v)) return std::nullopt;
    auto d = PropertyAsDouble(v);
    if (!d) return std::nullopt;
    return *d != 0;
}

std::optional<std::int64_t> PropertyAsInt(const PropertyValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? -1 : 0;  // True is -1 as a number
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* l = std::get_if<std::int64_t>(&v)) return *l;
    if (auto* f = std::get_if<float>(&v)) return vyx::vb::CLngLng(*f);
    if (auto* d = std::get_if<double>(&v)) return vyx::vb::CLngLng(*d);
    if (auto* s = std::get_if<std::string>(&v)) return vyx::vb::CLngLng(vyx::vb::Val(*s));
    // Only a byte array gets here; the reader then falls back to its default.
    return std::nullopt;
}

std::optional<double> PropertyAsDouble(const PropertyValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? -1.0 : 0.0;
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* l = std::get_if<std::int64_t>(&v)) return static_cast<double>(*l);
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* s = std::get_if<std::string>(&v)) return vyx::vb::Val(*s);
    return std::nullopt;
}

std::optional<std::string> PropertyAsText(const PropertyValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* b = std::get_if<bool>(&v)) return vyx::vb::CStr(*b);
    if (auto* i = std::get_if<std::int32_t>(&v)) return vyx::vb::CStr(*i);
    if (auto* l = std::get_if<std::int64_t>(&v)) return vyx::vb::CStr(*l);
    if (auto* f = std::get_if<float>(&v)) return vyx::vb::CStr(*f);
    if (auto* d = std::get_if<double>(&v)) return vyx::vb::CStr(*d);
    return std::nullopt;
}

// The pointer leads into the entry list, so a later write or clear can leave it dangling.
const PropertyValue* PropertyBag::Find(std::string_view name) const {
    for (auto& [k, v] : entries_)
        if (vyx::vb::TextEquals(k, name)) return &v;
    return nullptr;
}

void PropertyBag::WriteProperty(std::string_view name, PropertyValue value, const PropertyValue& defaultValue) {
    if (name.empty()) return;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!vyx::vb::TextEquals(it->first, name)) continue;
        // Replacing keeps the entry's place in the list, and with it the order of the serialized
        // lines. The loop must end after an erase, which invalidates the iterator.
        if (SameValue(value, defaultValue)) entries_.erase(it);
        else it->second = std::move(value);
        return;
    }
    if (!SameValue(value, defaultValue)) entries_.emplace_back(std::string(name), std::move(value));
}

PropertyBag PropertyBag::Designed(std::initializer_list<std::pair<std::string_view, PropertyValue>> values) {
    // Names are not checked for duplicates; with two equal names, Find sees the first.
    PropertyBag bag;
    for (const auto& [name, value] : values)
        if (!name.empty()) bag.entries_.emplace_back(std::string(name), value);
    return bag;
}

std::vector<std::string> PropertyBag::Keys() const {
    std::vector<std::string> keys;
    for (auto& [k, _] : entries_) keys.push_back(k);
    return keys;
}

std::string PropertyBag::Serialize() const {
    std::string out;
    char buf[64];
    for (auto& [k, v] : entries_) {
        out += k;
        out += " = ";
        if (auto* b = std::get_if<bool>(&v)) {
            out += *b ? "b:1" : "b:0";
        } else if (auto* i = std::get_if<std::int32_t>(&v)) {
            out += "i:" + std::to_string(*i);
        } else if (auto* l = std::get_if<std::int64_t>(&v)) {
            out += "l:" + std::to_string(*l);
        } else if (auto* f = std::get_if<float>(&v)) {
            // Nine significant digits bring any finite float back unchanged; a double needs the
            // seventeen used below.
            std::snprintf(buf, sizeof buf, "f:%.9g", static_cast<double>(*f));
            out += buf;
        } else if (auto* d = std::get_if<double>(&v)) {
            std::snprintf(buf, sizeof buf, "d:%.17g", *d);
            out += buf;
        } else if (auto* s = std::get_if<std::string>(&v)) {
            out += "s:" + Escape(*s);
        } else if (auto* x = std::get_if<Bytes>(&v)) {
            out += "x:";
            for (auto byte : *x) {
                std::snprintf(buf, sizeof buf, "%02X", byte);
                out += buf;
            }
        }
        out += '\n';
    }
    return out;
}

std::optional<PropertyBag> PropertyBag::Parse(std::string_view text) {
    PropertyBag bag;
    std::string_view rest = text, line;
    while (platform::text::NextLine(rest, line)) {
        if (line.empty()) continue;
        // The first separator ends the key, so a text value may itself contain " = ".
        std::size_t eq = line.find(" = ");
        // For "Width = i:300" the separator is at 5, the type at 8, the colon at 9, and the body
        // starts at 10. An empty body passes this test, because an empty text or byte array is
        // written that way.
        if (eq == std::string_view::npos || eq == 0 || line.size() < eq + 5 || line[eq + 4] != ':')
            return std::nullopt;
        std::string key(line.substr(0, eq));
        char type = line[eq + 3];
        std::string body(line.substr(eq + 5));
        PropertyValue v;
        switch (type) {
        case 'b':
            if (body != "0" && body != "1") return std::nullopt;
            v = body == "1";
            break;
        case 'i': {
            auto n = ParseInt(body);
            // Checked before narrowing: 3000000000 fits the parsed long long but not an Int32, so
            // the parse fails instead of wrapping.
            if (!n || *n < INT32_MIN || *n > INT32_MAX) return std::nullopt;
            v = static_cast<std::int32_t>(*n);
            break;
        }
        case 'l': {
            auto n = ParseInt(body);
            if (!n) return std::nullopt;
            v = static_cast<std::int64_t>(*n);
            break;
        }
        case 'f': {
            auto d = ParseReal(body);
            if (!d) return std::nullopt;
            v = static_cast<float>(*d);
            break;
        }
        case 'd': {
            auto d = ParseReal(body);
            if (!d) return std::nullopt;
            v = *d;
            break;
        }
        case 's':
            v = Unescape(body);
            break;
        case 'x': {
            if (body.size() % 2) return std::nullopt;
            Bytes bytes;
            for (std::size_t i = 0; i < body.size(); i += 2) {
                auto hex = [](char c) -> int {
                    if (c >= '0' && c <= '9') return c - '0';
                    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
                    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                    return -1;
                };
                int hi = hex(body[i]), lo = hex(body[i + 1]);
                if (hi < 0 || lo < 0) return std::nullopt;
                // For "2C" the digits are 2 and 12, giving 44.
                bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
            }
            v = std::move(bytes);
            break;
        }
        default:
            // One bad line discards the entries read so far; no partial bag is returned.
            return std::nullopt;
        }
        // Added directly, without WriteProperty, since no default is known here; entries equal to
        // a default survive a round trip.
        bag.entries_.emplace_back(std::move(key), std::move(v));
    }
    return bag;
}

}  // namespace vyx::platform::ui
