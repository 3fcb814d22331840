// Chunked console output: characters cut at a chunk end are carried over.
#include "platform/text/console_decoder.h"

#include <gtest/gtest.h>

#include <string>

using vyx::platform::text::ConsoleDecoder;

namespace {

constexpr const char* kRep = "\xEF\xBF\xBD";

TEST(ConsoleDecoder, EverySplitPointGivesTheSameText) {
    const std::string text = "中a😀é文";
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        ConsoleDecoder d;
        std::string first = d.Feed(text.substr(0, cut));
        // The first part never ends in half a character.
        EXPECT_TRUE(text.compare(0, first.size(), first) == 0) << cut;
        std::string all = first;
        all += d.Feed(text.substr(cut));
        all += d.Flush();
        EXPECT_EQ(all, text) << "cut at " << cut;
        EXPECT_FALSE(d.HasPending());
    }
}

TEST(ConsoleDecoder, Chunks256BytesOfMixedText) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "frame=" + std::to_string(i) + " 字幕处理中 😀\r\n";
    ConsoleDecoder d;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 256) out += d.Feed(text.substr(i, 256));
    out += d.Flush();
    EXPECT_EQ(out, text);
}

TEST(ConsoleDecoder, CarriesAcrossSeveralTinyChunks) {
    ConsoleDecoder d;
    EXPECT_EQ(d.Feed("\xF0"), "");
    EXPECT_EQ(d.Feed("\x9F"), "");
    EXPECT_EQ(d.Feed("\x98"), "");
    EXPECT_TRUE(d.HasPending());
    EXPECT_EQ(d.Feed("\x80!"), "😀!");
}

TEST(ConsoleDecoder, InvalidBytesAreReplacedNotHeld) {
    ConsoleDecoder d;
    EXPECT_EQ(d.Feed("a\xFF"), std::string("a") + kRep);
    EXPECT_EQ(d.Feed("\xE0\x80"), std::string(kRep) + kRep);  // overlong start cannot complete
    EXPECT_FALSE(d.HasPending());
    EXPECT_EQ(d.Feed("x\xE4\xB8"), "x");
    EXPECT_EQ(d.Feed("y"), std::string(kRep) + kRep + "y");    // the sequence broke off
    EXPECT_EQ(d.Feed("\xE4"), "");
    EXPECT_EQ(d.Flush(), kRep);  // output ended inside a character
    EXPECT_EQ(d.Flush(), "");
}

}  // namespace
