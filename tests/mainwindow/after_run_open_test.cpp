// The after-run action "打开" with the real opener: a conversion of a small
// clip started with a click on Start ends while the opener of the output
// folder still decides; once a failing one has ended, the window says so,
// once. Headless and on the GTK host.
#include <gtest/gtest.h>

#include "app/msgbox_ex.h"
#include "mainwindow/frm_main.h"
#include "platform/gtk/gtk_host.h"
#include "platform/system/shell_launcher.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/message_box.h"
#include "tests/support/held_opener.h"
#include "tests/support/main_window_run.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/xvfb_rerun.h"

namespace {

template <typename Host>
void OpensTheOutputFolderAfterTheRun(const std::string& settingsName) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("short.avi");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, vyx::testing::SizedClip(1, 160, 120)));
    vyx::testing::HeldOpener opener(dir);
    vyx::platform::system::SetShellLauncher(
        std::make_shared<vyx::platform::system::XdgOpenLauncher>(opener.Program(), std::chrono::minutes(1)));
    modMsgBoxEx::UseWindowLayerMessageBox();  // boxes go to the scripted desktop
    {
        vyx::testing::RunWindowOn<Host> app(dir, settingsName);
        app.program.Store("ConvertFinished", "打开");
        frmMain* f = app.main;
        ASSERT_TRUE(vyx::testing::AddRunTask(*f, clip, dir.file("out")));
        app.desktop.AnswerMessageBox(vyx::platform::ui::IDOK);
        vyx::testing::ClickStart(*f);  // returns when the run is over
        EXPECT_TRUE(app.desktop.messageBoxesShown.empty()) << "no answer while the opener decides";
        opener.Release(3);
        EXPECT_EQ(opener.Opened(), dir.file("out") + "/");
        ASSERT_TRUE(vyx::testing::PumpUntil(app.sys, [&] { return opener.Reaped(); }));
        ASSERT_EQ(app.desktop.messageBoxesShown.size(), 1u);
        EXPECT_EQ(app.desktop.messageBoxesShown[0].first,
                  "没有文件管理器响应，未能打开文件夹：\n" + dir.file("out") + "/");
        vyx::testing::ReleaseMainWindow();
    }
    vyx::platform::system::SetShellLauncher(nullptr);
    modMsgBoxEx::SetPlatformMessageBox({});
}

TEST(AfterRunOpen, HeadlessTheRunEndsWhileTheOpenerDecides) {
    OpensTheOutputFolderAfterTheRun<vyx::platform::ui::HeadlessHost>("VYX_AfterRunOpen_Test");
}

TEST(AfterRunOpen, OnGtkTheRunEndsWhileTheOpenerDecides) {
    VYX_NEED_DISPLAY();
    OpensTheOutputFolderAfterTheRun<vyx::platform::gtk::GtkHost>("VYX_AfterRunOpen_Gtk_Test");
}

}  // namespace
