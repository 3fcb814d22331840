// Internal: a positive number as decimal digits, for rounding on the value as
// it prints (Round with digits, Format) rather than on the binary fraction.
#pragma once

#include <string>

namespace vyx::vb::detail {

// value = d0.d1d2... x 10^exponent; digits "0" for zero.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// |x| with `significant` digits (1..17), correctly rounded.
Decimal ToDecimal(double x, int significant);
// Keep `decimals` digits after the point; halves to even or away from zero.
void RoundDecimal(Decimal& d, int decimals, bool halfEven);
double DecimalToDouble(const Decimal& d);
// Whole part (no leading zeros, "" for 0) and `decimals` fraction digits.
std::string IntegerDigits(const Decimal& d);
std::string FractionDigits(const Decimal& d, int decimals);

}  // namespace vyx::vb::detail
