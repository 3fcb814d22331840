// The preview of a task on the headless host with the real player: a clip
// whose pixels are not square is shown at its display shape.
#include <gtest/gtest.h>

#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/wide_pixel_clip.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/silent_player.h"

namespace {

namespace ui = vyx::platform::ui;

class PreviewAspect : public vyx::testing::MainWindowFixture {};

TEST_F(PreviewAspect, AClipWithWidePixelsIsShownAtItsDisplayShape) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string clip = dir.file("wide.mp4");
    ASSERT_TRUE(vyx::testing::MakeWidePixelClip(clip));
    modMain::Program().PlayerStyle = 2;
    players = vyx::testing::SilentMpvPlayerServices();
    frmMain* f = Load();
    f->DropFile(0, clip);
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    // The user's double click on the task's row.
    ClickAt(f->ctlListbox2->hWnd(), FirstRow(f), 2);
    vyx::controls::player::ctlDSPlayer& player = *f->ctlDSPlayer1;
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] {
        return player.Status() != 0 && player.Backend() && player.Backend()->FramesDrawn() > 1;
    })) << "the clip opens and its frames are drawn";
    EXPECT_EQ(player.MediaWidth(), 640) << "the source size stays the stored one";
    EXPECT_EQ(player.MediaHeight(), 480);
    const ui::Surface shown = sys.Compose(player.hWnd());
    vyx::testing::ExpectDisplayAspectPicture(player, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= shown.Width() || y >= shown.Height()) return vyx::testing::ScreenPixels::kOutside;
        return shown.At(x, y) & 0xFFFFFFu;
    });
}

}  // namespace
