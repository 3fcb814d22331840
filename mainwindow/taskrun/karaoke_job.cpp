// The karaoke video job: the pictures of the whole list, the music and the
// lyrics become one script, converted once per part of the plan.
#include "mainwindow/taskrun/karaoke_job.h"

#include "app/diagnostics_log.h"
#include "app/program_state.h"
#include "engine/commandline/karaoke_video_script.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/runtime/vb.h"

namespace vyx::taskrun {

namespace {

using modMain::Program;

// A plain decimal number: an optional sign, digits and at most one point.
bool IsNumber(std::string_view text) {
    const std::string t = vb::Trim(text);
    std::size_t i = 0, digits = 0;
    bool point = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') ++digits;
        else if (t[i] == '.' && !point) point = true;
        else return false;
    }
    return digits > 0;
}

}  // namespace

KaraokeVideoSize KaraokeVideoSizeOf(std::string_view videoSize) {
    KaraokeVideoSize size;
    const std::size_t x = videoSize.find('x');
    if (x == std::string_view::npos) return size;
    const std::string_view before = videoSize.substr(0, x);
    std::string_view after = videoSize.substr(x + 1);
    if (const std::size_t second = after.find('x'); second != std::string_view::npos) after = after.substr(0, second);
    if (!IsNumber(before) || !IsNumber(after)) return size;
    const std::int32_t w = vb::CLng(vb::Val(before));
    const std::int32_t h = vb::CLng(vb::Val(after));
    // A size of nothing or less is no picture size; the script would fail.
    if (w <= 0 || h <= 0) return size;
    return {w, h, true};
}

std::string KaraokeOutputName(std::string_view videoSize) {
    if (KaraokeVideoSizeOf(videoSize).fromVideoSize) return "MV_" + std::string(videoSize);
    std::string name = "MV_320x240";
    if (!videoSize.empty()) name += "[" + std::string(videoSize) + "]";
    return name;
}

void TaskRun::KaraokeVideoTask() {
    const auto& program = Program();
    engine_.SetFileNameAddStringAfter(PartSuffix(Plan, PartIndex));
    engine_.SetTimeStartPoint(PartStartPoint(Plan, PartIndex));
    engine_.SetTimeEndPoint(PartEndPoint(Plan, PartIndex));

    const std::string videoSize = engine_.VideoSize();
    const KaraokeVideoSize size = KaraokeVideoSizeOf(videoSize);
    engine::KaraokeScriptArgs args;
    args.musicFile = RunSetting("KTVMusicFileName", "");
    args.lyricsFile = RunSetting("KTVSubtitleFileName", "");
    args.scriptFile = program.KaraokeScriptFile;
    args.pictureListFile = program.KaraokeWorkFile;
    args.lyricsSsaFile = program.KaraokeCaptionFile;
    args.width = size.width;
    args.height = size.height;
    args.pictureSeconds = 4;
    args.transitionSeconds = 3;
    args.fitToMusic = false;
    args.lengthSeconds = vb::CLng(static_cast<double>(SourceSeconds));
    args.vsFilterPath = program.ToolPaths.VSFilterPath;
    args.pictureShowPath = program.ToolPaths.PictureShowPath;
    for (std::int32_t k = 0; k < tasks_.ListCount(); ++k) args.taskPaths.push_back(tasks_.PathFromIndex(k));
    bool written = false;
    KaraokeWriterErrors = 0;
    WritingKaraokeScript = true;
    try {
        written = engine_.WriteKtvAvsScript(args, engine::ReadKaraokeSubtitleSettings(program.SettingsKeyPath));
    } catch (...) {
    }
    WritingKaraokeScript = false;

    engine_.SetCustomFileName(KaraokeOutputName(videoSize));
    if (engine_.AVSEnabled()) engine_.SetAVSFlip(2);
    // Without its script the tool would read an older part's or nothing: this
    // part makes no video, and the user is told why once.
    if (!written) {
        if (KaraokeWriterErrors == 0) AddInfo("发生错误", "无法写入 AviSynth 脚本: " + program.KaraokeScriptFile);
        return;
    }
    engine_.SetFilename(program.KaraokeScriptFile);
    engine_.SetForceFormat(OutputMode);
    engine_.SetRefresh(true);
    modMain::WriteDiagnosticsLog("执行 Sonevra 任务: " + std::to_string(TaskIndex + 1), true);
    engine_.StartProcess();
}

}  // namespace vyx::taskrun
