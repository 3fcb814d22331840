// The preview of a task on the real GTK host with the real player: a user's
// double click on a generated clip's row plays it, no decoder box comes up
// while it plays, and a clip of wide pixels shows at its display shape.
#include <gtest/gtest.h>

#include <chrono>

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
#include "tests/support/x_pointer.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
using Clock = std::chrono::steady_clock;

TEST(PreviewGtk, ADoubleClickedClipPlaysWithoutTheDecoderBox) {
    VYX_NEED_DISPLAY();
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("clip.mp4");
    vyx::testing::ClipSpec spec;
    spec.seconds = 6;
    ASSERT_TRUE(vyx::testing::MakeClip(clip, spec));
    vyx::testing::ProgramStateScope program(dir.file("config"), "VYX_Preview_Gtk_Test");
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    ui::HeadlessDesktop desktop;  // message boxes recorded and answered
    ui::ScopedDesktop scoped(desktop);
    auto& p = program.State();
    vyx::testing::UseMainWindowVariant(p);
    p.HasDwmAbove6 = true;
    p.PlayerStyle = 2;
    program.Store("ShowTip", "否");

    frmMain* f = vyx::testing::LoadMainWindow(dir.path(), vyx::testing::SilentMpvPlayerServices());
    f->DropFile(0, clip);
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    std::vector<std::pair<std::int32_t, double>> plays;  // status, position
    f->ctlDSPlayer1->PlayStatus.Connect(
        [&](double position, double, std::int32_t status, double, double) { plays.push_back({status, position}); });
    // Runs the window until `done`, at most 20 s (only to end a hang).
    auto runUntil = [&](const std::function<bool()>& done) {
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (!done() && Clock::now() < until) sys.RunFor(20);
        return done();
    };
    const ui::Rect list = sys.WindowRect(f->ctlListbox2->hWnd());
    ASSERT_TRUE(runUntil([&] { return sys.IsVisible(f->ctlListbox2->hWnd()); }));
    sys.RunFor(200);  // the window mapped before the pointer moves over it

    const int x = list.left + 60, y = list.top + f->ctlListbox2->ItemHeight() / 2 + 2;
    vyx::controls::testing::FakePointerMove(x, y);
    sys.RunFor(50);
    for (int i = 0; i < 2; ++i) {
        vyx::controls::testing::FakePointerButton(1, true);
        vyx::controls::testing::FakePointerButton(1, false);
    }
    // The ruler runs: play events with a position past a second.
    ASSERT_TRUE(runUntil([&] { return !plays.empty() && plays.back().first == 1 && plays.back().second > 1.5; }))
        << "the clip plays";
    EXPECT_EQ(f->ctlDSPlayer1->Filename(), clip);
    for (const auto& [text, style] : desktop.messageBoxesShown) ADD_FAILURE() << "a box while the clip plays: " << text;

    vyx::testing::ReleaseMainWindow();
}

TEST(PreviewGtk, AClipWithWidePixelsShowsAtItsDisplayShape) {
    VYX_NEED_DISPLAY();
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("wide.mp4");
    ASSERT_TRUE(vyx::testing::MakeWidePixelClip(clip));
    vyx::testing::ProgramStateScope program(dir.file("config"), "VYX_Preview_Gtk_Test");
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scoped(desktop);
    auto& p = program.State();
    vyx::testing::UseMainWindowVariant(p);
    p.HasDwmAbove6 = true;
    p.PlayerStyle = 2;
    program.Store("ShowTip", "否");

    frmMain* f = vyx::testing::LoadMainWindow(dir.path(), vyx::testing::SilentMpvPlayerServices());
    f->DropFile(0, clip);
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return sys.IsVisible(f->ctlListbox2->hWnd()); }));
    vyx::testing::PumpFor(sys, 200);  // the window mapped before the pointer moves over it
    const ui::Rect list = sys.WindowRect(f->ctlListbox2->hWnd());
    vyx::controls::testing::FakePointerMove(list.left + 60, list.top + f->ctlListbox2->ItemHeight() / 2 + 2);
    sys.RunFor(50);
    for (int i = 0; i < 2; ++i) {
        vyx::controls::testing::FakePointerButton(1, true);
        vyx::controls::testing::FakePointerButton(1, false);
    }
    vyx::controls::player::ctlDSPlayer& player = *f->ctlDSPlayer1;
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

    vyx::testing::ReleaseMainWindow();
}

}  // namespace
