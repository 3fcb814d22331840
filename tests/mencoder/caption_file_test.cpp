// The caption file of banner, logo and title, and the subtitle found beside
// a video.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/commandline/caption_font.h"
#include "engine/ffmpegx.h"
#include "engine/subtitles/subtitle_converter.h"
#include "engine/subtitles/text_file.h"
#include "tests/support/test_media.h"

namespace vyx::engine {
namespace {

// Binary mode keeps each CRLF pair and each code page byte as it is on disk. A file that can't be
// opened gives an empty string, so a missing caption file fails the comparison rather than
// throwing.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CaptionFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The replaced measurer makes the banner's geometry independent of the installed fonts. It
        // records the font and text it was asked about and answers with a fixed size.
        engine.SetCaptionTextMeasurer([this](const CaptionFont& f, std::string_view text) {
            measuredFont = f;
            measuredText = std::string(text);
            // The height is a tie on purpose: rounding halves up would give 23 instead of 22, so
            // the expected bytes tell the two roundings apart.
            return CaptionTextSize{51.6, 22.5};
        });
        engine.SetAVSSubtitleColorBorder("000000");
    }
    // Fills in a complete banner, shown from 5 to 15 seconds. Going by the results below, the font
    // text holds name, size, bold, italic and, fifth, the charset. Call it before
    // WriteCaptionSubtitle, which reads these settings.
    void Banner(const std::string& text, const std::string& font = "Arial, 20, True, False, 134, False, False, 400") {
        engine.SetAVSSubtitleEnableBanner(true);
        engine.SetAVSSubtitleStringBanner(text);
        engine.SetAVSSubtitleFontBanner(font);
        engine.SetAVSSubtitleColorBanner("FFFFFF");
        engine.SetAVSSubtitleTimeStartBanner("00:00:05,000");
        engine.SetAVSSubtitleTimeEndBanner("00:00:15,000");
    }

    vyx::testing::TempDir dir;
    FFmpegX engine;
    CaptionFont measuredFont;
    std::string measuredText;
};

TEST_F(CaptionFileTest, BannerFileBytes) {
    Banner("Hello");
    const std::string path = dir.file("3.ssa");
    // The measured size becomes the movement: the text starts at x = 52 and ends at x = -52, with
    // y staying at 22.
    engine.WriteCaptionSubtitle(path);
    // 51.6 and 22.5 round to 52 and 22 (halves to even).
    EXPECT_EQ(Bytes(path),
              "0\r\n00:00:05,000 --> 00:00:15,000\r\n"
              "{\\move(52,22,-52,22)\\b1\\i0\\fad(1000,300)\\1c&HFFFFFF&\\3c&H000000\\fnArial\\fs20}Hello\r\n\r\n");
    // Measured in the banner's font, always bold weight.
    EXPECT_EQ(measuredText, "Hello");
    EXPECT_EQ(measuredFont.name, "Arial");
    EXPECT_EQ(measuredFont.size, 20.0f);
    // The font text ends in 400, so 700 can't have been copied from it.
    EXPECT_EQ(measuredFont.weight, 700);
    EXPECT_EQ(measuredFont.charset, 134);
}

// Entries come as banner, logo, title, each numbered 0 and closed by a blank line. Only the banner
// moves; logo and title get an \an tag from their align value instead. Their times are not set
// here, so the expected ones are the engine's defaults.
TEST_F(CaptionFileTest, AllThreeInOrder) {
    Banner("横幅");
    engine.SetAVSSubtitleEnableLogo(true);
    engine.SetAVSSubtitleStringLogo("LOGO");
    engine.SetAVSSubtitleFontLogo("Verdana, 18, False, True, 0, False, False, 400");
    engine.SetAVSSubtitleColorLogo("00FFFF");
    engine.SetAVSSubtitleAlignLogo(9);
    engine.SetAVSSubtitleEnableTitle(true);
    engine.SetAVSSubtitleStringTitle("标题");
    // A fractional size must survive as \fs20.5, while the logo's 18 is written without decimals.
    engine.SetAVSSubtitleFontTitle("黑体, 20.5, True, True, 134, False, False, 700");
    engine.SetAVSSubtitleColorTitle("0000FF");
    engine.SetAVSSubtitleAlignTitle(5);
    const std::string path = dir.file("3.ssa");
    engine.WriteCaptionSubtitle(path);
    // Written in the ANSI code page.
    const std::string text = subtitles::UEFLoadTextFile(path);
    EXPECT_EQ(text,
              "0\r\n00:00:05,000 --> 00:00:15,000\r\n"
              "{\\move(52,22,-52,22)\\b1\\i0\\fad(1000,300)\\1c&HFFFFFF&\\3c&H000000\\fnArial\\fs20}横幅\r\n\r\n"
              "0\r\n00:00:05,000 --> 00:00:20,000\r\n"
              "{\\b0\\i1\\fad(300,300)\\1c&H00FFFF\\3c&H000000\\fnVerdana\\fs18\\an9}LOGO\r\n\r\n"
              "0\r\n00:00:00,000 --> 00:00:15,000\r\n"
              "{\\b1\\i1\\fad(300,300)\\1c&H0000FF\\3c&H000000\\fn黑体\\fs20.5\\an5}标题\r\n\r\n");
    std::string gbk;
    // The decoded text is encoded again and compared with the raw bytes. This also catches extra
    // bytes, such as a mark at the front, that the loader could drop while decoding.
    ASSERT_TRUE(subtitles::EncodeTextBytes(text, subtitles::TextEncodingCode::Ansi, gbk));
    EXPECT_EQ(Bytes(path), gbk);
}

// A caption is written only when it is switched on and also has text. Each case breaks at least
// one of these conditions for all three captions, and the result is an empty file, not a missing
// one.
TEST_F(CaptionFileTest, LeftOutCaptions) {
    struct Case {
        bool enabled;
        const char* text;
    } cases[] = {{true, ""}, {false, "text"}, {false, ""}};
    for (const Case& c : cases) {
        FFmpegX e;
        e.SetAVSSubtitleEnableBanner(c.enabled);
        e.SetAVSSubtitleStringBanner(c.text);
        e.SetAVSSubtitleEnableLogo(c.enabled);
        e.SetAVSSubtitleStringLogo(c.text);
        e.SetAVSSubtitleEnableTitle(c.enabled);
        e.SetAVSSubtitleStringTitle(c.text);
        const std::string path = dir.file("3.ssa");
        // Old content is put in place first, so a size of 0 proves that the file was overwritten.
        // The temporary stream closes at the end of this statement, before the engine opens the
        // same path.
        std::ofstream(path) << "an older caption file";
        e.WriteCaptionSubtitle(path);
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(std::filesystem::file_size(path), 0u) << c.enabled << c.text;
    }
}

// Each field falls back on its own. In "Arial, , False, True" the blank size becomes 20, yet the
// fields after it still count, which gives \i1.
TEST_F(CaptionFileTest, ShortAndEmptyFontTexts) {
    // Missing fields take the default caption font's.
    struct Case {
        const char* font;
        const char* tags;
    } cases[] = {
        {"", "\\b0\\i0\\fad(300,300)\\1c&HFFFFFF\\3c&H000000\\fnTrebuchet MS\\fs20\\an9}"},
        {"Arial", "\\b0\\i0\\fad(300,300)\\1c&HFFFFFF\\3c&H000000\\fnArial\\fs20\\an9}"},
        {"Arial, 12, True", "\\b1\\i0\\fad(300,300)\\1c&HFFFFFF\\3c&H000000\\fnArial\\fs12\\an9}"},
        {"Arial, , False, True", "\\b0\\i1\\fad(300,300)\\1c&HFFFFFF\\3c&H000000\\fnArial\\fs20\\an9}"},
    };
    for (const Case& c : cases) {
        // Colour, border and alignment stay unset on this new engine, so white, black and \an9 in
        // the expected tags are defaults too.
        FFmpegX e;
        e.SetAVSSubtitleEnableLogo(true);
        e.SetAVSSubtitleStringLogo("x");
        e.SetAVSSubtitleFontLogo(c.font);
        const std::string path = dir.file("3.ssa");
        e.WriteCaptionSubtitle(path);
        // The search runs from the opening brace to the line end after the text, so an additional
        // or reordered tag fails it. The entry's times are left out of the check.
        EXPECT_NE(Bytes(path).find(std::string("{") + c.tags + "x\r\n"), std::string::npos)
            << c.font << ": " << Bytes(path);
    }
}

TEST_F(CaptionFileTest, AwkwardTextsStillParse) {
    // The banner breaks its line with CRLF and the title with a lone LF; each must become a single
    // \N. Braces and backslashes typed by the user pass through unchanged.
    Banner("第一行\r\n第二行 {brace} back\\slash");
    engine.SetAVSSubtitleEnableTitle(true);
    engine.SetAVSSubtitleStringTitle("two\nlines");
    const std::string path = dir.file("caption.srt");
    engine.WriteCaptionSubtitle(path);
    const std::string text = subtitles::UEFLoadTextFile(path);
    // Line breaks stay inside the entry as the override line break.
    EXPECT_NE(text.find("}第一行\\N第二行 {brace} back\\slash\r\n\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("}two\\Nlines\r\n\r\n"), std::string::npos) << text;
    // The measurement sees the text with its real line breaks.
    EXPECT_EQ(measuredText, "第一行\r\n第二行 {brace} back\\slash");

    // The subtitle converter reads it back as two cues.
    subtitles::SubtitleConverter converter;
    converter.SetSubtitleEncodeFormat(subtitles::TextEncodingCode::Utf8);
    const std::string ssa = dir.file("caption.ssa");
    // Reading the file back shows that the entries are well formed for a consumer, not just equal
    // to an expected text.
    ASSERT_TRUE(converter.ConvertSubtitle({path}, ssa));
    const std::string converted = subtitles::UEFLoadTextFile(ssa);
    std::size_t dialogues = 0;
    // Counts the dialogue lines. Searching on from at + 1 keeps the same match from being found
    // again.
    for (std::size_t at = converted.find("Dialogue:"); at != std::string::npos; at = converted.find("Dialogue:", at + 1))
        ++dialogues;
    // Both entries carry the number 0, so two dialogue lines show that the converter doesn't merge
    // entries by number.
    EXPECT_EQ(dialogues, 2u) << converted;
    // This word and "lines" stand after a line break in their captions, so finding them shows that
    // nothing was cut off at the break.
    EXPECT_NE(converted.find("第二行"), std::string::npos) << converted;
    EXPECT_NE(converted.find("lines"), std::string::npos) << converted;
}

// Runs the real measurement, without the fixture's fixed answer. The bounds are loose because the
// exact size depends on the font the machine supplies.
TEST(CaptionTextMeasure, RealFontsGiveASize) {
    const CaptionFont f = ReadCaptionFont("Trebuchet MS, 20, False, False, 0, False, False, 700");
    const CaptionTextSize one = MeasureCaptionText(f, "Hello");
    const CaptionTextSize two = MeasureCaptionText(f, "Hello\r\nHello world");
    EXPECT_GT(one.width, 20);
    EXPECT_GT(one.height, 10);
    // The width is that of the widest line, here "Hello world", while the height grows with the
    // number of lines.
    EXPECT_GT(two.width, one.width);
    EXPECT_NEAR(two.height, 2 * one.height, 1);
}

// The files are added from the least to the most preferred ending, so each new one must win over
// all those already there. The order is .srt, .ass, .chs.srt, .chs.ass, .eng.srt. The video itself
// is never created: the lookup needs only its name.
TEST(CheckSubtitle, EndingsInOrder) {
    vyx::testing::TempDir dir;
    FFmpegX e;
    const std::string video = dir.file("film.mkv");
    EXPECT_EQ(e.CheckSubtitle(video), "");
    std::ofstream(dir.file("film.eng.srt")) << "x";
    EXPECT_EQ(e.CheckSubtitle(video), dir.file("film.eng.srt"));
    std::ofstream(dir.file("film.chs.ass")) << "x";
    EXPECT_EQ(e.CheckSubtitle(video), dir.file("film.chs.ass"));
    std::ofstream(dir.file("film.chs.srt")) << "x";
    EXPECT_EQ(e.CheckSubtitle(video), dir.file("film.chs.srt"));
    std::ofstream(dir.file("film.ass")) << "x";
    EXPECT_EQ(e.CheckSubtitle(video), dir.file("film.ass"));
    std::ofstream(dir.file("film.srt")) << "x";
    EXPECT_EQ(e.CheckSubtitle(video), dir.file("film.srt"));
    // Endings match exactly: another case is another file.
    EXPECT_EQ(e.CheckSubtitle(dir.file("Film.mkv")), "");
}

TEST(CheckSubtitle, Stems) {
    vyx::testing::TempDir dir;
    FFmpegX e;
    std::filesystem::create_directories(dir.file("v.d"));
    std::ofstream(dir.file("v.d/film.gb.ssa")) << "x";
    // A video without extension: the stem is the whole path, also in a dotted folder.
    EXPECT_EQ(e.CheckSubtitle(dir.file("v.d/film")), dir.file("v.d/film.gb.ssa"));
    // Only the last extension is dropped, which leaves the stem film.a.b. The film.gb.ssa in the
    // same folder belongs to another stem and must not be taken.
    EXPECT_EQ(e.CheckSubtitle(dir.file("v.d/film.a.b.avi")), "");
    std::ofstream(dir.file("v.d/film.a.b.cht.ass")) << "x";
    EXPECT_EQ(e.CheckSubtitle(dir.file("v.d/film.a.b.avi")), dir.file("v.d/film.a.b.cht.ass"));
    EXPECT_EQ(e.CheckSubtitle(""), "");
}

}  // namespace
}  // namespace vyx::engine
