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

    // Converts a paced 2-second clip with reports every `interval` ms; the
    // reports that came.
    int Run(std::int32_t interval) {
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
        int reports = 0, completes = 0;
        e.ProgressChange.Connect([&](int, int, int, const std::string&, const std::string&, bool) { ++reports; });
        e.StatusChange.Connect([&](int s, const std::string&) { completes += s == Complete; });
        e.StartProcess();
        EXPECT_EQ(completes, 1);
        return reports;
    }
};

TEST_F(QuietToolWait, SleepsUntilTheNextWindowTimerOnTheToolsEnd) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    struct Case {
        const char* name;
        std::uint32_t otherTimer;  // another window's timer, 0 for none
    };
    for (const Case c : {Case{"the report's timer alone", 0}, Case{"a faster timer of another window", 30}}) {
        SCOPED_TRACE(c.name);
        host.waits.clear();
        if (c.otherTimer) sys->SetTimer(form.hWnd(), 77, c.otherTimer);
        EXPECT_GE(Run(300), 2);
        if (c.otherTimer) sys->KillTimer(form.hWnd(), 77);
        ASSERT_FALSE(host.waits.empty());
        bool longerThanALook = false;
        for (const auto& w : host.waits) {
            // Never past the next timer; the progress timer is one, so there is one.
            ASSERT_GE(w.timerLeft, 0);
            EXPECT_EQ(w.span, static_cast<std::uint32_t>(w.timerLeft));
            EXPECT_LE(w.span, c.otherTimer ? c.otherTimer : 300u);
            // The running tool's process descriptor: readable once it ends.
            EXPECT_EQ(w.events, POLLIN);
            longerThanALook = longerThanALook || w.span > 50;
        }
        EXPECT_EQ(longerThanALook, c.otherTimer == 0);
    }
}

TEST_F(QuietToolWait, AHostThatCannotWaitOnADescriptorKeepsItsLooks) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    host.canWait = false;
    EXPECT_GE(Run(300), 2);
    EXPECT_TRUE(host.waits.empty());
}

}  // namespace
