// The GTK host's wait that also watches a descriptor: it ends when the
// descriptor reports what was asked (its hang-up, or data when asked for),
// when another thread wakes the host, or at the tick; data alone does not end
// a wait for the hang-up.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <thread>

#include "platform/gtk/gtk_host.h"
#include "tests/support/test_pipe.h"
#include "tests/support/xvfb_rerun.h"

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
