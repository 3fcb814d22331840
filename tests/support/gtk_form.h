// A form in pixels on the real GTK host, with the host and window system it
// lives on (GtkScreen, the screen alone), for the screenshot tests. Make it after VYX_NEED_DISPLAY(): the
// host opens the display.
//
//   VYX_NEED_DISPLAY();
//   vyx::testing::GtkForm g("列表", 200, 200, 320, 260);
//   ASSERT_TRUE(g.Ok());
//   ... controls on g.form ...
//   g.ShowActive();
#pragma once

#include <string>

#include "platform/gtk/gtk_host.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"
#include "tests/support/real_time_pump.h"

namespace vyx::testing {

// The real screen alone: the host and its window system.
struct GtkScreen {
    platform::gtk::GtkHost host;
    platform::ui::WindowSystem sys{host};
    // Lets the windows draw for `ms` milliseconds of real time.
    void Settle(int ms) { PumpFor(sys, ms); }
};

struct GtkForm : GtkScreen {
    platform::ui::Form form;

    GtkForm(const std::string& caption, int x, int y, int w, int h) : ok_(form.Create(caption, x, y, w, h)) {
        form.SetScaleMode(platform::ui::ScaleMode::Pixels);
    }
    // The form was made (ASSERT_TRUE it before placing controls).
    bool Ok() const { return ok_; }
    // Shows the form and makes it the active window.
    void ShowActive() {
        form.Show();
        sys.SetActiveWindow(form.hWnd());
    }

private:
    bool ok_;
};

}  // namespace vyx::testing
