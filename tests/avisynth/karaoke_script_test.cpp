/*
 * Tests the script made for a karaoke video: music, a slideshow or video behind it, and optional
 * lyrics. The fixture fills the arguments, lets the engine write the script and picture list into
 * a temporary folder, and compares both with golden files or single lines. The last two tests need
 * no engine: they check how setting words turn into codes and sizes, and how settings are read
 * from the store.
 */
#include <cstdlib>

#include "avisynth_test_support.h"
#include "app/settings/registry.h"
#include "engine/commandline/karaoke_video_script.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;
using namespace vyx::testing::avs;
using vyx::testing::TempDir;

namespace {

class KaraokeScript : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir.file(name); }
    // Only names are filled in; no file is created. A test that needs one on disk, such as the
    // lyrics, has to write it before calling Write.
    FFmpegX::KaraokeScriptArgs Args(int pictures, int seconds) {
        FFmpegX::KaraokeScriptArgs a;
        a.musicFile = Path("song.mp3");
        a.scriptFile = Path("script.avs");
        a.pictureListFile = Path("list");
        a.lyricsSsaFile = Path("lyrics.ssa");
        a.lengthSeconds = seconds;
        a.vsFilterPath = Path("VSFilter.dll");
        a.pictureShowPath = Path("PictureShow.dll");
        for (int i = 0; i < pictures; ++i) a.taskPaths.push_back(Path("p" + std::to_string(i) + ".jpg"));
        // A fixed transition keeps the picture list the same on every run.
        a.transition = [] { return 5; };
        return a;
    }
    std::vector<std::string> Write(const FFmpegX::KaraokeScriptArgs& a) {
        EXPECT_TRUE(engine.WriteKtvAvsScript(a, settings));
        return WrittenLines(a.scriptFile);
    }

    // Members are destroyed in reverse order, so the engine goes before the folder it writes to.
    TempDir dir;
    FFmpegX engine;
    FFmpegX::KaraokeSubtitleSettings settings;
};

TEST_F(KaraokeScript, PicturesShorterThanTheMusicRepeat) {
    // five pictures last 32 s, the music 60 s
    ExpectSameLines(GoldenLines("karaoke_pictures_loop_lyrics.avs", dir.path()), [&] {
        // The lyrics have to be on disk before Write, since the engine converts them to lyrics.ssa
        // while it writes the script.
        WriteBytes(Path("song.lrc"), "[00:01.00]hello\r\n[00:03.00]world\r\n");
        FFmpegX::KaraokeScriptArgs a = Args(5, 60);
        a.lyricsFile = Path("song.lrc");
        a.width = 640;
        a.height = 480;
        return Write(a);
    }());
    EXPECT_EQ(engine.SubtitleEncodeFormat(), 1);  // the default "UTF8"
    const std::string ssa = ReadBytes(Path("lyrics.ssa"));
    EXPECT_NE(ssa.find("hello"), std::string::npos);
    EXPECT_NE(ssa.find("PlayResX: 640"), std::string::npos);
    EXPECT_FALSE(engine.Processing());
}

TEST_F(KaraokeScript, PicturesLongerThanTheMusicRunOnce) {
    engine.SetSubtitleEncodeFormat(2);
    // ten pictures last 67 s, the music 60 s; no lyrics
    ExpectSameLines(GoldenLines("karaoke_pictures_once.avs", dir.path()), Write(Args(10, 60)));
    // Without lyrics the engine keeps its own format code, although the settings still say "UTF8".
    EXPECT_EQ(engine.SubtitleEncodeFormat(), 2);
    EXPECT_FALSE(Exists(Path("lyrics.ssa")));
    const std::vector<std::string> list = WrittenLines(Path("list"));
    // One line for the count, then a path and a transition for each picture: 1 + 2 * 10 = 21.
    ASSERT_EQ(list.size(), 21u);
    EXPECT_EQ(list[0], "10");
    EXPECT_EQ(list[1], Path("p0.jpg"));
    EXPECT_EQ(list[2], "5");
}

TEST_F(KaraokeScript, MusicAsLongAsThePicturesRepeatsThem) {
    // Five pictures last 32 s, exactly as long as the music. The totals in these tests follow 7 s
    // a picture less 3: 5 give 32, 10 give 67, 3 give 18. On a tie the slideshow still loops; it
    // runs once only when it is longer.
    const std::vector<std::string> lines = Write(Args(5, 32));
    ASSERT_GE(lines.size(), 3u);
    // The last frame, 969, is 32000 / 33 rounded down, with the 33 of the same line.
    EXPECT_EQ(lines[1], "Video = EffectPicSource(\"" + Path("list") +
                            "\", 4000, 3000, 320, 240, 33).ConvertToRGB32().Loop().Trim(0, 969)");
    EXPECT_EQ(lines[2], "Audio = DirectShowSource(\"" + Path("song.mp3") + "\", Audio = True, Video = False)");
}

TEST_F(KaraokeScript, OnlyPicturesAreListedAndCounted) {
    FFmpegX::KaraokeScriptArgs a = Args(0, 20);
    // Pictures are told by their extension, in upper or lower case, so three of the five names
    // remain.
    a.taskPaths = {Path("p1.jpg"), Path("song.mp3"), Path("p2.PNG"), Path("notes.txt"), Path("p3.bmp")};
    int next = 7;
    // A counter instead of a constant makes the number and order of the calls visible in the list.
    a.transition = [&next] { return next++; };
    engine.SetAVSEnabled(true);  // the overlay script flips instead
    // three pictures last 18 s: the music of 20 s repeats them
    ExpectSameLines(GoldenLines("karaoke_non_picture.avs", dir.path()), Write(a));
    ExpectSameLines(GoldenLines("karaoke_non_picture.list", dir.path()), WrittenLines(Path("list")));
}

TEST_F(KaraokeScript, FittedSlideshowAndVideoBackground) {
    FFmpegX::KaraokeScriptArgs a = Args(5, 60);
    a.fitToMusic = true;
    ExpectSameLines(GoldenLines("karaoke_fitted.avs", dir.path()), Write(a));

    // The list is still written, with a count of 0, and the audio moves up to the line where the
    // pictures would be.
    a.taskPaths.clear();
    const std::vector<std::string> empty = Write(a);
    ASSERT_GE(empty.size(), 2u);
    EXPECT_EQ(empty[1].rfind("Audio = ", 0), 0u);  // no picture line without pictures
    EXPECT_EQ(ReadBytes(Path("list")), "0\r\n");

    a = Args(5, 60);
    a.videoFile = Path("back.mp4");
    a.fitToMusic = true;
    ExpectSameLines(GoldenLines("karaoke_video_background.avs", dir.path()), Write(a));
}

TEST_F(KaraokeScript, PathsThatWouldBreakTheScriptAreRefused) {
    int errors = 0;
    engine.StatusChange.Connect([&](std::int32_t status, const std::string&) { errors += status == Error; });
    FFmpegX::KaraokeScriptArgs a = Args(2, 60);
    // A quote would end the string in the script early. The whole job is refused before the script
    // or the list is written.
    a.musicFile = Path("a\"b.mp3");
    EXPECT_FALSE(engine.WriteKtvAvsScript(a, settings));
    EXPECT_FALSE(Exists(a.scriptFile));
    EXPECT_FALSE(Exists(a.pictureListFile));
    EXPECT_EQ(errors, 1);

    // a picture whose name holds a line break is left out of the list
    a = Args(2, 60);
    a.taskPaths.push_back(Path("bad\n.jpg"));
    EXPECT_TRUE(engine.WriteKtvAvsScript(a, settings));
    // The count and two lines for each of the two remaining pictures make 5.
    EXPECT_EQ(WrittenLines(a.pictureListFile).size(), 5u);
}

TEST(KaraokeSettings, WordsBecomeCodes) {
    EXPECT_EQ(KaraokeEffectStyle("渐变显示"), 1);
    EXPECT_EQ(KaraokeEffectStyle("逐字显示"), 2);
    EXPECT_EQ(KaraokeEffectStyle("没有效果"), 0);
    EXPECT_EQ(SubtitleEncodeFormatCode("UTF8"), 1);
    EXPECT_EQ(SubtitleEncodeFormatCode("Unicode"), 2);
    EXPECT_EQ(SubtitleEncodeFormatCode("Unicode big endian"), 3);
    EXPECT_EQ(SubtitleEncodeFormatCode("ANSI"), 0);

    struct Row {
        const char* size;
        int w, h;
    };
    // Unless both numbers can be read, both fall back to 320 x 240: "x480" does not keep its 480.
    for (const Row& r : {Row{"640x480", 640, 480}, Row{"", 320, 240}, Row{"50%", 320, 240}, Row{"x480", 320, 240}}) {
        int w = 0, h = 0;
        KaraokeFrameSize(r.size, w, h);
        EXPECT_EQ(w, r.w) << r.size;
        EXPECT_EQ(h, r.h) << r.size;
    }
}

TEST(KaraokeSettings, ReadFromTheStoreWithDefaults) {
    // The variable points the settings store at a temporary folder. It has to be set before the
    // first save and is removed at the end, so later tests do not inherit it.
    TempDir config;
    ::setenv("VYX_CONFIG_HOME", config.path().c_str(), 1);
    const std::string key = "Software\\Test\\Karaoke\\Settings";
    // Only the style is stored, so the other values checked below have to come from the defaults.
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, key, "KTVSubtitleStyle", "逐字显示");
    const FFmpegX::KaraokeSubtitleSettings s = ReadKaraokeSubtitleSettings(key);
    EXPECT_EQ(s.KTVSubtitleStyle, "逐字显示");
    EXPECT_EQ(s.SubtitleEncodeFormat, "UTF8");
    EXPECT_EQ(s.KTVSubtitleFont, "Trebuchet MS, 20, False, False, 134, False, False, 400");
    ::unsetenv("VYX_CONFIG_HOME");
}

}  // namespace
