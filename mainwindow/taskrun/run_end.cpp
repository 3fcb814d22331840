// Between running and idle: the controls a run switches off, and the end of
// a run that brings the window back (twice after a cancel, idempotently).
#include "mainwindow/taskrun/run_end.h"

#include <unistd.h>

#include "app/diagnostics_log.h"
#include "app/file_routines.h"
#include "app/program_state.h"
#include "app/program_location.h"
#include "app/system_routines.h"
#include "mainwindow/taskrun/realmedia_job.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/files/folder_listing.h"
#include "platform/runtime/guarded_step.h"

namespace vyx::taskrun {

namespace {

using modMain::Program;

// The result of unlink is ignored: a file that cannot be deleted stays without a message.
void DeleteIfExists(const std::string& path) {
    if (!path.empty() && modMain::FileExists(path)) ::unlink(path.c_str());
}

}  // namespace

// One table for both directions, so the end of a run enables exactly what its start disabled.
// Elements missing from a row, such as 0, 5 and 8 of ctlButton1, are not touched by
// SetControlsEnabled.
const std::vector<RunLockedControl>& RunLockedControls() {
    static const std::vector<RunLockedControl> table = {
        {"ctlButton1", {1, 2, 3, 4, 6, 7, 9}},
        {"ctlButton3", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"ctlButton5", {0, 1, 2, 3, 4}},
        {"ctlButton2", {0, 1, 2, 3}},
        {"ctlListbox1", {-1}},
        {"ctlListbox3", {-1}},
    };
    return table;
}

// Drawing is frozen so that the controls change together. Every control has its own step, and so
// has the unfreezing, which must be reached even when a control fails.
void TaskRun::SetControlsEnabled(bool bEnabled) {
    GuardedStep([&] { window_.FreezeDrawing(true); });
    for (const RunLockedControl& c : RunLockedControls())
        for (int e : c.elements) GuardedStep([&] { window_.SetControlEnabled(c.name, e, bEnabled); });
    GuardedStep([&] { window_.FreezeDrawing(false); });
    GuardedStep([&] { Pump(); });
}

void TaskRun::FinishAndRestoreState() {
    GuardedStep([&] { modMain::WriteDiagnosticsLog("完成并还原状态", true); });
    GuardedStep([&] { window_.ApplyTheme(false, true, true); });
    // Any value but 0 ends the part loops in RunMediaTask before their next part.
    TaskLoopStop = -1;
    GuardedStep([&] {
        window_.SetStartButtonFace("开始", "4", "开始");
        window_.SetStartButtonEnabled(true);
    });
    GuardedStep([&] {
        auto& bar = window_.StatusBar();
        bar.SetRefresh(false);
        bar.SetValue(0);
        bar.SetCaption("  完成");
        bar.SetRefresh(true);
    });
    GuardedStep([&] { SetControlsEnabled(true); });
    GuardedStep([&] {
        if (window_.InfoPage() == 11) window_.ShowInfo(0, -1, true, 1);
    });
    GuardedStep([&] {
        if (window_.WindowState() == 1) {
            window_.SetWindowState(0);
            window_.ShowWindow();
        }
    });
    // These are inputs the tools read while they work, so they may go only once no job is running.
    GuardedStep([&] {
        const auto& p = Program();
        for (const std::string* f : {&p.KaraokeScriptFile, &p.KaraokeWorkFile, &p.KaraokeCaptionFile})
            DeleteIfExists(*f);
        DeleteIfExists(modMain::ToolsWriteFolder() + kProducerAudienceFile);
    });
    GuardedStep([&] {
        // The run's temporary files live in the program's own temporary
        // folder; nothing elsewhere is touched.
        const std::string temp = modMain::GetTempFolder();
        // With an empty folder the names below would be relative paths, and unlink would act on
        // the current folder.
        if (temp.empty()) return;
        platform::files::ListOptions o;
        o.pattern = "vyx*.*";
        // The name is appended directly, so temp has to end with a separator. A listing without a
        // result deletes nothing, and folders are passed over.
        if (auto entries = platform::files::ListFolder(temp, o))
            for (const auto& e : *entries)
                if (!e.info.isFolder) ::unlink((temp + e.name).c_str());
    });
    // MEncoderTask may have left its own tool as the core.
    GuardedStep([&] {
        const std::string& ffmpeg = Program().ToolPaths.FFmpegPath;
        if (engine_.Core() != ffmpeg) engine_.SetCore(ffmpeg);
    });
    GuardedStep([&] { window_.SetTaskbarProgressState(0); });
    GuardedStep([&] { window_.SetCaption(IdleCaption()); });
    // Has to follow the step above, since the tooltip copies the caption just set.
    GuardedStep([&] { window_.SetTrayTooltip(window_.Caption()); });
}

}  // namespace vyx::taskrun
