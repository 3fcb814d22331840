// The painted list on the real GTK host: rows, border and thumb on a form,
// checked on a screenshot.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <array>
#include <chrono>

#include "controls/list/ctl_listbox.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"
#include "tests/support/xvfb_rerun.h"

namespace vyx::controls {
namespace {

namespace ui = platform::ui;

TEST(GtkList, RowsBorderAndThumbOnScreen) {
    VYX_NEED_DISPLAY();
    platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    ui::Form form;
    ASSERT_TRUE(form.Create("列表", 200, 200, 320, 260));
    form.SetScaleMode(ui::ScaleMode::Pixels);
    ctlListbox list;
    ASSERT_TRUE(list.Create(form.hWnd(), &form, "ctlListbox1", 20, 20, 200, 150));
    list.Load({});
    list.SetRefresh(false);
    list.SetBackColor(0xFFFFFF);
    list.SetBorderColor(0x0000FF);
    list.SetGridLineColor(0x00FF00);
    list.SetItemHeight(30);
    list.SetShowHighlight(false);
    for (int i = 0; i < 12; ++i) list.AddItem("k" + std::to_string(i), "视频" + std::to_string(i) + ".mp4");
    list.SetRefresh(true);
    form.Show();
    sys.SetActiveWindow(form.hWnd());
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < end) sys.RunFor(10);

    const ui::Point origin = sys.ClientToScreen(list.hWnd(), {0, 0});
    vyx::testing::TempDir dir;
    const std::string png = dir.file("list.png");
    ASSERT_TRUE(platform::gtk::GtkHost::SaveScreenPng(ui::Rect{origin.x, origin.y, origin.x + 200, origin.y + 150}, png));
    GdkPixbuf* pb = gdk_pixbuf_new_from_file(png.c_str(), nullptr);
    ASSERT_NE(pb, nullptr);
    auto px = [&](int x, int y) {
        const guchar* p = gdk_pixbuf_get_pixels(pb) + y * gdk_pixbuf_get_rowstride(pb) + x * gdk_pixbuf_get_n_channels(pb);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    using C = std::array<int, 3>;
    EXPECT_EQ(px(0, 70), (C{0xFF, 0, 0})) << "the border";
    EXPECT_EQ(px(100, 0), (C{0xFF, 0, 0}));
    EXPECT_EQ(px(100, 30), (C{0, 0xFF, 0})) << "the grid line under row 0";
    EXPECT_EQ(px(180, 45), (C{0xFF, 0xFF, 0xFF})) << "right of the row text";
    const int thumb = 0xD9;  // white 15 % darker
    EXPECT_EQ(px(196, 10), (C{thumb, thumb, thumb})) << "the thumb";
    EXPECT_EQ(px(196, 140), (C{0xFF, 0xFF, 0xFF})) << "the strip below it";
    g_object_unref(pb);
    form.Unload();
}

}  // namespace
}  // namespace vyx::controls
