// The sleep of a run whose tool is quiet, on a host that waits on a
// descriptor as well as on its windows: it sleeps on the tool's end until the
// next window timer is due (the progress report's, or any other window's),
// not for a fixed look of a few moments; a host that cannot wait so keeps
// the fixed look.
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ffmpegx.h"
#include "platform/process/command_line.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"

using namespace vyx::engine;
namespace ui = vyx::platform::ui;
using vyx::testing::TempDir;

namespace {

// A headless host whose waits also end when the descriptor reports. It waits
// in real time for the descriptor (the tool is real), then moves its clock to
// the tick, as a headless wait does.
class DescriptorWaitHost : public ui::HeadlessHost {
public:
    struct Wait {
        std::uint32_t span;      // tick - clock when asked
        std::int32_t timerLeft;  // the next window timer's due - clock; -1 for none
        short events;
    };
    std::vector<Wait> waits;
    bool canWait = true;
    ui::WindowSystem* sys = nullptr;

    bool WaitUntilOrReady(int fd, short events, std::uint32_t tick) override {
        if (!canWait) return false;
        const std::uint32_t now = TickCount();
        const auto due = sys->NextTimerDue();
        waits.push_back({tick - now, due ? static_cast<std::int32_t>(*due - now) : -1, events});
        pollfd p{fd, events, 0};
        ::poll(&p, 1, static_cast<int>(std::min<std::uint32_t>(tick - now, 2000)));
        WaitUntil(tick);
        return true;
    }
};

class QuietToolWait : public ::testing::Test {
protected:
    DescriptorWaitHost host;
    std::unique_ptr<ui::WindowSystem> sys = std::make_unique<ui::WindowSystem>(host);
    ui::Form form;
    TempDir dir;

    void SetUp() override {
        host.sys = sys.get();
        ASSERT_TRUE(form.Create("主窗口", 0, 0, 640, 480));
    }

    struct Outcome {
        int reports = 0, completes = 0;
    };
    // Converts a paced 2-second clip with reports every `interval` ms.
    Outcome Run(std::int32_t interval) {
        const std::string in = dir.file("in.mp4"), out = dir.file("out.avi");
        vyx::testing::ClipSpec spec;
        spec.seconds = 2;
        EXPECT_TRUE(vyx::testing::MakeClip(in, spec));
        FFmpegX e;
        EXPECT_TRUE(e.Create(form.hWnd(), &form, "FFmpegX1", 120, 240));
        e.Load(PropertyBag{});
        e.SetCore("/usr/bin/ffmpeg");
        e.SetFilename(in);
        e.SetOutputDir(dir.path());
        e.SetForceOutputFileName(out);
        e.SetCommandLine(vyx::platform::process::JoinCommandLine(
            {"/usr/bin/ffmpeg", "-re", "-y", "-i", in, "-c:v", "mpeg4", "-c:a", "mp2", out}));
        e.SetStatusRefreshInterval(interval);
        Outcome o;
        e.ProgressChange.Connect([&](int, int, int, const std::string&, const std::string&, bool) { ++o.reports; });
        e.StatusChange.Connect([&](int s, const std::string&) { o.completes += s == Complete; });
        e.StartProcess();
        return o;
    }

    // Every wait ends at the next window timer, which is never further than
    // `longest`; true when one of them was longer than a look of 50 ms.
    bool WaitsEndAtTheNextTimer(std::uint32_t longest) {
        EXPECT_FALSE(host.waits.empty());
        bool longerThanALook = false;
        for (const auto& w : host.waits) {
            // The progress timer is one, so there is one.
            EXPECT_GE(w.timerLeft, 0);
            EXPECT_EQ(w.span, static_cast<std::uint32_t>(w.timerLeft));
            EXPECT_LE(w.span, longest);
            // The running tool's process descriptor (readable once it ends),
            // or where the system has none, the hang-up of its output.
            EXPECT_TRUE(w.events == POLLIN || w.events == 0) << w.events;
            longerThanALook = longerThanALook || w.span > 50;
        }
        return longerThanALook;
    }
};

TEST_F(QuietToolWait, SleepsUntilTheReportIsDue) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    const Outcome o = Run(300);
    EXPECT_EQ(o.completes, 1);
    EXPECT_GE(o.reports, 2);
    EXPECT_TRUE(WaitsEndAtTheNextTimer(300));
}

TEST_F(QuietToolWait, AnotherWindowsTimerEndsTheSleepWhenItIsDue) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    int ticks = 0;
    sys->SetTimer(form.hWnd(), 77, 30, [&](ui::Hwnd, ui::MessageId, std::uintptr_t, std::uint32_t) { ++ticks; });
    const Outcome o = Run(300);
    EXPECT_EQ(o.completes, 1);
    EXPECT_GE(o.reports, 2);
    EXPECT_FALSE(WaitsEndAtTheNextTimer(30));
    EXPECT_GT(ticks, 0);
}

TEST_F(QuietToolWait, AHostThatCannotWaitOnADescriptorKeepsItsLooks) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    host.canWait = false;
    EXPECT_EQ(Run(300).completes, 1);
    EXPECT_TRUE(host.waits.empty());
}

}  // namespace
