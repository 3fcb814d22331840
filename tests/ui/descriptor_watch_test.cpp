// Descriptors the pumps serve: a pump calls the handler of each ready one,
// and only while it is watched; a handler may stop its own watch; the host is
// told what to watch and what no more.
#include <poll.h>
#include <unistd.h>

#include <set>

#include "tests/support/test_pipe.h"
#include "tests/ui/ui_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

using Pipe = vyx::testing::TestPipe;

// A headless host that records what the window system asks it to watch.
struct WatchingHost : HeadlessHost {
    std::multiset<int> watched;
    std::vector<int> unwatched;
    void WatchDescriptor(int fd, short) override { watched.insert(fd); }
    void UnwatchDescriptor(int fd) override { unwatched.push_back(fd); }
};

TEST(DescriptorWatch, APumpServesWhatIsReadyWhileItIsWatched) {
    WatchingHost host;
    WindowSystem sys(host);
    Pipe a, b;
    int calledA = 0, calledB = 0;
    const std::uint32_t idA = sys.WatchDescriptor(a.fd[0], POLLIN, [&] {
        ++calledA;
        a.Drain();
    });
    sys.WatchDescriptor(b.fd[0], POLLIN, [&] {
        ++calledB;
        b.Drain();
    });
    EXPECT_EQ(host.watched.count(a.fd[0]), 1u) << "the host's waits end for it";
    sys.DoEvents();
    EXPECT_EQ(calledA + calledB, 0) << "nothing is ready";

    a.Write();
    sys.DoEvents();
    EXPECT_EQ(calledA, 1);
    EXPECT_EQ(calledB, 0);
    EXPECT_EQ(host.watched.count(a.fd[0]), 2u) << "after the handler, the host watches on";
    sys.DoEvents();
    EXPECT_EQ(calledA, 1) << "what was taken is not served again";

    sys.UnwatchDescriptor(idA);
    EXPECT_EQ(host.unwatched, std::vector<int>{a.fd[0]});
    a.Write();
    b.Write();
    sys.DoEvents();
    EXPECT_EQ(calledA, 1) << "an unwatched descriptor has no handler";
    EXPECT_EQ(calledB, 1);
    EXPECT_EQ(sys.WatchDescriptor(-1, POLLIN, [] {}), 0u);
}

TEST(DescriptorWatch, AHandlerThatEndsItsWatchAHangUpAndAClosedDescriptor) {
    HeadlessHost host;
    WindowSystem sys(host);
    Pipe p;
    int called = 0;
    std::uint32_t id = 0;
    id = sys.WatchDescriptor(p.fd[0], POLLIN, [&] {
        ++called;
        sys.UnwatchDescriptor(id);
    });
    // The writer gone: the hang-up is reported though only data was asked for.
    p.CloseWriter();
    sys.DoEvents();
    sys.DoEvents();
    EXPECT_EQ(called, 1);

    // A descriptor closed under its watch is dropped, its handler never called.
    WatchingHost watching;
    WindowSystem other(watching);
    Pipe q;
    int closedCalls = 0;
    other.WatchDescriptor(q.fd[0], POLLIN, [&] { ++closedCalls; });
    const int fd = q.fd[0];
    ::close(q.fd[0]);
    q.fd[0] = -1;
    other.DoEvents();
    other.DoEvents();
    EXPECT_EQ(closedCalls, 0);
    EXPECT_EQ(watching.unwatched, std::vector<int>{fd});
}

}  // namespace
}  // namespace vyx::platform::ui::testing
