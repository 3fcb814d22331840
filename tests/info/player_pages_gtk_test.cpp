// The profiles, compare and crop pages on a real form on the GTK host: the
// panel's own lists, players and crop frame on the panel, a generated clip
// in the crop player. Each page's lists, players and buttons stand out from
// the dressed background where the pages put them, and the crop frame's
// line is drawn where the values place it.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>

#include "controls/player/ctl_ds_player.h"
#include "controls/small/custom_frame.h"
#include "panels/info/compare_page.h"
#include "panels/info/crop_page.h"
#include "panels/info/ds_panel_player.h"
#include "panels/info/info_pages.h"
#include "panels/info/info_panel.h"
#include "panels/info/panel_surface.h"
#include "tests/info/panel_form_on_screen.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/silent_player.h"
#include "tests/support/test_media.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
namespace info = vyx::panels::info;
using vyx::controls::player::ctlDSPlayer;

// The recording window with its panel calls carried out on a PanelSurface
// and its panel players and frame on real controls.
class PlayerSurfaceView : public info_test::SurfaceView {
public:
    using SurfaceView::SurfaceView;
    // Slot i serves the panel's control number i + 2. Declared before the adapters that refer to
    // them, so the players are destroyed after those.
    std::unique_ptr<ctlDSPlayer> player[2];
    std::unique_ptr<info::DsPanelPlayer> adapter[2];
    std::unique_ptr<vyx::controls::ctlCustomFrame> frame;
    std::unique_ptr<info::CustomFramePanelFrame> frameAdapter;

    info::PanelPlayer* PanelPlayerControl(int n) override {
        // Numbers other than 2 and 3, and a slot not filled yet, give null; the range test comes
        // first because n - 2 would otherwise index outside the array.
        return (n == 2 || n == 3) && adapter[n - 2] ? adapter[n - 2].get() : nullptr;
    }
    info::PanelFrame* CropFrame() override { return frameAdapter.get(); }
    bool PanelPlayerVisible(int n) const override { return player[n - 2] && player[n - 2]->Visible(); }
    void SetPanelPlayerTransparent(int n, int v) override { player[n - 2]->SetTransparent(static_cast<std::uint8_t>(v)); }
    void SetPanelPlayerEnabled(int n, bool v) override { player[n - 2]->SetEnabled(v); }
    void ResetPanelPlayer(int n) override {
        ctlDSPlayer& p = *player[n - 2];
        p.SetRefresh(false);
        // A player with status 0 has no file open, so there is nothing to close; the status check
        // near the end of the test relies on this step bringing it back to 0.
        if (p.Status() != 0) p.CloseFile();
        p.SetEnabled(false);
        p.SetVisible(false);
    }
    void HidePanelExtras() override {
        // The frame is made after the view, so a call before that finds none.
        if (frame) frame->SetVisible(false);
    }
    // The crop page plays in slot 0, the same control that the compare page uses as its first
    // player.
    void StartCropPlayer() override { info::StartCropPlayer(*adapter[0], "", 0); }
};

class PlayerPagesGtkTest : public info_test::PanelScreenTest {};

TEST_F(PlayerPagesGtkTest, ProfilesCompareAndCropOnScreen) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("clip.mp4");
    // 160 x 120 must match the view's videoWidth and videoHeight further down, because the crop
    // values are counted in source pixels: 16 off each side leaves 128 x 88.
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {3.0, 160, 120, 25, true, 0}));
    auto& p = OnScreen();
    ui::WindowSystem& sys = Sys();
    p.DisplayName = "VYX";
    Store("VideoCropLeft", "16");
    Store("VideoCropTop", "16");
    Store("VideoCropRight", "16");
    Store("VideoCropBottom", "16");
    modMain::InitParameterLists(settings_test::SmallCore());

    ui::Form form;
    info::PanelSurface surface;
    PlayerSurfaceView view(surface, form, sys);
    ASSERT_TRUE(info_test::MakePanelForm(form, surface, view));
    const vyx::controls::player::PlayerServices services = vyx::testing::SilentMpvPlayerServices();
    for (int i = 0; i < 2; ++i) {
        view.player[i] = std::make_unique<ctlDSPlayer>(services);
        ASSERT_TRUE(view.player[i]->Create(surface.Panel().hWnd(), &form, "ctlDSPlayer" + std::to_string(i + 2), 0,
                                           0, 100, 100));
        view.player[i]->Load({});
        view.player[i]->SetVisible(false);
        view.adapter[i] = std::make_unique<info::DsPanelPlayer>(*view.player[i], nullptr);
    }
    view.frame = std::make_unique<vyx::controls::ctlCustomFrame>();
    ASSERT_TRUE(view.frame->Create(surface.Panel().hWnd(), &form, "ctlCustomFrame2", 0, 0, 50, 50));
    const std::int32_t red = 0x0000FF;
    view.frame->SetLineTopColor(red);
    view.frame->SetLineBottomColor(red);
    view.frame->SetLineLeftColor(red);
    view.frame->SetLineRightColor(red);
    view.frame->SetVisible(false);
    view.frameAdapter = std::make_unique<info::CustomFramePanelFrame>(*view.frame);
    view.videoWidth = 160;
    view.videoHeight = 120;
    vyx::controls::AddItemArgs task;
    task.Text = "clip.mp4";
    task.TextPath = clip;
    // The crop page takes its file from the selected task, so the row needs both its path and the
    // selection.
    view.lists[1]->AddItem(task);
    view.lists[1]->SetListIndex(0);

    form.Show();
    sys.SetActiveWindow(form.hWnd());
    auto settle = [&](int ms) { Settle(ms); };
    settle(300);

    info::InfoPanel panel(view);
    info::RegisterBuiltInPages();
    // Page 17 comes last, so the crop player still has its file open when page 0 closes the panel
    // after the loop.
    for (int page : {4, 15, 17}) {
        SCOPED_TRACE(page);
        panel.ShowInfo(page);
        ASSERT_EQ(view.PanelTag(), std::to_string(page));
        // Opening is finished by events, so they are pumped until the status is 1 or five seconds
        // pass; a timeout is not itself a failure, the checks after it decide.
        if (page == 17) {
            // Wait for the clip to reach the crop player.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (view.player[0]->Status() != 1 && std::chrono::steady_clock::now() < end) sys.RunFor(20);
            EXPECT_EQ(view.player[0]->Filename(), clip);
        }
        settle(400);
        const int w = form.ScaleWidth(), h = form.ScaleHeight();
        const vyx::testing::ScreenPixels shot(sys, form.hWnd(), w, h);
        ASSERT_TRUE(shot.Ok());
        // The corner at (4, 4) lies outside the lists, which begin 30 in, and serves as the ground
        // colour to compare with.
        const std::uint32_t ground = shot.Rgb(4, 4);
        // Pixels unlike the ground inside a rectangle (2 in from its edges, every second one).
        auto differs = [&](int left, int top, int right, int bottom) {
            // With the step of 2, a list from 30 to 300 gives about 133 samples a row, so the
            // limits below count samples and not pixels.
            return shot.Count({left + 2, top + 2, right - 2, bottom - 2}, [&](std::uint32_t c) { return c != ground; },
                              2);
        };
        for (int i = 0; i < panel.ButtonCount(); ++i) {
            const auto& b = view.buttons[i];
            if (!b.Visible) continue;
            EXPECT_GT(differs(b.Left, b.Top, b.Left + b.Width, b.Top + b.Height), 20) << "button " << i;
        }
        if (page == 4) {
            // The bottom follows from the page's layout: a top of 30 plus a height of h - 132 is h
            // - 102.
            EXPECT_GT(differs(30, 30, 300, h - 102), 200) << "the group list";
            EXPECT_GT(differs(306, 30, w - 30, h - 102), 200) << "the settings rows";
        }
        if (page == 15)
            for (int n : {2, 3}) {
                // The expected rectangles come from the page's own layout function, so what is
                // tested is that the players draw there, not the numbers themselves.
                const auto r = info::CompareLayoutOf(w, h, false);
                const auto& pl = n == 2 ? r.First : r.Second;
                EXPECT_GT(differs(int(pl.Left), int(pl.Top), int(pl.Left + pl.Width), int(pl.Top + pl.Height)), 500)
                    << "player " << n;
            }
        if (page == 17) {
            const auto& c = panel.Crop;
            EXPECT_GT(differs(int(c.PlayerLeft), int(c.PlayerTop), int(c.PlayerLeft + c.PlayerWidth),
                              int(c.PlayerTop + c.PlayerHeight)), 500)
                << "the crop player";
            // The frame's top line, 16 source pixels in from the picture's edges.
            int reds = 0, samples = 0;
            // The line's place may be fractional, so it is rounded to the nearest row rather than
            // cut down, which could read the row above the line.
            const int y = static_cast<int>(std::lround(c.FrameTop));
            // Four pixels at either end are left out to keep the side lines and corners from
            // counting; of the rest, one pixel in three is sampled.
            for (int x = int(c.FrameLeft) + 4; x < int(c.FrameLeft + c.FrameWidth) - 4; x += 3, ++samples) {
                const auto q = shot.Channels(x, y);
                reds += q[0] > 200 && q[1] < 60 && q[2] < 60 ? 1 : 0;
            }
            EXPECT_GT(reds, samples / 2) << "the crop frame's line";
        }
        shot.SaveIfFailed("player-page-" + std::to_string(page));
    }
    panel.ShowInfo(0);
    EXPECT_FALSE(surface.Panel().Visible());
    EXPECT_EQ(view.player[0]->Status(), 0) << "leaving the page closes the crop player's file";
    // Adapters go before the controls they refer to, and the controls go before the form they
    // stand on is unloaded.
    view.frameAdapter.reset();
    view.frame.reset();
    for (int i = 0; i < 2; ++i) {
        view.adapter[i].reset();
        view.player[i].reset();
    }
    view.lists.clear();
    form.Unload();
}

}  // namespace
