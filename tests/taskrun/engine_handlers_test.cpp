// The engine's events as the main window shows them: job lines in the info
// list, the status bar and caption, the log page's console lines, the
// priority menu, and the subtitle side job of a finished video.
#include <sys/stat.h>

#include <fstream>

#include "engine/status/engine_status.h"
#include "taskrun_fixture.h"

namespace taskruntest {
namespace {

using namespace vyx::engine;

// Lets a test raise an event on the fake engine and then read what the run did to the window and
// the info list. The checks follow the raising call directly, so the handlers must have done their
// work by the time it returns.
class Handlers : public TaskRunTest {
protected:
    std::vector<std::string> finishes;
    void SetUp() override {
        TaskRunTest::SetUp();
        // The caption checks expect this title after the percentage, as in "50.00% - VYX 2".
        modMain::Program().WindowTitle = "VYX 2";
        // Replaces the end of a run with a recorder, so a test can count how often it is reached.
        // The cancel test expects one entry for each Canceled event.
        run->Override.finish = [this](TaskRun&) { finishes.push_back("finish"); };
    }
    // Needs at least one row: on an empty list the index would be -1.
    std::string LastComment() const { return infoList->ListComment(infoList->ListCount() - 1); }
};

// The state is filled in before Starting is reported because the handler builds its line from it:
// the pass first, then AVS or the disabled stream. A pass of "0" adds no text. Pass 2 also differs
// at the button: its face stays as it was, while the other rows turn it into cancel.
TEST_F(Handlers, StartLinesNameThePassAndTheSwitchesAndTurnStartIntoCancel) {
    const struct {
        const char* pass;
        bool avs, noVideo, noAudio;
        const char* line;
        const char* face;
    } table[] = {
        {"0", false, false, false, "正在启动任务", "取消|r|取消所有处理"},
        {"1", true, false, false, "正在启动任务 | 2Pass 编码 Pass1 | AVS 被启用", "取消|r|取消所有处理"},
        {"2", false, true, false, "正在启动任务 | 2Pass 编码 Pass2 | 禁用视频", "开始|4|开始"},
        {"0", false, false, true, "正在启动任务 | 禁用音频", "取消|r|取消所有处理"},
    };
    for (const auto& row : table) {
        // Put back for each row; otherwise the pass 2 row would still see the cancel face that the
        // pass 1 row left behind.
        window.startFace = "开始|4|开始";
        fake.state.TwoPassStatus = row.pass;
        fake.state.AVSEnabled = row.avs;
        fake.state.DisableVideo = row.noVideo;
        fake.state.DisableAudio = row.noAudio;
        fake.Report(Starting, "/v/a.mp4");
        EXPECT_EQ(InfoTexts().back(), row.line);
        EXPECT_EQ(window.startFace, row.face) << row.line;
    }
    // The run's controls are switched off at the start of the job.
    EXPECT_FALSE(window.enabled.at("ctlButton5/4"));
    EXPECT_FALSE(window.enabled.at("ctlListbox1/-1"));
}

TEST_F(Handlers, CompleteReplacesTheStartLineOnlyForAnOutputThatIsThere) {
    const std::string out = MakeFile("out/a.mp4", 2048);
    const std::string empty = MakeFile("out/empty.mp4", 0);
    fake.state.StartTime = "09:00:00";
    fake.state.EndTime = "09:01:00";
    // An odd maximum makes the later check telling: a bar value of 77 shows that completion fills
    // the bar to its own maximum and not to a fixed 100.
    window.status.max = 77;
    // The output list starts with one empty entry, and finished outputs are appended behind it.
    run->RunOutputList = {""};

    fake.Report(Starting, "/v/a.mp4");
    fake.Report(Complete, out);
    // Starting added one row and Complete rewrote it in place, so a single row is left. Its
    // comment joins the engine's start and end times.
    EXPECT_EQ(InfoTexts(), (std::vector<std::string>{"完成 | " + out}));
    EXPECT_EQ(LastComment(), "09:00:00 - 09:01:00");
    EXPECT_EQ(run->RunOutputList, (std::vector<std::string>{"", out}));
    EXPECT_EQ(window.status.value, 77);

    // No start line before it: the done line is added below the earlier ones.
    fake.Report(Complete, out);
    EXPECT_EQ(InfoTexts().size(), 2u);

    // A missing or empty output is an error, not a success.
    fake.Report(Starting, "/v/b.mp4");
    // No file was made under this name, so the handler has to look at the disk and cannot rely on
    // the Complete event alone.
    fake.Report(Complete, dir.file("out/missing.mp4"));
    EXPECT_EQ(InfoTexts().back(), "发生错误");
    EXPECT_EQ(LastComment(), "输出文件不存在  09:00:00 - 09:01:00");
    fake.Report(Complete, empty);
    EXPECT_EQ(InfoTexts().back(), "发生错误");
    // A find limited to position 0 is a "starts with" test, so the times that may follow the
    // reason are not compared here.
    EXPECT_EQ(LastComment().rfind("输出文件为空", 0), 0u);
    // The three entries are the empty one and the same output twice: neither failed output was
    // added, and a repeated output is not merged with its earlier entry.
    EXPECT_EQ(run->RunOutputList.size(), 3u);

    // A user's own line names no output: "完成" alone.
    fake.state.StartTime.clear();
    fake.Report(Starting, "");
    fake.Report(Complete, "");
    EXPECT_EQ(InfoTexts().back(), "完成");
    EXPECT_EQ(LastComment(), "");
}

// Follows one info list through two events. Error leaves "正在启动任务" standing and adds a second row;
// Canceled then rewrites that second row, so the count stays at two. Only Canceled reaches the
// recorded finish, which is why the first check on it expects exactly one entry.
TEST_F(Handlers, ErrorAddsALineAndABalloonCancelReplacesTheLastLineAndEndsTheRun) {
    fake.Report(Starting, "/v/a.mp4");
    fake.Report(Error, "无法创建进程");
    EXPECT_EQ(InfoTexts(), (std::vector<std::string>{"正在启动任务", "发生错误"}));
    EXPECT_EQ(LastComment(), "无法创建进程");
    EXPECT_EQ(window.shows.back(), "balloon 发生错误 | 无法创建进程 | 3 5000");

    fake.state.StartTime = "09:00:00";
    fake.Report(Canceled, "/v/a.mp4");
    EXPECT_EQ(InfoTexts(), (std::vector<std::string>{"正在启动任务", "已取消"}));
    // The start comes from the engine state set above. The end, 09:05:07, is not set in this test;
    // it is the same time of day that the console test finds in its row titles.
    EXPECT_EQ(LastComment(), "09:00:00 - 09:05:07");
    EXPECT_EQ(finishes.size(), 1u);

    // An empty list: nothing to replace, the end of the run still comes.
    infoList->Clear();
    fake.Report(Canceled, "");
    EXPECT_EQ(infoList->ListCount(), 0);
    EXPECT_EQ(finishes.size(), 2u);
}

TEST_F(Handlers, ConsoleChunksAreBufferedAndShownOnlyOnTheLogPage) {
    // The oversized chunk goes in while no console list has been attached, so this part exercises
    // the buffer alone.
    run->FFmpegX1_PipeChange(std::string(8193, 'x'));
    run->FFmpegX1_PipeChange("next\r\n");
    EXPECT_EQ(run->ConsoleBuffer, "next\r\n");  // emptied before the chunk that follows 8193

    // The window gets a plain pointer, so the list must stay owned by this local for as long as
    // chunks are sent.
    auto console = MakeList("ctlListbox4", 560);
    window.consoleList = console.get();
    run->FFmpegX1_PipeChange("frame=  10 fps=5\r\n");
    EXPECT_EQ(console->ListCount(), 0);  // the page is not shown

    window.infoPage = 11;
    // One chunk holds five CRLF-separated lines, of which two become rows: the frame line, matched
    // despite its capital F and trimmed of its spaces, and "ERROR opening". The "error: bad" line,
    // the blank line and the size line are dropped.
    run->FFmpegX1_PipeChange("  Frame= 20 fps=5  \r\nerror: bad\r\nERROR opening\r\n   \r\nsize=1kB");
    ASSERT_EQ(console->ListCount(), 2);
    EXPECT_EQ(console->List(0), "Frame= 20 fps=5");
    EXPECT_EQ(console->List(1), "ERROR opening");
    EXPECT_EQ(console->TitleText(1), "2026-01-00, 09-05-07");
    // The selection follows the newest row.
    EXPECT_EQ(console->ListIndex(), 1);

    // The two rows already shown plus 998 make 1000, so the next accepted line finds the list
    // full.
    for (int i = 0; i < 998; ++i) console->AddItem("", "line");
    run->FFmpegX1_PipeChange("frame=1");
    EXPECT_EQ(console->ListCount(), 1);  // 1000 lines: cleared first
}

// Each class reported by the engine is turned into a menu index, which is both stored and checked
// in the menu. An unknown class such as 12345 falls back to index 0, the same as 0x40. The
// Transfer tests cover the way back: a stored 3 is sent as 32768, which is 0x8000.
TEST_F(Handlers, PriorityChangesAreStoredAndChecked) {
    const struct {
        int cls;
        int index;
    } table[] = {{0x4000, 1}, {0x20, 2}, {0x8000, 3}, {0x80, 4}, {0x100, 5}, {0x40, 0}, {12345, 0}};
    for (const auto& row : table) {
        fake.PriorityChanged(row.cls);
        EXPECT_EQ(Get("ThreadPriority"), std::to_string(row.index));
        EXPECT_EQ(window.priorityChecked, row.index);
    }
}

// The status text is put together from optional parts. Speed needs a non-zero fps, the remainder
// needs a text and more than 2 %, and the load is left out at -1 but shown at 0. With a maximum of
// 0, or a value above the maximum, no percentage can be given, so the value is shown as a time: 65
// becomes 00:01:05,000.
TEST_F(Handlers, ProgressCaptionsWithSpeedRemainderAndLoad) {
    fake.state.Processing = true;
    int load = 37;
    // The load is captured by reference, so assigning it inside the loop changes what the next
    // report reads.
    run->CpuLoad = [&] { return load; };
    const struct {
        int value, max, fps;
        const char* remainder;
        int cpu;
        const char* caption;
    } table[] = {
        {50, 100, 24, "00:00:10", 37, "  状态: 50.00%, SPD: 24fps, ETC: 00:00:10, CPU: 37%"},
        {2, 100, 0, "00:00:10", -1, "  状态: 2.00%"},  // 2 % is not above 2 %
        {3, 100, 0, "", 0, "  状态: 3.00%, CPU: 0%"},
        {65, 0, 30, "", -1, "  状态: 00:01:05,000, SPD: 30fps"},
        {120, 100, 0, "", 5, "  状态: 00:02:00,000, CPU: 5%"},
    };
    for (const auto& row : table) {
        load = row.cpu;
        // A marker text: in the rows without a percentage it must still be there after the report.
        window.caption = "before";
        fake.ProgressChange(row.value, row.max, row.fps, row.remainder, "", false);
        EXPECT_EQ(window.status.caption, row.caption);
        const bool determinate = row.max != 0 && row.value <= row.max;
        if (determinate) {
            EXPECT_EQ(window.status.value, row.value);
            // The NUL is appended as a one-character string because a NUL inside a plain literal
            // would end the text there and lose the "0.5" behind it.
            EXPECT_EQ(window.caption, vyx::vb::Format(row.value * 100.0 / row.max, "#0.00") + "% - VYX 2" +
                                          std::string(1, '\0') + "0.5");
            EXPECT_EQ(window.shows.back(), "tray " + window.Caption());
        } else {
            EXPECT_EQ(window.caption, "before");
            EXPECT_EQ(window.shows.back(), "taskbar state 1");
        }
    }
    // The last report, or an idle engine: nothing on screen.
    window.status.caption = "same";
    // Both calls could show 10 %, so an unchanged text means they were ignored: the first for its
    // final flag, the second because processing is off.
    fake.ProgressChange(10, 100, 1, "", "", true);
    fake.state.Processing = false;
    fake.ProgressChange(10, 100, 1, "", "", false);
    EXPECT_EQ(window.status.caption, "same");
}

TEST_F(Handlers, ThumbnailAndSearchReports) {
    fake.state.Value = 3;
    fake.state.Max = 8;
    fake.Report(CreateThumb, "");
    EXPECT_EQ(window.status.value, 3);
    EXPECT_EQ(window.status.max, 8);
    EXPECT_EQ(window.caption, "38% - VYX 2" + std::string(1, '\0') + "0.5");  // 37.5 to even
    // A maximum of 0 allows no division, so the caption must be left alone.
    fake.state.Max = 0;
    window.caption = "kept";
    fake.Report(CreateThumb, "");
    EXPECT_EQ(window.caption, "kept");

    // A start in the future (past midnight) shows no negative span.
    fake.state.StartTime = "23:59:59";
    fake.Report(Searching, "");
    EXPECT_EQ(window.status.caption.rfind("  正在检索开始点位置，请稍等...  ", 0), 0u);
}

TEST_F(Handlers, TheProbeSummaryShowsOnlyWhileIdle) {
    fake.state.FileInfo = "160x120 25fps";
    fake.FileInfoChange();
    EXPECT_EQ(window.status.caption, "  160x120 25fps");
    fake.state.Processing = true;
    fake.state.FileInfo = "other";
    fake.FileInfoChange();
    EXPECT_EQ(window.status.caption, "  160x120 25fps");
}

// Adds a second fake engine that takes the subtitle work, so its calls stay apart from those of
// the main engine. Source and subtitle are real files, because the handler's choices depend on
// what is on disk.
class SideJob : public Handlers {
protected:
    vyx::engine::FakeEngine side;
    std::string source, subtitle;
    void SetUp() override {
        Handlers::SetUp();
        run->SideEngine = &side;
        source = MakeFile("v/clip.avi", 100);
        subtitle = MakeFile("v/clip.srt", 30);
        fake.state.Filename = source;
        // The lambda reads the member when it is called, so a test that assigns another subtitle
        // path after SetUp changes what the engine finds.
        fake.checkSubtitle = [this](const std::string&) { return subtitle; };
        // Both engines give the same answer, so it does not matter which one is asked.
        side.checkSubtitle = fake.checkSubtitle;
    }
    // The output path is placed in the engine state before the event that also carries it, so a
    // handler may read either one.
    void Finish(const std::string& output) {
        fake.state.OutputFileName = output;
        fake.Report(Complete, output);
    }
    std::vector<std::string> SideCalls(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : side.calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};

TEST_F(SideJob, TheSubtitleBesideTheSourceIsConvertedNextToAVideoOutput) {
    // The cut points of the video job must reach the subtitle job as well; they return below as
    // the "1.5 4" near the end of the option text.
    fake.state.TimeStartPoint = 1.5f;
    fake.state.TimeEndPoint = 4;
    Finish(MakeFile("out/clip.mkv", 2000));
    ASSERT_EQ(SideCalls("ConvertSubtitle"),
              (std::vector<std::string>{"ConvertSubtitle " + subtitle + " -> " + dir.file("out/clip.srt")}));
    EXPECT_EQ(SideCalls("SetSubtitleEncodeFormat"), (std::vector<std::string>{"SetSubtitleEncodeFormat=1"}));
    // All options are joined into one text so that a single comparison pins every default. The
    // brackets make empty strings visible, and the cast lets the alpha level print as a number.
    const auto& o = side.subtitleOptions.front();
    const std::string all = vyx::vb::CStr(o.s_ScreenWidth) + " " + vyx::vb::CStr(o.s_ScreenHeight) + " [" +
                            o.s_TitleString + "][" + o.s_BannerString + "] " + o.s_FontName + " " +
                            vyx::vb::CStr(o.s_FontSize) + " " + vyx::vb::CStr(o.s_FontBold) + " " +
                            vyx::vb::CStr(o.s_FontItalic) + " " + vyx::vb::CStr(o.s_FontOutline) + " " +
                            vyx::vb::CStr(static_cast<int>(o.s_FontAlphaLevel)) + " " +
                            vyx::vb::CStr(o.s_FontEncoding) + " " + vyx::vb::CStr(o.s_EffectStyle) + " " +
                            vyx::vb::CStr(o.s_EffectSpeed) + " " + vyx::vb::CStr(o.s_ForeColor) + " " +
                            vyx::vb::CStr(o.s_EffectColor) + " " + vyx::vb::CStr(o.s_ShadowColor) + " " +
                            vyx::vb::CStr(o.s_TimeOffset) + " " + vyx::vb::CStr(o.s_Sort) + " " +
                            vyx::vb::CStr(o.s_SubtitleAlign) + " " + vyx::vb::CStr(o.s_RaiseCompleteEvent) + " " +
                            vyx::vb::CStr(o.s_Overwrite) + " " + vyx::vb::CStr(o.s_TimeStartPoint) + " " +
                            vyx::vb::CStr(o.s_TimeEndPoint) + " [" + o.s_AddCopyRightString + "] " +
                            vyx::vb::CStr(o.s_AddCopyRightTimeStartPoint) + " " +
                            vyx::vb::CStr(o.s_AddCopyRightTimeEndPoint) + " " +
                            vyx::vb::CStr(o.s_InternalCodeConversion);
    EXPECT_EQ(all, "320 240 [][] Verdana 18 0 0 1 0 134 0 2.6 16777215 255 0 -0.2 True 2 True False 1.5 4 [] 0 10 0");
    EXPECT_TRUE(SideCalls("StartProcess").empty());  // no mux for mkv
}

// Each step has a different reason to skip the conversion, and the single check at the end covers
// all three. The setting goes back to "生成文件" before the last step, so the missing subtitle is the
// only reason left there.
TEST_F(SideJob, SettingsAndOutputsThatLeaveTheSideJobOut) {
    Finish(MakeFile("out/clip.mp3", 2000));  // not a video
    Put("AutoAddSubtitleTrack", "不处理");
    Finish(MakeFile("out/clip.mkv", 2000));
    Put("AutoAddSubtitleTrack", "生成文件");
    subtitle = dir.file("v/none.srt");  // names no file
    Finish(MakeFile("out/clip2.mkv", 2000));
    EXPECT_TRUE(SideCalls("ConvertSubtitle").empty());
}

TEST_F(SideJob, TheUsersOwnSubtitleBesideTheOutputIsNeverRewritten) {
    // The output beside its source: "<output>.srt" is the source subtitle.
    Put("SubtitleBIG5ToGB", "是");
    // The target name is the output's name with .srt, here v/clip.srt, which is the very file that
    // would be read. Converting would overwrite it, so the job is skipped. For v/clip_1.mkv the
    // target is v/clip_1.srt and the conversion goes ahead.
    Finish(MakeFile("v/clip.mkv", 2000));
    EXPECT_TRUE(SideCalls("ConvertSubtitle").empty());
    // Another name beside it is converted, with the Chinese conversion.
    Finish(MakeFile("v/clip_1.mkv", 2000));
    EXPECT_EQ(SideCalls("ConvertSubtitle").size(), 1u);
    EXPECT_EQ(side.subtitleOptions.back().s_InternalCodeConversion, 1);
}

TEST_F(SideJob, AnMp4OutputGetsTheTrackMuxedWhenTheMuxerIsThere) {
    const std::string mp4box = MakeFile("tools/MP4Box", 10);
    modMain::Program().ToolPaths.MP4BoxPath = mp4box;
    fake.state.ForceFormat = "ipod";
    // The quotes in the name test the hand-over of arguments: inside the command line text they
    // cannot be told from the enclosing quotes, while the argument list keeps the whole path as
    // one entry.
    const std::string out = MakeFile("out/my \"clip\".mp4", 2000);
    Finish(out);
    const std::string srt = dir.file("out/my \"clip\".srt");
    EXPECT_EQ(InfoTexts().back(), "正在合成字幕流");
    // The row names the subtitle that was found, not the converted copy that is muxed.
    EXPECT_EQ(LastComment(), subtitle);
    EXPECT_EQ(side.state.CommandLine, "\"" + mp4box + "\" -add \"" + srt + ":lang=zho:font=Arial:size=20\" \"" +
                                          out + "\" -ipod");
    EXPECT_EQ(side.toolArguments,
              (std::vector<std::string>{mp4box, "-add", srt + ":lang=zho:font=Arial:size=20", out, "-ipod"}));
    EXPECT_EQ(SideCalls("StartProcess").size(), 1u);
    // "生成文件" converts but does not mux.
    Put("AutoAddSubtitleTrack", "生成文件");
    // Emptied so that the counts below belong to the second run alone.
    side.calls.clear();
    Finish(out);
    EXPECT_EQ(SideCalls("ConvertSubtitle").size(), 1u);
    EXPECT_TRUE(SideCalls("StartProcess").empty());
}

}  // namespace
}  // namespace taskruntest
