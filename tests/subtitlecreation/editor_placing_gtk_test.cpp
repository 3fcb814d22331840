// The editor on the real GTK host (under xvfb-run): its form shows the panel
// colour on the screen, its caption names the product, and a toolbar button
// lights up under the X pointer.
#include <gtest/gtest.h>

#include "app/catalogue/ui_text.h"
#include "app/msgbox_ex.h"
#include "app/msgbox_platform.h"
#include "app/program_state.h"
#include "platform/media/fake_media_player.h"
#include "subtitlecreation/frm_create_subtitle.h"
#include "tests/support/gtk_form.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_media.h"
#include "tests/support/x_pointer.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
using vyx::testing::ScreenPixels;

// Builds the editor over a fake player on a real display and judges it by pixels read back from
// the screen. The panel colour goes into the program state before the form is made, and the form
// is then sampled at a free spot. After that a toolbar button is captured at rest, the pointer is
// moved onto it, and the two pictures are compared.
constexpr std::uint32_t kEditorPanel = 0x3070B0;  // colour reference

TEST(EditorPlacingGtk, PanelColourCaptionAndHoverOnTheScreen) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    vyx::testing::ProgramStateScope program(dir.file("config"), "VYX_Editor_Placing_Gtk");
    vyx::testing::GtkScreen screen;
    auto& p = program.State();
    p.DisplayName = "VYX";
    p.VersionText = "3.1 Build 7";
    p.ShowSystemEffect = false;
    p.ThemeColors.ThemeBackColor = static_cast<std::int32_t>(kEditorPanel);
    modMsgBoxEx::UseWindowLayerMessageBox();
    vyx::controls::player::PlayerServices s;
    s.makeMediaPlayer = [] { return std::make_unique<vyx::platform::media::FakeMediaPlayer>(); };
    frmCreateSubtitle* f = frmCreateSubtitle::Make(s);
    ASSERT_TRUE(f->LoadEditor());
    f->Show();
    screen.sys.SetActiveWindow(f->hWnd());
    EXPECT_EQ(f->Caption(), modLanguage::UiText(modLanguage::UiTextId::SubtitleEditorTitle) + " 3.1 Build 7");

    // A colour reference keeps red in its low byte, so 0x3070B0 means red 0xB0, green 0x70 and
    // blue 0x30.
    const std::uint32_t panel = vyx::testing::RgbOfColorRef(kEditorPanel);
    const ui::Rect player = screen.sys.RectInParent(f->ctlDSPlayer1->hWnd());
    // Halfway between the form's left edge and the player, 40 pixels below the player's top. A
    // player at left 100, top 50 gives the point (50, 90).
    const ui::Point free{player.left / 2, player.top + 40};
    const ScreenPixels form = vyx::testing::SettleScreen(screen.sys, f->hWnd(), -1, -1, [&](const ScreenPixels& s) {
        return vyx::testing::ColoursNear(s.Rgb(free.x, free.y), panel, 6);
    });
    ASSERT_TRUE(form.Ok());
    EXPECT_TRUE(form.RgbNear(free.x, free.y, panel, 6)) << "the form's own colour";
    form.SaveIfFailed("editor-form");

    auto* b = f->ctlButton1[1];
    const ui::Rect r = screen.sys.ClientRect(b->hWnd());
    // The picture at rest is the baseline for the comparison below, so it has to be taken before
    // the pointer moves. The predicate accepts whatever is shown.
    const ScreenPixels normal = vyx::testing::SettleScreen(screen.sys, b->hWnd(), -1, -1,
                                                           [](const ScreenPixels&) { return true; });
    const ui::Point at = screen.sys.ClientToScreen(b->hWnd(), {r.Width() / 2, r.Height() / 2});
    vyx::controls::testing::FakePointerMove(at.x, at.y);
    ASSERT_TRUE(screen.sys.RunUntil([&] { return b->MouseInside(); }, 10000)) << "the pointer is seen";
    // Samples every second pixel, leaving out a 2-pixel border, and needs at least 21 samples that
    // differ from the baseline by more than the tolerance of 6. A 40 by 24 button gives 18 by 10,
    // or 180 samples.
    auto changed = [&](const ScreenPixels& s) {
        int n = 0;
        for (int y = 2; y < r.Height() - 2; y += 2)
            for (int x = 2; x < r.Width() - 2; x += 2)
                n += vyx::testing::ColoursNear(s.Rgb(x, y), normal.Rgb(x, y), 6) ? 0 : 1;
        return n > 20;
    };
    const ScreenPixels hover = vyx::testing::SettleScreen(screen.sys, b->hWnd(), -1, -1, changed);
    EXPECT_TRUE(changed(hover)) << "the button shows its hover look";
    hover.SaveIfFailed("editor-hover");
    // The form goes while the screen and program state are still alive, since those locals are
    // destroyed only when the test body ends.
    frmCreateSubtitle::Release();
    modMsgBoxEx::SetPlatformMessageBox({});
}

}  // namespace
