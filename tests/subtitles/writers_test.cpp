/*
 * Checks the text that each subtitle writer produces, then that written files can be read again. A
 * cue is one string, "start->end|text", and a numeric code picks the writer. Most tests call the
 * Write helper, which bundles cues, options and the code of the last input format into a context
 * and returns the output in memory. The SSA tests also vary that input code, since it changes how
 * brackets and syllable times are treated. The final test runs the whole converter over real files
 * in several encodings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/subtitles/subtitle_converter.h"
#include "engine/subtitles/subtitle_writers.h"
#include "engine/subtitles/text_file.h"
#include "file_bytes.h"
#include "tests/support/test_media.h"

namespace vyx::subtitles {
namespace {

using Cues = std::vector<std::string>;

// Runs one writer and returns its text. The default lastInput of 1 keeps brackets as plain text in
// SSA output; 3 marks lyric input and 4 a karaoke script.
std::string Write(std::int32_t code, const Cues& cues, SubtitleOptions o = {}, std::int32_t lastInput = 1,
                  std::vector<int>* progress = nullptr) {
    std::string out;
    // The callback captures by reference and is valid only during this call. It keeps the first
    // number, the cue count, and ignores the second.
    WriterContext c{cues, o, lastInput, [&](std::int32_t v, std::int32_t) {
                        if (progress) progress->push_back(v);
                    }};
    WriteSubtitleText(code, c, out);
    return out;
}

// The shared fixture: a two-line cue, Chinese text, a cue without an end and an empty cue.
const Cues kCues = {
    "00:00:01,000->00:00:03,500|Hi\nthere",
    "00:00:04,000->00:00:06,000| 中文 ",
    "00:00:07,000->00:00:07,000|",
    "00:00:10,000|last",
};

TEST(SubtitleWriters, GoldenWithOffset) {
    SubtitleOptions o;
    // In seconds, added to both ends of a cue: 1.000 to 3.500 becomes 3.500 to 6.000.
    o.s_TimeOffset = 2.5;
    o.s_TitleString = "T";
    struct Case {
        std::int32_t code;
        std::string text;
    };
    // The cue without an end lasts 5 s, so 12.5 runs to 17.5. The blank cue is dropped except by
    // codes 0 and 4, which keep an empty line and an empty entry. Formats with coarser clocks cut
    // the time: code 11 writes 12.5 s as 00:00:12. Code 7 counts hundredths, so 3.5 s is 350. Code
    // 4 shares a cue's length among its characters and drops the remainder: 2500 ms over the 8
    // characters of "Hi there" is 312 each.
    const std::vector<Case> cases = {
        {1, "1\r\n00:00:03,500 --> 00:00:06,000\r\nHi\r\nthere\r\n\r\n2\r\n00:00:06,500 --> 00:00:08,500\r\n中文\r\n\r\n"
            "3\r\n00:00:12,500 --> 00:00:17,500\r\nlast\r\n\r\n"},
        {3, "[ti:T]\r\n[ar:]\r\n[al:]\r\n[by:VYX]\r\n[00:03.50]Hi there\r\n[00:06.50]中文\r\n[00:12.50]last\r\n"},
        {99, "00:00:03,500->00:00:06,000|Hi#VYXNewLine#there\r\n00:00:06,500->00:00:08,500|中文\r\n"
             "00:00:12,500->00:00:17,500|last\r\n"},
        {10, "{* VIPLAY SUBTITLE FILE *}\r\n00:00:03,500-00:00:06,000=Hi there\r\n00:00:06,500-00:00:08,500=中文\r\n"
             "00:00:12,500-00:00:17,500=last\r\n"},
        {11, "[00:00:03]Hi there\r\n[00:00:06]\r\n[00:00:06]中文\r\n[00:00:08]\r\n[00:00:12]last\r\n[00:00:17]\r\n"},
        {5, "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<!-- VYX SubtitleConverter -->\r\n<Lyric>\r\n  <song>\r\n"
            "  </song>\r\n  <lines>\r\n    <line begin=\"00:03.50\">Hi there</line>\r\n"
            "    <line begin=\"00:06.50\">中文</line>\r\n    <line begin=\"00:12.50\">last</line>\r\n  </lines>\r\n"
            "</Lyric>\r\n"},
        {6, "<SAMI>\r\n<BODY>\r\n<sync start=3500>Hi there\r\n<sync start=6500>中文\r\n<sync start=12500>last\r\n"
            "</BODY>\r\n</SAMI>\r\n"},
        {7, "⑩00000350⑿\r\nHi there\r\n⑩00000650⑿\r\n中文\r\n⑩00001250⑿\r\nlast\r\n"},
        {8, "00:03\r\nHi there\r\n\r\n00:06\r\n中文\r\n\r\n00:12\r\nlast\r\n\r\n"},
        {0, "Hi\r\nthere\r\n 中文 \r\n\r\nlast\r\n"},
        {4, "karaoke := CreateKaraokeObject;\r\nkaraoke.rows := 2;\r\nkaraoke.clear;\r\nkaraoke.singer := '';\r\n"
            "karaoke.songname := '';\r\nkaraoke.TimeOffset := 0;\r\nkaraoke.AnimateColor := RGB(0,0,0);\r\n"
            "karaoke.NormalColor := RGB(0,0,0);\r\nkaraoke.Font('', 0, false);\r\n\r\n"
            "karaoke.add('00:03.500', '00:06.000', 'Hi there', '312,312,312,312,312,312,312,312');\r\n"
            "karaoke.add('00:06.500', '00:08.500', '中文', '1000,1000');\r\n"
            "karaoke.add('00:09.500', '00:09.500', '', '');\r\n"
            "karaoke.add('00:12.500', '00:17.500', 'last', '1250,1250,1250,1250');\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Write(c.code, kCues, o), c.text) << c.code;
}

TEST(SubtitleWriters, StlBlockAndCue) {
    // This format puts hundredths after a third colon, so 1.5 s is written 00:00:01:50.
    std::string stl = Write(9, {"00:00:01,500->00:00:03,250|Hello"});
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test that the text begins with the header.
    EXPECT_EQ(stl.rfind("$FontName\t\t\t=\tVerdana\r\n$FontSize\t\t\t=\t32\r\n", 0), 0u);
    EXPECT_NE(stl.find("$ColorIndex1\t\t\t=\t0   \r\n"), std::string::npos);
    EXPECT_NE(stl.find("$ColorIndex4\t\t\t=\t0\r\n\r\n$TapeOffset\t\t\t=\tFALSE\r\n\r\n"), std::string::npos);
    // Including the header's final FALSE in the search proves that the first cue follows the
    // header directly.
    EXPECT_NE(stl.find("FALSE\r\n\r\n00:00:01:50\t,\t00:00:03:25\t,\tHello\r\n"), std::string::npos);
}

TEST(SubtitleWriters, EndRulesAndNumbering) {
    // zero end: 10 s; skipped blank cues leave no gap in the numbers; out of order as it comes
    const Cues cues = {"00:00:05,000->00:00:00,000|a", "00:00:01,000->00:00:02,000|  ",
                       "00:00:09,000->00:00:03,000|b"};
    // A zero end is not the same as a missing one: it gives 10 s, so 5 s runs to 15 s, where a
    // missing end gives 5 s. An end before its start is written unchanged.
    EXPECT_EQ(Write(1, cues), "1\r\n00:00:05,000 --> 00:00:15,000\r\na\r\n\r\n"
                              "2\r\n00:00:09,000 --> 00:00:03,000\r\nb\r\n\r\n");
    EXPECT_EQ(Write(1, {"00:00:01,000->00:00:02,000|a\\Nb\\nc"}),
              "1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\nb\r\nc\r\n\r\n");
    SubtitleOptions neg;
    neg.s_TimeOffset = -2;
    // The shifted start would be -1 s and is held at 0, while the end moves normally from 3 s to 1
    // s.
    EXPECT_EQ(Write(99, {"00:00:01,000->00:00:03,000|x"}, neg), "00:00:00,000->00:00:01,000|x\r\n");
    // Codes 6 and 7 do not stop at 0 and write the negative start, here 1000 - 2000 ms.
    EXPECT_EQ(Write(6, {"00:00:01,000|x"}, neg), "<SAMI>\r\n<BODY>\r\n<sync start=-1000>x\r\n</BODY>\r\n</SAMI>\r\n");
    EXPECT_EQ(Write(7, {"00:00:01,000|x"}, neg), "⑩-00000100⑿\r\nx\r\n");
    // 61.235 s is 6123.5 hundredths and is rounded to 6124. The lyric writer below cuts instead,
    // so 1.999 s stays at 01.99.
    EXPECT_EQ(Write(7, {"00:01:01,235|x"}), "⑩00006124⑿\r\nx\r\n");
    EXPECT_NE(Write(3, {"00:00:01,999|x"}).find("[by:VYX]\r\n[00:01.99]x\r\n"), std::string::npos);
}

TEST(SubtitleWriters, SubRipTextBreaksAndBlanks) {
    // Hard spaces at the ends count as blanks; line breaks, "\\N" and "\\n"
    // become CR LF; a backslash before anything else stays.
    const struct { const char* text; const char* written; } table[] = {
        {"\xFF" " a" "\xFF" "b " "\xFF", "a b"},
        {"one\ntwo", "one\r\ntwo"},
        {"a\\\\Nb", "a\\\r\nb"},
        {"a\\\nb", "a\\\r\nb"},
        {"a\\xb\\", "a\\xb\\"},
        {" \\n ", "\r\n"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Write(1, {std::string("00:00:01,000->00:00:02,000|") + row.text}),
                  std::string("1\r\n00:00:01,000 --> 00:00:02,000\r\n") + row.written + "\r\n\r\n");
    }
}

TEST(SubtitleWriters, ProgressSteps) {
    // Steps grow with the number of cues so that there are about ten reports. With 15 cues the
    // step is 2 and the last report is 14, so the final report need not equal the total.
    for (auto [n, expected] : std::vector<std::pair<int, std::vector<int>>>{
             {5, {1, 2, 3, 4, 5}}, {15, {2, 4, 6, 8, 10, 12, 14}}, {100, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}}}) {
        Cues cues(static_cast<std::size_t>(n), "00:00:01,000->00:00:02,000|x");
        for (std::int32_t code : {1, 2, 3, 4, 9, 0}) {
            std::vector<int> seen;
            Write(code, cues, {}, 1, &seen);
            EXPECT_EQ(seen, expected) << n << " " << code;
        }
    }
}

TEST(SsaWriter, PlainHeaderStylesAndEvents) {
    SubtitleOptions o;
    o.s_FontSize = 20;
    o.s_ScreenHeight = 480;
    o.s_TitleString = "One\r\nTwo";
    o.s_BannerString = "B";
    std::string s = Write(2, {"00:00:01,000->00:00:03,500|[x]y", "00:00:04,000->00:00:06,000|z"}, o);
    EXPECT_NE(s.find("Title: One\r\nTwo\r\nScriptType: V4.00\r\n"), std::string::npos);
    EXPECT_NE(s.find("Style: Default0,Arial,20,&HFFFFFF,&HFFFFFF,&H0,&H0,0,0,0,1,1,2,15,15,20,0,134\r\n"),
              std::string::npos);
    EXPECT_NE(s.find("Style: Default2,Arial,24,&HFFFFFF,&H0,&H0,&H0,1,0,1,2,1,1,15,15,432,0,134\r\n"),
              std::string::npos);
    EXPECT_NE(s.find("Style: Default3,Arial,38.4,&HFFFFFF,&HFFFFFF,&H0,&H0,1,0,1,2,1,10,35,35,0,0,134\r\n\r\n[Events]"),
              std::string::npos);
    // Default1 belongs to the karaoke layout, where lines alternate between two styles. Without an
    // effect it must appear neither as a style nor in an event.
    EXPECT_EQ(s.find("Default1"), std::string::npos);
    // Brackets are text unless a karaoke script wrote them.
    EXPECT_NE(s.find("Dialogue: Marked=0,0:00:01.00,0:00:03.50,Default0,,0000,0000,0000,,{\\fnVerdana}{\\an2}{\\k300}[x]y\r\n"),
              std::string::npos);
    // Code 4 says the cues came from a karaoke script, where brackets group syllables, so they are
    // removed from the text.
    const std::string fromScript = Write(2, {"00:00:01,000->00:00:03,500|[x]y", "00:00:04,000->00:00:06,000|[]"}, o, 4);
    EXPECT_NE(fromScript.find("{\\k300}xy\r\n"), std::string::npos);
    EXPECT_EQ(fromScript.find("0:00:04.00,0:00:06.00"), std::string::npos) << "brackets alone are no text";
    EXPECT_NE(s.find("Dialogue: Marked=0,0:00:04.00,0:00:06.00,Default0,,0000,0000,0000,,{\\fnVerdana}{\\an2}{\\k300}z\r\n"),
              std::string::npos);
    EXPECT_NE(s.find("Default2,,0000,0000,0000,Banner;30;0,{\\fad(5000,80)}{\\fn黑体}B\r\n"), std::string::npos);
    // An event has to stay on one line, so the title's line break turns into "\N" codes here,
    // though the header keeps it as it is.
    EXPECT_NE(s.find("{\\fad(500,80)}{\\fnVerdana}One\\N\\N{\\fs33}Two\r\n"), std::string::npos);
    EXPECT_EQ(s.find("请"), std::string::npos);
}

TEST(SsaWriter, KaraokeTimings) {
    SubtitleOptions o;
    // Style 2 gives "\ko" tags; style 1, set further down, gives "\kf".
    o.s_EffectStyle = 2;
    o.s_EffectSpeed = 1;
    // lyric cues 10 s and 12 s apart, read from a lyric file
    std::string s = Write(2, {"00:10.00|ab", "00:12.00|cd"}, o, 3);
    // The line appears 3 s before its cue at 10 s, and "\k300", counted in hundredths of a second,
    // holds the highlight back for just that time. It ends at 12 s, where the next cue starts.
    EXPECT_NE(s.find("Dialogue: Marked=0,0:00:07.00,0:00:12.00,Default1,,0000,0000,0000,,{\\t(0,1,\\fsp20)}"
                     "{\\t(1,200,\\fsp1)}{\\fad(500,200)}{\\fnVerdana}{\\an2}{\\k300}{\\ko-50}a{\\ko-50}b\r\n"),
              std::string::npos);
    // The lead is only 2 s here: the line opens at 10 s, when the cue before it starts, and
    // "\k200" fills the gap up to 12 s. With no later cue to end it, it runs 10 s, to 22 s.
    EXPECT_NE(s.find("Dialogue: Marked=0,0:00:10.00,0:00:22.00,Default0,,0000,0000,0000,,{\\t(0,1,\\fsp20)}"
                     "{\\t(1,200,\\fsp1)}{\\fad(500,200)}{\\fnVerdana}{\\an2}{\\k200}{\\ko0}c{\\ko0}d\r\n"),
              std::string::npos);
    // countdown: first cue at 10 s, from 2 s to 7 s
    EXPECT_NE(s.find("Dialogue: Marked=0,0:00:02.00,0:00:07.00,Default1,,0000,0000,0000,,{\\fad(80,150)}{\\fnVerdana}"
                     "{\\k100}{\\ko50}请"),
              std::string::npos);

    // karaoke script syllables keep their own durations
    o.s_EffectStyle = 1;
    // Durations in milliseconds follow the carriage return, one for each syllable. Brackets make
    // "ab" one syllable of 1000 ms, written as 100 hundredths. Without brackets each character is
    // its own syllable, so x and y take 250 and 500 ms. Quotes around the list are ignored.
    s = Write(2, {"00:04.000->00:06.000|[ab][cd]\r1000,1000", "00:07.000->00:08.000|xy\r'250,500'"}, o, 4);
    EXPECT_NE(s.find("{\\k300}{\\kf100}ab{\\kf100}cd\r\n"), std::string::npos);
    EXPECT_NE(s.find("{\\k300}{\\kf25}x{\\kf50}y\r\n"), std::string::npos);
    // A countdown 8 s ahead of a cue at 4 s would start at -4 s, so it starts at 0 and still ends
    // 3 s before the cue.
    EXPECT_NE(s.find("Dialogue: Marked=0,0:00:00.00,0:00:01.00,Default1"), std::string::npos);  // t1 = 4 s

    // no durations: no event, the rest is still written
    s = Write(2, {"00:04.000->00:06.000|ab"}, o, 4);
    EXPECT_EQ(s.find("{\\kf"), std::string::npos);
    EXPECT_NE(s.find("[Events]"), std::string::npos);
}

// Every format with a reader and a writer reads back what it wrote.
TEST(SubtitleRoundTrip, EveryFormat) {
    vyx::testing::TempDir dir;
    test::WriteBytes(dir.file("in.stxt"),
                     "00:00:01,000->00:00:03,500|Hi there\r\n00:00:04,000->00:00:06,000|中文\r\n"
                     "00:01:02,000->00:01:05,000|third line\r\n");
    struct Case {
        const char* ext;
        std::string back;  // the stxt of the output read again
    };
    const std::string full = "00:00:01,000->00:00:03,500|Hi there\r\n00:00:04,000->00:00:06,000|中文\r\n"
                             "00:01:02,000->00:01:05,000|third line\r\n";
    // start-only formats end a cue at the next start, the last after 5 s
    const std::string starts = "00:00:01,000->00:00:04,000|Hi there\r\n00:00:04,000->00:01:02,000|中文\r\n"
                               "00:01:02,000->00:01:07,000|third line\r\n";
    // The dks format keeps whole seconds, so the end at 3.5 s comes back as 3 s. The formats
    // compared with "starts" lose their ends, which the reader rebuilds from the following cue.
    const std::vector<Case> cases = {
        {"srt", full}, {"ssa", full}, {"ass", full}, {"ksc", full}, {"stl", full}, {"vsf", full},
        {"stxt", full}, {"utf", full}, {"lrc", starts}, {"krc", starts}, {"smi", starts},
        {"snc", starts}, {"dks", "00:00:01,000->00:00:03,000|Hi there\r\n00:00:04,000->00:00:06,000|中文\r\n"
                                 "00:01:02,000->00:01:05,000|third line\r\n"},
        {"qly", "00:00:01,000->00:00:04,000|Hi there\r\n00:00:04,000->00:01:02,000|中文\r\n"
                "00:01:02,000->00:01:07,000|third line\r\n"},
    };
    for (const auto& c : cases) {
        // The Chinese cue makes this loop count: it would come back garbled if the reader
        // misjudged the encoding that was written.
        for (std::int32_t enc : {0, 1, 2}) {
            SubtitleConverter conv;
            conv.SetSubtitleEncodeFormat(enc);
            SubtitleOptions o;
            // Needed because back.stxt is written again in every pass and each middle file once
            // for each encoding.
            o.s_Overwrite = true;
            const std::string mid = dir.file(std::string("mid.") + c.ext);
            // A failed conversion has to end the test here, since back.stxt from an earlier pass
            // could otherwise satisfy the comparison.
            ASSERT_TRUE(conv.ConvertSubtitle({dir.file("in.stxt")}, mid, o)) << c.ext;
            ASSERT_TRUE(conv.ConvertSubtitle({mid}, dir.file("back.stxt"), o)) << c.ext;
            EXPECT_EQ(UEFLoadTextFile(dir.file("back.stxt")), c.back) << c.ext << " " << enc;
        }
    }
}

}  // namespace
}  // namespace vyx::subtitles
