// The panel's own controls on a headless form: page buttons take their
// models, the background blends onto the panel, and a copy's progress goes
// to the transfer-folder button only while the finished-files page is open.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "panels/info/panel_surface.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace {

namespace ui = vyx::platform::ui;
namespace info = vyx::panels::info;

// A shown 400 x 300 form in pixels on the headless host.
class PanelSurface : public ::testing::Test {
protected:
    // Declared in the order they depend on one another: sys is bound to host, so host must exist
    // first, and destruction in reverse takes the form down while both still live.
    ui::HeadlessHost host;
    ui::WindowSystem sys{host};
    ui::Form form;
    void SetUp() override {
        ASSERT_TRUE(form.Create("面板", 0, 0, 400, 300));
        // With pixels as the scale, ScaleWidth and ScaleHeight can be compared directly with
        // window rectangles, as the attached-panel test does.
        form.SetScaleMode(ui::ScaleMode::Pixels);
        form.Show();
    }
};

struct StatusBar : modCopy::CopyProgressButton {
    // Starts at -1, which no step of the test sends, so a value of 7 later proves that the call
    // arrived.
    double value = -1;
    void SetRefresh(bool) override {}
    void SetValue(double v) override { value = v; }
    void SetMin(double) override {}
    void SetMax(double) override {}
};

TEST_F(PanelSurface, ButtonsBackgroundAndCopyProgress) {
    info::PanelSurface surface;
    ASSERT_TRUE(surface.Create(form));
    EXPECT_FALSE(surface.Panel().Visible());
    // The tag names the page that is open; with "0" the finished-files check further down is still
    // false.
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
    // Subtracting the two client origins on screen gives the button's left inside the panel,
    // wherever the form itself stands: Left was 20, so the difference must be 20.
    EXPECT_EQ(sys.ClientToScreen(b.hWnd(), {0, 0}).x - sys.ClientToScreen(surface.Panel().hWnd(), {0, 0}).x, 20);

    surface.PlacePanel();
    surface.Panel().SetVisible(true);
    surface.NewBackground();
    ASSERT_NE(surface.Background(), nullptr);
    info::RectangleDrawing r;
    r.Box = {0, 0, 400, 300};
    r.StartColor = r.EndColor = 0x0000FF;  // red
    surface.DrawRectangle(r);
    // At 255 the background replaces what the panel held; a lower value could leave a mix, and the
    // exact comparison below would not hold.
    surface.Blend(255);
    ASSERT_NE(surface.Panel().CanvasDC(), nullptr);
    EXPECT_EQ(surface.Panel().CanvasDC()->GetPixel(200, 150), 0x0000FFu) << "an exact copy at 255";

    StatusBar status;
    info::PanelCopyProgress progress(surface, status);
    EXPECT_FALSE(progress.FinishedFilesPageShown());
    // The page check reads the panel's tag at the time of the call, so changing the tag is enough
    // and progress need not be rebuilt.
    surface.Panel().SetTag("12");
    EXPECT_TRUE(progress.FinishedFilesPageShown());
    progress.TargetFolderButton().SetValue(40);
    EXPECT_DOUBLE_EQ(surface.PageButton(4).Value(), 40);
    progress.StatusBarButton().SetValue(7);
    EXPECT_EQ(status.value, 7);
    form.Unload();
}

}  // namespace

namespace {

// A form's own panel below a 20-pixel bar: the surface covers the client
// area under it, keeps the form's controls when it goes, and gives a page
// button its mode, title, arrow and empty text.
TEST_F(PanelSurface, AttachedToAFormsOwnPanelBelowABar) {
    ui::UserControl panel("VyxPictureBox");
    ASSERT_TRUE(panel.Create(form.hWnd(), &form, "picInfo", 0, 20, 400, 280));
    panel.SetAutoRedraw(true);
    // owned keeps the controls alive; buttons holds plain pointers to the same six for Attach,
    // which takes no ownership, as the checks after the inner scope show.
    std::array<std::unique_ptr<vyx::controls::ctlButton>, 6> owned;
    std::array<vyx::controls::ctlButton*, 6> buttons{};
    for (int i = 0; i < 6; ++i) {
        owned[i] = std::make_unique<vyx::controls::ctlButton>();
        owned[i]->Ambient().UserMode = true;
        ASSERT_TRUE(owned[i]->Create(panel.hWnd(), &form, "ctlButton10", 0, 0, 120, 32, i));
        owned[i]->Load({});
        buttons[i] = owned[i].get();
    }
    {
        // The inner scope ends the surface's life before the panel's, so the checks after it can
        // tell whether its destructor left the form's windows alone.
        info::PanelSurface surface;
        buttons[5] = nullptr;
        EXPECT_FALSE(surface.Attach(form, panel, buttons, 20)) << "all six buttons or none";
        buttons[5] = owned[5].get();
        ASSERT_TRUE(surface.Attach(form, panel, buttons, 20));
        EXPECT_EQ(&surface.PageButton(3), owned[3].get());
        EXPECT_EQ(surface.Width(), form.ScaleWidth());
        EXPECT_EQ(surface.Height(), form.ScaleHeight() - 20);
        surface.PlacePanel();
        // Rect holds edges, not sizes: a top of 20 plus a height of ScaleHeight - 20 gives a
        // bottom of ScaleHeight.
        EXPECT_EQ(sys.RectInParent(panel.hWnd()), (ui::Rect{0, 20, form.ScaleWidth(), form.ScaleHeight()}));
        surface.NewBackground();
        ASSERT_NE(surface.Background(), nullptr);
        EXPECT_EQ(surface.Background()->Height(), form.ScaleHeight() - 20);

        info::PageButtonModel folder;
        folder.Caption = "/media/u";
        folder.Tag = "folder";
        folder.Visible = true;
        folder.Mode = 6;
        folder.Title = "将文件复制到您的其他设备上:";
        folder.ShowDropArrow = true;
        folder.EmptyCaptionText = "输出到来源目录";
        folder.Left = 10, folder.Top = 40, folder.Width = 300, folder.Height = 25;
        surface.ApplyButton(4, folder);
        auto& b = *owned[4];
        EXPECT_EQ(b.Mode(), 6);
        EXPECT_EQ(b.Title(), folder.Title);
        EXPECT_EQ(b.ShowDropDownSymbol(), 3);
        EXPECT_EQ(b.CaptionNullText(), folder.EmptyCaptionText);
        EXPECT_EQ(b.Caption(), "/media/u");
        // Copying folder and then emptying fields checks that ApplyButton also writes zero, false
        // and empty values; otherwise the title and arrow of mode 6 would stay on the reused
        // button.
        info::PageButtonModel command = folder;
        command.Mode = 0;
        command.Title.clear();
        command.ShowDropArrow = false;
        command.EmptyCaptionText.clear();
        surface.ApplyButton(4, command);
        EXPECT_EQ(b.Mode(), 0);
        EXPECT_EQ(b.ShowDropDownSymbol(), 0);
        EXPECT_TRUE(b.Title().empty());
    }
    EXPECT_TRUE(sys.IsWindow(panel.hWnd())) << "the form's panel outlives the surface";
    EXPECT_TRUE(sys.IsWindow(owned[0]->hWnd()));
    form.Unload();
}

}  // namespace
