// A thumbnail sheet made through the main window's screenshot button while
// the player has no media open: every frame grabbed for the sheet shows on
// the player's face while the sheet is made, with the window behind the
// player laid over it at the player's Transparent level.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/draw/dib.h"
#include "platform/ui/container_surface.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/screen_pixels.h"

namespace {

namespace ui = vyx::platform::ui;
namespace fs = std::filesystem;

class SheetPreview : public vyx::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        modMain::Program().VariantFeatures.VideoFeatures = true;  // the screenshot button shows
        modMain::Program().ToolPaths.FFmpegPath = "/usr/bin/ffmpeg";
        players = vyx::testing::FakePlayerServices();
        Store("MediaPlayNow", "否");  // a click on a row selects it only
        Store("VistrelThumbMatrix", "2x2");
        Store("VistrelFinished", "无");
    }
};

TEST_F(SheetPreview, EveryGrabbedFrameShowsOnTheIdleFace) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string clip = dir.file("blue.mp4");
    vyx::testing::ColourClipSpec spec;
    spec.colours = {"blue"};
    spec.secondsEach = 4;
    ASSERT_TRUE(vyx::testing::MakeColourClip(clip, spec));
    struct Case {
        std::uint8_t transparent;
        bool blue;  // the frame itself shows; else the container's picture over it
    } const cases[] = {{0, true}, {128, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Transparent " + std::to_string(c.transparent));
        frmMain* f = Load();
        vyx::controls::player::ctlDSPlayer& player = *f->ctlDSPlayer1;
        player.SetTransparent(c.transparent);
        f->ctlButton5[3]->SetCaption(dir.path());
        f->DropFile(0, clip);
        ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
        ClickAt(f->ctlListbox2->hWnd(), FirstRow(f));
        ASSERT_EQ(f->ctlListbox2->ListIndex(), 0);
        ASSERT_EQ(player.Status(), 0);

        // At every frame's progress report: the face as the window shows it,
        // below the centred time text, and the container's own pixel there.
        struct Seen {
            std::uint32_t face, container;
        };
        std::vector<Seen> seen;
        const ui::Rect r = sys.ClientRect(player.hWnd());
        const int x = r.Width() / 2, y = r.Height() / 2 + 35;
        player.ProgressChange.Connect([&](std::int32_t& status, std::int32_t&, std::int32_t&) {
            if (status != 1) return;
            const ui::Surface face = sys.Compose(player.hWnd());
            Seen s{face.At(x, y) & 0xFFFFFFu, 0};
            const ui::Point in = sys.ScreenToClient(player.ContainerHwnd(), sys.ClientToScreen(player.hWnd(), {x, y}));
            ui::Rect got;
            if (auto under = ui::ContainerSurfaceUnder(player.ContainerHwnd(), ui::Rect::FromSize(in.x, in.y, 1, 1), &got))
                s.container = under->PixelAt(0, 0) & 0xFFFFFFu;
            seen.push_back(s);
        });
        ClickAt(f->ctlButton1[1]->hWnd(), {10, 10});
        ASSERT_EQ(seen.size(), 4u) << "one report for each of the 2x2 frames; the bar: " << f->ctlButton6[0]->Caption()
                                   << " searching " << !modMain::Program().bSearchFileCanceled << " visible "
                                   << sys.IsVisible(f->ctlButton1[1]->hWnd());
        for (const Seen& s : seen) {
            if (c.blue) {
                EXPECT_TRUE(vyx::testing::ColourNear(s.face, 0x0000FF, 40));
            } else {
                // Half the container over the blue frame, channel by channel.
                auto mix = [&](int shift, int frame) {
                    const int under = static_cast<int>((s.container >> shift) & 0xFF);
                    return static_cast<std::uint32_t>((under * 128 + frame * 127 + 127) / 255) << shift;
                };
                const std::uint32_t expected = mix(16, 0) | mix(8, 0) | mix(0, 255);
                EXPECT_TRUE(vyx::testing::ColourNear(s.face, expected, 14))
                    << "container " << vyx::testing::HexColour(s.container);
            }
        }
        bool sheet = false;
        for (const auto& e : fs::directory_iterator(dir.path())) sheet |= e.path().extension() == ".jpg";
        EXPECT_TRUE(sheet) << "the sheet is written";
        vyx::testing::ReleaseMainWindow();
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().extension() == ".jpg") fs::remove(e.path());
    }
}

}  // namespace
