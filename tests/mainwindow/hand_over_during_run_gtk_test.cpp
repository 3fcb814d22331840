// A later start hands its file over while the real main window on the GTK
// host converts a long clip: the main loop, waiting on the tool, wakes for
// the instance socket, takes the hand-over and keeps it for the run's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "controls/small/prev_instance.h"
#include "engine/ffmpegx.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_run.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;

TEST(HandOverDuringRunGtk, ALaterStartsFileArrivesWhileTheToolRuns) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("long.avi");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, vyx::testing::SizedClip(60, 320, 240)));
    const std::string later = dir.file("later.mp4");
    std::ofstream(later) << "x";

    // The instance socket's folder (the window's load names it).
    std::filesystem::create_directories(dir.file("sock"));
    vyx::testing::RunWindowOn<vyx::platform::gtk::GtkHost> app(dir, "VYX_HandOverDuringRun_Gtk_Test");
    ui::WindowSystem& sys = app.sys;
    frmMain* f = app.main;
    ASSERT_TRUE(vyx::testing::AddRunTask(*f, clip, dir.file("out")));

    // Once the tool runs, a second start hands the file over from a thread
    // of its own (it waits for the instance's receipt).
    std::atomic<bool> handed{false}, received{false};
    std::thread second;
    bool keptDuringRun = false;
    const std::uint32_t task = sys.AddPumpTask([&] {
        if (!f->FFmpegX1->Processing()) return;
        if (!second.joinable()) {
            second = std::thread([&] {
                ui::SingleInstance s(vyx::controls::clsPrevInstance::DefaultId(), dir.file("sock"));
                handed = s.Claim(ui::CommandTextFromArgs({later}, "/")) == ui::SingleInstance::Role::Second;
                received = s.Received();
            });
            return;
        }
        const auto& kept = f->Run->HandedOverDuringRun;
        if (!keptDuringRun && std::find(kept.begin(), kept.end(), later) != kept.end()) {
            keptDuringRun = true;
            f->Run->TaskLoopStop = -1;
            f->FFmpegX1->CancelProcess();
        }
    });
    vyx::testing::ClickStart(*f);
    sys.RemovePumpTask(task);
    ASSERT_TRUE(second.joinable()) << "the tool never ran";
    second.join();

    EXPECT_TRUE(handed) << "the later start found the instance";
    EXPECT_TRUE(received) << "the instance confirmed the hand-over";
    EXPECT_TRUE(keptDuringRun) << "the hand-over arrived while the tool ran";
    vyx::testing::ReleaseMainWindow();
}

}  // namespace
