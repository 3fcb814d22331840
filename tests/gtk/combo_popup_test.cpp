// The drop-down box's popup list on the real GTK host: open over a form,
// checked on a screenshot at a few pixels.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <array>
#include <string>

#include "platform/draw/color.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/window_system.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/test_media.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/xvfb_rerun.h"

namespace vyx::platform::gtk {
namespace {

using namespace vyx::platform::ui;

using vyx::testing::PumpFor;

// Opens a 200-entry list over a plain form, highlights one entry by a mouse message and compares
// popup pixels with the system colours. One screen pixel is polled until the drawing has arrived,
// and then a single screenshot serves the remaining pixel checks. Entry rectangles are relative to
// the popup: they index the screenshot directly, but a screen point needs the popup's origin
// added.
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
    const Rect fr = sys.WindowRect(form);
    EXPECT_TRUE(vyx::testing::PumpUntil(sys, [&] {
        // This point, (5, 295) in the 320 by 300 form, lies clear of the box and so shows the bare
        // background.
        return vyx::testing::ScreenPixels::PointChannels({fr.left + 5, fr.bottom - 5}) == std::array<int, 3>{0xF0, 0xF0, 0xF0};
    })) << "the form is drawn";
    box.ShowDropDown(true);
    ASSERT_TRUE(box.DroppedDown());
    const Rect e2 = box.EntryRect(2);
    // Sent straight to the popup, so the hot entry is already set when the call returns and no
    // real pointer has to move.
    sys.SendMessage(box.PopupHwnd(), WM_MOUSEMOVE, 0, MakeLParam(e2.left + 4, e2.top + 3));
    EXPECT_EQ(box.HotIndex(), 2);
    const Rect pr = sys.WindowRect(box.PopupHwnd());
    // The popup is drawn once its highlighted entry is on the screen.
    const draw::ColorRef lit = draw::GetSysColor(draw::sys_color::Highlight);
    // The low byte is the first channel: 0x00D77800 becomes {0, 120, 215}.
    const std::array<int, 3> litChannels{static_cast<int>(lit & 0xFF), static_cast<int>((lit >> 8) & 0xFF),
                                         static_cast<int>((lit >> 16) & 0xFF)};
    EXPECT_TRUE(vyx::testing::PumpUntil(sys, [&] {
        return vyx::testing::ScreenPixels::PointChannels({pr.left + e2.right - 4, pr.top + e2.top + 2}) == litChannels;
    })) << "the popup is drawn";
    const vyx::testing::ScreenPixels shot(pr);
    ASSERT_TRUE(shot.Ok());
    const draw::ColorRef highlight = draw::GetSysColor(draw::sys_color::Highlight);
    const draw::ColorRef window = draw::GetSysColor(draw::sys_color::Window);
    // Sampled near the right end, past the short text, so that the fill is read and not a glyph.
    EXPECT_EQ(shot.ColorRef(e2.right - 4, e2.top + 2), highlight) << "the highlighted entry";
    const Rect e5 = box.EntryRect(5);
    EXPECT_EQ(shot.ColorRef(e5.right - 4, e5.top + 2), window) << "another entry";
    EXPECT_EQ(shot.ColorRef(0, pr.Height() / 2), draw::GetSysColor(draw::sys_color::WindowFrame)) << "the frame";
    const Rect e0 = box.EntryRect(0);
    // Entry 0 is not highlighted, so on a light window colour the pixels below 100 are its glyphs.
    EXPECT_GT(shot.Count({e0.left + 2, e0.top, e0.left + 60, e0.bottom},
                         [](const std::array<int, 3>& c) { return c[0] < 100; }),
              5)
        << "the first entry's text is drawn";
    shot.SaveIfFailed("combo-popup");
    box.ShowDropDown(false);
    sys.DestroyWindow(form);
    PumpFor(sys, 50);
}

}  // namespace
}  // namespace vyx::platform::gtk
