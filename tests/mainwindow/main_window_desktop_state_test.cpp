// The main window on the real GTK host under a window manager (openbox,
// started by the test), driven by the X server's own pointer and by the
// desktop's requests: the desktop's minimise and the program's own one are
// one state, the tray icon brings the window back whole, the size grip
// sizes the window as the manager's own resize does, and a page over a
// maximised window leaves it maximised, also over the next start.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/program_state.h"
#include "controls/small/systray_balloon.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/layout/main_layout.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_load.h"
#include "tests/support/main_window_screen.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/window_manager.h"
#include "tests/support/x_drag_source.h"
#include "tests/support/xvfb_rerun.h"

namespace desktop_state_test {

namespace ui = vyx::platform::ui;
using vyx::testing::PumpUntil;
using vyx::testing::ReadXFrame;
using vyx::testing::ScreenPixels;
using vyx::testing::XFrame;

bool NearBack(std::uint32_t a, std::uint32_t b) { return vyx::testing::ColoursNear(a, b, 6); }

std::string Describe(const XFrame& x) {
    return std::to_string(x.x) + "," + std::to_string(x.y) + " " + std::to_string(x.width) + "x" +
           std::to_string(x.height) + (x.ok ? "" : " gone") + (x.managed ? " managed" : "") +
           (x.viewable ? " viewable" : "") + (x.iconified ? " iconified" : "") + (x.maximized ? " maximized" : "") +
           " min " + std::to_string(x.minWidth) + "x" + std::to_string(x.minHeight);
}

// The main window of a private settings folder at (100, 80) under the
// window manager, its tray icon and balloons on the recording desktop.
struct DesktopWindow {
    explicit DesktopWindow(const std::string& name, bool load = true) : screen(name), scoped(desktop) {
        // 1500, 1200 twips: 100, 80 pixels at 15 twips per pixel.
        screen.program.Store("WindowPosX", "1500");
        screen.program.Store("WindowPosY", "1200");
        screen.State().HasDwmAbove6 = true;
        if (load) Load();
    }
    ~DesktopWindow() {
        if (f) vyx::testing::ReleaseMainWindow();
    }
    void Load() {
        f = vyx::testing::LoadMainWindow(screen.dir.path(), vyx::testing::FakePlayerServices());
        ASSERT_TRUE(f && f->Loaded());
        ASSERT_TRUE(PumpUntil(screen.sys, [&] {
            xid = vyx::testing::XidOf(screen.host.NativeWindow(f->hWnd()));
            const XFrame x = ReadXFrame(xid);
            return x.managed && x.viewable && x.hasMin;
        })) << "the window manager never took the window: " << Describe(ReadXFrame(xid));
        Settle();
    }
    // Messages run until the window shows what the layer holds.
    void Settle() { screen.Settle(300); }
    XFrame Frame() const { return ReadXFrame(xid); }
    ui::Rect StatusBar() const { return screen.sys.RectInParent(f->ctlButton6[0]->hWnd()); }
    // The status bar stands at the bottom of the working surface, as the
    // layout of its size puts it, the desktop shows the window at the
    // program's size, and the screen shows what the program composed there:
    // the bar's rows, the surface above it, the grip's corner.
    ::testing::AssertionResult StatusBarAtTheBottom() {
        auto& sys = screen.sys;
        const ui::Rect client = sys.ClientRect(f->PicBack->hWnd());
        const ui::Rect bar = StatusBar();
        const auto laid = vyx::mainwindow::ComputeLayout(f->LayoutInputsNow()).statusBar;
        if (!laid) return ::testing::AssertionFailure() << "no status bar in the layout";
        if (bar.bottom != client.bottom || int(laid->top + laid->height) != client.bottom || bar.top != int(laid->top))
            return ::testing::AssertionFailure() << "status bar " << bar.top << ".." << bar.bottom << ", layout "
                                                 << laid->top << ", client bottom " << client.bottom;
        const ui::Rect form = sys.ClientRect(f->hWnd());
        const XFrame x = Frame();
        if (x.width != form.Width() || x.height != form.Height())
            return ::testing::AssertionFailure() << "the desktop shows " << Describe(x) << ", the program holds "
                                                 << form.Width() << "x" << form.Height();
        const ui::Point back = sys.ClientToScreen(f->PicBack->hWnd(), {0, 0});
        const ui::Point origin = sys.ClientToScreen(f->hWnd(), {0, 0});
        const int dy = back.y - origin.y, dx = back.x - origin.x;
        const int mid = dx + bar.left + bar.Width() / 3;
        const std::vector<ui::Point> points{{mid, dy + bar.bottom - 2}, {mid, dy + bar.top + 1},
                                            {mid, dy + bar.top - 4}, {form.Width() - 4, form.Height() - 4},
                                            {dx + 2, dy + bar.top + bar.Height() / 2}};
        std::string differs;
        PumpUntil(
            sys,
            [&] {
                const ui::Surface composed = sys.Compose(f->hWnd());
                const ScreenPixels s(sys, f->hWnd());
                differs.clear();
                for (const ui::Point& p : points)
                    if (!s.Ok() || !NearBack(s.Rgb(p.x, p.y), composed.At(p.x, p.y) & 0xFFFFFF))
                        differs += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ") screen " +
                                   vyx::testing::HexColour(s.Rgb(p.x, p.y)) + " composed " +
                                   vyx::testing::HexColour(composed.At(p.x, p.y) & 0xFFFFFF);
                if (!differs.empty()) s.SaveIfFailed("desktop-state-status-bar");
                return differs.empty();
            },
            5000);
        if (!differs.empty()) return ::testing::AssertionFailure() << "the screen differs:" << differs;
        return ::testing::AssertionSuccess();
    }

    // A left click on the tray icon as the desktop reports it to the icon's
    // window (posted: the pump delivers it).
    void ClickTrayIcon() {
        const ui::Hwnd icon = f->ctlSysTrayBalloon1->hWnd();
        desktop.Notify(icon, vyx::controls::ctlSysTrayBalloon::kIconId, ui::WM_LBUTTONDOWN);
        desktop.Notify(icon, vyx::controls::ctlSysTrayBalloon::kIconId, ui::WM_LBUTTONUP);
    }

    vyx::testing::MainWindowOnScreen screen;
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scoped;
    frmMain* f = nullptr;
    unsigned long xid = 0;
};

int Balloons(const ui::HeadlessDesktop& d) {
    int n = 0;
    for (const auto& b : d.balloons) n += b.title == "点击这里显示";
    return n;
}

#define VYX_NEED_WINDOW_MANAGER()                                                          \
    VYX_NEED_DISPLAY();                                                                    \
    vyx::testing::WindowManagerScope wm;                                                   \
    if (!wm.Running()) GTEST_SKIP() << "no window manager (openbox) on the display"

struct MinimiseCase {
    const char* name;
    bool byWindowManager;  // else the tray icon's click
    bool hide;             // HideWindowWhenMinimized "是"
};

class MinimiseAndTray : public ::testing::TestWithParam<MinimiseCase> {};

TEST_P(MinimiseAndTray, OneStateOnTheDesktopAndTheTrayBringsTheWindowBackWhole) {
    VYX_NEED_WINDOW_MANAGER();
    const MinimiseCase c = GetParam();
    DesktopWindow w("VYX_MainWindow_Gtk_Test");
    if (c.hide) w.screen.program.Store("HideWindowWhenMinimized", "是");
    auto& sys = w.screen.sys;
    frmMain* f = w.f;
    ASSERT_TRUE(f->TrayIconLoaded);
    int minimiseEvents = 0;
    f->ctlButton1[0]->WindowMINIMIZE.Connect([&] { ++minimiseEvents; });
    const XFrame before = w.Frame();
    const ui::Rect barBefore = w.StatusBar();
    ASSERT_TRUE(w.StatusBarAtTheBottom());

    if (c.byWindowManager) vyx::testing::IconifyByWindowManager(w.xid);
    else w.ClickTrayIcon();
    ASSERT_TRUE(PumpUntil(sys, [&] {
        const XFrame x = w.Frame();
        return sys.IsIconic(f->hWnd()) && !x.viewable && (c.hide || x.iconified);
    })) << "the program and the desktop do not both hold the window minimised: " << Describe(w.Frame())
        << (sys.IsIconic(f->hWnd()) ? ", the program's is" : ", the program's is not");
    EXPECT_EQ(Balloons(w.desktop), 1) << "the first minimise shows the balloon";
    EXPECT_TRUE(f->MinimizeTipShown);
    EXPECT_EQ(minimiseEvents, c.byWindowManager ? 1 : 0) << "the buttons report the desktop's minimise command";
    EXPECT_EQ(sys.HasVisibleStyle(f->hWnd()), !c.hide);

    w.ClickTrayIcon();
    ASSERT_TRUE(PumpUntil(sys, [&] {
        const XFrame x = w.Frame();
        return !sys.IsIconic(f->hWnd()) && x.viewable && !x.iconified;
    })) << "the tray icon did not bring the window back: " << Describe(w.Frame())
        << (sys.IsIconic(f->hWnd()) ? ", the program's is minimised" : ", the program's is not minimised");
    w.Settle();
    const XFrame after = w.Frame();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(w.StatusBar(), barBefore);
    EXPECT_TRUE(w.StatusBarAtTheBottom());

    // The next tray click minimises the shown window on the desktop too;
    // no second balloon.
    w.ClickTrayIcon();
    EXPECT_TRUE(PumpUntil(sys, [&] { return sys.IsIconic(f->hWnd()) && !w.Frame().viewable; }));
    EXPECT_EQ(Balloons(w.desktop), 1);
}

INSTANTIATE_TEST_SUITE_P(Desktop, MinimiseAndTray,
                         ::testing::Values(MinimiseCase{"WindowManager", true, false},
                                           MinimiseCase{"WindowManagerHidden", true, true},
                                           MinimiseCase{"TrayIcon", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The grip at the status bar's right end, dragged at a hand's pace with
// rests far longer than a quiet period of input: the window follows to
// the release and ends with the layout of its new size.
TEST(MainWindowDesktopState, GripDragWithRestsSizesTheWindowAsTheManagerDoes) {
    VYX_NEED_WINDOW_MANAGER();
    DesktopWindow w("VYX_MainWindow_Gtk_Test");
    auto& sys = w.screen.sys;
    frmMain* f = w.f;
    int exitSized = 0;
    f->ctlButton1[0]->ExitSized.Connect([&] { ++exitSized; });
    const XFrame before = w.Frame();
    const ui::Rect bar = sys.WindowRect(f->ctlButton6[0]->hWnd());
    const ui::Rect client = sys.ClientRect(f->hWnd());
    ASSERT_EQ(sys.ClientToScreen(f->hWnd(), {0, 0}), (ui::Point{before.x, before.y}));
    // A point of the grip (the bar's last 18 pixels) from which the first of
    // the ten steps stays on the bar: the drag starts with that move.
    constexpr int kDx = 150, kDy = 100;
    const int gx = bar.right - 16, gy = bar.top + 3;
    ASSERT_LT(gy + kDy / 10, bar.bottom);
    std::atomic<bool> released{false};
    std::thread hand([&] {
        vyx::testing::DragFromTo(gx, gy, gx + kDx, gy + kDy, 250);
        released = true;
    });
    const bool ended = PumpUntil(sys, [&] {
        return released && exitSized >= 1 && !w.screen.host.DesktopDragRunning(f->hWnd());
    });
    hand.join();
    ASSERT_TRUE(ended) << "the drag did not end: " << exitSized << " ends of sizing, "
                       << (w.screen.host.DesktopDragRunning(f->hWnd()) ? "the desktop's drag runs" : "no drag runs");
    w.Settle();
    const XFrame after = w.Frame();
    // The sizing starts with the move that the program sees first (the first
    // step, or a later one on a busy machine) and follows to the release.
    const int grownX = after.width - before.width, grownY = after.height - before.height;
    EXPECT_GE(grownX, kDx * 7 / 10) << "the window follows the grip to the release";
    EXPECT_LE(grownX, kDx);
    EXPECT_GE(grownY, kDy * 7 / 10);
    EXPECT_LE(grownY, kDy);
    EXPECT_EQ(sys.ClientRect(f->hWnd()).Width(), client.Width() + grownX) << "the program holds the desktop's size";
    EXPECT_EQ(sys.ClientRect(f->hWnd()).Height(), client.Height() + grownY);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_TRUE(w.StatusBarAtTheBottom());
}

// Every visible page button lies on the screen.
::testing::AssertionResult PageButtonsOnScreen(DesktopWindow& w) {
    auto& sys = w.screen.sys;
    const ui::Size screen = sys.ScreenSize();
    int seen = 0;
    for (int i = 0; i < 6; ++i) {
        auto* b = w.f->ctlButton10[i];
        if (!b || !sys.IsVisible(b->hWnd())) continue;
        ++seen;
        // Where the desktop shows the window, the button's place in it.
        const XFrame x = w.Frame();
        const ui::Point origin = sys.ClientToScreen(w.f->hWnd(), {0, 0});
        const ui::Rect onScreen = sys.WindowRect(b->hWnd()).Offset(x.x - origin.x, x.y - origin.y);
        if (onScreen.left < 0 || onScreen.top < 0 || onScreen.right > screen.cx || onScreen.bottom > screen.cy)
            return ::testing::AssertionFailure() << "page button " << i << " at " << onScreen.left << ","
                                                 << onScreen.top << ".." << onScreen.right << ","
                                                 << onScreen.bottom;
    }
    if (!seen) return ::testing::AssertionFailure() << "no page button shows";
    return ::testing::AssertionSuccess();
}

// Maximised by the title bar's double click, then 设置 opened by its
// button's click: the window stays maximised on the desktop with the page
// on the screen, stores the state, and keeps its maximised layout once the
// page's 确定 has closed it.
TEST(MainWindowDesktopState, PageOverAMaximisedWindowLeavesItMaximised) {
    VYX_NEED_WINDOW_MANAGER();
    DesktopWindow w("VYX_MainWindow_Gtk_Test");
    w.screen.program.Store("ShowSystemEffect", "否");
    auto& sys = w.screen.sys;
    frmMain* f = w.f;
    const XFrame normal = w.Frame();
    vyx::testing::DoubleClickAt(normal.x + 300, normal.y - 8);
    ASSERT_TRUE(PumpUntil(sys, [&] {
        return w.Frame().maximized && sys.State(f->hWnd()) == ui::WindowState::Maximized;
    })) << "the title bar's double click did not maximise";
    w.Settle();
    const XFrame maximised = w.Frame();
    ASSERT_TRUE(w.StatusBarAtTheBottom());

    // Screen points as the desktop shows the window.
    auto centre = [&](ui::Hwnd h) {
        const XFrame x = w.Frame();
        const ui::Point origin = sys.ClientToScreen(f->hWnd(), {0, 0});
        const ui::Rect r = sys.WindowRect(h);
        return ui::Point{x.x - origin.x + r.left + r.Width() / 2, x.y - origin.y + r.top + r.Height() / 2};
    };
    const ui::Point settings = centre(f->ctlButton1[5]->hWnd());
    vyx::testing::ClickAt(settings.x, settings.y);
    ASSERT_TRUE(PumpUntil(sys, [&] { return f->InfoPage() == 6; })) << "the settings page did not open";
    w.Settle();
    const XFrame paged = w.Frame();
    EXPECT_TRUE(paged.maximized) << "the desktop keeps the window maximised";
    EXPECT_EQ(sys.State(f->hWnd()), ui::WindowState::Maximized);
    EXPECT_EQ(paged.x, maximised.x);
    EXPECT_EQ(paged.y, maximised.y);
    EXPECT_EQ(paged.width, maximised.width);
    EXPECT_EQ(paged.height, maximised.height);
    EXPECT_TRUE(PageButtonsOnScreen(w));
    EXPECT_EQ(w.screen.program.Stored("WindowState"), "2");

    int cancel = -1;
    for (int i = 0; i < 6; ++i)
        if (f->ctlButton10[i] && sys.IsVisible(f->ctlButton10[i]->hWnd()) && f->ctlButton10[i]->Tag() == "cancel")
            cancel = i;
    ASSERT_GE(cancel, 0) << "no 确定 (the page's leave) on the page";
    const ui::Point c = centre(f->ctlButton10[cancel]->hWnd());
    vyx::testing::ClickAt(c.x, c.y);
    ASSERT_TRUE(PumpUntil(sys, [&] { return f->InfoPage() <= 0 && !f->picInfo->Visible(); }));
    w.Settle();
    EXPECT_TRUE(w.Frame().maximized);
    EXPECT_EQ(w.Frame().width, maximised.width);
    EXPECT_EQ(w.Frame().height, maximised.height);
    EXPECT_TRUE(w.StatusBarAtTheBottom());
    EXPECT_EQ(w.screen.program.Stored("WindowState"), "2");
}

// A maximised state left in the settings (a killed program) with the start
// page on: the window opens maximised on the desktop, the page on the screen.
TEST(MainWindowDesktopState, LeftOverMaximisedStateOpensMaximisedUnderTheStartPage) {
    VYX_NEED_WINDOW_MANAGER();
    DesktopWindow w("VYX_MainWindow_Gtk_Test", false);
    w.screen.program.Store("WindowState", "2");
    w.screen.program.Store("ShowTip", "是");
    w.screen.program.Store("ShowSystemEffect", "否");
    w.Load();
    if (::testing::Test::HasFatalFailure()) return;
    auto& sys = w.screen.sys;
    ASSERT_TRUE(PumpUntil(sys, [&] { return w.f->InfoPage() == 2; })) << "no start page";
    ASSERT_TRUE(PumpUntil(sys, [&] { return w.Frame().maximized; })) << "the desktop does not hold it maximised";
    w.Settle();
    const XFrame x = w.Frame();
    EXPECT_TRUE(x.maximized);
    EXPECT_EQ(sys.State(w.f->hWnd()), ui::WindowState::Maximized);
    EXPECT_EQ(sys.ClientRect(w.f->hWnd()).Width(), x.width) << "the program holds the desktop's size";
    EXPECT_EQ(sys.ClientRect(w.f->hWnd()).Height(), x.height);
    EXPECT_GE(x.y, 0) << "the title bar is on the screen";
    EXPECT_TRUE(PageButtonsOnScreen(w));
}

}  // namespace desktop_state_test
