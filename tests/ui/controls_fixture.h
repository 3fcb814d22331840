// A headless window system with a scripted desktop and one active form.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/draw/color.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::ui::testing {

// Gives each test its own window system over a headless host, a scripted desktop installed through
// ScopedDesktop, and a shown 400 by 300 form. The form's window procedure records WM_COMMAND and
// WM_ENABLE before the default handling, and Commands counts the recorded commands of one id.
// Members are destroyed in reverse order, so scoped goes before desktop and sys before host; keep
// each below what it refers to.
class ControlsTest : public ::testing::Test {
protected:
    HeadlessHost host;
    std::unique_ptr<WindowSystem> sys = std::make_unique<WindowSystem>(host);
    HeadlessDesktop desktop;
    ScopedDesktop scoped{desktop};
    std::vector<std::pair<MessageId, WParam>> formMessages;
    Hwnd form = 0;

    void SetUp() override {
        sys->RegisterClass({"TestForm", 0, {}, 0xFFF0F0F0u});
        CreateParams p;
        p.className = "TestForm";
        p.style = WS_POPUP;
        p.x = 100, p.y = 100, p.width = 400, p.height = 300;
        WindowSystem* s = sys.get();
        p.proc = [this, s](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
            if (m == WM_COMMAND || m == WM_ENABLE) formMessages.emplace_back(m, w);
            return s->DefWindowProc(h, m, w, l);
        };
        form = sys->CreateWindow(p);
        sys->ShowWindow(form, SW_SHOW);
        sys->DoEvents();
    }
    void TearDown() override { sys->DoEvents(); }

    // The first visible top-level window of a class.
    Hwnd FindTop(const std::string& cls) const {
        for (Hwnd h : sys->TopLevelWindows())
            if (sys->ClassName(h) == cls && sys->IsVisible(h)) return h;
        return 0;
    }
    int Commands(int id) const {
        int n = 0;
        // The low word of wParam is the control's id; the notification code in the high word is
        // not looked at.
        for (auto& [m, w] : formMessages) n += (m == WM_COMMAND && LoWord(w) == id) ? 1 : 0;
        return n;
    }
};

}  // namespace vyx::platform::ui::testing
