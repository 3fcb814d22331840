// The button's behaviour on the real GTK host, checked on screenshots: the
// normal, hover and pressed pictures under the X pointer, an open drop-down
// list and a tooltip below their controls, and a status bar that moves its
// form when dragged.
#include <gtest/gtest.h>
#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <array>

#include "controls/button/ctl_button.h"
#include "platform/draw/dib.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/form.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tooltip_window.h"
#include "platform/ui/window_system.h"
#include "tests/support/gtk_form.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_media.h"
#include "tests/support/x_pointer.h"
#include "tests/support/xvfb_rerun.h"

namespace vyx::controls {
namespace {

namespace ui = platform::ui;

using vyx::testing::PumpFor;

using vyx::testing::ScreenPixels;

std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0xFFFFFF; }

TEST(GtkButtonBehaviour, StatePicturesListTooltipAndBarDrag) {
    VYX_NEED_DISPLAY();
    vyx::testing::GtkForm g("按钮行为", 150, 150, 420, 300);
    ASSERT_TRUE(g.Ok());
    g.sys.SetDoubleClickTime(200);
    ctlButton cmd, list, tip, bar;
    ASSERT_TRUE(cmd.Create(g.form.hWnd(), &g.form, "cmd", 20, 20, 120, 32));
    ASSERT_TRUE(list.Create(g.form.hWnd(), &g.form, "cmb", 160, 20, 140, 26));
    ASSERT_TRUE(tip.Create(g.form.hWnd(), &g.form, "tip", 20, 120, 120, 32));
    ASSERT_TRUE(bar.Create(g.form.hWnd(), &g.form, "bar", 0, 270, 420, 30));
    for (ctlButton* b : {&cmd, &list, &tip, &bar}) b->Load({});
    cmd.SetCaption("开始");
    list.SetMode(ucModeComboBox);
    list.SetComboBoxItems("甲|乙|丙|丁");
    list.SetCaption("乙");
    tip.SetTooltip("提示文字");
    tip.SetTooltipType(0);
    tip.SetTooltipCentered(true);
    bar.SetMode(ucModeStatusBar);
    g.ShowActive();
    PumpFor(g.sys, 400);

    // Normal, hover and pressed: the window shows the picture of each state.
    const ui::Point centre = g.sys.ClientToScreen(cmd.hWnd(), {60, 16});
    auto shows = [&](int state) {
        const ScreenPixels shot(g.sys.WindowRect(cmd.hWnd()));
        EXPECT_TRUE(shot.Ok());
        if (!shot.Ok()) return;
        EXPECT_EQ(shot.RgbAtScreen(centre), Rgb(cmd.StatePicture(state)->PixelAt(60, 16))) << "state " << state;
        const ui::Point edge = g.sys.ClientToScreen(cmd.hWnd(), {2, 28});
        EXPECT_EQ(shot.RgbAtScreen(edge), Rgb(cmd.StatePicture(state)->PixelAt(2, 28))) << "state " << state;
    };
    testing::FakePointerMove(centre.x + 200, centre.y + 150);
    PumpFor(g.sys, 150);
    shows(0);
    testing::FakePointerMove(centre.x, centre.y);
    PumpFor(g.sys, 200);
    ASSERT_EQ(cmd.Status(), 1);
    shows(1);
    testing::FakePointerButton(1, true);
    PumpFor(g.sys, 150);
    ASSERT_EQ(cmd.Status(), 2);
    shows(2);
    testing::FakePointerButton(1, false);
    PumpFor(g.sys, 100);

    // The drop-down list opens just below its control.
    const ui::Point listPoint = g.sys.ClientToScreen(list.hWnd(), {20, 12});
    testing::FakePointerMove(listPoint.x, listPoint.y);
    PumpFor(g.sys, 100);
    testing::FakePointerButton(1, true);
    PumpFor(g.sys, 60);
    testing::FakePointerButton(1, false);
    PumpFor(g.sys, 200);
    ASSERT_TRUE(list.cmbCombo()->DroppedDown());
    {
        const ui::Rect pr = g.sys.WindowRect(list.cmbCombo()->PopupHwnd());
        EXPECT_EQ(pr.top, g.sys.WindowRect(list.hWnd()).bottom);
        const ScreenPixels shot(pr);
        ASSERT_TRUE(shot.Ok());
        // Below the control the list's own pixels: its face and the highlighted entry.
        const ui::Rect e = list.cmbCombo()->EntryRect(3);
        const ui::Point plain = g.sys.ClientToScreen(list.cmbCombo()->PopupHwnd(), {e.right - 3, e.top + 2});
        EXPECT_EQ(shot.RgbAtScreen(plain), Rgb(ui::PixelFromColorRef(list.BackColor())));
        const ui::Rect hot = list.cmbCombo()->EntryRect(1);
        const ui::Point hl = g.sys.ClientToScreen(list.cmbCombo()->PopupHwnd(), {hot.right - 3, hot.top + 2});
        EXPECT_EQ(shot.RgbAtScreen(hl), Rgb(ui::SysPixel(platform::draw::sys_color::Highlight)));
    }
    testing::FakePointerMove(listPoint.x, listPoint.y);
    testing::FakePointerButton(1, true);
    PumpFor(g.sys, 60);
    testing::FakePointerButton(1, false);
    PumpFor(g.sys, 150);
    EXPECT_FALSE(list.cmbCombo()->DroppedDown());

    // The tooltip shows after the pointer rests, centred below its control.
    const ui::Point tipPoint = g.sys.ClientToScreen(tip.hWnd(), {30, 16});
    testing::FakePointerMove(tipPoint.x, tipPoint.y);
    PumpFor(g.sys, 100);
    testing::FakePointerMove(tipPoint.x + 2, tipPoint.y);
    PumpFor(g.sys, 500);
    ASSERT_NE(tip.TooltipWindow(), nullptr);
    ASSERT_TRUE(tip.TooltipWindow()->Shown());
    {
        const ui::Rect tr = g.sys.WindowRect(tip.TooltipWindow()->hWnd());
        EXPECT_EQ(tr.top, g.sys.WindowRect(tip.hWnd()).bottom);
        const ScreenPixels shot(tr);
        ASSERT_TRUE(shot.Ok());
        EXPECT_EQ(shot.RgbAtScreen({tr.left + 2, tr.top + 2}), Rgb(ui::SysPixel(platform::draw::sys_color::InfoBk)));
        EXPECT_EQ(shot.RgbAtScreen({tr.left, tr.top}), Rgb(ui::SysPixel(platform::draw::sys_color::InfoText)));
    }

    // The status bar moves its form.
    const ui::Rect before = g.sys.WindowRect(g.form.hWnd());
    const ui::Point grab = g.sys.ClientToScreen(bar.hWnd(), {100, 15});
    testing::FakePointerMove(grab.x, grab.y);
    PumpFor(g.sys, 100);
    testing::FakePointerButton(1, true);
    PumpFor(g.sys, 50);
    // The move loop runs inside the first move: the rest of the drag comes
    // from the main loop's timeouts while it waits for input.
    struct Step {
        int x, y;
        bool release;
    };
    static Step later[2];
    later[0] = {grab.x + 41, grab.y + 30, false};
    later[1] = {0, 0, true};
    auto run = [](gpointer p) -> gboolean {
        const Step* s = static_cast<const Step*>(p);
        if (s->release) testing::FakePointerButton(1, false);
        else testing::FakePointerMove(s->x, s->y);
        return G_SOURCE_REMOVE;
    };
    g_timeout_add(40, run, &later[0]);
    g_timeout_add(90, run, &later[1]);
    testing::FakePointerMove(grab.x + 1, grab.y);
    PumpFor(g.sys, 400);
    const ui::Rect after = g.sys.WindowRect(g.form.hWnd());
    EXPECT_NEAR(after.left - before.left, 40, 2);
    EXPECT_NEAR(after.top - before.top, 30, 2);
    {
        // The screen shows the form where it went: the bar's face at its new place.
        const ScreenPixels shot(after);
        ASSERT_TRUE(shot.Ok());
        const ui::Point p = g.sys.ClientToScreen(bar.hWnd(), {200, 15});
        EXPECT_EQ(shot.RgbAtScreen(p), Rgb(bar.StatePicture(bar.Status())->PixelAt(200, 15)));
    }
    g.form.Unload();
    PumpFor(g.sys, 50);
}

}  // namespace
}  // namespace vyx::controls
