// Rounding, whole-number conversion, integer division and Single arithmetic.
#include "platform/runtime/vb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace vb = vyx::vb;

namespace {

// Halves go to the even neighbour, and results out of range stop at the limit instead of wrapping.
// 2147483647.5 would round to 2147483648, which does not fit, so it stays at the maximum. The
// minimum is written as -2147483647 - 1 because 2147483648 is no int literal.
TEST(VbRounding, WholeNumbersRoundHalvesToEven) {
    struct Case {
        double x;
        std::int32_t lng;
    } cases[] = {
        {2.5, 2},   {3.5, 4},   {-2.5, -2},  {-3.5, -4}, {0.5, 0},   {1.5, 2},
        {2.4999, 2}, {2.5001, 3}, {-0.5, 0},  {0.0, 0},   {1e-300, 0},
        {85 * 0.7, 59},  // 59.49999999999999 as a Double
        {2147483647.4, 2147483647}, {2147483647.5, 2147483647}, {1e20, 2147483647},
        {-2147483648.5, -2147483647 - 1}, {-1e20, -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::CLng(c.x), c.lng) << c.x;
    EXPECT_EQ(vb::CLng(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(vb::CLng(std::numeric_limits<double>::infinity()), 2147483647);
    // The even neighbour is 32768, one too many for 16 bits, so the limit holds.
    EXPECT_EQ(vb::CInt(32767.5), 32767);
    EXPECT_EQ(vb::CInt(-32768.5), -32768);
    EXPECT_EQ(vb::CInt(6.5), 6);
    EXPECT_EQ(vb::CLngLng(1e30), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(vb::Round(2.5), 2.0);
    EXPECT_EQ(vb::Round(-3.5), -4.0);
}

// The half is judged on the number as written in decimal, not on its binary value: 2.675 is stored
// slightly below the half but still gives 2.68. 1.005 goes down to the even 1.00. Negative digits
// act like 0, so 1.5 gives 2.
TEST(VbRounding, RoundWithDigitsIsHalfEvenOnTheDecimalValue) {
    struct Case {
        double x;
        int digits;
        double want;
    } cases[] = {
        {0.125, 2, 0.12},  {0.135, 2, 0.14}, {2.675, 2, 2.68}, {1.005, 2, 1.0},
        {12.345, 1, 12.3}, {-0.125, 2, -0.12}, {-2.5, 0, -2.0}, {1.23456, 3, 1.235},
        {9.995, 2, 10.0},  {123.0, 2, 123.0}, {0.0, 3, 0.0},   {1.5, -1, 2.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Round(c.x, c.digits), c.want) << c.x << " " << c.digits;
}

// The two differ only below zero: Int goes down, Fix drops the fraction.
TEST(VbRounding, IntFloorsAndFixTruncates) {
    EXPECT_EQ(vb::Int(-2.5), -3.0);
    EXPECT_EQ(vb::Int(2.7), 2.0);
    EXPECT_EQ(vb::Fix(-2.5), -2.0);
    EXPECT_EQ(vb::Fix(2.7), 2.0);
}

// The remainder takes the sign of the dividend: -7 is -3 * 2 - 1. A zero divisor gives 0 for both
// results, and the smallest value divided by -1, whose true quotient does not fit, gives itself.
TEST(VbIntegerDivision, TruncatesTowardZero) {
    struct Case {
        std::int64_t a, b, q, m;
    } cases[] = {
        {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {0, 5, 0, 0}, {5, 0, 0, 0},
        {std::numeric_limits<std::int64_t>::min(), -1, std::numeric_limits<std::int64_t>::min(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::IntDiv(c.a, c.b), c.q) << c.a << "\\" << c.b;
        EXPECT_EQ(vb::Mod(c.a, c.b), c.m) << c.a << " Mod " << c.b;
    }
    // Plain ints and sizes take the integer overloads.
    EXPECT_EQ(vb::IntDiv(-7, 2), -3);
    EXPECT_EQ(vb::Mod(std::size_t{7}, 4), 3);
    // Fractional operands are rounded half-even first: 7.5 -> 8, 2.5 -> 2.
    EXPECT_EQ(vb::IntDiv(7.5, 2.5), 4);
    // 6.5 goes to the even 6, and 6 Mod 4 is 2; rounding up to 7 would give 3.
    EXPECT_EQ(vb::Mod(6.5, 4.0), 2);
}

TEST(VbSingle, ArithmeticIsDoneInDoubleFromTheFloat) {
    // 0.3f * 255 = 76.500003..., so 12 shifted by 0.3 is 89, not 88.
    const float up = 0.3f;
    EXPECT_EQ(vb::CLng(12 + static_cast<double>(up) * 255), 89);
    const float pureFloat = 12.0f + up * 255.0f;  // 88.5 in float arithmetic
    // An exact half now, so it goes to the even 88.
    EXPECT_EQ(vb::CLng(pureFloat), 88);
    // 255 shifted by -0.1: 229.4999996 from the float.
    const float down = -0.1f;
    EXPECT_EQ(vb::CLng(255 + static_cast<double>(down) * 255), 229);
    // Values too large for a float become the largest finite one, not infinity.
    EXPECT_EQ(vb::CSng(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(vb::CSng(-1e300), -std::numeric_limits<float>::max());
    EXPECT_EQ(vb::CSng(0.1), 0.1f);
}

// Negative ints show all 32 bits as eight digits, positive values have no leading zeros, and a
// 64-bit argument keeps its upper digits.
TEST(VbHex, UpperCaseAndTwosComplement) {
    EXPECT_EQ(vb::Hex(0), "0");
    EXPECT_EQ(vb::Hex(255), "FF");
    EXPECT_EQ(vb::Hex(16777215), "FFFFFF");
    EXPECT_EQ(vb::Hex(-1), "FFFFFFFF");
    EXPECT_EQ(vb::Hex(-2147483647 - 1), "80000000");
    EXPECT_EQ(vb::Hex(0x1234567890LL), "1234567890");
}

}  // namespace
