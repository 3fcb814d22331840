// Number texts: CStr, Val and Format.
#include "platform/runtime/vb.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <string>

namespace vb = vyx::vb;

namespace {

// Plain notation holds from 0.0001 up to 9999999; outside that range the text takes an exponent of
// at least two digits, as 1E-05 and 1E+07 show. 16777216 has eight digits, so it is rounded to
// seven and becomes 1.677722E+07. Negative zero loses its sign.
TEST(VbCStr, SingleShortestWithSevenDigits) {
    struct Case {
        float x;
        const char* want;
    } cases[] = {
        {0.1f, "0.1"},        {29.97f, "29.97"},     {1.0f / 3, "0.3333333"}, {25.0f, "25"},
        {-2.5f, "-2.5"},      {1234567.0f, "1234567"}, {1e7f, "1E+07"},       {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},  {-0.0f, "0"},         {23.976f, "23.976"},     {3.4e38f, "3.4E+38"},
        {0.3f * 255, "76.5"},  // the float product itself prints short
        // Whole numbers at the edge of what seven digits hold as they are.
        {9999999.0f, "9999999"}, {-9999999.0f, "-9999999"}, {16777216.0f, "1.677722E+07"}, {1e-45f, "1.401298E-45"},
    };
    // c.x is a float, which picks the Single overload. The same 29.97f widened to double prints
    // 29.9699993133545 in the next test, so a silent conversion would show.
    for (const auto& c : cases) EXPECT_EQ(vb::CStr(c.x), c.want) << c.want;
}

// Fifteen digits hide binary noise: 0.1 + 0.2 is 0.30000000000000004 and prints 0.3.
// 999999999999999 still fits as it is, while 1e15 needs sixteen digits and takes an exponent.
TEST(VbCStr, DoubleShortestWithFifteenDigits) {
    struct Case {
        double x;
        const char* want;
    } cases[] = {
        {0.1 + 0.2, "0.3"},
        {85 * 0.7, "59.5"},
        {static_cast<double>(29.97f), "29.9699993133545"},
        {static_cast<double>(0.3f) * 255, "76.5000030398369"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {0.0001, "0.0001"},
        {1e-5, "1E-05"},
        {1.25e-7, "1.25E-07"},
        {100.0, "100"},
        {-0.0, "0"},
        {-1234.5, "-1234.5"},
        {5e-324, "4.94065645841247E-324"},
        // Whole numbers at the edge of what fifteen digits hold as they are.
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {1e16 + 2, "1E+16"},
        {-4096.0, "-4096"},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::CStr(c.x), c.want) << c.want;
    EXPECT_EQ(vb::CStr(std::int32_t{-42}), "-42");
    EXPECT_EQ(vb::CStr(std::int64_t{1} << 40), "1099511627776");
    EXPECT_EQ(vb::CStr(true), "True");
    // size_t is unsigned, and long long is a type apart from std::int64_t where that one is long;
    // both calls must still resolve.
    EXPECT_EQ(vb::CStr(std::size_t{7}), "7");
    EXPECT_EQ(vb::CStr(7LL), "7");
}

TEST(VbCStr, DecimalMarkIgnoresTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns a pointer that its next call may overwrite, so the name is copied before
    // the locale changes.
    std::string saved = old ? old : "C";
    // The French locale is tried only if the German one cannot be set; either writes the decimal
    // mark as a comma.
    bool changed = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    EXPECT_EQ(vb::CStr(1.5), "1.5");
    EXPECT_EQ(vb::CStr(1.5f), "1.5");
    EXPECT_EQ(vb::Format(1.5, "0.00"), "1.50");
    EXPECT_EQ(vb::Val("1.5"), 1.5);
    // The locale belongs to the whole process, and GTEST_SKIP returns from the test, so it is put
    // back first.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!changed) GTEST_SKIP() << "no comma-decimal locale installed; checked in the C locale only";
}

TEST(VbVal, LeadingNumber) {
    // Blanks are skipped even inside a number ("2 e 2" is 200), and reading stops at the first
    // character that does not fit, so "1.2.3" gives 1.2 and an exponent without digits is dropped.
    // Hex is read as signed 16-bit or 32-bit by its size: &HFFFF is -1, but &H10000 is 65536. &O17
    // and &17 are octal, 8 + 7 = 15. A number too large for a double gives 0.
    struct Case {
        const char* text;
        double want;
    } cases[] = {
        {"", 0},           {"abc", 0},         {"12abc", 12},        {"  12 34 ", 1234},
        {"\t\r\n5", 5},    {"-  3.5", -3.5},   {"+7", 7},            {".5", 0.5},
        {"1.2.3", 1.2},    {"1e3", 1000},      {"1d3", 1000},        {"1.5E-2x", 0.015},
        {"1e", 1},         {"1e+", 1},         {"2 e 2", 200},       {"1,000", 1},
        {"&H10", 16},      {"&h1f", 31},       {"&HFFFF", -1},       {"&H10000", 65536},
        {"&HFFFFFFFF", -1}, {"&O17", 15},      {"&17", 15},          {"&Hxyz", 0},
        {"1e999", 0},      {"-", 0},           {"e5", 0},            {"29.970", 29.97},
        {"１２", 0},  // full-width digits are no digits
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(c.text), c.want) << '"' << c.text << '"';
}

TEST(VbFormat, PlainDigitPatternsGiveTheGeneralPatternsTexts) {
    // Patterns of only digit places and a point take a shorter road; these
    // are the texts the general one gave for them, ties, signs and all.
    const char* patterns[] = {"0.00", "#", "0", "#.##", "00.0#", "#0.0", ".00", "#.", "000"};
    // want[i] is the text for patterns[i], so both lists keep one order. Rounding works on fifteen
    // digits: 2.6749999999999998 counts as 2.675 and gives 2.68. A # place drops zeros (0 under
    // "#.##" is "."), a pattern without integer places drops the whole part (12345.678 under ".00"
    // is ".68"), and the minus sign goes when the rounded digits are all zero (-0.004 under
    // "0.00").
    struct Row {
        double x;
        std::array<const char*, 9> want;
    } rows[] = {
        {0, {"0.00", "", "0", ".", "00.0", "0.0", ".00", ".", "000"}},
        {0.5, {"0.50", "1", "1", ".5", "00.5", "0.5", ".50", "1.", "001"}},
        {1.125, {"1.13", "1", "1", "1.13", "01.13", "1.1", ".13", "1.", "001"}},
        {1.135, {"1.14", "1", "1", "1.14", "01.14", "1.1", ".14", "1.", "001"}},
        {2.6749999999999998, {"2.68", "3", "3", "2.68", "02.68", "2.7", ".68", "3.", "003"}},
        {-1.125, {"-1.13", "-1", "-1", "-1.13", "-01.13", "-1.1", "-.13", "-1.", "-001"}},
        {-0.0040000000000000001, {"0.00", "", "0", ".", "00.0", "0.0", ".00", ".", "000"}},
        {-0.0050000000000000001, {"-0.01", "", "0", "-.01", "-00.01", "0.0", "-.01", ".", "000"}},
        {12345.678, {"12345.68", "12346", "12346", "12345.68", "12345.68", "12345.7", ".68", "12346.", "12346"}},
        {0.995, {"1.00", "1", "1", "1.", "01.0", "1.0", ".00", "1.", "001"}},
        {999.995, {"1000.00", "1000", "1000", "1000.", "1000.0", "1000.0", ".00", "1000.", "1000"}},
        {1000000000000000, {"1000000000000000.00", "1000000000000000", "1000000000000000", "1000000000000000.", "1000000000000000.0", "1000000000000000.0", ".00", "1000000000000000.", "1000000000000000"}},
        {1.2345678901234568e+17, {"123456789012346000.00", "123456789012346000", "123456789012346000", "123456789012346000.", "123456789012346000.0", "123456789012346000.0", ".00", "123456789012346000.", "123456789012346000"}},
        {5, {"5.00", "5", "5", "5.", "05.0", "5.0", ".00", "5.", "005"}},
        {0.04999, {"0.05", "", "0", ".05", "00.05", "0.0", ".05", ".", "000"}},
        {1023.9990234375, {"1024.00", "1024", "1024", "1024.", "1024.0", "1024.0", ".00", "1024.", "1024"}},
    };
    for (const Row& r : rows)
        for (std::size_t i = 0; i < r.want.size(); ++i)
            EXPECT_EQ(vb::Format(r.x, patterns[i]), r.want[i]) << r.x << " as " << patterns[i];
    EXPECT_EQ(vb::Format(1.125, "0.00\" KB\""), "1.13 KB") << "a literal takes the general road";
}

TEST(VbFormat, DigitPatternsRoundHalvesAwayFromZero) {
    // 1.005 is stored a little below the tie and still gives 1.01. The % multiplies by 100 before
    // rounding, so 0.256 becomes 25.6 and then 26%. Semicolons part the patterns for positive,
    // negative and zero values; the negative one gets the number without its sign, so -5 under
    // "0;(0)" is (5). A backslash or quotes make literals.
    struct Case {
        double x;
        const char* pattern;
        const char* want;
    } cases[] = {
        {1.5, "0.00", "1.50"},
        {1536.0 / 1024, "0.00", "1.50"},
        {2.5, "0", "3"},
        {3.5, "0", "4"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"},
        {85 * 0.7, "0.00", "59.50"},
        {59.99, "0.0", "60.0"},
        {99.95, "0.0", "100.0"},
        {5, "000", "005"},
        {1234, "000", "1234"},
        {7, "0#", "07"},
        {0, "#", ""},
        {0.5, "#.##", ".5"},
        {5, "#.##", "5."},
        {12.3456, "#0.00", "12.35"},
        {0.3, "#0.00", "0.30"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {999.5, "#,##0", "1,000"},
        {0.256, "0%", "26%"},
        {-0.001, "0.00", "0.00"},
        {5, "\\$0", "$5"},
        {5, "\"x\"0\" fps\"", "x5 fps"},
        {-5, "0;(0)", "(5)"},
        {0, "0;-0;\"zero\"", "zero"},
        {3.14159, "", "3.14159"},
        {2.5, "Fixed", "2.50"},
        {12.5, "0.0秒", "12.5秒"},
        {1e20, "0", "100000000000000000000"},
        {2, "#.####", "2."},
        {0.75, "#.####", ".75"},
        {4.0 / 3, "#.####", "1.3333"},
        {16.0 / 9, "0.0###", "1.7778"},
        {2, "0.0###", "2.0"},
        {12.0005, "####0.000", "12.001"},
        {0.0004, "####0.000", "0.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::Format(c.x, c.pattern), c.want) << c.x << " " << c.pattern;
}

}  // namespace
