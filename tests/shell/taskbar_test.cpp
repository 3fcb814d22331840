// Taskbar-button progress, thumbnail buttons and window transparency.
#include <gtest/gtest.h>

#include "controls/small/taskbar.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/layered_attributes.h"

namespace vyx::controls {
namespace {

// Drives clsTaskBar against a headless host and desktop, so progress, thumbnail buttons and hooks
// can be checked without a real taskbar. SetUp creates one popup window whose procedure logs a
// message in `reached` and then hands it to DefWindowProc. The desktop object records what the
// taskbar was told, and the tests compare those records with the arguments they passed. Members
// are destroyed in reverse order, so `scoped` goes before the desktop it refers to, and the window
// system before its host.
class TaskbarTest : public ::testing::Test {
protected:
    std::vector<ui::MessageId> reached;  // before the system: its teardown still records
    ui::HeadlessHost host;
    std::unique_ptr<ui::WindowSystem> sys = std::make_unique<ui::WindowSystem>(host);
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scoped{desktop};
    ui::Hwnd win = 0;
    void SetUp() override {
        ui::CreateParams p;
        p.className = "STATIC";
        p.style = ui::WS_POPUP | ui::WS_VISIBLE;
        p.width = 100, p.height = 100;
        p.proc = [this](ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l) {
            reached.push_back(m);
            return sys->DefWindowProc(h, m, w, l);
        };
        win = sys->CreateWindow(p);
    }
};

TEST_F(TaskbarTest, ProgressStatesAndValues) {
    clsTaskBar tb;
    EXPECT_TRUE(tb.IsWindows7());
    EXPECT_EQ(tb.SetProgressState(win, 2), 0);
    EXPECT_EQ(tb.SetProgressValue(win, 30, 100), 0);
    // 30 of 100 is stored as the fraction 0.3; the flag beside it says whether progress is shown.
    EXPECT_EQ(desktop.progress[win], (std::pair<double, bool>{0.3, true}));
    tb.SetProgressState(win, 1);
    EXPECT_EQ(desktop.progress[win], (std::pair<double, bool>{0.3, true})) << "indeterminate keeps the last value";
    tb.SetProgressState(win, 0);
    EXPECT_FALSE(desktop.progress[win].second) << "state 0 hides";
    // The result is held at 1.0, since 4294967295 / 100 is far above a full bar. Setting a value
    // also shows the bar again after state 0.
    tb.SetProgressValue(win, -1, 100);  // 2^32 - 1 of 100
    EXPECT_EQ(desktop.progress[win], (std::pair<double, bool>{1.0, true}));
    tb.SetProgressValue(win, 50, -1);   // 50 of 2^32 - 1
    EXPECT_LT(desktop.progress[win].first, 1e-6);
    // A total of 0 must give an empty bar, not the result of a division by zero.
    tb.SetProgressValue(win, 5, 0);
    EXPECT_EQ(desktop.progress[win].first, 0.0);
}

TEST_F(TaskbarTest, ThumbnailButtonsOnceWithClicksPassedOn) {
    clsTaskBar tb;
    // Counts 0 and 8 return 0 just as an accepted count does, so only ButtonsWindow tells refusal
    // from success.
    EXPECT_EQ(tb.ThumbBarAddButtons(win, 0, {}), 0);
    EXPECT_EQ(tb.ThumbBarAddButtons(win, 8, {}), 0);
    EXPECT_EQ(tb.ButtonsWindow(), 0) << "refused counts hook nothing";
    // One icon for three buttons: the missing icons are filled up with 0.
    EXPECT_EQ(tb.ThumbBarAddButtons(win, 3, {11}), 0);
    EXPECT_EQ(tb.Buttons(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 11}, {1, 0}, {2, 0}}));
    ASSERT_EQ(desktop.taskbarCalls.size(), 1u);
    EXPECT_EQ(desktop.taskbarCalls[0].args, (std::vector<std::int64_t>{11, 0, 0}));
    ui::Hwnd other = win + 1000;
    EXPECT_EQ(tb.ThumbBarAddButtons(other, 2, {}), 0);
    EXPECT_EQ(tb.ButtonsWindow(), win) << "a second call changes nothing";

    std::vector<int> pressed;
    tb.ButtonPressed.Connect([&](std::int16_t& i) { pressed.push_back(i); });
    // Creating the window and adding buttons may already have logged messages, so the log starts
    // afresh.
    reached.clear();
    // The low word is the button index 2; the high word 0x1800 marks a thumbnail click.
    sys->SendMessage(win, ui::WM_COMMAND, ui::MakeWParam(2, 0x1800), 0);
    sys->SendMessage(win, ui::WM_COMMAND, ui::MakeWParam(2, 0), 0);  // a menu command
    EXPECT_EQ(pressed, std::vector<int>{2});
    EXPECT_EQ(reached, (std::vector<ui::MessageId>{ui::WM_COMMAND, ui::WM_COMMAND})) << "every message goes on";

    tb.SetOverlayIcon(win, 5, "转换中");
    tb.SetThumbnailClip(win, 1, 2, 3, 4);
    tb.SetThumbnailTooltip(win, "提示");
    // Buttons, overlay, clip and tooltip make four, so the refused second ThumbBarAddButtons
    // recorded nothing.
    ASSERT_EQ(desktop.taskbarCalls.size(), 4u);
    EXPECT_EQ(desktop.taskbarCalls[2].args, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(desktop.taskbarCalls[3].text, "提示");
}

TEST_F(TaskbarTest, ReleaseRemovesTheHook) {
    {
        // The inner scope ends the object's life between the two hook counts.
        clsTaskBar tb;
        tb.ThumbBarAddButtons(win, 1, {});
        EXPECT_EQ(sys->HookCount(win), 1u);
    }
    EXPECT_EQ(sys->HookCount(win), 0u);
}

TEST_F(TaskbarTest, TransparencyInPercent) {
    EXPECT_EQ(clsTaskBar::HowTransparent(win), 100) << "never layered";
    EXPECT_EQ(clsTaskBar::MakeTransparent(win, 150, false), 0);
    EXPECT_FALSE(clsTaskBar::IsTransparent(win)) << "150 is opaque";
    EXPECT_EQ(clsTaskBar::MakeTransparent(win, 50, false), 0);
    auto a = ui::GetLayeredAttributes(*sys, win);
    ASSERT_TRUE(a);
    // 50 percent of 255 is 127.5, cut to 127. Reading back gives 127 / 255 = 49.8 percent, which
    // has to round up to 50.
    EXPECT_EQ(a->alpha, 127);
    EXPECT_EQ(clsTaskBar::HowTransparent(win), 50);
    EXPECT_EQ(clsTaskBar::MakeTransparent(win, 50, true), 0) << "already there";
    EXPECT_EQ(clsTaskBar::MakeTransparent(win, 40, false), 0);
    EXPECT_EQ(clsTaskBar::MakeTransparent(win, 100, true), 0);
    EXPECT_FALSE(clsTaskBar::IsTransparent(win)) << "faded up and made opaque";
    EXPECT_EQ(clsTaskBar::MakeTransparent(0, 50, false), 2) << "no window";

    clsTaskBar tb;
    // Without a window the setters are ignored and the getters return their resting values.
    EXPECT_EQ(tb.hWnd(), 0);
    EXPECT_FALSE(tb.TaskbarVisible());
    tb.SetLeft(10);
    EXPECT_EQ(tb.Left(), 0);
    EXPECT_EQ(tb.Transparency(), 100);
}

}  // namespace
}  // namespace vyx::controls
