// A conversion run through the real main window, as the user starts one: the
// clip dropped on the task list, the output folder and format in their
// fields, then a click on the Start button. The click returns when the run
// is over; what happens meanwhile is seen from the engine's status events
// and from pump tasks.
//
//   vyx::testing::PrepareMainWindowRun(program, dir);   // before LoadMainWindow
//   frmMain* f = vyx::testing::LoadMainWindow(dir.path(), ...);
//   ASSERT_TRUE(vyx::testing::AddRunTask(*f, clip, dir.file("out")));
//   vyx::testing::ClickStart(*f);
#pragma once

#include <filesystem>
#include <string>

#include "app/program_state.h"
#include "mainwindow/frm_main.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_load.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/test_media.h"

namespace vyx::testing {

// The settings a run needs: the installed ffmpeg, no action after the run,
// normal priority (the idle default would measure the machine's load), no tips.
inline void PrepareMainWindowRun(const ProgramStateScope& program, const TempDir& dir) {
    auto& p = program.State();
    p.ToolPaths.FFmpegPath = "/usr/bin/ffmpeg";
    std::filesystem::create_directories(dir.file("tools"));
    p.ToolsFolder = dir.file("tools") + "/";
    p.ProcessorCount = 4;
    program.Store("ShowTip", "否");
    program.Store("ConvertFinished", "无");
    program.Store("ThreadPriority", "2");
}

// The main window of the main-window variant, loaded for a run in `dir` on
// the current host.
inline frmMain* LoadMainWindowForRun(const ProgramStateScope& program, const TempDir& dir) {
    UseMainWindowVariant(program.State());
    PrepareMainWindowRun(program, dir);
    return LoadMainWindow(dir.path(), FakePlayerServices());
}

// The main window loaded for a run in `dir` on a host of type `Host` (the
// GTK host or the headless one), its dialogs and boxes answered by the
// scripted desktop. The test ends it with ReleaseMainWindow() while what its
// handlers reach still lives.
template <typename Host>
struct RunWindowOn {
    RunWindowOn(const TempDir& dir, const std::string& settingsName)
        : program(dir.file("config"), settingsName), sys(host), scoped(desktop),
          main(LoadMainWindowForRun(program, dir)) {}
    RunWindowOn(const RunWindowOn&) = delete;
    RunWindowOn& operator=(const RunWindowOn&) = delete;

    ProgramStateScope program;
    Host host;
    platform::ui::WindowSystem sys;
    platform::ui::HeadlessDesktop desktop;
    platform::ui::ScopedDesktop scoped;
    frmMain* main;
};

// Drops `clip` on the task list and points the output fields at `outFolder`
// (MP4); false when no task came of it.
inline bool AddRunTask(frmMain& f, const std::string& clip, const std::string& outFolder) {
    std::filesystem::create_directories(outFolder);
    f.DropFile(0, clip);
    if (f.ctlButton5[3]) f.ctlButton5[3]->SetCaption(outFolder + "/");
    if (f.ctlButton5[4]) f.ctlButton5[4]->SetCaption("MP4");
    return f.ctlListbox2 && f.ctlListbox2->ListCount() > 0;
}

// The user's click on Start (returns when the run is over).
inline void ClickStart(frmMain& f) {
    if (frmMain::Button* start = f.ctlButton1[0]) start->Click();
}

}  // namespace vyx::testing
