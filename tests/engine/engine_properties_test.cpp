/*
 * Exercises an FFmpegX object without a form or window: how its properties store and read values,
 * how its description is saved and restored, what its construction and destruction do, and which
 * checks stop a job before it starts. Setters write the output settings, while several getters of
 * the same name read the values of the source, so the tests look at both sides through
 * FFmpegXTestAccess. Recorder gathers the StatusChange reports, and a PropertyBag carries the
 * description from one engine to another.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/ffmpegx.h"
#include "engine/engine_file_services.h"
#include "tests/support/engine_test_access.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;
using vyx::testing::TempDir;

namespace {
// Keeps the reports in order as pairs of status and text. The connected lambda holds this object's
// address, so a Recorder must stay where it was built and be alive whenever the engine reports.
struct Recorder {
    std::vector<std::pair<int, std::string>> status;
    explicit Recorder(FFmpegX& e) {
        e.StatusChange.Connect([this](int s, const std::string& t) { status.emplace_back(s, t); });
    }
};
}  // namespace

TEST(EngineProperties, NormalisingWrites) {
    FFmpegX e;
    e.SetVideoCodec("  LibX264  ");
    e.SetAudioCodec(" AAC");
    e.SetSubtitleCodec("Mov_Text ");
    e.SetForceFormat("  MP4 ");
    e.SetVideoSize("640X480");
    e.SetImageSize("50%X");
    e.SetAdditionalScripts("  -bf 2  ");
    e.SetAdditionalPass1Scripts(" -pass 1 ");
    e.SetFileNameSuffix(" Keep ");
    e.SetCommandLine("  as is  ");
    // Read from the settings because a getter such as VideoCodec returns the source's value, not
    // the one just written.
    const EngineSettings& s = FFmpegXTestAccess::Settings(e);
    // Codec and format names are trimmed and put in lower case, sizes are put in lower case, and
    // scripts are only trimmed. The suffix and the command line stay exactly as written, since
    // blanks and capitals there are the caller's choice.
    const std::pair<std::string, std::string> table[] = {
        {s.VideoCodec, "libx264"},      {s.AudioCodec, "aac"},
        {s.SubtitleCodec, "mov_text"},  {s.ForceFormat, "mp4"},
        {s.VideoSize, "640x480"},       {s.ImageSize, "50%x"},
        {s.AdditionalScripts, "-bf 2"}, {s.AdditionalPass1Scripts, "-pass 1"},
        {s.FileNameSuffix, " Keep "},   {s.CommandLine, "  as is  "},
    };
    for (const auto& [got, want] : table) EXPECT_EQ(got, want);
    EXPECT_EQ(e.ForceFormat(), "mp4");
}

TEST(EngineProperties, SourceValuesAreReadOutputValuesAreWritten) {
    FFmpegX e;
    // Source values are planted before the writes and differ from them, so a setter that touched
    // the wrong side would show up in the getters below.
    FFmpegXTestAccess::Source(e).VideoCodec = "h264(High)";
    FFmpegXTestAccess::Source(e).FrameRate = 23.98f;
    FFmpegXTestAccess::Source(e).AudioSampleRate = 44100;
    FFmpegXTestAccess::Source(e).AudioChannels = 5.1f;
    e.SetVideoCodec("MPEG4");
    e.SetFrameRate(25);
    e.SetAudioSampleRate(22050);
    e.SetAudioChannels(1);
    EXPECT_EQ(e.VideoCodec(), "h264(High)");
    EXPECT_FLOAT_EQ(e.FrameRate(), 23.98f);
    EXPECT_EQ(e.AudioSampleRate(), 44100);
    EXPECT_FLOAT_EQ(e.AudioChannels(), 5.1f);
    // The written values did arrive, normalised as usual, on the output side.
    EXPECT_EQ(FFmpegXTestAccess::Settings(e).VideoCodec, "mpeg4");
    EXPECT_EQ(FFmpegXTestAccess::Settings(e).AudioSampleRate, 22050);
    // AudioQuality is held as a Single and read back whole.
    e.SetAudioQuality(-7);
    EXPECT_EQ(e.AudioQuality(), -7);
    // Numbers are stored unchecked.
    e.SetImageQuality(-500);
    EXPECT_EQ(e.ImageQuality(), -500);
    e.SetStatusRefreshInterval(0);
    EXPECT_EQ(e.StatusRefreshInterval(), 0);
}

TEST(EngineProperties, ValueAndMaxReadRules) {
    FFmpegX e;
    // A caller that divides by Max on a fresh engine therefore has no zero divisor.
    EXPECT_FLOAT_EQ(e.Max(), 1.0f);  // a stored end of 0 reads 1
    EXPECT_EQ(e.TwoPassStatus(), "0");
    EngineSettings& s = FFmpegXTestAccess::Settings(e);
    // A position past the end reads as 0 and is not clamped to the end: 12 of 10 gives 0, while
    // 7.5 of 10 below is returned unchanged.
    s.Value = 12;
    s.Max = 10;
    EXPECT_FLOAT_EQ(e.Value(), 0.0f);
    EXPECT_FLOAT_EQ(e.Max(), 10.0f);
    s.Value = 7.5f;
    EXPECT_FLOAT_EQ(e.Value(), 7.5f);
    // The text is stored but stays hidden for as long as the engine has no Filename.
    s.FileInfo = "12.34MB";
    EXPECT_EQ(e.FileInfo(), "");  // no Filename yet
}

TEST(EngineProperties, FilenameWrites) {
    TempDir dir;
    FFmpegX e;
    Recorder rec(e);
    // An empty name is ignored altogether: no report and no change to the stored name.
    e.SetFilename("");
    EXPECT_TRUE(rec.status.empty());
    EXPECT_EQ(e.Filename(), "");

    EngineSettings& s = FFmpegXTestAccess::Settings(e);
    // Leftovers of an earlier source. A new name must clear the progress and the stream values, or
    // they would be shown for the wrong file.
    s.Value = 3;
    s.Max = 9;
    s.StreamInfo = "old";
    s.DefaultAudioStream = "0.1";
    s.SourceFormat = "avi";
    // Several sources are joined with "|". Neither file exists here, yet the text is stored and
    // reported as given; a missing source is only refused when a job starts.
    const std::string joined = dir.file("a.avi") + "|" + dir.file("b.avi");
    e.SetFilename(joined);
    EXPECT_EQ(e.Filename(), joined);
    ASSERT_EQ(rec.status.size(), 1u);
    EXPECT_EQ(rec.status[0], std::make_pair(5, joined));
    EXPECT_EQ(e.Status(), 5);
    EXPECT_EQ(s.Value, 0);
    EXPECT_EQ(s.Max, 0);
    EXPECT_EQ(e.StreamInfo(), "");
    EXPECT_EQ(e.DefaultAudioStream(), "");

    // A bare drive: no probe, stream ids emptied, other source values kept.
    e.SetFilename("D:");
    // The planted "avi" has outlived both writes, the joined name as well as the drive.
    EXPECT_EQ(e.SourceFormat(), "avi");
    EXPECT_EQ(rec.status.back(), std::make_pair(5, std::string("D:")));
}

TEST(EngineProperties, OutputDirWrites) {
    FFmpegX e;
    Recorder rec(e);
    e.SetOutputDir("");
    EXPECT_TRUE(rec.status.empty());
    e.SetOutputDir("/no/such/folder");  // stored; the job checks it
    EXPECT_EQ(e.OutputDir(), "/no/such/folder/");
    e.SetOutputDir("/out/");
    EXPECT_EQ(e.OutputDir(), "/out/");
    // Four writes but two reports, because the empty ones, before and after a folder was set, do
    // nothing.
    ASSERT_EQ(rec.status.size(), 2u);
    EXPECT_EQ(rec.status[1], std::make_pair(5, std::string("/out/")));
    e.SetOutputDir("");
    EXPECT_EQ(e.OutputDir(), "/out/");
}

TEST(EngineProperties, PriorityAndIntervalMarkTheDescription) {
    FFmpegX e;
    EXPECT_FALSE(e.DescriptionChanged());
    e.SetPriority(64);  // the current value: nothing happens
    EXPECT_FALSE(e.DescriptionChanged());
    // The codec is not part of the saved description, so changing it leaves the mark alone.
    e.SetVideoCodec("x");
    EXPECT_FALSE(e.DescriptionChanged());
    e.SetPriority(32);
    EXPECT_TRUE(e.DescriptionChanged());
    EXPECT_EQ(e.Priority(), 32);
    PropertyBag bag;
    // Writing the description clears the mark, which lets the interval change below prove that it
    // sets the mark by itself.
    e.WriteProperties(bag);
    EXPECT_FALSE(e.DescriptionChanged());
    e.SetStatusRefreshInterval(250);
    EXPECT_TRUE(e.DescriptionChanged());
}

TEST(EngineLifecycle, ConstructionAgainstRestoredDefaults) {
    // There are two sets of starting values: those of construction, checked here, and those a
    // restore fills in for absent entries, checked below. They differ on purpose in these tests,
    // for example "0" against "FFFFFF" for the pad colour, so changing one set does not change the
    // other.
    FFmpegX built;
    EXPECT_EQ(built.VideoPadColor(), "0");
    EXPECT_EQ(built.MencSubtitleFontFileName(), "");
    EXPECT_EQ(built.MencSubtitleFontSize(), 0);
    EXPECT_EQ(built.MencSubtitleAlign(), 0);
    EXPECT_EQ(built.Priority(), 64);
    EXPECT_EQ(built.StatusRefreshInterval(), 500);
    EXPECT_TRUE(built.RemoveFileAfterCanceled());
    EXPECT_TRUE(built.UcaseNameSuffix());
    EXPECT_EQ(built.SubtitleEncodeFormat(), -1);
    EXPECT_EQ(built.AVSSubtitleAlignLogo(), 9);
    EXPECT_EQ(built.AVSSubtitleFontLogo(), "Trebuchet MS, 18, False, False, 0, False, False, 400");
    EXPECT_EQ(built.AVSScreenCrop(), "0,0,-0,-0");
    EXPECT_FALSE(built.Processing());

    FFmpegX restored;
    PropertyBag empty;
    // Reading an empty bag is not a no-op: absent entries are set to their restore defaults.
    restored.ReadProperties(empty);
    EXPECT_EQ(restored.VideoPadColor(), "FFFFFF");
    EXPECT_EQ(restored.MencSubtitleFontSize(), 4);
    EXPECT_EQ(restored.MencSubtitleAlign(), 2);
    EXPECT_EQ(restored.MencSubtitleFontFileName(), DefaultMencSubtitleFontFile());
    EXPECT_FALSE(restored.MencSubtitleFontFileName().empty());
    EXPECT_EQ(restored.AVSSubtitleTimeEndBanner(), "00:00:30,000");
    EXPECT_EQ(restored.VistrelThumbMatrix(), "3x5");
}

TEST(EngineLifecycle, SaveRestoreRoundTrip) {
    FFmpegX a;
    PropertyBag none;
    // Starts from the restore defaults, so that untouched values equal them and are left out of
    // the bag. A newly constructed engine still holds "0" as pad colour, which differs from the
    // default.
    a.ReadProperties(none);
    a.SetSubtitleEncodeFormat(1);
    a.SetPadBorder(1.7777f);
    a.SetPriority(16384);
    a.SetCustomFileName("名字 with blanks");
    a.SetOverwrite(true);
    a.SetRemoveFileAfterCanceled(false);
    a.SetAVSSubtitleAlignTitle(7);
    a.SetAVSSubtitleStringBanner("横幅|text");
    a.SetVideoCodec("libx264");  // not saved
    PropertyBag bag;
    a.WriteProperties(bag);
    // Values equal to their default are not kept in the description.
    EXPECT_FALSE(bag.Contains("VideoPadColor"));
    EXPECT_FALSE(bag.Contains("VideoCodec"));
    ASSERT_TRUE(bag.Contains("SubtitleEncodeFormat"));
    // Compares the stored type along with the number: the entry is a 32-bit integer, not text.
    EXPECT_EQ(*bag.Find("SubtitleEncodeFormat"), vyx::platform::ui::PropertyValue(std::int32_t{1}));

    FFmpegX b;
    b.ReadProperties(bag);
    EXPECT_EQ(b.SubtitleEncodeFormat(), 1);
    EXPECT_FLOAT_EQ(b.PadBorder(), 1.7777f);
    EXPECT_EQ(b.Priority(), 16384);
    EXPECT_TRUE(b.Overwrite());
    EXPECT_FALSE(b.RemoveFileAfterCanceled());
    EXPECT_EQ(b.AVSSubtitleAlignTitle(), 7);
    EXPECT_EQ(b.AVSSubtitleStringBanner(), "横幅|text");
    // This entry was left out of the bag, so it comes back from the default. Saving and restoring
    // must use the same default, or an omitted value would return as a different one.
    EXPECT_EQ(b.VideoPadColor(), "FFFFFF");
    EXPECT_EQ(FFmpegXTestAccess::Settings(b).CustomFileName, "名字 with blanks");
    EXPECT_EQ(FFmpegXTestAccess::Settings(b).VideoCodec, "");
    EXPECT_FALSE(b.DescriptionChanged());  // restore is no change
}

TEST(EngineLifecycle, BadStoredEntriesFallBackSafely) {
    PropertyBag bag;
    // The entries are written as text where numbers or a flag are expected. The last argument is
    // the default, and it differs from each value here, because an entry equal to its default
    // would not be kept.
    bag.WriteProperty("Priority", std::string("abc"), std::string());
    bag.WriteProperty("MencSubtitleAlign", std::string(" 5 "), std::string());
    bag.WriteProperty("Refresh", std::string("True"), std::string());
    bag.WriteProperty("PadBorder", std::string("1.5x"), std::string());
    FFmpegX e;
    e.ReadProperties(bag);
    // An entry that is present but unreadable gives 0, not the 64 of a new engine.
    EXPECT_EQ(e.Priority(), 0);  // no number
    EXPECT_EQ(e.MencSubtitleAlign(), 5);
    EXPECT_TRUE(e.Refresh());
    // The leading number is used and the rest dropped: "1.5x" gives 1.5. In the same way the
    // blanks around " 5 " do no harm.
    EXPECT_FLOAT_EQ(e.PadBorder(), 1.5f);
}

TEST(EngineLifecycle, ShowResizeAndTermination) {
    std::string base;
    {
        // The inner block makes the destructor run before the checks at the end, while base keeps
        // the path for them.
        FFmpegX e;
        base = e.TempFileBase();
        ASSERT_FALSE(base.empty());
        EXPECT_TRUE(FileExists(base));
        EXPECT_NE(base.find("/VYX"), std::string::npos);
        e.Show();
        EXPECT_FALSE(e.Visible());
        // The requested size is ignored in both directions, too large and too small.
        e.Resize(9000, 15);
        EXPECT_EQ(e.Width(), 480);
        EXPECT_EQ(e.Height(), 480);
        // The script files of a job are deleted with the base file.
        WriteText("x", base + ".avs", false);
        WriteText("x", base + "2.ssa", false);
    }
    // Destruction alone removes the files; no Release or other call came before it.
    EXPECT_FALSE(FileExists(base));
    EXPECT_FALSE(FileExists(base + ".avs"));
    EXPECT_FALSE(FileExists(base + "2.ssa"));
}

TEST(EngineJob, IdleCancelAndFailedChecks) {
    TempDir dir;
    FFmpegX e;
    Recorder rec(e);
    // Cancelling with no job running is answered by a status report and leaves no request behind
    // that a later job could find.
    e.CancelProcess();
    ASSERT_EQ(rec.status.size(), 1u);
    EXPECT_EQ(rec.status[0], std::make_pair(3, std::string("尚未执行任务")));
    EXPECT_FALSE(e.CancelRequested());

    rec.status.clear();
    // From here one obstacle is removed at a time, following the order of the job's checks: source
    // set, source present, output folder present, core program usable. Each refused start gives
    // exactly one report.
    e.StartProcess();  // no source
    ASSERT_EQ(rec.status.size(), 1u);
    EXPECT_EQ(rec.status[0], std::make_pair(3, std::string("未设置原始来源文件!")));
    EXPECT_FALSE(e.Processing());
    // The start time is filled in even though the job was refused.
    EXPECT_EQ(e.StartTime().size(), 8u);

    e.SetFilename(dir.file("missing.avi"));
    // SetFilename and SetOutputDir report too, so the list is emptied after the setters to count
    // only what StartProcess sends.
    rec.status.clear();
    e.StartProcess();
    ASSERT_EQ(rec.status.size(), 1u);
    EXPECT_EQ(rec.status[0].second, "不能找到原始来源文件!");

    const std::string src = dir.file("a.avi");
    // One line of text is enough, since the start reaches the later checks without the source
    // being real media.
    WriteText("x", src, false);
    e.SetFilename(src);
    e.SetOutputDir(dir.file("gone"));
    rec.status.clear();
    e.StartProcess();
    ASSERT_EQ(rec.status.size(), 1u);
    EXPECT_EQ(rec.status[0].second, "不存在的输出路径!");

    // With source and folder now valid, the core path is the only thing left to fail.
    e.SetOutputDir(dir.path());
    e.SetCore(dir.file("no-tool"));
    rec.status.clear();
    e.StartProcess();
    ASSERT_EQ(rec.status.size(), 1u);
    EXPECT_EQ(rec.status[0], std::make_pair(3, std::string("无法设置转换核心程序!")));
    EXPECT_FALSE(e.Processing());
}
