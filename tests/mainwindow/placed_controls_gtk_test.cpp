// The main window's placed controls on the real GTK host (under xvfb-run):
// the X server's wheel over the paused preview seeks, the zoom slider beside
// a picture is drawn upright, and the crop frame's outline shows over the
// crop player.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/msgbox_ex.h"
#include "app/msgbox_platform.h"
#include "app/program_state.h"
#include "app/tool_locator.h"
#include "mainwindow/frm_main.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/media/fake_media_player.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_load.h"
#include "tests/support/main_window_screen.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_media.h"
#include "tests/support/x_pointer.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
namespace media = vyx::platform::media;
namespace gdip = vyx::platform::draw::gdip;
using vyx::testing::ScreenPixels;

// Each test builds this fixture once a display is known to be there, sets any further program
// state, calls Load, then drives the window with faked X pointer events and judges the result by
// the player's state or by pixels read back from the screen. The constructor's settings go in
// before Load builds the window. The player behind the window is a fake that knows a single clip
// path, so playback needs no decoder, while windows, pointer and drawing are real. Because the X
// server delivers input asynchronously, the tests pump events and wait for conditions instead of
// checking at once.
struct PlacedOnScreen : vyx::testing::MainWindowOnScreen {
    PlacedOnScreen() : MainWindowOnScreen("VYX_Placed_Controls_Gtk") {
        auto& p = State();
        p.HasDwmAbove6 = true;
        p.PlayerStyle = 2;
        p.ThemeStyle = 10;
        program.Store("ShowSystemEffect", "否");
        modMsgBoxEx::UseWindowLayerMessageBox();
    }
    // Runs before the base's destructor, so the window is released while the base's sys and dir
    // still exist. The message box setting lives outside this object and is cleared so it does not
    // outlast the test.
    ~PlacedOnScreen() {
        vyx::testing::ReleaseMainWindow();
        modMsgBoxEx::SetPlatformMessageBox({});
    }
    frmMain* Load(const std::string& clip) {
        vyx::controls::player::PlayerServices s;
        // The clip path is captured by value because the factory is handed to the window and could
        // be called after the caller's string is gone.
        s.makeMediaPlayer = [clip] {
            auto m = std::make_unique<media::FakeMediaPlayer>();
            m->Script(clip, media::FakeMedia{.duration = 60.0});
            return std::unique_ptr<media::MediaPlayer>(std::move(m));
        };
        frmMain* f = vyx::testing::LoadMainWindow(dir.path(), s);
        Settle(300);
        return f;
    }
    void PointerTo(ui::Hwnd h, ui::Point p) {
        // The faked pointer takes screen coordinates, so the point inside the window is converted
        // first.
        const ui::Point at = sys.ClientToScreen(h, p);
        vyx::controls::testing::FakePointerMove(at.x, at.y);
        // Lets the window handle the move before the caller presses a button there.
        sys.RunFor(50);
    }
};

TEST(PlacedControlsGtk, TheXWheelOverThePausedPreviewSeeks) {
    VYX_NEED_DISPLAY();
    PlacedOnScreen screen;
    const std::string clip = screen.dir.file("clip.avi");
    // One byte is enough: the length of 60 seconds comes from the fake player's script, not from
    // the file.
    std::ofstream(clip) << "x";
    frmMain* f = screen.Load(clip);
    auto* pl = f->ctlDSPlayer1.get();
    ASSERT_TRUE(pl->OpenFile(clip));
    // While paused, playback cannot advance the position, so passing 10.5 below must come from a
    // seek.
    pl->SetPause(true);
    pl->SetPosition(10);
    const ui::Rect r = screen.sys.ClientRect(pl->hWnd());
    screen.PointerTo(pl->hWnd(), {r.Width() / 2, r.Height() / 3});
    // X reports a wheel notch as a press and release of a button, 5 being scroll down.
    vyx::controls::testing::FakePointerButton(5, true);  // a notch towards the user
    vyx::controls::testing::FakePointerButton(5, false);
    EXPECT_TRUE(screen.sys.RunUntil([&] { return pl->Position() > 10.5; }, 10000)) << pl->Position();
}

TEST(PlacedControlsGtk, TheZoomSliderIsDrawnUprightBesideAPicture) {
    VYX_NEED_DISPLAY();
    PlacedOnScreen screen;
    // This file is never written; the test only shows a picture.
    frmMain* f = screen.Load(screen.dir.file("none.avi"));
    const std::string picture = screen.dir.file("p.png");
    auto b = gdip::Bitmap::Create(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) b->SetPixel(x, y, gdip::MakeArgb(255, 32, 160, 64));
    ASSERT_EQ(b->Save(picture, "image/png"), gdip::Status::Ok);
    f->ctlDSPlayer1->SetDefaultImage(picture);
    auto* s = f->ctlSlider1.get();
    ASSERT_TRUE(screen.sys.RunUntil([&] { return s->Visible(); }, 5000));
    const ui::Rect r = screen.sys.ClientRect(s->hWnd());
    ASSERT_GT(r.Height(), 3 * r.Width());
    // The rail's outline runs down the slider at x = 2 from the thumb's half
    // height to near the bottom, in a colour that differs from the background
    // beside it.
    auto railDrawn = [&](const ScreenPixels& shot) {
        // Counts the rows where the rail column differs from the middle column. With a height of
        // 200, rows 10 to 189 are compared and more than 90 of the 180 must differ.
        int differing = 0;
        for (int y = 10; y < r.Height() - 10; ++y)
            differing += vyx::testing::ColoursNear(shot.Rgb(2, y), shot.Rgb(r.Width() / 2, y), 10) ? 0 : 1;
        return differing > (r.Height() - 20) / 2;
    };
    const ScreenPixels shot = vyx::testing::SettleScreen(screen.sys, s->hWnd(), -1, -1, railDrawn);
    ASSERT_TRUE(shot.Ok());
    // Checked again on the returned shot, so a wait that ended without the rail still fails.
    EXPECT_TRUE(railDrawn(shot)) << "an upright rail";
    shot.SaveIfFailed("zoom-slider");
}

TEST(PlacedControlsGtk, TheCropFrameShowsOverTheCropPlayer) {
    VYX_NEED_DISPLAY();
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    PlacedOnScreen screen;
    auto& p = screen.State();
    p.ToolsFolder = screen.dir.file("tools");
    std::filesystem::create_directories(p.ToolsFolder);
    modMain::LoadToolPaths();
    p.VariantFeatures.VideoFeatures = true;
    const std::string clip = screen.dir.file("clip.avi");
    // A real clip, since this test adds it as a task, although the player still plays its scripted
    // fake.
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 1.0}));
    frmMain* f = screen.Load(clip);
    f->DropFile(0, clip);
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    auto click = [&](ui::Hwnd h, ui::Point at) {
        screen.PointerTo(h, at);
        vyx::controls::testing::FakePointerButton(1, true);
        vyx::controls::testing::FakePointerButton(1, false);
        screen.sys.RunFor(100);
    };
    // Half an item's height plus 2 lands in the first row: an item height of 40 gives y = 22.
    click(f->ctlListbox2->hWnd(), {60, f->ctlListbox2->ItemHeight() / 2 + 2});
    const ui::Rect button = screen.sys.ClientRect(f->ctlButton1[6]->hWnd());
    click(f->ctlButton1[6]->hWnd(), {button.Width() / 2, button.Height() / 2});
    ASSERT_TRUE(screen.sys.RunUntil([&] { return f->InfoPage() == 17; }, 10000));
    // Relative to the parent, so these coordinates index the shot of picInfo directly.
    const ui::Rect frame = screen.sys.RectInParent(f->ctlCustomFrame2->hWnd());
    const ui::Hwnd frameWindow = f->ctlCustomFrame2->hWnd();
    // The frame's left line as the frame draws it, on the screen over the player.
    const ScreenPixels shot = vyx::testing::SettleScreen(
        screen.sys, f->picInfo->hWnd(), -1, -1, [&](const ScreenPixels& s) {
            // Column 0 at mid-height is the frame's own left line, and the mask drops alpha. A
            // frame at left 30, top 20 and height 100 compares its pixel (0, 50) with the shot's
            // (30, 70).
            const std::uint32_t own = screen.sys.WindowSurface(frameWindow)->At(0, frame.Height() / 2) & 0xFFFFFF;
            return vyx::testing::ColoursNear(s.Rgb(frame.left, frame.top + frame.Height() / 2), own, 8);
        });
    ASSERT_TRUE(shot.Ok());
    // Read anew after settling, so the expected colour is the one the frame holds now.
    const std::uint32_t own = screen.sys.WindowSurface(frameWindow)->At(0, frame.Height() / 2) & 0xFFFFFF;
    EXPECT_TRUE(shot.RgbNear(frame.left, frame.top + frame.Height() / 2, own, 8));
    shot.SaveIfFailed("crop-frame");
}

}  // namespace
