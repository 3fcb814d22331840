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

// One main window per case, each on a fresh window system: the window's unload
// ends the message loop for good, and a second window loaded on the same system
// would run no timers, so no animated scroll.
class SideListWheel : public vyx::testing::MainWindowFixture, public ::testing::WithParamInterface<bool> {};

// Quick rows enough for three views of the list, with or without the effect.
void FillSideList(frmMain::Listbox& side, bool effect) {
    side.SetScrollEffect(effect);
    const int rows = 3 * static_cast<int>(side.ScaleHeight()) / std::max(1, static_cast<int>(side.ItemHeight())) + 3;
    for (int i = side.ListCount(); i < rows; ++i) side.AddItem("", "行 " + std::to_string(i));
}

// Pumps until the animated scroll, if any, has ended.
bool ScrollEnds(ui::WindowSystem& sys, const frmMain::Listbox& side) {
    return sys.RunUntil([&] { return !side.tmrTimer.Enabled(); }, 20000);
}

TEST_P(SideListWheel, TheWheelScrollsAQuickListLongerThanItsView) {
    const bool effect = GetParam();
    Store("ShowSetting", "主界面");  // the quick settings rows, not the wizard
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
    // With the effect a notch starts an animated scroll of a page; without, it
    // moves the selection a row, and the list follows once it leaves the view.
    auto turn = [&](int delta, const std::function<bool()>& done) {
        for (int i = 0; i <= side->ListCount() && !done(); ++i) {
            host.Wheel(delta);
            sys.RunUntil(done, 30);
            EXPECT_TRUE(ScrollEnds(sys, *side));
        }
        return done();
    };
    EXPECT_TRUE(turn(-120, [&] { return side->ScrollOffset() > 0; })) << "turns down";
    if (effect) { EXPECT_GT(side->ScrollOffset(), side->ItemHeight()) << "a notch scrolls more than a row"; }
    EXPECT_TRUE(turn(120, [&] { return side->ScrollOffset() == 0; })) << "turns up back to the first row";
}

INSTANTIATE_TEST_SUITE_P(Effect, SideListWheel, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Animated" : "BySelection"; });

// The X server's wheel (buttons 4 and 5) over the list on the GTK host, in the
// light theme a first start shows: the rows scroll, and the picture of the
// list's upper part changes with them.
TEST(SideListWheelGtk, TheRealWheelScrollsTheRows) {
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
    p.ThemeStyle = 26;
    p.ThemeColors.ThemeBaseColor = 0xA29192;
    p.ThemeColors.ThemeBrightness = 0.2f;
    program.Store("ShowTip", "否");
    program.Store("ShowSetting", "主界面");
    frmMain* f = vyx::testing::LoadMainWindow(dir.path(), vyx::testing::FakePlayerServices());
    frmMain::Listbox* side = f->ctlListbox3.get();
    FillSideList(*side, true);
    ASSERT_GT(side->ListCount() * side->ItemHeight(), side->ScaleHeight() + side->ItemHeight());
    ASSERT_NE(side->ForeColor(), side->ItemColor()) << "the rows' text stands out";
    const ui::Rect r = sys.WindowRect(side->hWnd());
    // The upper rows, left of the scroll strip, in list coordinates.
    const ui::Rect top{4, 4, static_cast<int>(side->ScaleWidth()) - 12, 4 + 3 * side->ItemHeight()};
    auto textIn = [&](const vyx::testing::ScreenPixels& s) {
        return s.Count({top.left, top.top, top.right, top.top + side->ItemHeight()},
                       [&](std::uint32_t c) { return !vyx::testing::ColoursNear(c, s.Rgb(2, 2), 40); }) > 5;
    };
    const vyx::testing::ScreenPixels before = vyx::testing::SettleScreen(sys, side->hWnd(), -1, -1, textIn);
    ASSERT_TRUE(before.Ok());
    ASSERT_TRUE(textIn(before)) << "the first row's text is drawn";
    vyx::controls::testing::FakePointerMove(r.left + 30, r.top + r.Height() / 2);
    sys.RunFor(100);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (side->ScrollOffset() == 0 && std::chrono::steady_clock::now() < until) {
        vyx::controls::testing::FakePointerButton(5, true);
        vyx::controls::testing::FakePointerButton(5, false);
        sys.RunUntil([&] { return side->ScrollOffset() > 0; }, 300);
    }
    ASSERT_GT(side->ScrollOffset(), 0);
    ASSERT_TRUE(ScrollEnds(sys, *side));
    // The frame with the scrolled rows, waited for (it reaches the screen late
    // on a loaded machine).
    auto changedRows = [&](const vyx::testing::ScreenPixels& s) {
        int n = 0;
        for (int y = top.top; y < top.bottom; ++y)
            for (int x = top.left; x < top.right; ++x)
                n += vyx::testing::ColoursNear(s.Rgb(x, y), before.Rgb(x, y), 12) ? 0 : 1;
        return n;
    };
    const int enough = top.Width() * top.Height() / 50;
    const vyx::testing::ScreenPixels after = vyx::testing::SettleScreen(
        sys, side->hWnd(), -1, -1, [&](const vyx::testing::ScreenPixels& s) { return changedRows(s) > enough; });
    ASSERT_TRUE(after.Ok());
    EXPECT_GT(changedRows(after), enough) << "the rows moved on the screen";
    before.SaveIfFailed("side-list-wheel-before");
    after.SaveIfFailed("side-list-wheel-after");
    vyx::testing::ReleaseMainWindow();
}

}  // namespace
