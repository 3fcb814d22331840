// The after-run action "退出" on the headless host: a real conversion of a
// small clip started with a click on Start ends with the main window
// unloaded and the message loop told to quit.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/main_window_run.h"

namespace {

namespace ui = vyx::platform::ui;

class AfterRunExit : public vyx::testing::MainWindowFixture {};

TEST_F(AfterRunExit, ARunWithTheExitActionEndsTheProgram) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string clip = dir.file("short.avi");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, vyx::testing::SizedClip(1, 160, 120)));
    vyx::testing::PrepareMainWindowRun(*program, dir);
    Store("ConvertFinished", "退出");
    frmMain* f = Load();
    sys.SetActiveWindow(f->hWnd());
    ASSERT_TRUE(vyx::testing::AddRunTask(*f, clip, dir.file("out")));
    frmMain::Button* start = f->ctlButton1[0];
    const ui::Rect r = sys.WindowRect(start->hWnd());
    host.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    sys.DoEvents();  // the click runs the whole task list

    int converted = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("out")))
        if (e.path().extension() == ".MP4" && e.file_size() > 0) ++converted;
    EXPECT_EQ(converted, 1) << "the clip was not converted";
    EXPECT_FALSE(f->Loaded()) << "the main window stayed open after the run";
    EXPECT_TRUE(sys.QuitPosted()) << "the program was not told to end";
    EXPECT_TRUE(modMain::Program().ExitNow);
}

}  // namespace
