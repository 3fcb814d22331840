// The player on the real GTK host: a form playing a solid-colour clip; the
// screen shows the clip's colour at the centre of the video rectangle, the
// face's gradient beside it and the status bar below it. An MP3 with its
// cover in the tags shows the cover above the bar, and the bar with the
// position line where the song stands.
#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "controls/player/ctl_ds_player.h"
#include "platform/draw/drawing_routines.h"
#include "app/colour_routines.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/gtk/gtk_host.h"
#include "platform/runtime/vb.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"
#include "tests/support/gtk_form.h"
#include "tests/support/test_media.h"
#include "tests/support/x_pointer.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/silent_player.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
using vyx::controls::player::ctlDSPlayer;
using vyx::testing::ScreenPixels;

// A form of 440 x 340 at (`x`, `y`) on the real host with one player of
// 402 x 300 at (10, 10); made after VYX_NEED_DISPLAY so the host finds a display.
struct GtkPlayerForm : vyx::testing::GtkForm {
    std::unique_ptr<ctlDSPlayer> player;

    GtkPlayerForm(int x, int y, vyx::controls::player::PlayerServices services) : GtkForm("播放器", x, y, 440, 340) {
        EXPECT_TRUE(Ok());
        player = std::make_unique<ctlDSPlayer>(std::move(services));
        EXPECT_TRUE(player->Create(form.hWnd(), &form, "ctlDSPlayer1", 10, 10, 402, 300));
    }
    ~GtkPlayerForm() {
        if (player) player->CloseFile();
        player.reset();
        form.Unload();
    }
    // The player's face on the screen.
    ui::Rect Face() const { return sys.WindowRect(player->hWnd()); }
};

TEST(GtkPlayer, SolidColourClipShowsInTheVideoRectangle) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("green.mp4");
    ASSERT_TRUE(vyx::testing::MakeColourClip(clip, {{"0x30B040"}, 4}));
    GtkPlayerForm g(100, 100, vyx::testing::SilentMpvPlayerServices());
    ui::WindowSystem& sys = g.sys;
    ctlDSPlayer* player = g.player.get();
    player->Load({});
    g.form.Show();
    ASSERT_TRUE(player->OpenFile(clip));
    player->SetPause(true);
    const ui::Hwnd video = player->Backend()->VideoWindow();
    ASSERT_NE(video, 0);
    // Wait for a frame in the surface, then for the screen to show it.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto surfaceCentre = [&] {
        ui::Surface* s = sys.WindowSurface(video);
        return s ? s->At(s->Width() / 2, s->Height() / 2) & 0xFFFFFFu : 0u;
    };
    while (!vyx::testing::ColoursNear(surfaceCentre(), 0x30B040, 13) && std::chrono::steady_clock::now() < end)
        sys.RunFor(20);
    for (int i = 0; i < 20; ++i) sys.RunFor(20);

    const auto v = player->State().VideoRect;
    const ui::Rect face = g.Face();
    const ScreenPixels shot(sys.WindowRect(g.form.hWnd()));
    ASSERT_TRUE(shot.Ok());
    EXPECT_TRUE(vyx::testing::ColourNear(shot.RgbIn(face, v.left + v.width / 2, v.top + v.height / 2), 0x30B040, 13))
        << "the video's centre";
    // Left of the video, halfway down the face of Style 15: halfway from the
    // face colour lightened by 0.15 to the face colour (0xC6C5D7 plus 19 on
    // each channel).
    EXPECT_TRUE(vyx::testing::ColourNear(shot.RgbIn(face, 4, 150), 0xD9D8EA, 13)) << "beside the video";
    // Below the video the status bar: halfway from the bar colour lightened by
    // 0.1 (plus 12).
    ASSERT_LT(v.top + v.height, 300 - 17 + 1);
    EXPECT_TRUE(vyx::testing::ColourNear(shot.RgbIn(face, 200, 291), 0xD2D1E3, 13)) << "the status bar";
    shot.SaveIfFailed("player-solid-colour");
}

TEST(GtkPlayer, Mp3WithItsCoverShowsTheCoverAndTheStatusBar) {
    VYX_NEED_DISPLAY();
    namespace gdip = vyx::platform::draw::gdip;
    vyx::testing::TempDir dir;
    const std::string cover = dir.file("cover.png"), song = dir.file("song.mp3");
    {
        auto b = gdip::Bitmap::Create(120, 120);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) b->SetPixel(x, y, gdip::MakeArgb(255, 230, 40, 200));
        ASSERT_EQ(b->Save(cover, "image/png"), gdip::Status::Ok);
    }
    ASSERT_TRUE(vyx::testing::MakeToneMp3WithCover(song, cover, 6, 440));
    GtkPlayerForm g(100, 100, vyx::testing::SilentMpvPlayerServices());
    ui::WindowSystem& sys = g.sys;
    ctlDSPlayer* player = g.player.get();
    ui::PropertyBag bag;
    bag.WriteProperty("ShowEffect", false, true);
    player->Load(bag);
    const std::int32_t back = 0x808080, barColour = 0x604020;
    player->SetStyle(0);
    player->SetModeStyle(1);
    player->SetBackColor(back);
    player->SetBarColor(barColour);
    g.form.Show();
    ASSERT_TRUE(player->OpenFile(song));
    ASSERT_EQ(player->Status(), 1);
    EXPECT_EQ(player->State().ArtSource, "Album Art");
    EXPECT_TRUE(sys.RunUntil([&] { return player->Position() > 2.5; }, 8000)) << "the song plays";
    // Paused through the pause's own path: the ticks of the fade-out draw
    // the overlay until the sound is still.
    player->SetPause(true);
    EXPECT_TRUE(sys.RunUntil([&] { return !player->PlayTimer().Enabled(); }, 3000));
    for (int i = 0; i < 20; ++i) sys.RunFor(20);

    const int W = 402, H = 300, S = 17;
    const ui::Rect face = g.Face();
    const ScreenPixels shot(sys.WindowRect(g.form.hWnd()));
    ASSERT_TRUE(shot.Ok());
    using vyx::testing::RgbOfColorRef;
    auto near = [&](std::uint32_t ref, int x, int y) {  // ref as 0x00BBGGRR, (x, y) in the face
        return vyx::testing::ColourNear(shot.RgbIn(face, x, y), RgbOfColorRef(ref), 7);
    };
    // The cover, centred in the face above the bar; the face beside it.
    EXPECT_TRUE(near(0xC828E6, W / 2, (H - S) / 2)) << "the cover";
    EXPECT_TRUE(near(static_cast<std::uint32_t>(back), 20, (H - S) / 2)) << "beside the cover";
    // The bar: its colour, and one position line where the song stands
    // (the last tick of the fade-out drew it a moment before the pause).
    const auto line = static_cast<std::uint32_t>(vyx::controls::ContrastShade(barColour, 0.25f));
    std::vector<int> lines;
    for (int x = 2; x < W - 2; ++x)
        if (near(line, x, H - S + 2)) lines.push_back(x);
    ASSERT_EQ(lines.size(), 1u) << "columns of the line colour in the bar";
    const double expected = player->Position() / player->Duration() * W;
    EXPECT_NEAR(lines[0], expected, 8.0);
    EXPECT_TRUE(near(static_cast<std::uint32_t>(barColour), lines[0] > W / 2 ? lines[0] - 40 : lines[0] + 40,
                     H - S + 2))
        << "the bar beside the line";
    EXPECT_TRUE(near(line, lines[0], H - 3)) << "the line runs down the bar";
    shot.SaveIfFailed("player-song-cover");
}

// The X server's own pointer over a playing player: the hook sees the enter,
// and one wheel notch away from the user seeks back one jump.
TEST(GtkPlayer, PointerEntersAndTheWheelSeeksBack) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("clip.mp4");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {6.0, 160, 120, 25, true, 0}));
    GtkPlayerForm g(120, 120, vyx::testing::SilentMpvPlayerServices());
    ui::WindowSystem& sys = g.sys;
    ui::Form& form = g.form;
    ctlDSPlayer* player = g.player.get();
    player->Load({});
    int enters = 0;
    std::vector<std::int16_t> wheels;
    player->MouseEnter.Connect([&] { ++enters; });
    player->MouseWheel.Connect([&](std::int16_t d) { wheels.push_back(d); });
    form.Show();
    sys.RunFor(100);
    sys.SendMessage(form.hWnd(), ui::WM_ACTIVATE, ui::WA_ACTIVE, 0);
    ASSERT_TRUE(player->OpenFile(clip));
    ASSERT_EQ(player->Status(), 1);

    const ui::Point beside = sys.ClientToScreen(player->hWnd(), {4, 150});  // the face left of the video
    vyx::controls::testing::FakePointerMove(beside.x + 300, beside.y + 300);
    sys.RunFor(50);
    vyx::controls::testing::FakePointerMove(beside.x, beside.y);
    EXPECT_TRUE(sys.RunUntil([&] { return enters > 0; }, 3000));
    EXPECT_TRUE(player->State().MouseInside);

    player->SetPause(true);
    EXPECT_TRUE(sys.RunUntil([&] { return !player->PlayTimer().Enabled(); }, 3000));
    player->SetPosition(3.0);
    EXPECT_TRUE(sys.RunUntil([&] { return std::abs(player->Position() - 3.0) < 0.05; }, 3000));
    vyx::controls::testing::FakePointerButton(4, true);  // one notch away from the user
    vyx::controls::testing::FakePointerButton(4, false);
    EXPECT_TRUE(sys.RunUntil([&] { return !wheels.empty(); }, 3000));
    EXPECT_EQ(wheels, std::vector<std::int16_t>{0});
    EXPECT_TRUE(sys.RunUntil([&] { return std::abs(player->Position() - 2.0) < 0.05; }, 3000))
        << player->Position();
}

TEST(GtkPlayer, ShownPictureOverTheCheckerBackdrop) {
    VYX_NEED_DISPLAY();
    namespace gdip = vyx::platform::draw::gdip;
    vyx::testing::TempDir dir;
    const std::string picture = dir.file("red.png");
    {
        auto b = gdip::Bitmap::Create(100, 50);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x) b->SetPixel(x, y, gdip::MakeArgb(255, 230, 20, 20));
        ASSERT_EQ(b->Save(picture, "image/png"), gdip::Status::Ok);
    }
    GtkPlayerForm g(100, 100, vyx::controls::player::PlayerServices{});
    ctlDSPlayer* player = g.player.get();
    player->Load({});
    const std::int32_t back = 0x406080;
    player->SetBackColor(back);
    player->SetDefaultImage(picture);
    g.form.Show();
    for (int i = 0; i < 25; ++i) g.sys.RunFor(20);

    const ui::Rect face = g.Face();
    const ScreenPixels shot(g.sys.WindowRect(g.form.hWnd()));
    ASSERT_TRUE(shot.Ok());
    using vyx::testing::RgbOfColorRef;
    auto near = [&](std::uint32_t ref, int x, int y) {  // ref as 0x00BBGGRR, (x, y) in the face
        return vyx::testing::ColourNear(shot.RgbIn(face, x, y), RgbOfColorRef(ref), 5);
    };
    EXPECT_TRUE(near(0x1414E6, 201, 150)) << "the picture";
    const auto light = static_cast<std::uint32_t>(modMain::AdjustBrightness(back, 0.4f));
    EXPECT_TRUE(near(light, 5, 5)) << "a light square of the backdrop";
    EXPECT_TRUE(near(back, 16, 5)) << "a dark square";
    shot.SaveIfFailed("player-picture");
}

}  // namespace
