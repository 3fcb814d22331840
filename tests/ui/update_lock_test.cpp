// The drawing lock holds the paints of the locked window and its children,
// not of other windows, and they run once when the lock is freed.
#include <gtest/gtest.h>

#include "platform/draw/update_lock.h"
#include "tests/ui/ui_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

class UpdateLock : public UiTest {
protected:
    void TearDown() override {
        if (draw::LockedWindow() != 0) draw::LockWindowUpdate(0);
    }
    int Paints(Hwnd h) const {
        int n = 0;
        for (const Seen& s : seen) n += s.hwnd == h && s.msg == WM_PAINT;
        return n;
    }
};

TEST_F(UpdateLock, PaintsOfTheLockedTreeWaitForTheUnlockAndRunOnce) {
    const Hwnd top = Top(0, 0, 200, 100, "Plain", Recorder({WM_PAINT}));
    const Hwnd child = Child(top, 10, 10, 50, 50, "Plain", Recorder({WM_PAINT}));
    const Hwnd other = Top(300, 0, 100, 100, "Plain", Recorder({WM_PAINT}));
    sys->DoEvents();
    seen.clear();
    ASSERT_TRUE(draw::LockWindowUpdate(static_cast<draw::WindowId>(top)));
    for (int i = 0; i < 3; ++i) {
        sys->InvalidateRect(child);
        sys->InvalidateRect(other);
        sys->DoEvents();
    }
    EXPECT_EQ(Paints(child), 0) << "held under the lock";
    EXPECT_EQ(Paints(other), 3) << "another window paints as always";
    EXPECT_TRUE(sys->NeedsPaint(child));
    ASSERT_TRUE(draw::LockWindowUpdate(0));
    sys->DoEvents();
    EXPECT_EQ(Paints(child), 1) << "the collected paints run once";
    EXPECT_FALSE(sys->NeedsPaint(child));
}

}  // namespace
}  // namespace vyx::platform::ui::testing
