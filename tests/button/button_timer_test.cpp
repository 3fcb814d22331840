// The count-down timer on the virtual clock, the tooltip by state, and the
// process priority set for real in a child process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "button_fixture.h"
#include "platform/process/priority.h"
#include "platform/ui/tooltip_window.h"

namespace vyx::controls::testing {
namespace {

class ButtonTimerTest : public ButtonTest {
protected:
    std::vector<std::int32_t> elapsed, remaining;
    std::vector<std::string> events;
    ctlButton& Timer(std::int32_t duration, std::int32_t interval, std::int32_t type = 0) {
        ctlButton& b = Add(10, 10);
        b.TimerElapsed.Connect([this](std::int32_t& n) { elapsed.push_back(n); });
        b.TimerRemaining.Connect([this](std::int32_t n) { remaining.push_back(n); });
        b.TimerInitailized.Connect([this] { events.push_back("Initailized"); });
        b.TimerTerminated.Connect([this] { events.push_back("Terminated"); });
        b.SetTimerDuration(duration);
        b.SetTimerInterval(interval);
        b.SetTimerType(type);
        return b;
    }
    static std::vector<std::int32_t> Steps(int from, int to, int step) {
        std::vector<std::int32_t> v;
        for (int x = from; step > 0 ? x <= to : x >= to; x += step) v.push_back(x);
        return v;
    }
};

TEST_F(ButtonTimerTest, DefaultsCountInStepsOfOnePointSixIntervals) {
    ctlButton& b = Timer(1000, 10);
    b.SetTimerEnabled(true);
    EXPECT_EQ(events, (std::vector<std::string>{"Initailized"}));
    sys->RunFor(63 * 10);
    EXPECT_EQ(elapsed, Steps(16, 992, 16));
    EXPECT_TRUE(b.TimerRunning());
    EXPECT_EQ(b.TimerCount(), 1008);
    sys->RunFor(10);
    EXPECT_FALSE(b.TimerRunning());
    EXPECT_FALSE(b.TimerEnabled());
    EXPECT_EQ(b.TimerCount(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"Initailized", "Terminated"}));
    sys->RunFor(200);
    EXPECT_EQ(elapsed.size(), 62u);
}

TEST_F(ButtonTimerTest, ADurationOnTheStepReportsItLast) {
    for (std::int32_t type : {0, 1}) {
        SCOPED_TRACE(type);
        elapsed.clear();
        remaining.clear();
        ctlButton& b = Timer(160, 10, type);
        b.SetTimerEnabled(true);
        sys->RunFor(200);
        if (type == 0) { EXPECT_EQ(elapsed, Steps(16, 160, 16)); }
        else EXPECT_EQ(remaining, Steps(144, 0, -16));
        EXPECT_FALSE(b.TimerRunning());
    }
}

TEST_F(ButtonTimerTest, StartsOnceStopsEveryTimeAndRestartsOnATypeChange) {
    ctlButton& b = Timer(1000, 10);
    b.SetTimerEnabled(true);
    b.SetTimerEnabled(true);
    sys->RunFor(30);
    b.SetTimerType(1);
    EXPECT_EQ(b.TimerCount(), 0);
    sys->RunFor(10);
    EXPECT_EQ(remaining, (std::vector<std::int32_t>{984}));
    b.SetTimerEnabled(false);
    b.SetTimerEnabled(false);
    EXPECT_EQ(events, (std::vector<std::string>{"Initailized", "Terminated", "Initailized", "Terminated",
                                                "Terminated"}));
    // Stopped, a type change only stores.
    b.SetTimerType(0);
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(ButtonTimerTest, OddTypesIntervalsAndAHandlerThatResetsTheCount) {
    ctlButton& b = Timer(100, 10, 2);
    b.SetTimerEnabled(true);
    sys->RunFor(1000);
    EXPECT_TRUE(b.TimerRunning());
    EXPECT_EQ(b.TimerCount(), 0);
    b.SetTimerEnabled(false);
    // nTime set to 0 by a handler starts the count again.
    int resets = 0;
    b.TimerElapsed.Connect([&](std::int32_t& n) {
        if (n >= 48 && resets < 2) ++resets, n = 0;
    });
    b.SetTimerType(0);
    b.SetTimerEnabled(true);
    sys->RunFor(1000);
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(std::count(elapsed.begin(), elapsed.end(), 48), 3);
    // A zero or negative interval never ticks; a negative duration stops at the first tick.
    for (std::int32_t interval : {0, -5}) {
        ctlButton& c = Timer(100, interval);
        c.SetTimerEnabled(true);
        sys->RunFor(100);
        EXPECT_TRUE(c.TimerRunning());
        c.SetTimerEnabled(false);
    }
    ctlButton& d = Timer(-5, 10);
    d.SetTimerEnabled(true);
    sys->RunFor(15);
    EXPECT_FALSE(d.TimerRunning());
}

TEST_F(ButtonTimerTest, AStoredEnabledTimerWaitsUntilSetAndTheEndStopsIt) {
    ui::PropertyBag bag;
    bag.WriteProperty("TimerEnabled", true, false);
    ctlButton& b = Add(10, 10, 80, 30, bag);
    EXPECT_TRUE(b.TimerEnabled());
    EXPECT_FALSE(b.TimerRunning());
    int ticks = 0;
    b.TimerElapsed.Connect([&](std::int32_t&) { ++ticks; });
    sys->RunFor(100);
    EXPECT_EQ(ticks, 0);
    b.SetTimerEnabled(true);
    sys->RunFor(100);
    EXPECT_GT(ticks, 0);
    bool terminated = false;
    b.TimerTerminated.Connect([&] { terminated = true; });
    buttons.clear();
    EXPECT_TRUE(terminated);
    sys->RunFor(100);
}

class ButtonTooltipTest : public ButtonTest {};

TEST_F(ButtonTooltipTest, CreatedOnEntryWithTheParametersOfItsProperties) {
    ctlButton& b = Add(20, 20, 80, 30);
    b.SetTooltip("提示");
    b.SetTooltipTitle("标题");
    b.SetToolTipIcon(2);
    b.SetTooltipCentered(true);
    b.SetTooltipRightToLeft(true);
    ShowForm();
    MoveTo(At(b));
    const ui::TooltipWindow* tip = b.TooltipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(sys->ClassName(tip->hWnd()), "tooltips_class32");
    EXPECT_EQ(tip->Params().style, 0x43u);
    EXPECT_EQ(tip->Params().exStyle, 4194304u);
    EXPECT_EQ(tip->Params().toolFlags, 0x13u);
    EXPECT_EQ(tip->Params().title, "标题");
    EXPECT_EQ(tip->Params().icon, 2);
    EXPECT_EQ(tip->Params().maxWidth, 240);
    EXPECT_FALSE(tip->Shown());
    // It shows after the pointer rests, centred below the control, and is never activated.
    sys->RunFor(sys->DoubleClickTime() + 10);
    ASSERT_TRUE(tip->Shown());
    const ui::Rect tr = sys->WindowRect(tip->hWnd()), br = sys->WindowRect(b.hWnd());
    EXPECT_EQ(tr.top, br.bottom);
    EXPECT_NEAR((tr.left + tr.right) / 2.0, (br.left + br.right) / 2.0, 1.0);
    EXPECT_EQ(sys->GetActiveWindow(), form->hWnd());
    sys->RunFor(sys->DoubleClickTime() * 10 + 10);
    EXPECT_FALSE(tip->Shown());
    // Shown again after a rest, hidden when the pointer leaves.
    MoveTo(At(b, 7, 7));
    sys->RunFor(sys->DoubleClickTime() + 10);
    ASSERT_TRUE(b.TooltipWindow()->Shown());
    MoveTo({5, 5});
    EXPECT_FALSE(b.TooltipWindow()->Shown());
}

TEST_F(ButtonTooltipTest, MadeByStateAndHiddenByAPress) {
    ctlButton& b = Add(20, 20, 80, 30);
    ShowForm();
    MoveTo(At(b));
    EXPECT_EQ(b.TooltipWindow(), nullptr);  // no text, no tip
    MoveTo({5, 5});
    b.SetTooltip("a");
    b.SetTooltipType(0);
    MoveTo(At(b));
    const ui::TooltipWindow* first = b.TooltipWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Params().style, 0x03u);
    EXPECT_EQ(first->Params().toolFlags, 0x11u);
    // A tip is known by its window handle: handles are never given out twice,
    // while a new tip may well be allocated where the destroyed one was.
    const auto handle = [&b] { return b.TooltipWindow() ? b.TooltipWindow()->hWnd() : ui::Hwnd{}; };
    const ui::Hwnd firstTip = first->hWnd();
    ASSERT_NE(firstTip, ui::Hwnd{});
    // In state 1 a move keeps it.
    MoveTo(At(b, 6, 6));
    EXPECT_EQ(handle(), firstTip);
    sys->RunFor(sys->DoubleClickTime() + 10);
    EXPECT_TRUE(b.TooltipWindow()->Shown());
    Press();
    EXPECT_FALSE(b.TooltipWindow()->Shown());
    // Pressed: no new one; released (state 3): a new one on every move.
    MoveTo(At(b, 7, 7));
    EXPECT_EQ(handle(), firstTip);
    Release();
    ASSERT_EQ(b.Status(), 3);
    MoveTo(At(b, 8, 8));
    const ui::Hwnd secondTip = handle();
    ASSERT_NE(secondTip, ui::Hwnd{});
    EXPECT_NE(secondTip, firstTip);
    MoveTo(At(b, 9, 9));
    EXPECT_NE(handle(), secondTip);
    EXPECT_NE(handle(), ui::Hwnd{});
}

TEST_F(ButtonTooltipTest, LongTextsWrapAtTheMaximumWidthAndKeepLineBreaks) {
    ctlButton& b = Add(20, 20, 80, 30);
    std::string longText;
    for (int i = 0; i < 5000; ++i) longText += static_cast<char>('a' + i % 26) + std::string(i % 7 ? "" : " ");
    b.SetTooltip(longText);
    ShowForm();
    MoveTo(At(b));
    ASSERT_NE(b.TooltipWindow(), nullptr);
    const ui::Size big = b.TooltipWindow()->Measure();
    EXPECT_LE(big.cx, 240 + 16);
    EXPECT_GT(big.cy, 200);
    MoveTo({5, 5});
    b.SetTooltip("一\r\n二\r\n三");
    MoveTo(At(b));
    const ui::Size three = b.TooltipWindow()->Measure();
    b.SetTooltip("一");
    MoveTo({5, 5});
    MoveTo(At(b));
    const ui::Size one = b.TooltipWindow()->Measure();
    EXPECT_GT(three.cy, one.cy * 2);
}

// Runs `body` in a child process; its exit code is the result.
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(ButtonPriority, IdleLowersEveryThreadAndARefusedRaiseChangesNothing) {
    const int rc = InChild([] {
        ui::HeadlessHost host;
        ui::WindowSystem sys(host);
        ui::Form form;
        if (!form.Create("f", 0, 0, 100, 100)) return 1;
        ctlButton b;
        if (!b.Create(form.hWnd(), &form, "b", 0, 0, 10, 10)) return 1;
        b.Load({});
        std::atomic<bool> stop{false};
        std::thread worker([&] {
            while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        // Measuring the text started the font engine's threads, which end by
        // themselves. One still ending while the user changes keeps root's
        // credentials, and the unprivileged user may not change it: wait until
        // only this thread and the worker are left.
        for (int waited = 0; platform::process::OwnThreadNices().size() > 2; ++waited) {
            if (waited > 60000) return 7;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // An unprivileged user may lower but not raise.
        if (geteuid() == 0 && setuid(65534) != 0) return 2;
        rlimit none{0, 0};
        setrlimit(RLIMIT_NICE, &none);
        b.SetThreadPriority(0x4000);
        std::vector<int> nices = platform::process::OwnThreadNices();
        int code = 0;
        if (nices.size() < 2 || std::any_of(nices.begin(), nices.end(), [](int n) { return n != 10; })) code = 3;
        b.SetThreadPriority(64);
        nices = platform::process::OwnThreadNices();
        if (code == 0 && std::any_of(nices.begin(), nices.end(), [](int n) { return n != 19; })) code = 4;
        b.SetThreadPriority(0x8000);  // refused
        nices = platform::process::OwnThreadNices();
        if (code == 0 && (b.ThreadPriority() != 0x8000 ||
                          std::any_of(nices.begin(), nices.end(), [](int n) { return n != 19; })))
            code = 5;
        b.SetThreadPriority(12345);  // no class: stored only
        if (code == 0 && b.ThreadPriority() != 12345) code = 6;
        stop = true;
        worker.join();
        return code;
    });
    EXPECT_EQ(rc, 0);
}

}  // namespace
}  // namespace vyx::controls::testing
