/*
 * Tests a message box that is moved and given an icon at the moment it is activated. MsgBoxEx
 * installs an activation hook and calls the platform box, which the fixture replaces with a
 * function that creates windows in a headless window system and calls the hook by hand. That
 * function stores what it saw in the fixture's members, and the tests compare them after MsgBoxEx
 * has returned.
 */
#include <gtest/gtest.h>

#include "app/msgbox_ex.h"
#include "app/program_state.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace {

namespace ui = vyx::platform::ui;

TEST(CentredPlacement, WorkedNumbers) {
    // A box 301 wide over an owner from 100 to 500: half 150, centre 300, left 150.
    auto at = modMsgBoxEx::CentredPlacement({0, 0, 301, 101}, {100, 50, 500, 351}, -1, -1);
    EXPECT_EQ(at.left, 150);
    EXPECT_EQ(at.top, 150);  // half 50 (50.5 to even), centre 200 (150.5 to even)
    // -1 asks for centring on that axis, and each axis is decided separately. 7 is taken as it is,
    // while the top is computed: centre 200 less half of 100 gives 150.
    auto given = modMsgBoxEx::CentredPlacement({0, 0, 300, 100}, {100, 50, 500, 350}, 7, -1);
    EXPECT_EQ(given.left, 7);
    EXPECT_EQ(given.top, 150);
}

class MessageBox : public ::testing::Test {
protected:
    void SetUp() override {
        windows_.RegisterClass({"#32770", 0, {}, 0xFFF0F0F0u});
        windows_.RegisterClass({"ToolWin", 0, {}, 0xFFF0F0F0u});
        // Stands in for the icon control of the box. Its procedure notes the handle sent with
        // STM_SETICON and passes every message on to the default handling.
        windows_.RegisterClass({"Static", 0,
                                [this](ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l) -> ui::LResult {
                                    if (m == modMsgBoxEx::STM_SETICON) iconSet_ = static_cast<std::intptr_t>(w);
                                    return windows_.DefWindowProc(h, m, w, l);
                                },
                                0xFFF0F0F0u});
        ui::CreateParams owner;
        owner.className = "ToolWin";
        owner.style = ui::WS_POPUP | ui::WS_VISIBLE;
        owner.x = 100;
        owner.y = 100;
        owner.width = 400;
        owner.height = 300;
        owner_ = windows_.CreateWindow(owner);
        // The platform box: a dialog-class window owned by the active window,
        // activated after a tool window was.
        modMsgBoxEx::SetPlatformMessageBox([this](const std::string& prompt, std::uint32_t style,
                                                  const std::string& title) {
            seen_ = {prompt, title};
            style_ = style;
            ui::CreateParams tool;
            tool.className = "ToolWin";
            tool.x = 5;
            tool.y = 5;
            tool.width = 50;
            tool.height = 50;
            ui::Hwnd other = windows_.CreateWindow(tool);
            // A window of another class becomes active first. The hook must neither move it nor
            // remove itself, or the real box would be missed.
            modMsgBoxEx::ActivationHookProc(modMsgBoxEx::kHookActivate, other);
            toolRect_ = windows_.WindowRect(other);
            // Has to be read while the box is still open, because the hook is gone once MsgBoxEx
            // returns.
            hookAfterTool_ = modMsgBoxEx::HookInstalled();
            ui::CreateParams box;
            box.className = "#32770";
            box.owner = owner_;
            box.x = 0;
            box.y = 0;
            // The odd width makes half the box 100.5, which brings the rounding to even into play.
            box.width = 201;
            box.height = 100;
            box_ = windows_.CreateWindow(box);
            ui::CreateParams icon;
            icon.className = "Static";
            icon.style = ui::WS_CHILD;
            icon.parent = box_;
            icon.width = 32;
            icon.height = 32;
            // The icon child must exist before the box is activated, since that is when the hook
            // looks for it.
            windows_.CreateWindow(icon);
            // A hook code other than activation must change nothing, so that the next call still
            // does the work.
            modMsgBoxEx::ActivationHookProc(3, box_);  // not an activation
            modMsgBoxEx::ActivationHookProc(modMsgBoxEx::kHookActivate, box_);
            boxRect_ = windows_.WindowRect(box_);
            // This answer must come out of MsgBoxEx unchanged.
            return 6;
        });
    }
    // The installed function captures this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { modMsgBoxEx::SetPlatformMessageBox({}); }

    // Declared before windows_, which is constructed with it and is destroyed first.
    ui::HeadlessHost host_;
    ui::WindowSystem windows_{host_};
    ui::Hwnd owner_ = 0;
    ui::Hwnd box_ = 0;
    std::pair<std::string, std::string> seen_;
    std::uint32_t style_ = 0;
    ui::Rect boxRect_;
    ui::Rect toolRect_;
    bool hookAfterTool_ = false;
    std::intptr_t iconSet_ = 0;
};

TEST_F(MessageBox, CentredOverItsOwnerWithTheVariantTitle) {
    EXPECT_EQ(modMsgBoxEx::MsgBoxEx("问题\r\n第二行", 36, "VYX", -1, -1, 0), 6);
    EXPECT_EQ(seen_.first, "问题\r\n第二行");
    EXPECT_EQ(seen_.second, "VYX");
    EXPECT_EQ(style_, 36u);
    // Owner 100..500 × 100..400; box 201 × 100: half 100 (100.5 to even), 50.
    EXPECT_EQ(boxRect_, (ui::Rect{200, 200, 401, 300}));
    // The tool window activated first was left alone and the hook stayed.
    EXPECT_EQ(toolRect_, (ui::Rect{5, 5, 55, 55}));
    EXPECT_TRUE(hookAfterTool_);
    EXPECT_FALSE(modMsgBoxEx::HookInstalled());
    EXPECT_EQ(iconSet_, 0);
}

TEST_F(MessageBox, GivenPositionAndIcon) {
    modMsgBoxEx::MsgBoxEx("x", 0, "t", 30, -1, 0x1234);
    EXPECT_EQ(boxRect_.left, 30);
    // The owner's vertical centre is 250 and half the box 50, so the top is still centred at 200
    // while the left is given.
    EXPECT_EQ(boxRect_.top, 200);
    EXPECT_EQ(style_, 0x40u);  // laid out with an icon so the picture can be replaced
    EXPECT_EQ(iconSet_, 0x1234);
}

TEST_F(MessageBox, DefaultTitleIsTheProgramTitle) {
    // A copy, not a reference, so the whole program state can be put back at the end.
    auto saved = modMain::Program();
    modMain::Program().DisplayName = "VYX Audio";
    modMsgBoxEx::MsgBoxEx("x", 0, "DEFAULT_TO_APP_TITLE", -1, -1, 0);
    EXPECT_EQ(seen_.second, "VYX Audio");
    // The placeholder is compared with case; in lower case it is an ordinary title.
    modMsgBoxEx::MsgBoxEx("x", 0, "default_to_app_title", -1, -1, 0);
    EXPECT_EQ(seen_.second, "default_to_app_title");
    modMain::Program() = saved;
}

TEST_F(MessageBox, BoxWithoutOwnerIsCentredOnTheWorkArea) {
    host_.SetWorkArea({0, 0, 1000, 800});
    // Replaces the fixture's function with one whose box has no owner. Its position then comes
    // from the work area: 500 - 100 = 400 and 400 - 50 = 350.
    modMsgBoxEx::SetPlatformMessageBox([this](const std::string&, std::uint32_t, const std::string&) {
        ui::CreateParams box;
        box.className = "#32770";
        box.width = 200;
        box.height = 100;
        box_ = windows_.CreateWindow(box);
        modMsgBoxEx::ActivationHookProc(modMsgBoxEx::kHookActivate, box_);
        boxRect_ = windows_.WindowRect(box_);
        return 1;
    });
    EXPECT_EQ(modMsgBoxEx::MsgBoxEx("x", 48, "VYX", -1, -1, 0), 1);
    EXPECT_EQ(boxRect_, (ui::Rect{400, 350, 600, 450}));
}

}  // namespace
