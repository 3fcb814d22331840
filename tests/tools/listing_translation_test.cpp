// The format and codec listings, read back by the list walk of the tool
// recognition (reproduced here as a reader), on fixtures and on this
// machine's ffmpeg.
#include "platform/process/capture.h"
#include "platform/tools/ffmpeg_capabilities.h"
#include "platform/tools/ffmpeg_listing_translator.h"
#include "tests/support/test_media.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using vyx::platform::tools::FfmpegListingKind;
using vyx::platform::tools::TranslateFfmpegListing;

// Opens in binary so that the line ends reach the translator exactly as stored. VYX_TEST_DATA has
// to be defined by the build as a string. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(VYX_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Changes ASCII letters only and does not depend on the locale: a is 97 and becomes 65, A. Digits
// and underscores stay.
std::string Upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return s;
}

// Strips blanks only, not tabs. The check for npos comes first because a text of nothing but
// blanks has no position to cut from.
std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Names joined by a bar. The codec lists start with COPY, which is no encoder in the listing but a
// choice of its own; formats has no such entry and can end up empty.
struct Lists {
    std::string formats, video = "COPY|", audio = "COPY|", subtitle = "COPY|";
};

// The walk of the combined "-formats" and "-codecs" text, lines cut at CR LF.
Lists Walk(const std::string& text) {
    Lists lists;
    // Text with bare LF line ends is not read at all and leaves the starting values, so a
    // translator that forgot the CR would fail the list checks.
    if (text.find("\r\n") == std::string::npos) return lists;
    // Serves as both the current section and the column where names start: 4 under File formats, 8
    // under Codecs. In \"  EV    libx264\" the name begins at index 8.
    int section = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find("\r\n", start);
        // A last line without a line end runs to the end of the text; start then lands beyond the
        // size and the loop stops.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        if (line.find("Bitstream filters:") != std::string::npos) break;
        if (line.find("File formats:") != std::string::npos) { section = 4; continue; }
        if (line.find("Codecs:") != std::string::npos) { section = 8; continue; }
        // The length check protects the reads of line[2] and line[3] below.
        if (Trim(line).empty() || line.size() < 4) continue;
        const auto e = line.find(' ', section);  // first blank at or after position section + 1
        if (e == std::string::npos) continue;
        // Index 2 holds the E of an encoder or muxer. An entry that can only be decoded has a
        // blank there and is left out of the lists.
        const bool enc = line[2] == 'E' || line[2] == 'e';
        // Lines with an equals sign are legend, not entries, and pipe formats are not offered.
        if (section == 4 && enc && line.find('=') == std::string::npos && line.find("pipe") == std::string::npos)
            lists.formats += Upper(Trim(line.substr(4, e - 4))) + "|";
        // The last condition drops lines with a blank right at the name column, which would
        // otherwise add an empty name.
        if (section != 4 && enc && line.find('=') == std::string::npos && e > static_cast<std::size_t>(section)) {
            const std::string name = Upper(Trim(line.substr(section, e - section))) + "|";
            // Setting bit 0x20 makes an ASCII letter lower case, so V (0x56) and v (0x76) both
            // count as video.
            const char k = static_cast<char>(line[3] | 0x20);
            if (k == 'v') lists.video += name;
            if (k == 'a') lists.audio += name;
            if (k == 's') lists.subtitle += name;
        }
    }
    // Removes the bar after the last name. The test for empty is needed because back() on an empty
    // string is undefined, and formats may have received nothing.
    for (auto* l : {&lists.formats, &lists.video, &lists.audio, &lists.subtitle})
        if (!l->empty() && l->back() == '|') l->pop_back();
    return lists;
}

TEST(ListingTranslation, SmallFixturesGiveTheOldLists) {
    const std::string text = TranslateFfmpegListing(FfmpegListingKind::Formats, ReadFixture("formats_small.txt")) +
                             TranslateFfmpegListing(FfmpegListingKind::Codecs, ReadFixture("codecs_small.txt"));
    const Lists lists = Walk(text);
    EXPECT_EQ(lists.formats, "3GP|AVI|MP4");
    EXPECT_EQ(lists.video, "COPY|LIBX264|LIBX264RGB|MPEG4|LIBXVID");
    EXPECT_EQ(lists.audio, "COPY|AAC|LIBMP3LAME|LIBSHINE");
    EXPECT_EQ(lists.subtitle, "COPY|SUBRIP|SRT");
}

// The leading CR LF in each searched text pins the entry to the start of a line, so a shifted
// column fails. An encoder named differently from its codec gets a line of its own, with E at
// index 2 and the codec in brackets.
TEST(ListingTranslation, CodecLinesTakeTheOldColumns) {
    const std::string text = TranslateFfmpegListing(FfmpegListingKind::Codecs, ReadFixture("codecs_small.txt"));
    EXPECT_NE(text.find("\r\n D V    h264             H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\n  EV    libx264          H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10 (codec h264)\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\n D A    amr_nb"), std::string::npos);
    EXPECT_EQ(text.find('\n', 0), text.find("\r\n") + 1);  // every line end is CR LF
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') { ASSERT_EQ(text[i - 1], '\r'); }
}

TEST(ListingTranslation, EncoderListingGivesTheCapabilities) {
    // The sample includes the heading, a legend line and the rule of dashes, which must not
    // disturb the entries. The lookup ignores case, and the flag column V....D must not be taken
    // for a name.
    const auto caps = vyx::platform::tools::ParseFfmpegEncoderListing(
        "Encoders:\n V..... = Video\n ------\n V....D libx264              libx264 H.264 (codec h264)\n"
        " A..... aac                  AAC (Advanced Audio Coding)\n");
    EXPECT_TRUE(caps.known);
    EXPECT_TRUE(caps.HasEncoder("LIBX264"));
    EXPECT_TRUE(caps.HasEncoder("aac"));
    EXPECT_FALSE(caps.HasEncoder("libfaac"));
    EXPECT_FALSE(caps.HasEncoder("V....D"));
}

// Runs the ffmpeg found by name with one option and no pipe to its standard input, since a listing
// needs no input.
std::string RunFfmpeg(const std::string& what) {
    vyx::platform::process::CaptureOptions options;
    options.spawn.stdinPipe = false;
    return vyx::platform::process::CaptureOutput({"ffmpeg", what}, options).output;
}

TEST(ListingTranslation, ThisMachinesFfmpegOffersWhatTheFormatListsTestFor) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string text = TranslateFfmpegListing(FfmpegListingKind::Formats, RunFfmpeg("-formats")) +
                             TranslateFfmpegListing(FfmpegListingKind::Codecs, RunFfmpeg("-codecs"));
    const Lists lists = Walk(text);
    // Searched without bars, so a name also counts when it is part of a longer entry.
    for (const char* f : {"3GP", "H264", "AVI", "ASF", "WEBM", "FLV", "MOV", "MPEG", "PSP", "IPOD", "MP4", "MATROSKA"})
        EXPECT_NE(lists.formats.find(f), std::string::npos) << f;
    EXPECT_EQ(lists.formats.find("PIPE"), std::string::npos);
    // COPY comes first, so each later name has a bar before it, and the added bar closes the last
    // one. That makes these whole-name matches: |MP3| further down cannot be satisfied by
    // LIBMP3LAME.
    for (const char* v : {"|LIBX264|", "|LIBXVID|", "|MPEG4|", "|H263|", "|WMV2|", "|MJPEG|", "|FLV|", "|PNG|"})
        EXPECT_NE((lists.video + "|").find(v), std::string::npos) << v;
    for (const char* a : {"|AAC|", "|LIBMP3LAME|", "|WMAV2|", "|PCM_S16LE|", "|AC3|", "|LIBVORBIS|", "|ADPCM_IMA_WAV|"})
        EXPECT_NE((lists.audio + "|").find(a), std::string::npos) << a;
    EXPECT_NE(lists.subtitle.find("MOV_TEXT"), std::string::npos);
    // decoders are not offered as encoders
    EXPECT_EQ((lists.video + "|").find("|H264|"), std::string::npos);
    EXPECT_EQ((lists.audio + "|").find("|MP3|"), std::string::npos);
}

TEST(ListingTranslation, ThisMachinesEncoderListingIsRead) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    const auto caps = vyx::platform::tools::ListFfmpegEncoders("ffmpeg");
    EXPECT_TRUE(caps.known);
    EXPECT_TRUE(caps.HasEncoder("libx264"));
    EXPECT_TRUE(caps.HasEncoder("aac"));
    EXPECT_FALSE(caps.HasEncoder("libfaac"));
}

}  // namespace
