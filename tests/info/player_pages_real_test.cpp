// The compare and crop pages with real preview players on the libmpv
// backend and a generated clip: files dropped through the window layer's
// dropped-file message, the two players kept in step by their own events,
// a clip of wide pixels shown at its display shape, and a drag on the crop
// player's picture. Real time runs here, briefly.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "controls/player/ctl_ds_player.h"
#include "controls/small/custom_frame.h"
#include "info_fixture.h"
#include "panels/info/ds_panel_player.h"
#include "tests/support/silent_player.h"
#include "tests/support/test_media.h"
#include "tests/support/wide_pixel_clip.h"

namespace {

using info_test::InfoTest;
namespace info = vyx::panels::info;
using vyx::controls::player::ctlDSPlayer;
namespace ui = vyx::platform::ui;

class RealPlayerPages : public InfoTest {
protected:
    // Shared by the tests of the suite so that the clip is encoded once; a plain pointer, because
    // the suite hooks have to create and delete it at set times.
    static inline vyx::testing::TempDir* dir = nullptr;
    static void SetUpTestSuite() {
        dir = new vyx::testing::TempDir;
        vyx::testing::MakeClip(dir->file("clip.mp4"), {6.0, 160, 120, 25, true, 0});
        std::ofstream(dir->file("notes.txt")) << "t";
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    std::unique_ptr<ctlDSPlayer> players[2];
    std::unique_ptr<info::DsPanelPlayer> adapters[2];

    void SetUp() override {
        InfoTest::SetUp();
        // SetUpTestSuite does not look at MakeClip's result; a clip that could not be made is
        // reported here, before players are created.
        ASSERT_TRUE(std::filesystem::exists(dir->file("clip.mp4")));
        Store("ShowSystemEffect", "否");
        const vyx::controls::player::PlayerServices s = vyx::testing::SilentMpvPlayerServices();
        for (int i = 0; i < 2; ++i) {
            players[i] = std::make_unique<ctlDSPlayer>(s);
            ASSERT_TRUE(players[i]->Create(form->hWnd(), form.get(), "ctlDSPlayer" + std::to_string(i + 2), 0, 0,
                                           100, 100));
            players[i]->Load({});
            players[i]->SetVisible(false);
            adapters[i] = std::make_unique<info::DsPanelPlayer>(*players[i], nullptr);
            // The view keeps a plain pointer to the adapter, which is why TearDown clears it
            // before the adapter goes.
            view.realPlayers[i] = adapters[i].get();
            // Passes the player's events on to the panel under number i + 2; without it the
            // compare page could not keep the two players in step.
            info::ConnectPanelPlayer(*players[i], i + 2, *panel);
        }
    }
    void TearDown() override {
        for (int i = 0; i < 2; ++i) {
            // Taken down against the order of setting up: the view forgets the adapter, the file
            // is closed, the adapter goes before its player, and the base class, whose form is the
            // players' parent, comes last.
            view.realPlayers[i] = nullptr;
            if (players[i] && players[i]->Status() != 0) players[i]->CloseFile();
            adapters[i].reset();
            players[i].reset();
        }
        InfoTest::TearDown();
    }
    // Pumps with short real waits, the virtual clock following real time.
    bool PumpUntil(const std::function<bool()>& done, int ms) {
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        // The condition is tested before the time limit, so one that already holds succeeds at
        // once without pumping.
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now - start > std::chrono::milliseconds(ms)) return false;
            // Whole milliseconds are passed on and fractions dropped, so 4.9 ms of real time
            // advances the host by 4 and its clock does not run ahead of real time.
            host.Advance(static_cast<std::uint32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count()));
            last = now;
            sys.DoEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return true;
    }
    void Drop(int i, std::vector<std::string> files) {
        const ui::Point at = sys.ClientToScreen(players[i]->hWnd(), {20, 20});
        host.DropFiles(std::move(files), at.x, at.y);
        // The condition cannot come true, so this pumps for the full 60 ms and lets the drop
        // message be handled.
        PumpUntil([] { return false; }, 60);
    }
};

TEST_F(RealPlayerPages, ComparePlayersKeepInStep) {
    panel->ShowInfo(15);
    ASSERT_EQ(view.panelTag, "15");
    ctlDSPlayer& first = *players[0];
    ctlDSPlayer& second = *players[1];
    EXPECT_TRUE(first.Visible() && second.Visible());
    EXPECT_EQ(first.Caption(), "点击打开或拖放视频到这里");

    Drop(0, {dir->file("notes.txt")});
    EXPECT_EQ(first.Status(), 0) << "a text file opens nothing";
    Drop(0, {dir->file("clip.mp4")});
    ASSERT_TRUE(PumpUntil([&] { return first.Status() == 2; }, 3000)) << first.Status();
    EXPECT_TRUE(first.Pause()) << "nothing to join: it waits paused";

    first.SetPause(false);
    // The lead of 0.8 s is larger than the 0.6 s allowed below, so a second player that merely
    // started from the beginning would not pass as having joined.
    ASSERT_TRUE(PumpUntil([&] { return first.Position() > 0.8; }, 4000));
    Drop(1, {dir->file("clip.mp4"), dir->file("notes.txt")});
    ASSERT_TRUE(PumpUntil([&] { return second.Status() == 1; }, 3000)) << second.Status();
    // Joining is a seek, which lands a moment after the open: wait for it.
    EXPECT_TRUE(PumpUntil([&] { return std::abs(second.Position() - first.Position()) < 0.6; }, 4000))
        << "it joined the playing one: " << second.Position() << " against " << first.Position();

    // Paused, the second follows the first on its playback ticks.
    second.SetPause(true);
    const double pausedAt = second.Position();
    // Once the first is 0.8 s past the pause point, a second that stood still would miss both
    // limits below: it must have moved by more than 0.4 s and be within 0.5 s of the first.
    ASSERT_TRUE(PumpUntil([&] { return first.Position() > pausedAt + 0.8; }, 4000));
    EXPECT_TRUE(PumpUntil(
        [&] { return second.Position() > pausedAt + 0.4 && std::abs(second.Position() - first.Position()) < 0.5; },
        4000))
        << "paused at " << pausedAt << ", now " << second.Position() << " against " << first.Position();
    EXPECT_EQ(Stored("LastOpenFileFolder"), dir->path());
}

TEST_F(RealPlayerPages, AComparePlayerShowsTheDisplayShape) {
    const std::string wide = dir->file("wide.mp4");
    ASSERT_TRUE(vyx::testing::MakeWidePixelClip(wide));
    panel->ShowInfo(15);
    ctlDSPlayer& first = *players[0];
    // The compare page's players fit the picture as the main player does
    // (its default fit here; the test's page has no main player to follow).
    first.SetAspect(0);
    Drop(0, {wide});
    ASSERT_TRUE(PumpUntil([&] { return first.Status() == 2; }, 3000)) << first.Status();
    first.SetPause(false);
    auto rgb = [&](const ui::Surface& shown, int x, int y) {
        // Points outside the picture give kOutside, which keeps At within bounds; the mask drops
        // the top byte so that the colour alone is compared.
        if (x < 0 || y < 0 || x >= shown.Width() || y >= shown.Height()) return vyx::testing::ScreenPixels::kOutside;
        return shown.At(x, y) & 0xFFFFFFu;
    };
    // Until the picture is drawn at the rectangle's centre.
    ASSERT_TRUE(PumpUntil(
        [&] {
            const auto v = first.State().VideoRect;
            return first.Status() != 0 &&
                   vyx::testing::Red(rgb(sys.Compose(first.hWnd()), v.left + v.width / 2, v.top + v.height / 2));
        },
        5000))
        << first.Status() << " frames " << first.Backend()->FramesDrawn() << " rect " << first.State().VideoRect.width
        << "x" << first.State().VideoRect.height << " shown " << sys.IsVisible(first.hWnd()) << " centre "
        << vyx::testing::HexColour(rgb(sys.Compose(first.hWnd()), first.State().VideoRect.left + 50,
                                       first.State().VideoRect.top + 50));
    // One composition is kept for the whole check, so the pixels compared come from the same
    // moment although the clip is playing.
    const ui::Surface shown = sys.Compose(first.hWnd());
    vyx::testing::ExpectDisplayAspectPicture(first, [&](int x, int y) { return rgb(shown, x, y); });
    first.CloseFile();
}

TEST_F(RealPlayerPages, CropDragOnThePlayingPicture) {
    view.videoWidth = 160;
    view.videoHeight = 120;
    vyx::controls::AddItemArgs task;
    task.Text = "clip.mp4";
    task.TextPath = dir->file("clip.mp4");
    view.lists[1]->AddItem(task);
    view.lists[1]->SetListIndex(0);
    // The crop frame stands over the picture; the values put it well inside.
    Store("VideoCropLeft", "8");
    Store("VideoCropTop", "8");
    Store("VideoCropRight", "8");
    Store("VideoCropBottom", "8");
    vyx::controls::ctlCustomFrame frame;
    ASSERT_TRUE(frame.Create(form->hWnd(), form.get(), "ctlCustomFrame2", 0, 0, 50, 50));
    info::CustomFramePanelFrame frameView(frame);
    // frameView lives on this test's stack and view outlives it. The Reset object is declared
    // later and so is destroyed first, also when an ASSERT returns early.
    view.realFrame = &frameView;
    struct Reset {
        settings_test::RecordingView& v;
        ~Reset() { v.realFrame = nullptr; }
    } reset{view};
    panel->ShowInfo(17);
    ASSERT_EQ(view.panelTag, "17");
    ctlDSPlayer& crop = *players[0];
    EXPECT_TRUE(frame.Visible());
    EXPECT_EQ(frame.FrameBackType(), 0);
    ASSERT_TRUE(PumpUntil([&] { return crop.Status() == 1; }, 3000)) << crop.Status();
    EXPECT_EQ(crop.Aspect(), 1);
    EXPECT_EQ(crop.StatusBarHeight(), 32);

    const info::CropPickerState& c = panel->Crop;
    ASSERT_GT(c.Scale, 0);
    // From a quarter to three quarters of the picture, in source pixels.
    auto at = [&](float sx, float sy) {
        // Source pixels times the scale give client pixels, with fractions cut off: at a scale of
        // 2.5, (41, 30) becomes (102, 75).
        return sys.ClientToScreen(crop.hWnd(), {static_cast<int>(sx * c.Scale), static_cast<int>(sy * c.Scale)});
    };
    const ui::Point a = at(40, 30), b = at(120, 90);
    EXPECT_EQ(sys.WindowFromPoint(a) == frame.hWnd(), false) << "the pointer reaches the picture through the frame";
    host.MoveMouse(a.x, a.y);
    host.Press();
    PumpUntil([] { return false; }, 40);
    // The halfway move splits the drag, with events pumped between the steps, so that the page
    // sees it in progress and not one jump from press to release.
    host.MoveMouse((a.x + b.x) / 2, (a.y + b.y) / 2);
    PumpUntil([] { return false; }, 40);
    host.MoveMouse(b.x, b.y);
    PumpUntil([] { return false; }, 40);
    host.Release();
    PumpUntil([] { return false; }, 60);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::int64_t v = std::stoll(view.buttons[i].Caption);
        // The drag is symmetric: 40 off the left and 160 - 120 = 40 off the right, 30 off the top
        // and 120 - 90 = 30 off the bottom. The 4 allows for cut-off fractions and for keeping the
        // values even.
        EXPECT_NEAR(static_cast<double>(v), i % 2 == 0 ? 40 : 30, 4);
        EXPECT_EQ(v % 2, 0);
    }
}

}  // namespace

namespace {

// The settings a panel player borrows from the main player, and the ones the
// crop page keeps its own.
TEST_F(RealPlayerPages, PanelPlayersBorrowTheMainPlayersSettings) {
    ctlDSPlayer main{vyx::controls::player::PlayerServices{}};
    ASSERT_TRUE(main.Create(form->hWnd(), form.get(), "ctlDSPlayer1", 0, 0, 100, 100));
    main.Load({});
    main.SetTimeJumpValue(7);
    main.SetAspect(2);
    main.SetSubtitleTimeOffset(1.5);
    main.SetShowFFT(true);
    // A second adapter over the fixture's player, this time with a main player to borrow from.
    info::DsPanelPlayer compare(*players[0], &main);
    // AspectFromMainPlayer is left at its default here, which takes aspect 2 from the main player;
    // the status bar height comes from the look itself.
    info::PanelPlayerLook look;
    look.Caption = "a";
    look.StatusBarHeight = 28;
    compare.ApplyLook(look);
    EXPECT_EQ(players[0]->TimeJumpValue(), 7);
    EXPECT_EQ(players[0]->Aspect(), 2);
    EXPECT_EQ(players[0]->SubtitleTimeOffset(), 1.5);
    EXPECT_TRUE(players[0]->ShowFFT());
    EXPECT_EQ(players[0]->StatusBarHeight(), 28);
    look.AspectFromMainPlayer = false;
    look.Aspect = 1;
    compare.ApplyLook(look);
    EXPECT_EQ(players[0]->Aspect(), 1) << "the crop page stretches whatever the main player does";
    EXPECT_EQ(players[0]->Caption(), "a");
}

}  // namespace
