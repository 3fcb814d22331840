// A headless window system with a form in pixels, a recorder of event
// names, and mouse messages sent straight to a control's window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace vyx::controls::testing {

namespace ui = platform::ui;

class SmallControlTest : public ::testing::Test {
protected:
    ui::HeadlessHost host;
    std::unique_ptr<ui::WindowSystem> sys = std::make_unique<ui::WindowSystem>(host);
    ui::Form form;
    std::vector<std::string> events;

    void SetUp() override {
        ASSERT_TRUE(form.Create("测试", 0, 0, 400, 300));
        form.SetScaleMode(ui::ScaleMode::Pixels);
        form.Show();
    }
    void TearDown() override { form.Unload(); }

    void Send(ui::Hwnd h, ui::MessageId m, ui::WParam w, int x, int y) {
        sys->SendMessage(h, m, w, ui::MakeLParam(x, y));
    }
    void Press(ui::Hwnd h, int x, int y) { Send(h, ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, x, y); }
    void Drag(ui::Hwnd h, int x, int y) { Send(h, ui::WM_MOUSEMOVE, ui::MK_LBUTTON, x, y); }
    void Lift(ui::Hwnd h, int x, int y) { Send(h, ui::WM_LBUTTONUP, 0, x, y); }
    // The colour reference of a pixel of a window's own surface.
    std::uint32_t At(ui::Hwnd h, int x, int y) { return ui::ColorRefFromPixel(sys->WindowSurface(h)->At(x, y)); }
};

}  // namespace vyx::controls::testing
