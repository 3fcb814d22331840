// The GTK host puts a changed part of a shown window on the screen within the
// present itself, not at GTK's next frame, and its pause (SleepUntil) lets
// the time pass without running the desktop's queue.
#include <gtest/gtest.h>

#include <glib.h>

#include "platform/gtk/gtk_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/filled_child.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/xvfb_rerun.h"

namespace vyx::platform::gtk {
namespace {

using namespace vyx::platform::ui;

TEST(GtkPresent, AChangedPartIsOnTheScreenWhenThePresentReturns) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    WindowSystem sys(host);
    sys.RegisterClass({"PresentForm", 0, {}, 0xFFF0F0F0u});
    std::uint32_t fill = 0xFF2040C0u;  // 0xAARRGGBB of the child's paint
    CreateParams fp;
    fp.className = "PresentForm";
    fp.style = WS_POPUP;
    fp.x = 120, fp.y = 110, fp.width = 240, fp.height = 160;
    const Hwnd form = sys.CreateWindow(fp);
    ASSERT_NE(form, 0);
    const Hwnd child = vyx::testing::CreateFilledChild(sys, form, "PresentForm", 40, 30, 60, 50, &fill);
    sys.ShowWindow(form, SW_SHOW);
    vyx::testing::ScreenPixels first = vyx::testing::SettleScreen(
        sys, form, -1, -1, [](const vyx::testing::ScreenPixels& s) { return s.Rgb(60, 50) == 0x2040C0u; });
    ASSERT_EQ(first.Rgb(60, 50), 0x2040C0u);
    first.SaveIfFailed("present-first");

    // The child turns green: one pump paints and presents it, and no turn of
    // GTK's loop comes before the grab.
    fill = 0xFF30B040u;
    sys.InvalidateRect(child, nullptr);
    sys.DoEvents();
    const vyx::testing::ScreenPixels shot(sys, form);
    ASSERT_TRUE(shot.Ok());
    EXPECT_TRUE(shot.RgbNear(60, 50, 0x30B040, 0));
    EXPECT_TRUE(shot.RgbNear(45, 35, 0x30B040, 0));
    EXPECT_TRUE(shot.RgbNear(10, 10, 0xF0F0F0, 0));  // the form around it is untouched
    shot.SaveIfFailed("present-now");
}

TEST(GtkPresent, SleepUntilPassesTheTimeWithoutRunningTheQueue) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    bool ran = false;
    const guint idle = g_idle_add(
        [](gpointer p) -> gboolean {
            *static_cast<bool*>(p) = true;
            return G_SOURCE_REMOVE;
        },
        &ran);
    const std::uint32_t start = host.TickCount();
    host.SleepUntil(start + 30);
    EXPECT_GE(static_cast<std::int32_t>(host.TickCount() - start), 30);
    EXPECT_FALSE(ran) << "a pause ran GTK's queue";
    // A wait does run it (an idle source once nothing busier is ready).
    for (int i = 0; i < 100 && !ran; ++i) host.WaitUntil(host.TickCount() + 5);
    EXPECT_TRUE(ran);
    if (!ran) g_source_remove(idle);
    // A tick already passed is no wait of some 49 days.
    const std::uint32_t before = host.TickCount();
    host.SleepUntil(before - 10);
    EXPECT_LT(static_cast<std::int32_t>(host.TickCount() - before), 1000);
}

}  // namespace
}  // namespace vyx::platform::gtk
