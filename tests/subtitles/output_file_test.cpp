// The converter's output written a block at a time must give exactly the
// bytes of encoding the whole text at once, wherever a block ends.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/subtitles/subtitle_converter.h"
#include "engine/subtitles/subtitle_output.h"
#include "engine/subtitles/text_file.h"
#include "file_bytes.h"
#include "platform/text/codec.h"
#include "tests/support/test_media.h"

namespace vyx::subtitles {
namespace {

using test::ReadBytes;
using test::WriteBytes;

std::size_t EntriesIn(const std::string& folder) {
    std::size_t n = 0;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
        closedir(d);
    }
    return n;
}

// The pieces appended one after another, as writers append cues, with the
// file taking what it wants after each.
std::string Streamed(const std::vector<std::string>& pieces, std::int32_t fmt, std::size_t block) {
    vyx::testing::TempDir dir;
    const std::string path = dir.file("out.srt");
    SubtitleOutputFile file(path, fmt, block);
    std::string text;
    for (const std::string& p : pieces) {
        text += p;
        file.Drain(text);
    }
    EXPECT_TRUE(file.HasText(text));
    EXPECT_TRUE(file.Finish(text));
    EXPECT_EQ(EntriesIn(dir.path()), 1u) << "no temp file is left beside the output";
    return ReadBytes(path);
}

TEST(SubtitleOutputFile, BlocksGiveTheBytesOfTheWholeText) {
    // Characters of one to four bytes, so that blocks of every small size end
    // inside one of them; the emoji has no GBK form and becomes "?" in ANSI.
    const std::vector<std::string> valid = {"1\r\n", "字幕 é ", "😀", "第二行\r\n", "ab", "ü中", "\r\n"};
    // A byte that is no UTF-8 in the middle: from there on the encoder's
    // replacement applies, as it does to the whole text.
    std::vector<std::string> broken = valid;
    broken.insert(broken.begin() + 3, "x\xE5\x97y\xFF");
    for (const std::vector<std::string>* pieces : {&valid, static_cast<const std::vector<std::string>*>(&broken)}) {
        std::string whole;
        for (const std::string& p : *pieces) whole += p;
        for (std::int32_t fmt : {0, 1, 2, 3}) {
            std::string expected;
            ASSERT_TRUE(TextFileBytes(whole, fmt, expected));
            for (std::size_t block : {1u, 2u, 3u, 4u, 5u, 7u, 11u, 4096u}) {
                EXPECT_EQ(Streamed(*pieces, fmt, block), expected)
                    << "encoding " << fmt << ", block " << block << ", valid " << (pieces == &valid);
            }
        }
    }
}

TEST(SubtitleOutputFile, NothingWrittenOrAFailureKeepsTheOldFile) {
    vyx::testing::TempDir dir;
    const std::string path = dir.file("out.srt");
    WriteBytes(path, "old");
    {
        // No text at all: the converter reports it and never finishes the file.
        SubtitleOutputFile file(path, 1, 4);
        std::string text;
        file.Drain(text);
        EXPECT_FALSE(file.HasText(text));
    }
    {
        // Blocks written, then the run stops before Finish.
        SubtitleOutputFile file(path, 1, 4);
        std::string text = "0123456789";
        file.Drain(text);
        EXPECT_TRUE(text.empty());
        EXPECT_TRUE(file.HasText(text));
    }
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(EntriesIn(dir.path()), 1u);

    // A folder that does not exist: nothing is taken, and Finish fails.
    SubtitleOutputFile nowhere(dir.file("missing/out.srt"), 1, 4);
    std::string text = "0123456789";
    nowhere.Drain(text);
    EXPECT_EQ(text, "0123456789");
    EXPECT_FALSE(nowhere.Finish(text));
}

// A canonical SubRip file converts to itself: a file of many blocks, read in
// and written out again, must come back byte for byte in each encoding.
TEST(SubtitleOutputFile, LargeSubRipConvertsToItself) {
    std::string srt;
    for (int i = 1; srt.size() < 3 * SubtitleOutputFile::kBlockBytes; ++i) {
        const int s = i * 2000;
        auto time = [](int ms) {
            char t[32];
            std::snprintf(t, sizeof t, "%02d:%02d:%02d,%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
            return std::string(t);
        };
        const std::string times = time(s) + " --> " + time(s + 1500);
        srt += std::to_string(i) + "\r\n" + times + "\r\n第" + std::to_string(i) + "行 – “引号” text\r\n";
        if (i % 3 == 0) srt += "second line ü\r\n";
        srt += "\r\n";
    }
    vyx::testing::TempDir dir;
    WriteBytes(dir.file("in.srt"), srt);
    for (std::int32_t fmt : {0, 1, 2, 3}) {
        SubtitleConverter c;
        c.SetSubtitleEncodeFormat(fmt);
        SubtitleOptions o;
        o.s_Overwrite = true;
        ASSERT_TRUE(c.ConvertSubtitle({dir.file("in.srt")}, dir.file("out.srt"), o));
        std::string expected;
        ASSERT_TRUE(TextFileBytes(srt, fmt, expected));
        EXPECT_EQ(ReadBytes(dir.file("out.srt")), expected) << "encoding " << fmt;
    }
}

}  // namespace
}  // namespace vyx::subtitles
