// The RealMedia producer's job: its values from the stored settings, the
// audience file as a golden text, and its command line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "mainwindow/taskrun/realmedia_job.h"
#include "platform/runtime/vb.h"

namespace {

using namespace vyx::taskrun;

// Checks how codec, bit rate and frame rate texts become producer values. Only "rv10", in either
// case, selects rv10; "rv9" and an empty codec give rv8.
TEST(RealMediaJob, ValuesOfTheVideoSettings) {
    const struct {
        const char* codec;
        const char* bitrate;
        const char* frame;
        // A variable rate lowers the quality by 4 for each step: "5vbr" gives 84, "10VBR" 64 and a
        // bare "vbr" 104. The average is then quality times 10000 and the maximum one and a half
        // times that, as in 84, 840000, 1260000. A constant "500" keeps quality 70 and gives
        // 500000 and 750000. The frame rate 29.97 is rounded to 30, and 0 gives a key interval of
        // 0.
        const char* expect;  // codec type quality avg max frame key
    } table[] = {
        {"", "5vbr", "23", "rv8 vbrBitrate 84 840000 1260000 23 8"},
        {"RV10", "500", "25", "rv10 cbr 70 500000 750000 25 8"},
        {"rv9", "10VBR", "30", "rv8 vbrBitrate 64 640000 960000 30 10"},
        {"rv10", "vbr", "29.97", "rv10 vbrBitrate 104 1040000 1560000 30 10"},
        {"", "5vbr", "0", "rv8 vbrBitrate 84 840000 1260000 0 0"},
        {"", "333", "23", "rv8 cbr 70 333000 499500 23 8"},
    };
    for (const auto& row : table) {
        const auto v = RealMediaValuesOf(row.codec, row.bitrate, row.frame);
        const std::string got = v.codec + " " + v.encodingType + " " + vyx::vb::CStr(v.quality) + " " +
                                vyx::vb::CStr(v.avgBitrate) + " " + v.maxBitrate + " " +
                                vyx::vb::CStr(v.maxFrameRate) + " " + vyx::vb::CStr(v.keyFrameInterval);
        EXPECT_EQ(got, row.expect) << row.codec << "/" << row.bitrate << "/" << row.frame;
    }
}

// Reads in binary mode so that the CR LF pairs arrive unchanged on each platform. A file that
// cannot be opened gives an empty string, which then fails the comparison.
std::string Golden(const char* name) {
    std::ifstream in(std::string(VYX_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(RealMediaJob, AudienceFilesMatchTheirGoldenTexts) {
    const struct {
        const char* file;
        RealMediaValues values;
    } table[] = {
        {"producer_defaults.rpad", RealMediaValuesOf("", "5vbr", "23")},
        {"producer_500.rpad", RealMediaValuesOf("", "500", "23")},
        {"producer_10vbr_rv10.rpad", RealMediaValuesOf("rv10", "10VBR", "25")},
    };
    for (const auto& row : table) {
        // The writer adds the last line's end.
        const std::string text = ProducerAudienceText(row.values) + "\r\n";
        EXPECT_EQ(text, Golden(row.file)) << row.file;
        int lines = 0;
        // Counts CR LF pairs, so a lone CR or LF adds nothing. The bound is written as i + 1 <
        // size because size() - 1 would wrap around for an empty text.
        for (std::size_t i = 0; i + 1 < text.size(); ++i) lines += text[i] == '\r' && text[i + 1] == '\n';
        EXPECT_EQ(lines, 58);
        // The audience text must be plain ASCII; ASSERT stops at the first byte outside it instead
        // of reporting each one.
        for (unsigned char c : text) ASSERT_LT(c, 0x80u);
    }
}

TEST(RealMediaJob, CommandLineKeepsPathsAndTextsWhole) {
    auto c = RealMediaCommand("/t/producer", "VYX 1.0", "", "", "", "/t/producer.rpad");
    EXPECT_EQ(c.Text(),
              "\"/t/producer\" -i \"#InputFileName#\" -o \"#OutputFileName#\" -de \"VYX 1.0\" -dt -ad "
              "\"/t/producer.rpad\" -rs #VideoWidth#x#VideoHeight#");
    c = RealMediaCommand("/t/producer", "VYX", "a \"b\" c", "Me -o x", "(c)", "/t/p.rpad");
    EXPECT_EQ(c.Arguments(), (std::vector<std::string>{"/t/producer", "-i", "#InputFileName#", "-o",
                                                       "#OutputFileName#", "-de", "VYX", "-t", "a \"b\" c", "-a",
                                                       "Me -o x", "-c", "(c)", "-dt", "-ad", "/t/p.rpad", "-rs",
                                                       "#VideoWidth#x#VideoHeight#"}));
}

}  // namespace
