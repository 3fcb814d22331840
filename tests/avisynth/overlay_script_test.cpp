/*
 * Checks the AviSynth script the engine writes for each overlay setting: segment, rotation, crop,
 * music, flip, subtitles, captions and inserts. A test changes the engine's private settings,
 * calls Write and compares the lines with a golden file or single lines. Settings stay in the
 * engine between writes, so later steps of a test build on earlier ones. Files the script should
 * load have to be created first, because a missing source, music file or plug-in changes what is
 * written.
 */
#include <functional>

#include "avisynth_test_support.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;
using namespace vyx::testing::avs;
using vyx::testing::TempDir;

namespace {

class OverlayScript : public ::testing::Test {
protected:
    // The source exists before each test, as the engine skips sources it cannot find. Format 1 is
    // the code for UTF8.
    void SetUp() override {
        s().SubtitleEncodeFormat = 1;
        Touch("a.mp4");
    }
    EngineSettings& s() { return FFmpegXTestAccess::Settings(engine); }
    std::string Path(const std::string& name) const { return dir.file(name); }
    // The content is a mere placeholder where only the presence of the file matters; subtitles
    // that get converted need real text.
    std::string Touch(const std::string& name, const std::string& bytes = "x") {
        WriteBytes(Path(name), bytes);
        return Path(name);
    }
    std::string Base() { return FFmpegXTestAccess::Base(engine); }
    std::string Script() { return Base() + ".avs"; }
    // sources takes several paths joined by "|". The script is read back from disk, so its CR LF
    // line ends are checked on each call.
    std::vector<std::string> Write(const std::string& sources, int w = 0, int h = 0) {
        FFmpegXTestAccess::WriteScript(engine, sources, Script(), w, h);
        return WrittenLines(Script());
    }
    void ExpectGolden(const std::string& golden, const std::vector<std::string>& lines) {
        ExpectSameLines(GoldenLines(golden, dir.path(), Base()), lines);
    }
    // Compares whole lines, so a call that is only part of a longer line does not count.
    bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Declared before the engine and so destroyed after it: the folder outlives its user.
    TempDir dir;
    FFmpegX engine;
};

const char* kSrt = "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\n\r\n";

TEST_F(OverlayScript, PlainSourceIsOpenedWithNothingElse) {
    ExpectGolden("plain_source.avs", Write(Path("a.mp4")));
    EXPECT_EQ(Script().rfind(Base(), 0), 0u);
}

TEST_F(OverlayScript, SegmentAtAFixedRateTrimsFramesAndRotates) {
    s().FrameRate = 25;
    s().TimeStartPoint = 10;
    s().TimeEndPoint = 20;
    s().AVSVideoRotate = 90;
    ExpectGolden("range_rotation.avs", Write(Path("a.mp4"), 640, 480));
}

TEST_F(OverlayScript, SegmentAtTheClipsOwnRateReadsTheRateFirst) {
    // Unlike the test above, no FrameRate is set, so the engine is given no rate by which to turn
    // the seconds into frame numbers.
    s().TimeStartPoint = 10;
    s().TimeEndPoint = 20;
    s().AVSVideoRotate = 270;
    ExpectGolden("range_clip_rate.avs", Write(Path("a.mp4")));
}

TEST_F(OverlayScript, SegmentAndRotationRules) {
    struct Row {
        float fps, start, end;
        int rotate;
        const char* sourceLine;
    };
    // Frame numbers are the seconds times the rate, rounded down: 29.97 * 10 = 299.7 gives 299 and
    // 29.97 * 20 = 599.4 gives 599; 12.5 * 0.5 = 6.25 gives 6 and 12.5 * 1 gives 12. The "@"
    // stands for the source path.
    const Row rows[] = {
        {0, 0, 0, 45, "DirectshowSource(\"@\")"},                 // 45 degrees: no turn
        {0, 5, 0, 0, "DirectshowSource(\"@\")"},                  // end 0: to the end, no trim
        {0, 20, 10, 180, "DirectshowSource(\"@\").Turn180()"},     // end before start: no trim
        {29.97f, 10, 20, 0, "DirectshowSource(\"@\", fps=29.97, convertfps=true).Trim(299, 599)"},
        {12.5f, 0.5f, 1, 0, "DirectshowSource(\"@\", fps=12.5, convertfps=true).Trim(6, 12)"},
    };
    // Each row sets all four values, so nothing carries over from the row before.
    for (const Row& r : rows) {
        s().FrameRate = r.fps;
        s().TimeStartPoint = r.start;
        s().TimeEndPoint = r.end;
        s().AVSVideoRotate = r.rotate;
        const std::vector<std::string> lines = Write(Path("a.mp4"));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[1], "") << r.sourceLine;
        EXPECT_EQ(lines[2], ReplaceAll(r.sourceLine, "@", Path("a.mp4")));
    }
}

TEST_F(OverlayScript, SeveralSourcesSkipAMissingFileAndMatchTheFirstJoined) {
    Touch("b.mp4");
    Touch("c.mp4");
    s().AVSVideoRotate = 180;
    // The missing file comes first in the list, so the clip the others are matched to is b.mp4,
    // the first one that exists.
    ExpectGolden("several_sources.avs", Write(Path("missing.mp4") + "|" + Path("b.mp4") + "|" + Path("c.mp4")));
}

TEST_F(OverlayScript, SeveralSourcesAreEachCutAndResampled) {
    Touch("b.mp4");
    Touch("c.mp4");
    s().TimeStartPoint = 1;
    s().TimeEndPoint = 3;
    s().AudioSampleRate = 48000;
    ExpectGolden("several_sources_segment.avs", Write(Path("b.mp4") + "|" + Path("c.mp4")));
}

TEST_F(OverlayScript, SeveralSourcesNoneExisting) {
    const std::vector<std::string> lines = Write(Path("x.mp4") + "|" + Path("y.mp4"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "last = ");
}

TEST_F(OverlayScript, CropKeepsItsTextWhenWidthAndHeightRemain) {
    s().VideoWidth = 640;
    s().VideoHeight = 480;
    // Leaves 640 - 10 - 30 = 600 by 480 - 20 - 40 = 420, so the crop is written.
    s().AVSScreenCrop = "10,20,-30,-40";
    ExpectGolden("crop.avs", Write(Path("a.mp4")));

    // No crop is written when nothing is cut, when no width remains (640 - 320 - 320 = 0), when no
    // height remains (480 - 240 - 240 = 0), or when there are fewer than four numbers.
    for (const char* crop : {"0,0,-0,-0", "320,0,-320,-0", "0,240,-0,-240", "10,10"}) {
        s().AVSScreenCrop = crop;
        EXPECT_FALSE(HasLine(Write(Path("a.mp4")), "VideoCrop()")) << crop;
    }
}

TEST_F(OverlayScript, MusicShareIsCappedAndSplitInTwoDecimals) {
    Touch("music.mp3");
    s().AVSAudioReplace = true;
    s().AVSAudioReplaceFileName = Path("music.mp3");
    s().AVSAudioReplaceVolume = 150;
    ExpectGolden("music.avs", Write(Path("a.mp4")));
    // Writing the script also changes the setting: the capped value is stored back.
    EXPECT_EQ(s().AVSAudioReplaceVolume, 100);

    s().AVSAudioReplaceVolume = 30;
    // A share of 30 gives the music 0.30 and leaves 0.70 for the source's own sound.
    EXPECT_TRUE(HasLine(Write(Path("a.mp4")), "MixAudio(a, b, 0.70, 0.30)"));

    s().AVSAudioReplaceFileName = Path("gone.mp3");
    s().AVSAudioReplaceVolume = 150;
    EXPECT_FALSE(HasLine(Write(Path("a.mp4")), "BackMusic()"));
    EXPECT_EQ(s().AVSAudioReplaceVolume, 150);  // only lowered when the music is used
}

TEST_F(OverlayScript, FlipLeavesAnEmptyLineBeforeReturn) {
    s().AVSFlip = 1;
    ExpectGolden("flip.avs", Write(Path("a.mp4")));
    s().AVSFlip = 2;
    std::vector<std::string> lines = Write(Path("a.mp4"));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[3], "FlipVertical()");
    EXPECT_EQ(lines[4], "");
    // A value other than 1 or 2 adds no flip and no empty line, so the script is the plain one
    // again.
    s().AVSFlip = 3;
    ExpectGolden("plain_source.avs", Write(Path("a.mp4")));
}

TEST_F(OverlayScript, SubtitlesWithThePlugInAreConvertedToTheFixedNames) {
    Touch("VSFilter.dll");
    Touch("a.srt", kSrt);
    // The upper case extension has to be recognised like the lower case one.
    Touch("all.SRT", kSrt);
    s().AVSVSFilterPath = Path("VSFilter.dll");
    s().AVSEnableSubtitle = true;
    s().AVSEnableSubtitleFormat = true;
    s().AVSOverallSubtitle = Path("all.SRT");
    // The user's output naming and an older file of the same name must not
    // change what the script loads.
    s().FileNameSuffix = "srt";
    WriteBytes(Base() + "1.ssa", "stale");

    ExpectGolden("subtitles_plugin.avs", Write(Path("a.mp4")));
    // The number after the base tells the files apart: 1 for the source's own subtitle, 2 for the
    // overall one and 3 for the captions.
    EXPECT_EQ(FFmpegXTestAccess::SubtitleFile(engine), Base() + "1.ssa");
    EXPECT_EQ(FFmpegXTestAccess::OverallSubtitleFile(engine), Base() + "2.ssa");
    for (const std::string& f : {Base() + "1.ssa", Base() + "2.ssa"}) {
        const std::string ssa = ReadBytes(f);
        EXPECT_NE(ssa.find("[Script Info]"), std::string::npos) << f;
        EXPECT_NE(ssa.find("Hello"), std::string::npos) << f;
    }
    // The stale file has to be overwritten under its own name. A numbered copy or a file named
    // after the suffix would be one the script does not load.
    EXPECT_FALSE(Exists(Base() + "1(1).ssa"));
    EXPECT_FALSE(Exists(Base() + "1.srt"));
}

TEST_F(OverlayScript, SubtitlesUnconvertedAndTheirFallbacks) {
    Touch("VSFilter.dll");
    s().AVSVSFilterPath = Path("VSFilter.dll");
    // AVSEnableSubtitleFormat stays off, so a subtitle is loaded from where it lies and no 1.ssa
    // is made.
    s().AVSEnableSubtitle = true;
    const std::string load = "LoadPlugin(\"" + Path("VSFilter.dll") + "\")";

    // nothing beside the source: the plug-in alone
    std::vector<std::string> lines = Write(Path("a.mp4"));
    EXPECT_EQ(lines[3], load);
    EXPECT_EQ(lines[4], "return last");

    Touch("a.sub");
    lines = Write(Path("a.mp4"));
    EXPECT_EQ(lines[4], "TextSub(\"" + Path("a.sub") + "\")");

    // a.sub is still there, so this also shows that the .ass file is preferred, even with a
    // language part in its name.
    Touch("a.chs.ass", "[Script Info]\r\n");
    lines = Write(Path("a.mp4"));
    EXPECT_EQ(lines[4], "TextSub(\"" + Path("a.chs.ass") + "\")");
    EXPECT_FALSE(Exists(Base() + "1.ssa"));
}

TEST_F(OverlayScript, OverallSubtitleByExtension) {
    Touch("VSFilter.dll");
    s().AVSVSFilterPath = Path("VSFilter.dll");
    const std::string load = "LoadPlugin(\"" + Path("VSFilter.dll") + "\")";
    struct Row {
        const char* name;
        const char* line;  // "" for none
    };
    // The extension picks the call, again regardless of case. An overall .sub goes to VobSub,
    // while the one found beside the source in the test above goes to TextSub. An .idx file gives
    // no call, and then the plug-in is not loaded either.
    const Row rows[] = {{"all.SRT", "TextSub"}, {"all.lrc", "TextSub"}, {"all.sub", "VobSub"}, {"all.idx", ""}};
    for (const Row& r : rows) {
        Touch(r.name);
        s().AVSOverallSubtitle = Path(r.name);
        const std::vector<std::string> lines = Write(Path("a.mp4"));
        if (*r.line) {
            // the plug-in is loaded for the overall subtitle too
            EXPECT_EQ(lines[3], load) << r.name;
            EXPECT_EQ(lines[4], std::string(r.line) + "(\"" + Path(r.name) + "\")") << r.name;
        } else {
            EXPECT_EQ(lines[3], "return last") << r.name;
        }
    }
}

TEST_F(OverlayScript, SubtitlesWithoutThePlugInAreLeftOut) {
    Touch("a.srt", kSrt);
    Touch("all.srt", kSrt);
    s().AVSEnableSubtitle = true;
    s().AVSOverallSubtitle = Path("all.srt");
    s().AVSSubtitleEnableLogo = true;
    s().AVSSubtitleStringLogo = "logo";
    // No path and a path to a file that does not exist count the same: own subtitle, overall
    // subtitle and logo text are all dropped, and no caption file is made.
    for (const std::string& plugin : {std::string(), Path("VSFilter.dll")}) {
        s().AVSVSFilterPath = plugin;
        ExpectGolden("plain_source.avs", Write(Path("a.mp4")));
        EXPECT_FALSE(Exists(Base() + "3.ssa"));
    }
}

TEST_F(OverlayScript, EachCaptionKind) {
    Touch("VSFilter.dll");
    s().AVSVSFilterPath = Path("VSFilter.dll");
    s().AVSSubtitleEnableTitle = true;
    s().AVSSubtitleStringTitle = "title";
    // the title alone makes no caption file for the script
    ExpectGolden("plain_source.avs", Write(Path("a.mp4")));

    struct Row {
        bool logo, logoText, banner, bannerText, captions;
    };
    // A caption needs both its switch and its text. The fourth row has switches without text, the
    // fifth text without switches; neither makes captions.
    const Row rows[] = {
        {true, true, false, false, true}, {false, false, true, true, true}, {true, true, true, true, true},
        {true, false, true, false, false}, {false, true, false, true, false},
    };
    for (const Row& r : rows) {
        // The file of the previous row has to go, or it could pass for one written by this row.
        std::remove((Base() + "3.ssa").c_str());
        s().AVSSubtitleEnableLogo = r.logo;
        s().AVSSubtitleStringLogo = r.logoText ? "logo" : "";
        s().AVSSubtitleEnableBanner = r.banner;
        s().AVSSubtitleStringBanner = r.bannerText ? "banner" : "";
        const std::vector<std::string> lines = Write(Path("a.mp4"));
        if (r.captions) {
            // One golden serves all three combinations, because the script only loads 3.ssa; what
            // differs is inside that file, which is read below.
            ExpectGolden("captions.avs", lines);
            EXPECT_EQ(FFmpegXTestAccess::CaptionFile(engine), Base() + "3.ssa");
            const std::string caption = ReadBytes(Base() + "3.ssa");
            EXPECT_EQ(caption.rfind("0\r\n", 0), 0u);
            if (r.logo) {
                EXPECT_NE(caption.find("logo"), std::string::npos);
            }
            if (r.banner) {
                EXPECT_NE(caption.find("banner"), std::string::npos);
            }
        } else {
            ExpectGolden("plain_source.avs", lines);
        }
    }
}

TEST_F(OverlayScript, InsertedClipPictureLogoRectangleAndUserLines) {
    Touch("clip.mp4");
    Touch("pic.png");
    Touch("logo.png");
    // All inserts are on at once, so the golden also fixes the order in which their parts appear
    // in the script.
    s().AVSLayOver = true;
    s().AVSLayOverRect = "10,20,100,50";
    s().AVSLayOverColor = "336699";
    s().AVSInsertVideo = true;
    s().AVSInsertVideoFileName = Path("clip.mp4");
    // A position between the ends; 0 and 100 are covered by the next test.
    s().AVSInsertVideoPosition = 55;
    s().AVSInsertImage = true;
    s().AVSInsertImageFileName = Path("pic.png");
    s().AVSInsertImagePosition = 0;
    s().AVSInsertImageTime = 5;
    s().AVSLogoImage = true;
    s().AVSLogoImageFileName = Path("logo.png");
    s().AVSLogoImagePosition = "10x20";
    // The setting holds a backslash followed by an n, not a real line break.
    s().AVSUserScript = "a\\nb";
    ExpectGolden("inserts.avs", Write(Path("a.mp4")));
}

TEST_F(OverlayScript, InsertPositionsAndSwitchedOffInserts) {
    Touch("clip.mp4");
    Touch("pic.png");
    s().AVSInsertVideo = true;
    s().AVSInsertVideoFileName = Path("clip.mp4");
    s().AVSInsertVideoPosition = 100;
    std::vector<std::string> lines = Write(Path("a.mp4"));
    // At 100 the dissolve runs from a to b, at 0 from b to a. Both overlap by int(a.Framerate)
    // frames, about one second.
    EXPECT_TRUE(HasLine(lines, "Dissolve(a,b,int(a.Framerate))"));
    s().AVSInsertVideoPosition = 0;
    EXPECT_TRUE(HasLine(Write(Path("a.mp4")), "Dissolve(b,a,int(a.Framerate))"));

    // File name and position stay set, so the switch alone has to keep the clip out.
    s().AVSInsertVideo = false;
    s().AVSInsertImage = true;
    s().AVSInsertImageFileName = Path("pic.png");
    s().AVSInsertImageTime = 0;  // no time: no picture
    ExpectGolden("plain_source.avs", Write(Path("a.mp4")));
    s().AVSLayOver = true;  // the empty rectangle is off
    ExpectGolden("plain_source.avs", Write(Path("a.mp4")));
}

TEST_F(OverlayScript, PathsThatWouldBreakTheScriptAreRefused) {
    std::vector<std::string> errors;
    engine.StatusChange.Connect([&](std::int32_t status, const std::string& text) {
        if (status == Error) errors.push_back(text);
    });
    Touch("m.mp3");
    // A quote in a source, a line feed in the second of two sources, and a quote in the music
    // path. None of these files exists. A missing music file is normally just left out, so the
    // refusal does not depend on the file being there.
    const std::function<void()> cases[] = {
        [&] { FFmpegXTestAccess::WriteScript(engine, Path("a\"b.mp4"), Script(), 0, 0); },
        [&] { FFmpegXTestAccess::WriteScript(engine, Path("a.mp4") + "|" + Path("x\n.mp4"), Script(), 0, 0); },
        [&] {
            s().AVSAudioReplace = true;
            s().AVSAudioReplaceFileName = Path("m.mp3\"),x(\"");
            FFmpegXTestAccess::WriteScript(engine, Path("a.mp4"), Script(), 0, 0);
        },
    };
    for (const auto& run : cases) {
        // Removes any script left by an earlier run, so the check below tells whether this case
        // wrote one.
        std::remove(Script().c_str());
        errors.clear();
        run();
        EXPECT_FALSE(Exists(Script()));
        // Exactly one error per case, and its text has to stay on one line even where the path
        // holds a line feed.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("AviSynth"), std::string::npos);
        EXPECT_EQ(errors[0].find('\n'), std::string::npos);
    }
}

}  // namespace
