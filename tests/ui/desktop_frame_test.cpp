// What the desktop is told of a top-level window's frame: the sizes and
// title-bar commands worked out from its style and size query, told when it
// shows and again when its size, its style or its limits change.
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

TEST(DesktopFrameFor, StyleAndLimits) {
    constexpr std::uint32_t kCaption = WS_POPUP | WS_CAPTION;
    constexpr std::uint32_t kSizeable = kCaption | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    MinMaxInfo free{};
    free.maxTrackSize = {32767, 32767};
    MinMaxInfo main = free;
    main.minTrackSize = {766, 555};
    main.maxTrackSize = {1920, 1080};
    MinMaxInfo pinned{};
    pinned.minTrackSize = pinned.maxTrackSize = {700, 500};
    MinMaxInfo upsideDown{};
    upsideDown.minTrackSize = {300, 200};
    upsideDown.maxTrackSize = {100, 100};
    struct Case {
        const char* what;
        MinMaxInfo limits;
        std::uint32_t style;
        DesktopFrame frame;
    };
    const Case cases[] = {
        {"a sizeable window with limits", main, kSizeable, {{766, 555}, {1920, 1080}, true, true, true, true}},
        {"no sizing border: pinned to its size, no maximise", free, kCaption | WS_SYSMENU,
         {{720, 530}, {720, 530}, false, false, false, true}},
        {"no boxes and no system menu", main, kCaption | WS_THICKFRAME,
         {{766, 555}, {1920, 1080}, true, false, false, false}},
        {"limits that pin it", pinned, kSizeable, {{700, 500}, {700, 500}, false, false, true, true}},
        {"a maximum below the minimum is the minimum", upsideDown, kSizeable,
         {{300, 200}, {300, 200}, false, false, true, true}},
        {"no caption: its limits alone", free, WS_POPUP, {{0, 0}, {32767, 32767}, true, true, true, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameFor(c.limits, c.style, {720, 530}), c.frame) << c.what;
}

using DesktopFrameTest = UiTest;

TEST_F(DesktopFrameTest, ToldOnShowAndAgainWhenSizeStyleOrLimitsChange) {
    Point minTrack{200, 150};
    CreateParams p;
    p.className = "Plain";
    p.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
    p.width = 400, p.height = 300;
    p.proc = [&](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
        if (m == WM_GETMINMAXINFO) reinterpret_cast<MinMaxInfo*>(l)->minTrackSize = minTrack;
        return sys->DefWindowProc(h, m, w, l);
    };
    const Hwnd a = sys->CreateWindow(p);
    sys->DoEvents();
    EXPECT_EQ(host.Frame(a), nullptr) << "a hidden window is not on the desktop";
    sys->ShowWindow(a, SW_SHOW);
    sys->DoEvents();
    ASSERT_NE(host.Frame(a), nullptr);
    EXPECT_EQ(host.Frame(a)->minSize, (Size{200, 150}));
    EXPECT_TRUE(host.Frame(a)->maximizable);

    // New limits reach the desktop when the window says its frame changed.
    minTrack = {250, 180};
    sys->DoEvents();
    EXPECT_EQ(host.Frame(a)->minSize, (Size{200, 150})) << "not asked at every pump";
    sys->SetWindowPos(a, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    sys->DoEvents();
    EXPECT_EQ(host.Frame(a)->minSize, (Size{250, 180}));

    // A style without a sizing border pins the window to its size, and a
    // new size moves the pin.
    sys->SetWindowLong(a, GWL_STYLE, sys->GetWindowLong(a, GWL_STYLE) & ~WS_THICKFRAME);
    sys->DoEvents();
    EXPECT_FALSE(host.Frame(a)->resizable);
    EXPECT_FALSE(host.Frame(a)->maximizable);
    EXPECT_EQ(host.Frame(a)->maxSize, (Size{400, 300}));
    sys->MoveWindow(a, 0, 0, 500, 320);
    sys->DoEvents();
    EXPECT_EQ(host.Frame(a)->minSize, (Size{500, 320}));
    EXPECT_EQ(host.Frame(a)->maxSize, (Size{500, 320}));
    sys->DestroyWindow(a);
    EXPECT_EQ(host.Frame(a), nullptr);
}

}  // namespace
}  // namespace vyx::platform::ui::testing
