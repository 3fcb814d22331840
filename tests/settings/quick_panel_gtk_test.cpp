// The quick-start wizard in a real list on the GTK host: every step's text
// lies in its row band at the computed row height, the grid lines between.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <array>

#include "controls/list/ctl_listbox.h"
#include "panels/settings/quick_panel.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"
#include "settings_fixture.h"
#include "tests/support/gtk_form.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;

class QuickPanelGtkTest : public settings_test::SettingsTest {};

TEST_F(QuickPanelGtkTest, WizardRowsOnScreen) {
    VYX_NEED_DISPLAY();
    vyx::testing::GtkForm g("向导", 200, 200, 300, 320);
    ASSERT_TRUE(g.Ok());
    vyx::controls::ctlListbox list;
    ASSERT_TRUE(list.Create(g.form.hWnd(), &g.form, "ctlListbox3", 10, 10, 240, 280));
    list.Load({});
    list.SetBackColor(0xFFFFFF);
    list.SetItemColor(0xFFFFFF);
    list.SetForeColor(0);
    list.SetGridLineColor(0x00FF00);
    list.SetShowBorder(false);

    modCore::QuickPanelInputs in;
    in.TwipsPerPixelX = g.sys.TwipsPerPixelX();
    in.TwipsPerPixelY = g.sys.TwipsPerPixelY();
    const auto record = modCore::ComputeQuickPanel(context_, in);
    ASSERT_TRUE(record.Wizard);
    ASSERT_EQ(record.Rows.size(), 9u);
    modCore::ApplyQuickPanel(list, record, true);
    g.ShowActive();

    const int h = record.ItemHeight;
    // Dark pixels (red + green + blue under 200) in a band of the text column.
    auto darkInShot = [](const vyx::testing::ScreenPixels& s, int top, int bottom) {
        return s.Count({4, top, 200, bottom}, [](const std::array<int, 3>& c) { return c[0] + c[1] + c[2] < 200; });
    };
    // Drawn: the white after the last step, where an undrawn window is dark,
    // and the last step's text.
    ASSERT_TRUE(vyx::testing::PumpUntil(g.sys, [&] {
        const vyx::testing::ScreenPixels s(g.sys, list.hWnd(), 240, 280);
        return s.Ok() && darkInShot(s, 9 * h + 2, 9 * h + 20) == 0 && darkInShot(s, 8 * h + 3, 9 * h - 3) > 10;
    })) << "the list is drawn";
    vyx::testing::PumpFor(g.sys, 100);

    const vyx::testing::ScreenPixels shot(g.sys, list.hWnd(), 240, 280);
    ASSERT_TRUE(shot.Ok());
    auto darkIn = [&](int top, int bottom) { return darkInShot(shot, top, bottom); };
    // Each step's text inside its band, nothing dark across the band's edges.
    for (int row = 1; row < 9; ++row) {
        SCOPED_TRACE(row);
        EXPECT_GT(darkIn(row * h + 3, row * h + h - 3), 10) << "the step's text";
        EXPECT_EQ(darkIn(row * h, row * h + 1), 0) << "no text on the row's top edge";
    }
    EXPECT_EQ(darkIn(9 * h + 2, 9 * h + 20), 0) << "nothing after the last step";
    shot.SaveIfFailed("quick-panel");
    g.form.Unload();
}

}  // namespace
