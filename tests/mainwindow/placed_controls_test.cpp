// The main window's controls and engines as its load places them (headless):
// the preview player answers the wheel, the engines hold their stored
// defaults and show the desktop's pickers, the zoom slider stands upright
// and drags both ways, the crop frame lies over the crop player, and a
// picture without media fills the whole face.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tool_locator.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
namespace media = vyx::platform::media;
namespace gdip = vyx::platform::draw::gdip;

class PlacedControls : public vyx::testing::MainWindowFixture {
protected:
    // A w x h PNG of one colour (0xRRGGBB).
    std::string Picture(const char* name, int w, int h, std::uint32_t rgb) {
        const std::string path = dir.file(name);
        auto b = gdip::Bitmap::Create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b->SetPixel(x, y, gdip::MakeArgb(255, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
        EXPECT_EQ(b->Save(path, "image/png"), gdip::Status::Ok);
        return path;
    }
    void MouseTo(ui::Hwnd h, ui::Point p) {
        const ui::Point at = sys.ClientToScreen(h, p);
        host.MoveMouse(at.x, at.y);
        sys.DoEvents();
    }
    void Turn(int delta) {
        host.Wheel(delta);
        sys.DoEvents();
    }
    std::uint32_t SurfaceAt(ui::Hwnd h, int x, int y) { return sys.WindowSurface(h)->At(x, y) & 0xFFFFFFu; }
};

// A turn of the wheel over the preview: with media paused it seeks by the
// jump value, over a shown picture it zooms (and the zoom slider follows);
// each notch says so through the player's Status texts.
TEST_F(PlacedControls, TheWheelOverThePreviewSeeksMediaAndZoomsAPicture) {
    const std::string clip = UseScriptedClip(media::FakeMedia{.duration = 60.0});
    frmMain* f = Load();
    auto* pl = f->ctlDSPlayer1.get();
    std::vector<std::string> texts;
    pl->StatusEvent.Connect([&](const std::string& t) { texts.push_back(t); });
    std::vector<int> wheels;
    pl->MouseWheel.Connect([&](std::int16_t d) { wheels.push_back(d); });

    ASSERT_TRUE(pl->OpenFile(clip));
    pl->SetPause(true);
    pl->SetPosition(10);
    const double jump = pl->TimeJumpValue();
    ASSERT_GT(jump, 0);
    MouseTo(pl->hWnd(), CentreOf(pl->hWnd()));
    Turn(-120);
    EXPECT_NEAR(pl->Position(), 10 + jump, 0.05) << "down seeks on";
    Turn(120);
    EXPECT_NEAR(pl->Position(), 10, 0.05) << "up seeks back";
    EXPECT_EQ(wheels, (std::vector<int>{1, 0}));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "MouseWheel - Down"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "MouseWheel - Up"), texts.end());

    pl->CloseFile();
    pl->SetDefaultImage(Picture("p.png", 40, 30, 0x20A040));
    ASSERT_FALSE(pl->DefaultImage().empty());
    const float zoom = pl->DefaultImageZoom();
    MouseTo(pl->hWnd(), CentreOf(pl->hWnd()));
    Turn(120);
    const float step = static_cast<float>(pl->ScaleHeight() * 0.0005);
    EXPECT_NEAR(pl->DefaultImageZoom(), zoom + step, 1e-4) << "up zooms in by the face's height";
    EXPECT_NEAR(f->ctlSlider1->Value(), std::round(pl->DefaultImageZoom() * 100), 1.0) << "the slider follows";
}

// The engines read the stored defaults of their table, and their pickers
// show the desktop's dialogs owned by the engine's window.
TEST_F(PlacedControls, TheEnginesHoldTheirStoredDefaultsAndShowTheDesktopsPickers) {
    frmMain* f = Load();
    for (vyx::engine::FFmpegX* e : {f->FFmpegX1.get(), f->FFmpegX2.get()}) {
        EXPECT_EQ(e->VideoPadColor(), "FFFFFF");
        EXPECT_EQ(e->MencSubtitleFontSize(), 4);
        EXPECT_EQ(e->MencSubtitleAlign(), 2);
    }
    const std::string clip = dir.file("a.avi"), other = dir.file("b.avi");
    desktop.AnswerOpen(std::vector<std::string>{clip, other});
    f->FFmpegX1->SelectFile();
    ASSERT_EQ(desktop.openRequests.size(), 1u);
    EXPECT_TRUE(desktop.openRequests[0].multiSelect);
    EXPECT_EQ(desktop.openRequests[0].defaultExtension, "avi");
    ASSERT_EQ(desktop.openRequests[0].filters.size(), 2u);
    EXPECT_EQ(desktop.openRequests[0].filters[1].patterns, std::vector<std::string>{"*.*"});
    EXPECT_EQ(f->FFmpegX1->Filename(), other) << "the last of several";

    desktop.AnswerFolder(dir.path());
    f->FFmpegX2->SelectFolder("输出到");
    ASSERT_EQ(desktop.folderRequests.size(), 1u);
    EXPECT_EQ(desktop.folderRequests[0].prompt, "输出到");
    EXPECT_EQ(desktop.folderRequests[0].owner, f->FFmpegX2->hWnd());
    EXPECT_EQ(f->FFmpegX2->OutputDir().rfind(dir.path(), 0), 0u);
}

// The zoom slider beside a shown picture: upright, flat rail and thumb, the
// window's range; a drag up zooms in and a drag back to where it started
// gives 100 % again.
TEST_F(PlacedControls, TheZoomSliderStandsUprightAndADragBackRestoresTheZoom) {
    modMain::Program().PlayerStyle = 2;
    frmMain* f = Load();
    auto* s = f->ctlSlider1.get();
    EXPECT_EQ(s->Orientation(), 1);
    EXPECT_EQ(s->RailStyle(), 98);
    EXPECT_EQ(s->SliderStyle(), 98);
    EXPECT_EQ(s->Min(), 20);
    EXPECT_EQ(s->Max(), 500);
    EXPECT_EQ(s->Value(), 100);
    f->ctlDSPlayer1->SetDefaultImage(Picture("p.png", 40, 30, 0x20A040));
    sys.DoEvents();
    ASSERT_TRUE(s->Visible()) << "shown beside a picture";
    const ui::Rect r = sys.ClientRect(s->hWnd());
    ASSERT_GT(r.Height(), 3 * r.Width()) << "taller than wide";

    // The thumb sits at its value along the height; grab its middle.
    const ui::Point grab{r.Width() / 2, s->ThumbTop() + 4};
    const ui::Point from = sys.ClientToScreen(s->hWnd(), grab);
    host.MoveMouse(from.x, from.y);
    host.Press();
    sys.DoEvents();
    host.MoveMouse(from.x, from.y - 20);
    sys.DoEvents();
    EXPECT_GT(s->Value(), 100) << "up is more";
    EXPECT_GT(f->ctlDSPlayer1->DefaultImageZoom(), 1.0f);
    host.MoveMouse(from.x, from.y);
    sys.DoEvents();
    host.Release();
    sys.DoEvents();
    // Back where it started, within the value of one pixel of travel.
    const double pixel = (s->Max() - s->Min()) / static_cast<double>(r.Height() - s->ThumbHeight());
    EXPECT_NEAR(s->Value(), 100, pixel);
    EXPECT_NEAR(f->ctlDSPlayer1->DefaultImageZoom(), 1.0f, pixel / 100);
}

// A picture task clicked with no media open fills the face to its bottom:
// no strip of the status bar's height under the checker.
TEST_F(PlacedControls, APictureWithoutMediaFillsTheWholeFace) {
    auto& p = modMain::Program();
    p.PlayerStyle = 2;
    p.VariantFeatures.AcceptImageFiles = true;
    p.VariantFeatures.ImageFeatures = true;
    frmMain* f = Load();
    auto* pl = f->ctlDSPlayer1.get();
    ASSERT_GT(pl->StatusBarHeight(), 0);
    ASSERT_EQ(pl->Status(), 0);
    const std::string picture = Picture("p.png", 20, 10, 0x20A040);
    const ui::Rect list = sys.WindowRect(f->ctlListbox2->hWnd());
    host.DropFiles({picture}, list.left + 40, list.top + 40);
    sys.DoEvents();
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    ClickAt(f->ctlListbox2->hWnd(), FirstRow(f));
    ASSERT_TRUE(sys.RunUntil([&] { return !pl->DefaultImage().empty(); }, 5000));
    ASSERT_TRUE(sys.RunUntil([&] { return !pl->TransitionTimer().Enabled(); }, 20000)) << "the picture came in";
    const int w = static_cast<int>(pl->ScaleWidth()), h = static_cast<int>(pl->ScaleHeight());
    const int b = pl->ShowBorder() ? 1 : 0;
    // The checker's lighter cells, as in the face's top left corner, run
    // along the last row inside the border too.
    const std::uint32_t light = SurfaceAt(pl->hWnd(), 5, 5);
    const int y = h - 1 - b - 1;
    int lit = 0;
    for (int x = b; x < w - b; ++x) lit += SurfaceAt(pl->hWnd(), x, y) == light ? 1 : 0;
    EXPECT_GT(lit, (w - 2 * b) / 3) << "checker cells at the bottom";
}

// The crop page over a video task: the panel shows the frame's outline over
// the crop player.
TEST_F(PlacedControls, TheCropFrameLiesOverTheCropPlayer) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string clip = UseVideoClip();
    ASSERT_FALSE(clip.empty());
    frmMain* f = Load();
    const ui::Rect list = sys.WindowRect(f->ctlListbox2->hWnd());
    host.DropFiles({clip}, list.left + 40, list.top + 40);
    sys.DoEvents();
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    ClickAt(f->ctlListbox2->hWnd(), FirstRow(f));
    ASSERT_TRUE(f->ctlButton1[6]->Enabled());
    ClickAt(f->ctlButton1[6]->hWnd(), CentreOf(f->ctlButton1[6]->hWnd()));
    ASSERT_EQ(f->InfoPage(), 17);
    ASSERT_TRUE(f->ctlCustomFrame2->Visible());
    const ui::Rect frame = sys.RectInParent(f->ctlCustomFrame2->hWnd());
    const ui::Rect player = sys.RectInParent(f->ctlDSPlayer2->hWnd());
    ASSERT_FALSE(frame.Intersect(player).IsEmpty()) << "the frame stands on the player";
    // A point of the frame's left line inside the player.
    const ui::Point on{frame.left, frame.top + frame.Height() / 2};
    const ui::Surface shown = sys.Compose(f->picInfo->hWnd());
    const std::uint32_t line = SurfaceAt(f->ctlCustomFrame2->hWnd(), 0, frame.Height() / 2);
    EXPECT_EQ(shown.At(on.x, on.y) & 0xFFFFFFu, line);
}

}  // namespace
