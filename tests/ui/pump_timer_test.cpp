// Timers on the virtual clock, nested pumps, code at the n-th pump and
// windows closed from inside a nested pump.
#include <functional>

#include "tests/ui/ui_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

class PumpTest : public UiTest {
protected:
    Hwnd form = 0;
    std::vector<std::uint32_t> ticks;
    void SetUp() override {
        UiTest::SetUp();
        form = Top(0, 0, 100, 100, "Plain", [this](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
            if (m == WM_TIMER) ticks.push_back(host.TickCount());
            return sys->DefWindowProc(h, m, w, l);
        });
    }
};

TEST_F(PumpTest, FirstTickAfterOneIntervalAndOnlyWhilePumping) {
    std::uint32_t t0 = host.TickCount();
    sys->SetTimer(form, 1, 500);
    host.Advance(499);
    sys->DoEvents();
    EXPECT_TRUE(ticks.empty());
    host.Advance(1);
    sys->DoEvents();
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{t0 + 500}));
    // Overdue by several intervals: one tick, as the platform coalesces them.
    host.Advance(2000);
    sys->DoEvents();
    EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(PumpTest, RunForDeliversEveryTickOnTheVirtualClock) {
    std::uint32_t t0 = host.TickCount();
    sys->SetTimer(form, 1, 300);
    sys->RunFor(1000);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{t0 + 300, t0 + 600, t0 + 900}));
    EXPECT_EQ(host.TickCount(), t0 + 1000);
}

TEST_F(PumpTest, IntervalZeroNeverFires) {
    EXPECT_NE(sys->SetTimer(form, 5, 0), 0u);
    sys->RunFor(5000);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(PumpTest, IntervalChangedInsideATickAppliesFromTheNextOne) {
    std::uint32_t t0 = host.TickCount();
    int n = 0;
    sys->AddHook(form, [&](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
        LResult r = next(h, m, w, l);
        if (m == WM_TIMER && ++n == 1) sys->SetTimer(form, 1, 100);
        return r;
    });
    sys->SetTimer(form, 1, 500);
    sys->RunFor(800);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{t0 + 500, t0 + 600, t0 + 700, t0 + 800}));
    sys->DestroyWindow(form);
}

TEST_F(PumpTest, TimerProcAndIdZeroAndKill) {
    std::vector<std::uintptr_t> ids;
    EXPECT_EQ(sys->SetTimer(form, 998, 100, [&](Hwnd, MessageId m, std::uintptr_t id, std::uint32_t) {
        EXPECT_EQ(m, WM_TIMER);
        ids.push_back(id);
    }), 998u);
    sys->SetTimer(form, 0, 100);  // id 0 is a valid timer of the window
    sys->RunFor(100);
    EXPECT_EQ(ids, (std::vector<std::uintptr_t>{998}));
    EXPECT_EQ(ticks.size(), 1u);  // the id-0 timer went through the procedure
    EXPECT_TRUE(sys->KillTimer(form, 998));
    EXPECT_FALSE(sys->KillTimer(form, 998));
    sys->RunFor(100);
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(ticks.size(), 2u);
    sys->DestroyWindow(form);  // kills the window's timers
    EXPECT_FALSE(sys->NextTimerDue().has_value());
}

TEST_F(PumpTest, NestedPumpsDeliverTimersAndInput) {
    int depthAtTick = 0;
    bool nestedDone = false;
    Hwnd inner = Top(200, 0, 50, 50, "Plain", [&](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
        if (m == WM_TIMER) depthAtTick = sys->PumpDepth();
        if (m == WM_USER) {
            // A handler that pumps, inside a pump: the timer fires in here.
            host.Advance(100);
            sys->DoEvents();
            nestedDone = true;
        }
        return sys->DefWindowProc(h, m, w, l);
    });
    sys->SetTimer(inner, 1, 100);
    sys->PostMessage(inner, WM_USER);
    sys->DoEvents();
    EXPECT_TRUE(nestedDone);
    EXPECT_EQ(depthAtTick, 2);
    sys->DestroyWindow(inner);
}

TEST_F(PumpTest, PumpTasksRunAtEveryPumpAndMayRemoveThemselves) {
    std::vector<std::string> ran;
    std::uint32_t second = 0;
    std::uint32_t first = sys->AddPumpTask([&] {
        ran.push_back("first");
        sys->RemovePumpTask(second);  // removed before its turn: it never runs again
    });
    second = sys->AddPumpTask([&] { ran.push_back("second"); });
    sys->DoEvents();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    std::uint32_t self = 0;
    self = sys->AddPumpTask([&] {
        ran.push_back("once");
        sys->RemovePumpTask(self);
    });
    sys->RemovePumpTask(first);
    sys->DoEvents();
    sys->DoEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "once"}));
    host.Wake();  // a headless host never waits: nothing to wake
}

TEST_F(PumpTest, CodeRunsAtTheNthPump) {
    std::vector<int> at;
    host.AtPump(3, [&] { at.push_back(host.PumpCount()); });
    for (int i = 0; i < 5; ++i) sys->DoEvents();
    EXPECT_EQ(at, (std::vector<int>{3}));
}

// A form whose handler pumps and then touches its own state, closed by
// another window from inside that pump.
struct Owner {
    WindowSystem* sys;
    Hwnd h = 0;
    int afterPump = 0;
    bool destroyedMessage = false;
};

TEST_F(PumpTest, WindowClosedInsideANestedPumpIsFreedAfterThePumpReturns) {
    auto owner = std::make_unique<Owner>();
    Owner* raw = owner.get();
    bool ownerFreedDuringPump = false;
    std::unique_ptr<Owner>* slot = &owner;
    CreateParams p;
    p.className = "Plain";
    p.style = WS_POPUP | WS_VISIBLE;
    p.width = p.height = 50;
    p.proc = [this, raw, slot, &ownerFreedDuringPump](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
        if (m == WM_USER) {
            host.AtPump(1, [this, h] { sys->PostMessage(h, WM_CLOSE); });
            sys->DoEvents();
            ownerFreedDuringPump = *slot == nullptr;
            raw->afterPump++;  // must still be alive here
            EXPECT_FALSE(sys->IsWindow(h));
            return 0;
        }
        if (m == WM_DESTROY) {
            raw->destroyedMessage = true;
            // The owner goes only when no pump and no message call holds it.
            sys->DeleteLater([slot] { slot->reset(); });
        }
        return sys->DefWindowProc(h, m, w, l);
    };
    raw->sys = sys.get();
    raw->h = sys->CreateWindow(p);
    sys->PostMessage(raw->h, WM_USER);
    sys->DoEvents();
    EXPECT_FALSE(ownerFreedDuringPump);
    EXPECT_EQ(owner, nullptr);  // freed once the outer pump returned
}

TEST_F(PumpTest, DestroyedWindowDropsItsPostedMessagesAndChildren) {
    Hwnd child = Child(form, 0, 0, 10, 10);
    std::vector<Hwnd> destroyed;
    auto rec = [&](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
        if (m == WM_DESTROY) destroyed.push_back(h);
        return next(h, m, w, l);
    };
    sys->AddHook(form, rec);
    sys->AddHook(child, rec);
    sys->PostMessage(form, WM_USER + 1);
    sys->DestroyWindow(form);
    EXPECT_EQ(destroyed, (std::vector<Hwnd>{form, child}));
    EXPECT_FALSE(sys->IsWindow(child));
    sys->DoEvents();  // the posted message finds no window
    EXPECT_EQ(sys->SendMessage(form, WM_USER), 0);
}

// A window invalidated while it is hidden (itself or a parent) gets no paint
// however many pumps pass; it is painted once it becomes visible, whether by
// showing it, its parent, or moving it under a shown parent.
TEST_F(PumpTest, AHiddenDirtyWindowIsPaintedOnceItIsShown) {
    struct Case {
        const char* name;
        std::function<void(Hwnd page, Hwnd child)> hide, show;
    };
    Hwnd other = 0;
    const Case cases[] = {
        {"parent", [&](Hwnd page, Hwnd) { sys->ShowWindow(page, SW_HIDE); },
         [&](Hwnd page, Hwnd) { sys->ShowWindow(page, SW_SHOW); }},
        {"itself", [&](Hwnd, Hwnd child) { sys->ShowWindow(child, SW_HIDE); },
         [&](Hwnd, Hwnd child) { sys->ShowWindow(child, SW_SHOW); }},
        {"moved", [&](Hwnd page, Hwnd) { sys->ShowWindow(page, SW_HIDE); },
         [&](Hwnd, Hwnd child) { sys->SetParent(child, other); }},
    };
    for (const Case& c : cases) {
        other = Child(form, 50, 0, 40, 40);
        Hwnd page = Child(form, 0, 0, 40, 40);
        int paints = 0;
        Hwnd child = Child(page, 0, 0, 10, 10, "Plain", [&](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
            if (m == WM_PAINT) ++paints;
            return sys->DefWindowProc(h, m, w, l);
        });
        sys->DoEvents();
        paints = 0;
        c.hide(page, child);
        sys->InvalidateRect(child);
        for (int i = 0; i < 3; ++i) sys->DoEvents();
        EXPECT_EQ(paints, 0) << c.name;
        c.show(page, child);
        sys->DoEvents();
        EXPECT_EQ(paints, 1) << c.name;
        sys->DestroyWindow(page);
        sys->DestroyWindow(other);
        sys->DoEvents();
    }
}

}  // namespace
}  // namespace vyx::platform::ui::testing
