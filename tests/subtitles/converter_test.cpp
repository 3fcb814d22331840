/*
 * Runs whole conversions on small files in a temporary folder and compares the bytes written, the
 * events raised and the output name chosen. A typical test writes its inputs, sets the encoding
 * code on a converter, fills the options, converts and reads the result back. Encoding code and
 * file name suffix belong to the converter and last over several runs, while the options go with a
 * single call. Handlers have to be connected before the run to see its events. The time range cut
 * is also tested directly on cue strings, without files.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/status/engine_status.h"
#include "engine/subtitles/cue_range.h"
#include "engine/subtitles/subtitle_converter.h"
#include "engine/subtitles/subtitle_format.h"
#include "engine/subtitles/text_file.h"
#include "file_bytes.h"
#include "platform/text/codec.h"
#include "tests/support/test_media.h"

namespace vyx::subtitles {
namespace {

using namespace std::string_literals;
using test::ReadBytes;
using test::WriteBytes;
namespace tx = vyx::platform::text;

// Collects the status events in order and counts the progress reports. The handlers hold a pointer
// to this object, so it must stay in place and alive for as long as the converter runs.
struct Recorder {
    std::vector<std::pair<std::int32_t, std::string>> status;
    int progress = 0;
    explicit Recorder(SubtitleConverter& c) {
        c.StatusChange.Connect([this](std::int32_t s, const std::string& t) { status.emplace_back(s, t); });
        c.ProgressChange.Connect([this](std::int32_t, std::int32_t, std::int32_t, const std::string&,
                                        const std::string&, bool last) {
            // The last flag stays false in each report these tests receive, the final one of a run
            // included; the end of a run shows in the status events instead.
            EXPECT_FALSE(last);
            ++progress;
        });
    }
};

// The cues are out of time order, and C in the second file falls between them. Sorting within each
// file alone would give B, A, C, so only a sort over the merged cues gives B, C, A. The text has 7
// lines, a number the progress count below relies on.
const std::string kSrtA = "1\r\n00:00:05,000 --> 00:00:06,000\r\nA\r\n\r\n2\r\n00:00:01,000 --> 00:00:02,000\r\nB\r\n";
const std::string kSrtB = "1\r\n00:00:03,000 --> 00:00:04,000\r\nC\r\n";

TEST(SubtitleConverter, MergesInOrderOrSorted) {
    vyx::testing::TempDir dir;
    WriteBytes(dir.file("a.srt"), kSrtA);
    WriteBytes(dir.file("b.srt"), kSrtB);
    for (bool sort : {false, true}) {
        SubtitleConverter c;
        c.SetSubtitleEncodeFormat(0);
        SubtitleOptions o;
        o.s_Sort = sort;
        o.s_Overwrite = true;
        // The missing input in the middle is passed over and the run still succeeds. An existing
        // file that can't be read as subtitles fails the run instead, as the failure table further
        // down shows.
        ASSERT_TRUE(c.ConvertSubtitle({dir.file("a.srt"), dir.file("missing.srt"), dir.file("b.srt")},
                                      dir.file("out.stxt"), o));
        const std::string merged = sort ? "00:00:01,000->00:00:02,000|B\r\n00:00:03,000->00:00:04,000|C\r\n"
                                          "00:00:05,000->00:00:06,000|A\r\n"
                                        : "00:00:05,000->00:00:06,000|A\r\n00:00:01,000->00:00:02,000|B\r\n"
                                          "00:00:03,000->00:00:04,000|C\r\n";
        EXPECT_EQ(ReadBytes(dir.file("out.stxt")), merged) << sort;
    }
}

TEST(SubtitleConverter, EventsOfASuccessfulRun) {
    vyx::testing::TempDir dir;
    WriteBytes(dir.file("a.srt"), kSrtA);
    SubtitleConverter c;
    Recorder r(c);
    bool busyInside = false;
    // Overwritten at each status event, so the value left is the one from the completion event:
    // the converter still counts as busy there and turns idle only afterwards. A handler can't
    // take that event as a sign that Processing() is already false.
    c.StatusChange.Connect([&](std::int32_t, const std::string&) { busyInside = c.Processing(); });
    c.SetSubtitleEncodeFormat(1);
    ASSERT_TRUE(c.ConvertSubtitle({dir.file("a.srt")}, dir.file("o.srt")));
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(c.Processing());
    ASSERT_EQ(r.status.size(), 3u);
    EXPECT_EQ(r.status[0], std::make_pair(0, dir.file("a.srt")));
    EXPECT_EQ(r.status[1], std::make_pair(1, dir.file("a.srt")));
    EXPECT_EQ(r.status[2], std::make_pair(2, dir.file("o.srt")));
    EXPECT_EQ(c.Status(), 2);
    EXPECT_EQ(r.progress, 7 + 2 + 1);  // every line (7), every cue (2), the final report
    // Code 1 writes UTF-8 with its mark in front. The cues keep their input order, since the
    // default options don't sort.
    EXPECT_EQ(ReadBytes(dir.file("o.srt")),
              "\xEF\xBB\xBF" "1\r\n00:00:05,000 --> 00:00:06,000\r\nA\r\n\r\n2\r\n00:00:01,000 --> 00:00:02,000\r\nB\r\n\r\n"s);
    EXPECT_EQ(c.StartTime().size(), 8u);
    EXPECT_EQ(c.EndTime().size(), 8u);

    SubtitleConverter quiet;
    Recorder q(quiet);
    quiet.SetSubtitleEncodeFormat(0);
    SubtitleOptions o;
    // Without the completion event only the two events for the input remain, but the return value
    // still tells success.
    o.s_RaiseCompleteEvent = false;
    EXPECT_TRUE(quiet.ConvertSubtitle({dir.file("a.srt")}, dir.file("o.srt"), o));
    EXPECT_EQ(q.status.size(), 2u);
    // These options don't allow overwriting and o.srt exists from the run above, so the output
    // takes the next free name.
    EXPECT_EQ(quiet.OutputFileName(), dir.file("o(1).srt"));
}

TEST(SubtitleConverter, FailuresKeepExistingOutput) {
    vyx::testing::TempDir dir;
    WriteBytes(dir.file("a.srt"), kSrtA);
    WriteBytes(dir.file("empty.srt"), "");
    WriteBytes(dir.file("bom.srt"), "\xEF\xBB\xBF");
    // The split keeps the digit 1 out of the hex escape, and the s suffix keeps the zero byte in
    // the string.
    WriteBytes(dir.file("odd.srt"), "\xFF\xFE" "1\x00\r"s);
    WriteBytes(dir.file("bin.srt"), "\x00\x01\x02\xFF\xFE\x80\x81"s + std::string(100, '\x00'));
    WriteBytes(dir.file("a.doc"), "x\r\n");
    WriteBytes(dir.file("blank.stxt"), "00:00:01,000->00:00:02,000|  \r\n");
    WriteBytes(dir.file("garbage.srt"), "99:99:99,999 --> -5\r\nx\r\n");
    struct Case {
        std::vector<std::string> inputs;
        std::string output;
        bool ok;
        // An input that fails gives two events, its start and its failure. In the a.doc row the
        // good file before it adds two more, making 4. The blank text is read without trouble and
        // fails only afterwards, so it has 3, the last carrying a message and not a file name. An
        // empty input list raises none.
        std::size_t events;
        std::string lastText;
    };
    const std::vector<Case> cases = {
        {{}, "o.srt", false, 0, ""},
        {{dir.file("empty.srt")}, "o.srt", false, 2, dir.file("empty.srt")},
        {{dir.file("bom.srt")}, "o.srt", false, 2, dir.file("bom.srt")},
        {{dir.file("a.srt"), dir.file("a.doc")}, "o.srt", false, 4, dir.file("a.doc")},
        {{dir.file("blank.stxt")}, "o.stxt", false, 3, engine::MessageText(engine::EngineMessage::NoSubtitleContent)},
        {{dir.file("odd.srt")}, "o.srt", false, 2, dir.file("odd.srt")},   // no cue
        {{dir.file("bin.srt")}, "o.srt", false, 2, dir.file("bin.srt")},
        {{dir.file("garbage.srt")}, "o.srt", true, 3, dir.file("o.srt")},  // odd times, still written
    };
    for (const auto& c : cases) {
        // Written anew for each row, because the row that succeeds replaces it. In the failing
        // rows it proves that the old output is not touched before there is something to write.
        WriteBytes(dir.file(c.output), "keep");
        SubtitleConverter conv;
        Recorder r(conv);
        conv.SetSubtitleEncodeFormat(0);
        SubtitleOptions o;
        o.s_Overwrite = true;
        EXPECT_EQ(conv.ConvertSubtitle(c.inputs, dir.file(c.output), o), c.ok) << c.lastText;
        ASSERT_EQ(r.status.size(), c.events) << c.lastText;
        // The row without inputs has no event, and back() on an empty vector is undefined.
        if (!r.status.empty()) {
            EXPECT_EQ(r.status.back().second, c.lastText);
        }
        if (!c.ok) {
            EXPECT_EQ(ReadBytes(dir.file(c.output)), "keep") << c.lastText;
        }
    }
}

// With the encoding code left at Detect, a replaced file passes its own encoding on to the new
// content: the UTF-8 file stays UTF-8. A new file has nothing to pass on and becomes ANSI.
TEST(SubtitleConverter, InitialEncodingKeepsTheFilesAndCompletes) {
    vyx::testing::TempDir dir;
    WriteBytes(dir.file("a.stxt"), "00:00:01,000->00:00:02,000|中文\r\n");
    const std::string cue = "00:00:01,000->00:00:02,000|中文\r\n";
    ASSERT_TRUE(UEFSaveTextFile(dir.file("old_utf8.stxt"), "old", false, 1));
    WriteBytes(dir.file("old_utf32.stxt"), "\xFF\xFE\x00\x00o\x00\x00\x00");
    struct Case {
        const char* output;
        std::int32_t kept;  // the encoding the output is written in
    } cases[] = {
        {"new.stxt", TextEncodingCode::Ansi},
        {"old_utf8.stxt", TextEncodingCode::Utf8},
        {"old_utf32.stxt", TextEncodingCode::Ansi},  // not a written encoding
    };
    for (const auto& k : cases) {
        SubtitleConverter c;
        // The premise of the test: a new converter starts in Detect. Setting a code here would
        // bypass the choice being tested.
        ASSERT_EQ(c.SubtitleEncodeFormat(), TextEncodingCode::Detect);
        Recorder r(c);
        SubtitleOptions o;
        o.s_Overwrite = true;
        EXPECT_TRUE(c.ConvertSubtitle({dir.file("a.stxt")}, dir.file(k.output), o)) << k.output;
        ASSERT_FALSE(r.status.empty());
        EXPECT_EQ(r.status.back(), std::make_pair(2, dir.file(k.output)));
        // Starts at a value that is no encoding code, so the comparison below can pass only if the
        // load has set it.
        std::int32_t fmt = -1;
        EXPECT_EQ(UEFLoadTextFile(dir.file(k.output), fmt), cue) << k.output;
        EXPECT_EQ(fmt, k.kept) << k.output;
    }
    // ANSI means GBK here: two bytes for each of the two characters, and no mark.
    EXPECT_EQ(ReadBytes(dir.file("new.stxt")), "00:00:01,000->00:00:02,000|\xD6\xD0\xCE\xC4\r\n");
}

// Failure does not mean that no file is there. Code 7 ends the run with status 3 and the message
// that the output was not created, yet the cue is on disk in ANSI. A caller must go by the return
// value, not by whether the file exists.
TEST(SubtitleConverter, UnwrittenEncodingCodeLeavesAnsiAndFails) {
    vyx::testing::TempDir dir;
    WriteBytes(dir.file("a.stxt"), "00:00:01,000->00:00:02,000|中文\r\n");
    SubtitleConverter c;
    c.SetSubtitleEncodeFormat(7);
    Recorder r(c);
    EXPECT_FALSE(c.ConvertSubtitle({dir.file("a.stxt")}, dir.file("o.stxt")));
    EXPECT_EQ(r.status.back(), std::make_pair(3, engine::MessageText(engine::EngineMessage::OutputNotCreated)));
    EXPECT_EQ(ReadBytes(dir.file("o.stxt")), "00:00:01,000->00:00:02,000|\xD6\xD0\xCE\xC4\r\n");
}

TEST(SubtitleConverter, OutputNames) {
    vyx::testing::TempDir dir;
    WriteBytes(dir.file("a.stxt"), "00:00:01,000->00:00:02,000|x\r\n");
    WriteBytes(dir.file("x.srt"), "old");
    SubtitleConverter c;
    c.SetSubtitleEncodeFormat(0);
    // Overwriting is off by default. x.srt is kept and the runs take x(1) and then x(2), so
    // OutputFileName() has to be asked for the real name after each run.
    ASSERT_TRUE(c.ConvertSubtitle({dir.file("a.stxt")}, dir.file("x.srt")));
    EXPECT_EQ(c.OutputFileName(), dir.file("x(1).srt"));
    EXPECT_EQ(ReadBytes(dir.file("x.srt")), "old");
    ASSERT_TRUE(c.ConvertSubtitle({dir.file("a.stxt")}, dir.file("x.srt")));
    EXPECT_EQ(c.OutputFileName(), dir.file("x(2).srt"));

    // Missing folders are created on the way. An extension that names no subtitle format gives an
    // ASS script under the requested name, although the same extension is refused for an input.
    ASSERT_TRUE(c.ConvertSubtitle({dir.file("a.stxt")}, dir.file("deep/er/x.doc")));
    EXPECT_EQ(ReadBytes(dir.file("deep/er/x.doc")).substr(0, 13), "[Script Info]");

    // The suffix wins over the requested extension and decides the format as well: y.srt becomes
    // y.ass with script content. It stays set for the next run, where the name has no extension
    // and gets it appended.
    c.SetFileNameSuffix("ass");
    ASSERT_TRUE(c.ConvertSubtitle({dir.file("a.stxt")}, dir.file("y.srt")));
    EXPECT_EQ(c.OutputFileName(), dir.file("y.ass"));
    EXPECT_EQ(ReadBytes(dir.file("y.ass")).substr(0, 13), "[Script Info]");
    // Only the file name's own extension is replaced, never a folder's.
    ASSERT_TRUE(c.ConvertSubtitle({dir.file("a.stxt")}, dir.file("out.d/plain")));
    EXPECT_EQ(c.OutputFileName(), dir.file("out.d/plain.ass"));
    // With no extension of its own, the path comes back whole; the dot in the folder name does not
    // count.
    EXPECT_EQ(SubtitleExtension("/a.srt/plain"), "/a.srt/plain");
}

TEST(SubtitleConverter, ChineseEncodings) {
    vyx::testing::TempDir dir;
    const std::string srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";
    // The timing lines are plain ASCII and have the same bytes in both code pages, so only the
    // text line tells GBK from Big5.
    WriteBytes(dir.file("gbk.srt"), tx::Encode(srt + "简体中文\r\n", tx::CodePage::Gbk));
    WriteBytes(dir.file("big5.srt"), tx::Encode(srt + "繁體中文\r\n", tx::CodePage::Big5));
    const std::string wide = srt + "한국어 😀 繁體\r\n";
    ASSERT_TRUE(UEFSaveTextFile(dir.file("u16.srt"), wide, false, 2));
    struct Case {
        std::string in;
        // Mode 0 leaves the characters alone; mode 1 turns traditional ones into simplified: 體
        // becomes 体, while Hangul and the emoji pass through unchanged.
        std::int32_t mode;
        std::int32_t enc;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"gbk.srt", 0, 1, "简体中文"},
        {"big5.srt", 1, 1, "繁体中文"},
        {"u16.srt", 0, 1, "한국어 😀 繁體"},
        {"u16.srt", 0, 3, "한국어 😀 繁體"},
        {"u16.srt", 1, 1, "한국어 😀 繁体"},
    };
    for (const auto& k : cases) {
        SubtitleConverter c;
        c.SetSubtitleEncodeFormat(k.enc);
        SubtitleOptions o;
        o.s_InternalCodeConversion = k.mode;
        o.s_Overwrite = true;
        ASSERT_TRUE(c.ConvertSubtitle({dir.file(k.in)}, dir.file("o.stxt"), o));
        std::int32_t fmt = -1;
        EXPECT_EQ(UEFLoadTextFile(dir.file("o.stxt"), fmt), "00:00:01,000->00:00:02,000|" + k.text + "\r\n") << k.in;
        // The output must also be recognised as the encoding asked for, not just decode to the
        // right text.
        EXPECT_EQ(fmt, k.enc);
    }
    // Mode 2 re-codes for Big5: the ANSI output carries Big5 bytes.
    WriteBytes(dir.file("s.stxt"), "00:00:01,000->00:00:02,000|中文\r\n");
    SubtitleConverter c;
    c.SetSubtitleEncodeFormat(0);
    SubtitleOptions o;
    // The encoding code is 0, which gives GBK bytes for this same text in the tests above. The
    // mode alone moves the ANSI output to Big5.
    o.s_InternalCodeConversion = 2;
    o.s_Overwrite = true;
    ASSERT_TRUE(c.ConvertSubtitle({dir.file("s.stxt")}, dir.file("o.stxt"), o));
    EXPECT_EQ(ReadBytes(dir.file("o.stxt")),
              "00:00:01,000->00:00:02,000|" + tx::Encode("中文", tx::CodePage::Big5) + "\r\n");
}

// Times are cut to 10 to 20 s and then counted from 10: 8 to 12 becomes 10 to 12 and ends as 0 to
// 2, and 18 to 25 becomes 8 to 10. A cue fully outside is not removed but set to zero times with
// no text, so the other cues keep their index. A cue whose text is already blank is left alone,
// times included. Other time spellings come out in the comma form.
TEST(CueRange, CutsShiftsAndEmpties) {
    struct Case {
        std::string cue;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"00:00:05,000->00:00:08,000|t", "00:00:00,000->00:00:00,000|"},
        {"00:00:15,000->00:00:18,000|t", "00:00:05,000->00:00:08,000|t"},
        {"00:00:08,000->00:00:12,000|t", "00:00:00,000->00:00:02,000|t"},
        {"00:00:18,000->00:00:25,000|t", "00:00:08,000->00:00:10,000|t"},
        {"00:00:05,000->00:00:25,000|t\rx", "00:00:00,000->00:00:10,000|t"},  // karaoke durations go
        {"00:00:05,000->00:00:25,000|t|x", "00:00:00,000->00:00:10,000|t|x"},
        {"00:00:25,000->00:00:30,000|t", "00:00:00,000->00:00:00,000|"},
        {"00:00:05,000->00:00:08,000|  ", "00:00:05,000->00:00:08,000|  "},
        {"0:00:15.50->0:00:16.00|t", "00:00:05,500->00:00:06,000|t"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> cues = {c.cue};
        CutToTimeRange(cues, 10, 20);
        EXPECT_EQ(cues[0], c.result) << c.cue;
    }
    // Lyric cues end where the next one starts; the last reads as 0 and goes.
    std::vector<std::string> lrc = {"00:12.00|a", "00:15.00|b"};
    // 12 to 15 s becomes 2 to 5. The cut needs the whole list at once here, because the end of a
    // lyric cue comes from the cue after it.
    CutToTimeRange(lrc, 10, 20);
    EXPECT_EQ(lrc, (std::vector<std::string>{"00:00:02,000->00:00:05,000|a", "00:00:00,000->00:00:00,000|"}));
}

TEST(SubtitleConverter, OffsetRangeAndExtraCue) {
    vyx::testing::TempDir dir;
    WriteBytes(dir.file("a.srt"), "1\r\n00:00:15,000 --> 00:00:18,000\r\nin\r\n\r\n2\r\n00:00:30,000 --> 00:00:31,000\r\nout\r\n");
    SubtitleConverter c;
    c.SetSubtitleEncodeFormat(0);
    SubtitleOptions o;
    // The first cue, 15 to 18 s, lies inside the range: it loses the 10 s of the range start and
    // gains the 2 s offset, giving 7 to 10. The second starts at 30, falls outside and is not
    // written, and the numbering closes up, so the extra cue is number 2.
    o.s_TimeStartPoint = 10;
    o.s_TimeEndPoint = 20;
    o.s_TimeOffset = 2;
    // The extra cue is added behind the others and stays there although it starts earlier, since
    // sorting is not asked for.
    o.s_AddCopyRightString = "extra";
    o.s_AddCopyRightTimeStartPoint = 0;
    o.s_AddCopyRightTimeEndPoint = 3;
    ASSERT_TRUE(c.ConvertSubtitle({dir.file("a.srt")}, dir.file("o.srt"), o));
    EXPECT_EQ(ReadBytes(dir.file("o.srt")),
              "1\r\n00:00:07,000 --> 00:00:10,000\r\nin\r\n\r\n"
              "2\r\n00:00:02,000 --> 00:00:03,000\r\nextra\r\n\r\n");
}

}  // namespace
}  // namespace vyx::subtitles
