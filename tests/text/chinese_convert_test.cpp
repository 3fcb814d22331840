// Traditional <-> simplified conversion through OpenCC.
#include "platform/text/chinese_convert.h"

#include <gtest/gtest.h>

using namespace vyx::platform::text;

namespace {

TEST(ChineseConvert, BothDirections) {
    // Conversion needs the OpenCC data on the machine, so its absence skips the test instead of
    // failing it.
    if (!ChineseConversionAvailable()) GTEST_SKIP() << "OpenCC data not installed";
    EXPECT_EQ(TraditionalToSimplified("漢字轉換"), "汉字转换");
    // Of a mixed name only the Chinese part changes.
    EXPECT_EQ(TraditionalToSimplified("電影字幕.srt"), "电影字幕.srt");
    EXPECT_EQ(SimplifiedToTraditional("汉字"), "漢字");
    EXPECT_EQ(TraditionalToSimplified("abc 123"), "abc 123");
    EXPECT_EQ(TraditionalToSimplified(""), "");
}

}  // namespace
