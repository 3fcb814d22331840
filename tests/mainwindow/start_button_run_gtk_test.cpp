// The real main window on the GTK host during a conversion of a long clip:
// while the tool runs, the screen shows the Start button with its Cancel
// face, and the progress reports reach the window's caption (also the title
// the desktop shows) and the status bar with its CPU figure.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/ffmpegx.h"
#include "mainwindow/frm_main.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_load.h"
#include "tests/support/main_window_run.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_media.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
using vyx::testing::ScreenPixels;

// Inside the button's rounded corners: of `inner` points, how many the screen
// shows within a rounding of `face` (0xRRGGBB pixels of the button's surface).
struct FaceMatch {
    int inner = 0, same = 0, unlikeIdle = 0;
};
FaceMatch Compare(const ScreenPixels& shot, const ui::Surface& face, const ScreenPixels* idle) {
    FaceMatch m;
    for (int y = 3; y < face.Height() - 3; y += 2)
        for (int x = 3; x < face.Width() - 3; x += 2) {
            ++m.inner;
            const std::uint32_t now = shot.Rgb(x, y);
            if (vyx::testing::ColoursNear(now, face.At(x, y) & 0xFFFFFF, 6)) ++m.same;
            if (idle && !vyx::testing::ColoursNear(now, idle->Rgb(x, y), 6)) ++m.unlikeIdle;
        }
    return m;
}

TEST(StartButtonGtk, TheScreenShowsTheCancelFaceWhileAClipConverts) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("长片.avi");
    const vyx::testing::ClipSpec spec = vyx::testing::SizedClip(60, 320, 240);
    ASSERT_TRUE(vyx::testing::MakeClip(clip, spec));

    vyx::testing::RunWindowOn<vyx::platform::gtk::GtkHost> app(dir, "VYX_StartButton_Gtk_Test");
    ui::WindowSystem& sys = app.sys;
    frmMain* f = app.main;
    ASSERT_TRUE(vyx::testing::AddRunTask(*f, clip, dir.file("out")));
    frmMain::Button* start = f->ctlButton1[0];
    ASSERT_NE(start, nullptr);
    const ui::Hwnd button = start->hWnd();
    const std::string idleCaption = start->Caption();

    // The idle face as the screen shows it, once it is up.
    const ui::Surface idleFace = *start->Canvas();
    const ScreenPixels idle = vyx::testing::SettleScreen(sys, button, -1, -1, [&](const ScreenPixels& s) {
        const FaceMatch m = Compare(s, idleFace, nullptr);
        return m.same == m.inner;
    });
    ASSERT_EQ(Compare(idle, idleFace, nullptr).same, Compare(idle, idleFace, nullptr).inner);

    // While the tool runs, every pump looks at the screen until it shows the
    // button's current face; then the run is cancelled.
    bool running = false, seen = false;
    std::string captionWhileRunning, windowCaption, shownTitle, statusCaption;
    FaceMatch last;
    std::chrono::steady_clock::time_point since;
    f->FFmpegX1->StatusChange.Connect([&](std::int32_t status, const std::string&) {
        if (status == vyx::engine::Processing && !running) {
            running = true;
            since = std::chrono::steady_clock::now();
        }
    });
    const std::uint32_t task = sys.AddPumpTask([&] {
        if (!running || seen || !f->FFmpegX1->Processing()) return;
        captionWhileRunning = start->Caption();
        windowCaption = f->Caption();
        if (GtkWindow* w = app.host.NativeWindow(f->hWnd()); w && gtk_window_get_title(w))
            shownTitle = gtk_window_get_title(w);
        statusCaption = f->ctlButton6[0]->Caption();
        const bool reported = windowCaption.find('%') != std::string::npos &&
                              shownTitle.find("% - ") != std::string::npos &&
                              statusCaption.find(", CPU: ") != std::string::npos;
        const ScreenPixels shot(sys, button);
        last = Compare(shot, *start->Canvas(), &idle);
        const bool giveUp = std::chrono::steady_clock::now() - since > std::chrono::seconds(20);
        if ((last.same == last.inner && reported) || giveUp) {
            seen = !giveUp;
            shot.SaveIfFailed("start-button-run");
            f->Run->TaskLoopStop = -1;
            f->FFmpegX1->CancelProcess();
        }
    });
    vyx::testing::ClickStart(*f);
    sys.RemovePumpTask(task);

    ASSERT_TRUE(running) << "the tool never ran";
    EXPECT_EQ(captionWhileRunning, "取消");
    EXPECT_TRUE(seen) << "the screen showed " << last.same << " of " << last.inner << " points of the face";
    // The Cancel face is not the Start face.
    EXPECT_GT(last.unlikeIdle, last.inner / 50);
    EXPECT_NE(windowCaption.find("% - "), std::string::npos) << windowCaption;
    // The desktop shows the caption up to its NUL.
    const auto afterPercent = [](const std::string& t) {
        const std::size_t at = t.find("% - ");
        return at == std::string::npos ? std::string() : t.substr(at, t.find('\0') - at);
    };
    EXPECT_FALSE(afterPercent(shownTitle).empty()) << shownTitle;
    EXPECT_EQ(afterPercent(shownTitle), afterPercent(windowCaption));
    EXPECT_EQ(statusCaption.rfind("  状态: ", 0), 0u) << statusCaption;
    EXPECT_NE(statusCaption.find(", CPU: "), std::string::npos) << statusCaption;
    // The end of the run gives the button its Start face back.
    EXPECT_EQ(start->Caption(), idleCaption);

    vyx::testing::ReleaseMainWindow();
}

}  // namespace
