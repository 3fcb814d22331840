// Playback on the scripted backend: the order of events of an open, the
// volume fades tick by tick, the end of the play range, the status bar's
// return to its default mode, and handlers that open or close media inside
// the player's pumps.
#include <gtest/gtest.h>

#include "tests/player/player_fixture.h"

using namespace player_test;

namespace {

class Playback : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        script.push_back({"/media/clip.mp4", {10.0, 640, 480, 0.04}});
        script.push_back({"/media/song.mp3", {5.0, 0, 0, 0}});
        script.push_back({"/media/other.mkv", {20.0, 320, 240, 1.0 / 29.97}});
        script.push_back({"/media/never.mp4", {0, 0, 0, 0, media::OpenOutcome::TimedOut, 3}});
        script.push_back({"/media/empty.mp4", {0, 0, 0, 0}});
    }
    std::vector<std::int32_t> VolumesOverTicks(int n) {
        std::vector<std::int32_t> v;
        for (int i = 0; i < n; ++i) {
            Tick();
            v.push_back(fake->Volume());
        }
        return v;
    }
};

TEST_F(Playback, OpenRaisesOpenedThenStatusThreeThenPlays) {
    auto p = Place();
    events.clear();
    EXPECT_FALSE(p->OpenFile(""));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(p->Status(), 0);

    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    // Status bar 17 (the key default): the area is 400 x 282.
    EXPECT_EQ(events, (std::vector<std::string>{"Opened", "PlayStatus 3 0 10 0 0", "SizeWindows 13 1 376 282",
                                                "PlayStatus 1 0 10 0 0"}));
    EXPECT_EQ(p->Status(), 1);
    EXPECT_EQ(p->Duration(), 10);
    EXPECT_EQ(p->MediaWidth(), 640);
    EXPECT_EQ(p->MediaFrameRate(), 25);
    EXPECT_EQ(p->Filename(), "/media/clip.mp4");
    EXPECT_EQ(p->SourceFileName(), "/media/clip.mp4");
    EXPECT_TRUE(p->PlayTimer().Enabled());
    EXPECT_EQ(fake->Volume(), -5000);
    EXPECT_TRUE(fake->Running());
    EXPECT_FALSE(p->State().FaceRepainting);
    std::vector<std::string> tags;
    for (auto& r : p->RedrawCalls()) tags.push_back(r.tag);
    EXPECT_EQ(std::vector<std::string>(tags.end() - 2, tags.end()), (std::vector<std::string>{"Openfile", "Play"}));

    // A second open closes the first one first.
    events.clear();
    ASSERT_TRUE(p->OpenFile("/media/other.mkv"));
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "PlayStatus 0 0 0 0 0");
    EXPECT_EQ(events[1], "Closed");
    EXPECT_EQ(events[2], "Opened");
    EXPECT_EQ(p->MediaFrameRate(), 30);  // 29.97 to the nearest whole number
}

TEST_F(Playback, FailedOpensCloseAgainWithoutOpened) {
    auto p = Place();
    for (const char* path : {"/media/missing.avi", "/media/empty.mp4", "/media/never.mp4"}) {
        SCOPED_TRACE(path);
        events.clear();
        EXPECT_FALSE(p->OpenFile(path));
        EXPECT_EQ(events, (std::vector<std::string>{"PlayStatus 0 0 0 0 0", "Closed"}));
        EXPECT_EQ(p->Status(), 0);
        EXPECT_EQ(p->Filename(), "");
        EXPECT_FALSE(p->PlayTimer().Enabled());
        EXPECT_FALSE(p->State().FaceRepainting);
    }
}

TEST_F(Playback, PauseFirstOpensPausedAndPlayFadesInOverThirteenTicks) {
    auto p = Place();
    p->SetPause(true);  // nothing open: only stored
    EXPECT_EQ(p->Status(), 0);
    events.clear();
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    EXPECT_EQ(events.back(), "SizeWindows 13 1 376 282");
    EXPECT_EQ(p->Status(), 2);
    EXPECT_FALSE(fake->Running());
    EXPECT_FALSE(p->PlayTimer().Enabled());
    EXPECT_EQ(fake->Volume(), -5000);

    p->Play();
    EXPECT_EQ(p->Status(), 1);
    EXPECT_FALSE(p->Pause());
    EXPECT_EQ(VolumesOverTicks(13), (std::vector<std::int32_t>{-2500, -1250, -625, -312, -156, -78, -39, -20, -10,
                                                                -5, -2, -1, 0}));
    EXPECT_EQ(p->PlayTimer().Interval(), 30);
    Tick();
    EXPECT_EQ(p->PlayTimer().Interval(), 300);  // at the target: the slow tick
}

TEST_F(Playback, FadeToALowerTargetAndFadeOutOnPause) {
    auto p = Place();
    p->SetAudioVolume(40);  // T = -3000
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    EXPECT_EQ(VolumesOverTicks(3), (std::vector<std::int32_t>{-2500, -3000, -3000}));

    p->SetAudioVolume(100);
    EXPECT_EQ(fake->Volume(), 0);
    p->SetVolumeFadeInOut(true);
    events.clear();
    p->SetPause(true);
    EXPECT_EQ(events, std::vector<std::string>{"PlayStatus 2 " + vyx::vb::CStr(fake->Position()) + " 10 0 0"});
    EXPECT_TRUE(p->PlayTimer().Enabled());
    EXPECT_EQ(VolumesOverTicks(8), (std::vector<std::int32_t>{-2, -8, -26, -80, -242, -728, -2186, -5000}));
    EXPECT_TRUE(p->PlayTimer().Enabled());
    Tick();
    EXPECT_FALSE(p->PlayTimer().Enabled());
    EXPECT_EQ(fake->Calls().back(), "Pause");

    // Resume with fade: from the floor, ramping up again.
    p->SetPause(false);
    EXPECT_EQ(fake->Volume(), -5000);
    EXPECT_EQ(p->Status(), 1);
    EXPECT_TRUE(p->PlayTimer().Enabled());
    // Without fade the pause is immediate and silent, and the timer stops.
    p->SetVolumeFadeInOut(false);
    p->SetPause(true);
    EXPECT_EQ(fake->Volume(), -5000);
    EXPECT_FALSE(p->PlayTimer().Enabled());
    p->SetPause(false);
    EXPECT_EQ(fake->Volume(), 0);
}

TEST_F(Playback, RangeEndClosesOrRepeats) {
    auto p = Place();
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    p->SetPositionEnd(2);  // seeks there and pauses the graph
    EXPECT_EQ(p->Status(), 1);
    EXPECT_FALSE(fake->Running());
    p->SetPosition(0.5);
    p->SetPause(false);
    events.clear();
    for (int i = 0; i < 100 && p->Status() != 0; ++i) Tick();
    EXPECT_EQ(p->Status(), 0);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.back(), "Closed");
    // The last status before the close came before 2 s.
    auto lastPlaying = events[events.size() - 3];
    EXPECT_EQ(lastPlaying.rfind("PlayStatus 1 1.", 0), 0u) << lastPlaying;

    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    p->SetRepeat(true);
    p->SetPositionStart(1);
    p->SetPositionEnd(3);
    p->SetPause(false);
    fake->ClearCalls();
    for (int i = 0; i < 40; ++i) Tick();
    EXPECT_EQ(p->Status(), 1);
    int jumps = 0;
    for (auto& c : fake->Calls()) jumps += c == "Seek 1";
    EXPECT_GE(jumps, 2);
    EXPECT_LT(p->Position(), 3.0);
}

TEST_F(Playback, StatusBarReturnsToItsDefaultModeAfterTheRecoveryTime) {
    auto p = Place();
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    for (int i = 0; i < 14; ++i) Tick();  // the fade is over: 300-ms ticks
    p->SetStatusBarAutoRecovery(1);
    p->SetAudioVolume(100);  // mode 2, not repainted
    EXPECT_EQ(p->StatusBarCurrentMode(), 2);
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(p->StatusBarCurrentMode(), 2);
    EXPECT_EQ(p->State().StatusBarIdleMs, 900);
    Tick();  // 1200 ms >= 1000
    EXPECT_EQ(p->StatusBarCurrentMode(), 0);
    EXPECT_EQ(p->RedrawCalls().back().tag, "tmrPlayTimer");
    // Mode 1 never returns by itself.
    p->SetStatusBarCurrentMode(1);
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_EQ(p->StatusBarCurrentMode(), 1);
    EXPECT_EQ(p->State().StatusBarIdleMs, 0);
}

TEST_F(Playback, PositionRangeCutPointsSpeedBalanceAndVolumeSetters) {
    auto p = Place();
    // Nothing open: values are stored and marked, the graph calls do nothing.
    p->SetPosition(-3);
    EXPECT_EQ(p->State().Position, 0);
    p->SetPosition(4);
    p->ClearMarks();
    p->SetPosition(4);
    EXPECT_TRUE(p->Marks().empty());
    EXPECT_EQ(p->Position(), 0);

    struct {
        double in, out;
    } speeds[] = {{0.04, 0.1}, {1.25, 1.2}, {1.26, 1.3}, {3, 3}, {-1, 0.1}};
    for (auto& s : speeds) {
        p->SetStatusBarCurrentMode(0);
        p->SetSpeed(s.in);
        EXPECT_DOUBLE_EQ(p->Speed(), s.out) << s.in;
        EXPECT_EQ(p->StatusBarCurrentMode(), 3);
    }
    struct {
        std::int32_t in, out;
    } balances[] = {{20000, 10000}, {-20000, -10000}, {150, 150}};
    for (auto& b : balances) {
        p->SetBalance(b.in);
        EXPECT_EQ(p->Balance(), b.out);
    }
    struct {
        double in, out;
    } volumes[] = {{150, 100}, {-5, 0}, {50, 50}};
    for (auto& v : volumes) {
        p->SetAudioVolume(v.in);
        EXPECT_EQ(p->AudioVolume(), v.out);
    }
    p->SetSpeed(1);
    p->SetBalance(-300);
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    EXPECT_EQ(fake->Rate(), 1);
    EXPECT_EQ(fake->Balance(), -300);
    for (int i = 0; i < 14; ++i) Tick();
    EXPECT_EQ(fake->Volume(), -2500);  // AudioVolume 50

    // Cut points: negative becomes 0 and still raises TagChange; no ordering here.
    events.clear();
    p->SetSetTagStart(-1);
    EXPECT_EQ(p->SetTagStart(), 0);
    EXPECT_EQ(events.back(), "TagChange");
    p->SetSetTagStart(50);
    p->SetSetTagEnd(20);
    EXPECT_EQ(p->SetTagStart(), 50);
    p->ClampTagPoints();  // the end is inside the media; the start is not
    EXPECT_EQ(p->SetTagStart(), 0);
    EXPECT_EQ(p->SetTagEnd(), 10);
    p->SetSetTagStart(7);
    p->SetSetTagEnd(3);
    p->ClampTagPoints();
    EXPECT_EQ(p->SetTagStart(), 3);
    EXPECT_EQ(p->SetTagEnd(), 7);
    p->SetSetTagEnd(0);
    p->ClampTagPoints();
    EXPECT_EQ(p->SetTagEnd(), 10);

    // Beyond the end while paused: the duration; while playing: the range rule.
    p->SetPause(true);
    p->SetPosition(99);
    EXPECT_EQ(p->State().Position, 10);
    EXPECT_EQ(fake->Position(), 10);
    p->SetPause(false);
    p->SetRepeat(true);
    p->SetPosition(55);
    EXPECT_EQ(p->Status(), 1);
    EXPECT_EQ(fake->Position(), 0);  // PositionStart
    p->SetRepeat(false);
    events.clear();
    p->SetPosition(60);
    EXPECT_EQ(p->Status(), 0);
    EXPECT_EQ(events.back(), "Closed");
    // Close resets range and cut points but keeps speed, balance and volume.
    EXPECT_EQ(p->SetTagEnd(), 0);
    EXPECT_EQ(p->Balance(), -300);
    EXPECT_EQ(p->AudioVolume(), 50);
}

TEST_F(Playback, SystemVolumeGoesToTheMixer) {
    auto p = Place();
    p->SetControlSystemVolume(true);
    EXPECT_NEAR(p->AudioVolume(), 50.00076, 1e-4);  // 32768 of 0..65535
    p->SetAudioVolume(25);
    ASSERT_FALSE(mixer->Sets().empty());
    EXPECT_EQ(mixer->Sets().back(), 16384u);  // round(25 * 65535 / 100) = 16383.75
    EXPECT_EQ(p->State().PlayerVolume, 100);  // the player's own volume is untouched
    EXPECT_EQ(p->State().ShownVolume, 25);

    // Without a mixer the system volume reads 0.
    auto q = Place({}, false);
    q->SetControlSystemVolume(true);
    EXPECT_EQ(q->AudioVolume(), 0);
    q->SetAudioVolume(30);
    EXPECT_EQ(q->State().ShownVolume, 30);
}

TEST_F(Playback, CorrectAspectPlacesTheVideoByMode) {
    using VR = vyx::controls::player::VideoRectangle;
    script.push_back({"/media/640.mp4", {10, 640, 480, 0.04}});
    script.push_back({"/media/320.mp4", {10, 320, 240, 0.04}});
    script.push_back({"/media/audio.mp3", {10, 0, 0, 0}});
    // 640x480 stored, pixels 4:3 wide: a 16:9 picture.
    script.push_back({"/media/wide.mp4", {10, 640, 480, 0.04, vyx::platform::media::OpenOutcome::Loaded, 1, 4.0 / 3}});
    struct Case {
        const char* file;
        std::int32_t aspect;
        VR rect;
        float perW, perH;
    } cases[] = {
        {"/media/640.mp4", 0, {20, 1, 361, 271}, 271.0f / 480, 271.0f / 480},
        {"/media/320.mp4", 2, {41, 16, 320, 240}, 1, 1},
        {"/media/640.mp4", 1, {1, 1, 400, 270}, 400.0f / 640, 270.0f / 480},  // the bar and both borders
        {"/media/640.mp4", 2, {20, 1, 361, 271}, 361.33334f / 640, 271.0f / 480},
        // halfway between the fitted 361.33 x 271 and the area 400 x 271
        {"/media/640.mp4", 3, {11, 1, 381, 271}, 380.66666f / 640, 271.0f / 480},
        {"/media/640.mp4", 7, {0, 0, 0, 0}, 0, 0},
        {"/media/wide.mp4", 0, {1, 24, 400, 225}, 400.0f / 853.33333f, 400.0f / 853.33333f},
        {"/media/wide.mp4", 1, {1, 1, 400, 270}, 400.0f / 853.33333f, 270.0f / 480},
    };
    auto p = Place();
    p->SetStatusBarHeight(28);
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.aspect));
        p->SetAspect(c.aspect);
        float got[6] = {};
        auto id = p->SizeWindows.Connect([&](float x, float y, float w, float h, float pw, float ph) {
            float v[6] = {x, y, w, h, pw, ph};
            std::copy(v, v + 6, got);
        });
        ASSERT_TRUE(p->OpenFile(c.file));
        p->SizeWindows.Disconnect(id);
        EXPECT_EQ(p->State().VideoRect, c.rect);
        EXPECT_NEAR(got[4], c.perW, 1e-4);
        EXPECT_NEAR(got[5], c.perH, 1e-4);
    }
    // Media without video: the rectangle keeps its value where a quotient fails.
    p->SetAspect(0);
    ASSERT_TRUE(p->OpenFile("/media/audio.mp3"));
    EXPECT_EQ(p->State().VideoRect, VR{});
    p->SetAspect(1);  // stretch needs no quotient for the rectangle
    EXPECT_EQ(p->State().VideoRect, (VR{1, 1, 400, 270}));
    p->CloseFile();
    EXPECT_EQ(p->State().VideoRect, VR{});
    events.clear();
    p->CorrectAspect();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(p->FullScreenMode());
    p->SetFullScreenMode(true);
    EXPECT_FALSE(p->FullScreenMode());
}

TEST_F(Playback, FullScreenEndsWithTheFile) {
    auto p = Place();
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    p->SetFullScreenMode(true);
    EXPECT_TRUE(p->FullScreenMode());
    p->CloseFile();
    EXPECT_FALSE(fake->FullScreen());
}

TEST_F(Playback, SuffixChangeNeverRenamesAndGivesAContainerHint) {
    auto p = Place();
    script.push_back({"/media/a.AVI", {10, 640, 480, 0.04}});
    script.push_back({"/media/b.RMVB", {10, 640, 480, 0.04}});
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));  // makes the backend
    fake->Script("/media/a.AVI", {10, 640, 480, 0.04});
    fake->Script("/media/b.RMVB", {10, 640, 480, 0.04});
    struct {
        const char* suffix;
        const char* path;
        const char* hint;
    } cases[] = {{"avi|mkv", "/media/a.AVI", "matroska"},
                 {"rmvb|rm", "/media/b.RMVB", "rm"},
                 {"RMVB|rm", "/media/b.RMVB", ""},  // part 0 is compared as it is
                 {"avi|xyz", "/media/a.AVI", ""},
                 {"avi", "/media/a.AVI", ""},
                 {"", "/media/a.AVI", ""}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        p->SetSuffixChange(c.suffix);
        ASSERT_TRUE(p->OpenFile(c.path));
        EXPECT_EQ(fake->LastRequest().path, c.path);
        EXPECT_EQ(fake->LastRequest().containerHint, c.hint);
        EXPECT_EQ(p->Filename(), c.path);
        EXPECT_EQ(p->SourceFileName(), c.path);
    }
}

TEST_F(Playback, HandlersThatCloseOrReopenInsidePumpsLeaveOneState) {
    auto p = Place();
    // A PlayStatus handler that closes the media on the first tick.
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    bool closeOnce = true;
    auto id = p->PlayStatus.Connect([&](double, double, std::int32_t st, double, double) {
        if (st == 1 && closeOnce) {
            closeOnce = false;
            p->CloseFile();
        }
    });
    Tick();
    p->PlayStatus.Disconnect(id);
    EXPECT_EQ(p->Status(), 0);
    EXPECT_FALSE(p->PlayTimer().Enabled());

    // A PlayStatus handler that opens another file on a tick.
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    bool reopen = true;
    id = p->PlayStatus.Connect([&](double, double, std::int32_t st, double, double) {
        if (st == 1 && reopen) {
            reopen = false;
            EXPECT_TRUE(p->OpenFile("/media/other.mkv"));
        }
    });
    Tick();
    p->PlayStatus.Disconnect(id);
    EXPECT_EQ(p->Status(), 1);
    EXPECT_EQ(p->Filename(), "/media/other.mkv");
    EXPECT_EQ(p->Duration(), 20);

    // An open superseded while it waits returns False and raises nothing more.
    script.clear();
    fake->Script("/media/slow.mp4", {10, 640, 480, 0.04, media::OpenOutcome::Loaded, 3});
    // pumps: the close's repaint and its own, the open's own, then the wait's
    host.AtPump(5, [&] { EXPECT_TRUE(p->OpenFile("/media/clip.mp4")); });
    fake->Script("/media/clip.mp4", {10, 640, 480, 0.04});
    events.clear();
    EXPECT_FALSE(p->OpenFile("/media/slow.mp4"));
    EXPECT_EQ(p->Filename(), "/media/clip.mp4");
    EXPECT_EQ(p->Status(), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Opened"), 1);

    // A close inside the wait leaves nothing open and nothing raised by the open.
    host.AtPump(4, [&] { p->CloseFile(); });
    events.clear();
    EXPECT_FALSE(p->OpenFile("/media/slow.mp4"));
    EXPECT_EQ(p->Status(), 0);
    EXPECT_EQ(p->Filename(), "");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Opened"), 0);
    EXPECT_FALSE(fake->Loaded());
}

TEST_F(Playback, TeardownWithMediaOpenClosesThenReportsZeros) {
    auto p = Place();
    ASSERT_TRUE(p->OpenFile("/media/clip.mp4"));
    events.clear();
    p->Release();
    EXPECT_EQ(events, (std::vector<std::string>{"PlayStatus 0 0 0 0 0", "Closed", "PlayStatus 0 0 0 0 0"}));
    EXPECT_EQ(p->Backend(), nullptr);
    EXPECT_EQ(p->Mixer(), nullptr);
    EXPECT_FALSE(sys->NextTimerDue().has_value());
}

TEST_F(Playback, DesignTimeShowRepaintsAndNothingHooks) {
    auto p = std::make_unique<ctlDSPlayer>(Services());
    p->Ambient().UserMode = false;
    ASSERT_TRUE(p->Create(form.hWnd(), &form, "ctlDSPlayer1", 0, 0, 100, 100));
    p->ClearPaintRecord();
    p->Load({});
    ASSERT_EQ(p->RedrawCalls().size(), 2u);
    EXPECT_EQ(p->RedrawCalls()[1].tag, "UserControl_Show");
}

}  // namespace
