// Subclass chains: order, removal in any order and during dispatch,
// before/after calls and the handled flag.
#include <string>

#include "tests/ui/ui_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

// Messages from WM_USER up are left to the program, so default handling attaches no meaning to
// this one.
constexpr MessageId kProbe = WM_USER + 7;

class HookChainTest : public UiTest {
protected:
    // The path of a probe: a capital when a hook starts, "P" for the window procedure, a small
    // letter when the hook gets control back.
    std::string trace;
    Hwnd form = 0;
    void SetUp() override {
        UiTest::SetUp();
        // The fixed 100 is the base of the results: each Wrap hook that runs to its end adds 1.
        form = Top(10, 10, 200, 100, "Plain", [this](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
            if (m == kProbe) {
                trace += "P";
                return 100;
            }
            return sys->DefWindowProc(h, m, w, l);
        });
    }
    // A hook that writes its name before and after passing the message on.
    HookId Wrap(char name) {
        return sys->AddHook(form, [this, name](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
            // Other messages pass without a mark, or the window's own traffic would end up in the
            // trace.
            if (m != kProbe) return next(h, m, w, l);
            trace += name;
            LResult r = next(h, m, w, l);
            trace += static_cast<char>(name - 'A' + 'a');
            return r + 1;
        });
    }
};

TEST_F(HookChainTest, LastInstalledRunsOutermost) {
    Wrap('A');
    Wrap('B');
    Wrap('C');
    // Three hooks each add 1 to the procedure's 100. The trace runs inwards from the newest hook
    // and then back out in reverse.
    EXPECT_EQ(sys->SendMessage(form, kProbe), 103);
    EXPECT_EQ(trace, "CBAPabc");
}

TEST_F(HookChainTest, RemovalInEveryOrderLeavesTheOthersWorking) {
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        // The same form serves all six rounds, so each must end with no hooks left; the count
        // below checks that before the next begins.
        std::vector<HookId> ids = {Wrap('A'), Wrap('B'), Wrap('C')};
        std::string names = "ABC";
        for (int k : order) {
            EXPECT_TRUE(sys->RemoveHook(form, ids[k]));
            names.erase(names.find(static_cast<char>('A' + k)), 1);
            trace.clear();
            sys->SendMessage(form, kProbe);
            std::string expect;
            // The expected trace is built from the names still installed, newest first on the way
            // in. With B gone it is "CAPac".
            for (auto it = names.rbegin(); it != names.rend(); ++it) expect += *it;
            expect += "P";
            for (char c : names) expect += static_cast<char>(c - 'A' + 'a');
            EXPECT_EQ(trace, expect);
        }
        EXPECT_FALSE(sys->RemoveHook(form, ids[0]));  // removing twice changes nothing
        EXPECT_EQ(sys->HookCount(form), 0u);
    }
}

TEST_F(HookChainTest, HookRemovedDuringDispatchIsNotCalledAndTheChainGoesOn) {
    HookId a = Wrap('A');
    // B removes A (below it, not yet run) and then passes the message on.
    sys->AddHook(form, [&](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
        if (m == kProbe) {
            trace += "B";
            sys->RemoveHook(form, a);
        }
        return next(h, m, w, l);
    });
    // Had A run, the result would be 101; the removing hook passes the result on unchanged.
    EXPECT_EQ(sys->SendMessage(form, kProbe), 100);
    EXPECT_EQ(trace, "BP");
    sys->DestroyWindow(form);  // the hooks capture locals
}

TEST_F(HookChainTest, HookThatRemovesItselfFinishesAndIsNeverCalledAgain) {
    Wrap('A');
    // The id is known only after AddHook returns. The hook refers to this variable, so it finds
    // the value by the time a message arrives.
    HookId self = 0;
    int calls = 0;
    self = sys->AddHook(form, [&](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
        if (m != kProbe) return next(h, m, w, l);
        ++calls;
        sys->RemoveHook(form, self);
        // A nested message through the same window no longer reaches this hook.
        sys->SendMessage(form, kProbe);
        return next(h, m, w, l);
    });
    sys->SendMessage(form, kProbe);
    sys->SendMessage(form, kProbe);
    EXPECT_EQ(calls, 1);
    // Three passes without this hook's own mark: the nested message, the rest of the first one,
    // which still reaches A after the removal, and the second message.
    EXPECT_EQ(trace, "APa" "APa" "APa");
    sys->DestroyWindow(form);  // the hooks capture locals
}

TEST_F(HookChainTest, OuterHookRemovedWhileInnerRunsStillGetsItsAfterPart) {
    // C is installed after the hook that removes it, which makes C the outer one; its id is filled
    // in later and read by reference.
    HookId c = 0;
    sys->AddHook(form, [&](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
        if (m == kProbe) {
            trace += "A";
            sys->RemoveHook(form, c);
        }
        return next(h, m, w, l);
    });
    c = Wrap('C');
    sys->SendMessage(form, kProbe);
    EXPECT_EQ(trace, "CAPc");  // C was already running: it completes
    trace.clear();
    sys->SendMessage(form, kProbe);
    EXPECT_EQ(trace, "AP");
    sys->DestroyWindow(form);  // the hooks capture locals
}

TEST_F(HookChainTest, BeforeAfterHandlerSeesResultAndCanStopTheMessage) {
    struct Call {
        bool before;
        LResult lReturn;
    };
    std::vector<Call> calls;
    bool stop = false;
    // Called before the procedure and again after it. Setting bHandled in the first call makes
    // lReturn the final result and skips both the procedure and the second call.
    auto handler = [&](bool bBefore, bool& bHandled, LResult& lReturn, Hwnd, MessageId& uMsg, WParam&, LParam&) {
        calls.push_back({bBefore, lReturn});
        if (bBefore && stop) {
            bHandled = true;
            lReturn = 7;
        }
        if (!bBefore) lReturn += 1000;
    };
    auto only = [](MessageId m) { return m == kProbe; };
    // The first filter picks the messages for the before call, the second those for the after
    // call.
    sys->AddHook(form, MakeBeforeAfterHook(handler, only, only));

    // The procedure returns 100 and the after call adds 1000.
    EXPECT_EQ(sys->SendMessage(form, kProbe), 1100);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].before);
    EXPECT_FALSE(calls[1].before);
    EXPECT_EQ(calls[1].lReturn, 100);  // the previous procedure's result
    EXPECT_EQ(trace, "P");

    calls.clear();
    trace.clear();
    stop = true;
    EXPECT_EQ(sys->SendMessage(form, kProbe), 7);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(trace, "");  // the procedure did not run

    calls.clear();
    sys->SendMessage(form, WM_USER + 99);  // not registered: passes straight on
    EXPECT_TRUE(calls.empty());
    sys->DestroyWindow(form);  // the hooks capture locals
}

TEST_F(HookChainTest, ThreeOwnersHookOneFormAndLeaveInAnyOrder) {
    // Each owner observes after the procedure, as the controls do.
    int counts[3] = {};
    HookId ids[3];
    for (int i = 0; i < 3; ++i) {
        // Without a before filter there is no before call, so each move counts once per owner. The
        // index is captured by value because the loop variable changes and then goes away.
        ids[i] = sys->AddHook(form, MakeBeforeAfterHook(
                                        [&, i](bool, bool&, LResult&, Hwnd, MessageId&, WParam&, LParam&) { ++counts[i]; },
                                        nullptr, [](MessageId m) { return m == WM_MOVE; }));
    }
    sys->MoveWindow(form, 50, 60, 200, 100);
    EXPECT_EQ(counts[0] + counts[1] + counts[2], 3);
    sys->RemoveHook(form, ids[1]);
    // A new x, so the window really moves. Owner 1 has left and keeps its count of 1, while the
    // others reach 2.
    sys->MoveWindow(form, 70, 60, 200, 100);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 2);
    sys->DestroyWindow(form);  // the hooks capture locals
}

TEST_F(HookChainTest, RegisteredMessagesAndPostedMessagesGoThroughTheChain) {
    MessageId a = sys->RegisterWindowMessage("PREV_INSTANCE");
    EXPECT_GE(a, kFirstRegisteredMessage);
    // Names are compared without regard to case, so both spellings share one number.
    EXPECT_EQ(sys->RegisterWindowMessage("prev_instance"), a);
    EXPECT_NE(sys->RegisterWindowMessage("OTHER"), a);
    int got = 0;
    sys->AddHook(form, [&](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
        if (m == a) ++got;
        return next(h, m, w, l);
    });
    EXPECT_TRUE(sys->PostMessage(form, a));
    EXPECT_EQ(got, 0);  // posted: waits for a pump
    sys->DoEvents();
    EXPECT_EQ(got, 1);
    // No window has this handle, so the post is refused instead of queued.
    EXPECT_FALSE(sys->PostMessage(12345, a));
    sys->DestroyWindow(form);  // the hooks capture locals
}

TEST_F(HookChainTest, ThrowingHookDoesNotEscapeTheDispatcher) {
    sys->AddHook(form, [](Hwnd, MessageId, WParam, LParam, const NextProc&) -> LResult {
        throw std::runtime_error("boom");
    });
    // The throw comes before the message is passed on, so the result is 0 and not the procedure's
    // 100, and the window lives on.
    EXPECT_EQ(sys->SendMessage(form, kProbe), 0);
    EXPECT_TRUE(sys->IsWindow(form));
}

}  // namespace
}  // namespace vyx::platform::ui::testing
