// The button on the real GTK host: real pointer moves over it, a click and a
// double-click, and the form it sits on checked on a screenshot.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gdk/gdk.h>

#include <algorithm>
#include <array>

#include "controls/button/ctl_button.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/test_media.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/xvfb_rerun.h"
#include "tests/support/x_pointer.h"

namespace vyx::controls {
namespace {

namespace ui = platform::ui;

using vyx::testing::PumpFor;

TEST(GtkButton, PointerEnterClickAndDoubleClick) {
    VYX_NEED_DISPLAY();
    platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    std::vector<std::string> log;
    {
        ui::Form form;
        ASSERT_TRUE(form.Create("按钮", 200, 200, 300, 200));
        form.SetScaleMode(ui::ScaleMode::Pixels);
        ctlButton b;
        ASSERT_TRUE(b.Create(form.hWnd(), &form, "cmdStart", 20, 20, 120, 40));
        b.MouseEnter.Connect([&] { log.push_back("MouseEnter"); });
        b.MouseDown.Connect([&](std::int16_t, std::int16_t, float, float) { log.push_back("MouseDown"); });
        b.Click.Connect([&] { log.push_back("Click"); });
        b.MouseUp.Connect([&](std::int16_t, std::int16_t, float, float) { log.push_back("MouseUp"); });
        b.DblClick.Connect([&] { log.push_back("DblClick"); });
        b.Load({});
        form.Show();
        sys.SetActiveWindow(form.hWnd());
        PumpFor(sys, 400);
        ASSERT_TRUE(b.ParentActive());

        // The X server's own pointer: moves and button presses as a user makes them.
        const ui::Point inside = sys.ClientToScreen(b.hWnd(), {30, 20});
        testing::FakePointerMove(inside.x - 60, inside.y + 60);
        PumpFor(sys, 150);
        testing::FakePointerMove(inside.x, inside.y);
        PumpFor(sys, 200);
        ASSERT_TRUE(b.MouseInside());
        auto button = [&](bool down) {
            testing::FakePointerButton(1, down);
            PumpFor(sys, 40);
        };
        button(true);
        button(false);
        button(true);
        button(false);
        PumpFor(sys, 100);

        const ui::Rect r = sys.WindowRect(form.hWnd());
        const vyx::testing::ScreenPixels shot(r);
        ASSERT_TRUE(shot.Ok());
        // The form's face around the button is shown where the form stands.
        EXPECT_EQ(shot.Rgb(5, 5), 0xF0F0F0u);
        EXPECT_EQ(shot.Rgb(250, 150), 0xF0F0F0u);
        form.Unload();
    }
    PumpFor(sys, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"MouseEnter", "MouseDown", "Click", "MouseUp", "DblClick", "MouseUp"}));
}

}  // namespace
}  // namespace vyx::controls
