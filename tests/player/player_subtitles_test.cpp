// Subtitles of the player: time texts in the player's notation, the line
// rules of every format, the cue list, the finder's order beside the media,
// text files by their mark, and cover pictures beside the media.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "controls/player/metadata/beside_media.h"
#include "controls/player/metadata/subtitle_cues.h"
#include "engine/subtitles/text_helpers.h"
#include "engine/subtitles/time_text.h"
#include "platform/files/whole_file.h"
#include "tests/player/player_fixture.h"
#include "tests/support/test_media.h"

using namespace player_test;
namespace cues = vyx::controls::player::cues;
namespace sub = vyx::subtitles;
namespace files = vyx::platform::files;
namespace fs = std::filesystem;
using vyx::testing::TempDir;

namespace {

// The player's notation differs from others in how it reads fractions and plain numbers, so each
// time test here names it explicitly.
double MSecs(const char* t) { return sub::TimeToMSecs(t, sub::TimeNotation::Player); }

TEST(PlayerTimeTexts, NotationsBothWays) {
    // Two digits after the point are hundredths and three are thousandths, and a single digit
    // counts as hundredths too: "1:2.5" is 62 s and 50 ms. A fourth field after a colon is also
    // hundredths, so "00:00:01:50" is 1500. Text that does not fit as a whole gives 0, as the time
    // with coordinates behind it shows.
    struct {
        const char* text;
        double ms;
    } reads[] = {
        {"00:01:02,500", 62500}, {"1:02:03.45", 3723450}, {"01:02.34", 62340},   {"01:02.345", 62345},
        {"01:02", 62000},        {"00:00:01:50", 1500},   {"00:01:02", 62000},   {"1:2.5", 62050},
        {" 1:02:03,456", 3723456}, {"ti:Title", 0},       {"100:02.50", 6002500}, {"1500", 1500},
        {"00:03.75", 3750},      {"#EndTime#", 0},        {"00:00:02,500 X1:10", 0}, {"", 0},
    };
    for (const auto& r : reads) EXPECT_EQ(MSecs(r.text), r.ms) << r.text;
    // The second argument decides whether the fraction is kept: 62.5 with it, 62 without.
    EXPECT_EQ(sub::TimeToSec("00:01:02,500", true, sub::TimeNotation::Player), 62.5);
    EXPECT_EQ(sub::TimeToSec("00:01:02,500", false, sub::TimeNotation::Player), 62);
    EXPECT_EQ(sub::TimeToSec("1500", true, sub::TimeNotation::Player), 1500);  // seconds here

    // The time is 1 h 2 min 3.456 s. Styles 2 to 4 fold the hour into the minutes, 60 + 2 = 62,
    // and the unknown style 7 writes the same as style 0.
    struct {
        std::int16_t style;
        const char* text;
    } writes[] = {{1, "1:02:03.45"},   {2, "62:03.45"}, {3, "62:03.456"}, {4, "62:03"},
                  {5, "01:02:03:45"}, {98, "01:02:03.456"}, {99, "01:02:03"}, {0, "01:02:03,456"}, {7, "01:02:03,456"}};
    for (const auto& w : writes) EXPECT_EQ(sub::MSecsToTime(3723456, w.style), w.text) << w.style;
    // Hundredths are cut off and not rounded; rounding 5.999 would give 6.00.
    EXPECT_EQ(sub::MSecsToTime(5999, 1), "0:00:05.99");
    EXPECT_EQ(sub::MSecsToTime(360000000, 0), "100:00:00,000");
    // The odd step produces fractions of a millisecond and many different digits over the whole
    // range below 100 hours. Writing and reading back has to give the nearest whole millisecond.
    for (double ms = 0; ms < 360000000; ms += 7919.37)
        ASSERT_EQ(MSecs(sub::MSecsToTime(ms).c_str()), std::nearbyint(ms)) << ms;
}

TEST(PlayerTextHelpers, PatternsBetweenAndStripping) {
    struct {
        const char* text;
        const char* pattern;
        bool match;
    } patterns[] = {{"12:34", "##:##", true},        {"1:2.5", "#:#.*", true}, {"1:2.", "#:#.*", true},
                    {"1:2", "#:#.*", false},         {"ab", "*", true},        {"", "*", true},
                    {"x12y", "x*y", true},           {"x12", "x*y", false},    {"1a:00", "##:##", false}};
    // In a pattern # stands for exactly one digit and * for any run of characters, even an empty
    // one, so "1:2." fits "#:#.*" while "1:2" lacks the point. The whole text has to match, not a
    // part of it.
    for (const auto& p : patterns) EXPECT_EQ(sub::MatchesPattern(p.text, p.pattern), p.match) << p.text << " " << p.pattern;
    EXPECT_EQ(sub::StripMarkPairs("<i>Hi</i>"), "Hi");
    EXPECT_EQ(sub::StripMarkPairs("{\\an8}Top"), "Top");
    EXPECT_EQ(sub::StripMarkPairs("&nbsp;x"), "x");
    // Everything from & to the next ; is taken for an entity, even in plain prose. The spaces on
    // both sides stay, which leaves two in a row.
    EXPECT_EQ(sub::StripMarkPairs("A & B; C"), "A  C");
    EXPECT_EQ(sub::StripMarkPairs("a > b < c"), "a > b < c");  // ends
    // An opening mark without a closing one is left as it is, and the call must still come to an
    // end.
    EXPECT_EQ(sub::StripMarkPairs("<<<<"), "<<<<");
    // The numbers choose which occurrence of each mark counts, from the start of the text: the
    // first quote opens and the second closes. In the next check the second < is the one of the
    // closing tag.
    EXPECT_EQ(sub::FindTextBetween("<l b=\"1000\">Hi</l>", "\"", "\"", 1, 2, true), "1000");
    EXPECT_EQ(sub::FindTextBetween("<l b=\"1000\">Hi</l>", ">", "<", 1, 2, true), "Hi");
    EXPECT_EQ(sub::FindTextBetween("a>b<c", "<", ">", 1, 1, true), "");  // the end lies before the start
    // With fewer separators than asked for, the whole text comes back and not an empty one.
    EXPECT_EQ(sub::TextAfterNth("abc", ",", 2, true), "abc");
    EXPECT_EQ(sub::TextAfterNth("a,b,c", ",", 2, true), "c");
}

// The cues of a file's text read as the format of `ext`.
std::vector<std::string> Cues(const std::string& text, std::int32_t format, double offset = 0) {
    // The text is cut into lines, the lines are read into entries by the rules of `format`, and
    // the entries become cue texts of the form start->end|text. `offset` is in seconds.
    auto entries = cues::ReadEntries(cues::SplitLines(text), format);
    return cues::BuildCues(std::move(*entries), offset);
}

TEST(PlayerCueRules, OneCasePerFormat) {
    // A cue without a readable end lasts until the next different start, or 5 seconds if none
    // follows: LRC lines at 10 and 15 s give 10 to 15 and 15 to 20. Each cue except the last
    // carries a CR LF after its text. In the SRT case with coordinates the end time cannot be
    // read, so the cue runs from 1 to 6 s.
    struct Case {
        const char* what;
        std::int32_t format;
        std::string text;
        std::vector<std::string> cues;
    } cases[] = {
        {"SRT", 1, "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\n<i>World</i>\r\n\r\n2\r\n",
         {"00:00:01,000->00:00:02,500|Hello  World"}},
        {"SRT with coordinates", 1, "1\n00:00:01,000 --> 00:00:02,500 X1:10\nHi\n",
         {"00:00:01,000->00:00:06,000|Hi"}},
        {"SSA", 2,
         "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
         "Dialogue: Marked=0,0:00:01.00,0:00:03.00,Default,,0000,0000,0000,,{\\k20}Hi, there",
         {"00:00:01,000->00:00:03,000|Hi, there"}},
        {"LRC", 3, "[ti:Title]\n[00:10.00]One\r[00:15.00]Two",
         {"00:00:10,000->00:00:15,000|One\r\n", "00:00:15,000->00:00:20,000|Two"}},
        {"LRC equal starts", 3, "[00:10.00]A\n[00:10.00]B\n[00:20.00]C",
         {"00:00:10,000->00:00:20,000|A\r\n", "00:00:10,000->00:00:20,000|B\r\n", "00:00:20,000->00:00:25,000|C"}},
        {"LRC two times", 3, "[00:12.34][01:05.00]Hello",
         {"00:00:12,340->00:01:05,000|Hello\r\n", "00:01:05,000->00:01:10,000|Hello"}},
        {"KSC", 4, "karaoke.add('00:01.000', '00:03.500', 'Sing', '<k>100,200');",
         {"00:00:01,000->00:00:03,500|Sing"}},
        {"KRC", 5, "<line begin=\"2000\" end=\"4000\">Words</line>", {"00:00:02,000->00:00:07,000|Words"}},
        {"SAMI sorts by time", 6,
         "<SYNC Start=1000><P>One\n<SYNC Start=500><P>Half\n<br>more\n",
         {"00:00:00,500->00:00:01,000|Halfmore\r\n", "00:00:01,000->00:00:06,000|One"}},
        {"SNC", 7, "\u2469150\u247F\nTen\n", {"00:00:01,500->00:00:06,500|Ten"}},
        {"QLY", 8, "00:05\nLine\n00:09\nNext", {"00:00:05,000->00:00:09,000|Line\r\n", "00:00:09,000->00:00:14,000|Next"}},
        {"STL", 9, "00:00:01:00 , 00:00:02:50 , <i>Caption</i>", {"00:00:01,000->00:00:02,500|Caption"}},
        {"VSF", 10, "00:00:01,000-00:00:02,000=Text=rest", {"00:00:01,000->00:00:02,000|Text"}},
        {"DKS", 11, "[00:00:01]First\n[00:00:03]\n[00:00:04]Open", {"00:00:01,000->00:00:03,000|First\r\n",
                                                                   "00:00:04,000->00:00:09,000|Open"}},
        {"STXT", 99, "00:00:01,000->00:00:02,000|Plain", {"00:00:01,000->00:00:02,000|Plain"}},
        {"TXT", 0, "a\nb", {"00:00:00,000->00:00:10,000|a\r\n", "00:00:00,000->00:00:05,000|b"}},
    };
    for (const auto& c : cases) {
        auto got = Cues(c.text, c.format);
        ASSERT_FALSE(got.empty()) << c.what;
        // Cues count from 1, so index 0 holds an empty text and the comparison below starts at the
        // second element.
        EXPECT_EQ(got[0], "") << c.what;
        EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.end()), c.cues) << c.what;
    }
    // The offset moves both times; a single entry carries no CR LF.
    EXPECT_EQ(Cues("[00:10.00]One", 3, 1.5), (std::vector<std::string>{"", "00:00:11,500->00:00:16,500|One"}));
}

// The media file exists only as a name in the fixture's script; the subtitle and picture files
// beside it are real.
class PlayerSubtitles : public PlayerFixture {
protected:
    TempDir dir;
    std::string media;
    void SetUp() override {
        // The base fixture is set up first, because the lines after it add to its script.
        PlayerFixture::SetUp();
        media = dir.file("movie.avi");
        script.push_back({media, {30.0, 320, 240, 0.04}});
    }
    void Put(const std::string& name, const std::string& text) {
        ASSERT_TRUE(files::WriteFileBytes(dir.file(name), text));
    }
    static std::string Srt(const char* text) { return std::string("1\n00:00:01,000 --> 00:00:02,000\n") + text + "\n"; }
    // A list with fewer than two elements has no cue, as index 0 is the empty entry. The text
    // starts after the first |.
    std::string FirstCueText(ctlDSPlayer& p) {
        const auto& c = p.SubtitleCues();
        if (c.size() < 2) return "";
        return c[1].substr(c[1].find('|') + 1);
    }
};

// The same media is opened again and again while the files beside it change, so each result shows
// which candidate the finder prefers.
TEST_F(PlayerSubtitles, FinderOrderBesideTheMedia) {
    Put("movie.eng.srt", Srt("english"));
    Put("movie.ssa", "Format: Start, End, Text\nDialogue: 0:00:01.00,0:00:02.00,plain ssa");
    auto p = Place();
    ASSERT_TRUE(p->OpenFile(media));
    EXPECT_TRUE(p->SubtitleLoaded());
    EXPECT_EQ(FirstCueText(*p), "plain ssa");  // plain extensions before any infix
    p->CloseFile();
    EXPECT_TRUE(p->SubtitleCues().empty());

    fs::remove(dir.file("movie.ssa"));
    Put("movie.chs.srt", Srt("chinese"));
    ASSERT_TRUE(p->OpenFile(media));
    // The .eng file is still there, so this also shows that .chs comes before .eng.
    EXPECT_EQ(FirstCueText(*p), "chinese");
    p->CloseFile();

    // A file without cues is passed over; a name in other letters is found.
    Put("movie.srt", "no cues at all\n");
    Put("MOVIE.SSA", "Format: Start, End, Text\nDialogue: 0:00:01.00,0:00:02.00,upper");
    ASSERT_TRUE(p->OpenFile(media));
    // movie.chs.srt holds a valid cue and is still present, yet the file named exactly after the
    // media wins in spite of its capital letters.
    EXPECT_EQ(FirstCueText(*p), "upper");
    p->SetAllowLoadSubtitle(false);
    EXPECT_FALSE(p->SubtitleLoaded());
    EXPECT_TRUE(p->SubtitleCues().empty());
    // The media is still open, so allowing subtitles again loads the file without another
    // OpenFile.
    p->SetAllowLoadSubtitle(true);
    EXPECT_EQ(FirstCueText(*p), "upper");
}

TEST_F(PlayerSubtitles, FilesByTheirMarkAndBadFiles) {
    auto p = Place();
    // UTF-16 little-endian with its mark.
    std::string utf16 = "\xFF\xFE";
    // Each ASCII character is followed by a zero byte, which is its UTF-16 form with the low byte
    // first.
    for (char c : std::string("[00:01.00]Wide")) utf16 += std::string{c, '\0'};
    Put("wide.lrc", utf16);
    // The start value of -1 makes sure that the 2 checked below was written by the call.
    std::int32_t fmt = -1;
    EXPECT_EQ(p->UEFLoadTextFile(dir.file("wide.lrc"), fmt), "[00:01.00]Wide");
    EXPECT_EQ(fmt, 2);
    ASSERT_TRUE(p->LoadSubtitleFormFile(dir.file("wide.lrc")));
    EXPECT_EQ(FirstCueText(*p), "Wide");
    // GBK text without a mark.
    Put("gbk.txt", "\xD6\xD0\xCE\xC4");
    ASSERT_TRUE(p->LoadSubtitleFormFile(dir.file("gbk.txt")));
    EXPECT_EQ(FirstCueText(*p), "中文");
    // Only a mark, UTF-32, binary bytes, an unknown extension, a missing file.
    Put("mark.srt", "\xEF\xBB\xBF");
    // The UTF-32 mark begins with the same two bytes as the UTF-16 one, so it has to be told apart
    // by the two zeros after them. The lengths are given because the literals contain zero bytes.
    Put("utf32.srt", std::string("\xFF\xFE\0\0", 4) + std::string("1\0\0\0", 4));
    Put("binary.srt", std::string("\0\x01\x02\xFF\xFE\x80-->\x90\n\n", 12));
    // The content is a valid cue, so only the extension can be the reason for the refusal.
    Put("notes.doc", Srt("x"));
    for (const char* name : {"mark.srt", "utf32.srt", "notes.doc", "missing.srt"})
        EXPECT_FALSE(p->LoadSubtitleFormFile(dir.file(name))) << name;
    // The result is left open for binary data; the call just has to return.
    p->LoadSubtitleFormFile(dir.file("binary.srt"));
    // One 10-MB line and "<<<<" marks end.
    Put("long.txt", std::string(10 * 1024 * 1024, 'x'));
    ASSERT_TRUE(p->LoadSubtitleFormFile(dir.file("long.txt")));
    Put("marks.srt", "00:00:01,000 --> 00:00:02,000\n<<<<>\n");
    p->LoadSubtitleFormFile(dir.file("marks.srt"));
}

TEST_F(PlayerSubtitles, ManyCuesAndAnOpenDuringTheLoad) {
    std::string srt;
    for (int i = 0; i < 100000; ++i)
        srt += std::to_string(i + 1) + "\n" + sub::MSecsToTime(i * 1000.0) + " --> " + sub::MSecsToTime(i * 1000.0 + 900) +
               "\nline " + std::to_string(i) + "\n\n";
    Put("movie.srt", srt);
    auto p = Place();
    ASSERT_TRUE(p->LoadSubtitleFormFile(dir.file("movie.srt")));
    // The 100000 cues and the empty entry at index 0.
    ASSERT_EQ(p->SubtitleCues().size(), 100001u);
    // The last cue starts at 99999 s, which is 27 * 3600 + 46 * 60 + 39.
    EXPECT_EQ(p->SubtitleCues()[100000], "27:46:39,000->27:46:39,900|line 99999");

    // A close while the file is read leaves the closed player's state alone.
    ASSERT_TRUE(p->OpenFile(media));
    int pumps = 0;
    // Reading a file this long pumps messages, and the callback closes the player in the middle of
    // the load. The loader must notice this when it goes on and must not store its cues in a
    // player that is closed.
    host.AtPump(3, [&] {
        ++pumps;
        p->CloseFile();
    });
    p->LoadSubtitleToArray();
    // This proves that the close really came during the load; otherwise the checks below would be
    // testing something else.
    EXPECT_EQ(pumps, 1);
    EXPECT_TRUE(p->SubtitleCues().empty());
    EXPECT_FALSE(p->SubtitleLoaded());
}

TEST_F(PlayerSubtitles, CoverPicturesBesideTheMedia) {
    auto p = Place();
    const std::string song = dir.file("Song.mp3");
    // With no picture beside the media the result is an empty text.
    EXPECT_EQ(p->CheckAblumImage(song), "");
    Put("folder.gif", "g");
    EXPECT_EQ(p->CheckAblumImage(song), dir.file("folder.gif"));
    Put("cover.jpg", "c");
    Put("Song.png", "p");
    // cover.jpg is present as well, so a name built on the media comes first even when the general
    // name has the preferred extension.
    EXPECT_EQ(p->CheckAblumImage(song), dir.file("Song.png"));  // names on the media first
    Put("Song.folder.jpg", "f");
    EXPECT_EQ(p->CheckAblumImage(song), dir.file("Song.folder.jpg"));  // every JPEG before a PNG
    // A name in other letters, and a folder with a dot in its name.
    fs::create_directory(dir.file("a.b"));
    Put("a.b/Folder.JPG", "x");
    // The result spells the name as it is on disk, capital letters included, so the file can be
    // opened where case matters.
    EXPECT_EQ(p->CheckAblumImage(dir.file("a.b/movie")), dir.file("a.b/Folder.JPG"));
    Put("a.b/movie.jpg", "m");
    EXPECT_EQ(p->CheckAblumImage(dir.file("a.b/movie")), dir.file("a.b/movie.jpg"));
    // Only a dot after the last slash starts an extension, so this path stays whole.
    EXPECT_EQ(vyx::controls::player::beside::BaseName("/x/a.b/movie"), "/x/a.b/movie");
    EXPECT_EQ(vyx::controls::player::beside::BaseName("/x/a.b/movie.avi"), "/x/a.b/movie");
}

}  // namespace
