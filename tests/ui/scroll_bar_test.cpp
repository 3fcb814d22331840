/*
 * Drives a horizontal scroll bar with host mouse input and key messages, and checks its value
 * along with counts of its Change and Scroll events. Mouse input is only queued by the host, so
 * the tests pump with DoEvents or RunFor before they read the value.
 */
#include <gtest/gtest.h>

#include "platform/ui/scroll_bar.h"
#include "tests/ui/controls_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

class ScrollTest : public ControlsTest {
protected:
    ScrollBar bar;
    int changes = 0, scrolls = 0;
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(bar.Create(form, 0, 0, 200, 16, false));  // screen x 100..300, y 100..116
        bar.SetMax(100);
        bar.SetSmallChange(1);
        bar.SetLargeChange(10);
        bar.Change.Connect([this] { ++changes; });
        bar.Scroll.Connect([this] { ++scrolls; });
    }
};

TEST_F(ScrollTest, ArrowsTrackAndKeys) {
    host.Click(100 + 8, 108);  // left arrow at 0: nothing
    sys->DoEvents();
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(changes, 0);
    host.Click(300 - 8, 108);
    sys->DoEvents();
    EXPECT_EQ(bar.Value(), 1);
    // One large change takes 1 to 11; with the arrow step before it that makes two changes.
    host.Click(250, 108);  // track right of the thumb
    sys->DoEvents();
    EXPECT_EQ(bar.Value(), 11);
    EXPECT_EQ(changes, 2);
    bar.SetValue(500);
    EXPECT_EQ(bar.Value(), 100) << "clamped";
    sys->SendMessage(bar.hWnd(), WM_KEYDOWN, 0x24 /*Home*/);
    EXPECT_EQ(bar.Value(), 0);
}

TEST_F(ScrollTest, HeldArrowRepeats) {
    host.MoveMouse(300 - 8, 108);
    host.Press();
    sys->DoEvents();
    EXPECT_EQ(bar.Value(), 1);
    // The press itself gave 1, so these 650 ms must add at least four steps.
    sys->RunFor(400 + 5 * 50);
    EXPECT_GE(bar.Value(), 5);
    host.Release();
    sys->DoEvents();
    int v = bar.Value();
    sys->RunFor(500);
    EXPECT_EQ(bar.Value(), v);
}

TEST_F(ScrollTest, ThumbDragScrollsThenChangesOnce) {
    Rect t = bar.ThumbRect();
    ASSERT_FALSE(t.IsEmpty());
    host.MoveMouse(100 + t.left + 2, 108);
    host.Press();
    host.MoveMouse(100 + t.left + 60, 108);
    // 400 pixels lies past the end of the 200 pixel bar, so the value stops at 100. Each move
    // scrolls, but the whole drag changes once.
    host.MoveMouse(100 + t.left + 400, 108);
    host.Release();
    sys->DoEvents();
    EXPECT_EQ(bar.Value(), 100);
    EXPECT_EQ(scrolls, 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(ScrollTest, MaxBelowMinRunsTheOtherWay) {
    bar.SetMin(10);
    bar.SetMax(0);
    bar.SetValue(10);
    // The right arrow steps towards Max, here down from 10 to 9.
    host.Click(300 - 8, 108);
    sys->DoEvents();
    EXPECT_EQ(bar.Value(), 9);
}

}  // namespace
}  // namespace vyx::platform::ui::testing
