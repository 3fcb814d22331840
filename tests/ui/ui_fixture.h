// A window system on a headless host, with a recorder for messages.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::ui::testing {

// One message exactly as a window procedure received it; `seen` keeps these in order of arrival.
struct Seen {
    Hwnd hwnd;
    MessageId msg;
    WParam w;
    LParam l;
};

class UiTest : public ::testing::Test {
protected:
    // Declared before the system: its teardown still records messages.
    std::vector<Seen> seen;
    // Must come before `sys`, which is built on it: members are destroyed in reverse order, so the
    // host outlives the window system.
    HeadlessHost host;
    std::unique_ptr<WindowSystem> sys = std::make_unique<WindowSystem>(host);

    void SetUp() override {
        sys->RegisterClass({"Plain", 0, {}, 0xFF000000u});
        sys->RegisterClass({"Dbl", CS_DBLCLKS, {}, 0xFF000000u});
    }
    // A procedure that records the messages in `watch` (all when empty).
    WindowProc Recorder(std::vector<MessageId> watch = {}) {
        // The procedure keeps the raw pointer because `sys.reset()` empties the smart pointer
        // before it deletes the system, and messages sent during that teardown still need
        // DefWindowProc. A recorder therefore belongs to the system that existed when it was made.
        WindowSystem* s = sys.get();
        return [this, s, watch](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
            if (watch.empty() || std::find(watch.begin(), watch.end(), m) != watch.end())
                seen.push_back({h, m, w, l});
            // Recording comes before the default handling, so messages sent from inside that
            // handling land later in `seen`.
            return s->DefWindowProc(h, m, w, l);
        };
    }
    // Without a procedure from Recorder the window leaves no trace in `seen`.
    Hwnd Top(int x, int y, int w, int h, std::string cls = "Plain", WindowProc proc = {}) {
        CreateParams p;
        p.className = std::move(cls);
        p.style = WS_POPUP | WS_VISIBLE;
        p.x = x, p.y = y, p.width = w, p.height = h;
        p.proc = std::move(proc);
        return sys->CreateWindow(p);
    }
    Hwnd Child(Hwnd parent, int x, int y, int w, int h, std::string cls = "Plain", WindowProc proc = {}) {
        CreateParams p;
        p.className = std::move(cls);
        p.style = WS_CHILD | WS_VISIBLE;
        p.parent = parent;
        p.x = x, p.y = y, p.width = w, p.height = h;
        p.proc = std::move(proc);
        return sys->CreateWindow(p);
    }
    // A child with WS_EX_LAYERED; its attributes are set by the caller.
    Hwnd LayeredChild(Hwnd parent, int x, int y, int w, int h) {
        CreateParams p;
        p.className = "Plain";
        p.style = WS_CHILD | WS_VISIBLE;
        p.exStyle = WS_EX_LAYERED;
        p.parent = parent;
        p.x = x, p.y = y, p.width = w, p.height = h;
        return sys->CreateWindow(p);
    }
    std::vector<MessageId> MessagesTo(Hwnd h) const {
        std::vector<MessageId> r;
        for (auto& s : seen)
            if (s.hwnd == h) r.push_back(s.msg);
        return r;
    }
    // Counts from the start of the test, creation messages included, unless the test clears `seen`
    // first.
    int Count(Hwnd h, MessageId m) const {
        int n = 0;
        for (auto& s : seen) n += (s.hwnd == h && s.msg == m) ? 1 : 0;
        return n;
    }
};

}  // namespace vyx::platform::ui::testing
