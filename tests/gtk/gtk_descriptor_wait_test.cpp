// The GTK host's wait that also watches a descriptor: it ends when the
// descriptor reports what was asked (its hang-up, or data when asked for),
// when another thread wakes the host, or at the tick; data alone does not end
// a wait for the hang-up.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <sys/syscall.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "platform/gtk/gtk_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_pipe.h"
#include "tests/support/window_manager.h"
#include "tests/support/x_drag_source.h"
#include "tests/support/x_pointer.h"
#include "tests/support/xvfb_rerun.h"

// Last: Xlib's macros (RootWindow, Status, …) would rename what the headers above declare.
#include <X11/Xatom.h>
#include <gdk/gdkx.h>

namespace vyx::platform::gtk {
namespace {

using Pipe = vyx::testing::TestPipe;

TEST(GtkDescriptorWait, EndsForWhatTheDescriptorReportsOrAtTheTick) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    struct Case {
        const char* name;
        short events;
        bool write, hangUp, endsEarly;
    };
    // A long tick for the waits that end early, a short one for those that run out.
    for (const Case c : {Case{"hang-up", 0, false, true, true},
                         Case{"data asked for", POLLIN, true, false, true},
                         Case{"data while the hang-up is awaited", 0, true, false, false},
                         Case{"nothing", POLLIN, false, false, false}}) {
        SCOPED_TRACE(c.name);
        Pipe p;
        if (c.write) p.Write();
        if (c.hangUp) p.CloseWriter();
        const std::uint32_t tick = host.TickCount() + (c.endsEarly ? 20000 : 100);
        EXPECT_TRUE(host.WaitUntilOrReady(p.fd[0], c.events, tick));
        EXPECT_EQ(static_cast<std::int32_t>(tick - host.TickCount()) > 0, c.endsEarly);
    }
    // A wait that ended for the descriptor leaves nothing behind that would
    // end the next wait early.
    const std::uint32_t tick = host.TickCount() + 100;
    host.WaitUntil(tick);
    EXPECT_LE(static_cast<std::int32_t>(tick - host.TickCount()), 0);
}

TEST(GtkDescriptorWait, AnotherThreadsWakeEndsIt) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    Pipe p;
    const std::uint32_t tick = host.TickCount() + 20000;
    std::thread waker([&] {
        ::usleep(50 * 1000);
        host.Wake();
    });
    EXPECT_TRUE(host.WaitUntilOrReady(p.fd[0], POLLIN, tick));
    waker.join();
    EXPECT_GT(static_cast<std::int32_t>(tick - host.TickCount()), 0);
    EXPECT_FALSE(host.WaitUntilOrReady(-1, POLLIN, tick));
}

}  // namespace
}  // namespace vyx::platform::gtk

namespace vyx::platform::gtk {
namespace {

// A watched descriptor ends the host's waits once it is ready, and for the
// pump after it only: until the pump watches on, and never once unwatched.
TEST(GtkDescriptorWatch, AReadyDescriptorEndsTheWaitUntilThePumpTakesIt) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    Pipe p;
    host.WatchDescriptor(p.fd[0], POLLIN);
    std::uint32_t tick = host.TickCount() + 100;
    host.WaitUntil(tick);
    EXPECT_LE(static_cast<std::int32_t>(tick - host.TickCount()), 0) << "nothing ready: the wait runs out";

    p.Write();
    tick = host.TickCount() + 20000;
    host.WaitUntil(tick);
    EXPECT_GT(static_cast<std::int32_t>(tick - host.TickCount()), 0) << "data ends the wait";

    // The pump that follows takes the data and watches on.
    host.OnPump();
    p.Drain();
    host.WatchDescriptor(p.fd[0], POLLIN);
    tick = host.TickCount() + 100;
    host.WaitUntil(tick);
    EXPECT_LE(static_cast<std::int32_t>(tick - host.TickCount()), 0) << "taken: the next wait runs out";

    host.UnwatchDescriptor(p.fd[0]);
    p.Write();
    tick = host.TickCount() + 100;
    host.WaitUntil(tick);
    EXPECT_LE(static_cast<std::int32_t>(tick - host.TickCount()), 0) << "unwatched: data ends no wait";
}

}  // namespace
}  // namespace vyx::platform::gtk

namespace vyx::platform::gtk {
namespace {

using namespace vyx::platform::ui;

// What a thread's /proc entry says it does: 'S' while it sleeps in a wait.
char ThreadState(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// The answers to a new title (the X server's name properties, the window
// manager's shown names) gather while the wait on a descriptor that follows
// its present begins: what comes on the X connection then is taken once the
// gathering is over, in one turn. Input that comes meanwhile still ends the
// wait.
TEST(GtkDescriptorWait, ANewTitlesAnswersGatherAndInputStillEndsTheWait) {
    VYX_NEED_DISPLAY();
    vyx::testing::WindowManagerScope wm;
    GtkHost host;
    WindowSystem sys(host);
    sys.RegisterClass({"TitledWaitForm", 0, {}, 0xFFF0F0F0u});
    CreateParams fp;
    fp.className = "TitledWaitForm";
    fp.text = "第一";
    fp.style = wm.Running() ? WS_CAPTION | WS_SYSMENU : WS_POPUP;
    fp.x = 100, fp.y = 90, fp.width = 300, fp.height = 200;
    const Hwnd form = sys.CreateWindow(fp);
    ASSERT_NE(form, 0);
    sys.ShowWindow(form, SW_SHOW);
    ASSERT_EQ(vyx::testing::SettleScreen(sys, form, -1, -1, [](const vyx::testing::ScreenPixels& s) {
                  return s.Rgb(150, 100) == 0xF0F0F0u;
              }).Rgb(150, 100), 0xF0F0F0u);
    const vyx::testing::XWindowArea area = vyx::testing::FindWindowOfProcess(::getpid(), 5000);
    ASSERT_NE(area.window, 0u);
    // What the window manager sends about the new window comes first.
    for (int i = 0; i < 5; ++i) {
        host.WaitUntil(host.TickCount() + 50);
        sys.DoEvents();
    }

    // Another client changes a property of the window while the wait sleeps:
    // its note comes on the X connection during the gathering.
    Display* dpy = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    struct Note {
        Atom atom = 0;
        std::int64_t at = 0;  // when GTK took it
    } note{XInternAtom(dpy, "_VYX_TEST_NOTE", False)};
    const GdkFilterFunc filter = [](GdkXEvent* x, GdkEvent*, gpointer p) {
        auto* n = static_cast<Note*>(p);
        const XEvent* e = static_cast<XEvent*>(x);
        if (e->type == PropertyNotify && e->xproperty.atom == n->atom && n->at == 0) n->at = g_get_monotonic_time();
        return GDK_FILTER_CONTINUE;
    };
    gdk_window_add_filter(nullptr, filter, &note);
    const pid_t mainThread = static_cast<pid_t>(::syscall(SYS_gettid));
    std::atomic<bool> waiting{false};
    std::thread other([&] {
        while (!waiting) std::this_thread::yield();
        for (int i = 0; i < 20000 && ThreadState(mainThread) != 'S'; ++i) ::usleep(100);
        Display* o = XOpenDisplay(nullptr);
        if (!o) return;
        const long one = 1;
        XChangeProperty(o, area.window, note.atom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&one), 1);
        XCloseDisplay(o);
    });
    Pipe p;
    const std::int64_t before = g_get_monotonic_time();
    sys.SetWindowText(form, "第二");
    sys.DoEvents();
    waiting = true;
    std::uint32_t tick = host.TickCount() + 300;
    EXPECT_TRUE(host.WaitUntilOrReady(p.fd[0], POLLIN, tick));
    other.join();
    EXPECT_LE(static_cast<std::int32_t>(tick - host.TickCount()), 0) << "nothing ends this wait early";
    for (int i = 0; i < 100 && note.at == 0; ++i) {
        host.WaitUntil(host.TickCount() + 20);
        sys.DoEvents();
    }
    ASSERT_NE(note.at, 0) << "the note came";
    EXPECT_GE(note.at - before, GtkHost::kAnswersGatherUs - 1000);

    // The pointer comes into the window while the next title's answers gather.
    sys.SetWindowText(form, "第三");
    sys.DoEvents();
    const Point in = sys.ClientToScreen(form, {150, 100});
    controls::testing::FakePointerMove(in.x, in.y);
    tick = host.TickCount() + 20000;
    EXPECT_TRUE(host.WaitUntilOrReady(p.fd[0], POLLIN, tick));
    EXPECT_GT(static_cast<std::int32_t>(tick - host.TickCount()), 0) << "the input ended the wait";
    gdk_window_remove_filter(nullptr, filter, &note);
}

}  // namespace
}  // namespace vyx::platform::gtk
