// Elapsed-time texts, time texts and their parse.
#include "app/time_routines.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <string>

namespace {

// The unit is chosen from the unrounded milliseconds: below 1000 plain ms, below 60000 seconds
// with one decimal, below 3600000 minutes and seconds, then a clock text. That is why 59990 shows
// "60.0s" and not "1m, 0s". Halves go up, so 1050 gives 1.1. Minutes drop the rest: 3599999 stays
// at 59m, 59s.
TEST(FormatElapsedTime, Thresholds) {
    struct Case {
        int ms;
        const char* want;
    } cases[] = {
        {850, "850ms"},     {0, "0ms"},           {-5, "-5ms"},          {999, "999ms"},
        {1000, "1.0s"},     {1530, "1.5s"},       {1550, "1.6s"},        {1050, "1.1s"},
        {59990, "60.0s"},   {59999, "60.0s"},     {60000, "1m, 0s"},     {125400, "2m, 5s"},
        {3599999, "59m, 59s"}, {3600000, "01:00:00.000"}, {3723004, "01:02:03.004"},
        {INT_MAX, "596:31:23.647"},
    };
    for (const auto& c : cases) EXPECT_EQ(modMain::FormatElapsedTime(c.ms), c.want) << c.ms;
}

// Hours are neither wrapped at 24 nor cut to two digits: 360000000 / 3600000 gives 100. A negative
// time becomes zero here, whereas FormatElapsedTime keeps its sign. The separator matters only
// when milliseconds are shown.
TEST(FormatTimeString, FieldsAndSeparator) {
    EXPECT_EQ(modMain::FormatTimeString(0, true, ","), "00:00:00,000");
    EXPECT_EQ(modMain::FormatTimeString(360000000, false, ","), "100:00:00");
    EXPECT_EQ(modMain::FormatTimeString(65250, true, ","), "00:01:05,250");
    EXPECT_EQ(modMain::FormatTimeString(65250, true, "."), "00:01:05.250");
    EXPECT_EQ(modMain::FormatTimeString(65250, false, ","), "00:01:05");
    EXPECT_EQ(modMain::FormatTimeString(3723004, true, ""), "01:02:03004");
    EXPECT_EQ(modMain::FormatTimeString(-1, true, ","), "00:00:00,000");
}

// Fields are weighted from the left as hours, minutes and seconds, so "01:30" is 3600 + 1800 =
// 5400. Text without the needed separator or colon gives 0, which looks the same as a real zero
// time. A fractional minute is not rounded before it is multiplied: 0.5 gives 30 seconds.
TEST(ParseTimeString, FieldsFromTheLeft) {
    struct Case {
        const char* text;
        bool withMs;
        const char* sep;
        double want;
    } cases[] = {
        {"00:01:05,250", true, ",", 65.25},
        {"00:01:05,250", false, ",", 65},
        {"01:30,000", true, ",", 5400},        // two fields are hours and minutes
        {"00:00:00,000", true, ",", 0},
        {"00:01:05", true, ",", 0},            // no separator
        {"1,5", true, ",", 0},                 // no ":"
        {"", true, ",", 0},
        {" 1:2:3,4", true, ",", 3723.004},
        {"ab:cd:ef,gh", true, ",", 0},
        {"00:00:02.5,000", true, ",", 2},      // 2.5 rounds to even
        {"00:00:03.5,000", true, ",", 4},
        {"0:0.5:0,0", true, ",", 30},
        {"00:00:01,250x", true, ",", 1.25},
        {"00:00:01,2.5", true, ",", 1.002},    // milliseconds rounded half-even
        {"00:01:05.250", true, ".", 65.25},
        {"00:00:01,000,5", true, ",", 1},
        {"1 0:00:00,000", true, ",", 3600},    // reading stops at the blank
        {"-1:00:00,000", true, ",", -3600},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(modMain::ParseTimeString(c.text, c.withMs, c.sep), c.want) << c.text;
}

TEST(ParseTimeString, ReadsWhatFormatTimeStringWrites) {
    // The largest value, 359999999, is 99:59:59,999, the last time with two-digit hours.
    for (int ms : {0, 999, 65250, 3723004, 359999999}) {
        EXPECT_DOUBLE_EQ(modMain::ParseTimeString(modMain::FormatTimeString(ms, true, ","), true, ","), ms / 1000.0);
    }
}

// The clock as the job's start and end texts show it: the local time of day,
// two digits a field, with or without colons.
TEST(ClockText, LocalTimeOfDayInTwoDigitFields) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const std::string colons = modMain::ClockText(true), plain = modMain::ClockText(false);
        // Equal readings before and after show that both texts were made within one second, so
        // they can be compared with that second.
        if (std::time(nullptr) != before) continue;  // a second passed in between
        std::tm tm{};
        ::localtime_r(&before, &tm);
        // Eight characters and the terminating zero fit in 16 bytes.
        char expected[16], expectedPlain[16];
        std::strftime(expected, sizeof expected, "%H:%M:%S", &tm);
        std::strftime(expectedPlain, sizeof expectedPlain, "%H%M%S", &tm);
        EXPECT_EQ(colons, expected);
        EXPECT_EQ(plain, expectedPlain);
        return;
    }
    // Reached only when every attempt crossed a second boundary, which says nothing about
    // ClockText, so the test is skipped and not failed.
    GTEST_SKIP() << "the clock moved on at every attempt";
}

}  // namespace
