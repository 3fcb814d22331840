// The list on the real GTK host: a real wheel turn over an overflowing list
// moves the scroll bar's thumb on the screen, and a real click selects a row.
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

using vyx::testing::PumpFor;
using vyx::testing::PumpUntil;
using vyx::testing::ScreenPixels;

using Rgb = std::array<int, 3>;

TEST(GtkList, WheelMovesTheThumbAndAClickSelects) {
    VYX_NEED_DISPLAY();
    vyx::testing::GtkForm g("列表", 200, 200, 320, 360);
    ASSERT_TRUE(g.Ok());
    ui::WindowSystem& sys = g.sys;
    {
        ui::Form& form = g.form;
        ctlListbox list;
        ASSERT_TRUE(list.Create(form.hWnd(), &form, "ctlListbox1", 10, 10, 200, 300));
        list.Load({});
        list.SetScrollBarWidth(16);
        list.SetShowSystemScrollBar(true);
        list.SetItemHeight(20);
        list.SetRefresh(false);
        for (int i = 0; i < 40; ++i) list.AddItem("k" + std::to_string(i), "row" + std::to_string(i));
        list.SetRefresh(true);
        int indexChanges = 0;
        list.IndexChange.Connect([&] { ++indexChanges; });
        form.Show();
        sys.SetActiveWindow(form.hWnd());
        ASSERT_TRUE(PumpUntil(sys, [&] { return sys.IsVisible(list.ctlScrollbar1.hWnd()); })) << "the rows overflow";

        const ui::Rect thumb0 = list.ctlScrollbar1.ThumbRect();
        ASSERT_FALSE(thumb0.IsEmpty());
        const ui::Point oldPlace = sys.ClientToScreen(
            list.ctlScrollbar1.hWnd(), {(thumb0.left + thumb0.right) / 2, (thumb0.top + thumb0.bottom) / 2});
        // Drawn: the thumb stands out of the track's far end (an undrawn
        // window is one colour).
        const ui::Rect bar = sys.ClientRect(list.ctlScrollbar1.hWnd());
        const ui::Point trackEnd = sys.ClientToScreen(list.ctlScrollbar1.hWnd(), {bar.Width() / 2, bar.Height() - 30});
        ASSERT_TRUE(PumpUntil(sys, [&] {
            const Rgb t = ScreenPixels::PointChannels(oldPlace);
            return t != ScreenPixels::PointChannels(trackEnd) && t[0] >= 0;
        })) << "the scroll bar is drawn";
        const Rgb thumbColour = ScreenPixels::PointChannels(oldPlace);

        // A real wheel notch down over the rows: one page in ItemHeight / 5 ticks.
        const ui::Point row = sys.ClientToScreen(list.hWnd(), {80, 45});
        testing::FakePointerMove(row.x, row.y);
        PumpFor(sys, 150);
        testing::FakePointerButton(5, true);
        testing::FakePointerButton(5, false);
        // The scroll ends on a tick after the last step: a press while it runs
        // would only stop it.
        PumpUntil(sys, [&] { return list.ScrollOffset() == 75 && !list.tmrTimer.Enabled(); });
        EXPECT_EQ(list.ScrollOffset(), 75);
        EXPECT_FALSE(list.tmrTimer.Enabled()) << "the scroll ended";
        const ui::Rect thumb1 = list.ctlScrollbar1.ThumbRect();
        ASSERT_GT(thumb1.top, thumb0.bottom) << "the thumb moved past its old place";
        const ui::Point newPlace = sys.ClientToScreen(
            list.ctlScrollbar1.hWnd(), {(thumb1.left + thumb1.right) / 2, (thumb1.top + thumb1.bottom) / 2});
        PumpUntil(sys, [&] {
            return ScreenPixels::PointChannels(newPlace) == thumbColour &&
                   ScreenPixels::PointChannels(oldPlace) != thumbColour;
        });
        EXPECT_EQ(ScreenPixels::PointChannels(newPlace), thumbColour) << "the thumb shows at its new place";
        EXPECT_NE(ScreenPixels::PointChannels(oldPlace), thumbColour) << "and the track where it was";

        // A real click on the row under the pointer: (45 + 75 − 1) \ 20 = row 5.
        testing::FakePointerButton(1, true);
        PumpFor(sys, 40);
        testing::FakePointerButton(1, false);
        PumpUntil(sys, [&] { return indexChanges > 0; });
        PumpFor(sys, 100);  // a second change would come with the same release
        EXPECT_EQ(list.ListIndex(), 5);
        EXPECT_EQ(indexChanges, 1);
        form.Unload();
    }
    PumpFor(sys, 50);
}

}  // namespace
}  // namespace vyx::controls
