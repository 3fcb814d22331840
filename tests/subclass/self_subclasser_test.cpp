// The shared window-message hook: tables, holes, ALL_MESSAGES, record reuse,
// removal during dispatch, owners ending in any order, the single-instance form.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/self_subclasser.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace vyx::controls {
namespace {

using namespace vyx::platform::ui;

// The three values must stay consecutive, because the window procedure of the fixture recognises
// them by the range kA to kC.
constexpr MessageId kA = WM_USER + 1, kB = WM_USER + 2, kC = WM_USER + 3;

// One handler call as it came in. The result is copied before the handler changes it, so an
// after-call of kA holds 40 although SendMessage returns 41.
struct Call {
    bool before;
    Hwnd h;
    MessageId m;
    LResult ret;
};

// Gives each test a window whose own procedure answers kA to kC with 40 and writes "P". Owners
// that share the trace add their letters to the same string, which then shows the order of the
// calls.
class SubclassTest : public ::testing::Test {
protected:
    HeadlessHost host;
    WindowSystem sys{host};
    Hwnd form = 0;
    std::string trace;  // "P" for each call of the window's own procedure
    void SetUp() override {
        sys.RegisterClass({"Plain", 0, {}, 0xFF000000u});
        CreateParams p;
        p.className = "Plain";
        p.style = WS_POPUP | WS_VISIBLE;
        p.width = 100, p.height = 100;
        p.proc = [this](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
            if (m >= kA && m <= kC) {
                trace += "P";
                // 40 tells the sources of a result apart: 40 is the window's untouched answer, 41
                // has passed one after-call of an Owner, and 7 comes from an Owner that handled
                // the message itself.
                return 40;
            }
            return sys.DefWindowProc(h, m, w, l);
        };
        form = sys.CreateWindow(p);
    }
};

// An owner recording what reaches its handler.
struct Owner {
    std::vector<Call> calls;
    std::string* trace = nullptr;
    char name = 'o';
    bool handleBefore = false;
    // The handler captures this, so an Owner must stay at its address; tests that need several
    // keep them behind unique_ptr. As the last member the hook is destroyed first, while the
    // fields its handler writes to still exist.
    SelfSubclasser hook{[this](bool before, bool& handled, LResult& ret, Hwnd& h, MessageId& m, WParam&, LParam&) {
        calls.push_back({before, h, m, ret});
        // Subtracting 32 turns a lower-case ASCII letter into its capital: 'o' (111) becomes 'O'
        // (79). Capitals thus mark before-calls and small letters after-calls.
        if (trace) *trace += before ? static_cast<char>(name - 32) : name;
        if (before && handleBefore) {
            handled = true;
            ret = 7;
        }
        if (!before) ret += 1;
    }};
    int Count(MessageId m, bool before) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const Call& c) { return c.m == m && c.before == before; }));
    }
};

TEST_F(SubclassTest, TablesHolesAndAllMessages) {
    struct Row {
        const char* what;
        std::vector<std::pair<char, MessageId>> ops;  // '+' add, '-' remove (after table)
        std::vector<MessageId> table;                 // the after table afterwards
        // Counts the slots in use with the holes included: after adding kA and kB and removing kA
        // it is still 2, with 0 in the first slot. -1 stands for all messages.
        std::int32_t count;
    };
    const std::vector<Row> rows = {
        {"twice leaves one entry", {{'+', kA}, {'+', kA}}, {kA}, 1},
        {"removal leaves a hole", {{'+', kA}, {'+', kB}, {'-', kA}}, {0, kB}, 2},
        {"the next message fills the hole", {{'+', kA}, {'+', kB}, {'-', kA}, {'+', kC}}, {kC, kB}, 2},
        {"a missing message is ignored", {{'+', kA}, {'-', kC}}, {kA}, 1},
        {"ALL_MESSAGES sets -1", {{'+', kA}, {'+', ALL_MESSAGES}}, {kA}, -1},
        {"removing ALL_MESSAGES empties", {{'+', kA}, {'+', ALL_MESSAGES}, {'-', ALL_MESSAGES}}, {}, 0},
    };
    // A fresh Owner for each row starts with no records, and its end detaches the window again, so
    // every attach returns index 0.
    for (const Row& row : rows) {
        Owner o;
        ASSERT_EQ(o.hook.AttachSubclass(form), 0) << row.what;
        for (auto [op, m] : row.ops) {
            if (op == '+') o.hook.AddSubclassMessage(form, m, MSG_AFTER);
            else o.hook.RemoveSubclassMessage(form, m, MSG_AFTER);
        }
        const SubclassRecord& r = o.hook.Records().at(0);
        EXPECT_EQ(r.afterCount, row.count) << row.what;
        // With -1 the count no longer describes the table, so the table is compared only for real
        // counts.
        if (row.count >= 0) {
            EXPECT_EQ(r.afterTable, row.table) << row.what;
        }
        EXPECT_EQ(r.beforeCount, 0) << row.what;
    }
}

// The trace shows on which side of the window's procedure the handler ran, and the returned value
// shows whether it changed the result.
TEST_F(SubclassTest, OnlyRegisteredMessagesReachTheHandlerBeforeOrAfter) {
    Owner o;
    o.trace = &trace;
    o.hook.AttachSubclass(form);
    o.hook.AddSubclassMessage(form, kA, MSG_AFTER);
    o.hook.AddSubclassMessage(form, kB, MSG_BEFORE);
    o.hook.AddSubclassMessage(form, kC, MSG_BEFORE_AND_AFTER);
    EXPECT_EQ(sys.SendMessage(form, kA), 41) << "after: the handler sees and changes the result";
    EXPECT_EQ(trace, "Po");
    trace.clear();
    // The before-call leaves handled false, so the procedure runs and its 40 comes back; only
    // after-calls add 1.
    EXPECT_EQ(sys.SendMessage(form, kB), 40);
    EXPECT_EQ(trace, "OP");
    trace.clear();
    EXPECT_EQ(sys.SendMessage(form, kC), 41);
    EXPECT_EQ(trace, "OPo");
    // One call for kA, one for kB and two for kC, which is registered on both sides.
    ASSERT_EQ(o.calls.size(), 4u);
    EXPECT_EQ(o.calls[0].ret, 40) << "an after-call holds the previous procedure's result";
    trace.clear();
    o.calls.clear();
    sys.SendMessage(form, WM_USER + 50);
    EXPECT_TRUE(o.calls.empty()) << "an unregistered message never reaches the owner";
    // Handled in the before-call: the window's procedure does not run.
    o.handleBefore = true;
    trace.clear();
    // The 7 set by the handler becomes the result of SendMessage, and the missing "P" proves that
    // the message stopped there.
    EXPECT_EQ(sys.SendMessage(form, kB), 7);
    EXPECT_EQ(trace, "O");
}

// Neither message is added by its own number, so both can reach the handler only through
// ALL_MESSAGES. Removing it silences the hook although the window stays attached.
TEST_F(SubclassTest, AllMessagesAndItsRemoval) {
    Owner o;
    o.hook.AttachSubclass(form);
    o.hook.AddSubclassMessage(form, ALL_MESSAGES, MSG_AFTER);
    sys.SendMessage(form, kA);
    sys.SendMessage(form, WM_USER + 60);
    EXPECT_EQ(o.Count(kA, false), 1);
    EXPECT_EQ(o.Count(WM_USER + 60, false), 1);
    o.hook.RemoveSubclassMessage(form, ALL_MESSAGES, MSG_AFTER);
    o.calls.clear();
    sys.SendMessage(form, kA);
    EXPECT_TRUE(o.calls.empty());
}

// Compares the window's hook count with the one taken at the start, and follows one owner's
// records through attach, detach and reuse.
TEST_F(SubclassTest, DetachRestoresTheWindowAndTheRecordIsReused) {
    const std::size_t hooksBefore = sys.HookCount(form);
    Owner o;
    o.trace = &trace;
    EXPECT_EQ(o.hook.AttachSubclass(form), 0);
    o.hook.AddSubclassMessage(form, kA);
    EXPECT_EQ(sys.HookCount(form), hooksBefore + 1);
    o.hook.DetachSubclass(form);
    EXPECT_EQ(sys.HookCount(form), hooksBefore);
    EXPECT_EQ(sys.SendMessage(form, kA), 40);
    EXPECT_EQ(trace, "P") << "the window behaves as before the attach";
    // Detaching clears the handle but keeps the record in the list. The next attach takes index 0
    // again and the size stays 1.
    EXPECT_EQ(o.hook.Records().at(0).hWnd, 0);
    EXPECT_EQ(o.hook.AttachSubclass(form), 0) << "the freed record is reused";
    EXPECT_EQ(o.hook.Records().size(), 1u);
    // Index 0 is in use now, so the same window gets a further record. The single-instance form
    // refuses this with -1.
    EXPECT_EQ(o.hook.AttachSubclass(form), 1) << "a second record for the same window";
    o.hook.DetachSubclass(12345);  // no record: nothing
    Owner never;
    never.hook.DetachAllSubclasses();
    EXPECT_TRUE(never.hook.Records().empty());
    // Ends both records of the window at once, which brings the hook count back to its starting
    // value.
    o.hook.DetachAllSubclasses();
    EXPECT_EQ(o.hook.AttachedCount(), 0);
    EXPECT_EQ(sys.HookCount(form), hooksBefore);
    EXPECT_EQ(o.hook.AttachSubclass(0), -1);
}

// Whichever owner ends first, in the middle of the chain or at either end, the others must still
// be called. After-calls run in the order of attaching, so all three together would give "Pabc".
TEST_F(SubclassTest, ThreeOwnersEndInEveryOrder) {
    // next_permutation stops after the last sorted order, so the list has to start ascending for
    // all six orders to be tried.
    std::vector<int> order = {0, 1, 2};
    do {
        std::vector<std::unique_ptr<Owner>> owners;
        for (char n : {'a', 'b', 'c'}) {
            auto o = std::make_unique<Owner>();
            o->name = n;
            o->trace = &trace;
            o->hook.AttachSubclass(form);
            o->hook.AddSubclassMessage(form, kA);
            owners.push_back(std::move(o));
        }
        std::string alive = "abc";
        for (int k : order) {
            owners[static_cast<std::size_t>(k)].reset();  // the destructor detaches
            alive.erase(alive.find(static_cast<char>('a' + k)), 1);
            trace.clear();
            sys.SendMessage(form, kA);
            // For the order 1, 0, 2 the traces are "Pac", "Pc" and "P".
            EXPECT_EQ(trace, "P" + alive);
        }
        EXPECT_EQ(sys.HookCount(form), 0u);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(SubclassTest, OwnerEndingInsideItsHandlerOrAnotherOwnersHandler) {
    // Owner 2 (outermost) destroys owner 1 and then itself while kA passes.
    auto first = std::make_unique<Owner>();
    // This owner gets no trace, so a "P" in the trace can come only from the window's procedure.
    first->hook.AttachSubclass(form);
    first->hook.AddSubclassMessage(form, kA, MSG_BEFORE_AND_AFTER);
    std::unique_ptr<SelfSubclasser> second;
    int secondCalls = 0;
    // The handler destroys the very object that is calling it. It therefore does nothing after the
    // reset, and the dispatch has to finish without that object.
    second = std::make_unique<SelfSubclasser>(
        [&](bool before, bool&, LResult&, Hwnd&, MessageId&, WParam&, LParam&) {
            ++secondCalls;
            if (before) {
                first.reset();
                second.reset();
            }
        });
    // Attached last, this hook sees the before-phase first, so the first owner is gone before its
    // turn comes.
    second->AttachSubclass(form);
    second->AddSubclassMessage(form, kA, MSG_BEFORE_AND_AFTER);
    // 41 would mean that the after-call of the destroyed first owner had still run.
    EXPECT_EQ(sys.SendMessage(form, kA), 40);
    EXPECT_EQ(trace, "P") << "the window's own procedure still runs";
    EXPECT_EQ(secondCalls, 1) << "a hook removed during dispatch is not called after";
    EXPECT_EQ(sys.HookCount(form), 0u);
}

// The window goes away while the hook is still attached. The owner gets WM_DESTROY once, and a
// later detach for the dead handle must still clear the record.
TEST_F(SubclassTest, DestroyedWindowThenDetachIsQuiet) {
    Owner o;
    CreateParams p;
    p.className = "Plain";
    p.style = WS_POPUP;
    Hwnd w = sys.CreateWindow(p);
    o.hook.AttachSubclass(w);
    o.hook.AddSubclassMessage(w, WM_DESTROY);
    sys.DestroyWindow(w);
    EXPECT_EQ(o.Count(WM_DESTROY, false), 1);
    o.hook.DetachAllSubclasses();
    EXPECT_EQ(o.hook.AttachedCount(), 0);
}

// A function counts as available only together with its library: TrackMouseEvent is found in
// User32 but not in Comctl32.
TEST(SubclassApi, MouseTrackingFunctionsAndTheTestSwitch) {
    EXPECT_TRUE(SelfSubclasser::IsApiAvailable("TrackMouseEvent", "User32"));
    EXPECT_TRUE(SelfSubclasser::IsApiAvailable("_TrackMouseEvent", "comctl32"));
    EXPECT_FALSE(SelfSubclasser::IsApiAvailable("TrackMouseEvent", "Comctl32"));
    EXPECT_FALSE(SelfSubclasser::IsApiAvailable("Nothing", "User32"));
    // The switch is static and applies to the whole process, so it must be turned off again before
    // other tests run.
    SelfSubclasser::SetMouseTrackingUnavailableForTests(true);
    EXPECT_FALSE(SelfSubclasser::IsApiAvailable("TrackMouseEvent", "User32"));
    SelfSubclasser::SetMouseTrackingUnavailableForTests(false);
}

// In this form the flag 1 means before and 2 means after, a window can be attached only once, and
// failures are reported as text that starts with the given name.
TEST_F(SubclassTest, SingleInstanceFormSwapsMasksAndReportsFailures) {
    // Declared ahead of the hook, which writes to the log and the counters by reference, so they
    // outlive it.
    std::vector<std::string> log;
    int before = 0, after = 0;
    SelfSubclasser hook(
        [&](bool b, bool&, LResult&, Hwnd&, MessageId&, WParam&, LParam&) { (b ? before : after)++; },
        {true, "clsPrevInstance", [&](std::string_view s) { log.emplace_back(s); }});
    EXPECT_EQ(hook.AttachSubclass(999), -1);
    EXPECT_EQ(hook.AttachSubclass(form), 0);
    EXPECT_EQ(hook.AttachSubclass(form), -1);
    hook.AddSubclassMessage(form, kA, 2);  // 2 = after in this form
    sys.SendMessage(form, kA);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(before, 0);
    hook.AddSubclassMessage(form, kB, 1);  // 1 = before
    sys.SendMessage(form, kB);
    EXPECT_EQ(before, 1);
    // kA already fills one slot of the after table, so of these MSG_ENTRIES additions the last
    // finds no room. That gives exactly one overflow line, and the count stays at its limit.
    for (MessageId m = 0x500; m < 0x500 + MSG_ENTRIES; ++m) hook.AddSubclassMessage(form, m, 2);
    EXPECT_EQ(hook.Records().at(0).afterCount, MSG_ENTRIES);
    hook.RemoveSubclassMessage(form, 0x7777, 2);
    const std::vector<std::string> expect = {
        "clsPrevInstance.ssc_Subclass: Invalid window handle",
        "clsPrevInstance.ssc_Subclass: Window handle is already subclassed",
        "clsPrevInstance.zAddMsg: Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
        "ALL_MESSAGES instead of specific message values",
        "clsPrevInstance.zDelMsg: Message &H7777 not found in table",
    };
    // Comparing the whole log also proves that the successful calls wrote nothing and that each
    // failure was reported once, in order.
    EXPECT_EQ(log, expect);
}

}  // namespace
}  // namespace vyx::controls
