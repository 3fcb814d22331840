// The preview of a task on the real GTK host with the real player: a user's
// double click on a generated clip's row plays it, no decoder box comes up
// while it plays, and a clip of wide pixels shows at its display shape.
#include <gtest/gtest.h>


#include "app/product_variant.h"
#include "app/program_state.h"
#include "mainwindow/frm_main.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_load.h"
#include "tests/support/wide_pixel_clip.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/silent_player.h"
#include "tests/support/test_media.h"
#include "tests/support/window_manager.h"
#include "tests/support/x_pointer.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;

// The main window on the screen with the real player, a private settings
// folder and the task list holding `clip`. Made after VYX_NEED_DISPLAY().
struct PreviewOnScreen {
    vyx::testing::TempDir dir;
    vyx::testing::ProgramStateScope program{dir.file("config"), "VYX_Preview_Gtk_Test"};
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys{host};
    ui::HeadlessDesktop desktop;  // message boxes recorded and answered
    ui::ScopedDesktop scoped{desktop};
    frmMain* f = nullptr;

    PreviewOnScreen() {
        auto& p = program.State();
        vyx::testing::UseMainWindowVariant(p);
        p.HasDwmAbove6 = true;
        p.PlayerStyle = 2;
        program.Store("ShowTip", "否");
    }
    ~PreviewOnScreen() {
        if (f) vyx::testing::ReleaseMainWindow();
    }
    void Load(const std::string& clip) {
        f = vyx::testing::LoadMainWindow(dir.path(), vyx::testing::SilentMpvPlayerServices());
        f->DropFile(0, clip);
    }
    // The user's double click on the task's row, once the window is mapped.
    bool DoubleClickTheRow() {
        if (!vyx::testing::PumpUntil(sys, [&] { return sys.IsVisible(f->ctlListbox2->hWnd()); })) return false;
        vyx::testing::PumpFor(sys, 200);  // the window mapped before the pointer moves over it
        const ui::Rect list = sys.WindowRect(f->ctlListbox2->hWnd());
        vyx::controls::testing::FakePointerMove(list.left + 60, list.top + f->ctlListbox2->ItemHeight() / 2 + 2);
        sys.RunFor(50);
        for (int i = 0; i < 2; ++i) {
            vyx::controls::testing::FakePointerButton(1, true);
            vyx::controls::testing::FakePointerButton(1, false);
        }
        return true;
    }
};

TEST(PreviewGtk, ADoubleClickedClipPlaysWithoutTheDecoderBox) {
    VYX_NEED_DISPLAY();
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    std::vector<std::pair<std::int32_t, double>> plays;  // status, position; outlives the window
    PreviewOnScreen screen;
    const std::string clip = screen.dir.file("clip.mp4");
    vyx::testing::ClipSpec spec;
    spec.seconds = 6;
    ASSERT_TRUE(vyx::testing::MakeClip(clip, spec));
    screen.Load(clip);
    frmMain* f = screen.f;
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    f->ctlDSPlayer1->PlayStatus.Connect(
        [&](double position, double, std::int32_t status, double, double) { plays.push_back({status, position}); });
    ASSERT_TRUE(screen.DoubleClickTheRow());
    // The ruler runs: play events with a position past a second.
    ASSERT_TRUE(vyx::testing::PumpUntil(
        screen.sys, [&] { return !plays.empty() && plays.back().first == 1 && plays.back().second > 1.5; }))
        << "the clip plays";
    EXPECT_EQ(f->ctlDSPlayer1->Filename(), clip);
    for (const auto& [text, style] : screen.desktop.messageBoxesShown)
        ADD_FAILURE() << "a box while the clip plays: " << text;
}

TEST(PreviewGtk, AClipWithWidePixelsShowsAtItsDisplayShape) {
    VYX_NEED_DISPLAY();
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    PreviewOnScreen screen;
    const std::string clip = screen.dir.file("wide.mp4");
    ASSERT_TRUE(vyx::testing::MakeWidePixelClip(clip));
    screen.Load(clip);
    ASSERT_EQ(screen.f->ctlListbox2->ListCount(), 1);
    ASSERT_TRUE(screen.DoubleClickTheRow());
    vyx::controls::player::ctlDSPlayer& player = *screen.f->ctlDSPlayer1;
    ui::WindowSystem& sys = screen.sys;
    // Until the screen shows the picture at the rectangle's centre.
    auto centreShown = [&] {
        if (player.Status() == 0 || !player.Backend() || player.Backend()->FramesDrawn() < 2) return false;
        const auto v = player.State().VideoRect;
        vyx::testing::ScreenPixels shot(sys, player.hWnd());
        return vyx::testing::Red(shot.Rgb(v.left + v.width / 2, v.top + v.height / 2));
    };
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, centreShown)) << "the clip plays on the screen";
    player.SetPause(true);
    vyx::testing::PumpFor(sys, 100);
    vyx::testing::ScreenPixels shot(sys, player.hWnd());
    ASSERT_TRUE(shot.Ok());
    vyx::testing::ExpectDisplayAspectPicture(player, [&](int x, int y) { return shot.Rgb(x, y); });
    shot.SaveIfFailed("preview-wide-pixels");
}

// The user's double click on the playing picture enlarges the player over
// the whole window, and a double click on the enlarged picture puts it back.
TEST(PreviewGtk, ADoubleClickOnThePlayingVideoEnlargesAndRestoresThePlayer) {
    VYX_NEED_DISPLAY();
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    vyx::testing::WindowManagerScope wm;
    PreviewOnScreen screen;
    const std::string clip = screen.dir.file("red.mp4");
    ASSERT_TRUE(vyx::testing::MakeColourClip(clip, {{"red"}, 20}));
    screen.Load(clip);
    ASSERT_TRUE(screen.DoubleClickTheRow());
    vyx::controls::player::ctlDSPlayer& player = *screen.f->ctlDSPlayer1;
    ui::WindowSystem& sys = screen.sys;
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] {
        return player.Status() == 1 && player.Backend() && player.Backend()->VideoWindow() &&
               player.Backend()->FramesDrawn() >= 2;
    })) << "the clip plays";
    const ui::Hwnd form = screen.f->hWnd();
    auto enlarged = [&] { return sys.RectInParent(player.hWnd()).left == 0; };
    ASSERT_FALSE(enlarged());
    // Two presses on the picture's centre, the pointer resting there first.
    auto doubleClickThePicture = [&] {
        const ui::Hwnd video = player.Backend()->VideoWindow();
        const ui::Rect r = sys.WindowRect(video);
        const ui::Point at{r.left + r.Width() / 2, r.top + r.Height() / 2};
        vyx::controls::testing::FakePointerMove(at.x, at.y);
        if (!vyx::testing::PumpUntil(sys, [&] { return sys.CursorPos().x == at.x && sys.CursorPos().y == at.y; }))
            return false;
        if (sys.WindowFromPoint(at) != video) return false;
        for (int i = 0; i < 2; ++i) {
            vyx::controls::testing::FakePointerButton(1, true);
            vyx::controls::testing::FakePointerButton(1, false);
        }
        return true;
    };
    ASSERT_TRUE(doubleClickThePicture()) << "the pointer over the video window";
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, enlarged)) << "enlarged";
    const ui::Rect client = sys.ClientRect(form);
    const ui::Rect big = sys.RectInParent(player.hWnd());
    EXPECT_EQ(big.Width(), client.Width());
    // The screen shows the enlarged picture, from its left edge to its centre.
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] {
        const ui::Rect v = sys.WindowRect(player.Backend()->VideoWindow());
        if (v.Width() < client.Width() / 2) return false;
        vyx::testing::ScreenPixels shot(v);
        return vyx::testing::Red(shot.Rgb(10, v.Height() / 2)) && vyx::testing::Red(shot.Rgb(v.Width() / 2, v.Height() / 2));
    })) << "the enlarged picture on the screen";
    ASSERT_TRUE(doubleClickThePicture()) << "the pointer over the enlarged video window";
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return !enlarged(); })) << "restored";
    EXPECT_LT(sys.RectInParent(player.hWnd()).Width(), client.Width());
}

}  // namespace
