/*
 * Turns a double into decimal digits, rounds those digits and reads them back, so that a half is
 * judged on the decimal value. ToDecimal makes the digits, RoundDecimal cuts them in place, and
 * the result becomes a double again or is split into whole and fraction text. The sign is lost at
 * the first step, so a caller that needs it must keep it.
 */
#include "platform/runtime/decimal_digits.h"

#include <charconv>
#include <cmath>

namespace vyx::vb::detail {

Decimal ToDecimal(double x, int significant) {
    Decimal d;
    x = std::fabs(x);
    // Written as a negated test so that NaN also comes out as zero.
    if (!(x > 0) || !std::isfinite(x)) {
        d.digits = "0";
        return d;
    }
    if (significant < 1) significant = 1;
    if (significant > 17) significant = 17;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, significant - 1);
    std::string s(buf, r.ptr);
    std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits += s[i];
    d.exponent = std::stoi(s.substr(e + 1));
    return d;
}

void RoundDecimal(Decimal& d, int decimals, bool halfEven) {
    if (d.digits == "0") return;
    // The count of leading digits that stay. 12.5 is "125" with exponent 1, so 0 decimals keep 2
    // and the '5' decides: 12 with halfEven, else 13.
    const long keep = static_cast<long>(d.exponent) + 1 + decimals;
    const long size = static_cast<long>(d.digits.size());
    if (keep >= size) return;
    // The value is under a tenth of the last kept place, as 0.04 is for 0 decimals, so it cannot
    // round up.
    if (keep < 0) {
        d.digits = "0";
        d.exponent = 0;
        return;
    }
    const char rd = d.digits[static_cast<std::size_t>(keep)];
    bool restNonZero = false;
    for (long i = keep + 1; i < size; ++i)
        if (d.digits[static_cast<std::size_t>(i)] != '0') restNonZero = true;
    bool prevOdd = keep > 0 && ((d.digits[static_cast<std::size_t>(keep - 1)] - '0') % 2 == 1);
    bool up = rd > '5' || (rd == '5' && (restNonZero || !halfEven || prevOdd));
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        long i = keep - 1;
        for (; i >= 0; --i) {
            char& c = d.digits[static_cast<std::size_t>(i)];
            if (c == '9') {
                c = '0';
            } else {
                ++c;
                break;
            }
        }
        // The carry ran through every kept digit: 9.96 to one decimal goes from "99" to "100" with
        // exponent 1.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    // Drop leading zeros a carry cannot leave, and normalise zero.
    std::size_t nz = d.digits.find_first_not_of('0');
    if (nz == std::string::npos) {
        d.digits = "0";
        d.exponent = 0;
    }
}

double DecimalToDouble(const Decimal& d) {
    // The digits are written as a whole number: "125" with exponent 1 becomes "125e-1".
    std::string t = d.digits + "e" + std::to_string(d.exponent - static_cast<int>(d.digits.size()) + 1);
    double v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

std::string IntegerDigits(const Decimal& d) {
    if (d.digits == "0" || d.exponent < 0) return "";
    std::string s;
    for (int i = 0; i <= d.exponent; ++i)
        s += static_cast<std::size_t>(i) < d.digits.size() ? d.digits[static_cast<std::size_t>(i)] : '0';
    return s;
}

std::string FractionDigits(const Decimal& d, int decimals) {
    std::string s;
    if (d.digits == "0") return std::string(static_cast<std::size_t>(decimals), '0');
    for (int k = 1; k <= decimals; ++k) {
        // A negative index is a zero after the point: 0.05 has exponent -2, so two decimals give
        // "05".
        int idx = d.exponent + k;  // digit index of 10^-k
        s += (idx >= 0 && static_cast<std::size_t>(idx) < d.digits.size()) ? d.digits[static_cast<std::size_t>(idx)] : '0';
    }
    return s;
}

}  // namespace vyx::vb::detail
