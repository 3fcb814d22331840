// The stored settings as the engine receives them before a media task: the
// ordered writes for an empty and a full store, the rules as tables, and a
// real engine probing a generated clip.
#include <cmath>
#include <map>

#include "engine/ffmpegx.h"
#include "taskrun_fixture.h"

namespace taskruntest {
namespace {

using modMain::Program;
using vyx::taskrun::TaskTransfer;
using Calls = std::vector<std::string>;

// Each test stores settings, runs one transfer and reads the setter calls that the fake engine
// recorded as "SetName=value". The fake's core already equals the wanted one, so the full lists
// below contain no SetCore.
class Transfer : public TaskRunTest {
protected:
    void SetUp() override {
        TaskRunTest::SetUp();
        // The transfer names its task by list index, and index 0 has to be a real row because
        // stream choices are read from it.
        taskList->AddItem("", "t");
        fake.state.Core = "/usr/bin/ffmpeg";
    }
    // Removes the whole settings key, so the next transfer sees an empty store and not the
    // previous row's value.
    void Reset() { modRegistry::DeleteSetting(modRegistry::HKEY_CURRENT_USER, Program().SettingsKeyPath); }
    // Clears the recorded calls but not the engine's state, so a value set by an earlier transfer
    // is still in the fake when the next one runs.
    void Go(const std::string& mode = "mp4", const std::string& path = "/tmp/a.mp4", const std::string& joined = "") {
        fake.calls.clear();
        run->TransferEngineSettings(TaskTransfer{0, mode, path, joined});
    }
    // The value of the last write of a property; "<none>" when not written.
    std::string Written(const std::string& property) const {
        // The equals sign is part of the prefix so that a name cannot match a longer one: without
        // it "SetVideoPad" would also fit "SetVideoPadTop". Searching from the back finds the
        // value that was in force at the end.
        const std::string prefix = "Set" + property + "=";
        for (auto it = fake.calls.rbegin(); it != fake.calls.rend(); ++it)
            if (it->rfind(prefix, 0) == 0) return it->substr(prefix.size());
        return "<none>";
    }
};

// These values stand for keys that do not exist, which is not the same as keys holding an empty
// text. A missing MaxThreads gives 4, while a stored empty one gives 0. The bitrate default fills
// both VideoBitRate and VideoVBR with 5, as a stored "5vbr" does.
const Calls kEmptyStore = {
    "SetRefresh=False", "SetOnlyUseExtCommandLine=False", "SetFilename=/tmp/a.mp4", "ClearOutputDir",
    "SetFileNameSuffix=", "SetFileNameAddStringBefore=", "SetFileNameAddStringAfter=", "SetMaxThreads=4",
    "SetOverwrite=False", "SetRemoveFileAfterCanceled=True", "SetStatusRefreshInterval=500", "SetLog=False",
    "SetPriority=64", "SetTwopass=False", "SetVideoSize=", "SetVideoCodec=", "SetVideoBitRate=5", "SetVideoVBR=5",
    "SetFrameRate=23", "SetVideoAspect=0", "SetPadBorder=0", "SetDeinterlace=False", "SetDisableVideo=False",
    "SetVideoCropTop=0", "SetVideoCropBottom=0", "SetVideoCropLeft=0", "SetVideoCropRight=0", "SetVideoPadTop=0",
    "SetVideoPadBottom=0", "SetVideoPadLeft=0", "SetVideoPadRight=0", "SetVideoPadColor=0",
    "SetMultiVideoTrackSupport=False", "SetAudioCodec=", "SetAudioBitRate=128", "SetAudioQuality=0",
    "SetAudioSampleRate=0", "SetAudioChannels=0", "SetAudioVolume=0", "SetDisableAudio=False",
    "SetMultiAudioTrackSupport=False", "SetSubtitleCodec=禁用字幕", "SetSubtitleLanguage=", "SetSubtitleFourccTag=",
    "SetSubtitleBitstreamFilter=", "SetDisableSubtitle=True", "SetSubtitleEncodeFormat=1",
    "SetMultiSubtitleTrackSupport=False", "SetTimeStamp=False", "SetCopyTimeStamps=False", "SetStrict=5",
    "Setx264QualityMode=0", "SetAdditionalScripts=", "SetImageSize=", "SetImageQuality=85", "SetMetaData_Title=",
    "SetMetaData_Author=", "SetMetaData_Copyright=VYX", "SetVistrel=False", "SetVistrelThumbMatrix=3x5",
    "SetVistrelThumbSpacing=8", "SetVistrelMaxWidth=320", "SetVistrelForeColor=202020",
    "SetVistrelBackColor=FFFFFF", "SetVistrelCommentString=Copyright 2026 VYX Screenshot",
    "SetVistrelShowTimeString=True",
};

// Comparing the whole list pins the order and also proves that nothing else was written.
TEST_F(Transfer, AnEmptyStoreGivesTheDefaultsInTableOrder) {
    Go();
    EXPECT_EQ(fake.calls, kEmptyStore);
}

// The odd numbers show how texts are read: "2.5" becomes 2 and "3.5" becomes 4, since halves go to
// the even neighbour, "&H10" is 16, "1,5" stops at the comma and an empty text is 0. "4aq" fills
// both AudioBitRate and AudioQuality. The spacing "12px" is not a plain number, so no
// SetVistrelThumbSpacing appears in the expected list.
TEST_F(Transfer, AFullStoreInTableOrder) {
    const std::map<std::string, std::string> store = {
        {"FileSuffix", "mkv"}, {"FileNameAddStringBefore", "pre_"}, {"FileNameAddStringAfter", "_post"},
        {"MaxThreads", "2.5"}, {"FileExistsOverwrite", "是"}, {"RemoveFileAfterCanceled", "否"},
        {"StatusRefreshInterval", "250"}, {"Log", "是"}, {"ThreadPriority", "3"}, {"Twopass", "是"},
        {"VideoSize", "640x480"}, {"VideoCodec", "libx264"}, {"VideoBitrate", "1500"}, {"VideoFrame", "29.97"},
        {"VideoAspect", "16:9"}, {"VideoPadBorder", "4/3"}, {"Deinterlace", "是"}, {"VideoCropTop", "8"},
        {"VideoCropBottom", "2.5"}, {"VideoCropLeft", "3.5"}, {"VideoCropRight", "&H10"}, {"VideoPadTop", "1,5"},
        {"VideoPadBottom", "0"}, {"VideoPadLeft", ""}, {"VideoPadRight", "5vbr"}, {"VideoPadColor", "FF00FF"},
        {"MultiVideoTrackSupport", "是"}, {"AudioCodec", "禁用音频"}, {"AudioBitrate", "4aq"},
        {"AudioSample", "44100"}, {"AudioChannels", "1"}, {"AudioVolume", "120%"}, {"MultiAudioTrackSupport", "是"},
        {"SubtitleCodec", "mov_text"}, {"SubtitleLang", "chi"}, {"SubtitleTag", "tx3g"}, {"SubtitleSbsf", "x"},
        {"SubtitleEncodeFormat", "Unicode big endian"}, {"MultiSubtitleTrackSupport", "是"}, {"TimeStamp", "是"},
        {"CopyTimeStamps", "是"}, {"x264QualityMode", "恒定量化模式"}, {"AdditionalScripts", "-threads 2"},
        {"ImageSize", "320x240"}, {"ImageQuality", "90"}, {"InfoTitle", "标题"}, {"InfoAuthor", "me"},
        {"InfoCopyright", "c"}, {"AVSEnable", "是"}, {"Vistrel", "是"}, {"VistrelThumbMatrix", "4x4"},
        {"VistrelThumbSpacing", "12px"}, {"VistrelMaxWidth", "400"}, {"VistrelForeColor", "000000"},
        {"VistrelBackColor", "EEEEEE"}, {"VistrelCommentString", "注释"}, {"VistrelShowTimeString", "否"},
    };
    // The map hands out its keys in sorted order, which differs from the expected order of calls,
    // so that order must come from the transfer and not from the store.
    for (const auto& [k, v] : store) Put(k, v);
    // Given without a trailing slash; the transfer adds it, and SetOutputDir takes the place of
    // ClearOutputDir.
    window.fields[3] = "/out";
    Go("mp4/me", "/tmp/b.mkv");
    const Calls expected = {
        "SetRefresh=False", "SetOnlyUseExtCommandLine=False", "SetFilename=/tmp/b.mkv", "SetOutputDir=/out/",
        "SetFileNameSuffix=MKV", "SetFileNameAddStringBefore=pre_", "SetFileNameAddStringAfter=_post",
        "SetMaxThreads=2", "SetOverwrite=True", "SetRemoveFileAfterCanceled=False", "SetStatusRefreshInterval=250",
        "SetLog=True", "SetPriority=32768", "SetTwopass=True", "SetVideoSize=640x480", "SetVideoCodec=libx264",
        "SetVideoBitRate=1500", "SetVideoVBR=0", "SetFrameRate=29.97", "SetVideoAspect=1.777778",
        "SetPadBorder=1.333333", "SetDeinterlace=True", "SetDisableVideo=False", "SetVideoCropTop=8",
        "SetVideoCropBottom=2", "SetVideoCropLeft=4", "SetVideoCropRight=16", "SetVideoPadTop=1",
        "SetVideoPadBottom=0", "SetVideoPadLeft=0", "SetVideoPadRight=5", "SetVideoPadColor=FF00FF",
        "SetMultiVideoTrackSupport=True", "SetAudioCodec=禁用音频", "SetAudioBitRate=4", "SetAudioQuality=4",
        "SetAudioSampleRate=44100", "SetAudioChannels=1", "SetAudioVolume=120", "SetDisableAudio=True",
        "SetMultiAudioTrackSupport=True", "SetSubtitleCodec=mov_text", "SetSubtitleLanguage=chi",
        "SetSubtitleFourccTag=tx3g", "SetSubtitleBitstreamFilter=x", "SetDisableSubtitle=False",
        "SetSubtitleEncodeFormat=3", "SetMultiSubtitleTrackSupport=True", "SetTimeStamp=True",
        "SetCopyTimeStamps=True", "SetStrict=5", "Setx264QualityMode=1", "SetAdditionalScripts=-threads 2",
        "SetImageSize=320x240", "SetImageQuality=90", "SetMetaData_Title=标题", "SetMetaData_Author=me",
        "SetMetaData_Copyright=c", "SetVistrel=True", "SetVistrelThumbMatrix=4x4", "SetVistrelMaxWidth=400",
        "SetVistrelForeColor=000000", "SetVistrelBackColor=EEEEEE", "SetVistrelCommentString=注释",
        "SetVistrelShowTimeString=False",
    };
    EXPECT_EQ(fake.calls, expected);
}

// One stored value and one checked property per row. A priority has to match a known index
// exactly: "2.5" gives the fallback 64 and is not rounded to 2. The "vbr" ending counts in either
// case, and "2.5VBR" gives 2. Two-pass needs both "是" and a video mode, so mp3 and jpg turn it
// off.
TEST_F(Transfer, PriorityQualityAndTwoPassRules) {
    const struct {
        const char* key;
        const char* value;
        const char* mode;
        const char* property;
        const char* written;
    } table[] = {
        {"ThreadPriority", "1", "mp4", "Priority", "16384"}, {"ThreadPriority", "2", "mp4", "Priority", "32"},
        {"ThreadPriority", "3", "mp4", "Priority", "32768"}, {"ThreadPriority", "4", "mp4", "Priority", "128"},
        {"ThreadPriority", "5", "mp4", "Priority", "256"},   {"ThreadPriority", "0", "mp4", "Priority", "64"},
        {"ThreadPriority", "", "mp4", "Priority", "64"},     {"ThreadPriority", "6", "mp4", "Priority", "64"},
        {"ThreadPriority", "2.5", "mp4", "Priority", "64"},  {"VideoBitrate", "5vbr", "mp4", "VideoBitRate", "5"},
        {"VideoBitrate", "5vbr", "mp4", "VideoVBR", "5"},    {"VideoBitrate", "1500", "mp4", "VideoVBR", "0"},
        {"VideoBitrate", "", "mp4", "VideoBitRate", "0"},    {"VideoBitrate", "", "mp4", "VideoVBR", "0"},
        {"VideoBitrate", "2.5VBR", "mp4", "VideoVBR", "2"},  {"AudioBitrate", "128", "mp4", "AudioQuality", "0"},
        {"AudioBitrate", "128", "mp4", "AudioBitRate", "128"}, {"Twopass", "是", "mp4", "Twopass", "True"},
        {"Twopass", "是", "mp4/me", "Twopass", "True"},     {"Twopass", "是", "mp3", "Twopass", "False"},
        {"Twopass", "是", "jpg", "Twopass", "False"},       {"Twopass", "yes", "mp4", "Twopass", "False"},
        {"SubtitleEncodeFormat", "ANSI", "mp4", "SubtitleEncodeFormat", "0"},
        {"SubtitleEncodeFormat", "utf8", "mp4", "SubtitleEncodeFormat", "0"},
        {"SubtitleEncodeFormat", "Unicode", "mp4", "SubtitleEncodeFormat", "2"},
        {"VistrelThumbSpacing", " 12 ", "mp4", "VistrelThumbSpacing", "12"},
        {"VistrelThumbSpacing", "2.5", "mp4", "VistrelThumbSpacing", "2"},
        {"VistrelThumbSpacing", "12px", "mp4", "VistrelThumbSpacing", "<none>"},
        {"VistrelThumbSpacing", "", "mp4", "VistrelThumbSpacing", "<none>"},
        {"AudioVolume", "50%", "mp4", "AudioVolume", "50"},
        {"MaxThreads", "", "mp4", "MaxThreads", "0"},
    };
    for (const auto& row : table) {
        // Without this a key from an earlier row, such as the bitrate, would still be stored when
        // later rows run.
        Reset();
        Put(row.key, row.value);
        Go(row.mode);
        EXPECT_EQ(Written(row.property), row.written) << row.key << "=" << row.value << " " << row.mode;
    }
}

// A ratio may be split by a colon, a slash or a small x; a capital X is not a separator and gives
// 0. Only the first two parts count, so "16x9x2" equals 16:9 and "3/2/7" is 1.5. A second part
// that is zero, empty or negative leads to no write at all. Hexadecimal is not read here, unlike
// in the crop fields: "&H10" gives 0.
TEST_F(Transfer, RatioTextsAndTheOnesThatLeaveTheValue) {
    const struct {
        const char* text;
        float value;  // NaN: not written
    } table[] = {
        {"16:9", 16.0f / 9.0f}, {"4/3", 4.0f / 3.0f}, {"1.85", 1.85f}, {" -2 ", -2.0f}, {"1e1", 10.0f},
        {"16X9", 0.0f},         {"", 0.0f},           {"abc", 0.0f},   {"16x9", 16.0f / 9.0f},
        {"16x9x2", 16.0f / 9.0f}, {"3/2/7", 1.5f},   {"16x0", NAN},   {"16/", NAN}, {"5:-1", NAN},
        {"&H10", 0.0f},
    };
    for (const char* key : {"VideoAspect", "VideoPadBorder"}) {
        // The stored key and the engine property differ for the border: VideoPadBorder is written
        // as PadBorder.
        const std::string property = std::string(key) == "VideoAspect" ? "VideoAspect" : "PadBorder";
        for (const auto& row : table) {
            Reset();
            Put(key, row.text);
            Go();
            // NaN marks the rows without a write, since 0 is a valid result, and isnan is needed
            // because NaN never compares equal. The other values go through the fake's own
            // formatter, so both sides of the comparison are rounded alike, as in 1.777778.
            const std::string expected =
                std::isnan(row.value) ? "<none>" : vyx::engine::FakeEngine::FakeText(row.value);
            EXPECT_EQ(Written(property), expected) << key << "=" << row.text;
        }
    }
    // A text that sets nothing keeps the earlier task's value.
    Reset();
    // The first transfer leaves 4:3 in the engine. The second has a zero divisor and writes
    // nothing, so the fake must still report 4:3.
    Put("VideoAspect", "4:3");
    Go();
    Put("VideoAspect", "16x0");
    Go();
    EXPECT_FLOAT_EQ(fake.VideoAspect(), 4.0f / 3.0f);
}

// The choices sit on the list rows: tag 1 holds the video map and tag 2 the audio map. When only
// one is chosen, the other is filled in from the engine's default stream, so the audio default "0"
// becomes "-map 0:0.1". A row without any choice adds nothing, and nothing is left over from the
// row before.
TEST_F(Transfer, StreamChoicesAreThisTasksOnly) {
    Put("AdditionalScripts", "-threads 2");
    fake.state.DefaultVideoStream = "0";
    fake.state.DefaultAudioStream = "0";
    taskList->AddItem("", "second");
    taskList->SetTag1Comment(0, "-map 0:0.0");
    // Called directly because Go always passes index 0, and this test has to switch between two
    // rows.
    run->TransferEngineSettings(TaskTransfer{0, "mp4", "/tmp/a.mp4", ""});
    EXPECT_EQ(Written("AdditionalScripts"), "-threads 2 -map 0:0.0 -map 0:0.1");
    fake.calls.clear();
    run->TransferEngineSettings(TaskTransfer{1, "mp4", "/tmp/b.mp4", ""});
    EXPECT_EQ(Written("AdditionalScripts"), "-threads 2");
    taskList->SetTag2Comment(1, "-map 0:2.1");
    // With no default video stream there is nothing to fill in, so only the chosen audio map is
    // appended.
    fake.state.DefaultVideoStream = "";
    fake.calls.clear();
    run->TransferEngineSettings(TaskTransfer{1, "mp4", "/tmp/b.mp4", ""});
    EXPECT_EQ(Written("AdditionalScripts"), "-threads 2 -map 0:2.1");
}

// The picture path comes first, while the core still differs, so the missing write is due to the
// file type. The second transfer writes the core, and the third finds it equal and skips it.
TEST_F(Transfer, CoreIsSetOnlyWhenItDiffersAndNeverForPictures) {
    fake.state.Core = "/usr/bin/mencoder";
    Go("mp4", "/tmp/a.jpg");
    EXPECT_EQ(Written("Core"), "<none>");
    Go("mp4", "/tmp/a.mp4");
    EXPECT_EQ(Written("Core"), "/usr/bin/ffmpeg");
    Go("mp4", "/tmp/a.mp4");
    EXPECT_EQ(Written("Core"), "<none>");
}

// With joining switched on, the list of joined sources takes the place of the single path. In the
// karaoke variant the stored music file is used as the source, although Go still passes
// /tmp/a.mp4.
TEST_F(Transfer, SourcesByVariantAndJoinMode) {
    Put("AVSFileJoin", "是");
    Go("mp4", "/tmp/a.mp4", "/tmp/a.mp4|/tmp/b.mp4");
    EXPECT_EQ(Written("Filename"), "/tmp/a.mp4|/tmp/b.mp4");
    UseVariant(modMain::KaraokeVariant);
    Put("KTVMusicFileName", "/tmp/song.mp3");
    Go();
    EXPECT_EQ(Written("Filename"), "/tmp/song.mp3");
}

// The setting on its own does not reach the engine: no call is recorded and the property keeps its
// false value.
TEST_F(Transfer, OverlayRowsWaitForAviSynth) {
    Put("AVSEnable", "是");
    Go();
    EXPECT_EQ(Written("AVSEnabled"), "<none>");
    EXPECT_FALSE(fake.AVSEnabled());
}

// A real engine: the source is probed through Filename, the default streams
// feed the stream choice, and an empty folder field undoes an earlier folder.
TEST_F(Transfer, RealEngineProbesTheDroppedClip) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string clip = dir.file("clip.mp4");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 1.0}));
    vyx::engine::FFmpegX& engine = RealEngine();
    // Removes the row that SetUp added, so the dropped clip becomes index 0, the row that the tag
    // and the transfer refer to.
    taskList->Clear();
    run->DropFile(0, clip);
    ASSERT_EQ(taskList->ListCount(), 1);
    taskList->SetTag1Comment(0, "-map 0:0.0");
    // Leaves a folder behind as an earlier task would. The folder field is empty, so the transfer
    // must clear it.
    engine.SetOutputDir(dir.file("earlier"));
    run->TransferEngineSettings(TaskTransfer{0, "mp4", taskList->PathFromIndex(0), ""});
    EXPECT_EQ(engine.Core(), "/usr/bin/ffmpeg");
    EXPECT_EQ(engine.Filename(), clip);
    // The tolerance allows for a clip that does not come out at exactly one second.
    EXPECT_NEAR(engine.Duration(), 1.0, 0.2);
    // Has to stop the test here, because the next expectation is built from this value and would
    // mean nothing with an empty stream.
    ASSERT_FALSE(engine.DefaultAudioStream().empty());
    EXPECT_EQ(engine.AdditionalScripts(), "-map 0:0.0 -map " + engine.DefaultAudioStream() + ":0.1");
    EXPECT_EQ(engine.OutputDir(), "");
    EXPECT_FALSE(engine.Refresh());
    EXPECT_EQ(engine.Priority(), 64);
}

}  // namespace
}  // namespace taskruntest
