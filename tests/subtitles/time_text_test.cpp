/*
 * Checks the conversion between clock text and numbers in both directions, and a few string
 * helpers used around it. MSecsToTime writes milliseconds in a numbered notation, TimeToMSecs and
 * TimeToSec read many notations back, and unreadable text mostly gives 0. The tests are tables of
 * inputs with literal answers, followed by round trips that feed written text to the reader. No
 * state is shared between tests, so a failing row points at one input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/subtitles/text_helpers.h"
#include "engine/subtitles/time_text.h"

namespace vyx::subtitles {
namespace {

struct MsCase {
    double ms;
    std::int16_t style;
    const char* text;
};

TEST(MSecsToTime, EveryNotation) {
    const double t = 3723456;  // 1 h 2 min 3.456 s
    // Styles 2 to 4 have no hours, so the minutes run on: 3723 s is 62 * 60 + 3, written 62:03.
    // Styles with two decimals cut 456 ms to 45. Style 7 has no notation of its own and comes out
    // like style 0.
    const std::vector<MsCase> cases = {
        {t, 0, "01:02:03,456"},  {t, 1, "1:02:03.45"},   {t, 2, "62:03.45"},
        {t, 3, "62:03.456"},     {t, 4, "62:03"},        {t, 5, "01:02:03:45"},
        {t, 98, "01:02:03.456"}, {t, 99, "01:02:03"},    {t, 7, "01:02:03,456"},
        {83450, 98, "00:01:23.450"},
    };
    for (const auto& c : cases) EXPECT_EQ(MSecsToTime(c.ms, c.style), c.text) << c.style;
}

TEST(MSecsToTime, EdgesRoundingAndRange) {
    // Rounding to whole milliseconds comes before the split into fields, so 999.6 carries into the
    // seconds instead of giving a four-digit fraction. Negative times and NaN become 0. The
    // largest 32-bit value still works: 596 h 31 min 23.647 s is 2147483647 ms, while half a
    // millisecond more rounds past the limit.
    const std::vector<MsCase> cases = {
        {-5, 0, "00:00:00,000"},
        {999.6, 0, "00:00:01,000"},
        {999.5, 0, "00:00:01,000"},   // half to even: 1000
        {998.5, 0, "00:00:00,998"},   // half to even: 998
        {0.5, 0, "00:00:00,000"},
        {999, 1, "0:00:00.99"},       // hundredths are cut, not rounded
        {1999, 2, "00:01.99"},
        {360000000, 0, "100:00:00,000"},
        {360000000, 1, "100:00:00.00"},
        {2147483647, 0, "596:31:23,647"},
        {2147483647.5, 0, "00:00:00,000"},  // beyond 32 bits: every field 0
        {1e300, 99, "00:00:00"},
        {NAN, 0, "00:00:00,000"},
        {-1e9, 3, "00:00.000"},
        {5400000 + 5000, 2, "90:05.00"},
        {5400000 + 5000, 4, "90:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(MSecsToTime(c.ms, c.style), c.text) << c.ms;
}

struct ParseCase {
    const char* text;
    // The expected mark before the fraction. It is a hint: rows with the other mark are still
    // read.
    const char* sep;
    double ms;
};

TEST(TimeToMSecs, NotationsAndFallbacks) {
    // Without a fraction, zero padding decides what two fields mean: "01:02" is 62 s, but "1:02"
    // is 1 h 2 min, or 3720000 ms. A fourth field counts hundredths, so ":45" adds 450 ms. A plain
    // number is seconds, yet "5x" is taken as 5 hours, 5 * 3600000. As 0 stands for both midnight
    // and failure, a caller cannot tell them apart from the result.
    const std::vector<ParseCase> cases = {
        {"00:01:02,500", ",", 62500},
        {"0:01:02.50", ",", 62500},
        {" 1:02:03,456", ",", 3723456},
        {"01:02", ",", 62000},
        {"1:02", ",", 3720000},          // free form: hours and minutes
        {"12.5", ",", 12500},
        {"00:01:02.50", ".", 62500},     // a fraction is decimal
        {"62:03.45", ",", 3723450},
        {"62:03.456", ",", 3723456},
        {"01:02:03:45", ",", 3723450},
        {"01:02:03", ",", 3723000},
        {"100:00:00,000", ",", 360000000},
        {"596:31:23,647", ",", 2147483647},
        {"596:31:23,648", ",", 0},       // past 32 bits
        {"99999:00:00,000", ",", 0},
        {"", ",", 0},
        {"abc", ",", 0},
        {"5x", ",", 18000000},           // leading number read as hours
        {"#EndTime#", ",", 0},
        {"-1", ",", -1000},
        {"00:00:08.60", ",", 8600},      // "." where "," was expected
        {"10:00:01.57", ",", 36001570},  // SSA events past ten hours
        {"596:31:23.64", ".", 2147483640},
        {"597:00:00.00", ",", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeToMSecs(c.text, c.sep), c.ms) << c.text;
}

struct SecCase {
    const char* text;
    // False drops the fraction of a clock text, so 00:01:23.45 gives 83, but a plain number such
    // as 12.5 keeps its decimals.
    bool msecUse;
    const char* sep;
    double sec;
};

TEST(TimeToSec, NotationsAndFallbacks) {
    // The fallbacks differ from those of TimeToMSecs: "5x" gives 0 here, not five hours.
    const std::vector<SecCase> cases = {
        {"00:01:23.45", true, ".", 83.45},
        {"00:01:23.45", false, ".", 83},
        {"00:01:23:45", true, ",", 83.45},
        {"12.5", true, ",", 12.5},
        {"12.5", false, ",", 12.5},
        {"00:00:03.456", true, ".", 3.456},
        {"00:00:08.60", true, ",", 8.6},
        {"8.60", true, ",", 8.6},
        {"N/A", true, ".", 0},
        {"", true, ",", 0},
        {"5x", true, ",", 0},
        {"00:00:01,500", true, ",", 1.5},
        {"00:00:01,500", false, ",", 1},
        {"0:00:01.25", true, ",", 1.25},
    };
    // Values such as 8.6 have no exact double, so a small tolerance is allowed here.
    for (const auto& c : cases) EXPECT_NEAR(TimeToSec(c.text, c.msecUse, c.sep), c.sec, 1e-9) << c.text;
}

TEST(TimeToSec, ToolClockTextsGiveTheGeneralReadingsBitForBit) {
    // "HH:MM:SS.ff" takes a shorter road; these are the values the general
    // reading gave, compared exactly.
    struct Row {
        const char* text;
        const char* sep;
        bool msecUse;
        // Seventeen significant digits are enough to name one double exactly, so
        // 67.123456779999998 stands for a single bit pattern and not for a rounded value.
        double want;
    } rows[] = {
        {"00:00:20.00", ".", true, 20},
        {"00:00:20.00", ".", false, 20},
        {"00:00:20.00", ",", true, 20},
        {"00:00:20.00", ",", false, 20},
        {"00:00:10.52", ".", true, 10.52},
        {"00:00:10.52", ".", false, 10},
        {"00:00:10.52", ",", true, 10.52},
        {"00:00:10.52", ",", false, 10},
        {"01:02:03.456", ".", true, 3723.4560000000001},
        {"01:02:03.456", ".", false, 3723},
        {"01:02:03.456", ",", true, 3723.4560000000001},
        {"01:02:03.456", ",", false, 3723},
        {"23:59:59.999", ".", true, 86399.998999999996},
        {"23:59:59.999", ".", false, 86399},
        {"23:59:59.999", ",", true, 86399.998999999996},
        {"23:59:59.999", ",", false, 86399},
        {"00:00:00.0", ".", true, 0},
        {"00:00:00.0", ".", false, 0},
        {"00:00:00.0", ",", true, 0},
        {"00:00:00.0", ",", false, 0},
        {"99:59:59.99", ".", true, 359999.98999999999},
        {"99:59:59.99", ".", false, 359999},
        {"99:59:59.99", ",", true, 359999.98999999999},
        {"99:59:59.99", ",", false, 359999},
        {"00:01:07.12345678", ".", true, 67.123456779999998},
        {"00:01:07.12345678", ".", false, 67},
        {"00:01:07.12345678", ",", true, 67.123456779999998},
        {"00:01:07.12345678", ",", false, 67},
        {"12:34:56.7", ".", true, 45296.699999999997},
        {"12:34:56.7", ".", false, 45296},
        {"12:34:56.7", ",", true, 45296.699999999997},
        {"12:34:56.7", ",", false, 45296},
        {"00:00:02.04", ".", true, 2.04},
        {"00:00:02.04", ".", false, 2},
        {"00:00:02.04", ",", true, 2.04},
        {"00:00:02.04", ",", false, 2},
        {"00:00:19.96", ".", true, 19.960000000000001},
        {"00:00:19.96", ".", false, 19},
        {"00:00:19.96", ",", true, 19.960000000000001},
        {"00:00:19.96", ",", false, 19},
    };
    // Equality is exact on purpose. Adding hours, minutes, seconds and fraction in another order
    // may change the last bit and fail a row. The separator must make no difference for these
    // texts.
    for (const Row& r : rows) EXPECT_EQ(TimeToSec(r.text, r.msecUse, r.sep), r.want) << r.text << " with " << r.sep;
}

TEST(TimeText, DecimalFractionsUnpaddedFieldsAndLongMinutes) {
    // Fraction digits are decimal places, not a count of milliseconds: ",46" is 460 ms and ",4" is
    // 400. Extra digits are rounded, so ",4567" gives 457. Three fields always start with hours
    // here, while two fields with three digits in front start with minutes, so "600:00" is 600 *
    // 60000 ms.
    const std::vector<ParseCase> cases = {
        {"00:00:27,46", ",", 27460},
        {"00:00:27,4", ",", 27400},
        {"00:00:27,4567", ",", 27457},
        {"0:0:3.42", ",", 3420},
        {"0:00:3.4", ",", 3400},
        {"1:2:3", ",", 3723000},
        {"1:02,5", ",", 62500},           // with a fraction the last field is the seconds
        {"01:00.00", ",", 60000},
        {"99:00.00", ",", 5940000},
        {"100:00.00", ",", 6000000},      // not 100 hours
        {"600:00.00", ",", 36000000},
        {"100:00.000", ",", 6000000},
        {"600:00", ",", 36000000},
        {"100:00:00,000", ",", 360000000},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeToMSecs(c.text, c.sep), c.ms) << c.text;
    EXPECT_NEAR(TimeToSec("00:00:27,46", true, ","), 27.46, 1e-9);
    EXPECT_NEAR(TimeToSec("0:0:3.42", true, ","), 3.42, 1e-9);
    EXPECT_NEAR(TimeToSec("600:00.00", true, ","), 36000, 1e-9);
    // Style 4 writes one minute as "01:00". The padding is what makes it read back as a minute;
    // "1:00" would be taken as an hour.
    for (double minutes : {1.0, 99.0, 100.0, 600.0})
        for (std::int16_t style : {2, 3, 4}) EXPECT_EQ(TimeToMSecs(MSecsToTime(minutes * 60000, style)), minutes * 60000);
    EXPECT_TRUE(IsMinutesSecondsText("100:00"));
    // One digit in front is the hours-and-minutes form, which agrees with how TimeToMSecs reads
    // "1:02".
    EXPECT_FALSE(IsMinutesSecondsText("1:23"));
    EXPECT_FALSE(IsMinutesSecondsText("100:0"));
}

TEST(TimeText, EveryNotationReadsBack) {
    // All values are multiples of 10 ms because style 5 stores only hundredths; anything finer
    // would not survive the trip.
    for (double ms : {0.0, 1230.0, 61230.0, 3723450.0, 359999990.0}) {
        EXPECT_EQ(TimeToMSecs(MSecsToTime(ms, 0)), ms);
        EXPECT_EQ(TimeToMSecs(MSecsToTime(ms, 5)), ms);
    }
    EXPECT_EQ(TimeToMSecs(MSecsToTime(61234, 0)), 61234);
    // Style 2 writes "01:01.23", so the last 4 ms are lost.
    EXPECT_EQ(TimeToMSecs(MSecsToTime(61234, 2)), 61230);
    EXPECT_EQ(TimeToMSecs(MSecsToTime(61234, 3)), 61234);
    EXPECT_EQ(TimeToMSecs(MSecsToTime(3723450, 1)), 3723450);
}

TEST(FindTextBetween, TagsAndCounts) {
    EXPECT_EQ(FindTextBetween("<line begin=\"1\">word</line>", ">", "<", 1, 2), "word");
    // Counts start at 1: a start count of 2 begins after the second comma and gives "c". An end
    // count of 0, tried below, finds nothing.
    EXPECT_EQ(FindTextBetween("a,b,c,d", ",", ",", 2, 1), "c");
    EXPECT_EQ(FindTextBetween("a[b]c", "[", "]"), "b");
    EXPECT_EQ(FindTextBetween("abc", "[", "]"), "");
    EXPECT_EQ(FindTextBetween("a]b[c", "[", "]"), "");   // no "]" after the "["
    EXPECT_EQ(FindTextBetween("x[y]z", "[", "]", 1, 0), "");
    EXPECT_EQ(FindTextBetween("Ab", "a", "b"), "");       // case matters
    // Both marks take three bytes in UTF-8 and share the first two, so they must be matched whole.
    EXPECT_EQ(FindTextBetween("⑩00000123⑿", "⑩", "⑿"), "00000123");
}

TEST(TextHelpers, StripMarkup) {
    EXPECT_EQ(StripMarkup("<i>Hi</i> &amp; {\\b1}you"), "Hi & you");  // entities become their characters
    // Only closed pairs count as markup. A lone bracket, ampersand or semicolon is ordinary text
    // and has to survive.
    EXPECT_EQ(StripMarkup("a > b < c"), "a > b < c");
    EXPECT_EQ(StripMarkup("x ; y & z"), "x ; y & z");
    EXPECT_EQ(StripMarkup("{\\an8}{\\k20}字幕"), "字幕");
    EXPECT_EQ(StripMarkup("<b"), "<b");
}

TEST(TextHelpers, TextAfterNthWraps) {
    EXPECT_EQ(TextAfterNth("a,b,c", ",", 1), "b,c");
    EXPECT_EQ(TextAfterNth("a,b,c", ",", 2), "c");
    // A count past the last separator, or 0, gives the whole text back, but a text with no
    // separator at all gives an empty string. Callers must keep these two cases apart.
    EXPECT_EQ(TextAfterNth("a,b,c", ",", 3), "a,b,c");
    EXPECT_EQ(TextAfterNth("a,b,c", ",", 0), "a,b,c");
    EXPECT_EQ(TextAfterNth("abc", ",", 1), "");
}

TEST(TextHelpers, SortByCharacterCode) {
    std::vector<std::string> one = {"x"};
    SortVariantArray(one);
    EXPECT_EQ(one, std::vector<std::string>{"x"});
    std::vector<std::string> v = {"b", "a", "B", "中", "A"};
    SortVariantArray(v);
    // Order follows the character codes, not the alphabet: "B" (0x42) comes before "a" (0x61), and
    // Chinese text follows all ASCII letters.
    EXPECT_EQ(v, (std::vector<std::string>{"A", "B", "a", "b", "中"}));
}

}  // namespace
}  // namespace vyx::subtitles
