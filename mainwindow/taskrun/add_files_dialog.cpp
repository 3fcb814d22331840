// Files picked in the open-file dialog become tasks (in the tailored build
// the one file opens in the player); the filter offers the media kinds that
// fit the output format.
#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "app/product_variant.h"
#include "app/settings/registry.h"
#include "app/shortcut_routines.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/runtime/path_separator.h"
#include "platform/runtime/vb.h"
#include "platform/system/user_folders.h"
#include "platform/ui/desktop_services.h"

namespace vyx::taskrun {

namespace {

using modMain::Program;

// The separator is a semicolon with a space; a list written without the space would stay one
// pattern. Empty pieces are dropped so that the dialog gets no blank pattern.
std::vector<std::string> Patterns(std::string_view list) {
    std::vector<std::string> out;
    for (const auto& p : vb::Split(list, "; "))
        if (!p.empty()) out.push_back(p);
    return out;
}

// The extension is compared in lower case, so "A.LNK" is followed too. A dot in a folder name does
// no harm: "a.b/file" yields "b/file", which is not "lnk".
std::string FollowLnk(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot != std::string::npos && vb::LCase(std::string_view(path).substr(dot + 1)) == "lnk")
        return modMain::GetShortcutTarget(path);
    return path;
}

}  // namespace

// Order matters, as the dialog preselects the first filter. A caption found among the audio types
// puts audio before video, if both kinds are accepted.
std::vector<DialogFilter> AddFilesDialogFilters(const std::string& outputFormatCaption) {
    using namespace modMain;
    const auto& f = Program().VariantFeatures;
    std::vector<DialogFilter> out;
    // A kind the variant does not accept is left out without a trace, so the caller need not
    // filter again.
    auto add = [&](const char* description, std::string_view list, bool on) {
        if (on) out.push_back({description, std::string(list)});
    };
    const auto variant = Program().ProductVariant;
    if (variant == SegmentVariant) {
        out.push_back({std::string(VideoFileTypes), std::string(VideoFileTypes)});
        out.push_back({std::string(AudioFileTypes), std::string(AudioFileTypes)});
    } else if (variant == KaraokeVariant) {
        out.push_back({std::string(ImageFileTypes), std::string(ImageFileTypes)});
    } else {
        const std::string& c = outputFormatCaption;
        // The four tests are independent, not alternatives: a caption that matches two type lists
        // gets the filters of both.
        if (MatchesFileFilter(c, VideoFileTypes)) {
            add("视频格式", VideoFileTypes, f.AcceptVideoFiles);
            add("音频格式", AudioFileTypes, f.AcceptVideoFiles);
        }
        if (MatchesFileFilter(c, AudioFileTypes)) {
            add("音频格式", AudioFileTypes, f.AcceptAudioFiles);
            add("视频格式", VideoFileTypes, f.AcceptVideoFiles);
        }
        if (MatchesFileFilter(c, ImageFileTypes)) {
            add("图像格式", ImageFileTypes, f.AcceptImageFiles);
            add("视频格式", VideoFileTypes, f.AcceptVideoFiles);
        }
        if (MatchesFileFilter(c, SubtitleFileTypes)) add("字幕格式", SubtitleFileTypes, f.AcceptSubtitleFiles);
    }
    // Added in every case, so the list is never empty even when the caption matches no type.
    out.push_back({"所有文件格式", "*.*"});
    return out;
}

// Runs from the dialog to the remembered folder in one call. Failures after the first check are
// swallowed, but the cancel flag is still set at the end.
void TaskRun::AddFilesDialog() {
    try {
        if (engine_.Processing()) return;
    } catch (...) {
        // An engine that cannot say whether it is busy counts as busy, and the flag below stays as
        // it was.
        return;
    }
    // False marks adding as under way. Setting it to true from elsewhere stops the loop below, so
    // it must be cleared before the first file.
    Program().bSearchFileCanceled = false;
    try {
        const bool tailored = Program().VariantFeatures.TailoredBuildMode;
        platform::ui::FileDialogRequest request;
        request.owner = static_cast<platform::ui::Hwnd>(window_.WindowHandle());
        for (const auto& f : AddFilesDialogFilters(window_.FieldCaption(4)))
            request.filters.push_back({f.description, Patterns(f.patterns)});
        request.filterIndex = 1;
        // An unset folder starts in the home folder.
        request.initialFolder = RunSetting("LastOpenFileFolder", platform::system::HomeFolder());
        request.defaultExtension = "avi";
        // The tailored build opens one file in the player instead of adding tasks, hence single
        // selection.
        request.multiSelect = !tailored;
        const auto answer = platform::ui::ShowOpenDialog(request);
        if (answer && !answer->files.empty()) {
            std::string last;
            if (tailored) {
                last = FollowLnk(answer->files.front());
                OpenInPlayer(last);
            } else {
                // List refresh is held back while tasks are added and switched on again before the
                // last one is selected.
                tasks_.SetRefresh(false);
                const auto files = answer->files;
                const auto n = static_cast<std::int32_t>(files.size());
                if (n > 1) {
                    window_.StatusBar().SetMax(n);
                    // Counting from 1 lets i of n go straight to the progress display. The flag is
                    // read before each file, so a cancel set during Pump keeps the files already
                    // added and skips the rest.
                    for (std::int32_t i = 1; i <= n && !Program().bSearchFileCanceled; ++i) {
                        last = FollowLnk(files[static_cast<std::size_t>(i - 1)]);
                        AddFileAsTask(last);
                        ShowSearchProgress(i, n, last);
                        Pump();
                    }
                    ShowSearchDone();
                } else {
                    // A single file needs no progress display, so the status bar's maximum is left
                    // alone.
                    last = FollowLnk(files.front());
                    AddFileAsTask(last);
                }
                tasks_.SetRefresh(true);
                SelectLastTask();
                Pump();
            }
            // Uses the last path handled, after shortcuts are followed: the next dialog starts in
            // the target's folder, not the shortcut's. After a cancel that is the last file added.
            modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, Program().SettingsKeyPath,
                                     "LastOpenFileFolder",
                                     modMain::GetPathPart(last, platform::kPathSeparatorText, 2));
        }
    } catch (...) {
    }
    // Reached after success, an empty answer and an exception alike, so the flag does not keep
    // reporting a search in progress.
    Program().bSearchFileCanceled = true;
}

}  // namespace vyx::taskrun
