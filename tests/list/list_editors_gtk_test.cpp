// The property-grid editors on the real GTK host: a real click on a text
// row's value opens the text box over the row, one on a choice row the
// drop-down with its popup list, checked on screenshots.
#include <gtest/gtest.h>
#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <array>

#include "controls/list/ctl_listbox.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/form.h"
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
using Rgb = std::array<int, 3>;

using vyx::testing::PumpFor;
using vyx::testing::PumpUntil;
using vyx::testing::ScreenPixels;

Rgb FromColorRef(std::uint32_t c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }

void RealClick(ui::WindowSystem& sys, const ui::Point& screen) {
    testing::FakePointerMove(screen.x, screen.y);
    PumpFor(sys, 100);
    testing::FakePointerButton(1, true);
    PumpFor(sys, 40);
    testing::FakePointerButton(1, false);
    PumpFor(sys, 400);
}

TEST(GtkListEditors, TextBoxAndDropDownOpenOverTheirRows) {
    VYX_NEED_DISPLAY();
    vyx::testing::GtkForm g("设置", 200, 200, 360, 300);
    ASSERT_TRUE(g.Ok());
    ui::WindowSystem& sys = g.sys;
    {
        ui::Form& form = g.form;
        ctlListbox list;
        ASSERT_TRUE(list.Create(form.hWnd(), &form, "ctlListbox1", 10, 10, 260, 240));
        list.Load({});
        list.SetRefresh(false);
        list.SetItemHeight(24);
        list.SetTitleStyle(1);
        list.SetTitleWidth(90);
        list.SetEditable(true);
        // Yellow and green editors, so they stand out from the white rows.
        list.AddItem({.ListKey = "name", .Text = "输出", .Title = "文件名", .ForeColor = 0, .BackColor = 0x00FFFF});
        list.AddItem({.ListKey = "fmt", .Text = "mp4", .Title = "格式", .ComboBoxItems = "avi|mp4|mkv",
                      .ModeStyle = item_mode::Choice, .ForeColor = 0, .BackColor = 0x00FF00});
        for (int i = 0; i < 4; ++i) list.AddItem("k" + std::to_string(i), "");
        list.SetRefresh(true);
        form.Show();
        sys.SetActiveWindow(form.hWnd());

        // The text row, once the list is on the screen.
        const ui::Point rightOfRow0 = sys.ClientToScreen(list.hWnd(), {240, 12});
        PumpUntil(sys, [&] { return ScreenPixels::PointChannels(rightOfRow0) == Rgb{255, 255, 0}; });
        const Rgb before = ScreenPixels::PointChannels(rightOfRow0);
        RealClick(sys, sys.ClientToScreen(list.hWnd(), {150, 12}));
        ASSERT_TRUE(PumpUntil(sys, [&] { return sys.IsVisible(list.txtText.hWnd()); }));
        EXPECT_EQ(list.ListIndex(), 0);
        const ui::Rect box = sys.WindowRect(list.txtText.hWnd());
        const int midY = (box.top + box.bottom) / 2;
        const Rgb frame = FromColorRef(platform::draw::GetSysColor(platform::draw::sys_color::WindowFrame));
        PumpUntil(sys, [&] {
            return ScreenPixels::PointChannels({box.right - 4, midY}) == Rgb{255, 255, 0} &&
                   ScreenPixels::PointChannels({box.left, midY}) == frame;
        });
        EXPECT_EQ(ScreenPixels::PointChannels({box.right - 4, midY}), (Rgb{255, 255, 0})) << "the box's face";
        EXPECT_EQ(ScreenPixels::PointChannels({box.left, midY}), frame) << "its flat border";
        // The row paints its own BackColor too; the flat border above tells the box from it.
        EXPECT_EQ(before, (Rgb{255, 255, 0})) << "the row in its own colour";

        // The choice row: the text box commits, the drop-down opens with its list.
        RealClick(sys, sys.ClientToScreen(list.hWnd(), {150, 36}));
        PumpUntil(sys, [&] { return sys.IsVisible(list.cmbCombo.hWnd()) && list.cmbCombo.DroppedDown(); });
        EXPECT_FALSE(sys.IsVisible(list.txtText.hWnd()));
        ASSERT_TRUE(sys.IsVisible(list.cmbCombo.hWnd()));
        ASSERT_TRUE(list.cmbCombo.DroppedDown());
        const ui::Rect combo = sys.WindowRect(list.cmbCombo.hWnd());
        const ui::Point comboFace{combo.left + 40, (combo.top + combo.bottom) / 2 - 5};
        const ui::Hwnd popup = list.cmbCombo.PopupHwnd();
        const ui::Rect first = list.cmbCombo.EntryRect(0);  // "avi", not the current entry
        const ui::Point inFirst = sys.ClientToScreen(popup, {first.right - 3, (first.top + first.bottom) / 2});
        PumpUntil(sys, [&] {
            return ScreenPixels::PointChannels(comboFace).at(1) == 255 &&
                   ScreenPixels::PointChannels(inFirst) == Rgb{0, 255, 0};
        });
        EXPECT_EQ(ScreenPixels::PointChannels(comboFace).at(1), 255) << "the drop-down's green face";
        EXPECT_EQ(ScreenPixels::PointChannels(inFirst), (Rgb{0, 255, 0})) << "the popup's list below the box";
        EXPECT_GE(sys.WindowRect(popup).top, combo.bottom - 1);

        // Choosing "mkv" in the popup commits it.
        const ui::Rect third = list.cmbCombo.EntryRect(2);
        RealClick(sys, sys.ClientToScreen(popup, {10, (third.top + third.bottom) / 2}));
        PumpUntil(sys, [&] { return !sys.IsVisible(list.cmbCombo.hWnd()) && list.List(1) == "mkv"; });
        EXPECT_FALSE(sys.IsVisible(list.cmbCombo.hWnd()));
        EXPECT_EQ(list.List(1), "mkv");
        form.Unload();
    }
    PumpFor(sys, 50);
}

}  // namespace
}  // namespace vyx::controls
