// A message box on the real GTK host waits for the user with nothing due:
// a key, a click and a watched descriptor's data each end its wait, and its
// pixels are on the screen while it waits.
#include <gtest/gtest.h>
#include <glib.h>
#include <poll.h>

#include <functional>
#include <string>

#include "platform/ui/message_box.h"
#include "tests/support/gtk_form.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_pipe.h"
#include "tests/support/x_keyboard.h"
#include "tests/support/x_pointer.h"
#include "tests/support/xvfb_rerun.h"

#include <X11/keysym.h>

namespace {

namespace ui = vyx::platform::ui;
namespace fake = vyx::controls::testing;

// The shown box, once the screen shows its pixels (a few points of its
// surface compared with the screen there); 0 before.
ui::Hwnd BoxOnScreen(ui::WindowSystem& sys) {
    for (ui::Hwnd h : sys.TopLevelWindows()) {
        if (sys.ClassName(h) != ui::kDialogClass || !sys.IsVisible(h)) continue;
        const ui::Surface* drawn = sys.WindowSurface(h);
        const vyx::testing::ScreenPixels shot(sys, h);
        if (!drawn || !shot.Ok() || shot.Width() < 20 || shot.Height() < 20) return 0;
        for (auto [x, y] : {std::pair{4, 4}, std::pair{shot.Width() / 2, shot.Height() / 2},
                            std::pair{shot.Width() - 5, shot.Height() - 5}})
            if (shot.Rgb(x, y) != (drawn->At(x, y) & 0xFFFFFFu)) return 0;
        return h;
    }
    return 0;
}

// The centre of the box's button captioned `text`, on the screen.
ui::Point ButtonCentre(ui::WindowSystem& sys, ui::Hwnd box, const std::string& text) {
    for (ui::Hwnd k : sys.Children(box))
        if (sys.GetWindowText(k) == text) {
            const ui::Rect r = sys.WindowRect(k);
            return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
    ADD_FAILURE() << "no button " << text;
    return {};
}

TEST(GtkMessageBox, AKeyAClickAndAWatchedDescriptorEndTheWaitingBox) {
    VYX_NEED_DISPLAY();
    vyx::testing::GtkForm g("所有者", 60, 60, 480, 360);
    ASSERT_TRUE(g.Ok());
    g.ShowActive();
    ui::WindowSystem& sys = g.sys;

    vyx::testing::TestPipe pipe;
    bool handed = false;
    // A hand-over on a watched descriptor while the box waits: its handler
    // runs, and answers the box with Esc.
    const std::uint32_t watch = sys.WatchDescriptor(pipe.fd[0], POLLIN, [&] {
        pipe.Drain();
        handed = true;
        fake::FakeKeyPress(XK_Escape);
    });

    struct Case {
        const char* what;
        std::uint32_t style;
        std::function<void(ui::Hwnd box)> act;
        int expected;
    };
    const std::vector<Case> cases = {
        {"Esc", ui::MB_OKCANCEL, [](ui::Hwnd) { fake::FakeKeyPress(XK_Escape); }, ui::IDCANCEL},
        {"Enter on the default button", ui::MB_OKCANCEL, [](ui::Hwnd) { fake::FakeKeyPress(XK_Return); }, ui::IDOK},
        {"a click on 否(N)", ui::MB_YESNO,
         [&](ui::Hwnd box) {
             const ui::Point at = ButtonCentre(sys, box, "否(N)");
             fake::FakePointerMove(at.x, at.y);
             fake::FakePointerButton(1, true);
             fake::FakePointerButton(1, false);
         },
         ui::IDNO},
        {"a watched descriptor", ui::MB_OKCANCEL, [&](ui::Hwnd) { pipe.Write(); }, ui::IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Acts from a GLib timeout that the box's wait runs (no pump task,
        // which would have the loop look every few moments), when the box is
        // on the screen; the keys go to the window under the pointer. On a
        // loaded machine the first input can come before the box has the
        // keyboard: it acts again while the box is still up half a second on.
        struct Act {
            ui::WindowSystem& sys;
            const Case& c;
            bool acted = false;
            gint64 at = 0;
        } act{sys, c};
        const guint timer = g_timeout_add(
            20,
            [](gpointer p) -> gboolean {
                auto* a = static_cast<Act*>(p);
                if (a->acted && g_get_monotonic_time() - a->at < 500000) return G_SOURCE_CONTINUE;
                const ui::Hwnd box = BoxOnScreen(a->sys);
                if (!box) return G_SOURCE_CONTINUE;
                a->acted = true;
                a->at = g_get_monotonic_time();
                const ui::Rect r = a->sys.WindowRect(box);
                fake::FakePointerMove(r.left + 8, r.top + 8);
                a->c.act(box);
                return G_SOURCE_CONTINUE;
            },
            &act);
        EXPECT_EQ(ui::MessageBox(g.form.hWnd(), "全部任务已完成。", "VYX", c.style), c.expected);
        g_source_remove(timer);
        EXPECT_TRUE(act.acted);
        // The key's release reaches the owner before the next box.
        EXPECT_TRUE(vyx::testing::PumpUntil(sys, [&] {
            return sys.GetKeyState(ui::VK_ESCAPE) >= 0 && sys.GetKeyState(ui::VK_RETURN) >= 0;
        }));
    }
    EXPECT_TRUE(handed) << "the descriptor's handler ran while the box waited";
    sys.UnwatchDescriptor(watch);
}

}  // namespace
