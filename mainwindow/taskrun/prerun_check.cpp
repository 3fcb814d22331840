// The check before a run: the task list and the stored output settings,
// problems ("问题 | ") and notes ("注意 | ") as info lines, and the decision.
#include <array>

#include "app/diagnostics_log.h"
#include "app/file_routines.h"
#include "app/msgbox_ex.h"
#include "app/product_variant.h"
#include "app/settings/registry.h"
#include "app/tool_locator.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/runtime/vb.h"
#include "platform/ui/message_box.h"

namespace vyx::taskrun {

namespace {

using modMain::Program;

// The values are floats so that == can work: the stored bitrate is narrowed with CSng before the
// comparison, and "5.15" then equals 5.15f, which it would not as a double.
constexpr std::array<float, 8> kAmrBitrates{4.75f, 5.15f, 5.9f, 6.7f, 7.4f, 7.95f, 10.2f, 12.2f};
constexpr const char* kAmrBitrateText = "编码格式只支持 4.75, 5.15, 5.9, 6.7, 7.4, 7.95, 10.2, 12.2 等音频码率设置";
constexpr const char* kSplitDefault = "00:00:00,000";

bool IsAmrBitrate(float rate) {
    for (float r : kAmrBitrates)
        if (r == rate) return true;
    return false;
}

// Lower case, so callers compare with "3gp" or "rmvb"; the default comes out as "mp4".
std::string Mode() { return vb::LCase(RunSetting("OutputMode", "MP4")); }

// Compares texts, not times or numbers: a SplitPart of "01" counts as changed although it means
// one part.
bool SplitChanged() {
    return RunSetting("SplitTimeStart", kSplitDefault) != kSplitDefault ||
           RunSetting("SplitTimeEnd", kSplitDefault) != kSplitDefault || RunSetting("SplitPart", "1") != "1";
}

}  // namespace

std::string RunSetting(std::string_view key, std::string_view defaultValue) {
    return modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, Program().SettingsKeyPath, key, defaultValue);
}

// Only this exact word is a yes; an empty or any other text is a no.
bool IsYes(std::string_view text) { return text == "是"; }

// Two kinds of refusal: an empty list, an unusable or declined move and a bad part count return
// false at once, whatever the settings say. Problems found later are counted, so the user sees
// them all in one go, and the last lines decide. Notes never stop a run.
bool TaskRun::CheckTaskSettings() {
    int problems = 0;
    auto problem = [&](const std::string& text) {
        ++problems;
        AddInfo("问题 | " + text);
    };
    auto note = [&](const std::string& text) { AddInfo("注意 | " + text); };
    auto settingNote = [&](const std::string& caption) { note(caption + " | 已被设置"); };
    // Each check stands alone: one that throws is skipped and the others still run.
    auto guarded = [](auto&& step) {
        try {
            step();
        } catch (...) {
        }
    };

    Pump();
    modMain::WriteDiagnosticsLog("开始检测任务", true);
    Program().LoadTime = modMain::DiagnosticsTickCount();

    const auto variant = Program().ProductVariant;
    if (tasks_.ListCount() == 0) {
        AddInfo(std::string("问题 | ") + (Program().VariantFeatures.TailoredBuildMode ? "请先添加任务" : "请先添加文件"));
        return false;
    }
    const std::string format = window_.FieldCaption(4);
    if (vb::LCase(format) == "moveto") {
        const std::string folder = window_.FieldCaption(3);
        // An empty folder stands for the source's own, so there would be nothing to move.
        if (folder.empty()) {
            AddInfo("问题 | 文件不需要移动到原始目录。");
            return false;
        }
        // The question is asked only when the folder exists; with a missing one the check goes on
        // without it.
        if (modMain::FolderExists(folder)) {
            const auto answer = modMsgBoxEx::MsgBoxEx(
                "文件将被移动到指定的保存目录，是否继续？",
                static_cast<std::int32_t>(platform::ui::MB_ICONQUESTION | platform::ui::MB_YESNO),
                Program().DisplayName, -1, -1, 0);
            // 6 is the Yes answer (IDYES); every other result refuses the run.
            if (answer != 6) {
                AddInfo("问题 | 指定任务已被取消");
                return false;
            }
        }
    }
    const std::string videoSize = RunSetting("VideoSize", "");
    // Val reads an empty text as 0, so a sample rate never set fails the 8000 checks below.
    const std::int32_t audioSample = vb::CLng(vb::Val(RunSetting("AudioSample", "")));
    const float audioBitrate = vb::CSng(vb::Val(RunSetting("AudioBitrate", "128")));
    // Kept both as text and as number: the 3gp and h263 check uses the number, the ogg and amr
    // checks the exact text "1".
    const std::string audioChannelsText = RunSetting("AudioChannels", "");
    const std::int32_t audioChannels = vb::CLng(vb::Val(audioChannelsText));

    // A text without a number at its start reads as 0 and is refused too.
    if (vb::Val(window_.FieldCaption(2)) < 1) {
        AddInfo("问题 | 请设置有效的分段数量");
        return false;
    }
    // Direct cutting and joining skip the format checks; the split and suffix notes further down
    // still apply to them.
    if (format != "直接剪切" && format != "直接合并") {
        // The handset variant leaves out these five checks only; the flv, ogg and amr ones below
        // hold for it as well.
        if (variant != modMain::HandsetVariant) {
            guarded([&] {
                // The bitrate default "5vbr" is itself variable, so two passes with no stored
                // bitrate are a problem.
                if (IsYes(RunSetting("Twopass", "否")) &&
                    vb::InStr(vb::LCase(RunSetting("VideoBitrate", "5vbr")), "vbr") > 0)
                    problem("2Pass 编码时请设定为视频恒定码率");
            });
            guarded([&] {
                const std::string m = Mode();
                if (m != "3gp" && m != "h263") return;
                // A size outside the four is just a note, while a wrong sample rate, channel count
                // or bitrate below is a problem.
                if (videoSize != "128x96" && videoSize != "176x144" && videoSize != "352x288" &&
                    videoSize != "704x576")
                    note("编码格式只支持 128x96, 176x144, 352x288, 704x576 等分辨率");
            });
            guarded([&] {
                const std::string m = Mode();
                if ((m == "3gp" || m == "h263") && audioSample != 8000) problem("编码格式只支持 8000 数值的音频采样设置");
            });
            guarded([&] {
                const std::string m = Mode();
                if ((m == "3gp" || m == "h263") && audioChannels != 1) problem("编码格式只支持单声道音频设置");
            });
            guarded([&] {
                const std::string m = Mode();
                // The default of 128 is not in the table, so a 3gp or h263 run needs a bitrate
                // chosen by the user.
                if ((m == "3gp" || m == "h263") && !IsAmrBitrate(audioBitrate)) problem(kAmrBitrateText);
            });
        }
        guarded([&] {
            if (Mode() == "flv" && audioSample != 11025 && audioSample != 22050 && audioSample != 44100)
                problem("编码格式只支持 11025、22050、44100 数值的音频采样设置");
        });
        guarded([&] {
            if (Mode() == "ogg" && audioChannelsText == "1") problem("编码格式不支持单声道音频设置");
        });
        guarded([&] {
            if (Mode() == "amr" && audioChannelsText != "1") problem("编码格式只支持单声道音频设置");
        });
        guarded([&] {
            if (Mode() == "amr" && audioSample != 8000) problem("编码格式只支持 8000 数值的音频采样设置");
        });
        guarded([&] {
            if (Mode() == "amr" && !IsAmrBitrate(audioBitrate)) problem(kAmrBitrateText);
        });
        if (variant == modMain::KaraokeVariant) {
            const auto& tools = Program().ToolPaths;
            guarded([&] {
                const std::string music = RunSetting("KTVMusicFileName", "");
                if (!modMain::FileExists(music) || modMain::IsFolder(music)) problem("需要设置有效音乐文件");
            });
            guarded([&] {
                if (!modMain::IsAviSynthInstalled()) problem("无法启用 AviSynth 支持");
            });
            guarded([&] {
                // Lyrics are optional: VSFilter is asked for only when the lyrics file exists.
                if (modMain::FileExists(RunSetting("KTVSubtitleFileName", "")) &&
                    !modMain::FileExists(tools.VSFilterPath))
                    problem("无法启用 VSFilter 支持");
            });
            guarded([&] {
                if (!modMain::FileExists(tools.PictureShowPath)) problem("无法启用音乐视频图象支持");
            });
        }
        guarded([&] {
            for (const char* key : {"VideoCropTop", "VideoCropBottom", "VideoCropLeft", "VideoCropRight",
                                    "VideoPadTop", "VideoPadBottom", "VideoPadLeft", "VideoPadRight"}) {
                // The first value other than 0 gives the one note for all eight keys; the return
                // leaves this check, not the method.
                if (vb::Val(RunSetting(key, "0")) != 0) {
                    settingNote("视频画面设置");
                    return;
                }
            }
        });
        guarded([&] {
            if (!RunSetting("VideoPadBorder", "").empty()) settingNote("强制边框");
        });
        guarded([&] {
            const std::string volume = RunSetting("AudioVolume", "");
            // Compared as text, so "100" without the percent sign gives the note.
            if (!volume.empty() && volume != "100%") settingNote("音频音量");
        });
        guarded([&] {
            // RealMediaTask sets no time points, which is why the split settings have no effect
            // there. The general split note below appears as well.
            if (Mode() == "rmvb" && SplitChanged()) note("输出格式为 RMVB 时切割设置无效");
        });
    }
    guarded([&] {
        if (SplitChanged()) settingNote("切割设置");
    });
    guarded([&] {
        if (!RunSetting("FileSuffix", "").empty()) settingNote("强制容器格式");
    });
    // With nothing stored the default is yes, so problems stop the run; any other word lets it go
    // on with the problems merely listed.
    if (IsYes(RunSetting("DoNotIgnoreError", "是")) && problems > 0) return false;
    return true;
}

}  // namespace vyx::taskrun
