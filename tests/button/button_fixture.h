// A run-mode form on a headless window system with a scripted desktop, and
// buttons on it whose events are written to one log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/button/ctl_button.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace vyx::controls::testing {

namespace ui = platform::ui;

// Runs ctlButton objects against a headless host and records what they raise. Input goes in
// through the host, DoEvents delivers it, and the handlers connected by Watch append one string
// per event to the shared log. A test calls Add, then ShowForm to activate the form and drop the
// set-up noise, then the pointer helpers, and compares the log. Members die in reverse order of
// declaration, so the host, window system and desktop outlive the form and buttons.
class ButtonTest : public ::testing::Test {
protected:
    // Declared first so that it is destroyed last: the handlers write to it for as long as a
    // button exists.
    std::vector<std::string> log;
    ui::HeadlessHost host;
    std::unique_ptr<ui::WindowSystem> sys = std::make_unique<ui::WindowSystem>(host);
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scoped{desktop};
    std::unique_ptr<ui::Form> form = std::make_unique<ui::Form>();
    std::vector<std::unique_ptr<ctlButton>> buttons;

    // The form's client area starts at screen (100, 100); positions in pixels.
    void SetUp() override {
        ASSERT_TRUE(form->Create("窗体", 100, 100, 400, 300));
        form->SetScaleMode(ui::ScaleMode::Pixels);
    }
    void TearDown() override {
        // Buttons go before the form they were created on. Both calls also work when a test has
        // already emptied them.
        buttons.clear();
        form.reset();
    }

    // A button loaded from `bag` (run mode unless told otherwise), its events logged.
    ctlButton& Add(int x, int y, int w = 80, int h = 30, const ui::PropertyBag& bag = {}, ui::Hwnd container = 0,
                   bool userMode = true) {
        auto b = std::make_unique<ctlButton>();
        const std::string name = "btn" + std::to_string(buttons.size());
        // Set before Create and Load, so that both run in the wanted mode.
        b->Ambient().UserMode = userMode;
        b->Create(container ? container : form->hWnd(), form.get(), name, static_cast<float>(x),
                  static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
        // The first button logs bare names and later ones a prefix, so the second gives
        // "btn1.Click". Connecting before Load also catches events raised while loading.
        Watch(*b, buttons.empty() ? "" : name + ".");
        b->Load(bag);
        buttons.push_back(std::move(b));
        // The vector holds pointers, so this reference survives later calls of Add, but not
        // buttons.clear().
        return *buttons.back();
    }
    // Shows and activates the form, then forgets what that logged.
    void ShowForm() {
        form->Show();
        sys->SetActiveWindow(form->hWnd());
        // Activation must be delivered before the clear, or its events would turn up in the test's
        // log.
        sys->DoEvents();
        log.clear();
        for (auto& b : buttons) b->ClearRedrawRequests();
    }
    // Screen point of a button's client point.
    ui::Point At(const ctlButton& b, int x = 5, int y = 5) const { return sys->ClientToScreen(b.hWnd(), {x, y}); }
    void MoveTo(ui::Point p) {
        host.MoveMouse(p.x, p.y);
        sys->DoEvents();
    }
    void Press(ui::MouseButton mb = ui::MouseButton::Left) {
        host.Press(mb);
        sys->DoEvents();
    }
    void Release(ui::MouseButton mb = ui::MouseButton::Left) {
        host.Release(mb);
        sys->DoEvents();
    }
    void ClickOn(const ctlButton& b, ui::MouseButton mb = ui::MouseButton::Left) {
        // The move comes first because a left press raises MouseDown only once the button has seen
        // the pointer enter.
        MoveTo(At(b));
        Press(mb);
        Release(mb);
    }

    void Watch(ctlButton& b, const std::string& prefix) {
        // The prefix is captured by value, since the handlers outlive this call.
        auto add = [this, prefix](std::string s) { log.push_back(prefix + s); };
        auto mouse = [add](const char* name) {
            // Coordinates are dropped: a plain left press reads "MouseDown(1,0)".
            return [add, name](std::int16_t button, std::int16_t shift, float, float) {
                add(std::string(name) + "(" + std::to_string(button) + "," + std::to_string(shift) + ")");
            };
        };
        b.Click.Connect([add] { add("Click"); });
        b.DblClick.Connect([add] { add("DblClick"); });
        b.MouseEnter.Connect([add] { add("MouseEnter"); });
        b.MouseMove.Connect(mouse("MouseMove"));
        b.MouseLeave.Connect([add] { add("MouseLeave"); });
        b.MouseDown.Connect(mouse("MouseDown"));
        b.MouseUp.Connect(mouse("MouseUp"));
        b.MouseWheel.Connect([add](std::int16_t d) { add("MouseWheel(" + std::to_string(d) + ")"); });
        b.MouseActivate.Connect([add] { add("MouseActivate"); });
        b.KeyPress.Connect([add](std::int16_t k) { add("KeyPress(" + std::to_string(k) + ")"); });
        b.KeyUp.Connect([add](std::int16_t k, std::int16_t s) {
            add("KeyUp(" + std::to_string(k) + "," + std::to_string(s) + ")");
        });
        b.ValueChange.Connect([add] { add("ValueChange"); });
        b.CaptionChange.Connect([add] { add("CaptionChange"); });
        b.SelectedChange.Connect([add] { add("SelectedChange"); });
        b.StatusEvent.Connect([add](const std::string& s) { add("Status:" + s); });
        b.WindowActivated.Connect([add](bool a) { add(std::string("WindowActivated(") + (a ? "1" : "0") + ")"); });
    }
    // The log without the mouse moves.
    std::vector<std::string> LogWithoutMoves() const {
        std::vector<std::string> r;
        for (auto& s : log)
            if (s.find("MouseMove") == std::string::npos) r.push_back(s);
        return r;
    }
};

}  // namespace vyx::controls::testing
