// The GTK host's pump leaves out GLib's turn while nothing can be due: what
// arrives meanwhile (another thread's source, a ready descriptor, a timeout,
// an X event) is still run by the pumps that follow.
#include <gtest/gtest.h>
#include <poll.h>

#include <glib-unix.h>

#include <thread>

#include "platform/gtk/gtk_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_pipe.h"
#include "tests/support/x_pointer.h"
#include "tests/support/xvfb_rerun.h"

namespace vyx::platform::gtk {
namespace {

using Pipe = vyx::testing::TestPipe;

// Pumps until nothing is left to run, so that the next pumps may leave out
// GLib's turn.
void PumpQuiet(GtkHost& host) {
    for (int i = 0; i < 20; ++i) host.OnPump();
}

// Pumps, without waiting, until `done` or for at most `ms`.
bool PumpUntil(GtkHost& host, const bool& done, std::uint32_t ms = 5000) {
    const std::uint32_t end = host.TickCount() + ms;
    while (!done && static_cast<std::int32_t>(end - host.TickCount()) > 0) host.OnPump();
    return done;
}

gboolean SetFlag(gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
}

TEST(GtkPump, WhatArrivesWhileTurnsAreLeftOutIsRunByTheNextPump) {
    VYX_NEED_DISPLAY();
    GtkHost host;

    // Another thread's source: the very next pump runs it.
    PumpQuiet(host);
    bool idleRan = false;
    std::thread([&] { g_idle_add(&SetFlag, &idleRan); }).join();
    host.OnPump();
    EXPECT_TRUE(idleRan) << "another thread's idle source";

    // A descriptor GLib watches, ready after the loop went quiet.
    PumpQuiet(host);
    Pipe p;
    bool fdRan = false;
    const guint fdSource = g_unix_fd_add(
        p.fd[0], G_IO_IN,
        [](gint, GIOCondition, gpointer flag) -> gboolean { return SetFlag(flag); }, &fdRan);
    PumpQuiet(host);
    EXPECT_FALSE(fdRan);
    p.Write();
    host.OnPump();
    EXPECT_TRUE(fdRan) << "a descriptor that became ready";
    if (!fdRan) g_source_remove(fdSource);

    // A timeout added on this thread by code that does not tell the host,
    // and one that was there when the loop went quiet.
    PumpQuiet(host);
    bool laterTimeout = false;
    g_timeout_add(1, &SetFlag, &laterTimeout);
    EXPECT_TRUE(PumpUntil(host, laterTimeout)) << "a timeout added since";
    bool knownTimeout = false;
    g_timeout_add(30, &SetFlag, &knownTimeout);
    PumpQuiet(host);
    EXPECT_TRUE(PumpUntil(host, knownTimeout)) << "a timeout that came due";
}

// A wait polls GLib's descriptors until its tick, bounded by GLib's own
// timeouts; a pause sleeps. What comes due or arrives in either runs in the
// wait or in the pump after it.
TEST(GtkPump, WhatComesDuringAWaitOrAPauseRuns) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    bool early = false;
    g_timeout_add(20, &SetFlag, &early);
    host.WaitUntil(host.TickCount() + 150);
    EXPECT_TRUE(early) << "a timeout due inside the wait runs in it";

    // Another thread's source, added during the wait or just after it.
    bool idleRan = false;
    std::thread t([&] { g_idle_add(&SetFlag, &idleRan); });
    host.WaitUntil(host.TickCount() + 150);
    t.join();
    host.OnPump();
    EXPECT_TRUE(idleRan) << "another thread's idle source";

    // A timeout that comes due during a pause: one the loop's last quiet
    // turn (a short wait's) knew of runs in the very next pump; one added by
    // code that did not tell the host, in the pumps after the pause.
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known ? "known" : "added unseen");
        PumpQuiet(host);
        bool ran = false;
        g_timeout_add(200, &SetFlag, &ran);
        if (known) host.WaitUntil(host.TickCount() + 1);
        if (ran) continue;  // a machine so busy that the short wait outlasted it
        host.SleepUntil(host.TickCount() + 300);
        if (known) host.OnPump();
        EXPECT_TRUE(known ? ran : PumpUntil(host, ran));
    }
}

// An X event (the pointer moved by the X server's own test extension) that
// arrives while pumps leave out their turn.
TEST(GtkPump, AnXEventArrivingWhileTurnsAreLeftOutIsHandled) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    GtkWidget* w = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_move(GTK_WINDOW(w), 0, 0);
    gtk_window_resize(GTK_WINDOW(w), 200, 200);
    gtk_widget_add_events(w, GDK_POINTER_MOTION_MASK);
    bool mapped = false, moved = false;
    g_signal_connect(w, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer f) -> gboolean {
                         *static_cast<bool*>(f) = true;
                         return FALSE;
                     }),
                     &mapped);
    g_signal_connect(w, "motion-notify-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer f) -> gboolean {
                         *static_cast<bool*>(f) = true;
                         return FALSE;
                     }),
                     &moved);
    gtk_widget_show_all(w);
    ASSERT_TRUE(PumpUntil(host, mapped));
    controls::testing::FakePointerMove(150, 150);
    PumpQuiet(host);
    moved = false;
    PumpQuiet(host);
    controls::testing::FakePointerMove(100, 100);
    EXPECT_TRUE(PumpUntil(host, moved));
    // One that arrives during an animation's pause, after a quiet pump.
    PumpQuiet(host);
    moved = false;
    controls::testing::FakePointerMove(120, 120);
    host.SleepUntil(host.TickCount() + 20);
    EXPECT_TRUE(PumpUntil(host, moved)) << "after a pause";
    gtk_widget_destroy(w);
}

// The watch of a descriptor wait stays between waits on it: one that became
// ready and was taken in between ends no later wait early.
TEST(GtkPump, ADescriptorWaitsWatchKeptBetweenWaitsReportsOnlyWhatIsReady) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    Pipe p, q;
    // Whether a wait on `fd` of `ms` ended before its tick.
    auto endsEarly = [&](int fd, std::uint32_t ms) {
        const std::uint32_t tick = host.TickCount() + ms;
        EXPECT_TRUE(host.WaitUntilOrReady(fd, POLLIN, tick));
        return static_cast<std::int32_t>(tick - host.TickCount()) > 0;
    };
    EXPECT_FALSE(endsEarly(p.fd[0], 50)) << "nothing ready";
    p.Write();
    PumpQuiet(host);  // the kept watch reports in a pump, not in a wait
    p.Drain();
    EXPECT_FALSE(endsEarly(p.fd[0], 100)) << "taken in between";
    p.Write();
    EXPECT_TRUE(endsEarly(p.fd[0], 20000)) << "ready";
    p.Drain();
    // Another descriptor takes the watch over; the first one's data ends nothing.
    p.Write();
    EXPECT_FALSE(endsEarly(q.fd[0], 100)) << "the other descriptor's data";
}

// A descriptor the window system watches: the pump that follows its data runs
// its handler, also when the pumps before left out GLib's turn (and their
// look at the descriptors with it).
TEST(GtkPump, AWatchedDescriptorsHandlerRunsInThePumpAfterItsData) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    ui::WindowSystem sys(host);
    Pipe p;
    int calls = 0;
    const std::uint32_t id = sys.WatchDescriptor(p.fd[0], POLLIN, [&] {
        ++calls;
        p.Drain();
    });
    for (int i = 0; i < 20; ++i) sys.DoEvents();
    EXPECT_EQ(calls, 0);
    for (int round = 1; round <= 3; ++round) {
        p.Write();
        sys.DoEvents();
        EXPECT_EQ(calls, round);
        for (int i = 0; i < 5; ++i) sys.DoEvents();
        EXPECT_EQ(calls, round) << "taken: no more calls";
    }
    sys.UnwatchDescriptor(id);
}

}  // namespace
}  // namespace vyx::platform::gtk
