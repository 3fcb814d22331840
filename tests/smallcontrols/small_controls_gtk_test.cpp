// The slider and a see-through frame on the real GTK host, checked on a
// screenshot of the X server.
#include <gtk/gtk.h>

#include <array>

#include "controls/small/custom_frame.h"
#include "controls/small/slider.h"
#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/test_media.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/xvfb_rerun.h"

namespace vyx::controls {
namespace {

namespace ui = platform::ui;
namespace gtk = platform::gtk;

using vyx::testing::PumpFor;
using vyx::testing::PumpUntil;
using vyx::testing::ScreenPixels;

// Puts a slider on the form and a frame on a picture child of that form, waits until both are on
// the screen, then compares single pixels of one screenshot. Every point is counted from the
// form's top left corner.
TEST(SmallControlsGtk, SliderAndSeeThroughFrameOverAPicture) {
    VYX_NEED_DISPLAY();
    gtk::GtkHost host;
    gtk::GtkDesktop desktop(host);
    ui::ScopedDesktop scoped(desktop);
    ui::WindowSystem sys(host);
    {
        ui::Form form;
        ASSERT_TRUE(form.Create("滑块与边框", 120, 120, 300, 200));
        form.SetScaleMode(ui::ScaleMode::Pixels);
        // A coloured picture box with the crop frame over it.
        sys.RegisterClass({"PictureBox", 0, {}, 0xFF2060C0u});
        ui::CreateParams pp;
        pp.className = "PictureBox";
        pp.style = ui::WS_CHILD | ui::WS_VISIBLE;
        pp.parent = form.hWnd();
        pp.x = 20, pp.y = 60, pp.width = 200, pp.height = 120;
        ui::Hwnd picture = sys.CreateWindow(pp);
        sys.WindowSurface(picture)->Fill(0xFF2060C0u);
        sys.SetProp(picture, ui::kScaleModeProp, static_cast<std::intptr_t>(ui::ScaleMode::Pixels));

        ctlSlider slider;
        ASSERT_TRUE(slider.Create(form.hWnd(), &form, "ctlSlider1", 20, 20, 100, 16));
        slider.LoadNew();
        slider.SetRailStyle(98);
        slider.SetValue(100);  // thumb at 92..99

        ctlCustomFrame frame;
        ASSERT_TRUE(frame.Create(picture, &form, "ctlCustomFrame1", 40, 30, 90, 50));
        frame.LoadNew();
        // The value is a colour reference with red in its low byte, so 255 is pure red and shows
        // up as 0xFF0000 in the pixel checks.
        frame.SetFrameColor(255);
        frame.SetFrameBackType(0);

        form.Show();
        // The window is drawn once the slider's rail and the frame's first dot
        // are on the screen; an undrawn window reads black.
        ui::Rect formRect = sys.WindowRect(form.hWnd());
        // The frame is a child of the picture, so its offsets add up: x is 20 + 40 and y is 60 +
        // 30 from the form's corner. The rail point lies 40 right and 6 down inside the slider at
        // (20, 20).
        const ui::Point rail{formRect.left + 20 + 40, formRect.top + 20 + 6},
            dot{formRect.left + 20 + 40, formRect.top + 60 + 30};
        // A timeout here fails the test without ending it, so the checks below still tell which
        // part is missing.
        EXPECT_TRUE(PumpUntil(sys, [&] {
            return ScreenPixels::PointChannels(rail) == std::array<int, 3>{0xC2, 0xC2, 0xC2} &&
                   ScreenPixels::PointChannels(dot) == std::array<int, 3>{0xFF, 0, 0};
        })) << "the form is drawn";
        formRect = sys.WindowRect(form.hWnd());
        const vyx::testing::ScreenPixels shot(formRect);
        ASSERT_TRUE(shot.Ok());
        EXPECT_EQ(shot.Rgb(20 + 40, 20 + 6), 0xC2C2C2u) << "the rail";
        // The slider starts at x = 20 and its thumb covers 92 to 99 of its own width, so 94 on the
        // top row meets the border and 95 at half height meets the inside.
        EXPECT_EQ(shot.Rgb(20 + 94, 20 + 0), 0xC2C2C2u) << "the thumb's border";
        EXPECT_EQ(shot.Rgb(20 + 95, 20 + 8), 0xF5F5F5u) << "the thumb's inside";
        const int fx = 20 + 40, fy = 60 + 30;
        EXPECT_EQ(shot.Rgb(fx + 0, fy), 0xFF0000u) << "a dot of the frame line";
        EXPECT_EQ(shot.Rgb(fx + 4, fy), 0x2060C0u) << "a gap shows the picture";
        // (45, 25) is the middle of the 90 by 50 frame, far from its line, so picture colour here
        // means that the frame paints no background.
        EXPECT_EQ(shot.Rgb(fx + 45, fy + 25), 0x2060C0u) << "the picture inside the frame";
        shot.SaveIfFailed("small-controls");
        form.Unload();
    }
    PumpFor(sys, 50);
}

}  // namespace
}  // namespace vyx::controls
