/*
 * Runs the window capture and window opacity routines against a window system that needs no
 * screen. The fixture gives each test its own host and window system and one registered window
 * class, and the tests fill windows with flat colours so that a single pixel tells which window it
 * came from. The capture test goes from form to picture to PNG file and back, which covers
 * composition and encoding together. The opacity tests read back the layered style and the alpha
 * value the routines leave on a window.
 */
#include <gtest/gtest.h>

#include "app/window_capture.h"
#include "app/window_opacity.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/layered_attributes.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
namespace gdip = vyx::platform::draw::gdip;

class Windows : public ::testing::Test {
protected:
    // The surface is filled directly, with no painting involved, so the window shows exactly this
    // colour wherever nothing covers it.
    ui::Hwnd TopLevel(int x, int y, int w, int h, ui::Pixel fill) {
        ui::CreateParams p;
        p.className = "Plain";
        p.style = ui::WS_POPUP | ui::WS_VISIBLE;
        p.x = x;
        p.y = y;
        p.width = w;
        p.height = h;
        ui::Hwnd hwnd = windows_.CreateWindow(p);
        windows_.WindowSurface(hwnd)->Fill(fill);
        return hwnd;
    }
    // The class must be registered before the first CreateWindow, since every window made by hand
    // here names "Plain".
    void SetUp() override { windows_.RegisterClass({"Plain", 0, {}, 0xFFF0F0F0u}); }
    // Declared before windows_, which is constructed from it: members are destroyed in reverse
    // order, so the host outlives the window system.
    ui::HeadlessHost host_;
    ui::WindowSystem windows_{host_};
};

TEST_F(Windows, CaptureOfAComposedFormToPng) {
    ui::Form form;
    ASSERT_TRUE(form.Create("capture", 40, 30, 120, 80, ui::WS_POPUP | ui::WS_CLIPCHILDREN));
    form.SetScaleMode(ui::ScaleMode::Twips);
    windows_.WindowSurface(form.hWnd())->Fill(0xFF0000FFu);  // blue
    ui::CreateParams child;
    child.className = "Plain";
    child.style = ui::WS_CHILD | ui::WS_VISIBLE;
    child.parent = form.hWnd();
    child.x = 10;
    child.y = 20;
    child.width = 30;
    child.height = 10;
    ui::Hwnd red = windows_.CreateWindow(child);
    windows_.WindowSurface(red)->Fill(0xFFFF0000u);
    form.Show();
    // Another window covers the form's bottom-right corner.
    TopLevel(150, 100, 50, 50, 0xFF00FF00u);

    auto picture = modCapture::CaptureForm(form);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->WidthPixels(), 120);  // pixels, whatever the form's ScaleMode
    EXPECT_EQ(picture->HeightPixels(), 80);

    vyx::testing::TempDir dir;
    auto bitmap = gdip::Bitmap::FromDib(*picture->Bitmap());
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->Save(dir.file("shot.png"), "image/png"), gdip::Status::Ok);
    auto back = gdip::Bitmap::FromFile(dir.file("shot.png"));
    ASSERT_NE(back, nullptr);
    // Alpha is masked off, so only the colour has to survive the trip through the file.
    auto rgb = [&](int x, int y) {
        return static_cast<std::uint32_t>(back->GetPixel(x, y)) & 0xFFFFFFu;
    };
    EXPECT_EQ(rgb(0, 0), 0x0000FFu);
    EXPECT_EQ(rgb(15, 25), 0xFF0000u);
    // The last pixel of the child: 10 + 30 - 1 = 39 and 20 + 10 - 1 = 29. One pixel further right
    // the form's blue must return.
    EXPECT_EQ(rgb(39, 29), 0xFF0000u);
    EXPECT_EQ(rgb(40, 29), 0x0000FFu);
    // The covering window starts at (150, 100) and the form at (40, 30), so it begins at (110, 70)
    // inside the picture.
    EXPECT_EQ(rgb(115, 75), 0x00FF00u);  // covered parts come out covered

    auto part = modCapture::CaptureWindow(form.hWnd(), false, 10, 20, 5, 5);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Bitmap()->PixelAt(0, 0) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(modCapture::CaptureWindow(form.hWnd(), true, 0, 0, 0, 10), nullptr);
}

TEST_F(Windows, OpacityRoutines) {
    ui::Hwnd h = TopLevel(0, 0, 10, 10, 0xFFFFFFFFu);
    EXPECT_FALSE(modMain::IsLayeredWindow(h));
    EXPECT_EQ(modMain::GetWindowOpacity(h), 255);

    // Opacity is given in percent and read back as alpha: 50 percent of 255 is 127.5, rounded to
    // 128.
    EXPECT_EQ(modMain::SetWindowOpacity(h, 50, false, 1), 0);
    EXPECT_TRUE(modMain::IsLayeredWindow(h));
    EXPECT_EQ(modMain::GetWindowOpacity(h), 128);

    // Already at the target: nothing changes.
    const std::uint32_t style = windows_.GetWindowLong(h, ui::GWL_EXSTYLE);
    EXPECT_EQ(modMain::SetWindowOpacity(h, 50, false, 1), 0);
    EXPECT_EQ(windows_.GetWindowLong(h, ui::GWL_EXSTYLE), style);

    // Out of range counts as 100, which drops the layered style.
    EXPECT_EQ(modMain::SetWindowOpacity(h, 150, false, 1), 0);
    EXPECT_FALSE(modMain::IsLayeredWindow(h));
    EXPECT_EQ(modMain::GetWindowOpacity(h), 255);
    EXPECT_EQ(modMain::GetWindowOpacity(0x7FFFFFFF), 255);
}

TEST_F(Windows, OpacityFadeSteps) {
    ui::Hwnd h = TopLevel(0, 0, 10, 10, 0xFFFFFFFFu);
    int pauses = 0;
    std::vector<int> alphas;
    // The hook runs once per step, after that step's alpha is set, so the list holds the start
    // value as well as the end value.
    modMain::SetOpacityFadePause([&](std::uint32_t ms) {
        EXPECT_EQ(ms, 2u);
        ++pauses;
        alphas.push_back(modMain::GetWindowOpacity(h));
    });
    EXPECT_EQ(modMain::SetWindowOpacity(h, 0, true, 1), 0);
    EXPECT_EQ(pauses, 101);
    EXPECT_EQ(alphas.front(), 255);
    EXPECT_EQ(alphas[50], 128);  // 255 - 127.5, half to even
    EXPECT_EQ(alphas.back(), 0);

    // A step that does not divide 100 stops short of the target.
    alphas.clear();
    EXPECT_EQ(modMain::SetWindowOpacity(h, 100, true, 30), 0);
    // Percentages 0, 30, 60 and 90 give 0, 76.5, 153 and 229.5; halves go to the even neighbour,
    // hence 76 but 230.
    EXPECT_EQ(alphas, (std::vector<int>{0, 76, 153, 230}));
    EXPECT_FALSE(modMain::IsLayeredWindow(h));  // 100 clears the style at the end
    // The hook refers to this test's local variables and must be gone before they are.
    modMain::SetOpacityFadePause({});
}

}  // namespace
