// The engine's five events as the main window shows them: the status bar,
// the info list's job lines, the caption, the taskbar and tray, the console
// lines of the log page, the priority menu; and the subtitle side job of a
// finished video.
#include <cstdio>
#include <ctime>

#include "app/diagnostics_log.h"
#include "app/file_routines.h"
#include "app/program_state.h"
#include "app/language_codes.h"
#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "app/settings/registry.h"
#include "app/time_routines.h"
#include "engine/status/engine_status.h"
#include "mainwindow/taskrun/priority_choice.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/files/file_info.h"
#include "platform/runtime/vb.h"
#include "platform/runtime/vb_random.h"
#include "platform/runtime/guarded_step.h"

namespace vyx::taskrun {

namespace {

using modMain::Program;

// Also a search key: on completion the last row is overwritten if it contains this text. Both uses
// must keep the one constant.
constexpr const char* kStartLine = "正在启动任务";
// Tested before appending, so the buffer can exceed this by the newest chunk; at exactly 8192 it
// still grows and is emptied on the next call.
constexpr std::size_t kConsoleBufferLimit = 8192;
// Reaching this empties the whole list before the new chunk goes in, rather than trimming the
// oldest rows.
constexpr std::int32_t kConsoleListLimit = 1000;

void Log(const std::string& text) { modMain::WriteDiagnosticsLog(text, true); }

// The caller must rule out a zero maximum. One of eight gives "12.50".
std::string Percent(double value, double max) { return vb::Format(value / max * 100.0, "#0.00"); }

// substr copes with lines shorter than six characters. The space in "error " is significant:
// "Error while opening" passes, while "Errors: 3" does not.
bool IsConsoleLine(const std::string& line) {
    const std::string head = vb::LCase(line.substr(0, 6));
    return head == "frame=" || head == "error ";
}

std::string LowerExtension(const std::string& path) { return vb::LCase(modMain::GetPathPart(path, ".", 1)); }

}  // namespace

// A CpuLoad hook, when set, replaces the real meter. Otherwise the meter is created and
// initialised on the first query and reused from then on.
std::int32_t TaskRun::QueryCpuLoad() {
    if (CpuLoad) return CpuLoad();
    if (!cpu_) {
        cpu_ = std::make_unique<clsCPUUsage>();
        cpu_->Initialize();
    }
    return cpu_->Query();
}

// The count-and-character constructor is needed, since a string built from the literal "\0" would
// be empty. Code that reads the caption as a C string stops at the null, while code that knows the
// length also sees the random tail.
std::string TaskRun::CaptionTail() {
    return std::string(1, '\0') + (CaptionRandom ? CaptionRandom() : vb::CStr(vb::Rnd()));
}

std::string TaskRun::IdleCaption() { return Program().WindowTitle + CaptionTail(); }

void TaskRun::FFmpegX1_FileInfoChange() {
    GuardedStep([&] {
        // During a run the status bar belongs to the progress display, so file information is not
        // shown then. The return leaves just this step's lambda.
        if (engine_.Processing()) return;
        auto& bar = window_.StatusBar();
        bar.SetRefresh(false);
        bar.SetCaption("  " + engine_.FileInfo());
        bar.SetRefresh(true);
    });
}

// The text takes two paths: the buffer receives every chunk unfiltered, while the list gets
// recognised lines and only while its page is open. They are separate steps, so an early return in
// the second does not affect the buffer.
void TaskRun::FFmpegX1_PipeChange(const std::string& StatusText) {
    GuardedStep([&] {
        if (ConsoleBuffer.size() > kConsoleBufferLimit) ConsoleBuffer.clear();
        ConsoleBuffer += StatusText;
    });
    GuardedStep([&] {
        if (window_.InfoPage() != 11) return;
        controls::ctlListbox* list = window_.ConsoleList();
        if (!list) return;
        list->SetRefresh(false);
        if (list->ListCount() >= kConsoleListLimit) list->Clear();
        // Taken once per chunk, so its lines share one time stamp. tm_year counts from 1900 and
        // tm_mon from 0, hence the additions below.
        const std::tm now = LocalTimeNow();
        char title[40];
        std::snprintf(title, sizeof title, "%04d-%02d-%02d, %02d-%02d-%02d", now.tm_year + 1900, now.tm_mon + 1,
                      now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
        for (const std::string& raw : vb::Split(StatusText, "\r\n")) {
            const std::string line = vb::Trim(raw);
            if (line.empty() || !IsConsoleLine(line)) continue;
            controls::AddItemArgs item;
            item.Text = line;
            item.Title = title;
            list->AddItem(item);
        }
        // Keeps the newest row selected; on an empty list the index becomes -1.
        list->SetListIndex(list->ListCount() - 1);
        list->SetRefresh(true);
    });
}

// The engine reports a priority class, but the registry and the menu both work with the menu
// index, so it is converted once for the two.
void TaskRun::FFmpegX1_PriorityChanged(std::int32_t nPriority) {
    const int index = PriorityChoiceOfClass(nPriority);
    GuardedStep([&] {
        modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, Program().SettingsKeyPath, "ThreadPriority",
                                 std::to_string(index));
    });
    GuardedStep([&] { window_.CheckPriorityMenu(index); });
}

// Logging comes first and happens even outside a run. The display follows only while the engine is
// processing, and either as a percentage or as elapsed time, depending on whether the maximum is
// usable.
void TaskRun::FFmpegX1_ProgressChange(std::int32_t ProgressValue, std::int32_t ProgressMax, std::int32_t FPSSpeed,
                                      const std::string& RemainderInfo, const std::string& OutputInfo,
                                      bool LastStatusText) {
    GuardedStep([&] {
        // Percent divides by the maximum, so a report without one is not logged.
        if (ProgressMax == 0) return;
        Log(Percent(ProgressValue, ProgressMax) + "% | FFmpegX1_ProgressChange | Value:" + vb::CStr(ProgressValue) +
            " / Max:" + vb::CStr(ProgressMax) + " / FPSSpeed:" + vb::CStr(FPSSpeed) +
            " / RemainderInfo:" + RemainderInfo + " / OutputInfo:" + OutputInfo +
            " / LastStatusText: " + (LastStatusText ? "True" : "False"));
    });
    if (!engine_.Processing()) return;
    GuardedStep([&] { Pump(); });
    // The last status text has been logged and Pump has run; the figures on the window stay as
    // they were.
    if (LastStatusText) return;
    // -1 means no reading and drops the CPU part from the caption, whereas a load of 0 is a real
    // value and shows as 0%.
    std::int32_t load = -1;
    GuardedStep([&] { load = QueryCpuLoad(); });
    std::string tail;
    if (FPSSpeed > 0) tail += ", SPD: " + vb::CStr(FPSSpeed) + "fps";
    const std::string cpu = load >= 0 ? ", CPU: " + vb::CStr(load) + "%" : std::string();
    auto& bar = window_.StatusBar();
    // A value beyond the maximum would exceed 100%, so it takes the elapsed-time branch just as a
    // zero maximum does.
    if (ProgressMax != 0 && ProgressValue <= ProgressMax) {
        const std::string percent = Percent(ProgressValue, ProgressMax);
        GuardedStep([&] {
            std::string caption = "  状态: " + percent + "%" + tail;
            // The cast prevents integer division, which would give 0 until the very end. Of 1000,
            // the remaining time appears from 21, as 20 is exactly 2% and not above it.
            if (static_cast<double>(ProgressValue) / ProgressMax > 0.02 && !RemainderInfo.empty())
                caption += ", ETC: " + RemainderInfo;
            caption += cpu;
            bar.SetRefresh(false);
            bar.SetMax(ProgressMax);
            bar.SetCaption(caption);
            bar.SetRefresh(true);
            bar.SetValue(ProgressValue);
        });
        GuardedStep([&] {
            window_.SetTaskbarProgressState(2);
            window_.SetTaskbarProgressValue(ProgressValue, ProgressMax);
        });
        GuardedStep([&] { window_.SetCaption(percent + "% - " + Program().WindowTitle + CaptionTail()); });
        // Reads back the caption set in the step above, so the order of the two matters.
        GuardedStep([&] { window_.SetTrayTooltip(window_.Caption()); });
    } else {
        GuardedStep([&] { window_.SetTaskbarProgressState(1); });
        GuardedStep([&] {
            // The value is taken as seconds here: 90 becomes 90000 milliseconds. Multiplying as
            // double keeps the product itself from overflowing 32 bits.
            bar.SetCaption("  状态: " +
                           modMain::FormatTimeString(vb::CLng(static_cast<double>(ProgressValue) * 1000), true, ",") +
                           tail + cpu);
        });
    }
}

// Logs the status first, including those ignored afterwards, and then moves the job's row in the
// info list from started to done, failed or cancelled.
void TaskRun::FFmpegX1_StatusChange(std::int32_t Status, const std::string& StatusText) {
    GuardedStep([&] { Log("FFmpegX1_StatusChange | Status:" + engine_.GetStatusString(Status) + ", " + StatusText); });
    // The karaoke writer's lyrics conversion starts and completes on its work
    // file, which the end of the run deletes: no job and no output of the
    // run. Its errors are shown.
    if (WritingKaraokeScript && Status != engine::Error) return;
    // Only an error gets past the line above, so this counts errors alone; the switch then shows
    // it like any other.
    if (WritingKaraokeScript) ++KaraokeWriterErrors;
    switch (Status) {
        case engine::Starting: {
            GuardedStep([&] { SetControlsEnabled(false); });
            // Read once, so the info line and the button decide on the same pass.
            const std::string pass = engine_.TwoPassStatus();
            GuardedStep([&] {
                std::string line = kStartLine;
                // Val turns an empty text into 0, so a single-pass job gets no pass note, while
                // "1" adds "Pass1".
                if (vb::Val(pass) > 0) line += " | 2Pass 编码 Pass" + pass;
                if (engine_.AVSEnabled()) line += " | AVS 被启用";
                if (engine_.DisableVideo()) line += " | 禁用视频";
                if (engine_.DisableAudio()) line += " | 禁用音频";
                AddInfo(line);
            });
            GuardedStep([&] {
                // The second pass continues a job whose first pass already gave the button its
                // cancel face.
                if (vb::Val(pass) != 2) window_.SetStartButtonFace("取消", "r", "取消所有处理");
            });
            break;
        }
        case engine::Complete: {
            // Held until the row and its comment are both final, so the list refreshes once they
            // agree.
            GuardedStep([&] { info_.SetRefresh(false); });
            std::string done = "完成";
            std::string reason;
            GuardedStep([&] {
                // The word stays 完成, and no path enters RunOutputList.
                if (StatusText.empty()) return;  // a user's own line names no output
                if (!modMain::FileExists(StatusText)) {
                    reason = "输出文件不存在";
                } else if (modMain::GetFileSize64(StatusText) == 0) {
                    reason = "输出文件为空";
                } else {
                    done = "完成 | " + StatusText;
                    // Recorded only after the file is found to exist and not be empty; a failed
                    // result must not enter the list of outputs.
                    RunOutputList.push_back(StatusText);
                }
                // A result that is not there is not a success.
                if (!reason.empty()) done = "发生错误";
            });
            GuardedStep([&] {
                const std::int32_t n = info_.ListCount();
                // Searches rather than compares, because the start row may carry notes such as "|
                // 禁用音频". If another row was added meanwhile, the result is appended instead of
                // overwriting it.
                if (n > 0 && info_.List(n - 1).find(kStartLine) != std::string::npos) info_.SetList(n - 1, done);
                else AddInfo(done);
            });
            GuardedStep([&] {
                // Counted again, since the step above may have added a row.
                const std::int32_t n = info_.ListCount();
                if (n == 0) return;
                const std::string start = engine_.StartTime(), end = engine_.EndTime();
                std::string comment = !start.empty() && !end.empty() ? start + " - " + end : "";
                // The reason goes in front of the times, as in "输出文件为空  10:00:00 - 10:05:00", and
                // stands alone when a time is missing.
                if (!reason.empty()) comment = comment.empty() ? reason : reason + "  " + comment;
                info_.SetListComment(n - 1, comment);
            });
            GuardedStep([&] { info_.SetRefresh(true); });
            // Must follow the row updates: it can add a row of its own, and the code above finds
            // the job's row by its place at the end.
            GuardedStep([&] { SubtitleSideJob(); });
            GuardedStep([&] {
                auto& bar = window_.StatusBar();
                bar.SetValue(bar.Max());
            });
            break;
        }
        case engine::Error:
            GuardedStep([&] { AddInfo("发生错误", StatusText); });
            GuardedStep([&] { window_.BalloonTipShow(StatusText, "发生错误", 3, 5000); });
            break;
        case engine::Canceled:
            GuardedStep([&] {
                info_.SetRefresh(false);
                const std::int32_t n = info_.ListCount();
                if (n > 0) {
                    info_.SetList(n - 1, "已取消");
                    // The end of the range is the current time of day, not the engine's end time
                    // as on completion.
                    info_.SetListComment(n - 1, engine_.StartTime() + " - " + TimeOfDayText());
                }
                info_.SetRefresh(true);
            });
            GuardedStep([&] {
                // A set override replaces the normal finish entirely, so it has to restore the
                // window's state itself.
                if (Override.finish) Override.finish(*this);
                else FinishAndRestoreState();
            });
            break;
        case engine::CreateThumb:
            GuardedStep([&] {
                auto& bar = window_.StatusBar();
                // The figures come from the engine, as this event carries no progress numbers of
                // its own.
                bar.SetMax(engine_.Max());
                bar.SetValue(engine_.Value());
                window_.SetTaskbarProgressState(2);
                window_.SetTaskbarProgressValue(vb::Round(engine_.Value()), vb::Round(engine_.Max()));
                // Guards the division below; the bars are already updated by then. Three of eight
                // gives 37.5, shown as 38%.
                if (engine_.Max() == 0) return;
                const float share = engine_.Value() / engine_.Max() * 100.0f;
                window_.SetCaption(vb::Format(vb::Round(share), "#0") + "% - " + Program().WindowTitle +
                                   CaptionTail());
                window_.SetTrayTooltip(window_.Caption());
            });
            break;
        case engine::Checking:
            GuardedStep([&] { window_.StatusBar().SetCaption("  正在检查输出文件..."); });
            break;
        case engine::Searching:
            GuardedStep([&] {
                double ms = modMain::MillisecondsOfDay() -
                            modMain::ParseTimeString(engine_.StartTime() + ",000", true, ",") * 1000.0;
                // The clock restarts at midnight: a search begun at 23:59:50 and read at 00:00:05
                // gives a negative difference, which is shown as zero.
                if (ms < 0) ms = 0;
                window_.StatusBar().SetCaption("  正在检索开始点位置，请稍等...  " +
                                               modMain::FormatTimeString(vb::CLng(ms), false, ","));
            });
            break;
        default:
            break;
    }
}

// Converts the source's subtitle to an .srt next to the finished video and, if the setting asks
// for it, adds that file to the video as a track. Each unmet condition ends the job quietly, and
// the main engine is only read from.
void TaskRun::SubtitleSideJob() {
    const std::string mode = RunSetting("AutoAddSubtitleTrack", "生成文件和字幕流");
    if (mode != "生成文件" && mode != "生成文件和字幕流") return;
    const std::string output = engine_.OutputFileName();
    if (!modMain::MatchesFileFilter(output, modMain::VideoFileTypes)) return;
    const std::string subtitle = engine_.CheckSubtitle(engine_.Filename());
    if (subtitle.empty() || !modMain::FileExists(subtitle)) return;
    if (!SideEngine) return;
    engine::IEngine& side = *SideEngine;
    const std::vector<std::string> files{side.CheckSubtitle(engine_.Filename())};
    // The path up to its last dot is kept, so "movie.mp4" gives "movie.srt".
    const std::string destination = modMain::GetPathPart(output, ".", 2) + ".srt";
    // Beside its source the output's subtitle can be the user's own file:
    // it is never rewritten in place.
    if (platform::files::SameFile(destination, files.front())) return;
    side.SetSubtitleEncodeFormat(1);
    subtitles::SubtitleOptions o;
    o.s_TimeOffset = vb::Val(RunSetting("SubtitleOffset", "-0.2"));
    o.s_Sort = true;
    o.s_RaiseCompleteEvent = true;
    o.s_Overwrite = IsYes(RunSetting("FileExistsOverwrite", "否"));
    // The subtitle conversion receives the same start and end points as the video, so both cover
    // the same cut.
    o.s_TimeStartPoint = engine_.TimeStartPoint();
    o.s_TimeEndPoint = engine_.TimeEndPoint();
    o.s_AddCopyRightTimeStartPoint = 0;
    o.s_AddCopyRightTimeEndPoint = 10;
    o.s_InternalCodeConversion = IsYes(RunSetting("SubtitleBIG5ToGB", "否")) ? 1 : 0;
    side.ConvertSubtitle(files, destination, o);

    const std::string mp4box = Program().ToolPaths.MP4BoxPath;
    // The mode 生成文件 ends here with the file written; the steps below are for the mode that also
    // embeds it.
    if (RunSetting("AutoAddSubtitleTrack", "生成文件和字幕流") != "生成文件和字幕流") return;
    if (mp4box.empty() || !modMain::FileExists(mp4box)) return;
    const std::string ext = LowerExtension(output);
    // Other containers keep the separate file. The extension is already in lower case, so "MP4"
    // qualifies too.
    if (ext != "mp4" && ext != "m4v") return;
    AddInfo("正在合成字幕流", files.front());
    side.SetRefresh(false);
    engine::ToolCommand mux;
    mux.Quoted("", mp4box);
    // The language, font and size belong to the same quoted argument as the path, separated by
    // colons, because MP4Box reads them as options of the added file.
    mux.Quoted(" -add ", destination + ":lang=" +
                             modMain::LanguageToIso639(RunSetting("AutoAddSubtitleTrackLang", "Chinese")) +
                             ":font=Arial:size=20");
    mux.Quoted(" ", output);
    const std::string format = engine_.ForceFormat();
    if (format == "ipod" || format == "iphone") mux.Options(" -ipod");
    side.SetToolCommand(mux);
    // The command is complete before refresh returns, and StartProcess comes last because it
    // depends on it.
    side.SetRefresh(true);
    side.StartProcess();
}

}  // namespace vyx::taskrun
