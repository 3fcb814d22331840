// The drop-down box's popup list on the real GTK host: open over a form,
// checked on a screenshot at a few pixels.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <array>
#include <chrono>
#include <string>

#include "platform/draw/color.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/xvfb_rerun.h"

namespace vyx::platform::gtk {
namespace {

using namespace vyx::platform::ui;

void Pump(WindowSystem& sys, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) sys.RunFor(20);
}

TEST(GtkComboPopup, OpenOverAFormWithItsHighlightedEntry) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    WindowSystem sys(host);
    sys.RegisterClass({"ComboForm", 0, {}, 0xFFF0F0F0u});
    CreateParams fp;
    fp.className = "ComboForm";
    fp.style = WS_POPUP;
    fp.x = 120, fp.y = 120, fp.width = 320, fp.height = 300;
    Hwnd form = sys.CreateWindow(fp);
    ASSERT_NE(form, 0);
    ComboBox box;
    ASSERT_TRUE(box.Create(form, 20, 20, 200, 24));
    for (int i = 0; i < 200; ++i) box.AddItem("条目 " + std::to_string(i));
    sys.ShowWindow(form, SW_SHOW);
    Pump(sys, 300);
    box.ShowDropDown(true);
    ASSERT_TRUE(box.DroppedDown());
    const Rect e2 = box.EntryRect(2);
    sys.SendMessage(box.PopupHwnd(), WM_MOUSEMOVE, 0, MakeLParam(e2.left + 4, e2.top + 3));
    EXPECT_EQ(box.HotIndex(), 2);
    Pump(sys, 400);
    const Rect pr = sys.WindowRect(box.PopupHwnd());
    const vyx::testing::ScreenPixels shot(pr);
    ASSERT_TRUE(shot.Ok());
    auto px = [&](int x, int y) {
        return shot.Channels(x, y);
    };
    auto rgb = [](draw::ColorRef c) { return std::array<int, 3>{draw::RedOf(c), draw::GreenOf(c), draw::BlueOf(c)}; };
    const draw::ColorRef highlight = draw::GetSysColor(draw::sys_color::Highlight);
    const draw::ColorRef window = draw::GetSysColor(draw::sys_color::Window);
    EXPECT_EQ(px(e2.right - 4, e2.top + 2), rgb(highlight)) << "the highlighted entry";
    const Rect e5 = box.EntryRect(5);
    EXPECT_EQ(px(e5.right - 4, e5.top + 2), rgb(window)) << "another entry";
    EXPECT_EQ(px(0, pr.Height() / 2), rgb(draw::GetSysColor(draw::sys_color::WindowFrame))) << "the frame";
    int dark = 0;
    const Rect e0 = box.EntryRect(0);
    for (int x = e0.left + 2; x < e0.left + 60; ++x)
        for (int y = e0.top; y < e0.bottom; ++y) dark += px(x, y)[0] < 100 ? 1 : 0;
    EXPECT_GT(dark, 5) << "the first entry's text is drawn";
    box.ShowDropDown(false);
    sys.DestroyWindow(form);
    Pump(sys, 50);
}

}  // namespace
}  // namespace vyx::platform::gtk
