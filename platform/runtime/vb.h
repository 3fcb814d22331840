// Language-runtime behaviour the program's numbers and texts depend on:
// VB-style rounding, number texts, Val, and character-based string functions
// on UTF-8 std::string. Positions are 1-based and count characters (code
// points), never bytes. Nothing here throws; out-of-range input has a defined
// result (stated per function). Number texts always use "." as decimal mark.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::vb {

// ---- whole numbers -------------------------------------------------------
// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4). NaN gives 0; values
// beyond the target range clamp to its ends.
std::int32_t CLng(double x);
std::int16_t CInt(double x);
std::int64_t CLngLng(double x);
// Round without digits: half-even to a whole number (as a double).
double Round(double x);
// Round to `digits` decimals (clamped to 0..15), half-even on the decimal
// value as it prints with 15 significant digits (0.125 -> 0.12, 2.675 -> 2.68).
double Round(double x, int digits);
double Int(double x);   // floor
double Fix(double x);   // toward zero
// Single: the double narrowed to float (clamped to the float range).
float CSng(double x);

// Integer division `\` and `Mod`, truncating toward zero (Mod takes the sign of
// a). Division by zero gives 0 (VB would raise an error the caller suppresses).
std::int64_t IntDiv(std::int64_t a, std::int64_t b);
std::int64_t Mod(std::int64_t a, std::int64_t b);
// Operands that are fractional are first rounded half-even, as VB does.
std::int64_t IntDiv(double a, double b);
std::int64_t Mod(double a, double b);
// Any other pair of whole numbers (int, size_t, ...) goes the integer way.
template <std::integral A, std::integral B>
std::int64_t IntDiv(A a, B b) { return IntDiv(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b)); }
template <std::integral A, std::integral B>
std::int64_t Mod(A a, B b) { return Mod(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b)); }

// ---- numbers to text and back -------------------------------------------
// Shortest text of at most 7 (Single) or 15 (Double) significant digits;
// exponent form "1.5E+20" / "1E-07" outside VB's plain range; "-0" prints "0".
std::string CStr(float x);
std::string CStr(double x);
std::string CStr(bool x);  // "True" / "False"
// Whole numbers of any width print in plain decimal.
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string CStr(T x) { return std::to_string(x); }

// The leading number of a text: blanks (space, tab, CR, LF) are skipped
// anywhere, "&H" hex and "&O" octal (16-bit/32-bit two's complement like VB),
// "e"/"d" exponents; 0 when there is no number.
double Val(std::string_view text);

// Digit patterns: "0.00", "#0.00", "000", "#", "0.0", "#,##0", "0%", literal
// characters and "\x" escapes. Halves are rounded away from zero. An empty
// pattern gives CStr(x). Sections separated by ";" (positive;negative;zero).
std::string Format(double x, std::string_view pattern);
// Upper-case hex digits. Negative values in the 32-bit range print as the
// 32-bit two's complement ("FFFFFFFF"), other negatives as 64-bit.
std::string Hex(std::int64_t x);

// ---- character helpers ---------------------------------------------------
// Number of characters (code points). Bytes that are not valid UTF-8 count as
// one character each, so any byte string has a defined length.
std::int32_t Len(std::string_view s);
// Byte offset of the 0-based character index `chars` (clamped to the end).
std::size_t ByteOffset(std::string_view s, std::int64_t chars);
// First code point of the text (0 for empty text); code point to UTF-8.
std::int32_t AscW(std::string_view s);
std::string ChrW(std::int32_t codePoint);

// ---- string functions ----------------------------------------------------
enum class Compare { Binary, Text };  // Text folds ASCII letters only

// Mid(s, start[, length]): start is 1-based (below 1 is treated as 1); a
// negative length means "to the end". Left/Right of a length below 1 give "".
std::string Mid(std::string_view s, std::int64_t start, std::int64_t length = -1);
std::string Left(std::string_view s, std::int64_t length);
std::string Right(std::string_view s, std::int64_t length);

// 1-based character position of `find` in `s` from `start`, 0 when absent.
// An empty `find` gives `start` (when start <= Len+1), as in VB; an empty
// `s` always gives 0.
std::int32_t InStr(std::string_view s, std::string_view find, std::int64_t start = 1,
                   Compare cmp = Compare::Binary);
// Last occurrence starting at or before `start` (-1 = from the end).
std::int32_t InStrRev(std::string_view s, std::string_view find, std::int64_t start = -1,
                      Compare cmp = Compare::Binary);
// Replaces every occurrence (non-overlapping, left to right). Empty `find`
// returns `s` unchanged.
std::string Replace(std::string_view s, std::string_view find, std::string_view with,
                    Compare cmp = Compare::Binary);
// Split of an empty text gives an empty list; an empty delimiter gives {s}.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter);

// Trim spaces (" " only, as VB does).
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
// -1, 0 or 1 (byte order for Binary, which is code point order for UTF-8).
int StrComp(std::string_view a, std::string_view b, Compare cmp = Compare::Binary);
bool TextEquals(std::string_view a, std::string_view b);  // ASCII case-insensitive

// The Like operator: "?" one character, "#" one digit 0-9, "*" any run,
// "[a-z]" / "[!a-z]" one character in / not in the list. A malformed list
// ("[" without "]") matches nothing.
bool Like(std::string_view text, std::string_view pattern, Compare cmp = Compare::Binary);

std::string Space(std::int64_t n);
// n copies of the first character of `ch` (empty when ch is empty or n < 1).
std::string String(std::int64_t n, std::string_view ch);

}  // namespace vyx::vb
