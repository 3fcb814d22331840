// The panel's own controls on a headless form: page buttons take their
// models, the background blends onto the panel, and a copy's progress goes
// to the transfer-folder button only while the finished-files page is open.
#include <gtest/gtest.h>

#include "panels/info/panel_surface.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace {

namespace ui = vyx::platform::ui;
namespace info = vyx::panels::info;

struct StatusBar : modCopy::CopyProgressButton {
    double value = -1;
    void SetRefresh(bool) override {}
    void SetValue(double v) override { value = v; }
    void SetMin(double) override {}
    void SetMax(double) override {}
};

TEST(PanelSurface, ButtonsBackgroundAndCopyProgress) {
    ui::HeadlessHost host;
    ui::WindowSystem sys(host);
    ui::Form form;
    ASSERT_TRUE(form.Create("面板", 0, 0, 400, 300));
    form.SetScaleMode(ui::ScaleMode::Pixels);
    form.Show();
    info::PanelSurface surface;
    ASSERT_TRUE(surface.Create(form));
    EXPECT_FALSE(surface.Panel().Visible());
    EXPECT_EQ(surface.Panel().Tag(), "0");

    info::PageButtonModel m;
    m.Caption = "确定";
    m.Tag = "exit";
    m.Visible = true;
    m.Left = 20;
    m.Top = 30;
    m.Width = 120;
    m.Height = 32;
    m.Transparent = 90;
    surface.ApplyButton(2, m);
    auto& b = surface.PageButton(2);
    EXPECT_EQ(b.Caption(), "确定");
    EXPECT_EQ(b.Tag(), "exit");
    EXPECT_TRUE(b.Visible());
    EXPECT_EQ(b.Transparent(), 90);
    EXPECT_EQ(sys.ClientToScreen(b.hWnd(), {0, 0}).x - sys.ClientToScreen(surface.Panel().hWnd(), {0, 0}).x, 20);

    surface.PlacePanel();
    surface.Panel().SetVisible(true);
    surface.NewBackground();
    ASSERT_NE(surface.Background(), nullptr);
    info::RectangleDrawing r;
    r.Box = {0, 0, 400, 300};
    r.StartColor = r.EndColor = 0x0000FF;  // red
    surface.DrawRectangle(r);
    surface.Blend(255);
    ASSERT_NE(surface.Panel().CanvasDC(), nullptr);
    EXPECT_EQ(surface.Panel().CanvasDC()->GetPixel(200, 150), 0x0000FFu) << "an exact copy at 255";

    StatusBar status;
    info::PanelCopyProgress progress(surface, status);
    EXPECT_FALSE(progress.FinishedFilesPageShown());
    surface.Panel().SetTag("12");
    EXPECT_TRUE(progress.FinishedFilesPageShown());
    progress.TargetFolderButton().SetValue(40);
    EXPECT_DOUBLE_EQ(surface.PageButton(4).Value(), 40);
    progress.StatusBarButton().SetValue(7);
    EXPECT_EQ(status.value, 7);
    form.Unload();
}

}  // namespace
