// The Button and Shift arguments the controls read from mouse messages: each
// message's own button, the held buttons of wParam, Shift and Ctrl from
// wParam and Alt from the key state only.
#include <gtest/gtest.h>

#include <cstdint>

#include "controls/common/mouse_arguments.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace vyx::controls {
namespace {

using namespace vyx::platform::ui;

TEST(MouseArguments, ButtonOfEachMessage) {
    struct Case {
        MessageId m;
        std::int16_t button;
    } cases[] = {
        {WM_LBUTTONDOWN, 1}, {WM_LBUTTONUP, 1}, {WM_LBUTTONDBLCLK, 1}, {WM_RBUTTONDOWN, 2}, {WM_RBUTTONUP, 2},
        {WM_RBUTTONDBLCLK, 2}, {WM_MBUTTONDOWN, 4}, {WM_MBUTTONUP, 4}, {WM_MBUTTONDBLCLK, 4}, {WM_MOUSEMOVE, 0},
        {WM_MOUSEWHEEL, 0}, {WM_KEYDOWN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MouseButtonOf(c.m), c.button) << c.m;
}

TEST(MouseArguments, HeldButtonsAndShiftFromTheMessageAltFromTheKeys) {
    HeadlessHost host;
    WindowSystem sys(host);
    EXPECT_EQ(HeldMouseButtons(0), 0);
    EXPECT_EQ(HeldMouseButtons(MK_LBUTTON | MK_MBUTTON), 5);
    EXPECT_EQ(HeldMouseButtons(MK_RBUTTON | MK_SHIFT | MK_CONTROL), 2) << "modifier bits are no buttons";
    EXPECT_EQ(MouseShiftState(&sys, 0), 0);
    EXPECT_EQ(MouseShiftState(&sys, MK_SHIFT | MK_LBUTTON), 1);
    EXPECT_EQ(MouseShiftState(&sys, MK_CONTROL), 2);
    host.KeyDown(VK_MENU);
    sys.DoEvents();
    ASSERT_TRUE(sys.GetKeyState(VK_MENU) & 0x8000);
    EXPECT_EQ(MouseShiftState(&sys, MK_SHIFT | MK_CONTROL), 7);
    EXPECT_EQ(MouseShiftState(nullptr, MK_SHIFT), 1) << "no window system, no Alt";
    host.KeyUp(VK_MENU);
    sys.DoEvents();
    EXPECT_EQ(MouseShiftState(&sys, MK_SHIFT), 1);
}

}  // namespace
}  // namespace vyx::controls
