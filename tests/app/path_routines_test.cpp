// Path parts, trailing separator and file filters with "/" paths.
#include "app/path_routines.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

// The mode picks the piece: 1 is the text after the last delimiter, 2 the text before the last
// one, 3 the text before the first one. Mode 0 also stops at the last delimiter, but for a dot it
// drops the folders too. Any other mode gives an empty text, yet a text without the delimiter
// comes back whole whatever the mode is.
TEST(GetPathPart, ModesAndDelimiters) {
    // Two dots in the name keep the first and the last delimiter apart: mode 3 ends at
    // "/home/u/Video/clip", mode 2 at "/home/u/Video/clip.final".
    const std::string p = "/home/u/Video/clip.final.mp4";
    struct Case {
        std::string text, delimiter;
        int mode;
        std::string want;
    } cases[] = {
        {p, ".", 0, "clip.final"},
        {p, ".", 1, "mp4"},
        {p, "/", 2, "/home/u/Video"},
        {p, "/", 1, "clip.final.mp4"},
        {p, ".", 3, "/home/u/Video/clip"},
        {p, "/", 0, "/home/u/Video"},
        {p, ".", 2, "/home/u/Video/clip.final"},
        {p, ".", 7, ""},
        {p, ".", -1, ""},
        {"/v/clip", ".", 1, "/v/clip"},  // no extension: the whole path
        {"/v/clip", ".", 7, "/v/clip"},  // no delimiter: every mode, the whole text
        {"/v/clip", "|", 0, "/v/clip"},
        {"clip.avi", ".", 0, "clip"},
        {"clip.avi", "/", 1, "clip.avi"},
        {"/clip.avi", "/", 2, ""},
        {"/a/b/", "/", 1, ""},
        {"/my.videos/clip", ".", 0, "clip"},  // dot only in a folder name
        {"/my.videos/clip", ".", 1, "/my.videos/clip"},
        {"/my.videos/clip", ".", 2, "/my.videos/clip"},
        {"/my.videos/clip", ".", 3, "/my"},
        {"/视频/片段 一.mp4", ".", 0, "片段 一"},
        {"/视频/片段 一.mp4", "/", 2, "/视频"},
        {"/a b/c d.e f", ".", 1, "e f"},
        {"/q/\"x\".mp4", ".", 0, "\"x\""},
        {"a|b|c", "|", 1, "c"},
        {"a|b|c", "|", 3, "a"},
        {"/a/line\nbreak.txt", ".", 0, "line\nbreak"},
        {"/a/\xFF\xFE.avi", ".", 0, "\xFF\xFE"},
        {"/a/\xFF\xFE.avi", ".", 1, "avi"},
        {"", ".", 1, ""},
        {"/a/b.c", "", 1, "/a/b.c"},
        {"a::b::c", "::", 1, "c"},
        {"a::b::c", "::", 3, "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modMain::GetPathPart(c.text, c.delimiter, c.mode), c.want)
            << testing::PrintToString(c.text) << " '" << c.delimiter << "' mode " << c.mode;
}

// Only "/" counts as a separator, so "C:\old" gets a "/" behind it, while a path that already ends
// in "/" stays as it is.
TEST(CPath, AppendsOneSeparatorAndKeepsEmptyEmpty) {
    struct Case {
        std::string in, want;
    } cases[] = {
        {"", ""},  // an unset folder must not turn into the root
        {"/", "/"},
        {"/a", "/a/"},
        {"/a/", "/a/"},
        {"a b", "a b/"},
        {"视频", "视频/"},
        {"/tmp/\"q\"", "/tmp/\"q\"/"},
        {"/x\xFF", "/x\xFF/"},
        {"C:\\old", "C:\\old/"},
    };
    for (const auto& c : cases) EXPECT_EQ(modMain::cPath(c.in), c.want) << c.in;
}

// The extension is looked up as a piece of the list with "*." in front and without regard to its
// upper case. "clip.mp" therefore matches "*.mp3", while "clip.pg" misses "*.jpg" because "*.pg"
// does not occur there.
TEST(MatchesFileFilter, ExtensionSearchedInsideTheList) {
    struct Case {
        std::string path, list;
        bool want;
    } cases[] = {
        {"clip.MP4", "*.mp4; *.avi", true},
        {"/v/clip.avi", "*.mp4; *.avi", true},
        {"clip.m", "*.m; *.mp4", false},    // one letter never matches
        {"clip", "*.mp4; *.avi", false},     // no dot: the whole path is no listed extension
        {"clip.mp", "*.mp3", true},          // a prefix of a listed extension
        {"clip.mp4", "", false},
        {"clip.", "*.mp4", false},
        {"clip.m\0p4"s, "*.mp4", true},      // NULs are removed first
        {"/视频/片段.MKV", "*.mkv; *.avi", true},
        {"/a.avi/clip", "*.avi", false},
        {"/a/.avi", "*.avi", true},
        {"clip.jpeg", "*.jpg; *.jpeg; *.gif; *.bmp", true},
        {"clip.jp", "*.jpg; *.jpeg", true},
        {"clip.ts", "*.rmvb;*.ts", true},
        {"clip.pg", "*.jpg", false},         // "*." must precede the extension
        {"clip.\xFF\xFE", "*.\xFF\xFE", true},
    };
    // The path is printed escaped because some rows hold a NUL or bytes that are not valid UTF-8.
    for (const auto& c : cases)
        EXPECT_EQ(modMain::MatchesFileFilter(c.path, c.list), c.want) << testing::PrintToString(c.path) << " in " << c.list;
}

}  // namespace
