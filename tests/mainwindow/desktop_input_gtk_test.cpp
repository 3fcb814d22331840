// The main window on the real GTK host under a window manager, driven by the
// X server's own pointer: the see-through buttons after a maximise and a
// restore by the title bar, and the pointer's shape after a hand row.
#include <gtest/gtest.h>

#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "mainwindow/frm_main.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_load.h"
#include "tests/support/main_window_screen.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/window_manager.h"
#include "tests/support/x_pointer.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
using vyx::testing::ScreenPixels;

// The main window shown under openbox, taken over by it.
struct ManagedMainWindow {
    vyx::testing::WindowManagerScope wm;
    vyx::testing::MainWindowOnScreen screen{"VYX_DesktopInput_Gtk_Test"};
    ui::HeadlessDesktop desktop;  // message boxes and the tray recorded
    ui::ScopedDesktop scoped{desktop};
    frmMain* f = nullptr;

    ManagedMainWindow() {
        auto& p = screen.State();
        p.HasDwmAbove6 = true;
        p.VariantFeatures.ProfileListEnabled = true;
    }
    ~ManagedMainWindow() {
        if (f) vyx::testing::ReleaseMainWindow();
    }
    bool Load() {
        f = vyx::testing::LoadMainWindow(screen.dir.path(), vyx::testing::FakePlayerServices());
        return vyx::testing::PumpUntil(screen.sys, [&] {
            const vyx::testing::XFrame x = Frame();
            return x.ok && x.managed;
        });
    }
    unsigned long Xid() const { return vyx::testing::XidOf(screen.host.NativeWindow(f->hWnd())); }
    vyx::testing::XFrame Frame() const { return vyx::testing::ReadXFrame(Xid()); }
    // A double click on the middle of the title bar.
    void DoubleClickTitle() {
        const vyx::testing::XFrame x = Frame();
        vyx::testing::DoubleClickAt(x.x + x.width / 2, x.y - 8);
    }
};

// Pixels of `a` and `b` (w x h) whose colours differ by more than 24 in a channel.
int Differing(const ScreenPixels& a, const ScreenPixels& b, int w, int h) {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += vyx::testing::ColoursNear(a.Rgb(x, y), b.Rgb(x, y), 24) ? 0 : 1;
    return n;
}

// Maximised and restored by the title bar, four times, the restore coming
// while the maximise may still be laid out: the output-format field and the
// profiles button show again what they showed at the start, at their places
// on the tool bar, never a black box.
TEST(DesktopInputGtk, SeeThroughButtonsKeepTheirBackgroundAfterMaximiseAndRestore) {
    VYX_NEED_DISPLAY();
    ManagedMainWindow m;
    if (!m.wm.Running()) GTEST_SKIP() << "no window manager (openbox) on the display";
    ASSERT_TRUE(m.Load());
    ui::WindowSystem& sys = m.screen.sys;
    frmMain* f = m.f;
    const std::vector<std::pair<const char*, frmMain::Button*>> buttons = {{"输出格式", f->ctlButton5[4]},
                                                                          {"方案", f->ctlButton1[7]}};
    for (auto& [name, b] : buttons) {
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->Visible()) << name;
    }
    auto shots = [&] {
        std::vector<ScreenPixels> s;
        for (auto& [name, b] : buttons) s.emplace_back(sys, b->hWnd());
        return s;
    };
    auto differing = [&](const std::vector<ScreenPixels>& a, const std::vector<ScreenPixels>& b, std::size_t i) {
        const ui::Rect r = sys.ClientRect(buttons[i].second->hWnd());
        return Differing(a[i], b[i], r.Width(), r.Height());
    };
    // The start's pixels, once two looks a moment apart agree.
    std::vector<ScreenPixels> reference = shots();
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] {
        std::vector<ScreenPixels> now = shots();
        bool same = true;
        for (std::size_t i = 0; i < buttons.size(); ++i) same = same && differing(now, reference, i) == 0;
        reference = std::move(now);
        return same;
    })) << "the window settles";
    for (int cycle = 0; cycle < 4; ++cycle) {
        SCOPED_TRACE(cycle);
        m.DoubleClickTitle();
        ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] {
            return m.Frame().maximized && sys.State(f->hWnd()) == ui::WindowState::Maximized;
        })) << "maximised";
        m.DoubleClickTitle();
        // The normal state, whatever size the desktop gives back: the buttons
        // stand at the right end of the tool bar at any width.
        ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] {
            return !m.Frame().maximized && sys.State(f->hWnd()) == ui::WindowState::Normal;
        })) << "restored";
        // A black box stays until the next resize: the ceiling only bounds
        // the wait for the repaint on a loaded machine.
        std::vector<ScreenPixels> now;
        const bool same = vyx::testing::PumpUntil(
            sys,
            [&] {
                now = shots();
                for (std::size_t i = 0; i < buttons.size(); ++i)
                    if (differing(now, reference, i) > 0) return false;
                return true;
            },
            10000);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(differing(now, reference, i), 0) << buttons[i].first;
            now[i].SaveIfFailed("restored-" + std::to_string(cycle) + "-" + std::to_string(i));
        }
        if (!same) break;
    }
}

// The X server's pointer over a shortcut row of the settings page shows
// the hand; moved on over the page beside the lists, it no longer does.
TEST(DesktopInputGtk, TheHandLastsOnlyOverTheShortcutRows) {
    VYX_NEED_DISPLAY();
    ManagedMainWindow m;
    if (!m.wm.Running()) GTEST_SKIP() << "no window manager (openbox) on the display";
    m.screen.State().CurrentSettingsGroup = 12;
    ASSERT_TRUE(m.Load());
    if (vyx::controls::testing::PointerShapeSerial() == 0) GTEST_SKIP() << "the X server names no pointer shape";
    ui::WindowSystem& sys = m.screen.sys;
    frmMain* f = m.f;
    f->Views.ShowInfo(6, -1, true, 1);
    vyx::controls::ctlListbox& rows = *f->ctlListbox5;
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return rows.Visible() && !rows.tmrTimer.Enabled(); }));
    int hand = -1;
    for (int i = 0; i < rows.ListCount() && hand < 0; ++i)
        if (rows.ListKey(i) == "CreateShortcut1") hand = i;
    ASSERT_GE(hand, 0);
    const int h = rows.ItemHeight();
    const ui::Point onRow =
        sys.ClientToScreen(rows.hWnd(), {static_cast<int>(rows.TitleWidth()) + 10, hand * h - rows.ScrollOffset() + h / 2});
    const ui::Rect window = sys.WindowRect(f->hWnd());
    const ui::Point beside{window.left + 8, window.bottom - 60};
    ASSERT_NE(sys.WindowFromPoint(beside), rows.hWnd());
    auto moveTo = [&](ui::Point p) {
        vyx::controls::testing::FakePointerMove(p.x, p.y);
        return vyx::testing::PumpUntil(sys, [&] { return sys.CursorPos().x == p.x && sys.CursorPos().y == p.y; });
    };
    ASSERT_TRUE(moveTo(beside));
    const unsigned long before = vyx::controls::testing::PointerShapeSerial();
    ASSERT_TRUE(moveTo(onRow));
    unsigned long handShape = 0;
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] {
        handShape = vyx::controls::testing::PointerShapeSerial();
        return handShape != before;
    })) << "the hand over the row";
    ASSERT_TRUE(moveTo(beside));
    // The pointer's shape changes with the move or never.
    EXPECT_TRUE(vyx::testing::PumpUntil(
        sys, [&] { return vyx::controls::testing::PointerShapeSerial() != handShape; }, 10000))
        << "the hand stays beside the lists";
}

}  // namespace
