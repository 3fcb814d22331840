// The installed ffmpeg's console output in the old layout: stream ids, stream
// lines, banner, error texts, line ends, chunk by chunk.
#include "platform/tools/ffmpeg_output_translator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vyx::platform::tools::FfmpegOutputTranslator;
using vyx::platform::tools::IsModernFfmpegBanner;
using vyx::platform::tools::TranslateFfmpegConsoleLine;

// A console line without its line end, and what it must become. Lines equal on both sides prove
// that text outside the rules passes untouched.
struct LineCase {
    const char* modern;
    const char* old;
};

class ConsoleLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ConsoleLine, TakesTheOldForm) { EXPECT_EQ(TranslateFfmpegConsoleLine(GetParam().modern), GetParam().old); }

// In stream lines #0:1 becomes #0.1, the id [0x2] and the tag (mp4a / 0x6134706D) go, and
// yuv420p(tv, bt709) and 5.1(side) lose their brackets, while the profile (LC) and the language
// (und) stay. The banner gets a comma after its version only where none stands, so the 0.8 line
// does not end up with two.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConsoleLine,
    ::testing::Values(
        LineCase{"  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, stereo, fltp, 128 kb/s (default)",
                 "  Stream #0.1(und): Audio: aac (LC), 44100 Hz, stereo, fltp, 128 kb/s (default)"},
        LineCase{"  Stream #0:0(und): Video: h264 (High) (avc1 / 0x31637661), yuv420p(progressive), 1280x720 [SAR 1:1 DAR "
                 "16:9], 1205 kb/s, 23.98 fps, 23.98 tbr, 24k tbn (default)",
                 "  Stream #0.0(und): Video: h264 (High), yuv420p, 1280x720 [SAR 1:1 DAR 16:9], 1205 kb/s, 23.98 fps, "
                 "23.98 tbr, 24k tbn (default)"},
        LineCase{"  Stream #0:0: Video: mpeg4 (Simple Profile) (FMP4 / 0x34504D46), yuv420p(tv, bt709), 320x240 [SAR 1:1 "
                 "DAR 4:3], 25 fps, 25 tbr, 25 tbn",
                 "  Stream #0.0: Video: mpeg4 (Simple Profile), yuv420p, 320x240 [SAR 1:1 DAR 4:3], 25 fps, 25 tbr, 25 tbn"},
        LineCase{"  Stream #0:2(eng): Audio: ac3, 48000 Hz, 5.1(side), fltp, 448 kb/s",
                 "  Stream #0.2(eng): Audio: ac3, 48000 Hz, 5.1, fltp, 448 kb/s"},
        LineCase{"  Stream #0:3(chi): Subtitle: subrip", "  Stream #0.3(chi): Subtitle: subrip"},
        LineCase{"  Stream #0:1[0x1c0]: Audio: mp2, 48000 Hz, stereo, s16p, 224 kb/s",
                 "  Stream #0.1: Audio: mp2, 48000 Hz, stereo, s16p, 224 kb/s"},
        LineCase{"  Stream #0:0 -> #0:0 (h264 (native) -> mpeg4 (native))",
                 "  Stream #0.0 -> #0.0 (h264 (native) -> mpeg4 (native))"},
        LineCase{"Error while opening encoder for output stream #0:0 - maybe incorrect parameters such as bit_rate, rate, "
                 "width or height",
                 "Error while opening encoder for output stream #0.0 - maybe incorrect parameters such as bit_rate, rate, "
                 "width or height"},
        LineCase{"ffmpeg version 5.1.9-0+deb12u1 Copyright (c) 2000-2026 the FFmpeg developers",
                 "ffmpeg version 5.1.9-0+deb12u1, Copyright (c) 2000-2026 the FFmpeg developers"},
        LineCase{"ffmpeg version 0.8, Copyright (c) 2000-2011 the FFmpeg developers",
                 "ffmpeg version 0.8, Copyright (c) 2000-2011 the FFmpeg developers"},
        LineCase{"Unknown encoder 'libfaac'", "Encoder libfaac not found for output stream"},
        LineCase{"Requested output format 'xyz' is not a suitable output format",
                 "Unknown input or output format: xyz"},
        LineCase{"  Duration: 00:00:03.00, start: 0.000000, bitrate: 505 kb/s",
                 "  Duration: 00:00:03.00, start: 0.000000, bitrate: 505 kb/s"},
        LineCase{"frame=   75 fps=0.0 q=-1.0 Lsize=     185kB time=00:00:03.00 bitrate= 505.3kbits/s speed=9.7x",
                 "frame=   75 fps=0.0 q=-1.0 Lsize=     185kB time=00:00:03.00 bitrate= 505.3kbits/s speed=9.7x"}));

// Three line ends meet here: a bare LF becomes CR LF, a lone CR after a progress line stays alone,
// and an existing CR LF is not doubled.
TEST(OutputTranslator, WholeOutputGetsCrLfAndKeepsProgressCarriageReturns) {
    FfmpegOutputTranslator t;
    const std::string out = t.Feed("Input #0, avi, from 'a.avi':\n  Stream #0:0: Video: mpeg4\n"
                                   "frame=   10 fps=0.0 q=2.0 size=       0kB time=00:00:00.40 bitrate=   0.0kbits/s\r"
                                   "frame=   75 fps=0.0 q=2.0 Lsize=     185kB time=00:00:03.00 bitrate= 505.3kbits/s\r\n");
    EXPECT_EQ(out,
              "Input #0, avi, from 'a.avi':\r\n  Stream #0.0: Video: mpeg4\r\n"
              "frame=   10 fps=0.0 q=2.0 size=       0kB time=00:00:00.40 bitrate=   0.0kbits/s\r"
              "frame=   75 fps=0.0 q=2.0 Lsize=     185kB time=00:00:03.00 bitrate= 505.3kbits/s\r\n");
    // The input ended with a complete line, so nothing may be left waiting.
    EXPECT_EQ(t.Flush(), "");
}

// The same text cut at every 256-byte boundary and at every single byte gives
// the same result as in one piece.
TEST(OutputTranslator, ChunkBoundariesAnywhereGiveTheSameText) {
    // A build configuration line as long as several chunks comes first.
    std::string text = "  configuration:";
    // Adds up to more than 1800 bytes without a line end, so with 256-byte chunks this one line
    // has to be put together from eight feeds.
    for (int i = 0; i < 120; ++i) text += " --enable-lib" + std::to_string(i);
    text += "\n";
    // Alternates lines that are rewritten and end in LF with progress lines that end in CR, so
    // cuts fall inside stream ids, tags and both kinds of line end.
    for (int i = 0; i < 20; ++i)
        text += "  Stream #0:" + std::to_string(i) + "[0x" + std::to_string(i + 1) +
                "](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, stereo, fltp, 128 kb/s\n"
                "frame=  " + std::to_string(i) + " fps=25 q=28.0 size=  1024kB time=00:00:08.60 bitrate= 975.4kbits/s\r";
    text += "video:1kB audio:2kB\r\n[aac @ 0x55] Qavg: 1.000\n";
    FfmpegOutputTranslator whole;
    // The reference comes from the translator itself, fed in one piece. Comparing against it
    // proves only that cutting makes no difference.
    const std::string expected = whole.Feed(text) + whole.Flush();
    // These two checks tie the reference to known text; otherwise a result that was wrong in the
    // same way for every chunk size would pass.
    ASSERT_NE(expected.find("Stream #0.19(und): Audio: aac (LC), 44100 Hz"), std::string::npos);
    ASSERT_NE(expected.find("--enable-lib119\r\n  Stream #0.0"), std::string::npos);
    // Size 1 parts each CR from its LF, 7 moves the cut to a different place from line to line,
    // and 256 gives ordinary larger pieces.
    for (std::size_t size : {std::size_t{1}, std::size_t{7}, std::size_t{256}}) {
        FfmpegOutputTranslator t;
        std::string got;
        for (std::size_t at = 0; at < text.size(); at += size) got += t.Feed(text.substr(at, size));
        // Flush hands over text still held back for a line end, so it belongs to the result before
        // the comparison.
        got += t.Flush();
        EXPECT_EQ(got, expected) << "chunk size " << size;
    }
}

TEST(OutputTranslator, CrLfSplitAcrossChunksStaysOneLineEnd) {
    FfmpegOutputTranslator t;
    // The CR goes out at once, because it may end a progress line that is followed by nothing for
    // a while.
    EXPECT_EQ(t.Feed("done\r"), "done\r");
    // The translator has to remember the CR it already sent. The LF then goes out alone, and the
    // joined output reads done, CR, LF; adding another CR would give a doubled line end. The word
    // next has no line end yet and waits for Flush.
    EXPECT_EQ(t.Feed("\nnext"), "\n");
    EXPECT_EQ(t.Flush(), "next");
}

// The number after the colon comes only with the second chunk, and the rewriting works on whole
// lines, so both feeds return nothing until the LF arrives.
TEST(OutputTranslator, PartialLineWaitsForTheRest) {
    FfmpegOutputTranslator t;
    EXPECT_EQ(t.Feed("  Stream #0:"), "");
    EXPECT_EQ(t.Feed("1(eng): Audio: mp3, 44100 Hz"), "");
    EXPECT_EQ(t.Feed("\n"), "  Stream #0.1(eng): Audio: mp3, 44100 Hz\r\n");
}

TEST(FfmpegGeneration, ModernBuildsNeedTheTranslation) {
    EXPECT_TRUE(IsModernFfmpegBanner("ffmpeg version 5.1.9-0+deb12u1 Copyright (c) 2000-2026"));
    EXPECT_TRUE(IsModernFfmpegBanner("ffmpeg version n6.0 Copyright"));
    EXPECT_TRUE(IsModernFfmpegBanner("ffmpeg version N-112233-gabc Copyright"));
    EXPECT_FALSE(IsModernFfmpegBanner("FFmpeg version 0.8, Copyright (c) 2000-2011"));
    EXPECT_FALSE(IsModernFfmpegBanner("FFmpeg version SVN-r26402, Copyright"));
    EXPECT_FALSE(IsModernFfmpegBanner("MEncoder SVN-r33251-4.5.2 (C) 2000-2011"));
    // Long digit runs neither overflow nor change the answer.
    EXPECT_TRUE(IsModernFfmpegBanner("ffmpeg version 99999999999"));
    EXPECT_TRUE(IsModernFfmpegBanner("ffmpeg version n" + std::string(5000, '9')));
    // Many digits alone do not make a version modern: the value of this run is still zero, the
    // same major number as in 0.8.
    EXPECT_FALSE(IsModernFfmpegBanner("ffmpeg version 0000000000000000000000"));
}

}  // namespace
