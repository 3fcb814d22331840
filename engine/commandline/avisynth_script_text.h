// Pieces shared by the AviSynth script writers: quoted paths, number texts,
// the fixed function section and the fields of a font setting text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::engine::avs {

inline constexpr const char* kLineBreak = "\r\n";

// A line break and `line` at the end of a script body.
inline void AppendLine(std::string& body, const std::string& line) {
    body += kLineBreak;
    body += line;
}

// A path can stand between double quotes in a script only when it holds
// neither a double quote nor a line break; anything else would change the
// script around it.
bool IsScriptSafePath(std::string_view path);
// The path between two double quotes.
std::string Quoted(std::string_view path);
// The error text for a path that cannot go into a script.
std::string UnsafePathMessage(std::string_view path);

// A Single in its shortest form of at most 7 significant digits.
std::string SingleText(float value);
// A Double in its shortest form of at most 15 significant digits.
std::string DoubleText(double value);

// The 25 lines every overlay script's function section starts with, joined
// by line breaks, without a break after the last.
std::string FixedFunctionSection();
// Appends one function: a line break, then each line followed by a break.
void AppendFunction(std::string& section, const std::vector<std::string>& lines);

// Field `n` (1-based) of a text split at ", "; "" when missing.
std::string FontField(std::string_view fontText, std::size_t n);
// A Boolean field of a font text: "True" in any case.
bool FontFlag(std::string_view fontText, std::size_t n);
// A colour setting (hex digits, blue-green-red) as its colour number.
std::int32_t ColourSettingValue(std::string_view hexDigits);

}  // namespace vyx::engine::avs
