// Rounding, conversions, number texts and Val.
#include "platform/runtime/vb.h"
#include "platform/runtime/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <limits>

namespace vyx::vb {

namespace {

// The range tests come before the cast because casting NaN or an out-of-range double to an integer
// is undefined.
template <typename T>
T ClampToInt(double r) {
    if (std::isnan(r)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    // max()+1 is a power of two and exactly representable.
    constexpr double hiExclusive = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    if (r < lo) return std::numeric_limits<T>::min();
    // For int64_t, max() already rounds up to 2^63 as a double and adding 1.0 leaves it there, so
    // the bound still holds and the cast below stays in range.
    if (r >= hiExclusive) return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

double HalfEven(double x) {
    // nearbyint in the default rounding mode rounds halves to even.
    return std::nearbyint(x);
}

}  // namespace

std::int32_t CLng(double x) { return ClampToInt<std::int32_t>(HalfEven(x)); }
std::int16_t CInt(double x) { return ClampToInt<std::int16_t>(HalfEven(x)); }
std::int64_t CLngLng(double x) { return ClampToInt<std::int64_t>(HalfEven(x)); }

double Round(double x) {
    if (!std::isfinite(x)) return x;
    return HalfEven(x);
}

double Round(double x, int digits) {
    if (!std::isfinite(x)) return x;
    if (digits <= 0) return HalfEven(x);
    if (digits > 15) digits = 15;
    // Going through 15 decimal digits hides the binary error: 1.015 counts as exactly halfway
    // between 1.01 and 1.02 and goes to the even 1.02.
    detail::Decimal d = detail::ToDecimal(x, 15);
    detail::RoundDecimal(d, digits, /*halfEven=*/true);
    const double r = detail::DecimalToDouble(d);
    return x < 0 ? -r : r;
}

double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }

// Narrowing a double beyond the float range is undefined, so both ends clamp first; infinities
// become the largest finite float of their sign.
float CSng(double x) {
    if (std::isnan(x)) return std::numeric_limits<float>::quiet_NaN();
    constexpr double mx = std::numeric_limits<float>::max();
    if (x > mx) return std::numeric_limits<float>::max();
    if (x < -mx) return -std::numeric_limits<float>::max();
    return static_cast<float>(x);
}

std::int64_t IntDiv(std::int64_t a, std::int64_t b) {
    if (b == 0) return 0;
    // The minimum divided by -1 does not fit 64 bits and would overflow, so it is returned as it
    // is; Mod answers 0 for -1 for the same reason.
    if (b == -1) return a == std::numeric_limits<std::int64_t>::min() ? a : -a;
    return a / b;
}

std::int64_t Mod(std::int64_t a, std::int64_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}

// CLngLng returns int64_t, so this calls the integer overload and not itself. Rounding can turn a
// divisor into 0: IntDiv(7.0, 0.5) gives 0.
std::int64_t IntDiv(double a, double b) { return IntDiv(CLngLng(a), CLngLng(b)); }
std::int64_t Mod(double a, double b) { return Mod(CLngLng(a), CLngLng(b)); }

// ---- number texts --------------------------------------------------------

namespace {

// The value rounded to maxDigits significant digits; NumberText strips the
// trailing zeros, which gives the shortest text that keeps those digits.
template <typename T>
detail::Decimal Shortest(T x, int maxDigits) {
    return detail::ToDecimal(static_cast<double>(x), maxDigits);
}

// d.exponent is the power of ten of the first digit and n the number of digits after the strip, so
// the strip must come first. Digits "15" give "0.0015" for exponent -3, "1.5" for 0, "1500" for 3
// and "1.5E+20" for 20. Plain form runs from exponent -4 to plainMaxExponent. The sign comes in
// apart, since the callers pass the absolute value.
std::string NumberText(detail::Decimal d, bool negative, int plainMaxExponent) {
    // Strip trailing zeros of the significand.
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits == "0") return "0";
    std::string out = negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent >= -5 + 1 && d.exponent <= plainMaxExponent) {
        if (d.exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
            out += d.digits;
        } else if (d.exponent + 1 >= n) {
            out += d.digits;
            out.append(static_cast<std::size_t>(d.exponent + 1 - n), '0');
        } else {
            out += d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1));
            out += '.';
            out += d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
        }
        return out;
    }
    out += d.digits[0];
    if (n > 1) {
        out += '.';
        out += d.digits.substr(1);
    }
    out += d.exponent < 0 ? "E-" : "E+";
    int e = std::abs(d.exponent);
    if (e < 10) out += '0';
    out += std::to_string(e);
    return out;
}

// A whole number that the significant digits hold exactly is its digits:
// the bit rates, sizes and counts of a command line take no rounding.
std::optional<std::string> WholeText(double x, double below) {
    // The bound also keeps the cast to long long in range, and it is written negated so that NaN
    // fails it.
    if (!(std::fabs(x) < below) || x != std::trunc(x)) return std::nullopt;
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
    return std::string(buf, r.ptr);
}

}  // namespace

std::string CStr(float x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
    if (x == 0) return "0";
    if (auto whole = WholeText(x, 1e7)) return *whole;
    const bool neg = x < 0;
    // Seven digits drop the noise of widening: 0.1f is about 0.10000000149 as a double but prints
    // "0.1". The limit 6 matches the 1e7 bound above, so 10000000 prints as "1E+07".
    return NumberText(Shortest<float>(std::fabs(x), 7), neg, 6);
}

std::string CStr(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
    if (x == 0) return "0";
    if (auto whole = WholeText(x, 1e15)) return *whole;
    const bool neg = x < 0;
    return NumberText(Shortest<double>(std::fabs(x), 15), neg, 14);
}

std::string CStr(bool x) { return x ? "True" : "False"; }

std::string Hex(std::int64_t x) {
    std::uint64_t u;
    // Going through int32_t keeps eight digits: -1 gives "FFFFFFFF", while -2147483649 is below
    // that range and gives "FFFFFFFF7FFFFFFF".
    if (x < 0 && x >= std::numeric_limits<std::int32_t>::min())
        u = static_cast<std::uint32_t>(static_cast<std::int32_t>(x));
    else
        u = static_cast<std::uint64_t>(x);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, u, 16);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// ---- Val -----------------------------------------------------------------

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Radix number after "&H" / "&O": VB gives an Integer when the digits fit in
// 16 bits, a Long when they fit in 32 bits (both two's complement).
double RadixValue(std::string_view s, std::size_t i, unsigned radix) {
    std::uint64_t v = 0;
    bool any = false, big = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (IsBlank(c)) continue;
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        // Ends at the first digit too large for the radix: "&O178" reads 17 and gives 15.
        if (d >= static_cast<int>(radix)) break;
        any = true;
        if (v > (std::numeric_limits<std::uint64_t>::max() >> 4)) big = true;
        else v = v * radix + static_cast<unsigned>(d);
    }
    if (!any || big) return big ? static_cast<double>(v) : 0.0;
    // The width goes by the value, not by the number of digits: &HFFFF and &H0000FFFF both give
    // -1, &H8000 gives -32768 and &H10000 gives 65536.
    if (v <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
    if (v <= 0xFFFFFFFFull) return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    return static_cast<double>(v);
}

}  // namespace

// Copies the characters that fit a number into t, stops at the first that does not, then parses t.
// The flags say which characters may still come: "1.2.3" stops at the second point and gives 1.2,
// while "1 2 e 3 x" gives 12000.
double Val(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i < s.size() && s[i] == '&') {
        std::size_t j = i + 1;
        while (j < s.size() && IsBlank(s[j])) ++j;
        if (j < s.size() && (s[j] == 'H' || s[j] == 'h')) return RadixValue(s, j + 1, 16);
        if (j < s.size() && (s[j] == 'O' || s[j] == 'o')) return RadixValue(s, j + 1, 8);
        // No letter after "&" means octal: "&17" gives 15.
        return RadixValue(s, j, 8);
    }
    // Collect the characters of the number without blanks, then read it.
    std::string t;
    bool digits = false, point = false, exp = false, expDigits = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (IsBlank(c)) continue;
        if (c >= '0' && c <= '9') {
            t += c;
            (exp ? expDigits : digits) = true;
        } else if ((c == '+' || c == '-') && t.empty()) {
            t += c;
        } else if ((c == '+' || c == '-') && exp && !t.empty() && (t.back() == 'e')) {
            // Taken only right after the exponent mark, so "1e5-3" ends at the minus and gives
            // 100000.
            t += c;
        } else if (c == '.' && !point && !exp) {
            t += c;
            point = true;
        } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && digits && !exp) {
            // Written as "e" whatever the letter, since from_chars knows no "d" exponent.
            t += 'e';
            exp = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    if (exp && !expDigits) {
        // A bare exponent mark ("1e", "1e+") is not part of the number.
        while (!t.empty() && (t.back() == 'e' || t.back() == '+' || t.back() == '-')) t.pop_back();
    }
    const char* b = t.data();
    const char* e = t.data() + t.size();
    bool neg = false;
    // from_chars accepts no leading "+", so the sign is taken off here and applied at the end.
    if (b < e && (*b == '+' || *b == '-')) {
        neg = *b == '-';
        ++b;
    }
    double v = 0;
    auto r = std::from_chars(b, e, v);
    // A value too small for a double, such as "1e-999", is reported as out of range as well and
    // gives 0.
    if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;  // overflow gives 0
    return neg ? -v : v;
}

}  // namespace vyx::vb
