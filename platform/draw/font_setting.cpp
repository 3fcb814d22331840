/*
 * Turns a font record into one line of text with eight fields, joined by ", ", and reads such a
 * line back. Reading splits the text first, then gives each field, by position, to a small parser
 * that writes its target only on success. That is how a value already in the base record survives
 * a bad field.
 */
#include "platform/draw/font_setting.h"

#include <cmath>
#include <cstdlib>

#include "platform/runtime/vb.h"

namespace vyx::platform::draw {

namespace {

// Accepts just the exact spellings "True" and "False"; "true" or "1" returns false and leaves out
// as it was.
bool ParseBool(const std::string& s, bool& out) {
    if (s == "True") return out = true, true;
    if (s == "False") return out = false, true;
    return false;
}

// Text after the number is ignored, so "10.5pt" gives 10.5. Infinity and NaN parse but are
// refused, since no font size can use them.
bool ParseLeadingNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseLeadingInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str()) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::string FontSettingText(const FontSetting& f) {
    auto b = [](bool v) { return v ? "True" : "False"; };
    return f.name + ", " + vb::CStr(f.size) + ", " + b(f.bold) + ", " + b(f.italic) + ", " +
           std::to_string(f.charset) + ", " + b(f.strikethrough) + ", " + b(f.underline) + ", " +
           std::to_string(f.weight);
}

// The result has at least one element: empty text gives one empty field.
std::vector<std::string> FontSettingFields(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t p = text.find(", ", start);
        parts.emplace_back(text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 2;
    }
    return parts;
}

FontSetting ParseFontSettingText(std::string_view text, FontSetting base) {
    const std::vector<std::string> parts = FontSettingFields(text);
    FontSetting f = base;
    // A position past the end reads as an empty string, which the parsers refuse, so short lines
    // need no length check.
    auto at = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    if (!at(0).empty()) f.name = at(0);
    ParseLeadingNumber(at(1), f.size);
    ParseBool(at(2), f.bold);
    ParseBool(at(3), f.italic);
    ParseLeadingInt(at(4), f.charset);
    ParseBool(at(5), f.strikethrough);
    ParseBool(at(6), f.underline);
    ParseLeadingInt(at(7), f.weight);
    return f;
}

}  // namespace vyx::platform::draw
