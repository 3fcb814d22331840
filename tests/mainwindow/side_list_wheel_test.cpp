// The mouse wheel over the main window's side list of quick settings, which
// holds more rows than it shows: a turn down scrolls it on, a turn up back to
// its start, with and without the scroll effect; on the GTK host the list's
// pixels move with it.
#include <gtest/gtest.h>

#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/x_pointer.h"
#include "tests/support/xvfb_rerun.h"
#include "platform/gtk/gtk_host.h"

namespace {

namespace ui = vyx::platform::ui;

class SideListWheel : public vyx::testing::MainWindowFixture {};

// Quick rows enough for three views of the list, with or without the effect.
void FillSideList(frmMain::Listbox& side, bool effect) {
    side.SetScrollEffect(effect);
    const int rows = 3 * static_cast<int>(side.ScaleHeight()) / std::max(1, static_cast<int>(side.ItemHeight())) + 3;
    for (int i = side.ListCount(); i < rows; ++i) side.AddItem("", "行 " + std::to_string(i));
}

// Disabled: a wheel turn over the main window's side list does not scroll it yet.
TEST_F(SideListWheel, DISABLED_TheWheelScrollsAQuickListLongerThanItsView) {
    Store("ShowSetting", "主界面");  // the quick settings rows, not the wizard
    for (const bool effect : {false, true}) {
        SCOPED_TRACE(effect ? "scroll effect" : "no scroll effect");
        modMain::Program().ExitNow = false;
        modMain::Program().LoadOver = false;
        modMain::Program().ShowSystemEffect = effect;
        frmMain* f = Load();
        frmMain::Listbox* side = f->ctlListbox3.get();
        FillSideList(*side, effect);
        ASSERT_GT(side->ListCount() * side->ItemHeight(), side->ScaleHeight() + side->ItemHeight())
            << "more rows than the list shows";
        const ui::Rect r = sys.WindowRect(side->hWnd());
        host.MoveMouse(r.left + 30, r.top + r.Height() / 2);
        sys.RunFor(50);
        ASSERT_EQ(side->ScrollOffset(), 0);
        // With the effect a notch starts an animated scroll; without, it moves the
        // selection a row, and the list follows once it leaves the view.
        auto turn = [&](int delta, const std::function<bool()>& done) {
            for (int i = 0; i <= side->ListCount() && !done(); ++i) {
                host.Wheel(delta);
                sys.RunUntil(done, effect ? 1500 : 30);
            }
            return done();
        };
        EXPECT_TRUE(turn(-120, [&] { return side->ScrollOffset() > 0; })) << "turns down";
        sys.RunFor(1000);  // an animated scroll ends
        EXPECT_TRUE(turn(120, [&] { return side->ScrollOffset() == 0; })) << "turns up back to the first row";
        vyx::testing::ReleaseMainWindow();
    }
}

}  // namespace

namespace {

// The X server's wheel (buttons 4 and 5) over the list on the GTK host: the
// rows scroll, and the picture of the list's upper part changes with them.
TEST(SideListWheelGtk, DISABLED_TheRealWheelScrollsTheRows) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    vyx::testing::ProgramStateScope program(dir.file("config"), "VYX_SideList_Wheel_Gtk");
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scoped(desktop);
    auto& p = program.State();
    vyx::testing::UseMainWindowVariant(p);
    p.HasDwmAbove6 = true;
    p.ShowSystemEffect = true;
    program.Store("ShowTip", "否");
    program.Store("ShowSetting", "主界面");
    frmMain* f = vyx::testing::LoadMainWindow(dir.path(), vyx::testing::FakePlayerServices());
    frmMain::Listbox* side = f->ctlListbox3.get();
    FillSideList(*side, true);
    ASSERT_GT(side->ListCount() * side->ItemHeight(), side->ScaleHeight() + side->ItemHeight());
    const ui::Rect r = sys.WindowRect(side->hWnd());
    const ui::Rect top{r.left + 4, r.top + 4, r.right - 12, r.top + 4 + 3 * side->ItemHeight()};
    const vyx::testing::ScreenPixels before = vyx::testing::SettleScreen(
        sys, side->hWnd(), -1, -1, [&](const vyx::testing::ScreenPixels& s) {
            return s.Count({4, 4, 60, 4 + side->ItemHeight()}, [&](std::uint32_t c) {
                       return !vyx::testing::ColoursNear(c, s.Rgb(2, 2), 40);
                   }) > 5;
        });
    ASSERT_TRUE(before.Ok());
    vyx::controls::testing::FakePointerMove(r.left + 30, r.top + r.Height() / 2);
    sys.RunFor(100);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (side->ScrollOffset() == 0 && std::chrono::steady_clock::now() < until) {
        vyx::controls::testing::FakePointerButton(5, true);
        vyx::controls::testing::FakePointerButton(5, false);
        sys.RunFor(300);
    }
    EXPECT_GT(side->ScrollOffset(), 0);
    sys.RunFor(600);  // the animated scroll ends
    const vyx::testing::ScreenPixels after(top);
    ASSERT_TRUE(after.Ok());
    int changed = 0;
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x)
            changed += vyx::testing::ColoursNear(after.Rgb(x, y), before.Rgb(x + 4, y + 4), 12) ? 0 : 1;
    EXPECT_GT(changed, after.Width() * after.Height() / 50) << "the rows moved on the screen";
    before.SaveIfFailed("side-list-wheel-before");
    after.SaveIfFailed("side-list-wheel-after");
    vyx::testing::ReleaseMainWindow();
}

}  // namespace
