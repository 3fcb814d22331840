// The painted list on the real GTK host: rows, border and thumb on a form,
// and a task list's rows (thumbnails, check boxes, a selected row, tag
// labels, a progress bar), checked on screenshots.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <utility>

#include "controls/list/ctl_listbox.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"
#include "tests/support/gtk_form.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_media.h"
#include "tests/support/xvfb_rerun.h"

namespace vyx::controls {
namespace {

namespace ui = platform::ui;

using vyx::testing::ScreenPixels;
using vyx::testing::SettleScreen;

// Shows a list on a real GTK form and compares screenshot pixels with the colours set on it. Each
// test creates the form and the list, applies all properties with Refresh off, turns it on, shows
// the form and waits until a chosen pixel has its final colour. Coordinates are relative to the
// list, not to the form or the screen. The form is unloaded at the end.
TEST(GtkList, RowsBorderAndThumbOnScreen) {
    VYX_NEED_DISPLAY();
    vyx::testing::GtkForm g("列表", 200, 200, 320, 260);
    ASSERT_TRUE(g.Ok());
    ctlListbox list;
    ASSERT_TRUE(list.Create(g.form.hWnd(), &g.form, "ctlListbox1", 20, 20, 200, 150));
    list.Load({});
    list.SetRefresh(false);
    // Set before BorderColor, because changing the background also derives a new border colour.
    list.SetBackColor(0xFFFFFF);
    list.SetBorderColor(0x0000FF);
    list.SetGridLineColor(0x00FF00);
    // 12 × 30 = 360 pixels of rows in a 150-pixel list, so a thumb must appear.
    list.SetItemHeight(30);
    list.SetShowHighlight(false);
    for (int i = 0; i < 12; ++i) list.AddItem("k" + std::to_string(i), "视频" + std::to_string(i) + ".mp4");
    list.SetRefresh(true);
    g.ShowActive();
    // The window reaches the screen some time after it is shown, so the shot is retaken until the
    // left border has turned red.
    const ScreenPixels shot = SettleScreen(g.sys, list.hWnd(), 200, 150,
                                           [](const ScreenPixels& s) { return s.ColorRef(0, 70) == 0x0000FFu; });
    ASSERT_TRUE(shot.Ok());
    // Colour references: red is 0x0000FF.
    EXPECT_EQ(shot.ColorRef(0, 70), 0x0000FFu) << "the border";
    EXPECT_EQ(shot.ColorRef(100, 0), 0x0000FFu);
    EXPECT_EQ(shot.ColorRef(100, 30), 0x00FF00u) << "the grid line under row 0";
    EXPECT_EQ(shot.ColorRef(160, 45), 0xFFFFFFu) << "right of the row text";
    const std::uint32_t thumb = 0xD9D9D9;  // white 15 % darker
    EXPECT_EQ(shot.ColorRef(196, 10), thumb) << "the thumb";
    EXPECT_EQ(shot.ColorRef(196, 140), 0xFFFFFFu) << "the strip below it";
    g.form.Unload();
}

TEST(GtkList, TaskRowsOnScreen) {
    VYX_NEED_DISPLAY();
    vyx::testing::GtkForm g("任务", 200, 200, 440, 300);
    ASSERT_TRUE(g.Ok());
    ctlListbox list;
    ASSERT_TRUE(list.Create(g.form.hWnd(), &g.form, "ctlListbox1", 10, 10, 400, 260));
    list.Load({});
    list.SetRefresh(false);
    // Without a border the rows start at 0, 64 and 128, given the default height of 64.
    list.SetShowBorder(false);
    list.SetBackColor(0xFFFFFF);
    list.SetItemColorPressed(0xF0E0D0);
    list.SetForeColor(0);
    list.SetForeColorSelected(0);
    list.SetShowGridLine(false);
    list.SetShowCheckBox(true);
    list.SetTitleStyle(1);
    list.SetProgressBarColor(0x0000FF);
    auto dib = platform::draw::Dib::Create(48, -36);
    platform::draw::DeviceContext pdc(dib);
    pdc.FillRect({0, 0, 48, 36}, platform::draw::Brush::Solid(0xC08000));
    list.SetPictureVideo(platform::draw::Picture::FromDib(dib));
    // Each row shows one feature of its own: row 0 is checked, row 1 gets selected below, and row
    // 2 has the progress bar.
    for (int i = 0; i < 3; ++i)
        list.AddItem({.ListKey = "k" + std::to_string(i), .Text = "视频" + std::to_string(i) + ".mp4",
                      .TextComment = "MP4, 12.5 MB, folder", .ProgressBar = i == 2, .ShowTextComment = true,
                      .SelectThumbPictureType = 1, .ItemChecked = i == 0, .Tag2Text = "音频: 自动",
                      .Tag2Color = 0x00A000});
    // Fills half of row 2's bar, so the fill stops between the probes at columns 150 and 300.
    list.SetValue(2, "50");
    list.SetListIndex(1);
    list.SetRefresh(true);
    g.ShowActive();
    const ScreenPixels shot = SettleScreen(g.sys, list.hWnd(), 400, 260,
                                           [](const ScreenPixels& s) { return s.ColorRef(32, 32) == 0xC08000u; });
    ASSERT_TRUE(shot.Ok());
    EXPECT_EQ(shot.ColorRef(32, 32), 0xC08000u) << "the thumbnail, 48 × 36 fitted into 48 × 47";
    EXPECT_EQ(shot.ColorRef(32, 96), 0xC08000u);
    EXPECT_EQ(shot.ColorRef(2, 32), 0xFFFFFFu) << "the padding around it";
    // Check box of row 0 at (72, 26): its outline and a pixel of the tick.
    EXPECT_EQ(shot.ColorRef(72, 30), 0x404040u) << "the check box outline";
    EXPECT_EQ(shot.ColorRef(77, 35), 0x262626u) << "the tick";
    EXPECT_EQ(shot.ColorRef(76, 30), 0xFFFFFFu) << "the unchecked inside";
    // The same spot one row down: the box is unchecked, so the selected row's colour shows through
    // it.
    EXPECT_EQ(shot.ColorRef(76, 64 + 30), 0xF0E0D0u) << "the selected row's box, unchecked";
    EXPECT_EQ(shot.ColorRef(200, 126), 0xF0E0D0u) << "the selected row's colour";
    EXPECT_EQ(shot.ColorRef(200, 128), 0xFFFFFFu) << "the next row";
    // 400 - 8 - 1 = 391, the last column before the right-hand padding.
    EXPECT_EQ(shot.ColorRef(391, 8), 0x00A000u) << "the tag label at the right end";
    EXPECT_EQ(shot.ColorRef(391, 64 + 8), 0x00A000u);
    // Row 2's bar: L 92, fill rows 180 to 182 up to column 240, frame around.
    EXPECT_EQ(shot.ColorRef(150, 181), 0x0000FFu) << "the fill";
    // The frame is the bar's red mixed halfway with white, which tells it from the fill.
    EXPECT_EQ(shot.ColorRef(92, 181), 0x8080FFu) << "the frame";
    EXPECT_EQ(shot.ColorRef(300, 181), 0xFFFFFFu) << "the track after the fill";
    g.form.Unload();
}

}  // namespace
}  // namespace vyx::controls
