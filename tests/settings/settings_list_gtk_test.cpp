// The settings list on the real GTK host: group 99 built into a property-grid
// list through the list sink, the group header, the first row's caption and
// its value checked for text at their computed places on a screenshot.
#include <gtk/gtk.h>

#include <chrono>
#include <memory>

#include "panels/settings/listbox_row_sink.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"
#include "settings_fixture.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
namespace draw = vyx::platform::draw;
using vyx::controls::ctlListbox;

class SettingsListGtkTest : public settings_test::SettingsTest {};

TEST_F(SettingsListGtkTest, Group99OnScreen) {
    VYX_NEED_DISPLAY();
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    auto form = std::make_unique<ui::Form>();
    ASSERT_TRUE(form->Create("设置", 200, 200, 520, 360));
    form->SetScaleMode(ui::ScaleMode::Pixels);
    auto list = std::make_unique<ctlListbox>();
    list->Ambient().UserMode = true;
    ASSERT_TRUE(list->Create(form->hWnd(), form.get(), "ctlListbox5", 10, 10, 480, 320));
    list->Load({});
    list->SetRefresh(false);
    list->SetBackColor(0xFFFFFF);
    list->SetForeColor(0);
    list->SetShowGridLine(false);
    list->SetItemHeight(32);
    list->SetTitleStyle(2);
    list->SetTitleWidth(220);
    list->SetEditable(true);
    list->SetRefresh(true);
    modCore::ListboxRowSink sink(*list);
    modCore::BuildSettingsList(99, sink, context_);
    const auto rows = Rows(99);
    ASSERT_GE(list->ListCount(), 2);
    ASSERT_EQ(list->ItemMode(0), vyx::controls::item_mode::GroupHeader);
    ASSERT_FALSE(list->TitleText(0).empty());
    ASSERT_FALSE(list->TitleText(1).empty());
    ASSERT_FALSE(list->List(1).empty());
    form->Show();
    sys.SetActiveWindow(form->hWnd());
    // Screenshots until the list shows (slow machines map windows late).
    const auto shot = vyx::testing::SettleScreen(sys, list->hWnd(), 480, 320, [](const vyx::testing::ScreenPixels& s) {
        return s.Rgb(240, 32 + 31) == 0xFFFFFF;
    });
    ASSERT_TRUE(shot.Ok());
    const auto dark = [&](int x, int y) { return shot.Grey(x, y) < 160; };
    // The columns holding text pixels in a rectangle: {first, last}, -1 for none.
    const auto ink = [&](int left, int top, int right, int bottom) {
        int first = -1, last = -1;
        for (int x = left; x < right; ++x)
            for (int y = top; y < bottom; ++y)
                if (dark(x, y)) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return std::pair{first, last};
    };
    const draw::DeviceContext& dc = *list->BackBuffer();
    const int p = list->padding(), H = 32, reserve = list->ScrollStripWidth();
    const int right = 480 - p - reserve;
    // Row 0, the group header: its caption right-aligned before the padding.
    {
        const auto [first, last] = ink(1, 2, right + 4, 1 + H - 1);
        const double w = dc.MeasureText(list->TitleText(0)).first;
        EXPECT_NEAR(last, right - 1, 3) << "the header caption ends at the right padding";
        EXPECT_NEAR(first, right - w, 4);
    }
    // Row 1: the caption centred in the title column, the value after it.
    {
        const int T = 1 + H;
        const auto [first, last] = ink(1, T + 1, 220, T + H - 1);
        const double w = dc.MeasureText(list->TitleText(1)).first;
        ASSERT_GE(first, 0) << "the caption";
        EXPECT_NEAR((first + last + 1) / 2.0, 220 / 2.0, 3) << "centred in the title column";
        EXPECT_NEAR(last - first + 1, w, 4);
        const auto [vFirst, vLast] = ink(220, T + 1, right, T + H - 1);
        ASSERT_GE(vFirst, 0) << "the value";
        EXPECT_NEAR(vFirst, 220 + p, 3) << "the value cell starts after the title column and padding";
        const double vw = dc.MeasureText(list->List(1) + rows[1].AddString).first;
        EXPECT_NEAR(vLast - vFirst + 1, std::min<double>(vw, right - 220 - p), 4);
    }
    list.reset();
    shot.SaveIfFailed("settings-list");
    form->Unload();
}

}  // namespace
