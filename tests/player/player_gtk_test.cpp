// The player on the real GTK host: a form playing a solid-colour clip; the
// screen shows the clip's colour at the centre of the video rectangle, the
// face's gradient beside it and the status bar below it. An MP3 with its
// cover in the tags shows the cover above the bar, and the bar with the
// position line where the song stands.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <array>
#include <chrono>

#include "controls/player/ctl_ds_player.h"
#include "controls/common/drawing_routines.h"
#include "app/colour_routines.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/gtk/gtk_host.h"
#include "platform/runtime/vb.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"
#include "tests/support/x_pointer.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
using vyx::controls::player::ctlDSPlayer;

TEST(GtkPlayer, SolidColourClipShowsInTheVideoRectangle) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("green.mp4");
    ASSERT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-v", "quiet", "-y", "-f", "lavfi", "-i",
                                      "color=c=0x30B040:s=160x120:r=25:d=4", "-c:v", "libx264", "-pix_fmt",
                                      "yuv420p", clip}),
              0);
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    ui::Form form;
    ASSERT_TRUE(form.Create("播放器", 100, 100, 440, 340));
    form.SetScaleMode(ui::ScaleMode::Pixels);
    vyx::controls::player::PlayerServices services;
    services.makeMediaPlayer = [] {
        vyx::platform::media::MpvOptions o;
        o.audioOutput = "null";
        return vyx::platform::media::CreateMpvPlayer(o);
    };
    auto player = std::make_unique<ctlDSPlayer>(services);
    ASSERT_TRUE(player->Create(form.hWnd(), &form, "ctlDSPlayer1", 10, 10, 402, 300));
    player->Load({});
    form.Show();
    ASSERT_TRUE(player->OpenFile(clip));
    player->SetPause(true);
    const ui::Hwnd video = player->Backend()->VideoWindow();
    ASSERT_NE(video, 0);
    auto near = [](int r, int g, int b, std::array<int, 3> px) {
        return std::abs(px[0] - r) < 14 && std::abs(px[1] - g) < 14 && std::abs(px[2] - b) < 14;
    };
    // Wait for a frame in the surface, then for the screen to show it.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto surfaceCentre = [&] {
        ui::Surface* s = sys.WindowSurface(video);
        ui::Pixel p = s ? s->At(s->Width() / 2, s->Height() / 2) : 0;
        return std::array<int, 3>{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    };
    while (!near(0x30, 0xB0, 0x40, surfaceCentre()) && std::chrono::steady_clock::now() < end) sys.RunFor(20);
    for (int i = 0; i < 20; ++i) sys.RunFor(20);

    const auto v = player->State().VideoRect;
    const ui::Rect formRect = sys.WindowRect(form.hWnd());
    const ui::Rect face = sys.WindowRect(player->hWnd());
    const vyx::testing::ScreenPixels shot(formRect);
    ASSERT_TRUE(shot.Ok());
    auto px = [&](int screenX, int screenY) {
        const int x = screenX - formRect.left, y = screenY - formRect.top;
        return shot.Channels(x, y);
    };
    const auto centre = px(face.left + v.left + v.width / 2, face.top + v.top + v.height / 2);
    EXPECT_TRUE(near(0x30, 0xB0, 0x40, centre)) << centre[0] << "," << centre[1] << "," << centre[2];
    // Left of the video, halfway down the face of Style 15: halfway from the
    // face colour lightened by 0.15 to the face colour.
    const auto beside = px(face.left + 4, face.top + 150);
    EXPECT_TRUE(near(0xC6 + 19, 0xC5 + 19, 0xD7 + 19, beside)) << beside[0] << "," << beside[1] << "," << beside[2];
    // Below the video the status bar: halfway from the bar colour lightened by 0.1.
    ASSERT_LT(v.top + v.height, 300 - 17 + 1);
    const auto bar = px(face.left + 200, face.top + 291);
    EXPECT_TRUE(near(0xC6 + 12, 0xC5 + 12, 0xD7 + 12, bar)) << bar[0] << "," << bar[1] << "," << bar[2];
    player->CloseFile();
    player.reset();
    form.Unload();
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
    ASSERT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-v", "quiet", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=6",
                                      "-i", cover, "-map", "0", "-map", "1", "-c:a", "libmp3lame", "-c:v", "copy",
                                      "-id3v2_version", "3", "-disposition:v", "attached_pic", song}),
              0);
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    ui::Form form;
    ASSERT_TRUE(form.Create("播放器", 100, 100, 440, 340));
    form.SetScaleMode(ui::ScaleMode::Pixels);
    vyx::controls::player::PlayerServices services;
    services.makeMediaPlayer = [] {
        vyx::platform::media::MpvOptions o;
        o.audioOutput = "null";
        return vyx::platform::media::CreateMpvPlayer(o);
    };
    auto player = std::make_unique<ctlDSPlayer>(services);
    ASSERT_TRUE(player->Create(form.hWnd(), &form, "ctlDSPlayer1", 10, 10, 402, 300));
    ui::PropertyBag bag;
    bag.WriteProperty("ShowEffect", false, true);
    player->Load(bag);
    const std::int32_t back = 0x808080, barColour = 0x604020;
    player->SetStyle(0);
    player->SetModeStyle(1);
    player->SetBackColor(back);
    player->SetBarColor(barColour);
    form.Show();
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
    const ui::Rect formRect = sys.WindowRect(form.hWnd());
    const ui::Rect face = sys.WindowRect(player->hWnd());
    vyx::testing::TempDir shots;
    const std::string png = shots.file("song.png");
    ASSERT_TRUE(vyx::platform::gtk::GtkHost::SaveScreenPng(formRect, png));
    GdkPixbuf* pb = gdk_pixbuf_new_from_file(png.c_str(), nullptr);
    ASSERT_NE(pb, nullptr);
    auto px = [&](int x, int y) {  // in the face
        x += face.left - formRect.left, y += face.top - formRect.top;
        const guchar* p =
            gdk_pixbuf_get_pixels(pb) + y * gdk_pixbuf_get_rowstride(pb) + x * gdk_pixbuf_get_n_channels(pb);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto near = [](std::uint32_t ref, std::array<int, 3> p) {  // ref as 0x00BBGGRR
        return std::abs(p[0] - int(ref & 0xFF)) < 8 && std::abs(p[1] - int((ref >> 8) & 0xFF)) < 8 &&
               std::abs(p[2] - int((ref >> 16) & 0xFF)) < 8;
    };
    auto text = [](std::array<int, 3> p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    // The cover, centred in the face above the bar; the face beside it.
    const auto art = px(W / 2, (H - S) / 2);
    EXPECT_TRUE(near(0xC828E6, art)) << text(art);
    const auto beside = px(20, (H - S) / 2);
    EXPECT_TRUE(near(static_cast<std::uint32_t>(back), beside)) << text(beside);
    // The bar: its colour, and one position line where the song stands
    // (the last tick of the fade-out drew it a moment before the pause).
    const auto line = static_cast<std::uint32_t>(vyx::controls::ContrastShade(barColour, 0.25f));
    std::vector<int> lines;
    for (int x = 2; x < W - 2; ++x)
        if (near(line, px(x, H - S + 2))) lines.push_back(x);
    ASSERT_EQ(lines.size(), 1u) << "columns of the line colour in the bar";
    const double expected = player->Position() / player->Duration() * W;
    EXPECT_NEAR(lines[0], expected, 8.0);
    const auto band = px(lines[0] > W / 2 ? lines[0] - 40 : lines[0] + 40, H - S + 2);
    EXPECT_TRUE(near(static_cast<std::uint32_t>(barColour), band)) << text(band);
    EXPECT_TRUE(near(line, px(lines[0], H - 3))) << "the line runs down the bar";
    g_object_unref(pb);
    player->CloseFile();
    player.reset();
    form.Unload();
}

// The X server's own pointer over a playing player: the hook sees the enter,
// and one wheel notch away from the user seeks back one jump.
TEST(GtkPlayer, PointerEntersAndTheWheelSeeksBack) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("clip.mp4");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {6.0, 160, 120, 25, true, 0}));
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    ui::Form form;
    ASSERT_TRUE(form.Create("播放器", 120, 120, 440, 340));
    form.SetScaleMode(ui::ScaleMode::Pixels);
    vyx::controls::player::PlayerServices services;
    services.makeMediaPlayer = [] {
        vyx::platform::media::MpvOptions o;
        o.audioOutput = "null";
        return vyx::platform::media::CreateMpvPlayer(o);
    };
    auto player = std::make_unique<ctlDSPlayer>(services);
    ASSERT_TRUE(player->Create(form.hWnd(), &form, "ctlDSPlayer1", 10, 10, 402, 300));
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
    player->CloseFile();
    player.reset();
    form.Unload();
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
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    ui::Form form;
    ASSERT_TRUE(form.Create("播放器", 100, 100, 440, 340));
    form.SetScaleMode(ui::ScaleMode::Pixels);
    auto player = std::make_unique<ctlDSPlayer>(vyx::controls::player::PlayerServices{});
    ASSERT_TRUE(player->Create(form.hWnd(), &form, "ctlDSPlayer1", 10, 10, 402, 300));
    player->Load({});
    const std::int32_t back = 0x406080;
    player->SetBackColor(back);
    player->SetDefaultImage(picture);
    form.Show();
    for (int i = 0; i < 25; ++i) sys.RunFor(20);

    const ui::Rect formRect = sys.WindowRect(form.hWnd());
    const ui::Rect face = sys.WindowRect(player->hWnd());
    const vyx::testing::ScreenPixels shot(formRect);
    ASSERT_TRUE(shot.Ok());
    auto px = [&](int x, int y) {  // in the face
        x += face.left - formRect.left, y += face.top - formRect.top;
        return shot.Channels(x, y);
    };
    auto near = [](std::uint32_t ref, std::array<int, 3> p) {
        return std::abs(p[0] - int(ref & 0xFF)) < 6 && std::abs(p[1] - int((ref >> 8) & 0xFF)) < 6 &&
               std::abs(p[2] - int((ref >> 16) & 0xFF)) < 6;
    };
    const auto centre = px(201, 150);
    EXPECT_TRUE(near(0x1414E6, centre)) << centre[0] << "," << centre[1] << "," << centre[2];
    const auto light = static_cast<std::uint32_t>(modMain::AdjustBrightness(back, 0.4f));
    const auto first = px(5, 5), second = px(16, 5);
    EXPECT_TRUE(near(light, first)) << first[0] << "," << first[1] << "," << first[2];
    EXPECT_TRUE(near(back, second)) << second[0] << "," << second[1] << "," << second[2];
    player.reset();
    form.Unload();
}

}  // namespace
