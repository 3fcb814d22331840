// The player on the real libmpv backend with small generated clips: media
// facts, exact seeks, the end of the media with and without Repeat, frames in
// the video window's surface, audio without a video window, a container the
// extension does not name, names and files that must not break an open, and
// the library loaded at the first open (or missing).
// Real time runs here: the virtual clock follows it while the test pumps.
#include <gtest/gtest.h>
#include <link.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/media/player_library.h"
#include "tests/player/player_fixture.h"
#include "tests/support/fresh_process.h"
#include "tests/support/silent_player.h"
#include "tests/support/test_media.h"

using namespace player_test;
using vyx::testing::RunQuiet;
using vyx::testing::TempDir;

namespace {

class RealPlayer : public PlayerFixture {
protected:
    static inline TempDir* dir = nullptr;
    static void SetUpTestSuite() {
        dir = new TempDir;
        vyx::testing::ClipSpec spec = vyx::testing::SizedClip(10, 640, 360);
        spec.rate = 25;
        vyx::testing::MakeClip(dir->file("clip.mp4"), spec);
        vyx::testing::MakeColourClip(dir->file("blue.mp4"), {{"0x2060C0"}, 3});
        vyx::testing::MakeToneMp3(dir->file("tone.mp3"), 2, 440);
        RunQuiet({"ffmpeg", "-v", "quiet", "-y", "-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=2", "-c:v",
                  "libx264", "-f", "matroska", dir->file("really_mkv.avi")});
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    std::unique_ptr<ctlDSPlayer> PlaceReal() {
        auto p = std::make_unique<ctlDSPlayer>(vyx::testing::SilentMpvPlayerServices());
        EXPECT_TRUE(p->Create(form.hWnd(), &form, "ctlDSPlayer1", 0, 0, 402, 300));
        p->Load({});
        Log(*p);
        return p;
    }

    // Pumps with short real waits, the virtual clock following real time,
    // until `done` or `ms` of real time.
    bool PumpUntil(const std::function<bool()>& done, int ms) {
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (!done()) {
            auto now = std::chrono::steady_clock::now();
            if (now - start > std::chrono::milliseconds(ms)) return false;
            host.Advance(static_cast<std::uint32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count()));
            last = now;
            sys->DoEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return true;
    }
};

// Whether the player's library is among the loaded ones.
bool PlayerLibraryInProcess() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* p) {
            if (info->dlpi_name && std::string(info->dlpi_name).find("libmpv") != std::string::npos)
                *static_cast<bool*>(p) = true;
            return 0;
        },
        &found);
    return found;
}

// The library is loaded at the first open, not with the program; each case
// starts in a process of its own, so no earlier test has loaded it.
TEST_F(RealPlayer, TheFirstOpenLoadsThePlayersLibraryAndPlays) {
    VYX_IN_FRESH_PROCESS({});
    EXPECT_FALSE(PlayerLibraryInProcess()) << "the program itself does not load the player's library";
    EXPECT_EQ(media::PlayerLibraryProblem(), "") << "it is found where the loader looks";
    auto p = PlaceReal();
    EXPECT_FALSE(PlayerLibraryInProcess()) << "a placed player loads nothing yet";
    ASSERT_TRUE(p->OpenFile(dir->file("clip.mp4")));
    EXPECT_TRUE(PlayerLibraryInProcess());
    EXPECT_NEAR(p->Duration(), 10.0, 0.1);
    EXPECT_TRUE(PumpUntil([&] { return p->Position() > 0.3; }, 10000)) << "it plays";
    EXPECT_EQ(media::PlayerLibraryProblem(), "");
}

TEST_F(RealPlayer, WithoutThePlayersLibraryAnOpenFailsAndTheLoaderSaysWhy) {
    VYX_IN_FRESH_PROCESS({"VYX_PLAYER_LIBRARY=libvyx-no-such-player.so.9"});
    // Before any load the file is looked for, not loaded.
    EXPECT_NE(media::PlayerLibraryProblem().find("libvyx-no-such-player.so.9"), std::string::npos)
        << media::PlayerLibraryProblem();
    auto p = PlaceReal();
    EXPECT_FALSE(p->OpenFile(dir->file("clip.mp4")));
    EXPECT_EQ(p->Status(), 0);
    EXPECT_FALSE(PlayerLibraryInProcess());
    // After the failed load, the loader's own reason.
    const std::string why = media::PlayerLibraryProblem();
    EXPECT_NE(why.find("libvyx-no-such-player.so.9"), std::string::npos) << why;
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
}

TEST_F(RealPlayer, FactsExactSeekEndAndRepeat) {
    auto p = PlaceReal();
    ASSERT_TRUE(p->OpenFile(dir->file("clip.mp4")));
    EXPECT_NEAR(p->Duration(), 10.0, 0.1);
    EXPECT_EQ(p->MediaWidth(), 640);
    EXPECT_EQ(p->MediaHeight(), 360);
    EXPECT_EQ(p->MediaFrameRate(), 25);
    EXPECT_EQ(p->Status(), 1);
    ASSERT_NE(p->Backend()->VideoWindow(), 0);
    const auto r = sys->RectInParent(p->Backend()->VideoWindow());
    const auto v = p->State().VideoRect;
    EXPECT_EQ(r, ui::Rect::FromSize(v.left, v.top, v.width, v.height));

    // Playing, the position moves and PlayStatus follows.
    EXPECT_TRUE(PumpUntil([&] { return p->Position() > 0.3; }, 5000));
    p->SetPause(true);
    p->SetPosition(4.0);
    EXPECT_TRUE(PumpUntil([&] { return std::abs(p->Position() - 4.0) < 0.05; }, 3000)) << p->Position();

    // Near the end: without Repeat the file closes at the end.
    p->SetPosition(9.5);
    events.clear();
    p->SetPause(false);
    EXPECT_TRUE(PumpUntil([&] { return p->Status() == 0; }, 5000));
    EXPECT_EQ(events.back(), "Closed");

    // With Repeat it goes back to the range start.
    ASSERT_TRUE(p->OpenFile(dir->file("clip.mp4")));
    p->SetRepeat(true);
    p->SetPositionStart(8.0);
    p->SetPositionEnd(8.6);
    p->SetPause(false);
    double highest = 0;
    bool wrapped = PumpUntil(
        [&] {
            double pos = p->Position();
            highest = std::max(highest, pos);
            return highest >= 8.5 && pos < 8.4;
        },
        5000);
    EXPECT_TRUE(wrapped) << highest;
    EXPECT_EQ(p->Status(), 1);
    p->CloseFile();
    EXPECT_EQ(p->Backend()->VideoWindow(), 0);
}

TEST_F(RealPlayer, MouseAndKeysOverTheVideoReachTheControl) {
    auto p = PlaceReal();
    ASSERT_TRUE(p->OpenFile(dir->file("blue.mp4")));
    const ui::Hwnd video = p->Backend()->VideoWindow();
    ASSERT_NE(video, 0);
    form.Show();
    std::vector<std::pair<ui::MessageId, ui::LParam>> seen;
    sys->AddHook(p->hWnd(), [&](ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l, const ui::NextProc& next) {
        if (m == ui::WM_LBUTTONDOWN || m == ui::WM_KEYDOWN || m == ui::WM_MOUSEMOVE) seen.emplace_back(m, l);
        return next(h, m, w, l);
    });
    const auto v = p->State().VideoRect;
    const ui::Point screen = sys->ClientToScreen(video, {5, 7});
    host.Click(screen.x, screen.y);
    sys->DoEvents();
    sys->SetFocus(video);
    host.KeyDown(0x20);
    sys->DoEvents();
    bool clicked = false, key = false;
    for (auto& [m, l] : seen) {
        if (m == ui::WM_LBUTTONDOWN) {
            clicked = true;
            EXPECT_EQ(l, ui::MakeLParam(v.left + 5, v.top + 7));  // control coordinates
        }
        key |= m == ui::WM_KEYDOWN;
    }
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(key);

    // Full screen: the video covers the screen, and returns to its place.
    p->SetFullScreenMode(true);
    EXPECT_TRUE(p->FullScreenMode());
    EXPECT_EQ(sys->GetParent(video), 0);
    EXPECT_EQ(sys->WindowRect(video), ui::Rect::FromSize(0, 0, 1920, 1080));
    EXPECT_TRUE(PumpUntil([&] { return sys->WindowSurface(video)->At(960, 540) != 0xFF000000u; }, 3000));
    p->SetFullScreenMode(false);
    EXPECT_EQ(sys->GetParent(video), p->hWnd());
    EXPECT_EQ(sys->RectInParent(video), ui::Rect::FromSize(v.left, v.top, v.width, v.height));
    p->SetFullScreenMode(true);
    p->CloseFile();  // closing ends it
    EXPECT_FALSE(sys->IsWindow(video));
    EXPECT_FALSE(p->FullScreenMode());
}

// Two quick presses on the playing picture are the control's double click,
// as they are beside the picture; presses far apart are none.
TEST_F(RealPlayer, ADoubleClickOnThePlayingVideoIsThePlayersDoubleClick) {
    auto p = PlaceReal();
    ASSERT_TRUE(p->OpenFile(dir->file("blue.mp4")));
    const ui::Hwnd video = p->Backend()->VideoWindow();
    ASSERT_NE(video, 0);
    form.Show();
    p->Play();
    int doubles = 0;
    p->DblClick.Connect([&] { ++doubles; });
    const ui::Point screen = sys->ClientToScreen(video, {20, 20});
    ASSERT_EQ(sys->WindowFromPoint(screen), video);
    host.MoveMouse(screen.x, screen.y);
    host.Click(screen.x, screen.y);
    sys->DoEvents();
    host.Advance(sys->DoubleClickTime() + 1);
    host.Click(screen.x, screen.y);
    sys->DoEvents();
    EXPECT_EQ(doubles, 0) << "presses a double-click time apart";
    host.Advance(50);
    host.Click(screen.x, screen.y);
    sys->DoEvents();
    EXPECT_EQ(doubles, 1);
}

TEST_F(RealPlayer, FramesReachTheVideoWindowSurface) {
    auto p = PlaceReal();
    ASSERT_TRUE(p->OpenFile(dir->file("blue.mp4")));
    const ui::Hwnd video = p->Backend()->VideoWindow();
    ASSERT_NE(video, 0);
    auto centre = [&] {
        ui::Surface* s = sys->WindowSurface(video);
        return s ? s->At(s->Width() / 2, s->Height() / 2) : 0u;
    };
    auto near = [](ui::Pixel px, int r, int g, int b) {
        return std::abs(int((px >> 16) & 0xFF) - r) < 12 && std::abs(int((px >> 8) & 0xFF) - g) < 12 &&
               std::abs(int(px & 0xFF) - b) < 12;
    };
    EXPECT_TRUE(PumpUntil([&] { return near(centre(), 0x20, 0x60, 0xC0); }, 5000)) << std::hex << centre();
}

TEST_F(RealPlayer, AudioHasNoVideoWindow) {
    auto p = PlaceReal();
    ASSERT_TRUE(p->OpenFile(dir->file("tone.mp3")));
    EXPECT_NEAR(p->Duration(), 2.0, 0.15);
    EXPECT_EQ(p->MediaWidth(), 0);
    EXPECT_EQ(p->MediaHeight(), 0);
    EXPECT_EQ(p->MediaFrameRate(), 0);
    EXPECT_EQ(p->Backend()->VideoWindow(), 0);
    EXPECT_EQ(p->State().VideoRect, vyx::controls::player::VideoRectangle{});
}

TEST_F(RealPlayer, PausedSeekInAnMp3LandsWhereAsked) {
    auto p = PlaceReal();
    ASSERT_TRUE(p->OpenFile(dir->file("tone.mp3")));
    EXPECT_TRUE(PumpUntil([&] { return p->Position() > 0.2; }, 5000));
    p->SetPause(true);
    for (double target : {1.5, 0.5, 1.25}) {
        p->SetPosition(target);
        // Let the seek finish: the position stops changing.
        double last = -1;
        int same = 0;
        PumpUntil(
            [&] {
                const double now = p->Position();
                same = std::abs(now - last) < 1e-6 ? same + 1 : 0;
                last = now;
                return same >= 20;
            },
            3000);
        EXPECT_NEAR(p->Position(), target, 0.05) << "seek to " << target;
        EXPECT_NEAR(p->Backend()->Position(), target, 0.05) << "seek to " << target;
    }
    // Playing on goes forward from there.
    p->SetPause(false);
    double lowest = 10;
    EXPECT_TRUE(PumpUntil(
        [&] {
            lowest = std::min(lowest, p->Position());
            return p->Position() > 1.45;
        },
        3000));
    EXPECT_GT(lowest, 1.2);
}

TEST_F(RealPlayer, ContainerHintLeavesTheFileWhereItIs) {
    auto p = PlaceReal();
    p->SetSuffixChange("avi|mkv");
    const std::string path = dir->file("really_mkv.avi");
    ASSERT_TRUE(p->OpenFile(path));
    EXPECT_EQ(p->Filename(), path);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".mkv"));
    EXPECT_EQ(p->MediaWidth(), 160);
    p->CloseFile();
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(RealPlayer, BadFilesFailAndOddNamesOpen) {
    auto p = PlaceReal();
    std::ofstream(dir->file("text.mp4")) << "this is not a video\n";
    std::ofstream(dir->file("zero.mp4"));
    {
        // The first half of a clip.
        auto size = std::filesystem::file_size(dir->file("clip.mp4"));
        std::ifstream in(dir->file("clip.mp4"), std::ios::binary);
        std::string half(size / 2, '\0');
        in.read(half.data(), static_cast<std::streamsize>(half.size()));
        std::ofstream(dir->file("cut.mp4"), std::ios::binary) << half;
    }
    for (const char* bad : {"text.mp4", "zero.mp4", "missing.mp4"}) {
        SCOPED_TRACE(bad);
        events.clear();
        EXPECT_FALSE(p->OpenFile(dir->file(bad)));
        EXPECT_EQ(p->Status(), 0);
        EXPECT_EQ(events, (std::vector<std::string>{"PlayStatus 0 0 0 0 0", "Closed"}));
    }
    // A truncated clip either opens or fails, but never hangs or leaves a half state.
    bool cut = p->OpenFile(dir->file("cut.mp4"));
    EXPECT_EQ(p->Status() != 0, cut);
    p->CloseFile();

    for (const char* name : {"a b.mp4", "it's \"q\".mp4", "中文 影片.mp4", "&|;$().mp4", "line\nbreak.mp4",
                             "--start=5.mp4"}) {
        SCOPED_TRACE(name);
        const std::string path = dir->file(name);
        std::filesystem::copy_file(dir->file("blue.mp4"), path, std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(p->OpenFile(path));
        EXPECT_NEAR(p->Duration(), 3.0, 0.2);
        p->CloseFile();
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    // A relative name is made absolute; it cannot act as an option or a protocol.
    EXPECT_EQ(media::MpvLoadTarget("--vo=x"), (std::filesystem::current_path() / "--vo=x").string());
    EXPECT_EQ(media::MpvLoadTarget("http://h/a.mp4"), "http://h/a.mp4");
}

}  // namespace
