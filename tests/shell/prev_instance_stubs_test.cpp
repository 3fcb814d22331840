// The single-instance object's hook machinery: tables, reports, the user
// value, the nesting depth, WM_DESTROY, passing on, and callback stubs.
#include <gtest/gtest.h>

#include "controls/small/prev_instance_stubs.h"
#include "platform/ui/headless_host.h"

namespace vyx::controls {
namespace {

// Sends messages to a headless window and checks what the hook stubs of StubMachinery do with
// them. A watched message goes to the routine as a before call, then to the window's own procedure
// unless the routine has handled it, then to the routine again as an after call. The routine logs
// into calls, the procedure counts in previousCalls, and complaints of the machinery land in
// reports. Tests compare these and clear them between steps. Through onCall a test can act from
// inside a running call.
class StubsTest : public ::testing::Test {
protected:
    ui::HeadlessHost host;
    std::unique_ptr<ui::WindowSystem> sys = std::make_unique<ui::WindowSystem>(host);
    std::vector<std::string> reports;
    std::vector<std::string> calls;
    StubOwner owner;
    // Declared after owner, whose address it holds, so it is destroyed first.
    std::unique_ptr<StubMachinery> m;
    ui::Hwnd win = 0;
    // Counts whatever reaches the window procedure, so tests set it to zero or note its value
    // before they measure.
    int previousCalls = 0;

    void SetUp() override {
        // Tests select this routine with the 1 they pass as the last argument of ssc_Subclass.
        owner.hookRoutines[1] = [this](bool before, bool& handled, ui::LResult& ret, ui::Hwnd, ui::MessageId msg,
                                       ui::WParam w, ui::LParam, std::int32_t& user) {
            // The text shows the user value and the result as they were on entry, before the lines
            // below change them.
            calls.push_back(std::string(before ? "before " : "after ") + std::to_string(msg) + " user " +
                            std::to_string(user) + " ret " + std::to_string(ret));
            // The value is a reference into the stub's state, so the next call sees the raised
            // number.
            ++user;
            // A wParam of 77 is the tests' signal to stop a message: the before call marks it
            // handled and sets the result to 5.
            if (w == 77 && before) {
                handled = true;
                ret = 5;
            }
            // This comes last, so the current call is already logged when a test sends a nested
            // message.
            if (onCall) onCall(msg);
        };
        owner.callbackRoutines[2] = [](const std::vector<std::intptr_t>& a) { return a[0] + a[1]; };
        m = std::make_unique<StubMachinery>(
            "clsPrevInstance", [this](std::string_view line) { reports.emplace_back(line); }, &owner);
        ui::CreateParams p;
        p.className = "STATIC";
        p.proc = [this](ui::Hwnd h, ui::MessageId msg, ui::WParam w, ui::LParam l) -> ui::LResult {
            ++previousCalls;
            // 42 marks an answer of the window's own procedure, apart from the routine's 5 and the
            // 0 of a stub that calls nothing.
            return msg == 0x500 ? 42 : sys->DefWindowProc(h, msg, w, l);
        };
        win = sys->CreateWindow(p);
    }
    std::function<void(ui::MessageId)> onCall;
};

TEST_F(StubsTest, TablesKeepSlotsAndReportTheirLimits) {
    ASSERT_TRUE(m->ssc_Subclass(win, 0, 1));
    m->ssc_WatchMessage(win, 0x500, HOOK_BEFORE);
    m->ssc_WatchMessage(win, 0x500, HOOK_BEFORE);  // already there
    m->ssc_WatchMessage(win, 0x501, HOOK_BEFORE);
    const SubclassRecord& r = m->Subclasser().Records().at(0);
    // Three watches gave two entries, because the repeated 0x500 takes no second slot.
    EXPECT_EQ(r.beforeCount, 2);
    m->ssc_UnwatchMessage(win, 0x500, HOOK_BEFORE);
    EXPECT_EQ(r.beforeCount, 2) << "a removed message leaves a free slot";
    m->ssc_WatchMessage(win, 0x502, HOOK_BEFORE);
    EXPECT_EQ(r.beforeTable[0], 0x502u) << "the first free slot is taken";
    // Removing a message that is not in the table gives a report, with the number in hexadecimal.
    m->ssc_UnwatchMessage(win, 0x4A2, HOOK_BEFORE);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "clsPrevInstance.zDelMsg: Message &H4A2 not found in table");
    // The after table is counted apart from the before table, so all 32 of its slots are free
    // here.
    for (ui::MessageId msg = 0x600; msg < 0x600 + 32; ++msg) m->ssc_WatchMessage(win, msg, HOOK_AFTER);
    EXPECT_EQ(r.afterCount, 32);
    // The 33rd message is turned away with a report; the table does not grow and no entry is
    // replaced.
    m->ssc_WatchMessage(win, 0x700, HOOK_AFTER);
    EXPECT_EQ(r.afterCount, 32);
    EXPECT_EQ(reports.back(),
              "clsPrevInstance.zAddMsg: Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
              "ALL_MESSAGES instead of specific message values");
}

TEST_F(StubsTest, RoutineGetsTheUserValueByReferenceAndMayStopAMessage) {
    ASSERT_TRUE(m->ssc_Subclass(win, 10, 1));
    m->ssc_WatchMessage(win, 0x500, HOOK_BEFORE | HOOK_AFTER);
    EXPECT_EQ(sys->SendMessage(win, 0x500), 42);
    // 0x500 is 1280. The before call sees the starting value 10 and no result yet; the after call
    // sees 11 and the 42 of the procedure. Its own raise leaves 12.
    EXPECT_EQ(calls, (std::vector<std::string>{"before 1280 user 10 ret 0", "after 1280 user 11 ret 42"}));
    EXPECT_EQ(m->ssc_ReadUserValue(win, kWindowHookKind), 12);
    m->ssc_WriteUserValue(win, kWindowHookKind, 100);
    EXPECT_EQ(m->ssc_ReadUserValue(win, kWindowHookKind), 100);
    // No callback stub has been made in this test, so the read gives 0.
    EXPECT_EQ(m->ssc_ReadUserValue(2, kCallbackKind), 0);
    calls.clear();
    previousCalls = 0;
    // The handled message ends at the before call: one log entry, no call of the procedure and no
    // after call.
    EXPECT_EQ(sys->SendMessage(win, 0x500, 77), 5) << "bHandled in the before call";
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(previousCalls, 0);
    // ssc_CallPrevious goes straight to the window's procedure and so reaches it exactly once.
    EXPECT_EQ(m->ssc_CallPrevious(win, 0x500, 0, 0), 42);
    EXPECT_EQ(previousCalls, 1);
    // The depth is back at 0, also after the message that was stopped halfway.
    EXPECT_EQ(m->NestingDepth(win), 0);
}

TEST_F(StubsTest, RefusedWindowsLeaveNoStub) {
    ASSERT_TRUE(m->ssc_Subclass(win, 0, 1));
    EXPECT_FALSE(m->ssc_Subclass(win, 0, 1));
    EXPECT_FALSE(m->ssc_Subclass(9999, 0, 1));
    ui::CreateParams p;
    p.className = "STATIC";
    ui::Hwnd other = sys->CreateWindow(p);
    // No routine is stored under 9. The window itself is valid, so this refusal is about the
    // routine alone.
    EXPECT_FALSE(m->ssc_Subclass(other, 0, 9));
    EXPECT_EQ(reports, (std::vector<std::string>{"clsPrevInstance.ssc_Subclass: Window handle is already subclassed",
                                                 "clsPrevInstance.ssc_Subclass: Invalid window handle",
                                                 "clsPrevInstance.ssc_Subclass: Callback method not found"}));
    // The one entry and the one hook are those of the first call; the refusals added nothing.
    EXPECT_EQ(m->RegistryCount(kWindowHookKind), 1u);
    EXPECT_EQ(sys->HookCount(win), 1u);
    EXPECT_EQ(sys->HookCount(other), 0u);
    reports.clear();
    m->ssc_WatchMessage(other, 0x500);
    EXPECT_EQ(reports, (std::vector<std::string>{"clsPrevInstance.zMap_VFunction: Thunk type for ID of " +
                                                 std::to_string(other) + " does not exist"}));
    // A machinery that has never made a stub gives a different report from one that has stubs but
    // none for this window.
    StubMachinery fresh("clsPrevInstance", [this](std::string_view l) { reports.emplace_back(l); }, &owner);
    fresh.ssc_WatchMessage(win, 0x500);
    // 5 is no stub kind, and that has a report of its own.
    fresh.ssc_ReadUserValue(win, 5);
    EXPECT_EQ(reports[1], "clsPrevInstance.zMap_VFunction: Thunk hasn't been initialized");
    EXPECT_EQ(reports[2], "clsPrevInstance.zMap_Vfunction: Invalid thunk type passed");
}

TEST_F(StubsTest, ReleaseInsideACallWaitsForTheOutermostReturn) {
    ASSERT_TRUE(m->ssc_Subclass(win, 0, 1));
    m->ssc_WatchMessage(win, 0x500, HOOK_BEFORE | HOOK_AFTER);
    m->ssc_WatchMessage(win, 0x501, HOOK_BEFORE);
    int depthInside = -1;
    onCall = [&](ui::MessageId msg) {
        // The size check limits the nested send to the very first logged call, so an after call of
        // 0x500 could not send again.
        if (msg == 0x500 && calls.size() == 1) {
            sys->SendMessage(win, 0x501);  // nested
        }
        if (msg == 0x501) {
            depthInside = m->NestingDepth(win);
            // Two calls of this stub are still on the stack: 0x500 outside and 0x501 inside. The
            // stub has to stay until both have returned, although its tables are emptied at once.
            m->ssc_Release(win);
        }
    };
    sys->SendMessage(win, 0x500);
    EXPECT_EQ(depthInside, 2);
    EXPECT_EQ(calls.size(), 2u) << "the released hook's tables are empty: no after call";
    EXPECT_EQ(sys->HookCount(win), 0u) << "ended once the outermost call returned";
    EXPECT_EQ(m->RegistryCount(kWindowHookKind), 0u);
    calls.clear();
    // With the hook gone the message goes to the window's procedure and leaves no log entry.
    sys->SendMessage(win, 0x500);
    EXPECT_TRUE(calls.empty());
}

TEST_F(StubsTest, DestroyEndsTheHookAfterThePreviousProcedure) {
    ASSERT_TRUE(m->ssc_Subclass(win, 0, 1));
    m->ssc_WatchMessage(win, ui::WM_DESTROY, HOOK_BEFORE | HOOK_AFTER);
    int previousAtDestroy = 0;
    onCall = [&](ui::MessageId msg) {
        // An unchanged counter at this point proves that the routine ran before the procedure saw
        // the message.
        if (msg == ui::WM_DESTROY) previousAtDestroy = previousCalls;
    };
    const int before = previousCalls;
    sys->DestroyWindow(win);
    EXPECT_EQ(previousAtDestroy, before) << "the before call";
    EXPECT_GT(previousCalls, before) << "WM_DESTROY reached the previous procedure";
    EXPECT_EQ(calls, (std::vector<std::string>{"before 2 user 0 ret 0"})) << "no after call";
    // The hook ends with the window, but its registry entry has to be dropped by a release that
    // names the window.
    EXPECT_FALSE(m->HookValid(win));
    EXPECT_EQ(m->RegistryCount(kWindowHookKind), 1u) << "the entry stays";
    m->ssc_ReleaseAll();  // skips it
    EXPECT_EQ(m->RegistryCount(kWindowHookKind), 1u);
    m->ssc_Release(win);  // drops it
    EXPECT_EQ(m->RegistryCount(kWindowHookKind), 0u);
}

TEST_F(StubsTest, CallbackStubsAreMadeOnceAndReleased) {
    const CallbackStub* a = m->scb_SetCallbackAddr(2, 2);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ((*a)({40, 2}), 42);
    // The first argument is the parameter count and the second the routine. The stub of routine 2
    // exists already, so the count of 5 plays no part.
    EXPECT_EQ(m->scb_SetCallbackAddr(5, 2), a) << "the same stub, whatever the count";
    // Routine 3 is unknown as well, yet the report is about the count, so the count is checked
    // first.
    EXPECT_EQ(m->scb_SetCallbackAddr(-1, 3), nullptr);
    EXPECT_EQ(m->scb_SetCallbackAddr(2, 3), nullptr);
    EXPECT_EQ(reports, (std::vector<std::string>{"clsPrevInstance.scb_SetCallbackAddr: Invalid Parameter count",
                                                 "clsPrevInstance.scb_SetCallbackAddr: Callback address not found."}));
    m->scb_ReleaseAll();
    // The stub object outlives its release, so a holder of the old pointer can still ask it and
    // call it.
    EXPECT_FALSE(a->Valid());
    EXPECT_EQ((*a)({40, 2}), 0) << "a released stub calls nothing";
    EXPECT_NE(m->scb_SetCallbackAddr(2, 2), nullptr) << "made again";
}

TEST_F(StubsTest, ReleaseAllGivesTheWindowItsOwnProcedureBack) {
    ASSERT_TRUE(m->ssc_Subclass(win, 0, 1));
    m->ssc_WatchMessage(win, ALL_MESSAGES, HOOK_AFTER);
    // 0x123 was never named in a watch; ALL_MESSAGES alone lets it through to the routine.
    sys->SendMessage(win, 0x123);
    EXPECT_EQ(calls.size(), 1u);
    m->ssc_ReleaseAll();
    calls.clear();
    // 42 shows that the window's own procedure answers again, with no hook in between.
    EXPECT_EQ(sys->SendMessage(win, 0x500), 42);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(sys->HookCount(win), 0u);
}

}  // namespace
}  // namespace vyx::controls
